// Movement of the groups: start delays, routes and legs, reaching a station,
// joining a waiting group of the same trip, arriving at the goal.
//
// Groups that reach a train leg in one move are handled in the order they
// got there (equal ticks from the highest record down) and in the same
// move, so where the frame cycle cuts time never changes who waits, who
// joins whom, or who catches a train.
#include <algorithm>
#include <functional>

#include "passengers/destination.h"
#include "passengers/route.h"
#include "passengers/transfer.h"
#include "passengers/traveler.h"
#include "passengers/traveler_schedule.h"
#include "trains/station_store.h"

namespace tetsuro::Traveler {

namespace {
TravelerTables& tb() { return travelerTables(); }

bool onWalk(int32_t t) {
    return isValid(t) && !Destination::isTrain(getDI(t), getDTI(t)) && Destination::getTI(getDI(t), getDTI(t)) >= 0;
}

// Ticks of route j of group t's current leg (-1: no such route).
int64_t routeTicks(int32_t t, int32_t j) {
    const int32_t leg = Destination::getTI(getDI(t), getDTI(t));
    if (Transfer::listOf(Transfer::getTyp(leg)) != Transfer::LegList::Routes) return -1;
    const int32_t r = Transfer::getRI(leg, j);
    if (r < 0 || j >= Transfer::kListSize) return -1;
    return std::max<int64_t>(0, Route::getScheduledSpeed(r));
}

// Ticks from the stored state of a walking group to the end of its leg.
int64_t ticksToLegEnd(int32_t t) {
    int64_t sum = -int64_t(tb().m_sdwC[size_t(t)]);
    for (int32_t j = tb().m_sbTRI[size_t(t)];; ++j) {
        const int64_t T = routeTicks(t, j);
        if (T < 0) break;
        sum += T;
    }
    return sum;
}

int64_t legEndTick(int32_t t) { return tb().base[size_t(t)] + ticksToLegEnd(t); }

void push(int32_t t, int64_t tick) {
    tb().due[size_t(t)] = tick;
    tb().heap.push_back(WalkMark{tick, t});
    std::push_heap(tb().heap.begin(), tb().heap.end(), std::greater<>());
}

// The mark of walking group t: its set-out while it is watched, else its
// leg end.
void scheduleWalk(int32_t t) {
    if (passengersState().literal.movement) return;
    const int32_t v = tb().m_sdwC[size_t(t)];
    if (v < 0 && tb().watchSetOut) push(t, tb().base[size_t(t)] - v);
    else push(t, legEndTick(t));
}

struct Moved {
    std::vector<TravellerEvent> events;
    std::vector<std::pair<int64_t, int32_t>> arrivals;  // (tick, group) reaching a train leg
};

void note(Moved& m, TravellerEvent::Kind k, int64_t tick, int32_t t) {
    if (!tb().watchSetOut) return;
    TravellerEvent e;
    e.kind = k, e.tick = tick, e.traveller = t, e.destination = getDI(t), e.people = getNP(t);
    m.events.push_back(e);
}

// Group t ended its leg at tick: next leg, arrival at the goal, or a
// train leg reached.
void endLeg(Moved& m, int32_t t, int64_t tick) {
    const size_t i = size_t(t);
    const int32_t next = tb().m_sbDTI[i] + 1;
    tb().m_sbTRI[i] = 0;
    tb().m_sdwC[i] = int32_t(std::min<int64_t>(tb().clock - tick, INT32_MAX));
    tb().base[i] = tb().clock;
    tb().due[i] = -1;
    if (next >= Destination::kLegs || Destination::getTI(getDI(t), next) < 0) {
        note(m, TravellerEvent::Kind::Reach, tick, t);
        tb().arrivedGroups += 1;
        tb().arrivedPeople += getNP(t);
        freeRecord(t);
        return;
    }
    tb().m_sbDTI[i] = int8_t(next);
    if (Destination::isTrain(getDI(t), next)) {
        m.arrivals.emplace_back(tick, t);
        return;
    }
    // A walk after a walk begins with the next move.
    if (!passengersState().literal.movement) tb().deferred.push_back(t);
}

// The literal move of one walking group by ac ticks, from the clock
// before the move (clock0).
void walkLiteral(Moved& m, int32_t t, int64_t ac, int64_t clock0) {
    const size_t i = size_t(t);
    int64_t c = int64_t(tb().m_sdwC[i]);
    const int64_t before = c;
    c += ac;
    if (before < 0 && c >= 0) note(m, TravellerEvent::Kind::SetOut, clock0 - before, t);
    while (c >= 0) {
        const int64_t T = routeTicks(t, tb().m_sbTRI[i]);
        if (T < 0) {
            // No further route: the leg is over; what is left stays as progress.
            tb().m_sdwC[i] = int32_t(std::min<int64_t>(c, INT32_MAX));
            tb().base[i] = tb().clock;
            endLeg(m, t, tb().clock - c);
            return;
        }
        if (c < T) break;
        c -= T;
        tb().m_sbTRI[i] = int8_t(tb().m_sbTRI[i] + 1);
    }
    tb().m_sdwC[i] = int32_t(std::clamp<int64_t>(c, INT32_MIN + 1, INT32_MAX));
    tb().base[i] = tb().clock;
}

// A due mark of walking group t at tick.
void walkDue(Moved& m, int32_t t, int64_t tick) {
    const size_t i = size_t(t);
    const int32_t v = tb().m_sdwC[i];
    if (v < 0 && tick == tb().base[i] - v && tb().watchSetOut) {
        note(m, TravellerEvent::Kind::SetOut, tick, t);
        // Now at progress 0 on its first route.
        tb().m_sdwC[i] = 0;
        tb().base[i] = tick;
        push(t, legEndTick(t));
        return;
    }
    endLeg(m, t, tick);
}
}  // namespace

namespace Schedule {

WalkNow walkNow(int32_t t) {
    const size_t i = size_t(t);
    WalkNow w{tb().m_sbTRI[i], tb().m_sdwC[i]};
    if (!onWalk(t) || tb().base[i] == tb().clock) return w;
    int64_t c = int64_t(w.progress) + (tb().clock - tb().base[i]);
    while (c >= 0) {
        const int64_t T = routeTicks(t, w.tri);
        if (T < 0 || routeTicks(t, w.tri + 1) < 0 || c < T) break;
        c -= T;
        ++w.tri;
    }
    w.progress = int32_t(std::clamp<int64_t>(c, INT32_MIN + 1, INT32_MAX));
    return w;
}

void placed(int32_t t) {
    if (!isValid(t)) return;
    if (onWalk(t)) {
        scheduleWalk(t);
    } else if (Destination::isTrain(getDI(t), getDTI(t)) && tb().m_sdwC[size_t(t)] >= 0) {
        tb().pending.push_back(t);
    }
}

void rebuild() {
    tb().heap.clear();
    tb().pending.clear();
    tb().deferred.clear();
    std::fill(tb().due.begin(), tb().due.end(), -1);
    for (int32_t t = 0; t < size(); ++t) placed(t);
}

}  // namespace Schedule

void settleAll() {
    for (int32_t t = 0; t < size(); ++t) {
        if (!onWalk(t) || tb().base[size_t(t)] == tb().clock) continue;
        const auto w = Schedule::walkNow(t);
        tb().m_sbTRI[size_t(t)] = int8_t(w.tri);
        tb().m_sdwC[size_t(t)] = w.progress;
        tb().base[size_t(t)] = tb().clock;
        // Its mark stands: the leg still ends, and a group still in its
        // start delay still sets out, at the same tick.
    }
}

void startWalk(int32_t t, int32_t ft) {
    if (!isValid(t)) return;
    tb().m_sbTRI[size_t(t)] = 0;
    tb().m_sdwC[size_t(t)] = ft;
    tb().base[size_t(t)] = tb().clock;
    Schedule::placed(t);
}

void joinOrWait(int32_t t, int64_t tick) {
    TravellerEvent e;
    e.tick = tick, e.traveller = t, e.destination = getDI(t), e.people = getNP(t);
    const int32_t si = getRouteStation(t);
    if (!Station::isValid(si)) {
        // Its station went while it walked there (a removal takes such
        // groups with it; this guards tables loaded without it).
        freeRecord(t);
        return;
    }
    e.station = si;
    const int32_t d = getDI(t), dti = getDTI(t), tri = tb().m_sbTRI[size_t(t)];
    int32_t into = -1;
    const auto same = [&](int32_t r) {
        return r != t && isValid(r) && tb().m_sdwC[size_t(r)] == kWaiting && getDI(r) == d && getDTI(r) == dti &&
               tb().m_sbTRI[size_t(r)] == tri && getNP(r) + getNP(t) <= kMaxPeople;
    };
    if (passengersState().literal.movement) {
        for (int32_t r = size() - 1; r >= 0 && into < 0; --r) {
            if (same(r)) into = r;
        }
    } else {
        for (int16_t r : waitingList(si)) {
            if (r > into && same(r)) into = r;
        }
    }
    if (into >= 0) {
        tb().m_swNP[size_t(into)] = int16_t(getNP(into) + getNP(t));
        tb().waiting[size_t(si)].people += getNP(t);
        e.kind = TravellerEvent::Kind::Join, e.mergedInto = into;
        if (tb().watchSetOut) passengersState().observer->travellerEvent(e);
        freeRecord(t);
        tb().m_swDI[size_t(t)] = int16_t(0x8000 | into);
        return;
    }
    tb().m_sdwC[size_t(t)] = kWaiting;
    tb().due[size_t(t)] = -1;
    addWaitingRide(si, t);
    e.kind = TravellerEvent::Kind::Wait;
    if (tb().watchSetOut) passengersState().observer->travellerEvent(e);
}

void advanceTo(int64_t c) {
    if (c > tb().clock) advance(c - tb().clock);
    else if (c < tb().clock) setClock(c);
}

void advance(int64_t ac) {
    if (ac <= 0) return;
    TravelerTables& T = tb();
    PassengersState& ps = passengersState();
    const bool watch = ps.observer->listening();
    if (watch != T.watchSetOut) {
        settleAll();
        T.watchSetOut = watch;
        Schedule::rebuild();
    }
    const int64_t clock0 = T.clock;
    T.clock += ac;
    Moved m;
    if (ps.literal.movement) {
        for (int32_t t = size() - 1; t >= 0; --t) {
            if (!isValid(t)) continue;
            if (Destination::isTrain(getDI(t), getDTI(t))) {
                if (T.m_sdwC[size_t(t)] >= 0) m.arrivals.emplace_back(clock0, t);
                continue;
            }
            walkLiteral(m, t, ac, clock0);
        }
    } else {
        for (int32_t t : T.pending) {
            if (isValid(t) && Destination::isTrain(getDI(t), getDTI(t)) && T.m_sdwC[size_t(t)] >= 0)
                m.arrivals.emplace_back(clock0, t);
        }
        T.pending.clear();
        std::vector<int32_t> deferred;
        deferred.swap(T.deferred);
        for (int32_t t : deferred) {
            if (onWalk(t)) scheduleWalk(t);
        }
        while (!T.heap.empty() && T.heap.front().tick <= T.clock) {
            const WalkMark w = T.heap.front();
            std::pop_heap(T.heap.begin(), T.heap.end(), std::greater<>());
            T.heap.pop_back();
            if (T.due[size_t(w.t)] != w.tick || !onWalk(w.t)) continue;
            walkDue(m, w.t, w.tick);
        }
        // Lazily deleted marks pile up; drop them now and then.
        if (T.heap.size() > 1024 && T.heap.size() > 4 * size_t(size())) {
            std::vector<uint8_t> kept(size_t(size()), 0);
            std::erase_if(T.heap, [&](const WalkMark& w) {
                if (T.due[size_t(w.t)] != w.tick || kept[size_t(w.t)]) return true;
                kept[size_t(w.t)] = 1;
                return false;
            });
            std::make_heap(T.heap.begin(), T.heap.end(), std::greater<>());
        }
    }
    // Stations reached: in the order the groups got there.
    std::sort(m.arrivals.begin(), m.arrivals.end(),
              [](const auto& a, const auto& b) { return a.first != b.first ? a.first < b.first : a.second > b.second; });
    // Events of the move so far, then those of the stations, in tick order.
    auto emit = [&](std::vector<TravellerEvent>& ev) {
        std::stable_sort(ev.begin(), ev.end(), [](const TravellerEvent& a, const TravellerEvent& b) {
            return a.tick != b.tick ? a.tick < b.tick : a.traveller > b.traveller;
        });
        for (const auto& e : ev) ps.observer->travellerEvent(e);
    };
    if (m.arrivals.empty()) {
        emit(m.events);
        return;
    }
    // Set-outs and arrivals up to each station event come first.
    size_t next = 0;
    std::stable_sort(m.events.begin(), m.events.end(), [](const TravellerEvent& a, const TravellerEvent& b) {
        return a.tick != b.tick ? a.tick < b.tick : a.traveller > b.traveller;
    });
    for (const auto& [tick, t] : m.arrivals) {
        while (next < m.events.size() &&
               (m.events[next].tick < tick || (m.events[next].tick == tick && m.events[next].traveller > t))) {
            ps.observer->travellerEvent(m.events[next++]);
        }
        joinOrWait(t, tick);
    }
    while (next < m.events.size()) ps.observer->travellerEvent(m.events[next++]);
}

}  // namespace tetsuro::Traveler
