#pragma once
// A font face with its glyph cache. The cache is mandatory: text is drawn
// every frame, and a hit must cost a table read. Per (pixel size, bold) a
// flat table over the BMP points into an arena of 1-bit glyphs; a miss
// renders the glyph once (that is the only allocation), a hit allocates
// nothing.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ui/font_face.h"

namespace tetsuro::ui {

// A cached glyph; valid until the next glyph of the same engine is rendered.
struct GlyphView {
    int left = 0, top = 0, width = 0, height = 0, pitch = 0;
    bool missing = true;  // the face has no glyph: draw a hollow box
    const uint8_t* bits = nullptr;
};

class FontEngine {
public:
    explicit FontEngine(std::unique_ptr<FontFace> face);
    FontEngine(const FontEngine&) = delete;
    FontEngine& operator=(const FontEngine&) = delete;

    // The glyph of cp in a cell of cellHeight pixels, made createdHeight
    // high; bold strikes it twice, the second time one pixel to the right.
    // Whatever would fall outside the cell (half or full width by the CP932
    // byte count) is cut off.
    GlyphView glyph(int cellHeight, int createdHeight, bool bold, char32_t cp);
    // The same picture made afresh, bypassing the cache (for checks).
    GlyphView renderUncached(int cellHeight, int createdHeight, bool bold, char32_t cp);

    FontFace& face() { return *m_face; }
    // Glyphs rendered so far (cache misses).
    int64_t rendered() const { return m_rendered; }

private:
    struct Table {
        int cell, created;
        bool bold;
        std::vector<uint32_t> index;  // offset + 1 into arena, 0 not yet rendered
        std::vector<uint8_t> arena;
    };
    Table& table(int cellHeight, int createdHeight, bool bold);
    bool renderInto(int cellHeight, int createdHeight, bool bold, char32_t cp, RenderedGlyph& out);

    std::unique_ptr<FontFace> m_face;
    std::vector<std::unique_ptr<Table>> m_tables;
    Table* m_last = nullptr;
    RenderedGlyph m_scratch;
    std::vector<uint8_t> m_fresh;
    int64_t m_rendered = 0;
};

// Which face the drawing layer uses: a file (--font, or TETSURO_FONT when
// nothing was named), the box font (--box-font), or the installed Japanese
// face found through fontconfig.
struct FontChoice {
    enum class Kind { Auto, File, Box };
    Kind kind = Kind::Auto;
    std::string file;
};

struct OpenedFont {
    std::unique_ptr<FontEngine> engine;  // never null: the box font at worst
    std::string warning;                 // why the box font stands in, if it does
    bool namedFileFailed = false;        // a file was named and could not be used
};
OpenedFont openFont(const FontChoice& choice);

// The engine DJFont uses when given none. The first use opens the Auto
// choice and prints its warning, if any, to standard error.
FontEngine& defaultFontEngine();
// Replaces it; engines are kept for the life of the process, because fonts
// made earlier still point at theirs.
void setDefaultFontEngine(std::unique_ptr<FontEngine> engine);

}  // namespace tetsuro::ui
