/*
 * Keeps a table of straight-line routes between two meshes, five int16 values per record: from y,
 * from x, to y, to x and a kInUse or kFree status. add shares a valid record with the same four
 * meshes, found through the share index or a literal scan. Otherwise it reuses the lowest free
 * record or grows the table up to m_max. reindex rebuilds the index and the free set from the
 * columns.
 */
#include "passengers/route.h"

#include <algorithm>
#include <cstdlib>

#include "map/map.h"
#include "support/sub.h"
#include "support/vel_jlib_geometry.h"

namespace tetsuro::Route {

namespace {
RouteTables& tb() { return routeTables(); }
// Column e (0..4) of record r; there is no range check, so callers test r first.
int16_t at(int32_t r, int e) { return tb().m_sw[size_t(r) * 5 + size_t(e)]; }
ShareIndex<4>::Key keyOf(int32_t r) { return {at(r, 0), at(r, 1), at(r, 2), at(r, 3)}; }
int64_t sign(int64_t v) { return v > 0 ? 1 : v < 0 ? -1 : 0; }
}  // namespace

int64_t walkScale() {
    const int64_t sc = travelerTables().m_timesc;
    // 1920 divided by the time scale, floored at 1; e.g. a scale of 60 gives 32, a scale above
    // 1920 gives 1, and a scale of 0 or less gives 1.
    return sc > 0 ? std::max<int64_t>(1, 1920 / sc) : 1;
}

int32_t size() { return int32_t(tb().m_sw.size() / 5); }

int32_t count() {
    int32_t n = 0;
    for (int32_t r = 0; r < size(); ++r) n += isValid(r);
    return n;
}

bool isValid(int32_t r) { return r >= 0 && r < size() && at(r, 4) == kInUse; }

int32_t add(int32_t fgy, int32_t fgx, int32_t tgy, int32_t tgx) {
    const ShareIndex<4>::Key k{int16_t(fgy), int16_t(fgx), int16_t(tgy), int16_t(tgx)};
    const bool literal = passengersState().literal.sharing;
    if (const int32_t r = findShared(literal, tb().index, k, size(), isValid, keyOf); r >= 0) return r;
    int32_t r = firstFree(literal, tb().free, size(), isValid);
    if (r < 0) {
        if (size() >= tb().m_max) return -1;
        r = size();
        // New records start with status kFree and a leg count of 0, then are written below.
        tb().m_sw.resize(size_t(r + 1) * 5, kFree);
        tb().legs.resize(size_t(r + 1), 0);
    }
    for (int e = 0; e < 4; ++e) tb().m_sw[size_t(r) * 5 + size_t(e)] = k[size_t(e)];
    tb().m_sw[size_t(r) * 5 + 4] = kInUse;
    tb().free.set(r, false);
    tb().index.insert(k, r);
    return r;
}

void remove(int32_t r) {
    if (!isValid(r)) return;
    tb().index.erase(keyOf(r), r);
    tb().m_sw[size_t(r) * 5 + 4] = kFree;
    tb().free.set(r, true);
}

int64_t getScheduledSpeed(int32_t r) {
    if (!isValid(r)) return -1;
    // Manhattan distance in meshes times m_iMS, walkScale and 8; e.g. from (10,20) to (13,16) is 7
    // meshes, and with m_iMS 100 and walkScale 32 that is 179200 ticks.
    const int64_t d = std::abs(int64_t(at(r, 2)) - at(r, 0)) + std::abs(int64_t(at(r, 3)) - at(r, 1));
    return d * int64_t(Sub::m_iMS.get()) * walkScale() * 8;
}

std::optional<std::array<int32_t, 2>> getRYX(int32_t r) {
    if (r < 0 || r >= size()) return std::nullopt;
    return std::array<int32_t, 2>{int32_t(at(r, 0) * Sub::m_iMS.get()), int32_t(at(r, 1) * Sub::m_iMS.get())};
}

std::optional<std::array<int32_t, 2>> getRYXEnd(int32_t r) {
    if (r < 0 || r >= size()) return std::nullopt;
    return std::array<int32_t, 2>{int32_t(at(r, 2) * Sub::m_iMS.get()), int32_t(at(r, 3) * Sub::m_iMS.get())};
}

std::optional<std::array<int32_t, 2>> getRYX(int32_t r, int64_t c) {
    if (r < 0 || r >= size()) return std::nullopt;
    const int64_t ms = Sub::m_iMS.get();
    // Each axis moves d = c / walkScale / 8 units toward the end, by the sign of its difference;
    // e.g. from (10,20) to (13,16) with m_iMS 100, walkScale 32 and c 2560, d is 10 and the point
    // is (1010,1990).
    const int64_t d = c / walkScale() / 8;
    return std::array<int32_t, 2>{int32_t(at(r, 0) * ms + sign(at(r, 2) - at(r, 0)) * d),
                                  int32_t(at(r, 1) * ms + sign(at(r, 3) - at(r, 1)) * d)};
}

int64_t getRYXq(int32_t r, int64_t c) {
    const auto p = getRYX(r, c);
    // x is cast to uint32 so that a negative x does not fill the y half with sign bits.
    return p ? (int64_t((*p)[0]) << 32) | uint32_t((*p)[1]) : -1;
}

std::optional<std::array<float, 2>> getRYXf(int32_t r, int64_t c) {
    const auto p = getRYX(r, c);
    if (!p) return std::nullopt;
    return std::array<float, 2>{float((*p)[0]), float((*p)[1])};
}

double getAngle(int32_t r) {
    if (r < 0 || r >= size()) return 0;
    return VelJLib::getAngle(double(at(r, 2) - at(r, 0)), double(at(r, 3) - at(r, 1)));
}

int32_t getType(int32_t r, int32_t e) {
    if (r < 0 || r >= size()) return -1;
    return Map::getTyp(at(r, e ? 2 : 0), at(r, e ? 3 : 1));
}

int32_t getFY(int32_t r) { return r >= 0 && r < size() ? at(r, 0) : -1; }
int32_t getFX(int32_t r) { return r >= 0 && r < size() ? at(r, 1) : -1; }
int32_t getTY(int32_t r) { return r >= 0 && r < size() ? at(r, 2) : -1; }
int32_t getTX(int32_t r) { return r >= 0 && r < size() ? at(r, 3) : -1; }
int32_t getVY(int32_t r) { return r >= 0 && r < size() ? at(r, 2) - at(r, 0) : 0; }
int32_t getVX(int32_t r) { return r >= 0 && r < size() ? at(r, 3) - at(r, 1) : 0; }

void init() {
    tb().m_sw.clear();
    tb().legs.clear();
    tb().index.clear();
    tb().free.clear();
}

void resize(int32_t n) {
    n = std::max(0, n);
    tb().m_sw.resize(size_t(n) * 5, kFree);
    tb().legs.resize(size_t(n), 0);
    for (int32_t r = 0; r < n; ++r) {
        // Any status other than kInUse becomes kFree, so isValid and reindex see only two states.
        if (at(r, 4) != kInUse) tb().m_sw[size_t(r) * 5 + 4] = kFree;
    }
    reindex();
}

void reindex() {
    tb().index.clear();
    tb().free.clear();
    tb().free.resize(size_t(size()));
    for (int32_t r = 0; r < size(); ++r) {
        if (isValid(r)) tb().index.insert(keyOf(r), r);
        else tb().free.set(r, true);
    }
}

}  // namespace tetsuro::Route
