#pragma once
// Hashing of state columns for the world checksum: integers big-endian,
// containers with their length, records field by field, so equal checksums
// mean equal state on every platform.
#include <array>
#include <cstdint>
#include <type_traits>
#include <vector>

#include "game/slots.h"
#include "map/map_state.h"
#include "support/fnv_hash.h"
#include "support/random_source.h"
#include "trains/train_path.h"
#include "trains/trains_state.h"

namespace tetsuro {

template <class T>
void hashColumn(Fnv1a64& h, const T& v);

inline void hashColumn(Fnv1a64& h, bool v) { h.add(uint8_t(v ? 1 : 0)); }

inline void hashColumn(Fnv1a64& h, const RandomSource& r) {
    h.add(r.type());
    h.add(r.count());
}

// The slots without the game speed and frame rate: the same game at another
// speed or frame rate has the same checksum.
inline void hashColumn(Fnv1a64& h, const GameSlots& s) {
    GameSlots c = s;
    c.m_sba[SBA_GAME_SPEED] = 0;
    c.m_sba[SBA_FPS] = 0;
    h.add(c.checksum());
}

inline void hashColumn(Fnv1a64& h, const TrainObj& o) {
    h.add(o.m_rc);
    h.add(o.m_rs);
}

inline void hashColumn(Fnv1a64& h, const StBuildRecord& r) {
    for (int16_t f : {r.m_my, r.m_mx, r.m_st, r.m_gym}) h.add(f);
}

inline void hashColumn(Fnv1a64& h, const BlockDestinations& d) {
    h.add(d.block);
    for (const auto& l : d.list)
        for (int32_t v : l) h.add(v);
    h.add(d.pos[0]);
    h.add(d.pos[1]);
}

inline void hashColumn(Fnv1a64& h, const TrainPath& p) {
    h.add(p.oldest());
    h.add(p.newest());
    for (int64_t s = p.oldest(); s <= p.newest(); ++s) h.add(p.at(s));
}

template <class T>
void hashColumn(Fnv1a64& h, const std::vector<T>& v) {
    h.add(uint64_t(v.size()));
    if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool>) {
        for (T x : v) h.add(x);
    } else {
        for (const auto& x : v) hashColumn(h, x);
    }
}

template <class T>
void hashColumn(Fnv1a64& h, const T& v) {
    static_assert(std::is_integral_v<T>, "a column type without a hash");
    h.add(v);
}

}  // namespace tetsuro
