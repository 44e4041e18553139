#include "trains/train_running.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <iterator>
#include <limits>

#include "city/finance.h"
#include "game/game_clock.h"
#include "game/game_context.h"
#include "support/fnv_hash.h"
#include "game/slots.h"
#include "rail/rail_connect.h"
#include "rail/bunki.h"
#include "rail/heisoku.h"
#include "rail/rail_geometry.h"
#include "rail/rail_sections.h"
#include "rail/rail_store.h"
#include "support/int_math.h"
#include "support/shift_jis.h"
#include "support/sub_dia.h"
#include "trains/dia_rules.h"
#include "trains/platform_store.h"
#include "trains/train_chain.h"
#include "trains/train_dia.h"
#include "trains/train_direction.h"
#include "trains/train_placement.h"
#include "trains/train_run_rules.h"
#include "trains/train_spec.h"
#include "trains/train_store.h"

namespace tetsuro {

namespace {


constexpr int64_t kWeekTicks = 36288000;
constexpr int64_t kNever = std::numeric_limits<int64_t>::max();
// Zero-length steps at one clock value before the clock is pushed on by a
// tick: event passes that keep changing something without ever letting
// time pass (two platforms handing a train back and forth) must not hang
// the game.
constexpr int64_t kZeroStepLimit = 4096;

size_t at(int32_t ti) { return static_cast<size_t>(ti); }

int64_t ceilDiv(int64_t a, int64_t b) { return -floorDiv(-a, b); }

int64_t nowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Times a block of work into one of the stats counters when profiling.
class Timer {
public:
    Timer(bool on, int64_t& into) : m_into(on ? &into : nullptr), m_start(on ? nowNs() : 0) {}
    ~Timer() {
        if (m_into != nullptr) *m_into += nowNs() - m_start;
    }

private:
    int64_t* m_into;
    int64_t m_start;
};

// A platform dwell: waiting, at a platform point, with a platform.
bool isDwelling(int32_t ti) {
    const size_t i = at(ti);
    return Train::m_SP[i] < 0 && Train::m_NF[i] >= 0 && Train::m_NP[i] <= 0;
}

// The first tick after `since` at which the way a train takes at rail end
// `end` (a junction) may differ from the way it took at `since`: the start
// of the next timetable slot whose setting of the switch there differs
// (kNever when it is the same all day), or of the next slot where no switch
// stands.
int64_t nextWayChange(int32_t end, int64_t since) {
    const int64_t slot = int64_t{Sub::getDiaUnit()} * kTicksPerMinute;
    const int64_t first = floorDiv<int64_t>(since, slot) + 1;
    const RailPoint e = Rail::endPoint(end);
    const int32_t sw = Bunki::searchIndex(e.z, e.y, e.x);
    if (sw < 0) return first * slot;
    const int32_t count = Sub::getDiaCount();
    const bool straight = Bunki::isStraight(sw, Sub::getDiaIndexAt(since));
    for (int64_t k = first; k < first + count; ++k) {
        if (Bunki::isStraight(sw, static_cast<int32_t>(floorMod<int64_t>(k, count))) != straight) return k * slot;
    }
    return kNever;
}

// Defined with the corridors below.
int64_t corridorTicks(PlainRailEnds& plain, int32_t ref, int64_t hp, int64_t np, bool noPlatform, int64_t ds,
                      int64_t v);

}  // namespace

const char* runningEventName(RunningEventKind kind) {
    static const char* const kNames[] = {"restart", "pull_out", "pulled_out", "braking", "platform",
                                         "search", "rail_end", "held", "dead_end"};
    const size_t k = static_cast<size_t>(kind);
    return k < std::size(kNames) ? kNames[k] : "?";
}

void TrainRunner::setHooks(RunningHooks* hooks) { m_hooks = hooks; }

uint64_t TrainRunner::runStateChecksum() const {
    Fnv1a64 h;
    h.add(uint64_t(m_run.size()));
    for (const Run& r : m_run) {
        h.add(uint8_t(r.valid));
        if (!r.valid) continue;
        h.add(r.motion.v0);
        h.add(r.motion.a);
        h.add(r.motion.cap);
        h.add(r.tau);
    }
    return h.value();
}

RunningHooks& TrainRunner::hooks() { return m_hooks != nullptr ? *m_hooks : m_noHooks; }

int64_t& TrainRunner::clock() { return m_canvas->slots.m_la[LA_CLOCK]; }

int64_t TrainRunner::recordTime() { return floorMod(clock(), kWeekTicks); }

void TrainRunner::fitTables() {
    const size_t n = static_cast<size_t>(Train::size());
    // The tables grow together, here only: one size says all.
    if (m_run.size() == n && m_refusedAtJunction.size() == n) return;
    if (m_run.size() != n) m_run.resize(n);
    if (m_limit.size() != n) m_limit.resize(n, 0);
    if (m_moved.size() != n) m_moved.resize(n, 0);
    if (m_refusedAt.size() != n) m_refusedAt.resize(n, -1);
    if (m_refusedAtJunction.size() != n) m_refusedAtJunction.resize(n, -1);
}

void TrainRunner::invalidate(int32_t ti) {
    Train::m_iNextCount[at(ti)] = 0;
    m_run[at(ti)].valid = false;
    m_limit[at(ti)] = 0;
}

int64_t TrainRunner::limit(int32_t ti) {
    if (m_literal) return Train::getMaxSP_um(ti);
    int64_t& L = m_limit[at(ti)];
    if (L == 0) L = Train::getMaxSP_um(ti);
    return L;
}

TrainRunner::Run& TrainRunner::runFor(int32_t ti, int64_t L, int& costMul) {
    const size_t i = at(ti);
    const int64_t sp = Train::m_SP[i];
    Running::Motion m{sp, 0, 0};
    if (Train::m_ac[i] == Train::kBraking) {
        m.a = -Train::brakingUm(ti);
        costMul = 0;
    } else if (sp >= L || Train::m_ac[i] == Train::kToBrakingPoint) {
        costMul = 1;
    } else {
        m.a = Train::accelerationUm(ti);
        m.cap = L;
        costMul = 2;
    }
    Run& r = m_run[i];
    if (!r.valid || r.motion.a != m.a || r.motion.cap != m.cap || Running::speedAt(r.motion, r.tau) != sp) {
        r.motion = m;
        r.tau = 0;
        r.covered = 0;
        r.valid = true;
    }
    return r;
}

int64_t TrainRunner::boundFor(int32_t ti, int64_t cnt) {
    const size_t i = at(ti);
    if (Train::m_iNextCount[i] > 0) return std::min<int64_t>(cnt, Train::m_iNextCount[i]);
    if (Train::m_SP[i] < 0) return std::min<int64_t>(cnt, -int64_t{Train::m_SP[i]});
    int64_t L = limit(ti);
    if (Train::m_SP[i] > L) {
        // A lowered limit takes effect at once.
        Train::m_SP[i] = static_cast<int32_t>(L);
        invalidate(ti);
        if (Train::m_ac[i] == Train::kToBrakingPoint) {
            Train::m_NF[i] = Train::kNoPlatform;
            Train::m_NP[i] = 0;
            Train::searchForm(ti);
        } else if (Train::m_ac[i] == Train::kBraking) {
            Train::searchForm_checkBD(ti, true);
        }
        // The decision may have made it creep, which has its own limit.
        L = limit(ti);
        if (Train::m_SP[i] > L) Train::m_SP[i] = static_cast<int32_t>(L);
    }
    const int64_t D = std::min(Train::headPos(ti), Train::m_NP[i]);
    if (D <= 0) return 0;

    int costMul = 0;
    Run& r = runFor(ti, L, costMul);
    const Running::Motion& m = r.motion;
    const int64_t sp = Train::m_SP[i];
    int64_t bound = kNever;
    if (m.a < 0) {
        if (sp == 0) return 0;  // stopped short of the stop point
        bound = ceilDiv(sp, -m.a);
    } else if (m.a > 0) {
        bound = ceilDiv(L - sp, m.a);
    }
    if (!m_literal && m.a == 0 && sp > 0) {
        const int64_t t = corridorBound(ti, sp);
        if (t < std::numeric_limits<int32_t>::max()) Train::m_iNextCount[i] = static_cast<int32_t>(t);
        return std::min(cnt, t);
    }
    int64_t t = bound;
    int64_t beyond = 0;  // ticks run on past the limit's tick
    const int64_t horizon = bound != kNever ? r.tau + bound : kNever;
    // The lazy stepper brings a train up to date wherever the sections it
    // holds change too, so that other trains always see them as they are:
    // the step ends where the head reaches D or the tail ds, whichever is
    // first (the distance never falls, so one question answers both).
    const int64_t ds = m_literal ? -1 : Train::sectionChangeDistance(ti);
    const int64_t first = Running::timeToCover(m, r.tau, ds > 0 ? std::min(D, ds) : D, horizon);
    if (first > 0) t = std::min(t, first - r.tau);
    if (!m_literal) {
        // Reaching the limit decides nothing (only creeping ends in a
        // braking decision): with nothing before it, the train runs on at
        // the limit to where it would be due from there (runThrough makes
        // the two moves). Where the tail's next section change lies is
        // known from here unless the tail stands at one.
        if (m.a > 0 && first < 0 && Train::m_ac[i] != Train::kCreeping &&
            (ds > 0 || Train_rs::m_arp[2 * static_cast<size_t>(Train::lastCar(ti)) + 1] > 0)) {
            const int64_t dcap = Running::distanceAt(m, r.tau + bound) - r.covered;
            beyond = corridorTicks(m_plainNext, Train::headRef(ti), Train::headPos(ti) - dcap, Train::m_NP[i] - dcap,
                                   Train::m_NF[i] == Train::kNoPlatform, ds > 0 ? ds - dcap : -1, L);
        }
    }
    if (t == kNever) return cnt;  // never moves: nothing to wait for
    t = std::max<int64_t>(1, t);
    // The cached bound stays the tick the limit is reached, as the literal
    // stepper leaves it (a saved column): nothing reads it before then.
    if (t < std::numeric_limits<int32_t>::max()) Train::m_iNextCount[i] = static_cast<int32_t>(t);
    return std::min(cnt, t + beyond);
}

int64_t TrainRunner::researchNextCount(int64_t cnt) {
    Timer timer(m_profiling, m_stats.nsStepChoice);
    const int32_t n = Train::size();
    for (int32_t ti = 0; ti < n; ++ti) {
        if (!Train::isPlaced(ti)) continue;
        cnt = boundFor(ti, cnt);
        if (cnt == 0) return 0;
    }
    return std::max<int64_t>(cnt, 0);
}

bool TrainRunner::advanceOne(int32_t ti, int64_t k) {
    const size_t i = at(ti);
    ++m_stats.trainSteps;
    m_stats.trainTicks += k;
    Train::m_iNextCount[i] = static_cast<int32_t>(std::max<int64_t>(int64_t{Train::m_iNextCount[i]} - k, -1));
    bool event = false;
    int64_t cost = 0;
    if (Train::m_SP[i] < 0) {
        const bool dwell = isDwelling(ti);
        if (!dwell) m_stats.heldTicks += std::min<int64_t>(k, -int64_t{Train::m_SP[i]});
        if (!(dwell && Form::isYard(Train::m_NF[i]))) cost = k;
        const int64_t sp = int64_t{Train::m_SP[i]} + k;
        if (sp >= 0) {
            Train::m_SP[i] = 0;
            invalidate(ti);
            event = true;
            if (dwell) {
                Train::leave(ti, static_cast<int32_t>(recordTime()));
                hooks().departed(ti, Train::m_NF[i], clock());
            }
        } else {
            Train::m_SP[i] = static_cast<int32_t>(sp);
        }
    } else {
        const int64_t L = limit(ti);
        if (Train::m_SP[i] > L) Train::m_SP[i] = static_cast<int32_t>(L);
        int costMul = 0;
        Run& r = runFor(ti, L, costMul);
        // The lazy stepper may run past the end of acceleration inside the
        // move (runThrough): the ticks up to it.
        const int64_t toLimit = costMul == 2 ? ceilDiv(L - Train::m_SP[i], r.motion.a) : k;
        const int64_t from = r.covered;
        r.tau += k;
        r.covered = Running::distanceAt(r.motion, r.tau);
        const int64_t dist = r.covered - from;
        const int64_t sp = Running::speedAt(r.motion, r.tau);
        bool checkBraking = false;
        int8_t& phase = Train::m_ac[i];
        if (costMul == 2) {
            if (phase == Train::kStanding || phase == Train::kAtLimit) phase = Train::kAccelerating;
            if (sp >= L) {
                ++phase;
                checkBraking = phase == Train::kToBrakingPoint;
            }
        }
        Train::m_SP[i] = static_cast<int32_t>(sp);
        const int64_t rate = Running::costRate(TrainSpec::getSpeed(Train::m_Typ[i]), Train::carCount(ti));
        cost = rate * costMul * k;
        if (toLimit < k) {
            // Past the end of acceleration: the ticks up to it at the
            // accelerating rate and the rest at the steady one, charged as
            // two steps would be; the run from there on is the steady one
            // those steps would have left.
            if (const int64_t first = rate * costMul * toLimit; first > 0) {
                Timer timer(m_profiling, m_stats.nsCosts);
                m_finance.addExpense(ti, first);
            }
            cost = rate * (k - toLimit);
            r.motion = Running::Motion{L, 0, 0};
            r.tau = k - toLimit;
            r.covered = Running::distanceAt(r.motion, r.tau);
        }
        if (dist > 0) m_moved[i] = 1;
        if (Train::advance(ti, dist)) event = true;
        // The stop point has been counted down all along; at the end of the
        // creep only the braking decision is made again, after the move, so
        // that it does not depend on how time was cut.
        if (checkBraking) {
            Train::searchForm_checkBD(ti, false);
            invalidate(ti);
        }
        if (phase == Train::kBraking && sp == 0) event = true;
    }
    if (cost > 0) {
        Timer timer(m_profiling, m_stats.nsCosts);
        m_finance.addExpense(ti, cost);
    }
    return event;
}

bool TrainRunner::step(int64_t k) {
    Timer timer(m_profiling, m_stats.nsRunning);
    clock() += k;
    ++m_stats.steps;
    bool event = false;
    const int32_t n = Train::size();
    for (int32_t ti = 0; ti < n; ++ti) {
        if (Train::isPlaced(ti) && advanceOne(ti, k)) event = true;
    }
    return event;
}

bool TrainRunner::eventPass() {
    Timer timer(m_profiling, m_stats.nsEvents);
    bool changed = false;
    for (int32_t ti = 0; ti < Train::size(); ++ti) {
        if (eventFor(ti)) changed = true;
    }
    return changed;
}

bool TrainRunner::eventFor(int32_t ti) {
    m_refusedAt[at(ti)] = -1;
    if (!Train::isPlaced(ti) || Train::m_SP[at(ti)] < 0) return false;
    if (!handleEvent(ti)) return false;
    ++m_stats.events;
    ++m_stats.byKind[static_cast<size_t>(m_kind)];
    if (Train::isPlaced(ti)) invalidate(ti);
    return true;
}

bool TrainRunner::handleEvent(int32_t ti) {
    const size_t i = at(ti);
    const int64_t hp = Train::headPos(ti);
    int64_t& NP = Train::m_NP[i];
    int16_t& NF = Train::m_NF[i];
    int8_t& phase = Train::m_ac[i];
    if (hp > 0 && NP > 0) {
        if (phase == Train::kBraking && Train::m_SP[i] == 0) {
            // Stopped short of the stop point: start again.
            count(RunningEventKind::Restart);
            phase = Train::kAccelerating;
            return true;
        }
        return false;
    }
    if (NP <= 0 && Train::m_SP[i] == 0 && phase == Train::kStanding && NF >= 0) {
        count(RunningEventKind::PullOut);
        hooks().board(ti, NF);
        NP = Train::pullOutNP(ti, NF);
        NF = Train::kPullingOut;
        return true;
    }
    if (NF == Train::kPullingOut && NP <= 0) {
        count(RunningEventKind::PulledOut);
        const int32_t fi = Form::searchIndex_ri(RailRef::index(Train::headRef(ti)));
        if (fi >= 0) {
            NP = Form::getLength_um(fi);
        } else {
            NF = Train::kNoPlatform;
            Train::searchForm(ti);
        }
        return true;
    }
    if (NF >= 0 && NP <= 0) {
        if (phase == Train::kToBrakingPoint) {
            count(RunningEventKind::Braking);
            phase = Train::kBraking;
            NP += Train::getBrakingDistance(ti, 0);
            return true;
        }
        count(RunningEventKind::Platform);
        const int32_t fi = NF;
        const int8_t rule = Train::stopRule(fi, Train::m_di[i]);
        if (rule == 0 || Form::getLength_um(fi) < Train::length_um(ti)) {
            Train::searchForm(ti);
        } else {
            stopAtPlatform(ti, fi, rule);
        }
        return true;
    }
    if (hp > 0) {
        // No platform and the rail not yet at its end: only a platform
        // search can have left this; look again.
        if (NF == Train::kNoPlatform && NP <= 0) {
            count(RunningEventKind::Search);
            Train::searchForm(ti);
            return true;
        }
        return false;
    }
    atRailEnd(ti);
    return true;
}

void TrainRunner::stopAtPlatform(int32_t ti, int32_t fi, int8_t rule) {
    const size_t i = at(ti);
    const int64_t now = clock();
    if (!Train::arrive(ti, static_cast<int32_t>(recordTime()), fi)) {
        m_canvas->putMsg(SJ(u8"ダイヤを組めません"), -1);
        hooks().selectTrain(ti);
    }
    hooks().alight(ti, fi);
    Train::m_lLastMS[i] = now;
    Train::m_ac[i] = Train::kStanding;
    Train::m_SP[i] = 0;
    // At a terminal the train turns only when the buffer stop lies ahead
    // of it: one that has just turned at the buffer stop and come back in
    // would otherwise shuttle between the two for ever.
    const bool terminal = Rail::isStopForm(fi) && Train::platformAhead(ti, fi).bufferStop;
    if ((rule & Dia::kCodeMask) == Dia::kTurnBack || terminal) Train::reverse(ti, false);
    const int64_t wait = Running::dwellTicks(Form::m_DD[at(fi)], Train::m_di[i], Sub::getDiaUnit(), now);
    Train::m_SP[i] = static_cast<int32_t>(-std::min<int64_t>(wait, std::numeric_limits<int32_t>::max()));
    hooks().arrived(ti, fi, now);
}

void TrainRunner::atRailEnd(int32_t ti) {
    const size_t i = at(ti);
    const int32_t rb = TrainDirection::nextRail(Train::headRef(ti));
    if (rb >= 0) {
        count(RunningEventKind::RailEnd);
        enterRail(ti, rb);
        return;
    }
    count(RunningEventKind::DeadEnd);
    // A dead end: turn round, or leave the track when the train cannot.
    if (Train::reverse(ti, false)) {
        Train::m_NF[i] = Train::kNoPlatform;
        Train::m_NP[i] = 0;
        Train::searchForm(ti);
        return;
    }
    hooks().takenOff(ti, clock());
    Train::setNonPlacement(ti);
}

void TrainRunner::enterRail(int32_t ti, int32_t rb) {
    const size_t i = at(ti);
    const int32_t s = TrainDirection::entrySignalSpeed(rb);
    const int32_t left = Rail::getHS(Train::headRef(ti));
    if (!Train::moveRail(ti, rb)) {
        // The section ahead is held: stop dead and try again later. A
        // train running on to its braking point is left braking for the
        // stop point, so that it starts again when the wait is over.
        count(RunningEventKind::Held);
        if (Train::m_ac[i] == Train::kToBrakingPoint) {
            Train::m_NP[i] += Train::getBrakingDistance(ti, 0);
            Train::m_ac[i] = Train::kBraking;
        } else {
            // Every later try takes this same way to this same refusal
            // until the section is given up, nothing else about the train
            // having changed; at a switch, only until the timetable slot
            // (and with it the switch's setting) changes too.
            m_refusedAt[i] = Rail::getHS(rb);
            const int32_t end = TrainDirection::travel(Train::headRef(ti));
            m_refusedAtJunction[i] = Rail::getConnect(end, 1) >= 0 ? end : -1;
        }
        Train::m_SP[i] = -Running::kBlockWait;
        return;
    }
    if (Rail::getHS(rb) != left) Train::m_Signal[i] = static_cast<int8_t>(s);
    Train::searchForm(ti);
    if (m_hooks != nullptr) {
        const int32_t fi = Form::searchIndex_ri(RailRef::index(rb));
        if (fi >= 0) hooks().headOnPlatform(ti, fi);
    }
}

int64_t TrainRunner::advanceTrain_nextCount(int64_t cnt) {
    if (cnt <= 0) return 0;
    fitTables();
    if (!m_literal) {
        if (!m_lazyReady) lazyBegin();
        return lazyNextCount(cnt);
    }
    int64_t used = 0;
    bool event = false;
    while (used < cnt && !event) {
        const int64_t k = researchNextCount(cnt - used);
        if (k == 0) break;
        event = step(k);
        used += k;
    }
    if (used > 0) hooks().travellersAdvance(used);
    const bool changed = eventPass();
    if (used == 0 && zeroStepStuck(changed)) {
        // Nothing can move on by itself: let a tick pass.
        step(1);
        used = 1;
        hooks().travellersAdvance(used);
        eventPass();
    }
    return used;
}

bool TrainRunner::zeroStepStuck(bool changed) {
    if (m_zeroClock != clock()) m_zeroClock = clock(), m_zeroSteps = 0;
    return !changed || ++m_zeroSteps > kZeroStepLimit;
}

// ---- the lazy stepper ----
//
// Every train keeps the clock it is up to date at and the tick of its next
// decision point, in a heap. Time jumps from one such tick to the next; only
// the trains due then are moved. A train's step is cut wherever the sections
// it holds change, so the sections (and the signals they set) are always
// as the literal stepper would have them, and cutting a train's time into
// more steps changes nothing. At the end of every call all trains are
// brought up to the clock, so costs, positions and panels are current
// between calls.

void TrainRunner::schedule(int32_t ti, int64_t tick) {
    m_next[at(ti)] = tick;
    if (tick >= TickQueue::kMaxTick) return;
    m_heap.push(tick, ti);
}

void TrainRunner::scheduleFromNow(int32_t ti) {
    const int64_t b = boundFor(ti, kNever);
    schedule(ti, b == kNever ? kNever : clock() + b);
}

bool TrainRunner::sync(int32_t ti, int64_t t) {
    const int64_t k = t - m_last[at(ti)];
    m_last[at(ti)] = t;
    return k > 0 && runThrough(ti, k);
}

namespace {

// Corridors are cut after this many rails or ticks, so that a loop of
// plain track with nothing on it is not followed round for ever.
constexpr int kCorridorRails = 64;
constexpr int64_t kCorridorTicks = int64_t{1} << 30;

// A stretch of steady running at speed v from a head at hp on ref with hp
// to its rail's end and np to its next stop or braking point: the ticks to
// the first point where something may be decided, and when that point is a
// rail end that decides nothing, the rail beyond it and hp and np once on
// it (next -1 otherwise). The head runs on past a rail end by what it ran
// beyond it in its last tick unless np cut the move short there; with no
// platform ahead np starts afresh at the new rail's length, as the
// platform search leaves it.
struct Stretch {
    int64_t ticks = 0;
    int64_t moved = 0;
    int32_t next = -1;
    int64_t hp = 0;
    int64_t np = 0;
};

// Train::plainNextRail of ref and the length of that rail, kept in `plain`:
// its answer depends only on the track, its sections, speed classes and
// platforms, which change only between calls, and the table is emptied at a
// call's start when any of them has changed. The length is that of the rail
// returned (0 when none).
int32_t plainNext(PlainRailEnds& plain, int32_t ref, int64_t& length) {
    const size_t k = 2 * static_cast<size_t>(RailRef::index(ref)) + (RailRef::isReversed(ref) ? 1 : 0);
    if (ref < 0 || k >= plain.next.size()) {
        const int32_t rb = Train::plainNextRail(ref);
        length = rb >= 0 ? Rail::length_um(rb) : 0;
        return rb;
    }
    int32_t& rb = plain.next[k];
    if (rb == PlainRailEnds::kNotAsked) {
        rb = Train::plainNextRail(ref);
        plain.length[k] = rb >= 0 ? Rail::length_um(rb) : 0;
    }
    length = plain.length[k];
    return rb;
}

Stretch steadyStretch(PlainRailEnds& plain, int32_t ref, int64_t hp, int64_t np, bool noPlatform, int64_t v) {
    Stretch s;
    s.ticks = ceilDiv(std::min(hp, np), v);
    s.moved = std::min(v * s.ticks, np);
    hp -= s.moved;
    np -= s.moved;
    // Still on the rail (the stop point came first), or at a platform or
    // braking point as the rail ends: an event of its own.
    if (hp > 0 || (np <= 0 && !noPlatform)) return s;
    int64_t length = 0;
    const int32_t rb = plainNext(plain, ref, length);
    if (rb < 0) return s;
    hp += length;
    if (noPlatform) np = length;
    // Nothing left to run on the new rail: a decision at once.
    if (std::min(hp, np) <= 0) return s;
    s.next = rb;
    s.hp = hp;
    s.np = np;
    return s;
}

// The ticks of steady running at speed v from a head at hp on ref (np to
// its next stop or braking point, ds to the tail's next section change, -1
// none) to the first point where the train must be brought up to date:
// across the plain rail ends on the way, up to the first end that is not
// plain or the tail's section change (corridor rails share the head's
// section, so none lies beyond the rails the train already stands on).
int64_t corridorTicks(PlainRailEnds& plain, int32_t ref, int64_t hp, int64_t np, bool noPlatform, int64_t ds,
                      int64_t v) {
    int64_t ticks = 0;
    for (int n = 0;; ++n) {
        const Stretch s = steadyStretch(plain, ref, hp, np, noPlatform, v);
        if (ds > 0 && ds <= v * s.ticks) return ticks + ceilDiv(ds, v);
        ticks += s.ticks;
        if (s.next < 0 || n + 1 >= kCorridorRails || ticks >= kCorridorTicks) return ticks;
        if (ds > 0) ds -= s.moved;
        ref = s.next;
        hp = s.hp;
        np = s.np;
    }
}

}  // namespace

int64_t TrainRunner::corridorBound(int32_t ti, int64_t v) {
    const size_t i = at(ti);
    return corridorTicks(m_plainNext, Train::headRef(ti), Train::headPos(ti), Train::m_NP[i],
                         Train::m_NF[i] == Train::kNoPlatform, Train::sectionChangeDistance(ti), v);
}

int64_t TrainRunner::ticksToLimit(int32_t ti) {
    const size_t i = at(ti);
    const int64_t sp = Train::m_SP[i];
    const int8_t phase = Train::m_ac[i];
    if (sp < 0 || phase == Train::kBraking || phase == Train::kToBrakingPoint || phase == Train::kCreeping) return 0;
    const int64_t L = limit(ti);
    return sp < L ? ceilDiv(L - sp, Train::accelerationUm(ti)) : 0;
}

bool TrainRunner::reachesPlainJoint(int32_t ti, int64_t k) {
    const size_t i = at(ti);
    const int64_t v = Train::m_SP[i];
    const int8_t phase = Train::m_ac[i];
    if (v <= 0 || phase == Train::kBraking) return false;
    const int64_t hp = Train::headPos(ti);
    const int64_t np = Train::m_NP[i];
    const int64_t d = std::min(hp, np);
    // The cheap tests first: most trains are brought up to date short of
    // their rail's end.
    if (d <= 0 || ceilDiv(d, v) > k) return false;
    // Steady running only (runFor's constant-speed case at the limit).
    const int64_t L = limit(ti);
    if (v > L || (v < L && phase != Train::kToBrakingPoint)) return false;
    return steadyStretch(m_plainNext, Train::headRef(ti), hp, np, Train::m_NF[i] == Train::kNoPlatform, v).next >= 0;
}

bool TrainRunner::reachesPlainJointPastLimit(int32_t ti, int64_t c, int64_t k) {
    const size_t i = at(ti);
    const int64_t L = limit(ti);
    int costMul = 0;
    const Run& r = runFor(ti, L, costMul);
    const int64_t moved = Running::distanceAt(r.motion, r.tau + c) - r.covered;
    const int64_t hp = Train::headPos(ti) - moved;
    const int64_t np = Train::m_NP[i] - moved;
    const int64_t d = std::min(hp, np);
    if (d <= 0 || ceilDiv(d, L) > k - c) return false;
    return steadyStretch(m_plainNext, Train::headRef(ti), hp, np, Train::m_NF[i] == Train::kNoPlatform, L).next >= 0;
}

bool TrainRunner::runThrough(int32_t ti, int64_t k) {
    // Reaching the limit on the way (boundFor runs past it when nothing is
    // decided there): one move across it (advanceOne), unless the rest
    // crosses plain rail ends or the call ends here; then the move up to it
    // first, as the literal stepper's step, and steady running for the rest.
    if (const int64_t c = ticksToLimit(ti); c > 0 && c < k) {
        if (!m_settling && !reachesPlainJointPastLimit(ti, c, k)) return advanceOne(ti, k);
        if (advanceOne(ti, c)) return true;  // not reached: boundFor stops short of any decision
        k -= c;
        // Brought up to date at the end of a call: the cached bound and run
        // left behind as if the train had been brought up to date at the
        // limit too.
        if (m_settling) boundFor(ti, kNever);
    }
    if (!reachesPlainJoint(ti, k)) return advanceOne(ti, k);
    // Across the plain rail ends reached by k, at steady speed v, as the
    // literal stepper's steps and rail-end events would go: at each end the
    // head goes on to the next rail by what it ran past the end (unless
    // m_NP cut the move short there), the platform search finds nothing,
    // and the run starts afresh at the same speed. The trailing ends follow
    // in one move at the end: they run the same distance along the path.
    const size_t i = at(ti);
    const int64_t v = Train::m_SP[i];
    const bool noPlatform = Train::m_NF[i] == Train::kNoPlatform;
    int64_t used = 0, moved = 0;
    int32_t ref = Train::headRef(ti);
    int64_t hp = Train::headPos(ti);
    int64_t np = Train::m_NP[i];
    int64_t steps = 0;
    while (true) {
        const Stretch s = steadyStretch(m_plainNext, ref, hp, np, noPlatform, v);
        if (s.next < 0 || used + s.ticks > k) break;
        used += s.ticks;
        moved += s.moved;
        ++steps;
        Train::enterRailAt(ti, s.next, s.hp);
        ref = s.next;
        hp = s.hp;
        np = s.np;
    }
    Train::m_NP[i] = np;
    Train::moveTrailing(ti, moved);
    m_stats.plainJoints += steps;
    m_stats.trainSteps += steps;
    m_stats.trainTicks += used;
    m_moved[i] = 1;
    // The bound and the run are gone as after a rail-end event; the limit
    // stays, a plain end changing neither the section (and with it the
    // signal passed) nor the speed class.
    Train::m_iNextCount[i] = 0;
    m_run[i].valid = false;
    if (const int64_t cost = Running::costRate(TrainSpec::getSpeed(Train::m_Typ[i]), Train::carCount(ti)) * used;
        cost > 0) {
        Timer timer(m_profiling, m_stats.nsCosts);
        m_finance.addExpense(ti, cost);
    }
    const bool event = used < k && advanceOne(ti, k - used);
    // The bound worked out afresh, as after a rail-end event, so that the
    // cached bound and run a call leaves behind do not depend on where the
    // call ended. (The limit is the one the train ran at: nothing to lower.)
    if (!event) boundFor(ti, kNever);
    return event;
}

void TrainRunner::lazyBegin() {
    const int64_t now = clock();
    const size_t refs = 2 * static_cast<size_t>(std::max<int32_t>(0, Rail::size()));
    const uint64_t pieces = railStore().version.value;
    const uint64_t platforms = platformTables().index.version();
    if (m_plainNext.next.size() != refs || m_plainPieces != pieces || m_plainPlatforms != platforms) {
        m_plainNext.next.assign(refs, PlainRailEnds::kNotAsked);
        m_plainNext.length.resize(refs);
        m_plainPieces = pieces;
        m_plainPlatforms = platforms;
    }
    m_last.assign(static_cast<size_t>(Train::size()), now);
    m_next.assign(static_cast<size_t>(Train::size()), kNever);
    m_heap.clear();
    m_waitingSince.assign(static_cast<size_t>(Train::size()), -1);
    m_waiting.resize(static_cast<size_t>(std::max<int32_t>(0, Heisoku::size())));
    for (auto& w : m_waiting) w.clear();
    m_parked = 0;
    std::fill(m_refusedAt.begin(), m_refusedAt.end(), -1);
    trainTables().sectionFreed.clear();
    trainTables().logFreed = true;
    for (int32_t ti = 0; ti < Train::size(); ++ti) {
        if (Train::isPlaced(ti)) scheduleFromNow(ti);
    }
    m_lazyReady = true;
}

void TrainRunner::lazyEnd() {
    Timer timer(m_profiling, m_stats.nsRunning);
    const int64_t now = clock();
    m_settling = true;
    for (int32_t ti = 0; ti < Train::size(); ++ti) {
        if (!Train::isPlaced(ti)) continue;
        if (m_parked > 0 && m_waitingSince[at(ti)] >= 0) unpark(ti, now, true);
        sync(ti, now);
    }
    m_settling = false;
    trainTables().logFreed = false;
    trainTables().sectionFreed.clear();
    m_lazyReady = false;
}

int64_t TrainRunner::lazyNextCount(int64_t cnt) {
    const int64_t start = clock();
    const int64_t target = start + cnt;
    m_eventful.clear();
    // Choosing the next points is timed apart from moving the trains.
    int64_t choiceNs = 0;
    {
        Timer timer(m_profiling, m_stats.nsRunning);
        while (true) {
            const int64_t t = m_heap.empty() ? kNever : m_heap.topTick();
            if (t > target) {
                clock() = target;
                break;
            }
            clock() = t;
            ++m_stats.steps;
            m_due.clear();
            // The trains due at t come out in record order (the train is the
            // low part of the key); a train pushed twice at t comes out twice
            // in a row.
            while (!m_heap.empty() && m_heap.topTick() == t) {
                const int32_t ti = m_heap.topTrain();
                m_heap.pop();
                if (Train::isPlaced(ti) && m_next[at(ti)] == t && (m_due.empty() || m_due.back() != ti))
                    m_due.push_back(ti);
            }
            m_wokenNow.clear();
            for (int32_t ti : m_due) {
                m_next[at(ti)] = kNever;
                if (m_parked > 0 && m_waitingSince[at(ti)] >= 0) unpark(ti, t, false);
                if (sync(ti, t)) m_eventful.push_back(ti);
                wakeFreed(-1, false);
            }
            // Trains woken at a try's tick by sections given up as the
            // others moved try in this pass, in record order with the rest.
            for (int32_t ti : m_wokenNow) {
                if (!std::binary_search(m_eventful.begin(), m_eventful.end(), ti))
                    m_eventful.insert(std::upper_bound(m_eventful.begin(), m_eventful.end(), ti), ti);
            }
            // Trains with no event are due again at their next decision
            // point; one already at it waits for the event pass.
            const int64_t c0 = m_profiling ? nowNs() : 0;
            for (int32_t ti : m_due) {
                if (!m_eventful.empty() && std::binary_search(m_eventful.begin(), m_eventful.end(), ti)) continue;
                const int64_t b = boundFor(ti, kNever);
                if (b == 0) m_eventful.insert(std::upper_bound(m_eventful.begin(), m_eventful.end(), ti), ti);
                else schedule(ti, b == kNever ? kNever : t + b);
            }
            if (m_profiling) choiceNs += nowNs() - c0;
            if (!m_eventful.empty() || t == target) break;
        }
    }
    m_stats.nsRunning -= choiceNs;
    m_stats.nsStepChoice += choiceNs;
    int64_t used = clock() - start;
    if (used > 0) hooks().travellersAdvance(used);
    bool changed = false;
    {
        Timer timer(m_profiling, m_stats.nsEvents);
        changed = lazyEventPass();
    }
    if (used == 0 && zeroStepStuck(changed)) {
        // Nothing can move on by itself: let a tick pass.
        clock() += 1;
        used = 1;
        m_wokenNow.clear();
        for (int32_t ti : m_eventful) {
            if (Train::isPlaced(ti)) sync(ti, clock());
        }
        wakeFreed(-1, false);
        for (int32_t ti : m_wokenNow) {
            if (!std::binary_search(m_eventful.begin(), m_eventful.end(), ti))
                m_eventful.insert(std::upper_bound(m_eventful.begin(), m_eventful.end(), ti), ti);
        }
        hooks().travellersAdvance(used);
        lazyEventPass();
    }
    Timer timer(m_profiling, m_stats.nsStepChoice);
    for (int32_t ti : m_eventful) {
        if (!Train::isPlaced(ti)) continue;
        const int32_t s = m_refusedAt[at(ti)];
        if (s >= 0 && Heisoku::isValid(s) && Heisoku::m_ti[at(s)] >= 0 && Heisoku::m_ti[at(s)] != ti) park(ti, s);
        else scheduleFromNow(ti);
    }
    return used;
}

bool TrainRunner::lazyEventPass() {
    bool changed = false;
    for (size_t k = 0; k < m_eventful.size(); ++k) {
        const int32_t ti = m_eventful[k];
        if (eventFor(ti)) changed = true;
        wakeFreed(ti, true);
    }
    return changed;
}

void TrainRunner::park(int32_t ti, int32_t s) {
    if (static_cast<size_t>(s) >= m_waiting.size()) m_waiting.resize(static_cast<size_t>(s) + 1);
    m_waiting[at(s)].push_back(ti);
    const int64_t since = m_last[at(ti)];
    m_waitingSince[at(ti)] = since;
    m_next[at(ti)] = kNever;
    ++m_parked;
    if (const int32_t end = m_refusedAtJunction[at(ti)]; end >= 0) {
        // Refused at a switch: it tries again at the first tick of its
        // rhythm in the first timetable slot where the switch may send it
        // another way (a release before then wakes it earlier).
        const int64_t change = nextWayChange(end, since);
        if (change != kNever) schedule(ti, since + ceilDiv(change - since, Running::kBlockWait) * Running::kBlockWait);
    }
}

void TrainRunner::unpark(int32_t ti, int64_t t, bool atEnd) {
    const size_t i = at(ti);
    const int64_t elapsed = t - m_waitingSince[i];
    m_waitingSince[i] = -1;
    --m_parked;
    if (elapsed <= 0) return;
    const int64_t r = elapsed % Running::kBlockWait;
    // A try's tick, the train due: the wait runs out now and it tries.
    // Otherwise the wait left after the last try (a whole one when that
    // try was at t).
    const int64_t wait = !atEnd && r == 0 ? elapsed : elapsed + Running::kBlockWait - r;
    Train::m_SP[i] = static_cast<int32_t>(-std::min<int64_t>(wait, std::numeric_limits<int32_t>::max()));
    if (atEnd && r == 0) {
        sync(ti, t);
        Train::m_iNextCount[i] = 0;  // as after that try's event
    }
}

void TrainRunner::wakeFreed(int32_t current, bool pass) {
    std::vector<int16_t>& log = trainTables().sectionFreed;
    if (log.empty()) return;
    if (m_parked == 0) {
        log.clear();
        return;
    }
    m_freedScratch.swap(log);
    log.clear();
    const int64_t now = clock();
    for (int16_t s : m_freedScratch) {
        if (static_cast<size_t>(s) >= m_waiting.size() || m_waiting[at(s)].empty()) continue;
        std::vector<int32_t> waiting;
        waiting.swap(m_waiting[at(s)]);
        for (int32_t ti : waiting) {
            if (m_waitingSince[at(ti)] < 0 || !Train::isPlaced(ti)) continue;
            // Its next try: the first tick of its rhythm from now on.
            const int64_t since = m_waitingSince[at(ti)];
            const int64_t tries = std::max<int64_t>(1, ceilDiv(now - since, Running::kBlockWait));
            const int64_t next = since + tries * Running::kBlockWait;
            if (next > now) {
                schedule(ti, next);
            } else if (!pass || ti > current) {
                // Its try is this tick and comes after the release: in
                // the pass being made, in record order.
                unpark(ti, now, false);
                sync(ti, now);
                if (pass) m_eventful.insert(std::upper_bound(m_eventful.begin(), m_eventful.end(), ti), ti);
                else m_wokenNow.push_back(ti);
            } else {
                // It tried this tick before the release.
                schedule(ti, now + Running::kBlockWait);
            }
        }
        m_waiting[at(s)].swap(waiting);
        m_waiting[at(s)].clear();
    }
    m_freedScratch.clear();
}

int64_t TrainRunner::advanceTrain(int64_t cnt) {
    if (cnt <= 0) return 0;
    ++m_stats.calls;
    fitTables();
    // The player may have changed the track, a limit or a train between
    // calls: every train's next decision point is worked out afresh. (The
    // points are exact, so this changes nothing when nothing was changed.)
    for (int32_t ti = 0; ti < Train::size(); ++ti) Train::m_iNextCount[at(ti)] = 0;
    std::fill(m_limit.begin(), m_limit.end(), 0);
    // Inside the call the lazy stepper reads only the head's front end, the
    // last car's rear end and the path, so the car ends between are left
    // to follow when the train turns round, is taken off or the call ends.
    if (!m_literal) {
        lazyBegin();
        trainTables().deferMiddleEnds = true;
    }
    for (int64_t rem = cnt; rem > 0;) rem -= advanceTrain_nextCount(rem);
    if (!m_literal) {
        lazyEnd();
        trainTables().deferMiddleEnds = false;
        for (int32_t ti = 0; ti < Train::size(); ++ti) Train::settleChain(ti);
    }
    {
        Timer timer(m_profiling, m_stats.nsCosts);
        m_finance.chargeRunningCost();
    }
    for (int32_t ti = 0; ti < Train::size(); ++ti) {
        if (m_moved[at(ti)] == 0) continue;
        m_moved[at(ti)] = 0;
        if (Train::isPlaced(ti)) Train::renewRZYX(ti);
    }
    return cnt;
}

}  // namespace tetsuro
