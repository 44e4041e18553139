/*
 * Tests the font layer: how CanvasFonts picks medium, small and tiny heights from the client size,
 * that fonts are remade by the canvas layout hook on each resize, that bold is a one-pixel-right
 * double strike, that the glyph cache returns what an uncached render gives, and that a named file
 * which fails to open falls back to the box face. The sizing tests share one FontEngine over
 * BoxFace. The bold test opens a Japanese FreeType face found on the system and is skipped when
 * there is none.
 */
#include "ui/canvas_fonts.h"

#include <gtest/gtest.h>

#include "game/host.h"
#include "game/main_canvas.h"
#include "ui/dj_font.h"
#include "ui/font_engine.h"

namespace tetsuro::ui {
namespace {

// A function-local static, built on first call, so every test here shares one engine and its glyph
// cache.
FontEngine& boxEngine() {
    static FontEngine e(std::make_unique<BoxFace>());
    return e;
}

// The size formula holds for portrait and tiny clients too.
TEST(Fonts, CanvasFontSizesFollowTheClient) {
    // Each row gives a client size and the medium, small and tiny heights expected for it.
    // Swapping width and height changes the result, as the first two rows show.
    const struct {
        int width, height, medium, small, tiny;
    } cases[] = {{854, 480, 38, 24, 18}, {480, 854, 48, 32, 24}, {200, 150, 12, 8, 8}, {150, 200, 14, 10, 8}};
    for (const auto& k : cases) {
        CanvasFonts f(&boxEngine());
        // initFont takes the height before the width; passing k.width first would swap the
        // portrait and landscape rows.
        ASSERT_TRUE(f.initFont(k.height, k.width));
        EXPECT_EQ(f.medium().getHeight(), k.medium) << k.width << "x" << k.height;
        EXPECT_EQ(f.small().getHeight(), k.small) << k.width << "x" << k.height;
        EXPECT_EQ(f.tiny().getHeight(), k.tiny) << k.width << "x" << k.height;
        for (const DJFont* d : {&f.medium(), &f.small(), &f.tiny()}) {
            // Heights 14 to 23 are drawn bold and created two pixels smaller. In the 854 x 480
            // row, tiny 18 is created at 16, while medium 38 and small 24 keep their height.
            const bool lowered = d->getHeight() >= 14 && d->getHeight() <= 23;
            EXPECT_EQ(d->bold(), lowered);
            EXPECT_EQ(d->createdHeight(), lowered ? d->getHeight() - 2 : d->getHeight());
        }
    }
    // DJFont(type) takes s = min(height, width) unscaled: 480 at 854 x 480.
    EXPECT_EQ(DJFont(DJFont::SIZE_MEDIUM, DJFont::Client{480, 854}, &boxEngine()).getHeight(), 48);
    EXPECT_EQ(DJFont(DJFont::SIZE_TINY, DJFont::Client{480, 854}, &boxEngine()).getHeight(), 24);
}

// Fonts are made in the layout the canvas runs at boot and on every resize;
// an empty client makes none.
TEST(Fonts, MadeAgainAfterAResize) {
    // The hook's layout builds the fonts, so the test sees exactly what the canvas's own layout
    // passes produce.
    struct Layout : NullViewHooks {
        CanvasFonts fonts{&boxEngine()};
        void layout(MainCanvas& c) override { fonts.initFont(c); }
    } view;
    VirtualClock clock{0};
    RecordingHost host;
    MainCanvas canvas(host, clock, gameContext(), CanvasHooks{nullptr, &view, nullptr});
    // With a 0 x 0 client, boot fails and no fonts exist yet.
    canvas._wm_size(0, 0);
    EXPECT_FALSE(canvas.boot());
    EXPECT_FALSE(view.fonts.ready());
    // The fonts are ready only after wm_size follows _wm_size, so both calls are needed.
    canvas._wm_size(480, 854);
    canvas.wm_size();
    ASSERT_TRUE(view.fonts.ready());
    // 38 is the medium height of the 854 x 480 row above; the swapped call below gives 48, the 480
    // x 854 row.
    EXPECT_EQ(view.fonts.getFontSize(canvas), 38);
    canvas._wm_size(854, 480);
    canvas.wm_size();
    EXPECT_EQ(view.fonts.getFontSize(canvas), 48);
    // 480 * 2 / 48 = 20.
    EXPECT_EQ(view.fonts.getTextWidth(canvas), 480 * 2 / 48);
}

// Bold is a double strike: the picture ORed one pixel to the right.
TEST(Fonts, BoldStrikesTwiceOnePixelRight) {
    const FontMatch m = findJapaneseFont();
    if (m.file.empty()) GTEST_SKIP() << "no Japanese face installed";
    std::string err;
    FontEngine e(openFreeTypeFace(m.file, err));
    for (char32_t cp : {U'l', U'H', U'あ'}) {
        const GlyphView p = e.glyph(16, 16, false, cp);
        const GlyphView b = e.glyph(16, 16, true, cp);
        // Reads bit x of row y in the one-bit, most-significant-bit-first picture after shifting
        // by the glyph's left and top. Points outside its box count as clear.
        auto set = [](const GlyphView& g, int x, int y) {  // in cell coordinates
            x -= g.left, y -= g.top;
            return x >= 0 && y >= 0 && x < g.width && y < g.height && (g.bits[y * g.pitch + x / 8] & (0x80 >> (x % 8)));
        };
        int boldOnly = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                // A bold pixel should be set where the plain picture has x or x - 1 set.
                const bool expect = set(p, x, y) || set(p, x - 1, y);
                // Only the first 8 columns are compared for the two Latin letters; all 16 are
                // compared for あ.
                if (x < (cp == U'あ' ? 16 : 8)) {
                    EXPECT_EQ(set(b, x, y), expect) << uint32_t(cp) << " " << x << "," << y;
                }
                boldOnly += set(b, x, y) && !set(p, x, y);
            }
        // At least one pixel set only in bold shows the second strike added something.
        EXPECT_GT(boldOnly, 0);
    }
}

// The cache hands out the same picture a fresh render makes, and renders
// each (size, bold, code point) once.
TEST(Fonts, CachedGlyphsEqualFreshRenders) {
    OpenedFont f = openFont({});
    FontEngine& e = *f.engine;
    const char32_t cps[] = {U'A', U'g', U'あ', U'駅', U'ｶ', 0xA5, U'×', U' '};
    for (int pass = 0; pass < 2; ++pass) {
        for (int size : {16, 24, 38}) {
            for (bool bold : {false, true}) {
                for (char32_t cp : cps) {
                    // Bold glyphs are asked for two pixels smaller, matching the created height
                    // checked above.
                    const GlyphView c = e.glyph(size, size - (bold ? 2 : 0), bold, cp);
                    // rendered() counts real renders, so a cache hit must leave it unchanged.
                    const int64_t before = e.rendered();
                    const GlyphView again = e.glyph(size, size - (bold ? 2 : 0), bold, cp);
                    EXPECT_EQ(e.rendered(), before);
                    EXPECT_EQ(again.bits, c.bits);
                    const GlyphView fresh = e.renderUncached(size, size - (bold ? 2 : 0), bold, cp);
                    ASSERT_EQ(c.missing, fresh.missing);
                    if (c.missing) continue;
                    ASSERT_EQ(std::tie(c.left, c.top, c.width, c.height, c.pitch),
                              std::tie(fresh.left, fresh.top, fresh.width, fresh.height, fresh.pitch));
                    // The whole picture is pitch * height bytes.
                    EXPECT_TRUE(std::equal(c.bits, c.bits + size_t(c.pitch) * c.height, fresh.bits))
                        << uint32_t(cp) << " at " << size;
                }
            }
        }
    }
    // 3 sizes x 2 weights x 8 code points = 48. The second pass renders nothing new, and
    // renderUncached adds nothing to the count.
    EXPECT_EQ(e.rendered(), 3 * 2 * std::size(cps));
}

TEST(Fonts, ANamedFileThatIsNoFontFallsBackToTheBoxFontWithAReason) {
    // The path names no existing file: namedFileFailed is set, the box face is used, and the
    // warning names the file.
    OpenedFont f = openFont({FontChoice::Kind::File, TETSURO_TEST_DATA "/no-such-font.ttf"});
    EXPECT_TRUE(f.namedFileFailed);
    EXPECT_TRUE(f.engine->face().isBox());
    EXPECT_NE(f.warning.find("no-such-font.ttf"), std::string::npos);
    EXPECT_TRUE(openFont({FontChoice::Kind::Box, ""}).engine->face().isBox());
}

}  // namespace
}  // namespace tetsuro::ui
