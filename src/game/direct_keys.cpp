// The direct keys of the window's key-down messages. They bypass the command
// dispatch and act at every key-down, auto-repeat included (holding '.' runs
// hour after hour), but only in the states where they are safe: running the
// world or touching the save outside play would run a world nobody plays or
// write the empty boot world over the player's save.
#include "game/main_canvas.h"

namespace tetsuro {

namespace {
constexpr int kMessageMs = 2000;
}  // namespace

bool MainCanvas::saveGame() {
    if (!canSave()) return false;
    const CommandResult r = states().saveGame(*this);
    if (!r.ok && r.message.length() != 0) putMsg(r.message, kMessageMs);
    requestPaint();
    return r.ok;
}

bool MainCanvas::directKey(int code, bool ctrl) {
    if (m_b3DView) return false;
    switch (code) {
        case keycode::F12:
            m_slots.m_sba[SBA_SHOW_FUNC] = m_slots.m_sba[SBA_SHOW_FUNC] ? 0 : 1;
            wm_size();
            requestPaint();
            return true;
        case keycode::Period:
            if (m_iState == STATE_PLAY) nextHour();
            return true;
        case keycode::Space:
            m_iPutChar = (m_iPutChar + 1) % 3;
            requestPaint();
            return true;
        default: break;
    }
    if (!ctrl) return false;
    switch (code) {
        case keycode::F: {
            // A load replaces a game in play, never a half-made one.
            if (m_iState != STATE_PLAY) return true;
            const CommandResult r = states().loadGame(*this);
            if (r.message.length() != 0) putMsg(r.message, kMessageMs);
            requestPaint();
            return true;
        }
        case keycode::R: {
            const CommandResult r = states().reloadCatalogue(*this);
            if (r.message.length() != 0) putMsg(r.message, kMessageMs);
            requestPaint();
            return true;
        }
        case keycode::S: saveGame(); return true;
        default: return false;
    }
}

}  // namespace tetsuro
