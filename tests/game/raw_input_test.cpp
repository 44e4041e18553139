// The host's input bookkeeping: the platform's key numbering to the game's
// key codes, the repeat cap, taps between two frame steps, focus loss, Alt,
// and the direct keys of each state.
#include <gtest/gtest.h>

#include "canvas_fixture.h"
#include "game/game_clock.h"
#include "game/input_state.h"
#include "support/shift_jis.h"

namespace tetsuro {
namespace {

// USB HID usages, as the window system numbers physical keys.
constexpr int kUsageKeypad8 = 96, kUsageUp = 82, kUsageKeypadEnter = 88, kUsageKeypadSlash = 84, kUsageF10 = 67,
              kUsageApostrophe = 52, kUsageMain3 = 32, kUsageZ = 29, kUsageF1 = 58, kUsageKeypad0 = 98,
              kUsageEsc = 41, kUsagePeriod = 55;

TEST(RawInput, PhysicalKeysMapToKeyCodesAndKeypadBits) {
    struct Case {
        int usage, code, bit;
    };
    const Case cases[] = {
        {kUsageKeypad8, 0x48, 8},             // a digit whatever Num Lock says
        {kUsageUp, 0x148, KEYPAD_UP},         // the arrow block
        {kUsageKeypadEnter, 0x11C, KEYPAD_SELECT},
        {kUsageKeypadSlash, 0x135, KEYPAD_SOFT1},
        {kUsageF10, 0x44, KEYPAD_ASTERISK},
        {kUsageApostrophe, 0x28, KEYPAD_ASTERISK},
        {kUsageMain3, 0x04, KEYPAD_POUND},
        {kUsageZ, 0x2C, KEYPAD_SELECT},
        {kUsageF1, 0x3B, 1},
        {kUsageKeypad0, 0x52, 0},
        {kUsageEsc, 0x01, 0},
        {kUsagePeriod, 0x34, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(keyCodeFromUsage(c.usage), c.code) << "usage " << c.usage;
        RawInput in;
        in.keyDown(keyCodeFromUsage(c.usage));
        EXPECT_EQ(in.keypadState(), c.bit < 0 ? 0 : 1 << c.bit) << "usage " << c.usage;
    }
    EXPECT_EQ(keyCodeFromUsage(0), -1);
    EXPECT_EQ(keyCodeFromUsage(-5), -1);
    EXPECT_EQ(keyCodeFromUsage(4000), -1);
}

TEST(RawInput, TapsBetweenFrameStepsAreSeenOnce) {
    RawInput in;
    in.keyDown(keycode::F1);
    in.keyUp(keycode::F1);
    EXPECT_EQ(in.keypadState(), 1 << 1);  // the step still sees the press
    in.frameSeen();
    EXPECT_EQ(in.keypadState(), 0);  // and the release right after it

    // A press already seen is released at once.
    in.keyDown(keycode::F1);
    in.frameSeen();
    in.keyUp(keycode::F1);
    EXPECT_EQ(in.keypadState(), 0);

    // A click between two steps: press at (10, 20), release after a move.
    in.buttonDown(0, 10, 20);
    in.mouseMove(30, 40, true, false);
    in.buttonUp(0, 30, 40);
    EXPECT_EQ(in.mouseL, 1);
    EXPECT_EQ(in.pressLY, 10);
    EXPECT_EQ(in.pressLX, 20);
    in.frameSeen();
    EXPECT_EQ(in.mouseL, -1);
    // A move does not clear a release no step has seen...
    in.mouseMove(31, 41, false, false);
    EXPECT_EQ(in.mouseL, -1);
    in.frameSeen();
    // ...but one after it does.
    in.mouseMove(32, 42, false, false);
    EXPECT_EQ(in.mouseL, 0);
}

TEST(RawInput, RepeatsSaturateFocusLossReleasesAndAltIsIgnored) {
    RawInput in;
    for (int i = 0; i < 300; ++i) in.keyDown(keycode::Enter);
    EXPECT_EQ(in.key[keycode::Enter], 127);
    in.buttonDown(0, 1, 1);
    in.frameSeen();
    in.mouseL = 300;  // held for a while
    in.releaseAll();
    EXPECT_EQ(in.keypadState(), 0);
    EXPECT_EQ(in.mouseL, 0);  // no click follows
    in.frameSeen();
    EXPECT_EQ(in.mouseL, 0);

    in.keyDown(keycode::Z, true);  // Alt+Z belongs to the window system
    EXPECT_EQ(in.keypadState(), 0);
    in.keyDown(keycode::F10, true);  // F10 is a plain key
    EXPECT_EQ(in.keypadState(), 1 << KEYPAD_ASTERISK);
}

TEST(RawInput, ATapBetweenTwoFrameStepsReachesTheFrameStep) {
    test::CanvasFixture f;
    f.toPlay(1);
    f.canvas.input().keyDown(keycode::NumpadPlus);
    f.canvas.input().keyUp(keycode::NumpadPlus);
    for (int i = 0; i < 4; ++i) f.driver.step();
    EXPECT_EQ(f.canvas.m_iCmd, CMD_ASK_SAVE_ON_EXIT);
    EXPECT_EQ(f.canvas.input().keypadState(), 0);
}

struct CountingStates : NullStateHooks {
    int saves = 0, loads = 0;
    CommandResult saveGame(MainCanvas& c) override {
        ++saves;
        return NullStateHooks::saveGame(c);
    }
    CommandResult loadGame(MainCanvas& c) override {
        ++loads;
        return NullStateHooks::loadGame(c);
    }
};

TEST(DirectKeys, FileKeysAndTheNextHourActOnlyInPlay) {
    CountingStates states;
    test::CanvasFixture f(CanvasHooks{nullptr, nullptr, &states});
    f.driver.bootToTitle();
    MainCanvas& c = f.canvas;
    const int64_t atTitle = c.clock();
    EXPECT_TRUE(c.directKey(keycode::S, true));
    EXPECT_TRUE(c.directKey(keycode::F, true));
    EXPECT_TRUE(c.directKey(keycode::Period, false));
    EXPECT_EQ(states.saves, 0);  // the empty boot world never reaches the save
    EXPECT_EQ(states.loads, 0);
    EXPECT_EQ(c.clock(), atTitle);

    f.toPlay(1);
    c.slots().m_sba[SBA_STARTED] = 1;
    EXPECT_FALSE(c.directKey(keycode::S, false));  // S alone is no direct key
    EXPECT_TRUE(c.directKey(keycode::S, true));
    EXPECT_EQ(states.saves, 1);
    EXPECT_EQ(c.message(), SJ(u8"保存できません（未対応）"));
    EXPECT_TRUE(c.directKey(keycode::F, true));
    EXPECT_EQ(states.loads, 1);
    const int64_t hour = clockToHour(c.clock());
    EXPECT_TRUE(c.directKey(keycode::Period, false));
    EXPECT_EQ(c.clock(), (hour + 1) * kTicksPerHour);

    const int8_t func = c.slots().m_sba[SBA_SHOW_FUNC];
    EXPECT_TRUE(c.directKey(keycode::F12, false));
    EXPECT_NE(c.slots().m_sba[SBA_SHOW_FUNC], func);
    EXPECT_TRUE(c.directKey(keycode::Space, false));
    EXPECT_EQ(c.m_iPutChar, 1);
}

}  // namespace
}  // namespace tetsuro
