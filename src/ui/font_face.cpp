/*
 * Provides two glyph sources behind FontFace: the box face, which fills its cell, and a FreeType
 * face that renders 1-bit bitmaps sized by cell height. It also has the opener that builds the
 * FreeType face and the fontconfig search for a Japanese face. FontEngine calls render once per
 * cache miss. The FreeType face remembers the last size it asked for, so consecutive glyphs at one
 * size do not resize the face.
 */
#include "ui/font_face.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>

#include "ui/text_cells.h"

namespace tetsuro::ui {

// The height asked for is ignored, and every character yields a glyph, so the box face never
// reports one as missing.
bool BoxFace::render(char32_t cp, int /*createdHeight*/, int cellHeight, RenderedGlyph& out) {
    // Half-width characters (by the same rule text layout uses) get half a
    // cell; the yen sign, which stands in for 0x5C, encodes as that byte.
    const bool half = cp <= 0xFFFF && isHalfCell(char16_t(cp));
    out.left = out.top = 0;
    // A cell 16 high gives a half-width glyph 8 wide (pitch 1) or a full-width one 16 wide (pitch
    // 2).
    out.width = half ? cellHeight / 2 : cellHeight;
    out.height = cellHeight;
    out.pitch = (out.width + 7) / 8;
    out.bits.assign(size_t(out.pitch) * out.height, 0);
    // Every bit is set, so each glyph is a solid block.
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) out.bits[size_t(y) * out.pitch + x / 8] |= uint8_t(0x80 >> (x % 8));
    return true;
}

namespace {

class FreeTypeFace final : public FontFace {
public:
    // Takes ownership of both the library and the face; the destructor frees the face before the
    // library it belongs to.
    FreeTypeFace(FT_Library lib, FT_Face face, std::string file)
        : m_lib(lib), m_face(face), m_file(std::move(file)), m_family(face->family_name ? face->family_name : "") {}
    ~FreeTypeFace() override {
        FT_Done_Face(m_face);
        FT_Done_FreeType(m_lib);
    }

    bool render(char32_t cp, int createdHeight, int cellHeight, RenderedGlyph& out) override {
        const FT_UInt index = FT_Get_Char_Index(m_face, cp);
        // Index 0 means the face has no glyph, and FontEngine then marks the character missing.
        if (index == 0) return false;
        // m_size starts at -1, so the first call always requests a size.
        if (createdHeight != m_size) {
            // Cell height: ascender - descender is the height asked for, as
            // the platform font the game was made for measures it.
            FT_Size_RequestRec req{FT_SIZE_REQUEST_TYPE_CELL, 0, FT_Long(createdHeight) << 6, 0, 0};
            // On failure m_size keeps its old value, so the next call tries again.
            if (FT_Request_Size(m_face, &req) != 0) return false;
            m_size = createdHeight;
        }
        // A glyph wider than its cell (the face's yen sign is full width, but
        // 0x5C is one byte) is narrowed to fit instead of being cut off.
        const int cellWidth = cp <= 0xFFFF && isHalfCell(char16_t(cp)) ? cellHeight / 2 : cellHeight;
        // This first load does not render; it only reads the advance so the glyph can be measured
        // against its cell.
        if (FT_Load_Glyph(m_face, index, FT_LOAD_DEFAULT | FT_LOAD_TARGET_MONO) != 0) return false;
        const FT_Pos advance = m_face->glyph->advance.x;
        // The advance is in 26.6 units: for a cell 8 wide the limit is 512, and an advance of 1024
        // gives a scale of 0x10000 x 512 / 1024 = 0x8000, which halves the width.
        const bool narrow = advance > FT_Pos(cellWidth) * 64 && cellWidth > 0;
        if (narrow) {
            FT_Matrix m{FT_Fixed(int64_t(cellWidth) * 64 * 0x10000 / advance), 0, 0, 0x10000};
            FT_Set_Transform(m_face, &m, nullptr);
        }
        const FT_Error loaded = FT_Load_Glyph(m_face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME);
        // The transform is reset before the error check, so a failed load does not leave later
        // glyphs narrowed.
        if (narrow) FT_Set_Transform(m_face, nullptr, nullptr);
        if (loaded != 0) return false;
        const FT_GlyphSlot g = m_face->glyph;
        // A glyph from an embedded bitmap strike is already a bitmap; any other glyph is rendered
        // in mono here.
        if (g->format != FT_GLYPH_FORMAT_BITMAP && FT_Render_Glyph(g, FT_RENDER_MODE_MONO) != 0) return false;
        const FT_Bitmap& bm = g->bitmap;
        // The ascender is rounded from 26.6 to whole pixels. Subtracting bitmap_top from it
        // measures the glyph's top from the top of the cell, with the baseline at the ascender.
        const int ascender = int((m_face->size->metrics.ascender + 32) >> 6);
        out.left = g->bitmap_left;
        out.top = ascender - g->bitmap_top;
        out.width = int(bm.width);
        out.height = int(bm.rows);
        out.pitch = (out.width + 7) / 8;
        out.bits.assign(size_t(out.pitch) * out.height, 0);
        for (int y = 0; y < out.height; ++y) {
            // bm.pitch can be negative for bitmaps stored bottom-up, hence the signed offset.
            const uint8_t* src = bm.buffer + ptrdiff_t(y) * bm.pitch;
            uint8_t* dst = out.bits.data() + size_t(y) * out.pitch;
            if (bm.pixel_mode == FT_PIXEL_MODE_MONO) {
                std::copy_n(src, out.pitch, dst);
            } else if (bm.pixel_mode == FT_PIXEL_MODE_GRAY) {  // an embedded grey bitmap
                for (int x = 0; x < out.width; ++x)
                    if (src[x] >= 128) dst[x / 8] |= uint8_t(0x80 >> (x % 8));
            } else {
                // Any other pixel mode fails the whole glyph.
                return false;
            }
        }
        return true;
    }
    const std::string& file() const override { return m_file; }
    const std::string& family() const override { return m_family; }

private:
    FT_Library m_lib;
    FT_Face m_face;
    std::string m_file, m_family;
    int m_size = -1;
};

}  // namespace

// Each failing step frees whatever was made before it and sets error.
std::unique_ptr<FontFace> openFreeTypeFace(const std::string& file, std::string& error) {
    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib) != 0) {
        error = "FreeType could not start";
        return nullptr;
    }
    FT_Face face = nullptr;
    if (const FT_Error e = FT_New_Face(lib, file.c_str(), 0, &face); e != 0) {
        FT_Done_FreeType(lib);
        error = e == FT_Err_Cannot_Open_Resource ? "cannot open the file" : "not a font FreeType can read";
        return nullptr;
    }
    // A scalable face with a Unicode charmap is required, because render looks up code points and
    // requests arbitrary cell heights.
    if (!FT_IS_SCALABLE(face) || FT_Select_Charmap(face, FT_ENCODING_UNICODE) != 0) {
        FT_Done_Face(face);
        FT_Done_FreeType(lib);
        error = "not a scalable font with a Unicode character map";
        return nullptr;
    }
    return std::make_unique<FreeTypeFace>(lib, face, file);
}

FontMatch findJapaneseFont() {
    FontMatch found;
    // If fontconfig cannot start, the result is empty and openFont falls back to the box face.
    if (!FcInit()) return found;
    FcConfig* config = FcConfigGetCurrent();
    for (const char* query : {"IPAGothic", ":lang=ja:spacing=dual", ":lang=ja"}) {
        FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(query));
        if (!pat) continue;
        // The substitutions fill in defaults that FcFontMatch needs.
        FcConfigSubstitute(config, pat, FcMatchPattern);
        FcDefaultSubstitute(pat);
        FcResult res = FcResultNoMatch;
        FcPattern* match = FcFontMatch(config, pat, &res);
        FcPatternDestroy(pat);
        if (!match) continue;
        FcChar8* file = nullptr;
        FcChar8* family = nullptr;
        FcCharSet* cs = nullptr;
        // Hiragana, katakana and two kanji: a face without them cannot show
        // the game's text, whatever fontconfig thinks of it.
        bool ok = FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch &&
                  FcPatternGetCharSet(match, FC_CHARSET, 0, &cs) == FcResultMatch;
        // ok short-circuits, so cs is only read when both lookups above succeeded.
        for (FcChar32 c : {0x3042u, 0x30A2u, 0x6F22u, 0x99C5u}) ok = ok && FcCharSetHasChar(cs, c);
        if (ok) {
            // The strings point into match, so they are copied before match is destroyed below.
            found.file = reinterpret_cast<const char*>(file);
            if (FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch)
                found.family = reinterpret_cast<const char*>(family);
        }
        FcPatternDestroy(match);
        // The first query that passes wins, and the later ones are not tried.
        if (ok) break;
    }
    return found;
}

}  // namespace tetsuro::ui
