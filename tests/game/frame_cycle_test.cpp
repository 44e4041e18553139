/*
 * These tests drive `MainCanvas` frame by frame through the headless driver on a virtual clock. A
 * recording simulation hook logs each step length and each ended hour that the canvas hands out.
 * They cover how many ticks a frame moves at each frame rate and speed, how steps split at hour,
 * year and fifth-year boundaries, and how simulation waits on painting. They also cover the 500 ms
 * wall-clock yield, re-entry, out-of-memory recovery, pause, speed limits, the close key and boot.
 * Each test or case builds a fresh `Fixture`, so hook state and the clock never carry over between
 * them.
 */
#include <gtest/gtest.h>

#include <new>
#include <vector>

#include "canvas_fixture.h"
#include "game/game_clock.h"

namespace tetsuro {
namespace {

using test::CanvasFixture;

// Records what the simulation step hands to the subsystems.
struct RecordingSimulation : NullSimulationHooks {
    // `steps` gets each tick count passed to `advanceTrain`, in order. `hours` gets each
    // `hourOfDay` passed to `renewPassenger`.
    std::vector<int64_t> steps, hours;
    int putDTCalls = 0;
    bool closeYear = false;
    // With `wall` set, every piece of work moves the virtual wall clock forward by this many
    // milliseconds, so a step looks slow without real waiting.
    int64_t stallMsPerStep = 0;       // advance the fake wall clock per piece
    VirtualClock* wall = nullptr;
    // When set, the next piece calls `nextFrame` and `wm_timer` on this canvas from inside the
    // running step, then clears it, so the re-entry happens once. The -1 defaults show whether the
    // nested calls ran.
    MainCanvas* nested = nullptr;     // re-enter from inside a piece
    int64_t nestedResult = -1;
    int nestedTimer = -1;
    bool throwOnce = false;

    int64_t advanceTrain(MainCanvas& c, int64_t step) override {
        steps.push_back(step);
        // The step is recorded before the throw, and the flag is cleared first, so only the first
        // piece fails.
        if (throwOnce) {
            throwOnce = false;
            throw std::bad_alloc();
        }
        if (wall) wall->advanceMs(stallMsPerStep);
        if (nested) {
            nestedResult = nested->nextFrame(10, true);
            nestedTimer = nested->wm_timer();
            nested = nullptr;
        }
        // The base hook supplies the return value, so the recording changes no game behaviour.
        return NullSimulationHooks::advanceTrain(c, step);
    }
    void renewPassenger(MainCanvas& c, int hourOfDay) override {
        hours.push_back(hourOfDay);
        (void)c;
    }
    // Returning true from `putDT` is how a test makes the year close, which ends the frame on that
    // boundary.
    bool putDT(MainCanvas&) override {
        ++putDTCalls;
        return closeYear;
    }
};

struct Fixture {
    // Members are built in declaration order, so `sim` already exists when `f` passes its address
    // in `CanvasHooks`.
    RecordingSimulation sim;
    CanvasFixture f{CanvasHooks{&sim, nullptr, nullptr}};
};

TEST(FrameCycle, TicksPerFrameFollowRateAndSpeed) {
    struct Case {
        int fps, speed;
        int64_t ticksPerFrame;
    };
    // The cases fit ticks per frame = (60 / fps) × 2^(speed − 1). For example, 15 fps at speed 3
    // gives 4 × 4 = 16, and speed 22 at 60 fps gives 2^21.
    const Case cases[] = {{60, 1, 1}, {60, 5, 16}, {30, 1, 2}, {15, 1, 4}, {15, 3, 16}, {60, 22, 1 << 21}};
    for (const auto& c : cases) {
        Fixture x;
        x.f.toPlay(c.speed, c.fps);
        x.f.canvas.slots().m_sba[SBA_TIME_SCALE] = 1;  // let the speed stand
        // `ticksOverFrames` starts at a frame boundary, so 8 frames must move exactly 8 times the
        // per-frame ticks.
        EXPECT_EQ(x.f.ticksOverFrames(8), 8 * c.ticksPerFrame) << c.fps << " fps, speed " << c.speed;
    }
}

// With an exact timer every 60 fps frame is one tick: speeds 0 and -1 carry
// the fraction instead of freezing.
TEST(FrameCycle, SlowSpeedsCarryTheFraction) {
    struct Case {
        int speed;
        int64_t ticksIn16Frames;
    };
    // At 60 fps, speed 0 is half a tick per frame and speed −1 a quarter. So 16 frames move 8 and
    // 4 ticks, not zero.
    for (const auto& c : {Case{0, 8}, Case{-1, 4}}) {
        Fixture x;
        x.f.toPlay(c.speed);
        EXPECT_EQ(x.f.ticksOverFrames(16), c.ticksIn16Frames) << "speed " << c.speed;
    }
}

TEST(FrameCycle, SameRunWhateverTheFrameRate) {
    auto run = [](int fps) {
        Fixture x;
        x.f.toPlay(3, fps);
        x.f.canvas.slots().m_la[LA_CLOCK] = kNewGameClock;
        x.sim.hours.clear();
        // The clock limit makes every rate stop on the same tick. At speed 3 a 15 fps frame moves
        // 16 ticks against 4 at 60 fps, so without the limit the last frame could overshoot by
        // different amounts.
        const int64_t target = x.f.canvas.clock() + 3 * kTicksPerHour;
        x.f.canvas.setClockLimit(target);
        x.f.driver.runUntil([&] { return x.f.canvas.clock() >= target; }, 1000000);
        return std::make_pair(x.f.canvas.clock(), x.sim.hours);
    };
    EXPECT_EQ(run(60), run(15));
    EXPECT_EQ(run(60), run(30));
}

TEST(FrameCycle, StepCrossingAnHourStopsOnItAndRunsHourlyEvents) {
    Fixture x;
    x.f.toPlay(1);
    auto& c = x.f.canvas;
    c.slots().m_la[LA_CLOCK] = 5 * kTicksPerHour - 100;  // 04:59:58.33
    x.sim.steps.clear();
    x.sim.hours.clear();
    // The first argument is a tick budget and the result is the number of ticks actually run. Here
    // all 300 run, split at the hour into 100 + 200.
    EXPECT_EQ(c.nextFrame(300, true), 300);
    ASSERT_EQ(x.sim.steps.size(), 2u);
    EXPECT_EQ(x.sim.steps[0], 100);  // ends exactly on the hour
    EXPECT_EQ(x.sim.steps[1], 200);  // and the frame goes on
    ASSERT_EQ(x.sim.hours.size(), 1u);
    EXPECT_EQ(x.sim.hours[0], 4);  // the hour just ended
    EXPECT_EQ(c.clock(), 5 * kTicksPerHour + 200);
}

TEST(FrameCycle, YearCloseAndFifthYearEndEndTheFrame) {
    {
        Fixture x;
        x.f.toPlay(1);
        auto& c = x.f.canvas;
        c.slots().m_la[LA_CLOCK] = 7 * kTicksPerHour - 10;
        x.sim.closeYear = true;
        // The budget is five hours, but the frame stops after the 10 ticks that reach hour 7,
        // because `putDT` reported a year close. The in-step flag is cleared again afterwards.
        EXPECT_EQ(c.nextFrame(5 * kTicksPerHour, true), 10);
        EXPECT_EQ(c.clock(), 7 * kTicksPerHour);
        EXPECT_EQ(c.m_bNextFrame, 0);
    }
    {
        Fixture x;
        x.f.toPlay(1);
        auto& c = x.f.canvas;
        c.slots().m_la[LA_CLOCK] = kFifthYearEndClock - 10;
        // Reaching `kFifthYearEndClock` stops the frame on that tick even without a year close
        // from `putDT`.
        EXPECT_EQ(c.nextFrame(5 * kTicksPerHour, true), 10);
        EXPECT_EQ(c.clock(), kFifthYearEndClock);
    }
}

TEST(FrameCycle, NoSimulationUntilThePreviousStepWasPainted) {
    Fixture x;
    x.f.toPlay(1);
    auto& c = x.f.canvas;
    x.f.driver.setSurface(nullptr);
    // Take the paint away from the driver: the request stays pending.
    x.f.clock.advanceMs(17);
    const int64_t before = c.clock();
    // The first timer runs a step and asks for a paint. Then the test takes that request from the
    // host, so nothing paints.
    c.wm_timer();
    EXPECT_TRUE(c.isPaintPending());
    ASSERT_TRUE(x.f.host.takePendingPaint());
    const int64_t after = c.clock();
    EXPECT_GT(after, before);
    for (int i = 0; i < 5; ++i) {
        x.f.clock.advanceMs(17);
        // While the paint is pending, each timer returns 50 and leaves the clock where it was.
        EXPECT_EQ(c.wm_timer(), 50);
    }
    EXPECT_EQ(c.clock(), after);
    RecordingGraphics g;
    c.paint(g);
    // One paint locks the graphics once and clears the pending request. After that, the next timer
    // runs simulation again.
    EXPECT_EQ(g.locks, 1);
    EXPECT_FALSE(c.isPaintPending());
    x.f.clock.advanceMs(17);
    c.wm_timer();
    EXPECT_GT(c.clock(), after);
}

// A paint that arrives while a step runs is only noted; the cycle must ask
// again or the game would wait for it forever.
TEST(FrameCycle, LostPaintIsRequestedAgain) {
    Fixture x;
    x.f.toPlay(1);
    auto& c = x.f.canvas;
    x.f.clock.advanceMs(17);
    c.wm_timer();
    ASSERT_TRUE(x.f.host.takePendingPaint());
    // Setting `m_bNextFrame` by hand imitates a step in progress. The paint is then only noted: it
    // locks nothing and leaves the request pending.
    c.m_bNextFrame = 1;  // the paint arrives during a step
    RecordingGraphics g;
    c.paint(g);
    c.m_bNextFrame = 0;
    EXPECT_EQ(g.locks, 0);
    EXPECT_TRUE(c.isPaintPending());
    // The request has to clear within 200 driver steps, which only happens if the cycle asks for
    // the paint again.
    x.f.driver.runUntil([&] { return !c.isPaintPending(); }, 200);
    EXPECT_FALSE(c.isPaintPending());
}

TEST(FrameCycle, FiveHundredMillisecondRuleYieldsToPainting) {
    Fixture x;
    x.f.toPlay(1);
    auto& c = x.f.canvas;
    x.sim.wall = &x.f.clock;
    x.sim.stallMsPerStep = 300;  // each piece takes 300 ms of wall time
    x.sim.steps.clear();
    // This sets the last paint to now, so the 500 ms rule counts from here. Each piece stalls 300
    // ms, so after two pieces the wall clock is 600 ms past the paint and the frame stops short of
    // its budget.
    c.m_dwPaintTime = x.f.clock.nowMs();
    const int64_t done = c.nextFrame(10 * kTicksPerHour, false);
    EXPECT_EQ(x.sim.steps.size(), 2u);  // 0 ms, 300 ms: stop at 600 ms
    EXPECT_LT(done, 10 * kTicksPerHour);
    // Without the rule (nextHour) the work runs to the end.
    x.sim.steps.clear();
    // `nextHour` runs on to the next hour boundary whatever wall time the pieces take.
    c.nextHour();
    EXPECT_EQ(c.clock() % kTicksPerHour, 0);
}

TEST(FrameCycle, ReentryFromAModalLoopIsHeldOff) {
    Fixture x;
    x.f.toPlay(1);
    auto& c = x.f.canvas;
    x.sim.nested = &c;
    x.f.clock.advanceMs(17);
    c.wm_timer();
    // A nested `nextFrame` during a running step advances nothing, and the nested `wm_timer`
    // returns 16 instead of stepping.
    EXPECT_EQ(x.sim.nestedResult, 0);
    EXPECT_EQ(x.sim.nestedTimer, 16);
}

TEST(FrameCycle, OutOfMemoryInAStepIsReportedAndTheGameGoesOn) {
    Fixture x;
    x.f.toPlay(1);
    auto& c = x.f.canvas;
    // The first piece throws `std::bad_alloc`. The two driver steps have to report exactly one
    // message and leave both the timer and step flags at 0, so later steps move the clock again.
    x.sim.throwOnce = true;
    x.f.driver.step();
    x.f.driver.step();
    ASSERT_EQ(x.f.host.messages.size(), 1u);
    EXPECT_NE(x.f.host.messages[0].find("メモリが足りません"), std::string::npos);
    EXPECT_EQ(c.m_bWM_TIMER, 0);
    EXPECT_EQ(c.m_bNextFrame, 0);
    const int64_t before = c.clock();
    for (int i = 0; i < 10; ++i) x.f.driver.step();
    EXPECT_GT(c.clock(), before);
}

TEST(FrameCycle, PauseHoldsTheClockAndNextHourStepsOverIt) {
    Fixture x;
    x.f.toPlay(5);
    auto& c = x.f.canvas;
    // `changeStop` toggles `SBA_PAUSED`. While it is set, 20 driver steps leave the clock
    // unchanged.
    c.changeStop();
    EXPECT_EQ(c.slots().m_sba[SBA_PAUSED], 1);
    const int64_t before = c.clock();
    for (int i = 0; i < 20; ++i) x.f.driver.step();
    EXPECT_EQ(c.clock(), before);
    c.nextHour();
    // `nextHour` still moves a paused game to the next hour boundary. For example, a clock 40
    // ticks into hour 9 goes to the start of hour 10, and the game stays paused.
    EXPECT_EQ(c.clock(), (before / kTicksPerHour + 1) * kTicksPerHour);
    EXPECT_EQ(c.slots().m_sba[SBA_PAUSED], 1);
    c.changeStop();
    EXPECT_EQ(c.slots().m_sba[SBA_PAUSED], 0);
}

TEST(FrameCycle, SpeedLimitsFollowTheTimeScale) {
    struct Case {
        int timeScale, lowest;
    };
    // The lowest reachable speed depends on the time scale: 6 gives 2, 5 gives 1, and 1 or 3 give
    // −1. 40 presses are more than enough to reach each floor.
    for (const auto& k : {Case{6, 2}, Case{5, 1}, Case{1, -1}, Case{3, -1}}) {
        Fixture x;
        x.f.toPlay(10);
        auto& s = x.f.canvas.slots().m_sba;
        s[SBA_TIME_SCALE] = int8_t(k.timeScale);
        for (int i = 0; i < 40; ++i) x.f.canvas.downSpeed();
        EXPECT_EQ(s[SBA_GAME_SPEED], k.lowest) << "time scale " << k.timeScale;
    }
    Fixture x;
    x.f.toPlay(20);
    for (int i = 0; i < 10; ++i) x.f.canvas.upSpeed();
    // From 20, ten `upSpeed` presses stop at 22, the top speed.
    EXPECT_EQ(x.f.canvas.slots().m_sba[SBA_GAME_SPEED], 22);
}

// A corrupt speed byte must not shift by a negative or huge amount.
TEST(FrameCycle, CorruptSpeedIsClamped) {
    Fixture x;
    x.f.toPlay(1);
    x.f.canvas.slots().m_sba[SBA_GAME_SPEED] = 100;
    // Speed 100 is treated as 22, giving the 2^21 ticks per 60 fps frame of the top valid speed.
    EXPECT_EQ(x.f.ticksOverFrames(1), int64_t(1) << 21);
}

// Changing the frame rate must not make game time jump.
TEST(FrameCycle, FrameRateChangeIsRebased) {
    Fixture x;
    x.f.toPlay(1, 60);
    auto& c = x.f.canvas;
    c.slots().m_sba[SBA_FPS] = 15;  // written directly, as a menu or a load would
    const int64_t before = c.clock();
    x.f.driver.step();
    x.f.driver.step();
    // After the rate changes from 60 to 15 fps, two steps may move at most 4 ticks. After that, 4
    // frames at 15 fps and speed 1 move 4 × 4 = 16.
    EXPECT_LE(c.clock() - before, 4);
    EXPECT_EQ(x.f.ticksOverFrames(4), 16);
}

TEST(FrameCycle, BankruptcyEndsPlay) {
    Fixture x;
    x.f.toPlay(1);
    auto& c = x.f.canvas;
    c.m_iCapitalState = 5;
    x.f.driver.step();
    x.f.driver.step();
    // Capital state 5 moves on to 6 and shows a message whose wait is −1, and play goes on until
    // that message is cleared.
    EXPECT_EQ(c.m_iCapitalState, 6);
    EXPECT_EQ(c.messageWait(), -1);
    EXPECT_EQ(c.state(), STATE_PLAY);
    c.clearMessage();  // the player dismisses it
    x.f.driver.step();
    x.f.driver.step();
    EXPECT_EQ(c.state(), STATE_TITLE);
}

TEST(FrameCycle, CloseKeyAsksToSaveInPlayAndClosesOnSecondPress) {
    Fixture x;
    x.f.toPlay(1);
    auto& c = x.f.canvas;
    // Each press holds the key over two driver steps and releases it over two more. The first
    // press asks to save and the second one terminates the host.
    auto press = [&] {
        c.input().keyDown(keycode::NumpadPlus);
        x.f.driver.step();
        x.f.driver.step();
        c.input().keyUp(keycode::NumpadPlus);
        x.f.driver.step();
        x.f.driver.step();
    };
    press();
    EXPECT_FALSE(x.f.host.terminated);
    EXPECT_EQ(c.m_iCmd, CMD_ASK_SAVE_ON_EXIT);
    EXPECT_EQ(c.messageWait(), -1);
    press();
    EXPECT_TRUE(x.f.host.terminated);
}

TEST(FrameCycle, SavingIsRefusedOutsidePlay) {
    CanvasFixture f;
    f.driver.bootToTitle();
    EXPECT_EQ(f.canvas.state(), STATE_TITLE);
    // Saving is refused at the title and allowed once a game has started.
    EXPECT_FALSE(f.canvas.canSave());
    f.canvas.startEmptyGame();
    EXPECT_TRUE(f.canvas.canSave());
}

TEST(FrameCycle, BootWaitsForAWindowSize) {
    VirtualClock clock;
    RecordingHost host;
    // This canvas gets no fixture boot, so the tests see the raw start: before a window size, the
    // timer returns 50 and the state stays at boot.
    MainCanvas c(host, clock, gameContext());
    EXPECT_EQ(c.wm_timer(), 50);
    EXPECT_EQ(c.state(), STATE_BOOT);
    c._wm_size(480, 640);
    // Once a size is set, one timer moves the state to resource loading and the next reaches the
    // title with 60 fps and 8 dia lines as defaults.
    c.wm_timer();
    EXPECT_EQ(c.state(), STATE_LOAD_RESOURCE);
    c.wm_timer();
    EXPECT_EQ(c.state(), STATE_TITLE);
    EXPECT_EQ(c.slots().m_sba[SBA_FPS], 60);
    EXPECT_EQ(c.slots().m_sba[SBA_DIA_LINES], 8);
}

TEST(FrameCycle, TimersCountDownAtMostOneSecondPerFrame) {
    Fixture x;
    x.f.toPlay(1);
    auto& c = x.f.canvas;
    c.putMsg(J_String(), 5000);
    x.f.clock.advanceMs(60000);  // a long stall
    // A 60 s stall takes only 1000 ms off the 5000 ms message wait in one step.
    x.f.driver.step();
    EXPECT_EQ(c.messageWait(), 4000);
}

}  // namespace
}  // namespace tetsuro
