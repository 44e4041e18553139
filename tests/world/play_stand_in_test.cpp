// The play stand-in on the shuttle example, driven headless with scripted
// keys as a player would press them in the window.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "example_files.h"
#include "game/slots.h"
#include "map/map_controller.h"
#include "rail/rail_store.h"
#include "support/connector.h"
#include "support/shift_jis.h"
#include "trains/train_spec.h"
#include "ui/graphics_soft.h"
#include "world/headless_world.h"
#include "world/world_file.h"

namespace tetsuro {
namespace {

struct Shuttle {
    std::unique_ptr<HeadlessWorld> w;
    Shuttle() {
        Connector::setResourceDir(TETSURO_RESOURCE_DIR);
        const WorldParseResult p = parseWorldFile(test_files::readExampleFile("shuttle.json"));
        EXPECT_TRUE(p.ok) << p.error;
        WorldBuildResult built;
        HeadlessGameOptions opt;
        opt.width = 854, opt.height = 480;
        w = buildWorldStaged(p.desc, opt, built);
        EXPECT_TRUE(w) << built.error;
        w->world().makeCurrent();
        w->world().stateHooks().enterPlay(canvas());
    }
    MainCanvas& canvas() { return w->canvas(); }
    HeadlessDriver& driver() { return w->game().driver(); }
    RecordingHost& host() { return w->game().host(); }
    int speed() { return canvas().slots().m_sba[SBA_GAME_SPEED]; }
    // A key tapped now (down and up before the next frame step), then frames
    // for the given milliseconds of wall time.
    void tap(int code, int64_t thenMs = 100) {
        const int64_t t = w->game().clock().nowMs();
        driver().schedule({t, ScriptedInput::KeyDown, code});
        driver().schedule({t, ScriptedInput::KeyUp, code});
        runMs(thenMs);
    }
    void runMs(int64_t ms) {
        const int64_t until = w->game().clock().nowMs() + ms;
        driver().runUntil([&] { return w->game().clock().nowMs() >= until; }, 1 << 20);
    }
};

TEST(PlayStandIn, EntersPlayInTheMapViewWithTheWholeTrackShown) {
    Shuttle s;
    MainCanvas& c = s.canvas();
    EXPECT_EQ(c.state(), STATE_PLAY);
    EXPECT_EQ(c.slots().m_sba[SBA_VIEW_MODE], 1);
    EXPECT_EQ(s.speed(), c.slots().m_sba[SBA_TIME_SCALE]);
    const MapView v = s.w->world().map().view();
    // Track from x 10000 to 30000 dm at y 5000: both ends on screen...
    for (int64_t x : {10000, 30000}) {
        EXPECT_GE(v.getSXfromRX(x), 0);
        EXPECT_LT(v.getSXfromRX(x), v.width);
        EXPECT_GE(v.getSYfromRY(5000), 0);
        EXPECT_LT(v.getSYfromRY(5000), v.height);
    }
    // ...and the first nearer zoom loses one of them: this is the largest.
    const int16_t scale = c.slots().m_swa[SWA_VIEW_SCALE];
    bool nearerFound = false;
    for (int16_t k = int16_t(scale - 1); k >= 1 && !nearerFound; --k) {
        c.slots().m_swa[SWA_VIEW_SCALE] = k;
        s.w->world().map().renewBlockSize(0);
        const MapView nearer = s.w->world().map().view();
        if (nearer.blockSize <= v.blockSize) continue;
        nearerFound = true;
        const bool bothShown = nearer.getSXfromRX(10000) >= 0 && nearer.getSXfromRX(30000) < nearer.width;
        EXPECT_FALSE(bothShown) << "scale " << k;
    }
    EXPECT_TRUE(nearerFound);
}

TEST(PlayStandIn, FunctionKeysChangeSpeedPauseAndZoom) {
    Shuttle s;
    MainCanvas& c = s.canvas();
    ASSERT_EQ(s.speed(), 5);
    s.tap(keycode::F3);
    EXPECT_EQ(s.speed(), 6);
    EXPECT_EQ(c.message(), SJ(u8"ゲームスピード:6"));
    s.tap(keycode::F2);
    s.tap(keycode::F2);
    EXPECT_EQ(s.speed(), 4);

    // Paused, the clock stands through ten seconds of frames.
    s.tap(keycode::F1);
    EXPECT_EQ(c.slots().m_sba[SBA_PAUSED], 1);
    const int64_t stopped = c.clock();
    s.runMs(10000);
    EXPECT_EQ(c.clock(), stopped);
    s.tap(keycode::F1, 1000);
    EXPECT_GT(c.clock(), stopped);

    const int32_t bs = s.w->world().map().blockSize();
    s.tap(keycode::F4);
    const int32_t nearer = s.w->world().map().blockSize();
    EXPECT_GT(nearer, bs);
    s.tap(keycode::F5);
    EXPECT_LT(s.w->world().map().blockSize(), nearer);

    // The arrows move the view by a quarter of it.
    const MapView v = s.w->world().map().view();
    const int32_t cy = c.slots().m_sdwa[SDWA_VIEW_Y], cx = c.slots().m_sdwa[SDWA_VIEW_X];
    s.tap(keycode::Up);
    EXPECT_EQ(c.slots().m_sdwa[SDWA_VIEW_Y], cy + (v.height / 4) * v.ms / v.blockSize);
    s.tap(keycode::Left);
    EXPECT_EQ(c.slots().m_sdwa[SDWA_VIEW_X], cx - (v.width / 4) * v.ms / v.blockSize);

    s.tap(keycode::F6);
    EXPECT_EQ(c.slots().m_sba[SBA_VIEW_MODE], 0);
    s.tap(keycode::F6);
    EXPECT_EQ(c.slots().m_sba[SBA_VIEW_MODE], 1);
}

TEST(PlayStandIn, ShiftWheelChangesSpeedAndShiftMiddleButtonPauses) {
    Shuttle s;
    MainCanvas& c = s.canvas();
    const int64_t t = s.w->game().clock().nowMs();
    s.driver().schedule({t, ScriptedInput::Shift, 1});
    s.driver().schedule({t, ScriptedInput::WheelDown});
    s.driver().schedule({t, ScriptedInput::MButtonDown});
    s.driver().schedule({t, ScriptedInput::MButtonUp});
    s.runMs(100);
    EXPECT_EQ(s.speed(), 6);
    EXPECT_EQ(c.slots().m_sba[SBA_PAUSED], 1);
}

TEST(PlayStandIn, CloseAsksToSaveAndTheFailingSaveKeepsTheGame) {
    Shuttle s;
    MainCanvas& c = s.canvas();
    EXPECT_FALSE(c.wm_destroy());
    EXPECT_EQ(c.message(), SJ(u8" 保存しますか？"));
    // Yes: the save entry fails until the save format exists; the game goes on.
    s.tap(keycode::Enter);
    EXPECT_FALSE(s.host().terminated);
    EXPECT_EQ(c.m_iCmd, 0);
    EXPECT_EQ(c.message(), SJ(u8"保存できません（未対応）"));
    const int64_t before = c.clock();
    s.runMs(1000);
    EXPECT_GT(c.clock(), before);
    // Asked again, a second close request closes.
    EXPECT_FALSE(c.wm_destroy());
    EXPECT_TRUE(c.wm_destroy());
}

TEST(PlayStandIn, YesWithASaveThatWorksSavesAndCloses) {
    Shuttle s;
    int saves = 0;
    s.w->world().stateHooks().setSaveEntry([&](MainCanvas&) {
        ++saves;
        return CommandResult::accepted(0);
    });
    EXPECT_FALSE(s.canvas().wm_destroy());
    s.tap(keycode::Enter);
    EXPECT_EQ(saves, 1);
    EXPECT_TRUE(s.host().terminated);
}

TEST(PlayStandIn, CatalogueReloadKeepsEveryTypeInUse) {
    Shuttle s;
    MainCanvas& c = s.canvas();
    const size_t types = TrainSpec::catalogue().size();
    ASSERT_GT(types, 0u);
    // A resource folder whose catalogue lists no types: the shuttle's train
    // would lose its type, so the old catalogue stays.
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "tetsuro-empty-catalogue";
    std::filesystem::create_directories(dir / "train");
    std::ofstream(dir / "train" / "list.txt") << "";
    Connector::setResourceDir(dir.string());
    EXPECT_TRUE(c.directKey(keycode::R, true));
    EXPECT_EQ(TrainSpec::catalogue().size(), types);
    EXPECT_EQ(c.message(), SJ(u8"使用中の車両がない車両データは読み込めません"));
    // A folder that cannot be read at all: refused as a failed read.
    Connector::setResourceDir((dir / "missing").string());
    EXPECT_TRUE(c.directKey(keycode::R, true));
    EXPECT_EQ(TrainSpec::catalogue().size(), types);
    EXPECT_EQ(c.message(), TrainSpec::failureMessage());
    // The real catalogue again: taken.
    Connector::setResourceDir(TETSURO_RESOURCE_DIR);
    c.clearMessage();
    EXPECT_TRUE(c.directKey(keycode::R, true));
    EXPECT_EQ(TrainSpec::catalogue().size(), types);
    EXPECT_EQ(c.message().length(), 0);
    std::filesystem::remove_all(dir);
}

TEST(PlayStandIn, StatusLineShowsDateSpeedAndPause) {
    Shuttle s;
    MainCanvas& c = s.canvas();
    Graphics_Soft g(480, 854);
    s.driver().setSurface(&g);
    s.tap(keycode::F1, 50);
    c.requestPaint();
    s.runMs(100);
    // Text was drawn on the black background.
    size_t lit = 0;
    for (uint32_t p : g.pixels()) lit += (p & 0xFFFFFF) != 0;
    EXPECT_GT(lit, 200u);
    s.driver().setSurface(nullptr);
}

}  // namespace
}  // namespace tetsuro
