#pragma once
// DJFont: a font whose pixel size follows the client size. The nominal size
// (what getHeight returns, and the cell height text layout uses) is
// (s / 20) x 2 for the medium class, (s / 30) x 2 for the small one and
// (s / 40) x 2 for the tiny one, at least 8, where s = min(client height x
// wi / he, client width). Sizes 14..23 are made 2 pixels lower and bold, so
// that small kanji stay readable in mono rendering.
#include <cstdint>

#include "ui/font_engine.h"

namespace tetsuro {

class DJFont {
public:
    static constexpr int SIZE_SMALL = 0x70000100;
    static constexpr int SIZE_MEDIUM = 0x70000200;
    static constexpr int SIZE_TINY = 0x70000400;
    static constexpr int STYLE_PLAIN = 0x70100000;
    static constexpr int STYLE_BOLD = 0x70110000;
    static constexpr int FACE_SYSTEM = 0;

    struct Client {
        int height = 0, width = 0;
    };

    // s = min(client height, client width).
    DJFont(int type, Client client, ui::FontEngine* engine = nullptr);
    DJFont(int type, int wi, int he, Client client, ui::FontEngine* engine = nullptr);
    static DJFont getFont(int type, Client client) { return DJFont(type, client); }
    static DJFont getFont(int type, int wi, int he, Client client) { return DJFont(type, wi, he, client); }

    // The nominal size for the given s.
    static int sizeFor(int type, int64_t s);

    int getHeight() const { return m_iSize; }
    static constexpr int getAscent() { return 0; }
    // The height the face is made at, and whether it is struck twice.
    int createdHeight() const { return m_iCreated; }
    bool bold() const { return m_bBold; }

    ui::GlyphView glyph(char32_t cp) const { return m_engine->glyph(m_iSize, m_iCreated, m_bBold, cp); }
    ui::FontEngine& engine() const { return *m_engine; }

private:
    void init(int64_t s, ui::FontEngine* engine);

    int m_iType;
    int m_iSize = 8, m_iCreated = 8;
    bool m_bBold = false;
    ui::FontEngine* m_engine = nullptr;
};

}  // namespace tetsuro
