/*
 * Gives the map code its current hooks and swaps them, with null falling back to the do-nothing
 * hooks.
 */
#include "map/map_hooks.h"

#include "map/map_state.h"

namespace tetsuro {

MapHooks& mapHooks() { return *currentState().map->hooks; }

void setMapHooks(MapHooks* hooks) { currentState().map->hooks = hooks ? hooks : &currentState().map->nullHooks; }

}  // namespace tetsuro
