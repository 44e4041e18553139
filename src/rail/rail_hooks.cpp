/*
 * Holds the active rail hooks, falling back to the shared null hooks, and gives the null hooks'
 * timetable answers and whole-map view from the map size.
 */
#include "rail/rail_hooks.h"

#include "rail/rail_state.h"

#include "game/game_clock.h"
#include "game/slots.h"
#include "support/sub.h"
#include "support/sub_dia.h"

namespace tetsuro {

RailViewRect wholeMapViewRect() {
    // The map's cell counts times the cell size give the real extent.
    return RailViewRect{0, 0, int64_t{Sub::s_iMY} * Sub::m_iMS, int64_t{Sub::s_iMX} * Sub::m_iMS};
}

int32_t NullRailHooks::diaCount() { return Sub::getDiaCount(); }

int32_t NullRailHooks::diaIndex() { return Sub::getDiaIndex(); }

RailHooks& railHooks() { return *railState().hooks; }

// Passing null reinstalls the shared null hooks, so railHooks never dereferences null.
void setRailHooks(RailHooks* hooks) { railState().hooks = hooks ? hooks : &railState().nullHooks; }

NullRailHooks& nullRailHooks() { return railState().nullHooks; }

}  // namespace tetsuro
