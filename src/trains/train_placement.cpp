/*
 * Puts trains onto a rail and takes them off, finds the trains standing on a given piece, and
 * recomputes the drawn coordinates of car ends. setRail checks the train, rail, point and section,
 * takes a placed train off, lays every car end on rb, and resets the run state. Only then does it
 * claim sections, look for a platform and refresh coordinates, in that order. setNonPlacement
 * undoes a placement. The bulk take-offs and placedOn go through standsOn. drawnPosition
 * interpolates one end along its rail, and renewRZYX stores the result in the cached coordinate
 * arrays.
 */
#include "trains/train_placement.h"

#include <algorithm>
#include <cmath>

#include "rail/heisoku.h"
#include "rail/rail_geometry.h"
#include "rail/rail_store.h"
#include "rail/rail_search.h"
#include "support/fast_math.h"
#include "trains/dia_connect.h"
#include "trains/train_chain.h"
#include "trains/train_direction.h"
#include "trains/train_hooks.h"
#include "trains/train_sections.h"
#include "trains/train_spec.h"

namespace tetsuro::Train {

namespace {

// Rounds half away from zero and clamps to the int32 range before narrowing, so an out-of-range
// coordinate saturates instead of wrapping.
int32_t toInt32(double v) { return static_cast<int32_t>(std::clamp<int64_t>(Math::roundHalfAway(v), INT32_MIN, INT32_MAX)); }

// Compares pieces through RailRef::index, first over every step of the path from oldest to newest,
// then over each car end's rail.
bool standsOn(int32_t ti, int32_t n) {
    const TrainPath& path = m_path[static_cast<size_t>(ti)];
    for (int64_t s = path.oldest(); s <= path.newest(); ++s) {
        if (RailRef::index(path.at(s)) == n) return true;
    }
    // Car ends are checked as well; ends with a negative rail reference are skipped.
    bool on = false;
    forEachCar(ti, [&](int32_t r) {
        for (size_t e = 2 * static_cast<size_t>(r); e <= 2 * static_cast<size_t>(r) + 1; ++e) {
            if (Train_rs::m_ari[e] >= 0 && RailRef::index(Train_rs::m_ari[e]) == n) on = true;
        }
    });
    return on;
}

}  // namespace

// Example with L = 20 and point position p = 100: the head's front end is at 91 units (times
// kTrackUnitsPerDm) and its rear end at 109. The second car's front end is at 111, which leaves
// the gap of 2 between cars.
bool setRail(int32_t ti, int64_t y, int64_t x, int32_t rb) {
    if (!isValid(ti) || !Rail::isValidRef(rb)) return false;
    if (!Rail::isPointOnLine(RailRef::index(rb), y, x)) return false;
    if (!sectionFreeFor(ti, rb)) return false;
    // All checks come before the take-off, so a refused call leaves a placed train where it was.
    if (isPlaced(ti)) setNonPlacement(ti);

    const size_t i = static_cast<size_t>(ti);
    const int64_t L = carLength(ti);
    const int64_t p = Rail::getPos_cm_yx(rb, y, x);
    int64_t frontPos = (p - (L / 2 - 1)) * kTrackUnitsPerDm;
    // The path starts at rb with sequence 0, the same sequence every end is given below.
    m_path[i].reset(rb, 0);
    forEachCar(ti, [&](int32_t r) {
        const size_t f = 2 * static_cast<size_t>(r);
        Train_rs::m_ari[f] = Train_rs::m_ari[f + 1] = rb;
        Train_rs::m_aseq[f] = Train_rs::m_aseq[f + 1] = 0;
        Train_rs::m_arp[f] = frontPos;
        Train_rs::m_arp[f + 1] = frontPos + (L - 2) * kTrackUnitsPerDm;
        frontPos += L * kTrackUnitsPerDm;
    });
    // m_NF kNoPlatform with m_NP 0 is a state in which searchForm (train_run_rules.cpp) does not
    // return early.
    m_NF[i] = kNoPlatform;
    DiaConnect::touch(ti);
    m_NP[i] = 0;
    m_SP[i] = 0;
    m_ac[i] = 0;
    m_iNextCount[i] = 0;
    m_iPassenger[i] = 0;
    // Sections are claimed before the platform search and the coordinate refresh, which read the
    // newly placed ends.
    claimSections(ti);
    trainHooks().searchForm(ti);
    renewRZYX(ti);
    return true;
}

bool setRail(int32_t ti, int64_t z, int64_t y, int64_t x, int64_t w, int64_t v) {
    const int32_t rb = Rail::getRB_rzyxwv(z, y, x, w, v);
    // A failed lookup (negative rb) returns false without touching the train.
    return rb >= 0 && setRail(ti, y, x, rb);
}

bool setRail(int32_t ti, int64_t y, int64_t x, int64_t w, int64_t v) {
    const int32_t rb = Rail::getRB_ryxwv(y, x, w, v);
    return rb >= 0 && setRail(ti, y, x, rb);
}

void setNonPlacement(int32_t ti) {
    if (!isValid(ti)) return;
    const size_t i = static_cast<size_t>(ti);
    settleChain(ti);
    // Riders are only taken off a placed train; the releases and resets below run for an unplaced
    // train too.
    if (isPlaced(ti)) trainHooks().takeOffRiders(ti);
    releaseSections(ti);
    // Sections renumbered under the train may have carried its mark along.
    Heisoku::delTrain(ti);
    m_NP[i] = 0;
    m_NF[i] = kNotPlaced;
    DiaConnect::touch(ti);
    m_iPassenger[i] = 0;
    // Once the path is cleared, standsOn finds nothing on it for this train.
    m_path[i].clear();
}

void setNonPlacement_Rail(int32_t rail) {
    if (rail < 0) return;
    const int32_t n = RailRef::index(rail);
    for (int32_t ti = 0; ti < size(); ++ti) {
        if (isPlaced(ti) && standsOn(ti, n)) setNonPlacement(ti);
    }
}

std::vector<int32_t> placedOn(int32_t n) {
    std::vector<int32_t> out;
    if (n < 0) return out;
    for (int32_t ti = 0; ti < size(); ++ti) {
        if (isPlaced(ti) && standsOn(ti, n)) out.push_back(ti);
    }
    return out;
}

int32_t setNonPlacement_MissingType() {
    int32_t taken = 0;
    for (int32_t ti = 0; ti < size(); ++ti) {
        // Only placed trains are checked, so an unplaced train with an unknown type is not
        // counted.
        if (isPlaced(ti) && !TrainSpec::isValid(m_Typ[static_cast<size_t>(ti)])) {
            setNonPlacement(ti);
            ++taken;
        }
    }
    return taken;
}

// Example: a rail from z 0 to z 100 with length 200 and an end 50 along (m_arp over
// kTrackUnitsPerDm) gives z 25. A zero-length rail gives its start point, and an invalid reference
// gives {0, 0, 0}.
std::array<int32_t, 3> drawnPosition(size_t e) {
    // TrainDirection::point (Rail::getPosRZYXf_um) with the rail's ends and
    // length read once for all three axes: the same arithmetic, so the
    // same doubles.
    const int32_t r = Train_rs::m_ari[e];
    if (!Rail::isValidRef(r)) return {0, 0, 0};
    const double l = static_cast<double>(Train_rs::m_arp[e]) / static_cast<double>(kTrackUnitsPerDm);
    const RailPoint s = Rail::startPoint(r);
    const RailPoint t = Rail::endPoint(r);
    const double len = Rail::length_cm(r);
    const auto along = [&](int32_t from, int32_t to) {
        const double base = from;
        if (len <= 0) return toInt32(base);
        // The difference is taken in int64, so the span of two int32 coordinates cannot overflow.
        return toInt32(base + static_cast<double>(int64_t{to} - from) * l / len);
    };
    return {along(s.z, t.z), along(s.y, t.y), along(s.x, t.x)};
}

bool renewRZYX(int32_t ti) {
    if (!isValid(ti)) return false;
    bool ok = true;
    forEachCar(ti, [&](int32_t r) {
        // The `&& ok` in the loop condition stops later cars too: the break only leaves this car's
        // loop, and the lambda still runs for each later car.
        for (size_t e = 2 * static_cast<size_t>(r); e <= 2 * static_cast<size_t>(r) + 1 && ok; ++e) {
            if (!Rail::isValidRef(Train_rs::m_ari[e])) {
                ok = false;
                break;
            }
            const auto zyx = drawnPosition(e);
            Train_rs::m_az[e] = zyx[0];
            Train_rs::m_ay[e] = zyx[1];
            Train_rs::m_ax[e] = zyx[2];
        }
    });
    return ok;
}

}  // namespace tetsuro::Train
