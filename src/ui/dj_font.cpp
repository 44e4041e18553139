/*
 * Works out a DJFont's nominal size, created height and boldness from the client size, and binds
 * it to a glyph engine.
 */
#include "ui/dj_font.h"

#include <algorithm>

namespace tetsuro {

DJFont::DJFont(int type, Client client, ui::FontEngine* engine) : m_iType(type) {
    init(std::min<int64_t>(client.height, client.width), engine);
}

DJFont::DJFont(int type, int wi, int he, Client client, ui::FontEngine* engine) : m_iType(type) {
    // A zero he falls back to the plain client height rather than dividing by zero.
    const int64_t scaled = he != 0 ? int64_t(client.height) * wi / he : client.height;
    init(std::min<int64_t>(scaled, client.width), engine);
}

int DJFont::sizeFor(int type, int64_t s) {
    const int cls = (type >> 8) & 0xFF;
    // The class is bits 8..15 of type: SIZE_SMALL gives 1, SIZE_MEDIUM 2, and SIZE_TINY 4 takes
    // the default divisor 40; medium with s = 600 gives 600 / 20 x 2 = 60.
    const int64_t div = cls == 2 ? 20 : cls == 1 ? 30 : 40;
    return int(std::clamp<int64_t>(s / div * 2, 8, 4096));
}

void DJFont::init(int64_t s, ui::FontEngine* engine) {
    m_iSize = sizeFor(m_iType, s);
    m_bBold = m_iSize >= 14 && m_iSize <= 23;
    m_iCreated = m_bBold ? m_iSize - 2 : m_iSize;
    m_engine = engine ? engine : &ui::defaultFontEngine();
}

}  // namespace tetsuro
