/*
 * Drives the play screen of a world loaded from a file: number keys, middle button and wheel
 * change stop, speed, zoom and view, arrows pan, and a status block shows date, time, speed, pause
 * and any message. WorldStateHooks skips the title once the world's game has started, then centres
 * the view and scales it so the track's bounding box fits. State lives in the canvas's slot arrays
 * (view mode, speed, scale, view and track positions). Methods that touch the world take its
 * activate() scope first and hold it to the end. Save and load go to the set callbacks, else to
 * the fallback hooks, and a catalogue reload rolls back on failure.
 */
#include "world/play_stand_in.h"

#include <algorithm>
#include <climits>

#include "city/date_texts.h"
#include "game/game_clock.h"
#include "game/graphics.h"
#include "game/main_canvas.h"
#include "map/map.h"
#include "map/map_controller.h"
#include "rail/rail_store.h"
#include "trains/train_spec.h"
#include "trains/train_store.h"
#include "support/shift_jis.h"
#include "ui/canvas_fonts.h"
#include "world/world.h"

namespace tetsuro {

namespace {

// True only for event code 1, so repeats and presses already marked 2 are ignored.
bool fresh(const MainCanvas& c, int key) { return c.keys().event(key) == 1; }
// A press or one of its repeats.
bool pressOrRepeat(const MainCanvas& c, int key) {
    const int e = c.keys().event(key);
    return e == 1 || e == 2;
}

void switchView(MainCanvas& c) {
    auto& mode = c.slots().m_sba[SBA_VIEW_MODE];
    // A mode whose low three bits are 1 goes to 0 and any other mode goes to 1, so the key toggles
    // between the two views.
    mode = (mode & 7) == 1 ? 0 : 1;
    c.requestPaint();
}

// The zoom per notch grows with the scale: scales 1 to 7 give 1, scale 16 gives 3.
int32_t zoomStep(const MainCanvas& c) { return c.slots().m_swa[SWA_VIEW_SCALE] / 8 + 1; }

struct Box {
    // Starts inverted so the first add sets all four edges, and empty() tells whether any point
    // came in.
    int64_t y0 = INT64_MAX, x0 = INT64_MAX, y1 = INT64_MIN, x1 = INT64_MIN;
    bool empty() const { return y0 > y1; }
    void add(int64_t y, int64_t x) {
        y0 = std::min(y0, y), y1 = std::max(y1, y);
        x0 = std::min(x0, x), x1 = std::max(x1, x);
    }
};

Box trackBox() {
    Box b;
    // Both ends of each valid rail piece widen the box; invalid slots are skipped.
    for (int32_t n = 0; n < Rail::size(); ++n) {
        if (!Rail::isValid(n)) continue;
        b.add(Rail::m_iFY[n], Rail::m_iFX[n]);
        b.add(Rail::m_iTY[n], Rail::m_iTX[n]);
    }
    return b;
}

bool shows(const MapView& v, const Box& b) {
    for (int64_t y : {b.y0, b.y1})
        for (int64_t x : {b.x0, b.x1}) {
            // A single corner outside the screen rectangle makes the whole box count as not shown.
            const int64_t sy = v.getSYfromRY(y), sx = v.getSXfromRX(x);
            if (sy < 0 || sy >= v.height || sx < 0 || sx >= v.width) return false;
        }
    return true;
}

}  // namespace

void checkFunctionKey(MainCanvas& c, MapController& map, int) {
    if (fresh(c, KEY_DIGIT0 + 1)) c.changeStop();
    if (fresh(c, KEY_DIGIT0 + 2)) c.downSpeed();
    if (fresh(c, KEY_DIGIT0 + 3)) c.upSpeed();
    if (pressOrRepeat(c, KEY_DIGIT0 + 4)) {
        map.zoom(-1);
        c.requestPaint();
    }
    if (pressOrRepeat(c, KEY_DIGIT0 + 5)) {
        map.zoom(1);
        c.requestPaint();
    }
    if (fresh(c, KEY_DIGIT0 + 6)) switchView(c);

    const bool shift = c.host().shiftDown();
    RawInput& in = c.input();
    if (in.mouseM == 1) {
        // Marked 2 so one click acts once: with shift it changes stop, else it switches view.
        in.mouseM = 2;
        if (shift) c.changeStop();
        else switchView(c);
    }
    // One step per wheel notch; up is slower or nearer.
    while (c.m_iMouseWheel != 0) {
        const bool up = c.m_iMouseWheel > 0;
        // The count is used up one notch at a time, so three notches give three separate steps.
        c.m_iMouseWheel += up ? -1 : 1;
        if (shift) {
            if (up) c.downSpeed();
            else c.upSpeed();
        } else {
            map.zoom(up ? -zoomStep(c) : zoomStep(c));
            c.requestPaint();
        }
    }
}

void drawPlayStatus(MainCanvas& c, Graphics& g, const ui::CanvasFonts& fonts, bool clear) {
    if (clear) {
        g.setColor(0);
        g.fillRect(0, 0, c.getWidth(), c.getHeight());
    }
    // The clear happens in any state; text is drawn only in play and once the fonts are ready.
    if (c.state() != STATE_PLAY || !fonts.ready()) return;
    const DJFont& f = fonts.medium();
    const auto& sba = c.slots().m_sba;
    const GameDateTime t = clockToDateTime(c.clock());
    J_String when = dateLine(t);
    when += " ";
    when += timeLine(t, fonts.getTextWidth(c));
    J_String speed = SJ(u8"ゲームスピード:");
    speed += int(sba[SBA_GAME_SPEED]);
    if (sba[SBA_PAUSED] > 0) {
        speed += "  ";
        speed += SJ(u8"停止");
    }
    // Lines are stacked one font height plus 4 pixels apart, from 4 pixels off the top-left
    // corner.
    const int64_t line = f.getHeight() + 4;
    g.setFont(&f);
    g.setColor(Graphics::getColorOfRGB(255, 255, 255));
    g.drawString(when, 4, 4);
    g.drawString(speed, 4, 4 + line);
    // The message line shows only while its wait is running and it has text.
    if (c.messageWait() != 0 && c.message().length() != 0) {
        g.setColor(Graphics::getColorOfRGB(255, 255, 0));
        g.drawString(c.message(), 4, 4 + 2 * line);
    }
}

void WorldStateHooks::stateLogic(MainCanvas& c, int state, int) {
    // A world built from a file has its game: the title has nothing to ask.
    if (state == STATE_TITLE && c.slots().m_sba[SBA_STARTED] != 0 && c.m_iCapitalState < 5) enterPlay(c);
}

void WorldStateHooks::enterPlay(MainCanvas& c) {
    // Taken first and held to the end of the call, so the slot and map work below runs against
    // this world.
    auto scope = m_world.activate();
    auto& sba = c.slots().m_sba;
    auto& swa = c.slots().m_swa;
    auto& sdwa = c.slots().m_sdwa;
    c.setState(STATE_PLAY);
    sba[SBA_VIEW_MODE] = 1;
    // Play starts at the world's own time scale.
    sba[SBA_GAME_SPEED] = sba[SBA_TIME_SCALE];
    // At least 1, so an unset mesh size still gives a nonzero map extent.
    const int64_t ms = std::max<int>(swa[SWA_MESH_SIZE], 1);
    Box box = trackBox();
    // With no track the whole map is framed: 200 by 300 meshes of size 100 give a box from (0, 0)
    // to (20000, 30000).
    if (box.empty()) {
        box.add(0, 0);
        box.add(int64_t(Map::m_my.get()) * ms, int64_t(Map::m_mx.get()) * ms);
    }
    const int32_t cy = int32_t((box.y0 + box.y1) / 2), cx = int32_t((box.x0 + box.x1) / 2);
    // The track cursor at the centre, so a zoom keeps the centre in place.
    sdwa[SDWA_TRACK_Y] = cy;
    sdwa[SDWA_TRACK_X] = cx;
    MapController& map = m_world.map();
    // Scale rises from 1, each try renewing the block size and recentring, until all four box
    // corners show; the smallest fitting scale is kept, and if none fits the scale stays at 32767.
    for (int32_t scale = 1; scale <= 32767; ++scale) {
        swa[SWA_VIEW_SCALE] = int16_t(scale);
        map.renewBlockSize(0);
        sdwa[SDWA_VIEW_Y] = cy;
        sdwa[SDWA_VIEW_X] = cx;
        if (shows(map.view(), box)) break;
    }
    // The 3D view gets the same centre scaled by 1000.
    c.slots().m_la[LA_VIEW3D_Y] = int64_t(cy) * 1000;
    c.slots().m_la[LA_VIEW3D_X] = int64_t(cx) * 1000;
    c.wm_size();
    c.requestPaint();
}

void WorldStateHooks::keyMain(MainCanvas& c, int ms) {
    auto scope = m_world.activate();
    if (c.m_iCmd == CMD_ASK_SAVE_ON_EXIT) {
        // The exit question until the yes/no window exists: select is yes,
        // cancel is no.
        if (fresh(c, KEY_SELECT)) {
            // Marked 2 so nothing later in this frame sees it as a fresh press.
            c.keys().setEvent(KEY_SELECT, 2);
            c.m_iCmd = 0;
            c.clearMessage();
            // The game ends only if the save succeeds; a failed save leaves play running.
            if (c.saveGame()) c.terminate();
            c.requestPaint();
        } else if (fresh(c, KEY_CANCEL)) {
            c.keys().setEvent(KEY_CANCEL, 2);
            c.m_iCmd = 0;
            c.clearMessage();
            c.requestPaint();
        }
        return;
    }
    MapController& map = m_world.map();
    checkFunctionKey(c, map, ms);
    // The arrows move the view by a quarter of it (the map cursor takes them
    // when it lands).
    const MapView v = map.view();
    // Both held at 1 or more so the step below never divides by zero.
    const int64_t mesh = std::max(v.ms, 1), bs = std::max(v.blockSize, 1);
    auto& sdwa = c.slots().m_sdwa;
    // A quarter of the screen in pixels turned into map units: width 800, mesh 100 and block size
    // 20 give 200 * 100 / 20 = 1000.
    const int64_t dy = int64_t(v.height / 4) * mesh / bs, dx = int64_t(v.width / 4) * mesh / bs;
    auto move = [&](int key, int slot, int64_t d) {
        if (!pressOrRepeat(c, key)) return;
        // Clamped to the int32 range so panning far cannot overflow the slot.
        sdwa[slot] = int32_t(std::clamp<int64_t>(sdwa[slot] + d, INT32_MIN, INT32_MAX));
        c.requestPaint();
    };
    move(KEY_UP, SDWA_VIEW_Y, dy);
    move(KEY_DOWN, SDWA_VIEW_Y, -dy);
    move(KEY_RIGHT, SDWA_VIEW_X, dx);
    move(KEY_LEFT, SDWA_VIEW_X, -dx);
}

// The set callback wins when there is one, else the fallback hooks' save; loadGame below works the
// same way.
CommandResult WorldStateHooks::saveGame(MainCanvas& c) { return m_save ? m_save(c) : m_null.saveGame(c); }
CommandResult WorldStateHooks::loadGame(MainCanvas& c) { return m_load ? m_load(c) : m_null.loadGame(c); }
// The catalogue is read aside: a running game must never lose a type its
// trains use (a load would take such trains off; here nobody asked for
// that). Failed or short, the old catalogue stays; else the new one with
// its colours and its empty model cache.
CommandResult WorldStateHooks::reloadCatalogue(MainCanvas&) {
    auto scope = m_world.activate();
    std::vector<TrainSpec>& live = m_world.state().trains.catalogue;
    std::vector<TrainSpec> old = live;
    TrainSpec::Reporter& reporter = m_world.state().trains.catalogueReporter;
    // The reporter is swapped for one that only records failure, and the saved one goes back after
    // the load whether it failed or not.
    TrainSpec::Reporter keep = std::move(reporter);
    bool failed = false;
    reporter = [&failed](const J_String&) { failed = true; };
    TrainSpec::load();
    reporter = std::move(keep);
    int32_t needed = 0;
    // needed is one past the highest type any valid train uses: trains of types 0 and 4 need at
    // least 5 catalogue entries.
    for (int32_t ti = 0; ti < Train::size(); ++ti)
        if (Train::isValid(ti)) needed = std::max<int32_t>(needed, int32_t(Train::m_Typ[ti]) + 1);
    if (failed || int32_t(live.size()) < needed) {
        live = std::move(old);
        return CommandResult::refused(failed ? TrainSpec::failureMessage()
                                             : SJ(u8"使用中の車両がない車両データは読み込めません"));
    }
    return CommandResult::accepted(0);
}

}  // namespace tetsuro
