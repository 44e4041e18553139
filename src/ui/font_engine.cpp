/*
 * Caches glyph pictures for FontEngine. There is one table per (cell height, created height,
 * bold), each with a 65536-slot index over the BMP. On a miss, glyph renders the character through
 * the FontFace, emboldens it, crops it to its cell and appends a header plus bits to the table's
 * arena; a hit only copies the header back out. The file also chooses the face for a FontChoice
 * and keeps the process-wide default engine. That default is created on first use, and every
 * engine it has ever held stays alive.
 */
#include "ui/font_engine.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "ui/text_cells.h"

namespace tetsuro::ui {

namespace {

// Stored unaligned in the arena just before the glyph's bits. missing is 1 when rendering failed,
// and then no bits follow.
struct StoredHeader {
    int16_t left, top, width, height, pitch, missing;
};

void embolden(RenderedGlyph& g) {
    // Double strike: the picture ORed with itself one pixel to the right.
    const int width = g.width + 1, pitch = (width + 7) / 8;
    std::vector<uint8_t> bits(size_t(pitch) * g.height, 0);
    for (int y = 0; y < g.height; ++y) {
        const uint8_t* src = g.bits.data() + size_t(y) * g.pitch;
        uint8_t* dst = bits.data() + size_t(y) * pitch;
        for (int b = 0; b < g.pitch; ++b) {
            // src >> 1 moves every pixel one place to the right inside its byte, and the OR keeps
            // the original, which together gives the double strike.
            dst[b] |= src[b] | uint8_t(src[b] >> 1);
            // The pixel pushed out of bit 0 carries into the top bit of the next byte, provided
            // the new pitch has room for it.
            if (b + 1 < pitch) dst[b + 1] |= uint8_t(src[b] << 7);
        }
    }
    g.width = width;
    g.pitch = pitch;
    g.bits = std::move(bits);
}

// Keeps the glyph inside the character's cell, so that text never paints
// over the line below or the next character: a glyph that sticks out but
// would fit (an underscore below the descender) moves in; what cannot fit is
// cut off.
void cropToCell(RenderedGlyph& g, int cellWidth, int cellHeight) {
    // With a cell 16 high, a glyph 4 high at top 14 clamps to top 12, so it moves in rather than
    // being cut.
    if (g.height <= cellHeight) g.top = std::clamp(g.top, 0, cellHeight - g.height);
    if (g.width <= cellWidth) g.left = std::clamp(g.left, 0, cellWidth - g.width);
    // The visible columns x0..x1 and rows y0..y1 of the picture; anything left of 0 or past the
    // cell edge falls outside them.
    const int x0 = std::max(0, -g.left), x1 = std::min(g.width, cellWidth - g.left);
    const int y0 = std::max(0, -g.top), y1 = std::min(g.height, cellHeight - g.top);
    // Nothing is cut, so the glyph is kept as it is and nothing is allocated.
    if (x0 == 0 && y0 == 0 && x1 == g.width && y1 == g.height) return;
    // A glyph lying wholly outside the cell ends up 0 wide or 0 high, with empty bits.
    const int width = std::max(0, x1 - x0), height = std::max(0, y1 - y0), pitch = (width + 7) / 8;
    std::vector<uint8_t> bits(size_t(pitch) * height, 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int sx = x + x0, sy = y + y0;
            if (g.bits[size_t(sy) * g.pitch + sx / 8] & (0x80 >> (sx % 8)))
                bits[size_t(y) * pitch + x / 8] |= uint8_t(0x80 >> (x % 8));
        }
    // The placement moves by the amount cut from the left and top.
    g.left += x0, g.top += y0, g.width = width, g.height = height, g.pitch = pitch;
    g.bits = std::move(bits);
}

}  // namespace

FontEngine::FontEngine(std::unique_ptr<FontFace> face) : m_face(std::move(face)) {}

// The last table used is checked first, so repeated lookups at the same size skip the scan.
FontEngine::Table& FontEngine::table(int cellHeight, int createdHeight, bool bold) {
    if (m_last && m_last->cell == cellHeight && m_last->created == createdHeight && m_last->bold == bold)
        return *m_last;
    for (auto& t : m_tables)
        if (t->cell == cellHeight && t->created == createdHeight && t->bold == bold) return *(m_last = t.get());
    auto t = std::make_unique<Table>();
    t->cell = cellHeight, t->created = createdHeight, t->bold = bold;
    // One slot per BMP code point, all 0, meaning not yet rendered.
    t->index.assign(65536, 0);
    m_tables.push_back(std::move(t));
    return *(m_last = m_tables.back().get());
}

bool FontEngine::renderInto(int cellHeight, int createdHeight, bool bold, char32_t cp, RenderedGlyph& out) {
    // Reset first, so a failure leaves an empty picture rather than the previous glyph.
    out = RenderedGlyph{};
    // Heights of zero or below fail without calling the face at all.
    if (cellHeight <= 0 || createdHeight <= 0 || !m_face->render(cp, createdHeight, cellHeight, out)) return false;
    // A glyph with no width has no pixels to strike twice.
    if (bold && out.width > 0) embolden(out);
    // Half-width characters are cropped to a cell half as wide as it is high.
    const bool half = cp <= 0xFFFF && isHalfCell(char16_t(cp));
    cropToCell(out, half ? cellHeight / 2 : cellHeight, cellHeight);
    return true;
}

GlyphView FontEngine::glyph(int cellHeight, int createdHeight, bool bold, char32_t cp) {
    // Characters above the BMP have no slot; the default view is marked missing, so they draw as a
    // hollow box.
    if (cp > 0xFFFF) return {};
    Table& t = table(cellHeight, createdHeight, bold);
    uint32_t& slot = t.index[cp];
    // A miss renders into m_scratch, which is reused across misses.
    if (slot == 0) {
        const bool ok = renderInto(cellHeight, createdHeight, bold, cp, m_scratch);
        ++m_rendered;
        const StoredHeader h{int16_t(m_scratch.left), int16_t(m_scratch.top),    int16_t(m_scratch.width),
                             int16_t(m_scratch.height), int16_t(m_scratch.pitch), int16_t(ok ? 0 : 1)};
        // Slots hold offset + 1, so 0 can still mean not rendered; the first glyph of an empty
        // arena gets slot 1, which is offset 0.
        slot = uint32_t(t.arena.size()) + 1;
        // Growing the arena may move it, which is why an earlier GlyphView's bits stop being valid
        // after the next miss.
        t.arena.resize(t.arena.size() + sizeof h + (ok ? m_scratch.bits.size() : 0));
        std::memcpy(t.arena.data() + slot - 1, &h, sizeof h);
        if (ok) std::memcpy(t.arena.data() + slot - 1 + sizeof h, m_scratch.bits.data(), m_scratch.bits.size());
    }
    StoredHeader h;
    // Copied out with memcpy because arena offsets carry no alignment for StoredHeader.
    std::memcpy(&h, t.arena.data() + slot - 1, sizeof h);
    return {h.left, h.top, h.width, h.height, h.pitch, h.missing != 0, t.arena.data() + slot - 1 + sizeof h};
}

// Its bits are kept in m_fresh, so the view stays valid until the next renderUncached call; a
// failure returns the default view, which is marked missing.
GlyphView FontEngine::renderUncached(int cellHeight, int createdHeight, bool bold, char32_t cp) {
    RenderedGlyph g;
    if (!renderInto(cellHeight, createdHeight, bold, cp, g)) return {};
    m_fresh = std::move(g.bits);
    return {g.left, g.top, g.width, g.height, g.pitch, false, m_fresh.data()};
}

// File takes the named file, Auto takes TETSURO_FONT when it is set and non-empty, and Box skips
// straight to the box face.
OpenedFont openFont(const FontChoice& choice) {
    OpenedFont r;
    std::string file;
    if (choice.kind == FontChoice::Kind::File) {
        file = choice.file;
    } else if (choice.kind == FontChoice::Kind::Auto) {
        if (const char* env = std::getenv("TETSURO_FONT"); env && *env) file = env;
    }
    if (choice.kind != FontChoice::Kind::Box) {
        // When a file was named and fails, fontconfig is not searched; the box face is used
        // instead, with a warning.
        if (!file.empty()) {
            std::string err;
            if (auto face = openFreeTypeFace(file, err)) {
                r.engine = std::make_unique<FontEngine>(std::move(face));
                return r;
            }
            r.namedFileFailed = true;
            r.warning = "font " + file + ": " + err + "; drawing text with the box font";
        } else {
            // With nothing named, the installed Japanese face is looked up through fontconfig.
            const FontMatch m = findJapaneseFont();
            std::string err;
            if (!m.file.empty()) {
                if (auto face = openFreeTypeFace(m.file, err)) {
                    r.engine = std::make_unique<FontEngine>(std::move(face));
                    return r;
                }
            }
            r.warning = m.file.empty() ? "no Japanese font found (install fonts-ipafont-gothic or name one with "
                                         "--font); drawing text with the box font"
                                       : "font " + m.file + ": " + err + "; drawing text with the box font";
        }
    }
    // Reached for Box and after every failure, so engine is never null.
    r.engine = std::make_unique<FontEngine>(std::make_unique<BoxFace>());
    return r;
}

namespace {

struct DefaultEngines {
    std::vector<std::unique_ptr<FontEngine>> all;
    FontEngine* current = nullptr;
};
DefaultEngines& defaults() {
    // A function-local static, so it is built on first use.
    static DefaultEngines d;
    return d;
}

}  // namespace

FontEngine& defaultFontEngine() {
    DefaultEngines& d = defaults();
    if (!d.current) {
        // The first call opens the Auto choice and prints its warning, if any.
        OpenedFont f = openFont({});
        if (!f.warning.empty()) std::fprintf(stderr, "tetsuro: %s\n", f.warning.c_str());
        setDefaultFontEngine(std::move(f.engine));
    }
    return *d.current;
}

void setDefaultFontEngine(std::unique_ptr<FontEngine> engine) {
    DefaultEngines& d = defaults();
    // The old engine is kept in all rather than freed, because fonts made earlier still point at
    // it.
    d.all.push_back(std::move(engine));
    d.current = d.all.back().get();
}

}  // namespace tetsuro::ui
