/*
 * Construction, boot, platform handlers, settings, loading and the speed and pause controls of
 * MainCanvas. The constructor binds the canvas to a GameContext, fills any missing hooks with its
 * own null implementations, and registers itself as the context's view and as s_o; the destructor
 * undoes each registration only if it still points here. boot succeeds only once the window has a
 * size, and ends by re-basing the frame counter. A load goes through afterSlotsLoaded, which
 * validates the slots before re-applying sizes, units and the frame rate.
 */
#include "game/main_canvas.h"

#include <algorithm>

#include "game/slot_validator.h"
#include "support/errors.h"
#include "support/shift_jis.h"
#include "support/sub.h"

namespace tetsuro {

MainCanvas* MainCanvas::s_o = nullptr;

MainCanvas::MainCanvas(IHost& host, const IClock& clock, GameContext& context, CanvasHooks hooks)
    : m_iAccountWait(context.accountWait), m_bAccount(context.account), m_bCStatus(context.cStatus),
      m_iCapitalState(context.capitalState), m_host(host), m_clock(clock), m_hooks(hooks), m_ctx(context),
      m_slots(context.slots) {
    // Each missing hook falls back to the canvas's own null implementation, so sim(), view() and
    // states() can always be dereferenced.
    if (!m_hooks.simulation) m_hooks.simulation = &m_defaultSimulation;
    if (!m_hooks.view) m_hooks.view = &m_defaultView;
    if (!m_hooks.state) m_hooks.state = &m_defaultState;
    m_slots.reset();
    m_ctx.view = this;
    setDiaUnit(10);
    setMapSize(0, 0);
    initTimeScale();
    s_o = this;
}

MainCanvas::~MainCanvas() {
    // Another canvas may have taken over the context; in that case its registration is left alone.
    if (m_ctx.view == this) m_ctx.view = &m_ctx.noView;
    if (s_o == this) s_o = nullptr;
}

bool MainCanvas::boot() {
    // Fonts need a client area; boot is retried at the next tick until the
    // window has a size.
    if (m_iSizeX == 0 || m_iSizeY == 0) return false;
    m_keys.initKey();
    view().setScreen(*this);
    wm_size();
    // Without a boot seed, the low 15 bits of the millisecond clock plus one give a seed from 1 to
    // 32768, never 0. For example, nowMs 0x18000 gives 1.
    const int32_t seed = m_bootSeed ? *m_bootSeed : int32_t((nowMs() & 0x7FFF) + 1);
    m_ctx.random.seed(seed, 0);
    view().createDrawTables(*this);
    states().loadSettings(*this);
    auto& sba = m_slots.m_sba;
    sba[SBA_SHOW_BLOCK] = 1;
    sba[SBA_SHOW_GRID] = 1;
    sba[SBA_SHOW_DIA] = 0;
    sba[SBA_SHOW_STATION_NAME] = 1;
    sba[SBA_SHOW_RIDERS] = 1;
    sba[SBA_SHOW_PASSENGER] = 1;
    sba[SBA_SHOW_FUNC] = 1;
    setDiaLines(8);
    sba[SBA_FPS] = 60;
    requestPaint();
    // requestPaint has set m_bRepaint, while m_bPaint is cleared so isPainting() reports no paint
    // in progress.
    m_bPaint = 0;
    // Re-based after SBA_FPS was set to 60, so the frame counter runs at that rate.
    rebaseFrame();
    return true;
}

bool MainCanvas::loadResource() { return view().loadResource(*this); }

void MainCanvas::_wm_size(int height, int width) {
    // Negative sizes clamp to 0, and boot keeps returning false while either one is 0.
    DJCanvas::_wm_size(std::max(height, 0), std::max(width, 0));
}

void MainCanvas::wm_size() { view().layout(*this); }

void MainCanvas::resize(int height, int width) {
    if (height <= 0 || width <= 0) return;
    _wm_size(height, width);
    wm_size();
    view().renewBlockSize(*this, 0);
    requestPaint();
    callPaint();
}

bool MainCanvas::wm_destroy() {
    // Outside play the window closes at once, and a second close while the question is up also
    // closes. Otherwise false keeps the window open until the player answers.
    if (m_iState != STATE_PLAY) return true;
    if (m_iCmd == CMD_ASK_SAVE_ON_EXIT) return true;
    m_bCmd = 0;
    m_bCursorM = 1;
    m_bCursorR = 0;
    putMsg(SJ(u8" 保存しますか？"), -1);
    m_iCmd = CMD_ASK_SAVE_ON_EXIT;
    requestPaint();
    return false;
}

void MainCanvas::processIMEEvent(const std::string& text) {
    m_sIME = text;
    m_b2IME = 3;
}

void MainCanvas::wm_MouseWheelDown() {
    --m_iMouseWheel;
    // Each wheel step runs a timer tick at once, so it is handled without waiting for the next
    // tick.
    wm_timer();
}

void MainCanvas::wm_MouseWheelUp() {
    ++m_iMouseWheel;
    wm_timer();
}

void MainCanvas::wm_LButtonDown() { states().clickFuncArea(*this); }

void MainCanvas::showMessage(const J_String& text, int ms) {
    m_sMsg = text;
    m_iMsgWait = ms;
    requestPaint();
}

void MainCanvas::returnToTitle(const std::string& messageBoxText) {
    m_host.messageBox(messageBoxText);
    m_iCmd = 0;
    clearMessage();
    m_iState = STATE_TITLE;
    wm_size();
    requestPaint();
}

void MainCanvas::setMapSize(int my, int mx) { m_ctx.setMapSize(my, mx); }
void MainCanvas::setMeshSize(int size) { m_ctx.setMeshSize(size); }
void MainCanvas::setDiaUnit(int minutes) { m_ctx.setDiaUnit(minutes); }
void MainCanvas::setDiaLines(int rows) { m_ctx.setDiaLines(rows); }

void MainCanvas::setFps(int fps) {
    if (!isLegalFps(fps)) return;
    m_slots.m_sba[SBA_FPS] = int8_t(fps);
    rebaseFrame();
}

void MainCanvas::rebaseFrame() {
    const int fps = m_slots.m_sba[SBA_FPS];
    // A stored rate that isLegalFps rejects falls back to 60. m_iFrame is then recomputed from the
    // current time at that rate.
    m_frameClock.fps = isLegalFps(fps) ? fps : 60;
    m_iFrame = getFrameTMS();
}

bool MainCanvas::afterSlotsLoaded(std::string* error) {
    SlotCheck check = validateSlots(m_slots);
    if (!check.ok) {
        // On failure the error is written only if the caller passed a pointer, and the loaded
        // slots stay in place for the caller to restore.
        if (error) *error = check.error;
        return false;
    }
    setMeshSize(m_slots.m_swa[SWA_MESH_SIZE]);
    setMapSize(m_slots.m_swa[SWA_MAP_MY], m_slots.m_swa[SWA_MAP_MX]);
    setDiaUnit(m_slots.m_sba[SBA_DIA_UNIT]);
    Sub::s_sbDiaLines = m_slots.m_sba[SBA_DIA_LINES];
    initTimeScale();
    // Quarter ticks carried from the previous game are dropped so they cannot advance the new
    // clock.
    m_lTickFraction = 0;
    rebaseFrame();
    return true;
}

void MainCanvas::startEmptyGame() {
    m_slots.resetForNewGame();
    m_iCapitalState = 0;
    m_iCmd = 0;
    m_bCmd = 0;
    clearMessage();
    initTimeScale();
    m_lTickFraction = 0;
    m_iState = STATE_PLAY;
    wm_size();
    requestPaint();
}

void MainCanvas::initTimeScale() { m_ctx.initTimeScale(); }

void MainCanvas::upSpeed() {
    auto& s = m_slots.m_sba[SBA_GAME_SPEED];
    if (s < getMaxSpeed()) {
        ++s;
        J_String msg = SJ(u8"ゲームスピード:");
        msg += int32_t(s);
        putMsg(msg, 500);
    }
}

void MainCanvas::downSpeed() {
    auto& s = m_slots.m_sba[SBA_GAME_SPEED];
    // The floor is the larger of time scale − 4 and −1. With time scale 5, speed 2 drops to 1 and
    // then stops; with time scale 2, speed 0 drops to −1 and then stops.
    if (s > m_slots.m_sba[SBA_TIME_SCALE] - 4 && s >= 0) {
        --s;
        J_String msg = SJ(u8"ゲームスピード:");
        msg += int32_t(s);
        putMsg(msg, 500);
    }
}

void MainCanvas::changeStop() {
    auto& p = m_slots.m_sba[SBA_PAUSED];
    // SBA_PAUSED values other than 0 and 1 are left unchanged and post no message.
    if (p == 0) {
        p = 1;
        putMsg(SJ(u8"停止"), 500);
    } else if (p == 1) {
        p = 0;
        putMsg(SJ(u8"再開"), 500);
    }
}

}  // namespace tetsuro
