/*
 * Generates the passenger trips of each game hour and keeps the tables they draw on. `depart()`
 * reads the hour from the clock and, for each block with points, sizes a group from the block's
 * remaining home or office outflow. `depart(block, …)` then takes a trip the block already lists,
 * or plans a new one with `createDestination`, which tries walking, then a train route, then a
 * car. Plans and failures are counted in the hour's `TripHour`, which is added to the running
 * total, handed to the observer and reset when `depart()` ends. Train routes come from a
 * breadth-first search over per-station connection bitsets kept in `passengersState().routeIndex`,
 * rebuilt when `DiaConnect`'s version or the station count changes.
 */
#include "passengers/trip_generator.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdlib>

#include "land/building.h"
#include "map/block.h"
#include "map/land_codes.h"
#include "map/map.h"
#include "passengers/destination.h"
#include "passengers/passengers_state.h"
#include "passengers/transfer.h"
#include "passengers/traveler.h"
#include "passengers/walking_path.h"
#include "support/shift_jis.h"
#include "support/sub.h"
#include "trains/dia_connect.h"
#include "trains/station_store.h"
#include "trains/train_dia.h"
#include "trains/train_store.h"

namespace tetsuro {

namespace {

// Ticks in one game hour: the clock divided by it gives the hour, and departures get a random
// offset within one hour of it.
constexpr int32_t kHourTicks = 216000;

// Clamped to 1..6; `planByTrain` searches stations within (9 - scale) * 5 meshes, so 40 at scale 1
// and 15 at scale 6.
int32_t timeScale(const GameContext& c) { return std::clamp<int32_t>(c.slots.m_sba[SBA_TIME_SCALE], 1, 6); }

bool isHouseMesh(int32_t my, int32_t mx) { return LandCodes::isHouse(Map::getTyp(my, mx)); }

// Block side `m_bms` divides the mesh coordinates; -1 off the map or while the block size is
// unset, which also avoids dividing by zero.
int32_t blockOfMesh(int32_t my, int32_t mx) {
    if (!Map::isMYX(my, mx) || Map::m_bms <= 0) return -1;
    return Block::getNumber(my / Map::m_bms, mx / Map::m_bms);
}

// A walking leg between two meshes' south-west corners (nothing off the
// map): Walking::kOutOfReach, kNotMade or the leg.
int32_t walkLeg(int32_t typ, int32_t fmy, int32_t fmx, int32_t tmy, int32_t tmx, bool make) {
    if (!Map::isMYX(fmy, fmx) || !Map::isMYX(tmy, tmx)) return Walking::kOutOfReach;
    // Mesh corners become sub-mesh coordinates: with `m_iMS` 4, mesh (3, 5) would start at (12,
    // 20).
    const int32_t ms = Sub::m_iMS.get();
    return Walking::walkingLeg(typ, fmy * ms, fmx * ms, tmy * ms, tmx * ms, make);
}

// The legs of a planning are listed by nobody until its trip is added;
// undoing frees each where no trip lists it.
void undo(std::initializer_list<int32_t> legs) {
    // Negative entries are legs never made and are skipped, so callers may pass every leg as they
    // hold it.
    for (int32_t t : legs)
        if (t >= 0) Destination::removeTransfer(t);
}

TripHour& hour() { return passengersState().tripHour; }

}  // namespace

// -1 for an invalid building, otherwise the block of the mesh it stands on.
int32_t TripGenerator::toBl_Bu(int32_t bu) {
    if (!Building::isValid(bu)) return -1;
    return blockOfMesh(Building::m_my[size_t(bu)], Building::m_mx[size_t(bu)]);
}

// ---- the hourly cycle ---------------------------------------------------------------------

void TripGenerator::renewPassenger(int32_t hourEnded) {
    // Blocks are restored on every call; only when `hourEnded` is 0 and the map and blocks are
    // non-empty is one random mesh tested.
    Block::restore();
    if (hourEnded != 0 || Map::m_my <= 0 || Map::m_mx <= 0 || Block::size() == 0) return;
    const int32_t my = rnd(Map::m_my), mx = rnd(Map::m_mx);
    const int32_t b = blockOfMesh(my, mx), c = Map::getTyp(my, mx);
    // The test is on the block's in-counts: a house in a block whose `getHIn` is -1, or an office
    // in a block whose `getOIn` is -1.
    const bool declines = (Block::getHIn(b) == -1 && LandCodes::isHouse(c)) || (Block::getOIn(b) == -1 && LandCodes::isOffice(c));
    if (!declines) return;
    // The company's buildings are its property: they never fall empty.
    const int32_t n = Building::searchIndex_myx(my, mx);
    if (n >= 0 && Building::m_owner[size_t(n)] >= 0) return;
    // The mesh is cleared to vacant land, its map value lowered by 2, and the decline counted and
    // reported with the former land code `c`.
    m_map.setMapTyp(my, mx, LAND_VACANT);
    m_map.addMapVal_myx(my, mx, -2);
    ++hour().declines;
    passengersState().tripObserver->declined(my, mx, c);
}

// One attempt: a random block, then one of its two lists at random; the listed trip is deleted
// only when no traveller or car still uses it. `checkMapVal` runs on the block whatever the
// outcome.
bool TripGenerator::renewDestination_main() {
    const int32_t blocks = Block::size();
    if (blocks <= 0) return false;
    const int32_t b = rnd(blocks);
    m_map.checkMapVal(b);
    const int32_t e = Block::getDestination(b, rnd(2) == 0 ? 0 : 1);
    if (e < 0 || !Destination::isValid(e)) return false;
    if (Traveler::isUseDestination(e) || passengersState().cars->isUseDestination(e)) return false;
    Destination::del(e);
    ++hour().evictions;
    return true;
}

bool TripGenerator::renewDestination(bool force) {
    if (!force) return renewDestination_main();
    // Forced renewal draws up to `kForcedAttempts` times and stops at the first eviction.
    for (int32_t k = 0; k < kForcedAttempts; ++k)
        if (renewDestination_main()) return true;
    return false;
}

void TripGenerator::depart() {
    const int64_t h64 = m_c.slots.m_la[LA_CLOCK] / kHourTicks;
    // The double modulo keeps the hour in 0..23 for a negative clock: -432000 gives -2, then 22.
    const int32_t h = int32_t(((h64 % 24) + 24) % 24);
    const auto block = [&](int32_t b) {
        // A block's weighted rest must exceed 100 to send anyone: with v 300 the count is
        // (rnd(150) + 150) / 50.
        int32_t v = Block::resHOutRest(b) * kHomeWeight[h];
        if (v > 100) departH(b, (rnd(v / 2) + v / 2) / 50);
        v = Block::resOOutRest(b) * kOfficeWeight[h];
        if (v > 100) departO(b, (rnd(v / 2) + v / 2) / 50);
    };
    // A block without points has rests of at most 1: v stays below 100 and
    // nothing is drawn, so only the blocks with points are visited.
    if (passengersState().literal.depart) {
        // The literal path scans every block from the highest number down and tests its points
        // itself; the other asks the block store for the same set in the same order.
        for (int32_t b = Block::size() - 1; b >= 0; --b)
            if (Block::getHP(b) != 0 || Block::getOP(b) != 0) block(b);
    } else {
        Block::forEachBlockWithPointsDescending(block);
    }
    PassengersState& ps = passengersState();
    TripHour& t = ps.tripTotal;
    const TripHour& a = ps.tripHour;
    // The hour's counters are added to the total before the observer sees the hour, and zeroed
    // after it so the next hour starts from nothing.
    for (int k = 0; k < 3; ++k) t.groups[k] += a.groups[k], t.people[k] += a.people[k];
    t.plannedWalk += a.plannedWalk, t.plannedTrain += a.plannedTrain, t.plannedCar += a.plannedCar;
    t.failedNoWay += a.failedNoWay, t.failedTableFull += a.failedTableFull, t.failedLegLimit += a.failedLegLimit;
    t.reused += a.reused, t.evictions += a.evictions, t.declines += a.declines;
    ps.tripObserver->hour(a);
    ps.tripHour = TripHour{};
}

void TripGenerator::departH(int32_t block, int32_t people) { depart(block, people, true); }
void TripGenerator::departO(int32_t block, int32_t people) { depart(block, people, false); }

void TripGenerator::depart(int32_t i, int32_t p, bool homes) {
    const int32_t list = homes ? 0 : 1;
    // List 0 serves homes and list 1 offices; homes get up to 4 rounds and offices 8, ending early
    // once no one is left.
    const int32_t tries = homes ? 4 : 8;
    for (int32_t k = 0; k < tries && p > 0; ++k) {
        int32_t e = Block::getDestination(i, list);
        // A failed plan is stored as outcome * 8; each call raises it by 1 and sends no one, so an
        // outcome of -2 would stored as -16 and block the slot for 15 calls before it reads -1.
        if (e < -1) {
            Block::setDestination(i, list, e + 1);
            return;
        }
        if (e == -1) {
            const int32_t q = Block::getDestinationIdx(i, list);
            // q is the slot being filled; after the first round, slots above 2 end the call.
            if (k > 0 && q > 2) return;
            int32_t goal;
            // Slot 3 plans a trip to the same kind of building and halves the group first (10
            // people become 6); the other slots go from home to office or the reverse.
            if (q == 3) {
                goal = homes ? m_land.rndHouse() : m_land.rndOffice();
                p = p / 2 + 1;
            } else {
                goal = homes ? m_land.rndOffice() : m_land.rndHouse();
            }
            if (goal < 0) {
                note(i, list, q, -1, -1, kNoWay, -1);
                Block::setDestination(i, list, kNoWay * 8);
                return;
            }
            // A trip this block already lists to the goal's block is reused without planning and
            // counted as reused.
            const int32_t known = homes ? searchDestinationH(i, toBl_Bu(goal)) : searchDestinationO(i, toBl_Bu(goal));
            if (known >= 0) {
                ++hour().reused;
                e = known;
            } else {
                const int32_t from = homes ? m_land.rndHouse(i) : m_land.rndOffice(i);
                // Only slot 0 in a block of the matching kind is forced past the leg limit and
                // allowed a forced eviction; only slot 1 may be planned on foot.
                const bool force = q == 0 && (homes ? Block::isHouse(i) : !Block::isHouse(i));
                const int32_t r = createDestination(from, goal, q == 1, force);
                int8_t mode = -1;
                // Mode 0 when the first leg's transfer type is 0, 1 for a train trip, 2 otherwise;
                // -1 marks a failure for `note`.
                if (r >= 0) mode = Transfer::getTyp(Destination::getTI(r, 0)) == 0 ? 0 : Destination::isTrain(r) ? 1 : 2;
                note(i, list, q, from, goal, r, mode);
                if (r < 0) {
                    Block::setDestination(i, list, r * 8);
                    return;
                }
                Block::setDestination(i, list, r);
                e = r;
            }
        } else if (!Destination::isValid(e)) {
            // A listed trip that is no longer valid is dropped from the block and the call ends.
            Block::delDestination(i, e);
            return;
        }
        // Trips other than by train halve the group before boarding; `createTraveler` returns how
        // many left and they are taken off `p`.
        if (!Destination::isTrain(e)) p = p / 2 + 1;
        p -= createTraveler(e, p);
    }
}

// A planned trip is counted by its mode; a failure by its outcome, with anything other than
// table-full or leg-limit counted as no way. A record is built only when the observer wants plans,
// with positions filled just for valid buildings.
void TripGenerator::note(int32_t block, int32_t list, int32_t q, int32_t f, int32_t t, int32_t outcome, int8_t mode) {
    TripHour& h = hour();
    switch (mode) {
        case 0: ++h.plannedWalk; break;
        case 1: ++h.plannedTrain; break;
        case 2: ++h.plannedCar; break;
        default:
            if (outcome == kTableFull) ++h.failedTableFull;
            else if (outcome == kLegLimit) ++h.failedLegLimit;
            else ++h.failedNoWay;
    }
    TripObserver* o = passengersState().tripObserver;
    if (!o->wantsPlans()) return;
    PlanRecord r;
    r.block = block, r.list = list, r.position = q, r.outcome = outcome, r.mode = mode;
    if (Building::isValid(f)) r.fromY = Building::m_my[size_t(f)], r.fromX = Building::m_mx[size_t(f)];
    if (Building::isValid(t)) r.toY = Building::m_my[size_t(t)], r.toX = Building::m_mx[size_t(t)];
    o->plan(r);
}

// ---- planning ----------------------------------------------------------------------------------

int32_t TripGenerator::searchDestinationH(int32_t bf, int32_t bt) const {
    // The first of the block's 8 home-list slots whose trip ends in block `bt`, or -1.
    for (int32_t k = 0; k < 8; ++k) {
        const int32_t e = Block::peekDestination(bf, 0, k);
        if (e >= 0 && Destination::getBI(e, 1) == bt) return e;
    }
    return -1;
}

int32_t TripGenerator::searchDestinationO(int32_t bf, int32_t bt) const {
    // The same search over the office list.
    for (int32_t k = 0; k < 8; ++k) {
        const int32_t e = Block::peekDestination(bf, 1, k);
        if (e >= 0 && Destination::getBI(e, 1) == bt) return e;
    }
    return -1;
}

int32_t TripGenerator::createDestination(int32_t f, int32_t t, bool walk, bool force) {
    // The same building, a negative index or an invalid building cannot be planned.
    if (f == t || f < 0 || t < 0 || !Building::isValid(f) || !Building::isValid(t)) return kNoWay;
    return createDestination(Building::m_my[size_t(f)], Building::m_mx[size_t(f)], Building::m_my[size_t(t)],
                             Building::m_mx[size_t(t)], walk, force);
}

int32_t TripGenerator::createDestination(int32_t fmy, int32_t fmx, int32_t tmy, int32_t tmx, bool walk, bool force) {
    // The leg limit applies only to unforced plans.
    if (!force && Transfer::isMax()) return kLegLimit;
    if (!Map::isMYX(fmy, fmx) || !Map::isMYX(tmy, tmx)) return kNoWay;
    // On foot.
    if (const int32_t w = walkLeg(0, fmy, fmx, tmy, tmx, walk); w != Walking::kOutOfReach) {
        // Places within walking distance are never joined by train or road.
        if (!walk || w == Walking::kNotMade) return kNoWay;
        const std::array<int32_t, 1> leg{w};
        // A walking trip has its single leg; when the trip table refuses it, the leg is freed
        // again.
        const int32_t d = Destination::add(fmy, fmx, tmy, tmx, leg);
        if (d < 0) undo({w});
        return d;
    }
    int8_t mode = -1;
    const int32_t byTrain = planByTrain(fmy, fmx, tmy, tmx, force, mode);
    // Once any station pair is connected, the train result stands even when it is a failure; the
    // road is tried only when no route exists at all.
    if (mode >= 0) return byTrain;
    // By road.
    if (std::abs(tmy - fmy) + std::abs(tmx - fmx) > kCarReach) return kNoWay;
    return passengersState().cars->planCarTrip(fmy, fmx, tmy, tmx);
}

void TripGenerator::stationsNear(int32_t my, int32_t mx, int32_t len, std::vector<int32_t>& out) const {
    // The literal flag selects a second way of listing the stations near a mesh.
    if (passengersState().literal.stations) Station::nearStationsDescendingLiteral(my, mx, len, out);
    else Station::nearStationsDescending(my, mx, len, out);
}

int32_t TripGenerator::planByTrain(int32_t fmy, int32_t fmx, int32_t tmy, int32_t tmx, bool force, int8_t& mode) {
    PassengersState& ps = passengersState();
    const int32_t r = (9 - timeScale(m_c)) * 5;
    stationsNear(fmy, fmx, r, ps.stationsNearStart);
    stationsNear(tmy, tmx, r, ps.stationsNearGoal);
    // Pairs are tried in the order the two lists give them, and the first pair with a route
    // settles the plan.
    for (const int32_t s : ps.stationsNearStart) {
        for (const int32_t g : ps.stationsNearGoal) {
            const std::vector<int32_t>& path = searchRoute(s, g);
            if (path.empty()) continue;
            mode = 1;
            const int32_t sy = Station::m_y[size_t(s)], sx = Station::m_x[size_t(s)];
            const int32_t gy = Station::m_y[size_t(g)], gx = Station::m_x[size_t(g)];
            // The walk legs to the start station and from the goal station are made with type 1;
            // each failure frees the legs made before it, so no unlisted leg remains.
            const int32_t a = walkLeg(1, fmy, fmx, sy, sx, true);
            if (a < 0) return kNoWay;
            const int32_t b = walkLeg(1, gy, gx, tmy, tmx, true);
            if (b < 0) {
                undo({a});
                return kNoWay;
            }
            const int32_t c = Transfer::add(Transfer::kTrain, sy, sx, gy, gx, path);
            if (c < 0) {
                undo({a, b});
                return kNoWay;
            }
            const std::array<int32_t, 3> legs{a, c, b};
            int32_t d = Destination::add(fmy, fmx, tmy, tmx, legs);
            if (d == kTableFull && force) {
                // The new legs are listed by nobody yet: held, an evicted
                // trip that shared them cannot free them.
                auto& held = destinationTables().held;
                held.assign(legs.begin(), legs.end());
                const bool freed = renewDestination(true);
                held.clear();
                // After one forced eviction the trip is added once more; if that also fails, all
                // three legs are freed below.
                if (freed) d = Destination::add(fmy, fmx, tmy, tmx, legs);
            }
            if (d < 0) undo({a, c, b});
            return d;
        }
    }
    return kNoWay;
}

// The rows: u in row s when some train in service calls at both and
// neither is a yard, which is what Train::isConnect(s, u) answers; built
// from each train's loop stations rather than asked pair by pair. The paths
// found stay when the rows come out as they were.
void TripGenerator::renewRouteRows(int32_t n) const {
    auto& ix = passengersState().routeIndex;
    const bool sameShape = ix.stations == n;
    ix.version = DiaConnect::version();
    ix.stations = n;
    // Each row takes ceil(n / 64) words: 100 stations give 2 words, so `fresh` is an n by words
    // bit matrix.
    ix.words = (n + 63) / 64;
    const size_t words = size_t(ix.words);
    ix.fresh.assign(size_t(n) * words, 0);
    for (int32_t ti = 0; ti < Train::size(); ++ti) {
        const std::vector<int16_t>& seq = DiaConnect::loopSequence(ti);
        if (seq.empty()) continue;
        ix.loop.clear();
        // Only stations in range and not yards enter; sorting and removing repeats lets a train
        // that calls twice set each pair once.
        for (const int16_t s : seq)
            if (s >= 0 && s < n && !Station::isYard(s)) ix.loop.push_back(s);
        std::sort(ix.loop.begin(), ix.loop.end());
        ix.loop.erase(std::unique(ix.loop.begin(), ix.loop.end()), ix.loop.end());
        for (const int16_t a : ix.loop) {
            uint64_t* row = ix.fresh.data() + size_t(a) * words;
            // Every pair sets a bit in both stations' rows, so the matrix is symmetric and its
            // diagonal stays clear.
            for (const int16_t b : ix.loop)
                if (a != b) row[size_t(b / 64)] |= uint64_t(1) << (b % 64);
        }
    }
    // The version and size are recorded either way; the path cache is cleared only when the rows
    // really changed.
    if (sameShape && ix.fresh == ix.rows) return;
    ix.rows.swap(ix.fresh);
    ix.paths.clear();
}

const std::vector<int32_t>& TripGenerator::searchRoute(int32_t f, int32_t t) const {
    PassengersState& ps = passengersState();
    auto& ix = ps.routeIndex;
    if (ps.literal.routes) {
        // Literal routes are recomputed on every call into one shared vector, so the returned
        // reference holds only until the next call.
        ix.literalPath = searchRouteLiteral(f, t);
        return ix.literalPath;
    }
    const int32_t n = Station::size();
    // Equal or out-of-range stations get the shared empty path.
    if (f == t || f < 0 || t < 0 || f >= n || t >= n) return ix.none;
    if (ix.version != DiaConnect::version() || ix.stations != n) renewRouteRows(n);
    // The start goes in the high 16 bits and the goal in the low: stations 3 and 7 give 0x30007.
    const uint32_t key = uint32_t(f) << 16 | uint32_t(t);
    // Empty paths are stored too, so a pair with no route is not searched again until the rows
    // change.
    if (const auto it = ix.paths.find(key); it != ix.paths.end()) return it->second;
    // Breadth first by whole levels: the next level is every station a
    // station of this level connects, less those labelled; reading back
    // takes the lowest-numbered station of each level connected to the next.
    // The levels lie one after another in a reused buffer.
    const size_t words = size_t(ix.words);
    std::vector<uint64_t>& levels = ix.levels;
    std::vector<uint64_t>& labelled = ix.labelled;
    levels.assign(words, 0);
    labelled.assign(words, 0);
    levels[size_t(f / 64)] |= uint64_t(1) << (f % 64);
    labelled[size_t(f / 64)] |= uint64_t(1) << (f % 64);
    std::vector<int32_t> path;
    // At most `kPathStations - 1` levels, so a path holds at most `kPathStations` stations.
    for (int32_t lv = 1; lv <= kPathStations - 1; ++lv) {
        const size_t cur = size_t(lv - 1) * words;
        // Level lv - 1 sits at `cur`; the resize adds zeroed room for the next level just after
        // it.
        levels.resize(cur + 2 * words, 0);
        uint64_t* next = levels.data() + cur + words;
        for (size_t w = 0; w < words; ++w)
            for (uint64_t bits = levels[cur + w]; bits; bits &= bits - 1) {
                const int32_t s = int32_t(w * 64) + std::countr_zero(bits);
                const uint64_t* row = ix.rows.data() + size_t(s) * words;
                for (size_t k = 0; k < words; ++k) next[k] |= row[k];
            }
        bool any = false;
        for (size_t k = 0; k < words; ++k) {
            // Stations already labelled are removed and the rest labelled; an empty level means
            // nothing new is reachable.
            next[k] &= ~labelled[k];
            labelled[k] |= next[k];
            any = any || next[k] != 0;
        }
        if (!any) break;
        // The goal is not on this level, so the search goes one level deeper.
        if (!(next[size_t(t / 64)] >> (t % 64) & 1)) continue;
        path.reserve(size_t(lv) + 1);
        path.push_back(t);
        int32_t at = t;
        // Walking back, each lower level gives the lowest-numbered station connected to the one
        // after it, so the path has lv + 1 stations.
        for (int32_t back = lv - 1; back >= 0; --back) {
            const uint64_t* row = ix.rows.data() + size_t(at) * words;
            const uint64_t* level = levels.data() + size_t(back) * words;
            for (size_t k = 0; k < words; ++k) {
                // Connection is symmetric: the row of the station after it.
                const uint64_t both = level[k] & row[k];
                if (both) {
                    at = int32_t(k * 64) + std::countr_zero(both);
                    break;
                }
            }
            path.push_back(at);
        }
        std::reverse(path.begin(), path.end());
        // Stored stations are offset by `Transfer::kStationRef`.
        for (int32_t& e : path) e += Transfer::kStationRef;
        break;
    }
    return ix.paths.emplace(key, std::move(path)).first->second;
}

// A level-by-level search asking `Train::isConnect` for each pair: `level[s]` is 0 while
// unreached, else one more than its distance from `f`.
std::vector<int32_t> TripGenerator::searchRouteLiteral(int32_t f, int32_t t) const {
    std::vector<int32_t> path;
    const int32_t n = Station::size();
    if (f == t || f < 0 || t < 0 || f >= n || t >= n) return path;
    std::vector<int8_t> level(size_t(n), 0);
    level[size_t(f)] = 1;
    bool added = true;
    // The search stops at the level limit or when a level labels no one.
    for (int32_t lv = 1; lv <= kPathStations - 1 && added; ++lv) {
        added = false;
        for (int32_t s = 0; s < n; ++s) {
            if (level[size_t(s)] != lv) continue;
            for (int32_t u = 0; u < n; ++u) {
                if (level[size_t(u)] != 0 || !Train::isConnect(s, u)) continue;
                level[size_t(u)] = int8_t(lv + 1);
                added = true;
                if (u != t) continue;
                // Back from t: at each lower level the lowest-numbered
                // station connected to the one after it.
                path.push_back(t);
                int32_t cur = t;
                for (int32_t back = lv; back >= 1; --back) {
                    for (int32_t x = 0; x < n; ++x) {
                        if (level[size_t(x)] == back && Train::isConnect(x, cur)) {
                            path.push_back(x);
                            cur = x;
                            break;
                        }
                    }
                }
                std::reverse(path.begin(), path.end());
                for (int32_t& e : path) e += Transfer::kStationRef;
                return path;
            }
        }
    }
    return path;
}

// Places up to `p` people on the trip and returns how many it took, or 0 when none could go.
int32_t TripGenerator::createTraveler(int32_t di, int32_t p) {
    if (di < 0 || !Destination::isValid(di)) return 0;
    const int32_t sy = Destination::getSY(di), sx = Destination::getSX(di);
    const int32_t gy = Destination::getEY(di), gx = Destination::getEX(di);
    if (!Map::isMYX(sy, sx) || !Map::isMYX(gy, gx)) return 0;
    if (Destination::isTrain(di))
        for (int j = 0; j < 7; ++j) {
            const int32_t st = Destination::getStationIndex(di, 1, j);
            if (st < 0) break;
            p = int32_t(std::min<int64_t>(p, kCrowdLimit - Traveler::getWaitingNum(st)));
        }
    const int32_t gb = blockOfMesh(gy, gx), sb = blockOfMesh(sy, sx);
    // The goal block's remaining in-capacity for its kind caps the group, which is then added to
    // the goal's in-count and the origin's out-count.
    if (isHouseMesh(gy, gx)) {
        p = std::min(p, Block::resHInRest(gb));
        if (p <= 0) return 0;
        Block::addHIn(gb, p);
    } else {
        p = std::min(p, Block::resOInRest(gb));
        if (p <= 0) return 0;
        Block::addOIn(gb, p);
    }
    if (isHouseMesh(sy, sx)) Block::addHOut(sb, p);
    else Block::addOOut(sb, p);
    TripHour& h = hour();
    if (Destination::isWalk(di)) {
        const bool onFoot = Destination::getTransferTyp(di, 0) == 0;
        // A trip whose first leg is on foot carries one person; mode 0 counts walkers and 1 train
        // riders.
        if (onFoot) p = 1;
        const int32_t mode = onFoot ? 0 : 1;
        // Each group starts at a random offset up to one hour back; `p` is returned whether or not
        // the add succeeded.
        if (Traveler::add(di, -rnd(kHourTicks), p) < 0) {
            m_c.putMsg(SJ(u8"旅人ユニット数上限！"), 1000);
        } else {
            ++h.groups[mode];
            h.people[mode] += p;
        }
        return p;
    }
    // By road: cars of one to four.
    for (int32_t left = p; left > 0;) {
        // Each car takes the smaller of those left and a random 1..4; filling stops at the first
        // car that cannot be added, and `p` is returned either way.
        const int32_t n = std::min(left, rnd(4) + 1);
        if (!passengersState().cars->addCar(di, -rnd(kHourTicks), n)) break;
        ++h.groups[2];
        h.people[2] += n;
        left -= n;
    }
    return p;
}

}  // namespace tetsuro
