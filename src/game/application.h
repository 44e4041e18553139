#pragma once
// The application object: the stack of screens (the game canvas at the
// bottom, list screens pushed over it) and the forwarding of the window's
// timer, mouse and paint events to the screen on top.
#include <vector>

#include "game/screen.h"

namespace tetsuro {

class kvr4q6 {
public:
    // The wait before the next timer tick, in thirds of a millisecond: the
    // current screen's, or 300 with none. A screen that asked to be closed
    // during its tick is popped, and the one below may paint again.
    int wm_timer();
    void wm_LButtonDown() { if (m_current) m_current->wm_LButtonDown(); }
    void wm_LButtonUp() { if (m_current) m_current->wm_LButtonUp(); }
    void wm_RButtonDown() { if (m_current) m_current->wm_RButtonDown(); }
    void wm_MouseMove() { if (m_current) m_current->wm_MouseMove(); }
    // One call per wheel event, whatever its size.
    void wm_MouseWheelUp() { if (m_current) m_current->wm_MouseWheelUp(); }
    void wm_MouseWheelDown() { if (m_current) m_current->wm_MouseWheelDown(); }
    void paint(Graphics& g) { if (m_current) m_current->paint(g); }

    // The screen stack (it never holds more than a few screens).
    void pushCurrent(SurfaceViewEx* v);
    void popCurrent();
    void setCurrent(SurfaceViewEx* v) { m_current = v; }
    SurfaceViewEx* current() const { return m_current; }
    size_t depth() const { return m_stack.size(); }
    // A screen asks to be closed after its tick.
    void requestClose() { m_bClose = true; }

private:
    std::vector<SurfaceViewEx*> m_stack;
    SurfaceViewEx* m_current = nullptr;
    bool m_bClose = false;
};

}  // namespace tetsuro
