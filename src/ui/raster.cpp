#include "ui/raster.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace tetsuro::raster {

namespace {

using I128 = __int128;

// Beyond this no caller has a reason to go; keeping coordinates inside it
// lets every product below fit in 128 bits and every loop counter in 64.
constexpr int64_t kCoordLimit = int64_t(1) << 60;

int64_t clampCoord(int64_t v) { return std::clamp(v, -kCoordLimit, kCoordLimit); }

I128 ceilDiv(I128 a, I128 b) {  // b > 0
    I128 q = a / b;
    return (a % b != 0 && a > 0) ? q + 1 : q;
}

// Four pixels in one store; unaligned access goes through memcpy.
typedef uint32_t Quad __attribute__((vector_size(16)));

Quad loadQuad(const uint32_t* p) {
    Quad q;
    std::memcpy(&q, p, sizeof q);
    return q;
}
void storeQuad(uint32_t* p, Quad q) { std::memcpy(p, &q, sizeof q); }

// n > 0 pixels. Map lines are mostly spans of 5 to 20 pixels, where a plain
// fill spends its time peeling for alignment: here short spans are two or
// four overlapping stores, longer ones a loop plus one overlapping tail.
void fillSpan(uint32_t* p, int64_t n, uint32_t c) {
    if (n < 4) {
        p[0] = c;
        if (n > 1) p[1] = c;
        if (n > 2) p[2] = c;
        return;
    }
    const Quad q = {c, c, c, c};
    if (n <= 8) {
        storeQuad(p, q);
        storeQuad(p + n - 4, q);
        return;
    }
    if (n <= 16) {
        storeQuad(p, q);
        storeQuad(p + 4, q);
        storeQuad(p + n - 8, q);
        storeQuad(p + n - 4, q);
        return;
    }
    uint32_t* const end = p + n;
    for (; p + 8 <= end; p += 8) storeQuad(p, q), storeQuad(p + 4, q);
    storeQuad(end - 8, q);
    storeQuad(end - 4, q);
}

void fillRow(const Target& t, int64_t y, int64_t x0, int64_t x1, uint32_t c) {  // [x0, x1), clipped here
    x0 = std::max<int64_t>(x0, 0);
    x1 = std::min<int64_t>(x1, t.width);
    if (x0 < x1) fillSpan(t.px + y * t.width + x0, x1 - x0, c);
}

}  // namespace

void fillRect(const Target& t, int64_t x, int64_t y, int64_t w, int64_t h, uint32_t colour) {
    if (w <= 0 || h <= 0) return;
    const I128 x1 = std::min<I128>(I128(x) + w, t.width), y1 = std::min<I128>(I128(y) + h, t.height);
    const int64_t x0 = std::max<int64_t>(x, 0), y0 = std::max<int64_t>(y, 0);
    if (x0 >= x1 || y0 >= y1) return;
    const uint32_t c = colour | kOpaque;
    for (int64_t yy = y0; yy < int64_t(y1); ++yy) std::fill_n(t.px + yy * t.width + x0, int64_t(x1) - x0, c);
}

void line(const Target& t, int64_t x1, int64_t y1, int64_t x2, int64_t y2, uint32_t colour) {
    if (t.width <= 0 || t.height <= 0) return;
    x1 = clampCoord(x1), y1 = clampCoord(y1), x2 = clampCoord(x2), y2 = clampCoord(y2);
    const uint32_t c = colour | kOpaque;
    const bool xMajor = std::abs(x2 - x1) >= std::abs(y2 - y1);
    // a: the major axis, b: the minor one.
    int64_t a0 = xMajor ? x1 : y1, b0 = xMajor ? y1 : x1, a1 = xMajor ? x2 : y2, b1 = xMajor ? y2 : x2;
    if (a1 < a0 || (a1 == a0 && b1 < b0)) std::swap(a0, a1), std::swap(b0, b1);
    const int64_t aMax = xMajor ? t.width : t.height, bMax = xMajor ? t.height : t.width;
    const int64_t da = a1 - a0, db = std::abs(b1 - b0), sb = b1 < b0 ? -1 : 1;
    if (da == 0) {
        if (a0 >= 0 && a0 < aMax && b0 >= 0 && b0 < bMax)
            t.px[xMajor ? b0 * t.width + a0 : a0 * t.width + b0] = c;
        return;
    }
    // Steps i in [i0, i1] whose major coordinate is on the target...
    I128 i0 = std::max<I128>(0, -I128(a0)), i1 = std::min<I128>(da, I128(aMax) - 1 - a0);
    // ...and whose minor offset off(i) = floor((2 i db + da) / 2da) keeps b on it.
    const I128 lo = sb > 0 ? -I128(b0) : I128(b0) - (bMax - 1);
    const I128 hi = sb > 0 ? I128(bMax) - 1 - b0 : I128(b0);
    if (db == 0) {
        if (lo > 0 || hi < 0) return;
    } else {
        i0 = std::max(i0, ceilDiv((2 * lo - 1) * da, I128(2) * db));
        i1 = std::min(i1, ceilDiv((2 * hi + 1) * da, I128(2) * db) - 1);
    }
    if (i0 > i1) return;
    const int64_t twoDa = 2 * da, twoDb = 2 * db;
    const I128 num = I128(2) * i0 * db + da;
    int64_t off = int64_t(num / twoDa), rem = int64_t(num % twoDa);
    int64_t a = a0 + int64_t(i0), b = b0 + sb * off;
    const int64_t majorStep = xMajor ? 1 : t.width, minorStep = xMajor ? sb * t.width : sb;
    uint32_t* p = t.px + (xMajor ? b * t.width + a : a * t.width + b);
    for (int64_t n = int64_t(i1 - i0); ; --n) {
        *p = c;
        if (n == 0) break;
        p += majorStep;
        rem += twoDb;
        if (rem >= twoDa) {
            rem -= twoDa;
            p += minorStep;
        }
    }
}

namespace {

int64_t floorToInt(double v) {
    const int64_t f = int64_t(v);
    return double(f) > v ? f - 1 : f;
}
int64_t ceilToInt(double v) {
    const int64_t f = int64_t(v);
    return double(f) < v ? f + 1 : f;
}

// A pen's round cap row by row: for the row d rows below an end,
// sqrt(r^2 - ry^2) with ry = d - shift, or -infinity where the row misses
// the cap. An end within the near range sits at a whole row plus the shift,
// so its ry is exactly d - shift and the table holds the very bits the
// square root would give; it saves two square roots a row. A few widths are
// kept per thread, without allocating.
constexpr int64_t kCapTableWidth = 64;

struct CapTable {
    int64_t width = 0;  // 0: an empty slot
    int64_t reach = 0;  // entries for d in [-reach, reach]; those at +-reach miss
    double s[kCapTableWidth + 3];
};

const CapTable* capTable(int64_t width) {
    if (width > kCapTableWidth) return nullptr;
    constexpr int kSlots = 4;
    thread_local CapTable slots[kSlots];
    thread_local int next = 0;
    for (const CapTable& t : slots)
        if (t.width == width) return &t;
    CapTable& t = slots[next];
    next = (next + 1) % kSlots;
    const double r = double(width) / 2, r2 = r * r, shift = (width & 1) ? 0.0 : 0.5;
    t.width = width, t.reach = width / 2 + 1;
    for (int64_t d = -t.reach; d <= t.reach; ++d) {
        const double ry = double(d) - shift, h = r2 - ry * ry;
        t.s[d + t.reach] = h > 0 ? std::sqrt(h) : -std::numeric_limits<double>::infinity();
    }
    return &t;
}

}  // namespace

void thickLine(const Target& t, int64_t x1, int64_t y1, int64_t x2, int64_t y2, int64_t width, uint32_t colour) {
    if (width <= 1) {
        line(t, x1, y1, x2, y2, colour);
        return;
    }
    if (t.width <= 0 || t.height <= 0) return;
    if (x2 < x1 || (x2 == x1 && y2 < y1)) std::swap(x1, x2), std::swap(y1, y2);
    const uint32_t c = colour | kOpaque;
    width = std::min<int64_t>(width, int64_t(1) << 24);
    const double r = double(width) / 2, r2 = r * r;
    const double shift = (width & 1) ? 0.0 : 0.5;
    double Ax = double(x1) + shift, Ay = double(y1) + shift, Bx = double(x2) + shift, By = double(y2) + shift;
    constexpr int64_t kNear = int64_t(1) << 24;
    const bool near = std::max({std::abs(x1), std::abs(y1), std::abs(x2), std::abs(y2)}) <= kNear;
    if (!near) {
        // Clip the centre line to the target grown by the radius (Liang-
        // Barsky, in long double so that far-away ends keep sub-pixel
        // accuracy); nearer ends need no clipping beyond rows and spans.
        const long double ax = (long double)x1 + shift, ay = (long double)y1 + shift;
        const long double m = r + 2, dx = (long double)x2 - x1, dy = (long double)y2 - y1;
        long double t0 = 0, t1 = 1;
        auto clip = [&](long double p, long double q) {  // p t <= q
            if (p == 0) return q >= 0;
            const long double u = q / p;
            if (p < 0) {
                if (u > t1) return false;
                t0 = std::max(t0, u);
            } else {
                if (u < t0) return false;
                t1 = std::min(t1, u);
            }
            return true;
        };
        if (!clip(-dx, ax + m) || !clip(dx, t.width - 1 + m - ax) || !clip(-dy, ay + m) ||
            !clip(dy, t.height - 1 + m - ay))
            return;
        Ax = double(ax + t0 * dx), Ay = double(ay + t0 * dy), Bx = double(ax + t1 * dx), By = double(ay + t1 * dy);
    }
    const double dx = Bx - Ax, dy = By - Ay, L2 = dx * dx + dy * dy, rL = r * std::sqrt(L2);
    const int64_t yTop = std::max<int64_t>(0, floorToInt(std::min(Ay, By) - r));
    const int64_t yEnd = std::min<int64_t>(t.height - 1, ceilToInt(std::max(Ay, By) + r));
    constexpr double inf = std::numeric_limits<double>::infinity();
    // Inside the band along the segment: 0 <= (x - Ax) dx + ry dy <= L2 and
    // |(x - Ax) dy - ry dx| < r L, with ry = y - Ay. For a sloped segment both
    // bounds are x intervals that move linearly with the row.
    const bool sloped = dx != 0 && dy != 0;
    const double alongStep = sloped ? -dy / dx : 0, alongLen = sloped ? L2 / dx : 0;
    const double acrossStep = sloped ? dx / dy : 0, acrossHalf = sloped ? rL / std::abs(dy) : 0;
    const double alongLo = std::min(0.0, alongLen), alongHi = std::max(0.0, alongLen);
    // band(ry, lo, hi) narrows [lo, hi] to the band on the row ry below A.
    // capAt(y, ry, endRow), ry = y - the end's centre: the half width of the
    // cap round that end on row y, or -infinity where the row misses it (min
    // and max with the resulting infinities change nothing). Both are chosen
    // once per line, so the row loop has no branch but the span's.
    auto rows = [&](auto band, auto capAt) {
        for (int64_t y = yTop; y <= yEnd; ++y) {
            const double yy = double(y), ry = yy - Ay;
            double lo = inf, hi = -inf;
            band(ry, lo, hi);
            if (lo >= hi) lo = inf, hi = -inf;
            // The round caps.
            const double sa = capAt(y, ry, y1), sb = capAt(y, yy - By, y2);
            lo = std::min(lo, Ax - sa), hi = std::max(hi, Ax + sa);
            lo = std::min(lo, Bx - sb), hi = std::max(hi, Bx + sb);
            if (lo < hi) fillRow(t, y, floorToInt(lo) + 1, ceilToInt(hi), c);
        }
    };
    auto withBand = [&](auto capAt) {
        if (sloped) {
            rows(
                [&](double ry, double& lo, double& hi) {
                    const double a = Ax + ry * alongStep, k = Ax + ry * acrossStep;
                    lo = std::max(a + alongLo, k - acrossHalf);
                    hi = std::min(a + alongHi, k + acrossHalf);
                },
                capAt);
        } else if (dx != 0) {  // horizontal
            rows(
                [&](double ry, double& lo, double& hi) {
                    if (std::abs(ry) < r) lo = Ax, hi = Bx;
                },
                capAt);
        } else if (dy != 0) {  // vertical
            rows(
                [&](double ry, double& lo, double& hi) {
                    if (ry * dy >= 0 && ry * dy <= L2) lo = Ax - r, hi = Ax + r;
                },
                capAt);
        } else {  // a dot: the caps alone
            rows([](double, double&, double&) {}, capAt);
        }
    };
    if (const CapTable* caps = near ? capTable(width) : nullptr) {
        // The ends sit at whole rows plus the shift, so the cap rows are
        // those of the pen's table, offset by the end's row; the table's
        // outermost entries are -infinity, so clamping stands in for a test.
        const double* at = caps->s + caps->reach;
        const int64_t reach = caps->reach;
        withBand([=](int64_t y, double, int64_t endRow) { return at[std::clamp(y - endRow, -reach, reach)]; });
    } else {
        withBand([&](int64_t, double ry, int64_t) {
            const double h = r2 - ry * ry;
            return h > 0 ? std::sqrt(h) : -inf;
        });
    }
}

namespace {

// First pixel whose centre is at or right of the edge's crossing with the
// centre line of row y: ceil(X - 1/2), exactly. Requires ya <= y < yb.
int64_t spanStart(int64_t xa, int64_t ya, int64_t xb, int64_t yb, int64_t y) {
    const I128 d = I128(yb) - ya;
    const I128 n = I128(2) * xa * d + (I128(2) * y + 1 - I128(2) * ya) * (I128(xb) - xa);
    return int64_t(std::clamp<I128>(ceilDiv(n - d, 2 * d), -kCoordLimit, kCoordLimit));
}

}  // namespace

void PolygonFiller::fill(const Target& t, std::span<const int64_t> xs, std::span<const int64_t> ys,
                         uint32_t colour) {
    const size_t n = std::min(xs.size(), ys.size());
    if (n < 3 || t.width <= 0 || t.height <= 0) return;
    const uint32_t c = colour | kOpaque;
    int64_t yMin = kCoordLimit, yMax = -kCoordLimit;
    for (size_t i = 0; i < n; ++i) yMin = std::min(yMin, clampCoord(ys[i])), yMax = std::max(yMax, clampCoord(ys[i]));
    const int64_t y0 = std::max<int64_t>(yMin, 0), y1 = std::min<int64_t>(yMax - 1, t.height - 1);
    for (int64_t y = y0; y <= y1; ++y) {
        m_cross.clear();
        for (size_t i = 0; i < n; ++i) {
            const size_t j = i + 1 == n ? 0 : i + 1;
            int64_t xa = clampCoord(xs[i]), ya = clampCoord(ys[i]), xb = clampCoord(xs[j]), yb = clampCoord(ys[j]);
            if (ya == yb) continue;
            if (ya > yb) std::swap(xa, xb), std::swap(ya, yb);
            if (y < ya || y >= yb) continue;
            m_cross.push_back(spanStart(xa, ya, xb, yb, y));
        }
        std::sort(m_cross.begin(), m_cross.end());
        for (size_t k = 0; k + 1 < m_cross.size(); k += 2) fillRow(t, y, m_cross[k], m_cross[k + 1], c);
    }
}

bool PolygonFiller::isConvex(std::span<const int64_t> xs, std::span<const int64_t> ys) {
    const size_t n = std::min(xs.size(), ys.size());
    if (n < 3) return false;
    int turn = 0, xFlips = 0, yFlips = 0, lastSx = 0, lastSy = 0, firstSx = 0, firstSy = 0;
    I128 pdx = 0, pdy = 0;
    bool havePrev = false;
    // Twice round, so that the first edge is compared with the last.
    for (size_t k = 0; k < 2 * n; ++k) {
        const size_t i = k % n, j = (i + 1) % n;
        const I128 dx = I128(clampCoord(xs[j])) - clampCoord(xs[i]), dy = I128(clampCoord(ys[j])) - clampCoord(ys[i]);
        if (dx == 0 && dy == 0) continue;
        if (havePrev) {
            const I128 cr = pdx * dy - pdy * dx;
            const int s = cr > 0 ? 1 : cr < 0 ? -1 : 0;
            if (s != 0) {
                if (turn != 0 && s != turn) return false;
                turn = s;
            }
        }
        pdx = dx, pdy = dy, havePrev = true;
        if (k < n) {
            const int sx = dx > 0 ? 1 : dx < 0 ? -1 : 0, sy = dy > 0 ? 1 : dy < 0 ? -1 : 0;
            if (sx != 0) {
                if (lastSx != 0 && sx != lastSx) ++xFlips;
                if (firstSx == 0) firstSx = sx;
                lastSx = sx;
            }
            if (sy != 0) {
                if (lastSy != 0 && sy != lastSy) ++yFlips;
                if (firstSy == 0) firstSy = sy;
                lastSy = sy;
            }
        }
    }
    if (lastSx != 0 && firstSx != lastSx) ++xFlips;
    if (lastSy != 0 && firstSy != lastSy) ++yFlips;
    return xFlips <= 2 && yFlips <= 2;
}

void PolygonFiller::fillConvex(const Target& t, std::span<const int64_t> xs, std::span<const int64_t> ys,
                               uint32_t colour) {
    const size_t n = std::min(xs.size(), ys.size());
    if (n < 3 || t.width <= 0 || t.height <= 0) return;
    const uint32_t c = colour | kOpaque;
    size_t top = 0, bottom = 0;
    for (size_t i = 1; i < n; ++i) {
        if (clampCoord(ys[i]) < clampCoord(ys[top])) top = i;
        if (clampCoord(ys[i]) > clampCoord(ys[bottom])) bottom = i;
    }
    const int64_t yTop = clampCoord(ys[top]), yBottom = clampCoord(ys[bottom]);
    const int64_t y0 = std::max<int64_t>(yTop, 0), y1 = std::min<int64_t>(yBottom - 1, t.height - 1);
    if (y0 > y1) return;
    // One chain runs forward from the top vertex to the bottom one, the other
    // backward; each has exactly one edge crossing every row between them.
    struct Chain {
        size_t at, dir;  // current edge runs from vertex at to at + dir (mod n)
    };
    Chain chains[2] = {{top, 1}, {top, n - 1}};
    for (int64_t y = y0; y <= y1; ++y) {
        int64_t s[2];
        for (int k = 0; k < 2; ++k) {
            Chain& ch = chains[k];
            for (;;) {
                const size_t nx = (ch.at + ch.dir) % n;
                if (clampCoord(ys[nx]) > y || ch.at == bottom) break;
                ch.at = nx;
            }
            const size_t nx = (ch.at + ch.dir) % n;
            s[k] = spanStart(clampCoord(xs[ch.at]), clampCoord(ys[ch.at]), clampCoord(xs[nx]), clampCoord(ys[nx]), y);
        }
        fillRow(t, y, std::min(s[0], s[1]), std::max(s[0], s[1]), c);
    }
}

void stretchImage(const Target& t, std::span<const uint32_t> pixels, int w, int h, int stride, int64_t dx,
                  int64_t dy, int64_t dw, int64_t dh) {
    if (w <= 0 || h <= 0 || dw <= 0 || dh <= 0 || stride < w) return;
    if (pixels.size() < size_t(stride) * (h - 1) + w) return;
    const int64_t x0 = std::max<int64_t>(dx, 0), y0 = std::max<int64_t>(dy, 0);
    const I128 x1 = std::min<I128>(I128(dx) + dw, t.width), y1 = std::min<I128>(I128(dy) + dh, t.height);
    for (int64_t y = y0; y < int64_t(y1); ++y) {
        // Sample at the destination pixel's centre.
        const int64_t sy = int64_t(((I128(y) - dy) * 2 + 1) * h / (I128(2) * dh));
        const uint32_t* row = pixels.data() + size_t(sy) * stride;
        uint32_t* out = t.px + y * t.width;
        if (dw == w) {
            // Unstretched across: the source column is x - dx.
            for (int64_t x = x0; x < int64_t(x1); ++x) out[x] = row[x - dx] | kOpaque;
            continue;
        }
        for (int64_t x = x0; x < int64_t(x1); ++x)
            out[x] = row[int64_t(((I128(x) - dx) * 2 + 1) * w / (I128(2) * dw))] | kOpaque;
    }
}

namespace {

// For each byte of a 1-bit row, the eight pixels it sets as all-ones lanes,
// most significant bit first.
struct BitLanes {
    uint32_t lane[256][8];
};

constexpr BitLanes makeBitLanes() {
    BitLanes l{};
    for (int v = 0; v < 256; ++v)
        for (int i = 0; i < 8; ++i) l.lane[v][i] = (v & (0x80 >> i)) ? ~0u : 0u;
    return l;
}

constexpr BitLanes kBitLanes = makeBitLanes();

}  // namespace

void blitBits(const Target& t, const uint8_t* rows, int w, int h, int pitch, int64_t x, int64_t y, uint32_t colour) {
    const uint32_t c = colour | kOpaque;
    const int64_t r0 = std::max<int64_t>(0, -y), r1 = std::min<int64_t>(h, I128(t.height) - y);
    const int64_t c0 = std::max<int64_t>(0, -x), c1 = std::min<int64_t>(w, I128(t.width) - x);
    if (r0 >= r1 || c0 >= c1) return;
    // Whole bytes whose eight columns are all visible go eight pixels at a
    // time, as a select under the byte's lanes; the partial bytes at the
    // clipped or ragged edges go pixel by pixel.
    const int64_t b0 = (c0 + 7) >> 3, b1 = c1 >> 3;  // whole bytes [b0, b1)
    const Quad cq = {c, c, c, c};
    auto edge = [&](const uint8_t* bits, uint32_t* out, int64_t from, int64_t to) {
        for (int64_t k = from; k < to; ++k)
            if (bits[k >> 3] & (0x80 >> (k & 7))) out[k] = c;
    };
    for (int64_t r = r0; r < r1; ++r) {
        const uint8_t* bits = rows + r * pitch;
        uint32_t* out = t.px + (y + r) * t.width + x;
        if (b0 >= b1) {
            edge(bits, out, c0, c1);
            continue;
        }
        edge(bits, out, c0, b0 * 8);
        for (int64_t b = b0; b < b1; ++b) {
            const uint8_t v = bits[b];
            if (v == 0) continue;
            uint32_t* p = out + b * 8;
            const Quad m0 = loadQuad(kBitLanes.lane[v]), m1 = loadQuad(kBitLanes.lane[v] + 4);
            storeQuad(p, (loadQuad(p) & ~m0) | (cq & m0));
            storeQuad(p + 4, (loadQuad(p + 4) & ~m1) | (cq & m1));
        }
        edge(bits, out, b1 * 8, c1);
    }
}

}  // namespace tetsuro::raster
