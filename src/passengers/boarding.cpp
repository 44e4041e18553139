/*
 * Moves traveller groups on and off a train at a stop and turns each leg into station counters, a
 * fare and train income. Traveler::takeTrain boards the groups waiting at the station whose next
 * ride this train reaches first, splitting a group when the train fills, and records each rider in
 * the train's ascending riders list. Traveler::trainGetOff removes the riders whose ride ends
 * there and sends each one to wait for its next ride or to walk on. The Boarding functions wrap
 * these calls: they check the train and station, fold the counts into the station's PTM/PDH/PDO
 * counters and keep the rider panel in step through riderChanged. With the literal setting, riders
 * and waiting groups are found by scanning every record, and first arrivals by a full search.
 */
#include "passengers/boarding.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "city/finance.h"
#include "city/money_math.h"
#include "map/map.h"
#include "passengers/destination.h"
#include "passengers/route.h"
#include "passengers/transfer.h"
#include "passengers/traveler.h"
#include "rail/rail_search.h"
#include "trains/dia_connect.h"
#include "trains/platform_store.h"
#include "trains/station_store.h"
#include "trains/train_commands.h"
#include "trains/train_dia.h"
#include "trains/train_placement.h"
#include "trains/train_queries.h"
#include "trains/train_store.h"

namespace tetsuro {

namespace {
TravelerTables& tb() { return travelerTables(); }
bool literal() { return passengersState().literal.boarding; }

// Saturating add: the sum is taken in 64 bits and clamped to ±kCounterLimit, so a large count
// never wraps a counter.
int32_t addCounter(int32_t c, int64_t v) {
    return int32_t(std::clamp<int64_t>(int64_t(c) + v, -kCounterLimit, kCounterLimit));
}

// Grows the table on demand so any non-negative train index has a list; each list holds traveller
// indices in ascending order.
std::vector<int16_t>& ridersOf(int32_t ti) {
    auto& r = tb().riders;
    if (size_t(ti) >= r.size()) r.resize(size_t(ti) + 1);
    return r[size_t(ti)];
}

// Only the train shown in the rider panel matters: its sorted view is invalidated and its rider
// list and total are rebuilt at once.
void riderChanged(int32_t ti) {
    RiderPanel& p = passengersState().panel;
    if (p.train == ti) {
        p.sortValid = false;
        Boarding::setTakeTrainInf();
    }
}
}  // namespace

namespace Traveler {

std::vector<int32_t> ridersByScan(int32_t ti) {
    std::vector<int32_t> out;
    for (int32_t t = 0; t < size(); ++t)
        if (isRider(t, ti)) out.push_back(t);
    return out;
}

// A negative train, or one with no list yet, gives an empty result; otherwise a copy, so callers
// may change the riders list while iterating.
std::vector<int32_t> getTakeTrainList(int32_t ti) {
    if (ti < 0) return {};
    if (literal()) return ridersByScan(ti);
    if (size_t(ti) >= tb().riders.size()) return {};
    const auto& r = tb().riders[size_t(ti)];
    return std::vector<int32_t>(r.begin(), r.end());
}

std::vector<int32_t> getPassengerList(int32_t ti) {
    std::vector<int32_t> v = getTakeTrainList(ti);
    std::reverse(v.begin(), v.end());
    return v;
}

// Sums group sizes per getStationIndexEnd value; std::map yields stations ascending and the stable
// sort by count keeps that order among ties, e.g. {3:10, 7:25, 9:10} gives [7,25],[3,10],[9,10].
// Totals are capped at INT32_MAX.
std::vector<std::array<int32_t, 2>> getPassengerListSort(int32_t ti) {
    std::map<int32_t, int64_t> byEnd;
    for (int32_t t : getTakeTrainList(ti)) byEnd[getStationIndexEnd(t)] += getNP(t);
    std::vector<std::array<int32_t, 2>> out;
    for (const auto& [s, n] : byEnd) out.push_back({s, int32_t(std::min<int64_t>(n, INT32_MAX))});
    std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a[1] > b[1]; });
    return out;
}

// Returns {all boarded, first-ride boarders whose destination start is a house, other first-ride
// boarders}.
std::array<int64_t, 3> takeTrain(int32_t ti, int32_t s) {
    std::array<int64_t, 3> out{0, 0, 0};
    if (!Train::isValid(ti) || !Station::isValid(s)) return out;
    // Nothing the answer depends on changes during one boarding.
    TravelerTables& T = tb();
    // New cache slots get stamp 0, which never equals a live boarding stamp.
    if (T.firstArrive.size() < size_t(Station::size())) {
        T.firstArrive.resize(size_t(Station::size()), -1);
        T.firstArriveStamp.resize(size_t(Station::size()), 0);
    }
    // A fresh stamp per call invalidates every cached slot without clearing; on wraparound to 0
    // the stamps are cleared and counting restarts at 1, so stale slots cannot match.
    if (++T.boardingStamp == 0) {
        std::fill(T.firstArriveStamp.begin(), T.firstArriveStamp.end(), 0u);
        T.boardingStamp = 1;
    }
    // Only whether this train is the first to the next station counts: the
    // search stops at the first train that beats it (none is searched when
    // its own loop does not take it there).
    const bool lit = literal();
    // The cache records only whether ti is first (ti or -1), not which train is; stations beyond
    // the cache and the literal setting fall back to a full search.
    auto firstTrainTo = [&](int32_t next) {
        if (lit) return Train::searchFirstArrive(s, next);
        if (next >= int32_t(T.firstArrive.size())) return Train::searchFirstArrive(s, next);
        if (T.firstArriveStamp[size_t(next)] == T.boardingStamp) return T.firstArrive[size_t(next)];
        const int32_t f = Train::isFirstArrive(ti, s, next, T.callingTrains) ? ti : -1;
        T.firstArrive[size_t(next)] = f;
        T.firstArriveStamp[size_t(next)] = T.boardingStamp;
        return f;
    };
    // A group whose next ride station is negative never boards.
    auto boardsFor = [&](int32_t next) { return next >= 0 && firstTrainTo(next) == ti; };
    // The groups waiting at s that take this train, highest record first:
    // every group waiting there is on the station's list (the checker holds
    // this), so the list filtered and sorted is the scan of every record.
    std::vector<int32_t>& queue = tb().queue;
    queue.clear();
    if (lit) {
        for (int32_t t = size() - 1; t >= 0; --t)
            if (isStation(t, s) && boardsFor(getNextRideStation(t))) queue.push_back(t);
    } else if (size_t(s) < T.waiting.size()) {
        const WaitingRide& w = T.waiting[size_t(s)];
        for (size_t k = 0; k < w.m_swT.size(); ++k)
            if (boardsFor(w.next[k])) queue.push_back(w.m_swT[k]);
        // Descending traveller index, the same order as the literal scan, so both paths board
        // groups alike.
        std::sort(queue.begin(), queue.end(), std::greater<>());
    }
    for (int32_t t : queue) {
        const int32_t P = getNP(t);
        // b is how many of the P got on; 0 means the train is full and no later group is tried.
        const int64_t b = Train::addPassenger(ti, P);
        if (b == 0) break;  // full
        if (b < P) {
            // Partial fit, e.g. P = 30, b = 12: a clone of 18 waits on. If no clone can be made,
            // the 12 seats are given back and boarding stops, leaving the group whole and waiting.
            const int32_t c = createClone(t, P - int32_t(b));
            if (c < 0) {
                Train::removePassenger(ti, b);
                break;
            }
            // The clone waits on; the group keeps the b who got on.
            delWaitingRide(s, t);
            tb().m_swNP[size_t(t)] = int16_t(b);
            addWaitingRide(s, c);
        } else {
            delWaitingRide(s, t);
        }
        out[0] += b;
        // Only a group's first ride counts toward the house/office split.
        if (tb().m_sbTRI[size_t(t)] == 0) {
            const int32_t d = getDI(t);
            (Map::isHouse(Destination::getSY(d), Destination::getSX(d)) ? out[1] : out[2]) += b;
        }
        // Stores the train as -1 - ti, e.g. train 4 gives -5.
        tb().m_sdwC[size_t(t)] = -1 - ti;
        tb().m_sbTRI[size_t(t)] = int8_t(tb().m_sbTRI[size_t(t)] + 1);
        // rideEnd keeps the alighting station, which the kept-list path of trainGetOff matches
        // against.
        tb().rideEnd[size_t(t)] = int16_t(getRouteStation(t));
        auto& r = ridersOf(ti);
        // Inserted at its sorted place, keeping the list ascending.
        r.insert(std::lower_bound(r.begin(), r.end(), int16_t(t)), int16_t(t));
    }
    return out;
}

namespace {
// Group t gets off train ti at station s: it changes trains there, or walks
// on, the g-th to do so at this stop.
void getOff(int32_t ti, int32_t t, int32_t s, int64_t& g, std::array<int64_t, 3>& out) {
    // Walkers leaving at one stop are staggered: the g-th gets start value -g * gap, e.g.
    // walkScale 2 and g = 2 give -240, held above INT32_MIN.
    const int64_t gap = 60 * Route::walkScale();
    const int32_t np = getNP(t);
    out[0] += np;
    Train::removePassenger(ti, np);
    // A group with a further ride waits at s and is not counted as a walker, so g stays the same.
    if (getNextRideStation(t) >= 0) {
        // Changes trains here: waits, without joining anybody.
        tb().m_sdwC[size_t(t)] = kWaiting;
        addWaitingRide(s, t);
        return;
    }
    // Walkers are split by whether their destination's end is a house, and their alighting count
    // rises.
    const int32_t d = getDI(t);
    (Map::isHouse(Destination::getEY(d), Destination::getEX(d)) ? out[1] : out[2]) += np;
    tb().m_sbDTI[size_t(t)] = int8_t(tb().m_sbDTI[size_t(t)] + 1);
    startWalk(t, int32_t(std::max<int64_t>(-g * gap, INT32_MIN + 1)));
    ++g;
}
}  // namespace

// Returns {all alighted, walkers to a house, other walkers}; only riders whose ride ends at s
// leave.
std::array<int64_t, 3> trainGetOff(int32_t ti, int32_t s) {
    std::array<int64_t, 3> out{0, 0, 0};
    if (!Train::isValid(ti)) return out;
    int64_t g = 0;
    if (literal()) {
        // The loop runs over a copy, so erasing from the riders list inside it is allowed.
        for (int32_t t : getTakeTrainList(ti)) {
            if (getRouteStation(t) != s) continue;
            auto& r = ridersOf(ti);
            r.erase(std::remove(r.begin(), r.end(), int16_t(t)), r.end());
            getOff(ti, t, s, g, out);
        }
        return out;
    }
    // The riders list in ascending order, those who stay kept in place:
    // getting off touches no train's riders.
    auto& r = ridersOf(ti);
    const std::vector<int16_t>& end = tb().rideEnd;
    // In-place compaction keeps order: riders [2,5,8] with 5 ending here become [2,8].
    size_t kept = 0;
    for (size_t k = 0; k < r.size(); ++k) {
        const int32_t t = r[k];
        if (end[size_t(t)] != s) {
            r[kept++] = r[k];
            continue;
        }
        getOff(ti, t, s, g, out);
    }
    r.resize(kept);
    return out;
}

void setTrainNonPlacement(int32_t ti) { Train::setNonPlacement(ti); }
void setTrainNonPlacement_Rail(int32_t rn) { Train::setNonPlacement_Rail(rn); }

void setTrainNonPlacement_Rail(const std::vector<int32_t>& list) {
    // Five values per rail, the rail number first.
    for (size_t i = 0; i < list.size(); i += 5) Train::setNonPlacement_Rail(list[i]);
}

// Every rail at the real point (rz, ry, rx) is marked.
void setTrainNonPlacement_RZYX(int32_t rz, int32_t ry, int32_t rx) {
    for (int32_t rn : Rail::getAll_RZYX(rz, ry, rx)) Train::setNonPlacement_Rail(rn);
}

}  // namespace Traveler

namespace Boarding {

// Straight-line distance between the stations plus 0.5; 0 when either is invalid.
double distance(int32_t a, int32_t b) {
    if (!Station::isValid(a) || !Station::isValid(b)) return 0;
    const double dy = double(Station::m_y[size_t(a)]) - Station::m_y[size_t(b)];
    const double dx = double(Station::m_x[size_t(a)]) - Station::m_x[size_t(b)];
    return std::sqrt(dy * dy + dx * dx) + 0.5;
}

// floor(d * walkScale * 21600 / elapsed): d = 100, walkScale 1, elapsed 21600 gives 100.
// Non-positive elapsed gives 0; too large results saturate.
int64_t getScheduledSpeed(double d, int64_t elapsed) {
    if (elapsed <= 0) return 0;
    const double v = std::floor(d * double(Route::walkScale()) * 21600.0 / double(elapsed));
    return v >= 9.2e18 ? INT64_MAX : int64_t(v);
}

// floor(v * d * riders / 100000), clamped to 0..INT64_MAX: v = 100, d = 1000, riders = 50 gives
// 50.
int64_t fare(int64_t v, double d, int64_t riders) {
    const double f = std::floor(double(v) * d * double(riders) / 100000.0);
    return f >= 9.2e18 ? INT64_MAX : f <= 0 ? 0 : int64_t(f);
}

// d's whole part shows with four decimals (12345.6 as 1.2345), then v / 10, riders and the fare.
std::string fareNotice(double d, int64_t v, int64_t riders, int64_t f) {
    const int64_t whole = int64_t(std::floor(d));
    char frac[8];
    std::snprintf(frac, sizeof frac, "%04lld", (long long)(whole % 10000));
    return std::to_string(whole / 10000) + "." + frac + "x" + std::to_string(v / 10) + "x" + std::to_string(riders) +
           "=" + std::to_string(f);
}

// Invalid trains and test runs return a record with done false and no counts.
BoardRecord takeTrain(int32_t n, int32_t fi) {
    BoardRecord r;
    r.train = n, r.form = fi;
    if (!Train::isValid(n) || Train::isTestRun(n)) return r;
    const int32_t s = Form::getSt(fi);
    if (!Station::isValid(s)) return r;
    r.done = true;
    const auto c = Traveler::takeTrain(n, s);
    r.boarded = c[0], r.fromHouse = c[1], r.fromOffice = c[2];
    const size_t i = size_t(s);
    Station::m_PTM[i] = addCounter(Station::m_PTM[i], c[0]);
    Station::m_PDH[i] = addCounter(Station::m_PDH[i], c[1]);
    Station::m_PDO[i] = addCounter(Station::m_PDO[i], c[2]);
    // The take rate overrides the counters just added: above 200 PDH = -2·rate and PDO = -rate;
    // from 129 to 200 PDH = 128 - rate and PDO drops by rate - 128, not below 0 (rate 150: PDH
    // -22); otherwise both are floored at 0.
    const int64_t rate = Train::getTakeRate(n);
    if (rate > 200) {
        Station::m_PDH[i] = int32_t(-2 * rate), Station::m_PDO[i] = int32_t(-rate);
    } else if (rate > 128) {
        Station::m_PDH[i] = int32_t(128 - rate);
        Station::m_PDO[i] = int32_t(std::max<int64_t>(0, int64_t(Station::m_PDO[i]) + 128 - rate));
    } else {
        Station::m_PDH[i] = std::max(0, int32_t(Station::m_PDH[i]));
        Station::m_PDO[i] = std::max(0, int32_t(Station::m_PDO[i]));
    }
    r.pdh = Station::m_PDH[i], r.pdo = Station::m_PDO[i];
    if (c[0] > 0) riderChanged(n);
    return r;
}

AlightRecord trainGetOff(int32_t n, int32_t st, int64_t clock, Finance& finance, TrainController& trains) {
    AlightRecord r;
    r.train = n;
    if (!Train::isValid(n) || Train::isTestRun(n)) return r;
    r.done = true;
    // Load and elapsed time are read before anyone alights, so the fare covers the whole load of
    // the leg.
    r.riders = Train::getTakeP(n);
    const int64_t elapsed = clock - Train::m_lLastMS[size_t(n)];
    const int32_t from = Train::getStartStation(n);
    // A clock set back, or a leg whose start station is gone: no fare.
    if (elapsed > 0 && Station::isValid(from) && Station::isValid(st)) {
        r.distance = distance(from, st);
        r.speed = getScheduledSpeed(r.distance, elapsed);
        r.fare = fare(r.speed, r.distance, r.riders);
    }
    RiderPanel& p = passengersState().panel;
    if (p.train == n) p.notice = fareNotice(r.distance, r.speed, r.riders, r.fare), p.noticeTime = kNoticeTime;
    if (r.fare > 0) {
        finance.receiveTaxable(r.fare);
        // The train's income is the fare times 10000, computed in 128 bits and capped at
        // INT64_MAX.
        trains.addTrainIncome(n, int64_t(std::min<__int128>(__int128(r.fare) * 10000, INT64_MAX)));
    }
    const auto c = Traveler::trainGetOff(n, st);
    r.alighted = c[0], r.toHouse = c[1], r.toOffice = c[2];
    // Counters change only for a valid station; alighting runs either way.
    if (Station::isValid(st)) {
        const size_t i = size_t(st);
        Station::m_PTM[i] = addCounter(Station::m_PTM[i], c[0]);
        Station::m_PDH[i] = addCounter(Station::m_PDH[i], c[1]);
        Station::m_PDO[i] = addCounter(Station::m_PDO[i], c[2]);
    }
    if (c[0] > 0) riderChanged(n);
    return r;
}

// Frees every rider record, empties the list and removes the train's whole load.
void takeOffRiders(int32_t ti) {
    const std::vector<int32_t> riders = Traveler::getTakeTrainList(ti);
    for (int32_t t : riders) Traveler::freeRecord(t);
    if (size_t(ti) < tb().riders.size()) tb().riders[size_t(ti)].clear();
    if (Train::isValid(ti)) Train::removePassenger(ti, Train::getTakeP(ti));
    if (!riders.empty()) riderChanged(ti);
}

void selectTrain(int32_t ti) {
    RiderPanel& p = passengersState().panel;
    p.train = ti;
    p.sortValid = false;
    setTakeTrainInf();
}

// A negative train leaves the panel's list and total empty.
void setTakeTrainInf() {
    RiderPanel& p = passengersState().panel;
    p.takeTrain.clear();
    p.takeTrainNum = 0;
    if (p.train < 0) return;
    p.takeTrain = Traveler::getTakeTrainList(p.train);
    for (int32_t t : p.takeTrain) p.takeTrainNum += Traveler::getNP(t);
}

}  // namespace Boarding

}  // namespace tetsuro
