/*
 * Holds the grid parameters set by init and the helpers that read them: powers of two, draws from
 * subState().random, depreciation, direction steps, and the mapping of points, lines and rail
 * strips to the meshes they touch. The list builders drop meshes outside 0..s_iMY-1 by 0..s_iMX-1
 * through insideMap, and MeshSet keeps first-seen order without repeats. After reset the mesh size
 * is 0, and the functions that divide by it return an empty list, or only the end point.
 */
#include "support/sub.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "support/int_math.h"
#include "support/vel_jlib_geometry.h"

namespace tetsuro::Sub {

namespace {

bool insideMap(int64_t my, int64_t mx) {
    return my >= 0 && my < s_iMY && mx >= 0 && mx < s_iMX;
}

// Floor division, so coordinates below zero fall into negative meshes: with mesh size 100, -1
// gives mesh -1, not 0.
int64_t meshOf(int64_t real) { return floorDiv<int64_t>(real, m_iMS); }

// Built-in division truncates toward zero; one is taken off when a remainder is left and the signs
// differ, so -7 / 2 gives -4.
int128_t floorDiv128(int128_t a, int128_t b) {
    int128_t q = a / b;
    if (a % b != 0 && ((a < 0) != (b < 0))) --q;
    return q;
}

// An ordered list of meshes without repeats.
class MeshSet {
public:
    // Off-map meshes are ignored and repeats are caught by m_seen, so the list keeps the order of
    // first addition.
    void add(int64_t my, int64_t mx) {
        if (!insideMap(my, mx)) return;
        if (!m_seen.insert({my, mx}).second) return;
        m_list.push_back({static_cast<int32_t>(my), static_cast<int32_t>(mx)});
    }
    void add(const MeshYX& m) { add(m.my, m.mx); }
    std::vector<MeshYX> take() { return std::move(m_list); }

private:
    std::set<std::pair<int64_t, int64_t>> m_seen;
    std::vector<MeshYX> m_list;
};

// Meshes around a point of track: the up to four meshes meeting there.
std::vector<MeshYX> meshesAroundPoint(int64_t y, int64_t x) {
    // A point on a mesh line touches the meshes on both sides; inside a mesh the four calls name
    // one mesh, kept once. With mesh size 100, (y 200, x 150) gives (2,1) and (1,1).
    MeshSet s;
    s.add(meshOf(y), meshOf(x));
    s.add(meshOf(y), meshOf(x - 1));
    s.add(meshOf(y - 1), meshOf(x));
    s.add(meshOf(y - 1), meshOf(x - 1));
    return s.take();
}

// Every mesh that the convex polygon (integer corners) reaches into, row by
// row. Within one row band the polygon's x extent is reached at a corner in
// the band or where an edge meets the band's lower or upper line.
void addMeshesInsideConvex(const std::array<int64_t, 8>& p, MeshSet& out) {
    const int64_t ms = m_iMS;
    int64_t ymin = p[0], ymax = p[0];
    for (int i = 1; i < 4; ++i) {
        ymin = std::min(ymin, p[2 * i]);
        ymax = std::max(ymax, p[2 * i]);
    }
    const int64_t rowLo = std::max<int64_t>(0, floorDiv<int64_t>(ymin, ms));
    const int64_t rowHi = std::min<int64_t>(s_iMY - 1, floorDiv<int64_t>(ymax, ms));
    for (int64_t row = rowLo; row <= rowHi; ++row) {
        // The band runs from this row's top line to the next row's, clipped to the polygon; both
        // lines are included so a crossing exactly on either one is seen.
        const int64_t lo = std::max(row * ms, ymin);
        const int64_t hi = std::min((row + 1) * ms, ymax);
        int64_t colMin = INT64_MAX, colMax = INT64_MIN;
        auto take = [&](int64_t col) {
            colMin = std::min(colMin, col);
            colMax = std::max(colMax, col);
        };
        for (int i = 0; i < 4; ++i) {
            const int64_t py = p[2 * i], px = p[2 * i + 1];
            if (py >= lo && py <= hi) take(floorDiv<int64_t>(px, ms));
            const int64_t qy = p[(2 * i + 2) % 8], qx = p[(2 * i + 3) % 8];
            if (py == qy) continue;
            for (int64_t yb : {lo, hi}) {
                if (yb < std::min(py, qy) || yb > std::max(py, qy)) continue;
                // The edge's x at yb is px + (qx - px)(yb - py) / (qy - py); num / den holds it as
                // an exact fraction in 128 bits.
                int128_t den = int128_t{qy} - py;
                int128_t num = int128_t{px} * den + (int128_t{qx} - px) * (int128_t{yb} - py);
                if (den < 0) {
                    den = -den;
                    num = -num;
                }
                // The column is floor(x / ms) of the exact crossing, with no rounding of x first:
                // the edge (0,0) to (200,100) with ms 100 at yb 100 gives num 10000, den 200, and
                // floor(10000 / 20000) = column 0.
                take(static_cast<int64_t>(floorDiv128(num, den * ms)));
            }
        }
        if (colMin > colMax) continue;
        colMin = std::max<int64_t>(colMin, 0);
        colMax = std::min<int64_t>(colMax, s_iMX - 1);
        for (int64_t col = colMin; col <= colMax; ++col) out.add(row, col);
    }
}

}  // namespace

// ---- Parameters ------------------------------------------------------------

void create(int8_t* sba, int16_t* swa, int32_t* sdwa, int64_t* la) {
    m_sba = sba;
    m_swa = swa;
    m_sdwa = sdwa;
    m_la = la;
}

// A mesh size below 1 or a negative map size is rejected and the old values stay. A block is 800 /
// ms meshes, at least one, and block counts round up: ms 100 gives 8 meshes a block, and 20 mesh
// rows make 3 block rows.
bool init(int32_t my, int32_t mx, int32_t ms, int32_t ts) {
    if (ms < 1 || my < 0 || mx < 0) return false;
    s_iMY = my;
    s_iMX = mx;
    m_iMS = ms;
    m_iBM = std::max(1, 800 / ms);
    m_iBY = ceilDiv(my, m_iBM.get());
    m_iBX = ceilDiv(mx, m_iBM.get());
    m_iTS = ts;
    return true;
}

// All grid sizes go to 0, which the mesh functions treat as no grid, and the random source returns
// to type 0, count 0.
void reset() {
    s_iMY = s_iMX = m_iMS = m_iBM = m_iBY = m_iBX = m_iTS = 0;
    s_sbDiaUnit = s_sbDiaLines = 0;
    randomSource().reset();
}

// ---- Powers ------------------------------------------------------------------

int64_t pow_2(int32_t n) {
    // Negative exponents give 1, not a fraction; from 63 on the result saturates, since 1 << 63
    // does not fit.
    if (n <= 0) return 1;
    if (n > 62) return INT64_MAX;
    return int64_t{1} << n;
}

double pow_2f(int32_t n) { return std::ldexp(1.0, n); }

// 256 times pow_2(n / 8) times the ratio kept for n % 8, divided last so it truncates once: n = 12
// gives 256 * 2 * 239 / 169 = 724.
int64_t pow_2_8(int32_t n) {
    static constexpr std::array<std::array<int64_t, 2>, 8> kRatio{{
        {1, 1}, {253, 232}, {44, 37}, {83, 64}, {239, 169}, {128, 83}, {37, 22}, {255, 139}}};
    if (n < 0) n = 0;
    int64_t p = pow_2(n / 8);
    if (p > (INT64_MAX >> 17)) return INT64_MAX;  // 256 * 255 would not fit
    const auto& r = kRatio[static_cast<size_t>(n % 8)];
    return 256 * p * r[0] / r[1];
}

int64_t getTSP2() { return pow_2(m_iTS - 1); }

// ---- Random numbers ----------------------------------------------------------

RandomSource& randomSource() { return subState().random; }

int32_t RND_get(int32_t n) { return randomSource().get(n); }

std::vector<int32_t> RND_getAry(int32_t n) { return randomSource().permutation(n); }

// ---- Money, directions, lengths ------------------------------------------------

int64_t getAssets(int64_t v, int64_t l, int64_t m) {
    const int128_t months = int128_t{l} * 12;
    if (months < m) return 0;
    if (months <= 0) return v;  // here m <= 0: nothing has been used up yet
    // Straight-line loss over the life in months: v 1200, l 1, m 3 give 1200 - 3600 / 12 = 900.
    return saturate<int64_t>(int128_t{v} - int128_t{v} * m / months);
}

// floorMod lets any turn count work, so -1 reads as 3; direction 1 steps +1 in y, direction 3
// steps -1.
int32_t getVY4(int32_t d4) {
    static constexpr std::array<int32_t, 4> kY{0, 1, 0, -1};
    return kY[static_cast<size_t>(floorMod(d4, 4))];
}

int32_t getVX4(int32_t d4) {
    static constexpr std::array<int32_t, 4> kX{1, 0, -1, 0};
    return kX[static_cast<size_t>(floorMod(d4, 4))];
}

int64_t getLength_um(int64_t fy, int64_t fx, int64_t ty, int64_t tx) {
    int64_t l = saturate<int64_t>(VelJLib::getLength_f(fy, fx, ty, tx));
    return saturate<int64_t>(int128_t{l} * 40000);
}

// ---- Grid ------------------------------------------------------------------

std::vector<MeshYX> RtoM(int64_t y, int64_t x) {
    std::vector<MeshYX> out;
    if (m_iMS < 1) return out;
    const int32_t my = saturate<int32_t>(meshOf(y));
    const int32_t mx = saturate<int32_t>(meshOf(x));
    // A coordinate exactly on a mesh line, other than 0, also belongs to the mesh before it: with
    // ms 100, (y 250, x 300) gives (2,3) and (2,2), and (200, 300) gives four meshes.
    const bool onY = y != 0 && floorMod<int64_t>(y, m_iMS) == 0;
    const bool onX = x != 0 && floorMod<int64_t>(x, m_iMS) == 0;
    out.push_back({my, mx});
    if (onY) out.push_back({my - 1, mx});
    if (onX) out.push_back({my, mx - 1});
    if (onY && onX) out.push_back({my - 1, mx - 1});
    return out;
}

std::vector<MeshYX> extendMesh9(int32_t my, int32_t mx) {
    // The mesh itself comes first, then its eight neighbours row by row; those off the map are
    // left out.
    static constexpr std::array<std::array<int32_t, 2>, 9> kStep{
        {{0, 0}, {-1, -1}, {-1, 0}, {-1, 1}, {0, -1}, {0, 1}, {1, -1}, {1, 0}, {1, 1}}};
    std::vector<MeshYX> out;
    for (const auto& s : kStep) {
        int64_t y = int64_t{my} + s[0];
        int64_t x = int64_t{mx} + s[1];
        if (insideMap(y, x)) out.push_back({static_cast<int32_t>(y), static_cast<int32_t>(x)});
    }
    return out;
}

std::vector<MeshYX> extendMesh9(const std::vector<MeshYX>& meshes) {
    MeshSet s;
    for (const MeshYX& m : meshes) {
        for (const MeshYX& e : extendMesh9(m.my, m.mx)) s.add(e);
    }
    return s.take();
}

std::vector<MeshYX> getUseMeshLine(int64_t fy, int64_t fx, int64_t ty, int64_t tx) {
    std::vector<MeshYX> out;
    if (m_iMS < 1) return out;
    const int128_t dy = int128_t{ty} - fy;
    const int128_t dx = int128_t{tx} - fx;
    // n is the larger of |dy| and |dx|; points 0..n-1 are walked, so the target point itself is
    // not.
    const int128_t n = std::max(dy < 0 ? -dy : dy, dx < 0 ? -dx : dx);
    if (n == 0) return out;
    // Point i (0 <= i < n) is (fy + trunc(dy i / n), fx + trunc(dx i / n)),
    // and only the meshes of the points matter. Each coordinate is kept as
    // a whole offset and a remainder; the walk jumps straight to the next
    // point whose mesh differs (a 1400 m strip is 14 000 points per edge
    // but only some 140 meshes). A coordinate moves at most 1 a point, as n
    // is the larger of |dy| and |dx|, so a jump crosses one mesh line of
    // each coordinate at most.
    struct Axis {
        int64_t v, s, mesh;
        // ad is |d|; r is ad * i mod n, the part of the exact offset that truncation left behind.
        int128_t ad, r = 0;
        // Points until v enters the next mesh (-1: never).
        int128_t stepsToLine(int64_t ms, int128_t n) const {
            if (ad == 0) return -1;
            const int128_t moves = s > 0 ? int128_t{mesh + 1} * ms - v : int128_t{v} - int128_t{mesh} * ms + 1;
            // The smallest k with r + ad k >= moves n, by ceiling division; as moves >= 1 and r <
            // n it is at least 1. Going up from v 50 with ms 100 and ad equal to n, it is 50.
            return (moves * n - r + ad - 1) / ad;
        }
        void advance(int128_t k, int64_t ms, int128_t n) {
            // Offsets are non-negative, so dividing by n truncates as the definition of point i
            // does; the whole part moves v and the rest stays in r.
            const int128_t total = r + ad * k;
            v += s * static_cast<int64_t>(total / n);
            r = total % n;
            while (v < mesh * ms) --mesh;
            while (v >= (mesh + 1) * ms) ++mesh;
        }
    };
    const int64_t ms = m_iMS;
    Axis ay{fy, dy < 0 ? -1 : 1, meshOf(fy), dy < 0 ? -dy : dy};
    Axis ax{fx, dx < 0 ? -1 : 1, meshOf(fx), dx < 0 ? -dx : dx};
    bool any = false;
    MeshYX last{};
    // From (0,0) to (0,250) with ms 100, points 0, 100 and 200 are visited, giving meshes (0,0),
    // (0,1) and (0,2); the jump of 50 from point 200 reaches n and ends the walk.
    for (int128_t i = 0; i < n;) {
        if (insideMap(ay.mesh, ax.mesh)) {
            const MeshYX m{static_cast<int32_t>(ay.mesh), static_cast<int32_t>(ax.mesh)};
            if (!any || !(m == last)) {
                out.push_back(m);
                last = m;
                any = true;
            }
        }
        const int128_t ky = ay.stepsToLine(ms, n), kx = ax.stepsToLine(ms, n);
        int128_t k = n - i;
        if (ky > 0) k = std::min(k, ky);
        if (kx > 0) k = std::min(k, kx);
        i += k;
        if (i >= n) break;
        ay.advance(k, ms, n);
        ax.advance(k, ms, n);
    }
    return out;
}

std::vector<MeshYX> getUseMeshLine_m(int32_t fy, int32_t fx, int32_t ty, int32_t tx) {
    std::vector<MeshYX> out;
    const int64_t dy = int64_t{ty} - fy;
    const int64_t dx = int64_t{tx} - fx;
    const int64_t n = std::max(dy < 0 ? -dy : dy, dx < 0 ? -dx : dx);
    if (n == 0) return out;
    auto emit = [&](int64_t y, int64_t x) {
        if (!insideMap(y, x)) return;
        const MeshYX m{static_cast<int32_t>(y), static_cast<int32_t>(x)};
        if (!out.empty() && out.back() == m) return;
        out.push_back(m);
    };
    // Half of n with the sign of the step, so the truncating division below rounds dy i / n to the
    // nearest whole either way: dy 1, n 3 gives 0 at i 1 and 1 at i 2.
    const int64_t hy = (n / 2) * VelJLib::getSign(dy);
    const int64_t hx = (n / 2) * VelJLib::getSign(dx);
    int64_t py = fy, px = fx;
    for (int64_t i = 0; i <= n; ++i) {
        const int64_t y = fy + (dy * i + hy) / n;
        const int64_t x = fx + (dx * i + hx) / n;
        // When both coordinates change in one step, the mesh (py, x) is emitted in between, so the
        // list steps through edge-sharing meshes rather than across a corner.
        if (i > 0 && y != py && x != px) emit(py, x);
        emit(y, x);
        py = y;
        px = x;
    }
    return out;
}

std::vector<MeshYX> getUseMeshRail(int64_t fy, int64_t fx, int64_t ty, int64_t tx, int64_t len) {
    if (m_iMS < 1) return {};
    if (fy == ty && fx == tx) return meshesAroundPoint(fy, fx);
    const std::array<int64_t, 2> u = VelJLib::getVector_Len(ty - fy, tx - fx, len);
    const int64_t sy = fy - u[0], sx = fx - u[1];
    const int64_t ey = ty + u[0], ex = tx + u[1];
    const auto outline = VelJLib::getPolygon_LineD(sy, sx, ey, ex, len + 19);
    if (!outline) return meshesAroundPoint(sy, sx);  // shortened to nothing
    const std::array<int64_t, 8>& p = *outline;
    MeshSet s;
    for (int i = 0; i < 4; ++i) {
        const int j = (i + 1) % 4;
        // Each edge walk leaves out its end point, but the next edge starts there, so every corner
        // is still covered.
        for (const MeshYX& m : getUseMeshLine(p[2 * i], p[2 * i + 1], p[2 * j], p[2 * j + 1])) {
            s.add(m);
        }
    }
    // The edges alone miss the rows in between once meshes are narrower than
    // the outline.
    addMeshesInsideConvex(p, s);
    return s.take();
}

std::vector<PointZYX> divisionMesh(int64_t fz, int64_t fy, int64_t fx, int64_t tz, int64_t ty,
                                   int64_t tx) {
    const PointZYX end{tz, ty, tx};
    const int64_t ms = m_iMS;
    const int128_t dy = int128_t{ty} - fy;
    const int128_t dx = int128_t{tx} - fx;
    const int128_t dz = int128_t{tz} - fz;
    if (ms < 1 || (dy == 0 && dx == 0)) return {end};

    // The first mesh line strictly beyond the start in the direction of
    // travel, as a distance from the start; 0 when the component is 0.
    auto firstLine = [ms](int64_t from, int128_t d) -> int128_t {
        // From 150 with ms 100 this gives 50 going up and -50 going down; from 200 going down it
        // gives -100, so a line the start sits on is not a crossing.
        if (d > 0) return int128_t{floorDiv<int64_t>(from, ms) + 1} * ms - from;
        if (d < 0) return int128_t{ceilDiv<int64_t>(from, ms) - 1} * ms - from;
        return 0;
    };
    const int128_t absDy = dy < 0 ? -dy : dy;
    const int128_t absDx = dx < 0 ? -dx : dx;
    const int128_t stepY = dy < 0 ? -ms : ms;
    const int128_t stepX = dx < 0 ? -ms : ms;
    int128_t ey = firstLine(fy, dy);  // distance of the next y line
    int128_t ex = firstLine(fx, dx);
    auto yLeft = [&] { return dy != 0 && (ey < 0 ? -ey : ey) <= absDy; };
    auto xLeft = [&] { return dx != 0 && (ex < 0 ? -ex : ex) <= absDx; };

    std::vector<PointZYX> out;
    while (yLeft() || xLeft()) {
        const int128_t ay = ey < 0 ? -ey : ey;
        const int128_t ax = ex < 0 ? -ex : ex;
        // Which line comes first: compare ey/dy with ex/dx.
        int order;  // <0: y line first, 0: both (a mesh corner), >0: x line first
        if (!xLeft()) {
            order = -1;
        } else if (!yLeft()) {
            order = 1;
        } else {
            // Compares |ey| / |dy| with |ex| / |dx| by cross-multiplying, so no division decides
            // the order.
            const int128_t l = ay * absDx, r = ax * absDy;
            order = l < r ? -1 : (l == r ? 0 : 1);
        }
        // At a mesh corner one point is written and both axes advance, so the crossing is not
        // listed twice.
        if (order <= 0) {
            out.push_back({static_cast<int64_t>(fz + dz * ey / dy), static_cast<int64_t>(fy + ey),
                           static_cast<int64_t>(fx + dx * ey / dy)});
            ey += stepY;
            if (order == 0) ex += stepX;
        } else {
            out.push_back({static_cast<int64_t>(fz + dz * ex / dx),
                           static_cast<int64_t>(fy + dy * ex / dx), static_cast<int64_t>(fx + ex)});
            ex += stepX;
        }
    }
    // A last crossing that is the end itself is not repeated.
    if (out.empty() || !(out.back() == end)) out.push_back(end);
    return out;
}

}  // namespace tetsuro::Sub
