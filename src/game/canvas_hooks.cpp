#include "game/canvas_hooks.h"

#include "game/main_canvas.h"
#include "support/shift_jis.h"

namespace tetsuro {

int64_t NullSimulationHooks::advanceTrain(MainCanvas& c, int64_t step) {
    c.slots().m_la[LA_CLOCK] += step;
    return step;
}

// Until the save format exists a save writes nothing, and says so: the
// player must never believe a game was kept.
CommandResult NullStateHooks::saveGame(MainCanvas&) {
    return CommandResult::refused(SJ(u8"保存できません（未対応）"));
}

CommandResult NullStateHooks::loadGame(MainCanvas&) {
    return CommandResult::refused(SJ(u8"読み込めません（未対応）"));
}

CommandResult NullStateHooks::reloadCatalogue(MainCanvas&) {
    return CommandResult::refused(SJ(u8"車両データを再読込できません"));
}

}  // namespace tetsuro
