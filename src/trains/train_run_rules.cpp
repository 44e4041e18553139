/*
 * Rules a running train applies for itself: its speed limit and rates, the platform search, the
 * pull-out distance and the move. The search sets m_NF, m_di, m_NP and the phase m_ac. headRef and
 * headPos read the head car's front end, which the search, the platform scan and advance all start
 * from. m_NP counts down as advance moves the train. Its meaning depends on m_NF and the phase:
 * the distance to the rail's end when there is no platform, otherwise to the stop point or the
 * braking point.
 */
#include "trains/train_run_rules.h"

#include <algorithm>
#include <vector>

#include "rail/rail_geometry.h"
#include "rail/rail_sections.h"
#include "support/sub_dia.h"
#include "trains/platform_store.h"
#include "trains/running_math.h"
#include "trains/train_chain.h"
#include "trains/train_direction.h"
#include "trains/train_queries.h"

namespace tetsuro::Train {

namespace {
size_t at(int32_t ti) { return static_cast<size_t>(ti); }
}  // namespace

int32_t headRef(int32_t ti) { return Train_rs::m_ari[2 * static_cast<size_t>(headCar(ti))]; }

int64_t headPos(int32_t ti) { return Train_rs::m_arp[2 * static_cast<size_t>(headCar(ti))]; }

// The type's top speed, the head rail's limit and the current signal go to Running::speedLimit,
// flagged when creeping. Running::trackSpeed then converts the result with the time scale
// m_timesc.
int64_t getMaxSP_um(int32_t ti) {
    const size_t i = at(ti);
    const int64_t l = Running::speedLimit(m_ac[i] == kCreeping, getMaxSP_km(ti), Rail::getMaxSP_km(headRef(ti)),
                                          m_Signal[i]);
    return Running::trackSpeed(l, m_timesc);
}

// A floor of 1, so a type with zero acceleration or braking still changes speed and callers
// dividing by these never divide by zero.
int64_t accelerationUm(int32_t ti) { return std::max<int64_t>(1, getAcceleration(ti)); }

int64_t brakingUm(int32_t ti) { return std::max<int64_t>(1, getBreaking(ti)); }

int64_t getBrakingDistance(int32_t ti, int64_t ts) {
    // A negative speed (a waiting train) counts as 0, giving no braking distance to speak of.
    return Running::brakingDistance(brakingUm(ti), std::max<int64_t>(0, m_SP[at(ti)]), ts);
}

int8_t stopRule(int32_t fi, int32_t di) {
    if (fi < 0 || fi >= static_cast<int32_t>(Form::m_DD.size())) return 0;
    const auto& rules = Form::m_DD[static_cast<size_t>(fi)];
    return di >= 0 && di < static_cast<int32_t>(rules.size()) ? rules[static_cast<size_t>(di)] : 0;
}

void searchForm(int32_t ti) {
    if (!isPlaced(ti)) return;
    const size_t i = at(ti);
    // Returns early while a platform is set and its stop point is still ahead.
    if (m_NF[i] != kNoPlatform && m_NP[i] > 0) return;
    const int32_t ref = headRef(ti);
    const int32_t fi = Form::searchIndex_rib(TrainDirection::travel(ref), m_NF[i]);
    if (fi < 0) {
        m_NF[i] = kNoPlatform;
        // With no platform found, the count runs for the whole rail length; advance also ends a
        // move when the head reaches its rail's end.
        m_NP[i] = Rail::length_um(ref);
        return;
    }
    m_NF[i] = static_cast<int16_t>(fi);
    m_di[i] = static_cast<int16_t>(Sub::getDiaIndex());
    searchForm_setNP(ti, fi);
    // Braking is planned only for a platform the train stops at and fits on; flag true lets a slow
    // train creep instead.
    if (stopRule(fi, m_di[i]) != 0 && Form::getLength_um(fi) >= length_um(ti)) searchForm_checkBD(ti, true);
}

void searchForm_setNP(int32_t ti, int32_t fi) {
    const int32_t ref = headRef(ti);
    m_NP[at(ti)] = Running::stopPoint(Form::getLength_um(fi), length_um(ti), headPos(ti), Rail::length_um(ref));
}

void searchForm_checkBD(int32_t ti, bool flag) {
    const size_t i = at(ti);
    const int64_t d = getBrakingDistance(ti, 0);
    // Example: braking distance 300 with m_NP 1000 gives phase 4 and m_NP 700, so reaching 0 marks
    // the braking point. With m_NP 250 the train brakes at once.
    if (d < m_NP[i]) {
        if (flag && m_SP[i] < Running::trackSpeed(Running::kCreepSpeed, m_timesc)) {
            m_ac[i] = kCreeping;
        } else {
            m_ac[i] = kToBrakingPoint;
            m_NP[i] -= d;
        }
    } else {
        m_ac[i] = kBraking;
    }
}

PlatformAhead platformAhead(int32_t ti, int32_t fi) {
    const auto& pieces = Form::pieces(fi);
    auto onPlatform = [&pieces](int32_t r) {
        const int32_t ri = RailRef::index(r);
        return std::any_of(pieces.begin(), pieces.end(),
                           [ri](int32_t fb) { return FoBuild::m_ri[static_cast<size_t>(fb)] == ri; });
    };
    PlatformAhead a;
    int32_t r = headRef(ti);
    if (!onPlatform(r)) return a;
    a.headOnPlatform = true;
    a.distance = std::max<int64_t>(0, headPos(ti));
    // The loop is bounded by the platform's piece count, so a closed loop of platform rails ends.
    for (size_t n = 0; n < pieces.size(); ++n) {
        r = TrainDirection::nextRail(r);
        if (r < 0) {
            a.bufferStop = true;
            break;
        }
        if (!onPlatform(r)) break;
        a.distance += Rail::length_um(r);
    }
    return a;
}

int64_t pullOutNP(int32_t ti, int32_t fi) {
    const PlatformAhead a = platformAhead(ti, fi);
    if (!a.headOnPlatform) return Running::pullOutDistance(Form::getLength_um(fi), length_um(ti));
    return a.distance + Running::kPullOutMargin;
}

int64_t sectionChangeDistance(int32_t ti) {
    // The head only takes sections where it enters a rail (a decision
    // point of its own); the tail gives them up as it passes into a rail of
    // another section.
    const TrainPath& path = m_path[at(ti)];
    // The tail is the last car's rear end. Example: 40 units left on its rail, then a next rail of
    // the same section 100 long, then a rail of another section: the result is 140.
    const size_t tail = 2 * static_cast<size_t>(lastCar(ti)) + 1;
    int64_t s = Train_rs::m_aseq[tail];
    if (!path.contains(s)) return -1;
    int64_t d = Train_rs::m_arp[tail];
    for (; s < path.newest(); ++s) {
        const int32_t next = path.at(s + 1);
        // A tail standing exactly at the change (d 0) gives -1.
        if (Rail::getHS(next) != Rail::getHS(path.at(s))) return d > 0 ? d : -1;
        d += Rail::length_um(next);
    }
    return -1;
}

int32_t plainNextRail(int32_t ref) {
    const int32_t t = TrainDirection::travel(ref);
    // A second connection at the travel end means a switch, so the end may decide the way.
    if (Rail::getConnect(t, 1) >= 0) return -1;
    const int32_t c = Rail::getConnect(t, 0);
    if (c < 0) return -1;
    const int32_t rb = TrainDirection::onto(c);
    if (Rail::getHS(rb) != Rail::getHS(ref) || Rail::getMaxSP_km(rb) != Rail::getMaxSP_km(ref)) return -1;
    const PlatformIndex& index = platformTables().index;
    const int32_t ri = RailRef::index(rb);
    if (!index.onRail(ri).empty() || !index.formsEndingOn(ri).empty()) return -1;
    return rb;
}

bool advance(int32_t ti, int64_t l) {
    const size_t i = at(ti);
    // The move is clamped to 0..m_NP. A zero move moves nothing and only reports whether the head
    // is already at its rail's end.
    l = std::clamp<int64_t>(l, 0, std::max<int64_t>(0, m_NP[i]));
    const bool end = l > 0 ? moveChain(ti, l) : headPos(ti) <= 0;
    m_NP[i] -= l;
    return end || m_NP[i] <= 0;
}

}  // namespace tetsuro::Train
