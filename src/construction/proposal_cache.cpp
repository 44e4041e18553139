/*
 * Builds the cache key from the walk's input, the current version stamps of pieces, switches,
 * platforms, elevations, land codes and land values, and the map and sub sizes; two keys are equal
 * only when every one of these matches.
 */
#include "construction/proposal_cache.h"

#include "map/block.h"
#include "map/map.h"
#include "rail/bunki.h"
#include "rail/rail_hooks.h"
#include "rail/rail_state.h"
#include "support/sub.h"
#include "trains/platform_index.h"
#include "trains/platform_store.h"

namespace tetsuro {

ProposalKey ProposalKey::of(const ProposalInput& in) {
    ProposalKey k;
    k.in = in;
    k.pieces = railStore().version.value;
    k.switches = bunkiTables().version.value;
    k.platforms = platformIndex().version();
    k.levels = Map::levelVersion();
    k.types = Map::typVersion();
    k.values = Block::valueVersion();
    k.my = Map::m_my, k.mx = Map::m_mx, k.ms = Map::m_ms, k.bms = Map::m_bms;
    k.subMs = Sub::m_iMS, k.subMy = Sub::s_iMY, k.subMx = Sub::s_iMX;
    // The switch test asks the world's hooks whether a platform lies along
    // a piece.
    k.hooks = &railHooks();
    return k;
}

}  // namespace tetsuro
