#include "ui/raster.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace tetsuro::raster {
namespace {

constexpr uint32_t kRed = 0x0000FF;

struct Canvas {
    Canvas(int w, int h) : px(size_t(w) * h, 0), t{px.data(), w, h} {}
    bool at(int x, int y) const { return px[size_t(y) * t.width + x] != 0; }
    int count() const { return int(std::count_if(px.begin(), px.end(), [](uint32_t p) { return p != 0; })); }
    std::vector<uint32_t> px;
    Target t;
};

// The unclipped line on an unbounded plane, by the error-term walk from its
// first pixel; only pixels on the canvas are kept.
Canvas referenceLine(int w, int h, int64_t x1, int64_t y1, int64_t x2, int64_t y2) {
    Canvas c(w, h);
    const bool xMajor = std::abs(x2 - x1) >= std::abs(y2 - y1);
    int64_t a0 = xMajor ? x1 : y1, b0 = xMajor ? y1 : x1, a1 = xMajor ? x2 : y2, b1 = xMajor ? y2 : x2;
    if (a1 < a0 || (a1 == a0 && b1 < b0)) std::swap(a0, a1), std::swap(b0, b1);
    const int64_t da = a1 - a0, db = std::abs(b1 - b0), sb = b1 < b0 ? -1 : 1;
    int64_t err = da, b = b0;
    for (int64_t a = a0; a <= a1; ++a) {
        const int64_t x = xMajor ? a : b, y = xMajor ? b : a;
        if (x >= 0 && x < w && y >= 0 && y < h) c.px[size_t(y) * w + x] = 1;
        err += 2 * db;
        while (da > 0 && err >= 2 * da) err -= 2 * da, b += sb;
    }
    return c;
}

TEST(Raster, LineEqualEndsSetOnePixelAndBothEndsAreAlwaysSet) {
    Canvas c(8, 8);
    line(c.t, 3, 4, 3, 4, kRed);
    EXPECT_EQ(c.count(), 1);
    EXPECT_EQ(c.px[4 * 8 + 3], kRed | kOpaque);
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> d(0, 39);
    for (int k = 0; k < 500; ++k) {
        Canvas a(40, 40);
        const int x1 = d(rng), y1 = d(rng), x2 = d(rng), y2 = d(rng);
        line(a.t, x1, y1, x2, y2, kRed);
        ASSERT_TRUE(a.at(x1, y1) && a.at(x2, y2)) << x1 << "," << y1 << " " << x2 << "," << y2;
        ASSERT_EQ(a.count(), std::max(std::abs(x2 - x1), std::abs(y2 - y1)) + 1);
    }
}

// Clipping enters the line with the exact error term: the clipped line sets
// the pixels of the unclipped walk, and A to B equals B to A.
TEST(Raster, ClippedLinesEqualTheUnclippedWalkInBothDirections) {
    std::mt19937 rng(11);
    std::uniform_int_distribution<int64_t> far(-20000, 20000), near(-10, 50);
    for (int k = 0; k < 3000; ++k) {
        const bool wide = k % 2 == 0;
        const int64_t x1 = wide ? far(rng) : near(rng), y1 = wide ? far(rng) : near(rng);
        const int64_t x2 = near(rng), y2 = near(rng);
        const Canvas ref = referenceLine(40, 30, x1, y1, x2, y2);
        Canvas ab(40, 30), ba(40, 30);
        line(ab.t, x1, y1, x2, y2, kRed);
        line(ba.t, x2, y2, x1, y1, kRed);
        for (size_t i = 0; i < ref.px.size(); ++i) {
            ASSERT_EQ(ab.px[i] != 0, ref.px[i] != 0) << x1 << "," << y1 << " -> " << x2 << "," << y2 << " at " << i;
            ASSERT_EQ(ab.px[i], ba.px[i]);
        }
    }
}

// Ends at +-2^31 and beyond: clipped at once, the same pixels as the closed
// form of the whole line evaluated on the visible columns.
TEST(Raster, FarEndsClipToTheInRangePicture) {
    const int64_t big = int64_t(1) << 31;
    const struct {
        int64_t x1, y1, x2, y2;
    } cases[] = {{-big, 7, big, 13}, {-big, -big / 3, big, big / 3 + 5}, {5, -big, 11, big}, {-big * 1000, 3, 30, 9}};
    for (const auto& k : cases) {
        Canvas c(40, 30);
        line(c.t, k.x1, k.y1, k.x2, k.y2, kRed);
        Canvas ref(40, 30);
        const bool xMajor = std::abs(k.x2 - k.x1) >= std::abs(k.y2 - k.y1);
        const int64_t a0 = xMajor ? k.x1 : k.y1, b0 = xMajor ? k.y1 : k.x1, a1 = xMajor ? k.x2 : k.y2,
                      b1 = xMajor ? k.y2 : k.x2;  // a0 < a1 in every case
        const __int128 da = a1 - a0, db = b1 > b0 ? b1 - b0 : b0 - b1;
        for (int64_t a = std::max<int64_t>(0, a0); a < (xMajor ? 40 : 30) && a <= a1; ++a) {
            const __int128 off = (2 * (__int128(a) - a0) * db + da) / (2 * da);
            const int64_t b = int64_t(b1 > b0 ? b0 + off : b0 - off);
            const int64_t x = xMajor ? a : b, y = xMajor ? b : a;
            if (x >= 0 && x < 40 && y >= 0 && y < 30) ref.px[size_t(y) * 40 + x] = kRed | kOpaque;
        }
        EXPECT_EQ(c.px, ref.px) << k.x1 << "," << k.y1;
    }
    // Rectangles, thick axis lines and polygons reaching far outside equal
    // their in-range counterparts.
    Canvas a(40, 30), b(40, 30);
    fillRect(a.t, -big, 5, 2 * big, 3, kRed);
    fillRect(b.t, 0, 5, 40, 3, kRed);
    thickLine(a.t, -big, 20, big, 20, 5, kRed);
    thickLine(b.t, -10, 20, 50, 20, 5, kRed);
    thickLine(a.t, 30, -big, 30, big, 4, kRed);
    thickLine(b.t, 30, -10, 30, 40, 4, kRed);
    PolygonFiller f;
    const int64_t hx[] = {-big, big, big, -big}, hy[] = {-big, -big, 2, 2};
    const int64_t sx[] = {0, 40, 40, 0}, sy[] = {0, 0, 2, 2};
    f.fill(a.t, hx, hy, kRed);
    f.fill(b.t, sx, sy, kRed);
    EXPECT_EQ(a.px, b.px);
}

TEST(Raster, RectanglesAreRightAndBottomExclusive) {
    Canvas c(10, 10);
    fillRect(c.t, 2, 3, 4, 5, kRed);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) EXPECT_EQ(c.at(x, y), x >= 2 && x <= 5 && y >= 3 && y <= 7) << x << "," << y;
    const struct {
        int64_t w, h;
    } empty[] = {{0, 5}, {5, 0}, {-3, 5}, {5, -1}};
    for (const auto& e : empty) {
        Canvas d(10, 10);
        fillRect(d.t, 1, 1, e.w, e.h, kRed);
        EXPECT_EQ(d.count(), 0);
    }
}

// Drawn pixels carry 0xFF in the fourth byte; untouched ones stay 0.
TEST(Raster, DrawnPixelsAreOpaqueAndUntouchedOnesStayZero) {
    Canvas c(20, 20);
    fillRect(c.t, 1, 1, 2, 2, 0x123456);
    line(c.t, 5, 5, 9, 7, 0);  // black still marks its pixels
    thickLine(c.t, 12, 12, 16, 14, 3, 0xFFFFFF);
    const uint32_t pix[] = {0x00FF00, 0x0000FF, 0xFF0000, 0};
    stretchImage(c.t, pix, 2, 2, 2, 0, 16, 4, 4);
    for (uint32_t p : c.px) {
        if (p == 0) continue;
        EXPECT_EQ(p >> 24, 0xFFu) << std::hex << p;
    }
    EXPECT_EQ(c.px[1 * 20 + 1], 0xFF123456u);
    EXPECT_EQ(c.px[5 * 20 + 5], 0xFF000000u);
    // Nearest-pixel stretch: each source pixel becomes a 2 x 2 block.
    EXPECT_EQ(c.px[17 * 20 + 1], 0xFF00FF00u);
    EXPECT_EQ(c.px[17 * 20 + 2], 0xFF0000FFu);
    EXPECT_EQ(c.px[19 * 20 + 3], 0xFF000000u);
}

TEST(Raster, ThickLinesAreCapsulesTheSameBothWays) {
    Canvas c(40, 40);
    thickLine(c.t, 10, 20, 30, 20, 13, kRed);
    for (int y = 0; y < 40; ++y) EXPECT_EQ(c.at(20, y), y >= 14 && y <= 26) << y;  // 13 rows
    EXPECT_TRUE(c.at(4, 20) && !c.at(3, 20) && c.at(36, 20) && !c.at(37, 20));  // round caps, radius 6.5
    EXPECT_FALSE(c.at(4, 14));
    Canvas even(10, 10);
    thickLine(even.t, 2, 4, 7, 4, 2, kRed);
    for (int y = 0; y < 10; ++y) EXPECT_EQ(even.at(4, y), y == 4 || y == 5) << y;
    std::mt19937 rng(3);
    std::uniform_int_distribution<int> d(-10, 50), wd(2, 14);
    for (int k = 0; k < 300; ++k) {
        const int x1 = d(rng), y1 = d(rng), x2 = d(rng), y2 = d(rng), w = wd(rng);
        Canvas ab(40, 40), ba(40, 40);
        thickLine(ab.t, x1, y1, x2, y2, w, kRed);
        thickLine(ba.t, x2, y2, x1, y1, w, kRed);
        ASSERT_EQ(ab.px, ba.px);
        if (x1 >= 0 && x1 < 40 && y1 >= 0 && y1 < 40) {
            ASSERT_TRUE(ab.at(x1, y1));
        }
    }
}

// Whether the pixel centre (px, py) lies strictly closer than width / 2 to
// the segment, in exact integers: coordinates are doubled so that the half
// pixel of even widths is whole.
bool insideCapsule(int64_t px, int64_t py, int64_t x1, int64_t y1, int64_t x2, int64_t y2, int64_t width) {
    using I128 = __int128;
    const int64_t s = (width & 1) ? 0 : 1;
    const I128 ax = 2 * x1 + s, ay = 2 * y1 + s, bx = 2 * x2 + s, by = 2 * y2 + s, qx = 2 * px, qy = 2 * py;
    const I128 dx = bx - ax, dy = by - ay, l2 = dx * dx + dy * dy, r2 = I128(width) * width;
    const I128 along = (qx - ax) * dx + (qy - ay) * dy;
    if (along <= 0 || l2 == 0) return (qx - ax) * (qx - ax) + (qy - ay) * (qy - ay) < r2;
    if (along >= l2) return (qx - bx) * (qx - bx) + (qy - by) * (qy - by) < r2;
    const I128 across = (qx - ax) * dy - (qy - ay) * dx;
    return across * across < r2 * l2;
}

// The row walk (band bounds stepped per row, caps from a per-width table)
// sets exactly the pixels of the capsule, for thin to wide pens, every
// direction and ends off the canvas.
TEST(Raster, ThickLinesEqualThePerPixelCapsule) {
    std::mt19937 rng(21);
    std::uniform_int_distribution<int> pos(-30, 90), len(0, 60), wd(2, 80);
    const int W = 61, H = 47;
    for (int k = 0; k < 4000; ++k) {
        const int64_t x1 = pos(rng), y1 = pos(rng) * H / W;
        // Short segments in every direction, with axis-parallel ones often.
        int64_t x2 = x1 + len(rng) - 30, y2 = y1 + len(rng) - 30;
        if (k % 7 == 0) x2 = x1;
        if (k % 7 == 1) y2 = y1;
        const int64_t w = k % 3 == 0 ? std::vector<int64_t>{13, 9, 5}[size_t(k / 3 % 3)] : wd(rng);
        Canvas c(W, H);
        thickLine(c.t, x1, y1, x2, y2, w, kRed);
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                ASSERT_EQ(c.at(x, y), insideCapsule(x, y, x1, y1, x2, y2, w))
                    << x1 << "," << y1 << " -> " << x2 << "," << y2 << " width " << w << " at " << x << "," << y;
    }
}

// Bit images go a byte at a time where all eight columns are visible and
// pixel by pixel at the edges: every case equals the per-bit reference, set
// bits get the colour and everything else keeps what was there, with the
// image clipped on any side and padding bits past its width ignored.
TEST(Raster, BitBlitsEqualThePerBitReference) {
    std::mt19937 rng(17);
    std::uniform_int_distribution<int> size(1, 40), pos(-45, 50), byte(0, 255);
    const int W = 37, H = 29;
    for (int k = 0; k < 3000; ++k) {
        const int w = size(rng), h = size(rng) % 20 + 1, pitch = (w + 7) / 8 + k % 2;
        std::vector<uint8_t> bits(size_t(pitch) * h);
        for (uint8_t& b : bits) b = uint8_t(k % 5 == 0 ? 0xFF : byte(rng));
        const int64_t x = pos(rng), y = pos(rng);
        Canvas c(W, H), ref(W, H);
        for (size_t i = 0; i < c.px.size(); ++i) c.px[i] = ref.px[i] = uint32_t(rng());
        blitBits(c.t, bits.data(), w, h, pitch, x, y, 0x123456);
        for (int r = 0; r < h; ++r)
            for (int col = 0; col < w; ++col)
                if (x + col >= 0 && x + col < W && y + r >= 0 && y + r < H &&
                    (bits[size_t(r) * pitch + col / 8] & (0x80 >> (col % 8))))
                    ref.px[size_t(y + r) * W + size_t(x + col)] = 0xFF123456u;
        ASSERT_EQ(c.px, ref.px) << w << "x" << h << " pitch " << pitch << " at " << x << "," << y;
    }
}

TEST(Raster, PolygonSquareAndTopLeftRuleTiling) {
    PolygonFiller f;
    Canvas c(10, 10);
    const int64_t xs[] = {0, 4, 4, 0}, ys[] = {0, 0, 4, 4};
    f.fill(c.t, xs, ys, kRed);
    EXPECT_EQ(c.count(), 16);
    EXPECT_TRUE(c.at(0, 0) && c.at(3, 3) && !c.at(4, 0) && !c.at(0, 4));
    // A fan of triangles around inner points tiles the rectangle: every
    // pixel is covered exactly once, by the general and the convex fill.
    std::mt19937 rng(5);
    std::uniform_int_distribution<int64_t> px(1, 39), py(1, 29);
    for (int k = 0; k < 50; ++k) {
        const int64_t cx = px(rng), cy = py(rng);
        const int64_t rx[] = {0, 17, 40, 40, 23, 0, 0}, ry[] = {0, 0, 0, 30, 30, 30, 11};
        std::vector<int> cover(40 * 30, 0), coverConvex(40 * 30, 0);
        for (int e = 0; e < 7; ++e) {
            const int64_t tx[] = {cx, rx[e], rx[(e + 1) % 7]}, ty[] = {cy, ry[e], ry[(e + 1) % 7]};
            Canvas t1(40, 30), t2(40, 30);
            f.fill(t1.t, tx, ty, kRed);
            f.fillConvex(t2.t, tx, ty, kRed);
            for (size_t i = 0; i < cover.size(); ++i) cover[i] += t1.px[i] != 0, coverConvex[i] += t2.px[i] != 0;
        }
        ASSERT_EQ(std::count(cover.begin(), cover.end(), 1), 40 * 30) << cx << "," << cy;
        ASSERT_EQ(coverConvex, cover);
    }
}

std::vector<std::pair<int64_t, int64_t>> hull(std::vector<std::pair<int64_t, int64_t>> p) {
    std::sort(p.begin(), p.end());
    p.erase(std::unique(p.begin(), p.end()), p.end());
    if (p.size() < 3) return p;
    std::vector<std::pair<int64_t, int64_t>> h(2 * p.size());
    size_t k = 0;
    auto cross = [](auto o, auto a, auto b) {
        return (a.first - o.first) * (b.second - o.second) - (a.second - o.second) * (b.first - o.first);
    };
    for (size_t i = 0; i < p.size(); ++i) {
        while (k >= 2 && cross(h[k - 2], h[k - 1], p[i]) <= 0) --k;
        h[k++] = p[i];
    }
    for (size_t i = p.size() - 1, t = k + 1; i > 0; --i) {
        while (k >= t && cross(h[k - 2], h[k - 1], p[i - 1]) <= 0) --k;
        h[k++] = p[i - 1];
    }
    h.resize(k - 1);
    return h;
}

// The convex path (the two-edge walk) equals the general even-odd fill.
TEST(Raster, ConvexWalkEqualsTheGeneralFill) {
    std::mt19937 rng(9);
    std::uniform_int_distribution<int64_t> d(-15, 60);
    std::uniform_int_distribution<int> count(3, 12);
    PolygonFiller f;
    for (int k = 0; k < 2000; ++k) {
        std::vector<std::pair<int64_t, int64_t>> pts(size_t(count(rng)));
        for (auto& p : pts) p = {d(rng), d(rng)};
        auto h = hull(pts);
        if (h.size() < 3) continue;
        if (k % 2) std::reverse(h.begin(), h.end());
        std::rotate(h.begin(), h.begin() + k % h.size(), h.end());
        std::vector<int64_t> xs, ys;
        for (auto [x, y] : h) xs.push_back(x), ys.push_back(y);
        ASSERT_TRUE(PolygonFiller::isConvex(xs, ys));
        Canvas a(45, 45), b(45, 45);
        f.fill(a.t, xs, ys, kRed);
        f.fillConvex(b.t, xs, ys, kRed);
        ASSERT_EQ(a.px, b.px) << "polygon " << k;
    }
    // A pentagram turns one way but winds twice: not convex, and the
    // even-odd fill leaves its centre empty.
    const int64_t sx[] = {20, 32, 2, 38, 8}, sy[] = {0, 38, 14, 14, 38};
    EXPECT_FALSE(PolygonFiller::isConvex(sx, sy));
    Canvas star(40, 40);
    f.fill(star.t, sx, sy, kRed);
    EXPECT_FALSE(star.at(20, 20));
    EXPECT_TRUE(star.at(20, 5));
}

}  // namespace
}  // namespace tetsuro::raster
