/*
 * Ties this state's Sub slot pointers to its own game slot arrays, and hashes the state with
 * FNV-1a. checksum folds every column into one value, while columnChecksums hashes each column
 * separately under its "table.column" name.
 */
#include "world/world_state.h"

#include "world/state_hash.h"

namespace tetsuro {

WorldState::WorldState() {
    sub.m_sba = game.slots.m_sba.data();
    sub.m_swa = game.slots.m_swa.data();
    sub.m_sdwa = game.slots.m_sdwa.data();
    sub.m_la = game.slots.m_la.data();
}

uint64_t WorldState::checksum() {
    Fnv1a64 h;
    forEachColumn([&](const char*, const char*, const auto& v) { hashColumn(h, v); });
    return h.value();
}

std::vector<std::pair<std::string, uint64_t>> WorldState::columnChecksums() {
    std::vector<std::pair<std::string, uint64_t>> out;
    forEachColumn([&](const char* t, const char* c, const auto& v) {
        Fnv1a64 h;
        hashColumn(h, v);
        // Each column gets a fresh hasher, so its value does not depend on the columns walked
        // before it.
        out.emplace_back(std::string(t) + "." + c, h.value());
    });
    return out;
}

}  // namespace tetsuro
