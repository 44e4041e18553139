#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/j_string.h"
#include "support/shift_jis.h"
#include "ui/dj_font.h"
#include "ui/font_face.h"
#include "ui/graphics_soft.h"
#include "ui/recording_surface.h"
#include "ui/vel_grph.h"

namespace tetsuro::ui {
namespace {

FontEngine& boxEngine() {
    static FontEngine e(std::make_unique<BoxFace>());
    return e;
}

// A font of the given nominal size (8, 16, 24, ...) in the box font.
DJFont boxFont(int size) { return DJFont(DJFont::SIZE_MEDIUM, DJFont::Client{size * 10, size * 10}, &boxEngine()); }

std::vector<std::string> picture(const Graphics_Soft& g) {
    std::vector<std::string> rows;
    for (int y = 0; y < g.height(); ++y) {
        std::string r;
        for (int x = 0; x < g.width(); ++x) r += g.pixel(x, y) ? '#' : '.';
        rows.push_back(r);
    }
    return rows;
}

J_String bytes(std::initializer_list<int> b) {
    std::vector<int8_t> v;
    for (int x : b) v.push_back(int8_t(x));
    return J_String(v);
}

// Cells by CP932 byte count; 0x5C is the yen sign (one byte), an undefined
// pair a hollow box, a lone lead byte at the end a '?'.
TEST(Text, BoxFontGoldenCard) {
    const DJFont f = boxFont(8);
    Graphics_Soft g(10, 30);
    g.setFont(&f);
    g.setColor(0xFFFFFF);
    g.drawString(bytes({'a', 0x82, 0xA0, 0x85, 0x40, 0x5C, 0x82}), 1, 1);
    const std::string full = "." + std::string(12, '#') + std::string(8, '.') + std::string(8, '#') + ".";
    const std::string edge = "." + std::string(12, '#') + "." + std::string(6, '#') + "." + std::string(8, '#') + ".";
    const std::string side = "." + std::string(12, '#') + ".#....#." + std::string(8, '#') + ".";
    const std::string none(30, '.');
    const std::vector<std::string> expect{none, full, edge, side, side, side, side, edge, full, none};
    EXPECT_EQ(picture(g), expect);
}

TEST(Text, DecodingAsRecorded) {
    const DJFont f = boxFont(16);
    RecordingSurface r;
    r.setFont(&f);
    r.drawString(bytes({0x5C, 0x82, 0xA0, 0x85, 0x40, 'A', 0x82}), 3, 4);
    r.drawString(bytes({0x82, 0x82, 0xA0}), 0, 0);  // a pair, then a byte CP932 leaves undefined
    r.drawChars(u"abc", 0, 0, -5, 100);             // clamped to the text
    r.drawChars(u"abc", 0, 0, 7, 2);
    ASSERT_EQ(r.lines().size(), 4u);
    EXPECT_EQ(r.lines()[0], R"({"op":"drawString","x":3,"y":4,"colour":0,"font":16,"text":[165,12354,0,65,63]})");
    EXPECT_NE(r.lines()[1].find("\"text\":[65346,0]"), std::string::npos) << r.lines()[1];
    EXPECT_NE(r.lines()[2].find("\"text\":[97,98,99]"), std::string::npos);
    EXPECT_NE(r.lines()[3].find("\"text\":[]"), std::string::npos);
}

// Characters are as wide as CP932 makes them: x and the full-width yen are
// two bytes, so full width; characters CP932 lacks are a half-width '?'.
TEST(Text, CharacterCellsFollowTheCp932ByteCount) {
    const DJFont f = boxFont(8);
    const struct {
        std::u16string text;
        int width;
    } cases[] = {{u"×", 8}, {u"￥", 8}, {u"°", 8}, {u"あ", 8}, {u"ｶ", 4}, {u"a", 4}, {u"\\", 4},
                 {u"\u0100", 4}, {u"\xD83D", 4}, {u"×a", 12}};
    for (const auto& k : cases) {
        Graphics_Soft g(8, 40);
        g.setFont(&f);
        g.setColor(0xFFFFFF);
        g.drawString(k.text, 0, 0);
        int right = -1;
        for (int x = 0; x < 40; ++x)
            if (g.pixel(x, 0)) right = x;
        EXPECT_EQ(right + 1, k.width) << std::string(k.text.begin(), k.text.end());
    }
    EXPECT_FALSE(VelGrph::isHankaku(u'×'));
    EXPECT_FALSE(VelGrph::isHankaku(u'￡'));
    EXPECT_TRUE(VelGrph::isHankaku(u'ｱ'));
}

// A width below half a font height still puts one character on each line
// instead of making empty lines until the height runs out.
TEST(Text, MultiLineTakesAWholeCharacterPerLine) {
    const DJFont f = boxFont(16);
    RecordingSurface r;
    VelGrph v(r, 480, 640);
    v.setFont(&f);
    v.drawStringML(u"あいう", 0, 3, 10, 20, 2, 100);
    ASSERT_EQ(r.lines().size(), 3u);
    for (int i = 0; i < 3; ++i) EXPECT_NE(r.lines()[size_t(i)].find("\"x\":10,\"y\":" + std::to_string(20 + 16 * i)), std::string::npos);
    r.clear();
    v.drawStringML(J_String("abc"), 10, 20, 2, 100);
    EXPECT_EQ(r.lines().size(), 3u);
    r.clear();
    v.drawStringML(J_String("abc"), 10, 20, 2, 20);  // room for one line only
    EXPECT_EQ(r.lines().size(), 1u);
    r.clear();
    // Pieces never split a two-byte character: 3 bytes a line is "aあ", "い".
    v.drawStringML(SJ(u8"aあい"), 0, 0, 24, 100);
    ASSERT_EQ(r.lines().size(), 2u);
    EXPECT_NE(r.lines()[0].find("[97,12354]"), std::string::npos);
    EXPECT_NE(r.lines()[1].find("[12356]"), std::string::npos);
    r.clear();
    v.drawStringML(u"abcdef", -3, 99, 0, 0, 0, 0);  // v of 0: one call, clamped
    ASSERT_EQ(r.lines().size(), 1u);
    EXPECT_NE(r.lines()[0].find("[97,98,99,100,101,102]"), std::string::npos);
}

TEST(Text, ShadowAndBoxComeFirst) {
    const DJFont f = boxFont(32);
    RecordingSurface r;
    VelGrph v(r, 480, 640);
    v.setFont(&f);
    v.drawStringEx(u"ab", 5, 6, 0, 0, 0xFFFFFF, 0x1000000 | 0x102030);
    ASSERT_EQ(r.lines().size(), 2u);
    EXPECT_NE(r.lines()[0].find("\"x\":7,\"y\":8,\"colour\":" + std::to_string(Graphics::getColorOfRGB(0x10, 0x20, 0x30))),
              std::string::npos) << r.lines()[0];
    r.clear();
    v.drawStringEx(u"ab", 5, 6, 0, 0, 0xFFFFFF, 0x000080);  // a box: a font height per character
    EXPECT_NE(r.lines()[0].find(R"("op":"fillRect","x":5,"y":6,"w":64,"h":32)"), std::string::npos);
}

// With the installed Japanese face, every glyph lies inside its cell.
TEST(Text, JapaneseFaceGlyphsStayInTheirCells) {
    const FontMatch m = findJapaneseFont();
    if (m.file.empty()) GTEST_SKIP() << "no Japanese face installed";
    std::string err;
    FontEngine e(openFreeTypeFace(m.file, err));
    const std::u16string text = u"鉄路都市構想駅線路ｶﾀｶﾅあア漢ABCgjy|_\\×￥";
    for (int clientH : {480, 800, 1000}) {
        for (int type : {DJFont::SIZE_MEDIUM, DJFont::SIZE_SMALL, DJFont::SIZE_TINY}) {
            const DJFont f(type, 4, 5, DJFont::Client{clientH, 2000}, &e);
            const int h = f.getHeight();
            for (char16_t c : text) {
                Graphics_Soft g(3 * h, 3 * h);
                g.setFont(&f);
                g.setColor(0xFFFFFF);
                g.drawString(std::u16string(1, c), h, h);
                const int cw = VelGrph::isHankaku(c) ? h / 2 : h;
                int inked = 0;
                for (int y = 0; y < 3 * h; ++y)
                    for (int x = 0; x < 3 * h; ++x)
                        if (g.pixel(x, y)) {
                            ++inked;
                            ASSERT_TRUE(x >= h && x < h + cw && y >= h && y < 2 * h)
                                << "U+" << std::hex << int(c) << std::dec << " size " << h << " at " << x - h << ","
                                << y - h;
                        }
                EXPECT_GT(inked, 0) << int(c);
            }
        }
    }
}

}  // namespace
}  // namespace tetsuro::ui
