#pragma once
// What the simulation asks of whatever shows the game (the canvas in a
// window or headless, nothing on a server): repaints, the message line, the
// client size for view arithmetic, and the game-flow state. The canvas
// implements it; a world with no canvas uses NullGameView.
#include <string>

#include "support/j_string.h"

namespace tetsuro {

class GameView {
public:
    virtual ~GameView() = default;
    virtual void requestPaint() = 0;
    // The one-line message for ms milliseconds (-1: until dismissed).
    virtual void showMessage(const J_String& text, int ms) = 0;
    virtual int clientHeight() const = 0;
    virtual int clientWidth() const = 0;
    // Fonts and view scale after a size change.
    virtual void layout() = 0;
    // A paint is being made (view state must not change under it).
    virtual bool isPainting() const = 0;
    // The game-flow state (STATE_...).
    virtual int flowState() const = 0;
    virtual void setFlowState(int state) = 0;
    // A game could not start: the message box, then back to the title.
    virtual void returnToTitle(const std::string& messageBoxText) = 0;
};

// No window: nothing is shown; the flow state is kept so that the rules
// that read it (stage clear only in play) still work.
class NullGameView final : public GameView {
public:
    void requestPaint() override {}
    void showMessage(const J_String&, int) override {}
    int clientHeight() const override { return 0; }
    int clientWidth() const override { return 0; }
    void layout() override {}
    bool isPainting() const override { return false; }
    int flowState() const override { return m_state; }
    void setFlowState(int state) override { m_state = state; }
    void returnToTitle(const std::string&) override;

private:
    int m_state = 0;
};

}  // namespace tetsuro
