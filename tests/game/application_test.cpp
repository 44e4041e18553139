// The application object's screen stack.
#include <gtest/gtest.h>

#include "game/application.h"

namespace tetsuro {
namespace {

// A stub screen that counts its timer calls and wheel turns and returns `wait` as its timer
// interval. With `closeOnTick` set, it asks the app to close from inside its own timer.
struct Screen : SurfaceViewEx {
    kvr4q6* app = nullptr;
    int wait = 0, ticks = 0, wheels = 0;
    bool closeOnTick = false;
    int wm_timer() override {
        ++ticks;
        // Asking to close from inside `wm_timer` is the case under test: the app has to pop this
        // screen only after the call returns.
        if (closeOnTick) app->requestClose();
        return wait;
    }
    void wm_MouseMove() override {}
    void wm_MouseWheelDown() override { --wheels; }
    void wm_MouseWheelUp() override { ++wheels; }
    void wm_LButtonDown() override {}
    void wm_LButtonUp() override {}
    void wm_RButtonDown() override {}
    void paint(Graphics&) override {}
};

TEST(Application, ForwardsToTheTopScreenAndPopsOneThatAsksToClose) {
    kvr4q6 app;
    EXPECT_EQ(app.wm_timer(), 300);  // no screen yet
    Screen canvas, list;
    canvas.app = list.app = &app;
    canvas.wait = 50, list.wait = 96;
    app.pushCurrent(&canvas);
    app.pushCurrent(&list);
    canvas.m_bWaitingPaint = 1;  // held while the list is shown
    EXPECT_EQ(app.wm_timer(), 96);
    app.wm_MouseWheelUp();
    EXPECT_EQ(list.wheels, 1);
    // Timer and wheel input reach only the top screen, so the covered canvas never ticks.
    EXPECT_EQ(canvas.ticks, 0);
    list.closeOnTick = true;
    // The closing list's own wait of 96 is still returned on the tick in which it closes. The
    // canvas takes over only after that tick.
    EXPECT_EQ(app.wm_timer(), 96);
    EXPECT_EQ(app.current(), &canvas);
    EXPECT_EQ(app.depth(), 1u);
    // Uncovering the canvas clears the paint flag that was set on it while the list was on top.
    EXPECT_EQ(canvas.m_bWaitingPaint, 0);
    EXPECT_EQ(app.wm_timer(), 50);
}

}  // namespace
}  // namespace tetsuro
