/*
 * Builds the medium, small and tiny fonts for the canvas and picks one from the font setting while
 * in play.
 */
#include "ui/canvas_fonts.h"

#include "game/game_state.h"
#include "game/slots.h"

namespace tetsuro::ui {

// getDJFont and getDJFontSmall dereference these fonts, so a successful initFont must come before
// either is called.
bool CanvasFonts::initFont(int height, int width) {
    if (height <= 0 || width <= 0) return false;
    const DJFont::Client client{height, width};
    m_fontM.emplace(DJFont::STYLE_PLAIN | DJFont::SIZE_MEDIUM, 4, 5, client, m_engine);
    m_fontS.emplace(DJFont::STYLE_PLAIN | DJFont::SIZE_SMALL, 4, 5, client, m_engine);
    m_fontT.emplace(DJFont::STYLE_PLAIN | DJFont::SIZE_TINY, 4, 5, client, m_engine);
    return true;
}

const DJFont& CanvasFonts::getDJFont(const MainCanvas& c) const {
    if (c.state() != STATE_PLAY) return *m_fontM;
    const int f = c.slots().m_sba[SBA_FONT];
    // Setting 1 gives small, 2 tiny, and any other value medium.
    return f == 1 ? *m_fontS : f == 2 ? *m_fontT : *m_fontM;
}

const DJFont& CanvasFonts::getDJFontSmall(const MainCanvas& c) const {
    const int f = c.state() == STATE_PLAY ? c.slots().m_sba[SBA_FONT] : 0;
    // One step smaller than getDJFont: setting 0, or any state outside play, gives small, and
    // every other setting gives tiny.
    return f == 0 ? *m_fontS : *m_fontT;
}

}  // namespace tetsuro::ui
