/*
 * Tests the software surface and its helpers: the Graphics_Soft back buffer across lock, unlock
 * and resize; drawRect's outline; a many-vertex fillPolygon; Calendar fields at time 0 and one
 * millisecond before; and the cursor marks. putCursorM and putCursorR draw squares and cross-hairs
 * into a RecordingSurface and call CursorHooks in a fixed order. The recording keeps one text line
 * per draw, so the checks look for substrings such as "x":8,"y":18.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "ui/calendar.h"
#include "ui/cursor_marks.h"
#include "ui/graphics_soft.h"
#include "ui/recording_surface.h"

namespace tetsuro::ui {
namespace {

// The back buffer survives paints, is dropped on a new size and starts 0.
TEST(Surface, BackBufferPersistsAndIsDroppedOnResize) {
    Graphics_Soft g(4, 6);
    g.lock();
    g.setColor(0x112233);
    g.fillRect(0, 0, 6, 4);
    g.unlock();
    // The same size again keeps the buffer, so the corner of the 6 x 4 fill still reads back, with
    // 0xFF in the top byte.
    g._wm_size(4, 6);
    g.lock();
    EXPECT_EQ(g.pixel(5, 3), 0xFF112233u);
    // A new size drops the buffer: 5 x 6 = 30 pixels, all zero.
    g._wm_size(5, 6);
    g.lock();
    ASSERT_EQ(g.pixels().size(), 30u);
    EXPECT_TRUE(std::all_of(g.pixels().begin(), g.pixels().end(), [](uint32_t p) { return p == 0; }));
    // drawRect frames the w x h rectangle; the polygon path takes any count.
    Graphics_Soft r(10, 10);
    // The outline covers x 1 to 4 and y 1 to 3: 2 * 4 + 2 * 3 - 4 = 10 edge pixels, with (2, 2)
    // inside left clear.
    r.drawRect(1, 1, 4, 3);
    int n = 0;
    for (uint32_t p : r.pixels()) n += p != 0;
    EXPECT_EQ(n, 10);
    EXPECT_TRUE(r.pixel(4, 3) && !r.pixel(5, 3) && !r.pixel(2, 2));
    std::vector<int64_t> xs, ys;
    for (int k = 0; k < 40; ++k) xs.push_back(k % 2 ? 9 : 1), ys.push_back(k / 4);
    r.fillPolygon(xs, ys);
}

TEST(Surface, CalendarAroundTheEpoch) {
    Calendar c = Calendar::getInstance();
    const int fields[] = {Calendar::YEAR, Calendar::MONTH, Calendar::DATE, Calendar::HOUR_OF_DAY,
                          Calendar::MINUTE, Calendar::SECOND, Calendar::MILLISECOND, 0, 8};
    // Each position holds the value expected for the same position in fields. MONTH counts from 0,
    // so December is 11.
    const int64_t at0[] = {1970, 0, 1, 0, 0, 0, 0, 0, 0}, atMinus1[] = {1969, 11, 31, 23, 59, 59, 999, 0, 0};
    for (size_t i = 0; i < std::size(fields); ++i) {
        c.setTimeInMillis(0);
        EXPECT_EQ(c.get(fields[i]), at0[i]) << fields[i];
        c.setTimeInMillis(-1);
        EXPECT_EQ(c.get(fields[i]), atMinus1[i]) << fields[i];
    }
}

// Records each hook call, with its kind number, so both order and arguments can be compared.
struct CountingHooks : CursorHooks {
    std::vector<std::string> calls;
    void mapReadout(VelGrph&) override { calls.push_back("mapReadout"); }
    void trackReadout(VelGrph&) override { calls.push_back("trackReadout"); }
    void regionPreview(VelGrph&, int k) override { calls.push_back("region" + std::to_string(k)); }
    void trackPreview(VelGrph&, int k) override { calls.push_back("track" + std::to_string(k)); }
    void roadLinePreview(VelGrph&, int k) override { calls.push_back("road" + std::to_string(k)); }
    void platformPreview(VelGrph&, int k) override { calls.push_back("platform" + std::to_string(k)); }
};

TEST(Surface, CursorMarksAndTheirHooks) {
    RecordingSurface r;
    VelGrph v(r, 100, 200);
    CountingHooks h;
    // The mark calls mapReadout, then the road preview for kind 500, and draws five shapes. The
    // first is a 12-pixel square at (8, 18), two pixels up and left of (10, 20).
    putCursorM(v, {true, 10, 20, 8, true, 40, 50, 500}, h);
    EXPECT_EQ(h.calls, (std::vector<std::string>{"mapReadout", "road500"}));
    ASSERT_EQ(r.lines().size(), 5u);
    EXPECT_NE(r.lines()[0].find(R"("x":8,"y":18,"w":12,"h":12,"colour":0)"), std::string::npos) << r.lines()[0];
    EXPECT_NE(r.lines()[3].find(R"("x":40,"y":50,"w":8,"h":8,"colour":65535)"), std::string::npos) << r.lines()[3];

    const struct {
        int kind;
        const char* preview;
    } track[] = {{0, "track0"}, {210, "track210"}, {101, "region101"}, {301, "platform301"}, {999, nullptr}};
    for (const auto& k : track) {
        h.calls.clear();
        r.clear();
        // For kinds 0 and 210 the track preview runs, for 101 the region one, and for 301 the
        // platform one, each before trackReadout. Kind 999 calls no preview.
        putCursorR(v, {true, true, 0, 30, 40, true, 60, 70, k.kind}, h);
        std::vector<std::string> expect;
        if (k.preview) expect.push_back(k.preview);
        expect.push_back("trackReadout");
        EXPECT_EQ(h.calls, expect);
        // Three squares, two pale green cross-hairs, three first-point squares.
        ASSERT_EQ(r.lines().size(), 8u);
        // The cross-hair spans the view's full width, x 0 to 199, at y 40.
        EXPECT_NE(r.lines()[3].find(R"("x1":0,"y1":40,"x2":199,"y2":40)"), std::string::npos);
        EXPECT_NE(r.lines()[3].find("\"colour\":" + std::to_string(Graphics::getColorOfRGB(0x99, 0xFF, 0x99))),
                  std::string::npos);
        // The 11-pixel square starts 5 left of and 5 above the first point (60, 70).
        EXPECT_NE(r.lines()[5].find(R"("x":55,"y":65,"w":11,"h":11,"colour":255)"), std::string::npos);
    }
    h.calls.clear();
    r.clear();
    // At text overlay level 2, nothing is drawn and no hook is called.
    putCursorR(v, {true, false, 2, 30, 40, false, 0, 0, 0}, h);  // text overlay level 2
    EXPECT_TRUE(h.calls.empty() && r.lines().empty());
}

}  // namespace
}  // namespace tetsuro::ui
