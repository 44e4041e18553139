/*
 * Exact integer geometry in (y, x) order. Lines are coefficient triples with a·y + b·x + c = 0,
 * and intersections are homogeneous points (d, y, x) that stand for (y / d, x / d). On top of
 * these sit segment, rectangle and convex-polygon tests. Products of coordinates are taken in 128
 * bits, so 64-bit inputs never overflow mid-way; results return to 64 bits through saturate or
 * narrow. Segment crossings come from lineThrough and intersect and are then accepted by circle
 * tests; the rectangle and polygon tests build on getCrossOfSegment. Polygons are flat spans of
 * (y, x) pairs starting at idx, with len vertices, closed from the last vertex back to the first.
 */
#include "support/vel_jlib_lines.h"

#include <algorithm>

#include "support/int_math.h"
#include "support/vel_jlib_geometry.h"

namespace tetsuro::VelJLib {

namespace {

// Coefficients of a·y + b·x + c = 0, in 128 bits so that the products of two 64-bit coordinates
// fit.
struct WideLine {
    int128_t a, b, c;
};

// The plane point is (y / d, x / d); d = 0 means the two lines were parallel or coincident.
struct WidePoint {
    int128_t d, y, x;
};

constexpr bool fits64(int128_t v) { return v >= INT64_MIN && v <= INT64_MAX; }

int128_t abs128(int128_t v) { return v < 0 ? -v : v; }

// Euclid's algorithm. narrow only calls it with d nonzero, so the result is never 0 and the
// division there is defined.
uint128_t gcd128(uint128_t a, uint128_t b) {
    while (b != 0) {
        uint128_t t = a % b;
        a = b;
        b = t;
    }
    return a;
}

// For (0, 0) and (2, 4) this gives a = 4, b = -2, c = 0, that is 4y - 2x = 0. Negating all three
// when a < 0 leaves the line unchanged. Identical points give all zeros.
WideLine lineThrough(int64_t y0, int64_t x0, int64_t y1, int64_t x1) {
    WideLine l{int128_t{x1} - x0, int128_t{y0} - y1, int128_t{x0} * y1 - int128_t{x1} * y0};
    if (l.a < 0) l = {-l.a, -l.b, -l.c};
    return l;
}

// The cross product of the two triples with every part negated, which leaves y / d and x / d
// unchanged; parallel lines give d = 0.
WidePoint intersect(const WideLine& p, const WideLine& q) {
    return {p.b * q.a - p.a * q.b, p.c * q.b - p.b * q.c, p.a * q.c - p.c * q.a};
}

// Narrows a homogeneous point to 64 bits without moving it: first by the
// common divisor (exact), then, only for points far beyond any map, by
// halving all three parts. Null for d = 0 or when the point itself lies
// beyond the 64-bit range.
std::optional<HomogeneousPoint> narrow(WidePoint p) {
    if (p.d == 0) return std::nullopt;
    if (!fits64(p.d) || !fits64(p.y) || !fits64(p.x)) {
        uint128_t g = gcd128(gcd128(abs128(p.d), abs128(p.y)), abs128(p.x));
        int128_t gi = static_cast<int128_t>(g);
        p = {p.d / gi, p.y / gi, p.x / gi};
        while (!fits64(p.d) || !fits64(p.y) || !fits64(p.x)) {
            p = {p.d / 2, p.y / 2, p.x / 2};
        }
        if (p.d == 0) return std::nullopt;
    }
    return HomogeneousPoint{static_cast<int64_t>(p.d), static_cast<int64_t>(p.y),
                            static_cast<int64_t>(p.x)};
}

// Twice the signed area of f, t and the point: 0 when the point is on the line through f and t,
// with the sign telling the side. For f = (0, 0), t = (0, 10) and the point (1, 5) it is 10.
int128_t side(int64_t y, int64_t x, int64_t fy, int64_t fx, int64_t ty, int64_t tx) {
    return (int128_t{tx} - fx) * (int128_t{y} - fy) - (int128_t{ty} - fy) * (int128_t{x} - fx);
}

// Whether the integer point lies within the circle around the segment's
// integer midpoint that passes through its start (radius rounded).
bool withinSegmentCircle(int64_t y, int64_t x, int64_t fy, int64_t fx, int64_t ty, int64_t tx) {
    int64_t my = static_cast<int64_t>((int128_t{fy} + ty) / 2);
    int64_t mx = static_cast<int64_t>((int128_t{fx} + tx) / 2);
    return isPointInCircle(y, x, my, mx, getLength(my, mx, fy, fx));
}

// idx is checked first so that pyx.size() - idx cannot wrap; after that, len (y, x) pairs must fit
// after idx.
bool polygonFits(std::span<const int64_t> pyx, size_t idx, size_t len) {
    return idx <= pyx.size() && len <= (pyx.size() - idx) / 2;
}

}  // namespace

// ---- Lines and intersections -----------------------------------------------

LineEquation getLineEquation_point_yx(int64_t y0, int64_t x0, int64_t y1, int64_t x1) {
    // Same orientation as lineThrough (a >= 0), with each coefficient narrowed separately.
    WideLine l = lineThrough(y0, x0, y1, x1);
    return {saturate<int64_t>(l.a), saturate<int64_t>(l.b), saturate<int64_t>(l.c)};
}

// The line with normal (w, v) through (y, x). For (3, 4) with w = 1 and v = 0 it is y - 3 = 0.
LineEquation getLineEquation_slant_yx(int64_t y, int64_t x, int64_t w, int64_t v) {
    return {w, v, saturate<int64_t>(-int128_t{w} * y - int128_t{v} * x)};
}

std::optional<HomogeneousPoint> getPointOfIntersection(const LineEquation& a,
                                                       const LineEquation& b) {
    // Parallel or coincident lines give d = 0 and therefore no point.
    return narrow(intersect({a[0], a[1], a[2]}, {b[0], b[1], b[2]}));
}

std::optional<HomogeneousPoint> getPointOfSlant(int64_t py, int64_t px, int64_t fy, int64_t fx,
                                                int64_t ty, int64_t tx) {
    if (fy == ty && fx == tx) return std::nullopt;
    WideLine l = lineThrough(fy, fx, ty, tx);
    // The perpendicular through p has the coefficients (-B, A).
    WideLine n{-l.b, l.a, l.b * py - l.a * px};
    // For f = (0, 0), t = (0, 10) and p = (5, 3) this gives d = -100, y = 0, x = -300, which is
    // the foot (0, 3).
    return narrow(intersect(l, n));
}

std::optional<HomogeneousPoint> getCrossOfSegment(int64_t fy0, int64_t fx0, int64_t ty0,
                                                  int64_t tx0, int64_t fy1, int64_t fx1,
                                                  int64_t ty1, int64_t tx1, bool po) {
    const std::array<std::array<int64_t, 4>, 4> ends{{
        {fy0, fx0, fy1, fx1},
        {fy0, fx0, ty1, tx1},
        {ty0, tx0, fy1, fx1},
        {ty0, tx0, ty1, tx1},
    }};
    // A shared endpoint settles the result at once. With po it is returned as the crossing;
    // without po the segments count as not crossing, whatever else they share.
    for (const auto& e : ends) {
        if (e[0] == e[2] && e[1] == e[3]) {
            if (!po) return std::nullopt;
            return HomogeneousPoint{1, e[0], e[1]};
        }
    }
    WidePoint p = intersect(lineThrough(fy0, fx0, ty0, tx0), lineThrough(fy1, fx1, ty1, tx1));
    // Parallel segments give no crossing, collinear and overlapping ones included, unless the
    // endpoint check above already caught them.
    if (p.d == 0) return std::nullopt;
    // Division truncates toward zero, so the tested point can be up to one unit off the true
    // crossing. The exact point p is what gets returned.
    int128_t cy = p.y / p.d;
    int128_t cx = p.x / p.d;
    if (!fits64(cy) || !fits64(cx)) return std::nullopt;  // far off both segments
    int64_t y = static_cast<int64_t>(cy);
    int64_t x = static_cast<int64_t>(cx);
    // The point is on both lines, so lying within each segment's circle, whose diameter is roughly
    // the segment, stands for lying on it. Crossing (0, 0)-(10, 10) with (0, 10)-(10, 0) gives d =
    // -200 and y = x = -1000, that is (5, 5), returned unreduced.
    if (!withinSegmentCircle(y, x, fy0, fx0, ty0, tx0)) return std::nullopt;
    if (!withinSegmentCircle(y, x, fy1, fx1, ty1, tx1)) return std::nullopt;
    return narrow(p);
}

std::vector<int64_t> getCrossOfRect(int64_t rfy, int64_t rfx, int64_t rty, int64_t rtx,
                                    int64_t fy, int64_t fx, int64_t ty, int64_t tx) {
    // The four edges run along rfy, rfx, rtx and rty. Each is passed as the second segment, so the
    // result is in edge order.
    const std::array<std::array<int64_t, 4>, 4> edges{{
        {rfy, rfx, rfy, rtx},  // y = rfy
        {rfy, rfx, rty, rfx},  // x = rfx
        {rfy, rtx, rty, rtx},  // x = rtx
        {rty, rfx, rty, rtx},  // y = rty
    }};
    // Every crossing adds its three parts d, y, x. A crossing at a corner can be added once for
    // each of the two edges meeting there.
    std::vector<int64_t> out;
    for (const auto& e : edges) {
        if (auto p = getCrossOfSegment(fy, fx, ty, tx, e[0], e[1], e[2], e[3])) {
            if (out.empty()) out.reserve(12);  // at most four crossings: one allocation
            out.insert(out.end(), p->begin(), p->end());
        }
    }
    return out;
}

bool isPointInCircle(int64_t y, int64_t x, int64_t cy, int64_t cx, int64_t r) {
    // The boundary counts as inside, with the distance taken as getLength gives it.
    return getLength(y, x, cy, cx) <= r;
}

// ---- Containment ---------------------------------------------------------

bool isPointInRectangle(std::span<const int64_t> p, std::span<const int64_t> f,
                        std::span<const int64_t> t) {
    // Only the leading dimensions present in all three spans are compared, so empty spans give
    // true. The corners may come in either order.
    size_t n = std::min({p.size(), f.size(), t.size()});
    for (size_t i = 0; i < n; ++i) {
        if (p[i] < std::min(f[i], t[i]) || p[i] > std::max(f[i], t[i])) return false;
    }
    return true;
}

bool isPointInRectangle_yx(int64_t y, int64_t x, int64_t fy, int64_t fx, int64_t ty,
                           int64_t tx) {
    return y >= std::min(fy, ty) && y <= std::max(fy, ty) && x >= std::min(fx, tx) &&
           x <= std::max(fx, tx);
}

bool isPointOnLine_yx(int64_t y, int64_t x, int64_t fy, int64_t fx, int64_t ty, int64_t tx) {
    // The box check limits the collinear points to those between f and t.
    if (!isPointInRectangle_yx(y, x, fy, fx, ty, tx)) return false;
    // Within the box, the foot of the perpendicular is the point itself
    // exactly when the point lies on the line.
    return side(y, x, fy, fx, ty, tx) == 0;
}

bool isPointOnLine(std::span<const int64_t> p, std::span<const int64_t> f,
                   std::span<const int64_t> t) {
    // Only y and x are used; any further components, such as z, are ignored.
    if (p.size() < 2 || f.size() < 2 || t.size() < 2) return false;
    return isPointOnLine_yx(p[0], p[1], f[0], f[1], t[0], t[1]);
}

bool isLineInRectangle_yx(int64_t fy, int64_t fx, int64_t ty, int64_t tx, int64_t rfy,
                          int64_t rfx, int64_t rty, int64_t rtx) {
    // A quick rejection that needs rfy <= rty and rfx <= rtx. It is false only when both ends lie
    // beyond the same side, so true does not prove contact: a segment passing outside near a
    // corner also gives true.
    if (fy < rfy && ty < rfy) return false;
    if (fy > rty && ty > rty) return false;
    if (fx < rfx && tx < rfx) return false;
    if (fx > rtx && tx > rtx) return false;
    return true;
}

bool isCrossOfRectangle(int64_t fy, int64_t fx, int64_t ty, int64_t tx, int64_t rfy, int64_t rfx,
                        int64_t rty, int64_t rtx) {
    return !getCrossOfRect(rfy, rfx, rty, rtx, fy, fx, ty, tx).empty();
}

bool isLineInRectangle2_yx(int64_t fy, int64_t fx, int64_t ty, int64_t tx, int64_t rfy,
                           int64_t rfx, int64_t rty, int64_t rtx) {
    // A segment lying wholly inside is caught by its ends, and one passing through the rectangle
    // is caught by an edge crossing.
    return isPointInRectangle_yx(fy, fx, rfy, rfx, rty, rtx) ||
           isPointInRectangle_yx(ty, tx, rfy, rfx, rty, rtx) ||
           isCrossOfRectangle(fy, fx, ty, tx, rfy, rfx, rty, rtx);
}

bool isPolygonInRectangle_yx(std::span<const int64_t> pyx, size_t idx, size_t len, int64_t rfy,
                             int64_t rfx, int64_t rty, int64_t rtx) {
    // Only the edges are tested. A rectangle lying wholly inside the polygon without touching any
    // edge therefore gives false.
    if (len == 0 || !polygonFits(pyx, idx, len)) return false;
    for (size_t i = 0; i < len; ++i) {
        size_t a = idx + 2 * i;
        size_t b = idx + 2 * ((i + 1) % len);
        if (isLineInRectangle2_yx(pyx[a], pyx[a + 1], pyx[b], pyx[b + 1], rfy, rfx, rty, rtx)) {
            return true;
        }
    }
    return false;
}

int64_t getCrossPointVector2(int64_t y, int64_t x, int64_t fy, int64_t fx, int64_t ty,
                             int64_t tx) {
    // A point north of an eastward segment gives a positive value and one south of it a negative
    // value.
    return saturate<int64_t>(side(y, x, fy, fx, ty, tx));
}

bool isPointInPolygon(int64_t y, int64_t x, std::span<const int64_t> pyx, size_t idx,
                      size_t len) {
    if (len == 0 || !polygonFits(pyx, idx, len)) return false;
    // Inside a convex polygon the point lies on the same side of every edge;
    // edges whose line passes through the point say nothing.
    int reference = 0;
    // Either winding works because the first nonzero side sets the reference. Points on an edge's
    // line count as inside. For the square (0, 0), (0, 10), (10, 10), (10, 0) and the point (5,
    // 5), every edge gives 50.
    for (size_t i = 0; i < len; ++i) {
        size_t a = idx + 2 * i;
        size_t b = idx + 2 * ((i + 1) % len);
        int128_t s = side(y, x, pyx[a], pyx[a + 1], pyx[b], pyx[b + 1]);
        int sign = s > 0 ? 1 : (s < 0 ? -1 : 0);
        if (sign == 0) continue;
        if (reference == 0) {
            reference = sign;
        } else if (sign != reference) {
            return false;
        }
    }
    if (reference != 0) return true;
    // A flat polygon (all points on one line): inside means within its extent.
    int64_t ylo = pyx[idx], yhi = pyx[idx], xlo = pyx[idx + 1], xhi = pyx[idx + 1];
    for (size_t i = 1; i < len; ++i) {
        ylo = std::min(ylo, pyx[idx + 2 * i]);
        yhi = std::max(yhi, pyx[idx + 2 * i]);
        xlo = std::min(xlo, pyx[idx + 2 * i + 1]);
        xhi = std::max(xhi, pyx[idx + 2 * i + 1]);
    }
    return y >= ylo && y <= yhi && x >= xlo && x <= xhi;
}

}  // namespace tetsuro::VelJLib
