/*
 * Keeps the table of trip legs in parallel columns: the kind in m_typ (-1 when free), four
 * coordinates per leg in m_swaP and eight list entries in m_swaR, filled with -1. add shares a
 * valid leg whose thirteen-value key matches; otherwise it reuses the lowest free record or grows
 * the table up to m_max. Route-kind legs keep routeTables().legs in step through countRoutes, and
 * removeRoute frees a route only when no leg lists it. Route queries go through routeOf, which
 * hands Route -1 for station legs, so Route answers with its none value.
 */
#include "passengers/transfer.h"

#include <algorithm>

#include "passengers/route.h"
#include "support/run_length.h"

namespace tetsuro::Transfer {

namespace {
TransferTables& tb() { return transferTables(); }
int16_t entry(int32_t t, int32_t i) { return tb().m_swaR[size_t(t) * kListSize + size_t(i)]; }
// The key layout matches the one add builds: kind, the four coordinates, then all eight entries
// including the -1 fill.
ShareIndex<13>::Key keyOf(int32_t t) {
    ShareIndex<13>::Key k{};
    k[0] = tb().m_typ[size_t(t)];
    for (int e = 0; e < 4; ++e) k[size_t(1 + e)] = tb().m_swaP[size_t(t) * 4 + size_t(e)];
    for (int i = 0; i < kListSize; ++i) k[size_t(5 + i)] = entry(t, i);
    return k;
}
bool inRange(int32_t t) { return t >= 0 && t < size(); }

// The routes' leg counts follow the valid route-kind legs.
void countRoutes(int32_t t, int32_t delta) {
    // Station legs hold station references rather than routes, so they touch no count; entries
    // outside the route table are skipped.
    if (listOf(tb().m_typ[size_t(t)]) != LegList::Routes) return;
    auto& legs = routeTables().legs;
    for (int i = 0; i < kListSize; ++i) {
        const int32_t r = entry(t, i);
        if (r >= 0 && size_t(r) < legs.size()) legs[size_t(r)] += delta;
    }
}
}  // namespace

int32_t size() { return int32_t(tb().m_typ.size()); }

int32_t count() {
    int32_t n = 0;
    for (int32_t t = 0; t < size(); ++t) n += isValid(t);
    return n;
}

bool isValid(int32_t t) { return inRange(t) && tb().m_typ[size_t(t)] >= 0; }
int32_t getTyp(int32_t t) { return isValid(t) ? tb().m_typ[size_t(t)] : -1; }
bool isWalk(int32_t t) { return getTyp(t) == 0 || getTyp(t) == 1; }
bool isTrain(int32_t t) { return getTyp(t) == kTrain; }
bool isMax() { return size() >= tb().m_max; }

int32_t add(int32_t typ, int32_t fgy, int32_t fgx, int32_t tgy, int32_t tgx, std::span<const int32_t> ra) {
    if (ra.size() > size_t(kListSize) || listOf(typ) == LegList::None) return -1;
    ShareIndex<13>::Key k{};
    // The -1 fill lets a short list match a stored one; e.g. {5, 9} and {5, 9, -1} give the same
    // key and so the same leg.
    k.fill(-1);
    k[0] = int16_t(typ), k[1] = int16_t(fgy), k[2] = int16_t(fgx), k[3] = int16_t(tgy), k[4] = int16_t(tgx);
    for (size_t i = 0; i < ra.size(); ++i) k[5 + i] = int16_t(ra[i]);
    const bool literal = passengersState().literal.sharing;
    if (const int32_t t = findShared(literal, tb().index, k, size(), isValid, keyOf); t >= 0) return t;
    int32_t t = firstFree(literal, tb().free, size(), isValid);
    // With no free record, the table grows by one; the new record starts free with a -1 list.
    if (t < 0) {
        if (size() >= tb().m_max) return -1;
        t = size();
        tb().m_typ.push_back(-1);
        tb().m_swaP.resize(size_t(t + 1) * 4, 0);
        tb().m_swaR.resize(size_t(t + 1) * kListSize, -1);
        tb().users.resize(size_t(t + 1), 0);
    }
    tb().m_typ[size_t(t)] = int8_t(typ);
    for (int e = 0; e < 4; ++e) tb().m_swaP[size_t(t) * 4 + size_t(e)] = k[size_t(1 + e)];
    for (int i = 0; i < kListSize; ++i) tb().m_swaR[size_t(t) * kListSize + size_t(i)] = k[size_t(5 + i)];
    tb().users[size_t(t)] = 0;
    tb().free.set(t, false);
    tb().index.insert(k, t);
    countRoutes(t, +1);
    return t;
}

int32_t add(int32_t typ, int32_t fgy, int32_t fgx, int32_t tgy, int32_t tgx, int32_t st0, int32_t st1) {
    const std::array<int32_t, 2> ra{st0, st1};
    return add(typ, fgy, fgx, tgy, tgx, ra);
}

// Counts the leading non-negative entries and stops at the first negative one, so entries after a
// -1 are not counted; station references count too.
int32_t countRoute(int32_t t) {
    if (!isValid(t)) return 0;
    int32_t n = 0;
    while (n < kListSize && entry(t, n) >= 0) ++n;
    return n;
}

int32_t getRI(int32_t t, int32_t i) { return isValid(t) && i >= 0 && i < kListSize ? entry(t, i) : -1; }

int32_t getRIEnd(int32_t t) {
    const int32_t n = countRoute(t);
    return n > 0 ? entry(t, n - 1) : -1;
}

bool isEndRoute(int32_t t, int32_t i) { return getRI(t, i) < 0; }

namespace {
// The route of entry i of a route-kind leg, else -1.
int32_t routeOf(int32_t t, int32_t i) {
    return listOf(getTyp(t)) == LegList::Routes ? getRI(t, i) : -1;
}
}  // namespace

int64_t getScheduledSpeedRoute(int32_t t, int32_t i) { return Route::getScheduledSpeed(routeOf(t, i)); }
std::optional<std::array<int32_t, 2>> getRYX(int32_t t, int32_t i, int64_t c) { return Route::getRYX(routeOf(t, i), c); }
int64_t getRYXq(int32_t t, int32_t i, int64_t c) { return Route::getRYXq(routeOf(t, i), c); }
std::optional<std::array<float, 2>> getRYXf(int32_t t, int32_t i, int64_t c) { return Route::getRYXf(routeOf(t, i), c); }
double getAngle(int32_t t, int32_t i) { return Route::getAngle(routeOf(t, i)); }
std::optional<std::array<int32_t, 2>> getRYXStart(int32_t t) { return Route::getRYX(routeOf(t, 0)); }

std::optional<std::array<int32_t, 2>> getRYXEnd(int32_t t) {
    const int32_t n = countRoute(t);
    return n > 0 ? Route::getRYXEnd(routeOf(t, n - 1)) : std::nullopt;
}

int32_t getTypeStart(int32_t t) { return Route::getType(routeOf(t, 0), 0); }
int32_t getTypeEnd(int32_t t) { return Route::getType(routeOf(t, countRoute(t) - 1), 1); }
int32_t getP(int32_t t, int32_t e) { return isValid(t) && e >= 0 && e < 4 ? tb().m_swaP[size_t(t) * 4 + size_t(e)] : -1; }
// m_swaP holds from y, from x, to y, to x, so EMY is the to y and EMX the to x.
int32_t getEMY(int32_t t) { return getP(t, 2); }
int32_t getEMX(int32_t t) { return getP(t, 3); }

std::string getEXY(int32_t t) {
    if (!isValid(t)) return {};
    return "(" + std::to_string(getEMX(t)) + "," + std::to_string(getEMY(t)) + ")";
}

int32_t countListingRoute(int32_t r) {
    int32_t n = 0;
    for (int32_t t = 0; t < size(); ++t) {
        if (listOf(getTyp(t)) != LegList::Routes) continue;
        // Every matching entry counts, as countRoutes adds one per entry; free legs have kind -1
        // and are skipped.
        for (int i = 0; i < kListSize; ++i) n += entry(t, i) == r;
    }
    return n;
}

bool removeRoute(int32_t r) {
    if (!Route::isValid(r)) return false;
    // Literal sharing scans the legs; otherwise the kept count answers. A listed or invalid route
    // stays, and false comes back.
    const bool listed = passengersState().literal.sharing ? countListingRoute(r) > 0 : routeTables().legs[size_t(r)] > 0;
    if (listed) return false;
    Route::remove(r);
    return true;
}

void removeRoute(std::span<const int32_t> list) {
    for (int32_t r : list) {
        if (r >= 0) removeRoute(r);
    }
}

void remove(int32_t t) {
    if (!isValid(t)) return;
    const bool routes = listOf(getTyp(t)) == LegList::Routes;
    // The entries are copied so that routes can be freed only after this leg has left the counts;
    // a route listed by this leg alone is then freed too.
    std::vector<int32_t> list;
    for (int i = 0; i < kListSize; ++i) list.push_back(entry(t, i));
    // countRoutes and keyOf both read m_typ, so they run before the kind is set to -1; otherwise
    // countRoutes would return early and the index entry would be missed.
    countRoutes(t, -1);
    tb().index.erase(keyOf(t), t);
    tb().m_typ[size_t(t)] = -1;
    tb().free.set(t, true);
    // Station references are never routes, whatever their value.
    if (routes) removeRoute(list);
}

void del(int32_t t) { remove(t); }

std::vector<int32_t> remove_Station(int32_t si) {
    std::vector<int32_t> freed;
    const int16_t ref = int16_t(kStationRef + si);
    // The scan runs from the highest record down, so the returned numbers are in descending order;
    // e.g. si 3 looks for entry 16387.
    for (int32_t t = size() - 1; t >= 0; --t) {
        if (!isTrain(t)) continue;
        bool through = false;
        for (int i = 0; i < kListSize; ++i) through = through || entry(t, i) == ref;
        if (!through) continue;
        remove(t);
        freed.push_back(t);
    }
    return freed;
}

void init() {
    tb().m_typ.clear();
    tb().m_swaP.clear();
    tb().m_swaR.clear();
    tb().m_swaC.clear();
    tb().users.clear();
    tb().index.clear();
    tb().free.clear();
}

void resize(int32_t n) {
    n = std::max(0, n);
    // New legs are free with a -1 list; the index and the free set are left as they were, for
    // reindex to rebuild.
    tb().m_typ.resize(size_t(n), -1);
    tb().m_swaP.resize(size_t(n) * 4, 0);
    tb().m_swaR.resize(size_t(n) * kListSize, -1);
    tb().users.resize(size_t(n), 0);
}

void compress() { tb().m_swaC = VelJLib::compressSW(tb().m_swaR); }

bool decompress() { return unpackList(tb().m_swaC, tb().m_swaR, size_t(size()) * kListSize); }

void freeCompressArea() { tb().m_swaC.clear(); }

void reindex() {
    tb().index.clear();
    tb().free.clear();
    tb().free.resize(size_t(size()));
    // Users are reset and every route's leg count is zeroed, then counted again from the valid
    // route-kind legs; entries at or beyond Route::size() go uncounted.
    tb().users.assign(size_t(size()), 0);
    routeTables().legs.assign(size_t(Route::size()), 0);
    for (int32_t t = 0; t < size(); ++t) {
        if (!isValid(t)) {
            tb().free.set(t, true);
            continue;
        }
        tb().index.insert(keyOf(t), t);
        countRoutes(t, +1);
    }
}

}  // namespace tetsuro::Transfer
