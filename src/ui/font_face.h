#pragma once
// Where glyph pictures come from: a FreeType face (mono rendering) or the
// built-in box font, whose glyphs fill their cells (the test font, and the
// fallback when no Japanese face is installed).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tetsuro::ui {

// A 1-bit picture, rows of pitch bytes, most significant bit first; left and
// top place it relative to the top-left corner of the character's cell.
struct RenderedGlyph {
    int left = 0, top = 0, width = 0, height = 0, pitch = 0;
    std::vector<uint8_t> bits;
};

class FontFace {
public:
    virtual ~FontFace() = default;
    // Renders cp so that ascender - descender is createdHeight pixels, in a
    // cell cellHeight pixels high. False when the face has no glyph for it.
    virtual bool render(char32_t cp, int createdHeight, int cellHeight, RenderedGlyph& out) = 0;
    virtual const std::string& file() const = 0;
    virtual const std::string& family() const = 0;
    virtual bool isBox() const { return false; }
};

class BoxFace final : public FontFace {
public:
    bool render(char32_t cp, int createdHeight, int cellHeight, RenderedGlyph& out) override;
    const std::string& file() const override { return m_name; }
    const std::string& family() const override { return m_name; }
    bool isBox() const override { return true; }

private:
    std::string m_name = "BoxFont";
};

// Opens a font file; null with the reason in error when FreeType cannot.
std::unique_ptr<FontFace> openFreeTypeFace(const std::string& file, std::string& error);

// The installed Japanese face through fontconfig: family "IPAGothic", then
// ":lang=ja:spacing=dual", then ":lang=ja", taking the first match that
// covers kana and kanji. Empty file when none does.
struct FontMatch {
    std::string file, family;
};
FontMatch findJapaneseFont();

}  // namespace tetsuro::ui
