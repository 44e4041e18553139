#pragma once
// Version stamps of tables that caches key on. A stamp is taken from one
// sequence for the whole process, so no two states of any table, in any
// world, ever carry the same stamp: a fresh or reloaded table, or another
// world's, can never be mistaken for the one a cache saw. Every writer of a
// stamped table calls bump(). Stamps are not game state: they are neither
// saved nor hashed, and no result depends on their values, only on whether
// two of them are equal.
#include <atomic>
#include <cstdint>

namespace tetsuro {

namespace detail {
inline std::atomic<uint64_t> g_versionSequence{0};
}

inline uint64_t freshVersion() { return detail::g_versionSequence.fetch_add(1, std::memory_order_relaxed) + 1; }

struct VersionStamp {
    uint64_t value = freshVersion();
    void bump() { value = freshVersion(); }
};

}  // namespace tetsuro
