#pragma once
// The world's game-state hooks until the title flow and the input dispatch
// land: a world that has a game takes the title straight into play, shows
// its 2D map view over the whole track, and answers the function keys, the
// view keys and the exit question. checkFunctionKey is the function-key part
// of the input dispatch; that dispatch extends it when it lands.
#include <functional>

#include "game/canvas_hooks.h"
#include "game/command_result.h"

namespace tetsuro {

class MainCanvas;
class MapController;
class World;
class Graphics;
namespace ui {
class CanvasFonts;
}

// Function keys and view keys of play, run at the start of every keyMain:
// 1 pause, 2 slower, 3 faster, 4 / 5 zoom in / out, 6 the 2D map view on and
// off; the wheel zooms (with Shift: the speed), Shift + middle button
// pauses, the middle button alone switches the view.
void checkFunctionKey(MainCanvas& c, MapController& map, int ms);

// The play screen's status line over the map: date, time, "ゲームスピード:"
// and the speed, "停止" while paused, and the canvas's message while it
// lasts. With clear set the screen is first filled black (no map drawn).
void drawPlayStatus(MainCanvas& c, Graphics& g, const ui::CanvasFonts& fonts, bool clear = true);

class WorldStateHooks final : public StateHooks {
public:
    using Entry = std::function<CommandResult(MainCanvas&)>;

    explicit WorldStateHooks(World& world) : m_world(world) {}

    // At the title, a world that holds a game goes into play.
    void stateLogic(MainCanvas& c, int state, int ms) override;
    // The exit question, the function keys, the arrows (a quarter view).
    void keyMain(MainCanvas& c, int ms) override;
    void clickFuncArea(MainCanvas&) override {}
    void loadSettings(MainCanvas&) override {}
    void returnToTitle(MainCanvas&) override {}
    CommandResult saveGame(MainCanvas& c) override;
    CommandResult loadGame(MainCanvas& c) override;
    CommandResult reloadCatalogue(MainCanvas& c) override;

    // The save and load of the save format, when it exists; until then both
    // fail with NullStateHooks' messages.
    void setSaveEntry(Entry e) { m_save = std::move(e); }
    void setLoadEntry(Entry e) { m_load = std::move(e); }

    // Play with this world's game: the 2D map view centred on the track's
    // bounding box at the largest zoom that shows it whole, the game speed
    // of a new game.
    void enterPlay(MainCanvas& c);

private:
    World& m_world;
    Entry m_save, m_load;
    NullStateHooks m_null;
};

}  // namespace tetsuro
