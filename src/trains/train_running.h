#pragma once
// Running: every placed train advanced through the game time the frame cycle
// hands over, with exact kinematics. Time moves in steps chosen so that no
// train reaches a decision point (the end of a rail, a braking point, a stop
// point, the end of acceleration or of a wait) inside a step; after each
// step the trains that reached one are dealt with (the event pass).
//
// Positions within a run of constant acceleration are computed from the
// start of that run, not summed step by step, so the results never depend on
// how time was cut into steps: one call of a day and 5184000 calls of a tick
// give the same game, bit for bit.
#include <cstdint>
#include <utility>
#include <vector>

#include "trains/running_math.h"
#include "trains/tick_queue.h"

namespace tetsuro {

struct GameContext;
class Finance;

// What running tells the rest of the game.
class RunningHooks {
public:
    virtual ~RunningHooks() = default;
    // A train stopped at platform fi (after its arrival was recorded) and
    // left it (after its departure was recorded); clock is LA_CLOCK then.
    virtual void arrived(int32_t ti, int32_t fi, int64_t clock) = 0;
    virtual void departed(int32_t ti, int32_t fi, int64_t clock) = 0;
    // Train ti is about to be taken off the track at a dead end where it
    // could not turn round (its riders are put off by the train hooks).
    virtual void takenOff(int32_t ti, int64_t clock) = 0;
    // Riders get off at platform fi and pay their fares / get on there.
    virtual void alight(int32_t ti, int32_t fi) = 0;
    virtual void board(int32_t ti, int32_t fi) = 0;
    // Travellers on foot move by the ticks of the step just made; called
    // after every step, before that step's boarding and alighting.
    virtual void travellersAdvance(int64_t ticks) = 0;
    // The train becomes the selected one (its timetable record was full).
    virtual void selectTrain(int32_t ti) = 0;
    // The selected train's head entered a rail of platform fi: the train
    // panel shows its station.
    virtual void headOnPlatform(int32_t ti, int32_t fi) = 0;
};

// Nobody listening: no travellers, no panels, no event log.
class NullRunningHooks : public RunningHooks {
public:
    void arrived(int32_t /*ti*/, int32_t /*fi*/, int64_t /*clock*/) override {}
    void departed(int32_t /*ti*/, int32_t /*fi*/, int64_t /*clock*/) override {}
    void takenOff(int32_t /*ti*/, int64_t /*clock*/) override {}
    void alight(int32_t /*ti*/, int32_t /*fi*/) override {}
    void board(int32_t /*ti*/, int32_t /*fi*/) override {}
    void travellersAdvance(int64_t /*ticks*/) override {}
    void selectTrain(int32_t /*ti*/) override {}
    void headOnPlatform(int32_t /*ti*/, int32_t /*fi*/) override {}
};

// What an event pass dealt with, for the benchmark's breakdown.
enum class RunningEventKind : uint8_t {
    Restart,       // stopped short of the stop point, starts again
    PullOut,       // a stop's end: boards and starts pulling out
    PulledOut,     // pulled out of the platform: looks for the next one
    Braking,       // reached its braking point
    Platform,      // at a platform's stop point: stops, or passes it
    Search,        // looks for a platform again
    RailEnd,       // the head entered the next rail
    Held,          // the section ahead was held: waits and tries again
    DeadEnd,       // turned round at a dead end, or taken off
    Count
};
const char* runningEventName(RunningEventKind kind);

// Counters of the work done, for the benchmark's breakdown. Times are only
// taken while profiling is on.
struct RunningStats {
    int64_t calls = 0;        // advanceTrain calls
    int64_t steps = 0;        // steps made
    int64_t trainSteps = 0;   // trains moved over all steps
    int64_t events = 0;       // decision points dealt with
    int64_t plainJoints = 0;  // rail ends crossed inside a step (lazy stepper)
    int64_t byKind[static_cast<size_t>(RunningEventKind::Count)] = {};
    int64_t trainTicks = 0;   // ticks of placed trains
    int64_t heldTicks = 0;    // of those, waiting at a held section
    int64_t nsStepChoice = 0;  // choosing steps
    int64_t nsRunning = 0;     // moving trains
    int64_t nsEvents = 0;      // the event pass
    int64_t nsCosts = 0;       // settling running costs
};

// Lazy stepper, per rail reference (2 x rail + reversed): where a rail end
// that decides nothing leads (Train::plainNextRail; -1 where the end is not
// plain, kNotAsked where not yet asked) and that rail's length in track
// units. Asked once a call: the track changes only between calls.
struct PlainRailEnds {
    static constexpr int32_t kNotAsked = -2;
    std::vector<int32_t> next;
    std::vector<int64_t> length;
};

class TrainRunner {
public:
    explicit TrainRunner(Finance& finance) : m_finance(finance) {}

    void bind(GameContext& context) { m_canvas = &context; }
    // Null restores NullRunningHooks; the caller keeps them alive. A world
    // installs its own once; observers join those (World::addRunningObserver).
    void setHooks(RunningHooks* hooks);
    RunningHooks& hooks();

    // Advances the clock and every placed train by cnt ticks (the frame
    // cycle never passes a span that crosses an hour); returns cnt. Whole
    // money units of the running costs are paid at the end.
    int64_t advanceTrain(int64_t cnt);
    // Steps until some train reaches a decision point or cnt ticks are
    // used, then deals with the events; the ticks used.
    int64_t advanceTrain_nextCount(int64_t cnt);

    // The stepper: lazy (each train brought up to date only at its own
    // events or when another train needs it) or literal (every train moved
    // at every step). Both give identical games; the literal one is kept as
    // the reference.
    void setLiteral(bool literal) { m_literal = literal; }
    bool literal() const { return m_literal; }

    // Checksum of the run state that steers future steps: each train's run
    // of constant acceleration and how far into it the train is.
    uint64_t runStateChecksum() const;

    void setProfiling(bool on) { m_profiling = on; }
    const RunningStats& stats() const { return m_stats; }
    void resetStats() { m_stats = {}; }

private:
    // The run of constant acceleration a train is in, and the ticks of it
    // already made.
    struct Run {
        Running::Motion motion;
        int64_t tau = 0;
        int64_t covered = 0;  // Running::distanceAt(motion, tau), kept with tau
        bool valid = false;
    };

    int64_t& clock();
    int64_t recordTime();
    void fitTables();
    // Forget a train's cached next decision point, its run and its limit.
    void invalidate(int32_t ti);
    // The train's speed limit (Train::getMaxSP_um). The lazy stepper keeps
    // it per train: its inputs (phase, head rail, signal passed, stock,
    // time scale) change only at decision points, which drop it, and
    // between calls, when every train's is dropped. The literal stepper
    // works it out afresh each time, as the reference.
    int64_t limit(int32_t ti);
    // The run for the train's present phase, speed and limit L; costMul is
    // the running cost multiplier (0 braking, 1 steady, 2 accelerating).
    Run& runFor(int32_t ti, int64_t L, int& costMul);
    // The largest step, at most cnt, inside which no train reaches a
    // decision point; 0 when one is at one already.
    int64_t researchNextCount(int64_t cnt);
    // Every placed train through k ticks; true when one reached a decision point.
    bool step(int64_t k);
    // The step bound of one train (at most cnt; 0 when it is at a decision
    // point), remembered in m_iNextCount.
    int64_t boundFor(int32_t ti, int64_t cnt);
    // One train through k ticks; true when it reached a decision point.
    bool advanceOne(int32_t ti, int64_t k);
    // The event pass over every train / one train; true when it changed anything.
    bool eventPass();
    bool eventFor(int32_t ti);
    // A zero-length step changed nothing (or has happened too often at
    // this clock): time must be pushed on.
    bool zeroStepStuck(bool changed);
    // The lazy stepper.
    void schedule(int32_t ti, int64_t tick);
    void scheduleFromNow(int32_t ti);
    bool sync(int32_t ti, int64_t t);
    // Corridors (lazy stepper): a train at steady speed runs across rail
    // ends that decide nothing (Train::plainNextRail) inside its step; the
    // literal stepper stops at each of them. The bound of such a train, past
    // those ends; whether it reaches one of them within k ticks.
    int64_t corridorBound(int32_t ti, int64_t v);
    // Ticks until a train accelerating to its limit reaches it, where
    // nothing is decided (not creeping); 0 when it is not so accelerating.
    int64_t ticksToLimit(int32_t ti);
    // Whether a train reaching its limit c ticks on then reaches a plain
    // rail end by k.
    bool reachesPlainJointPastLimit(int32_t ti, int64_t c, int64_t k);
    bool reachesPlainJoint(int32_t ti, int64_t k);
    // One train through k ticks across the plain rail ends on its way; true
    // when it reached a decision point at the end.
    bool runThrough(int32_t ti, int64_t k);
    void lazyBegin();
    void lazyEnd();
    int64_t lazyNextCount(int64_t cnt);
    bool handleEvent(int32_t ti);
    void count(RunningEventKind kind) { m_kind = kind; }
    // Held trains: one refused at a section, with nothing else to decide
    // until that section is given up, waits out of the heap instead of
    // trying again every kBlockWait ticks; a release wakes it at the tick
    // its next try would have been. One refused at a switch also tries
    // again at its first try of the first timetable slot that sets the
    // switch the other way.
    void park(int32_t ti, int32_t s);
    // Wakes the trains waiting for the sections given up since the last
    // look; `current` is the train whose event pass gave them up (-1 while
    // trains are being moved to the clock), `pass` whether the event pass
    // is on.
    void wakeFreed(int32_t current, bool pass);
    // Before a waiting train is brought up to tick t: its wait set so that
    // it has tried every kBlockWait ticks, and at t tries again (atEnd
    // false; t is a try's tick) or is left as that rhythm has it (atEnd).
    void unpark(int32_t ti, int64_t t, bool atEnd);
    // The event pass over m_eventful, which wakes may lengthen.
    bool lazyEventPass();
    void stopAtPlatform(int32_t ti, int32_t fi, int8_t rule);
    void atRailEnd(int32_t ti);
    void enterRail(int32_t ti, int32_t rb);

    Finance& m_finance;
    GameContext* m_canvas = nullptr;
    RunningHooks* m_hooks = nullptr;
    NullRunningHooks m_noHooks;
    bool m_literal = false;
    bool m_profiling = false;
    RunningStats m_stats;
    std::vector<Run> m_run;
    std::vector<int64_t> m_limit;  // 0: not known
    // Lazy stepper, per rail reference: the rail a plain rail end leads to
    // (Train::plainNextRail) and its length, asked once while the pieces
    // and platforms stay as they were (their version stamps).
    PlainRailEnds m_plainNext;
    uint64_t m_plainPieces = 0, m_plainPlatforms = 0;
    std::vector<uint8_t> m_moved;
    int64_t m_zeroClock = -1;
    int64_t m_zeroSteps = 0;
    // Lazy stepper: the clock each train is up to date at, its next
    // decision point, the heap of those, and scratch lists.
    std::vector<int64_t> m_last;
    std::vector<int64_t> m_next;
    TickQueue m_heap;
    std::vector<int32_t> m_due;
    std::vector<int32_t> m_eventful;
    bool m_lazyReady = false;
    bool m_settling = false;  // lazyEnd bringing every train up to the clock
    // The section each train was last refused at with nothing else to
    // decide (-1 none), the trains waiting for each section, and since when
    // each waits (-1 not waiting).
    std::vector<int32_t> m_refusedAt;
    std::vector<int32_t> m_refusedAtJunction;  // the rail end of that refusal when a junction (-1 not)
    std::vector<std::vector<int32_t>> m_waiting;
    std::vector<int64_t> m_waitingSince;
    int32_t m_parked = 0;
    std::vector<int32_t> m_wokenNow;
    std::vector<int16_t> m_freedScratch;
    RunningEventKind m_kind = RunningEventKind::RailEnd;
};

}  // namespace tetsuro
