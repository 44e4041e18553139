/*
 * Builds walking legs between two points. It converts them to meshes and checks them against a
 * reach W derived from the route time scale. It then finds the path's corners, either in closed
 * form or by the literal flood over a byte grid. Finally it registers one route per run with Route
 * and a leg over those routes with Transfer. The flood labels cells with distance + 1, round by
 * round, inside a bounding box that grows one mesh per round. The trace back then follows the
 * longest strictly descending run, via createRoute_min and createRoute_len, until it reaches the
 * start. A failure at any route or at the leg frees the routes already made.
 */
#include "passengers/walking_path.h"

#include <algorithm>
#include <cstdlib>
#include <span>

#include "passengers/passengers_state.h"
#include "passengers/route.h"
#include "passengers/transfer.h"

namespace tetsuro::Walking {

namespace {
// Step offsets in the order -y, +y, -x, +x; this order settles ties in createRoute_min, so it
// decides which corner a traced path takes.
constexpr int32_t kDY[4] = {-1, 1, 0, 0};
constexpr int32_t kDX[4] = {0, 0, -1, 1};
int32_t manhattan(MeshYX a, MeshYX b) { return std::abs(a.my - b.my) + std::abs(a.mx - b.mx); }
}  // namespace

// k is one plus the number of halvings that bring the walk scale down to 1 (1 for a scale of 1 or
// less). A scale of 8 gives k = 4 and W = (7 - 4) x 16 = 48 meshes.
int32_t walkLimit() {
    int32_t k = 1;
    for (int64_t s = Route::walkScale(); s > 1; s >>= 1) ++k;
    return (7 - k) * 16;
}

int32_t walkingPathInto(MeshYX f, MeshYX t, int32_t w, std::array<MeshYX, 3>& out) {
    // Reach is exclusive here: meshes exactly w apart give no path, matching the flood, which only
    // labels distances below w.
    if (manhattan(f, t) >= w) return 0;
    int32_t n = 0;
    out[size_t(n++)] = f;
    // Example: f = (0, 0), t = (5, 2) gives dy = 5 >= dx = 2, so the corner is (0, 2): two meshes
    // along x first, then five along y.
    const int32_t dy = std::abs(t.my - f.my), dx = std::abs(t.mx - f.mx);
    // From the goal the flood's trace runs the longer axis first (y on
    // ties), so the walk covers the shorter one first.
    const MeshYX corner = dy >= dx ? MeshYX{f.my, t.mx} : MeshYX{t.my, f.mx};
    // A corner equal to either end means the ends share a row or column, so the walk is one run; a
    // goal equal to the start leaves the start alone (n = 1).
    if (!(corner == f) && !(corner == t)) out[size_t(n++)] = corner;
    if (!(t == f)) out[size_t(n++)] = t;
    return n;
}

std::optional<std::vector<MeshYX>> walkingPath(MeshYX f, MeshYX t, int32_t w) {
    std::array<MeshYX, 3> p;
    const int32_t n = walkingPathInto(f, t, w, p);
    if (n == 0) return std::nullopt;
    return std::vector<MeshYX>(p.begin(), p.begin() + n);
}

// Steps from (y, x) in direction v while the next cell is inside the grid, labelled, and strictly
// lower than the current one. On flood labels the run heads toward the start and stops there,
// since label 1 has no lower neighbour.
int32_t createRoute_len(const std::vector<uint8_t>& ma, int32_t my, int32_t mx, int32_t y, int32_t x, int32_t v) {
    int32_t n = 0;
    int32_t label = ma[size_t(y) * size_t(mx) + size_t(x)];
    for (;;) {
        const int32_t ny = y + kDY[v], nx = x + kDX[v];
        if (ny < 0 || nx < 0 || ny >= my || nx >= mx) break;
        const int32_t l = ma[size_t(ny) * size_t(mx) + size_t(nx)];
        if (l == 0 || l >= label) break;
        y = ny, x = nx, label = l, ++n;
    }
    return n;
}

// Ties keep the earlier direction because of the strict comparison; -1 means no neighbour is
// lower, as at the start cell.
int32_t createRoute_min(const std::vector<uint8_t>& ma, int32_t my, int32_t mx, int32_t y, int32_t x) {
    int32_t best = -1, len = 0;
    for (int32_t v = 0; v < 4; ++v) {
        const int32_t n = createRoute_len(ma, my, mx, y, x, v);
        if (n > len) best = v, len = n;
    }
    return best;
}

std::optional<std::vector<MeshYX>> walkingPathFlood(MeshYX f, MeshYX t, int32_t w, int32_t my, int32_t mx,
                                                    std::vector<uint8_t>& work) {
    // Labels reach at most w, which this bound keeps within a byte; an end outside the map gives
    // nothing as well.
    if (my <= 0 || mx <= 0 || f.my < 0 || f.mx < 0 || t.my < 0 || t.mx < 0 || f.my >= my || t.my >= my ||
        f.mx >= mx || t.mx >= mx || w > 254)
        return std::nullopt;
    work.assign(size_t(my) * size_t(mx), 0);
    auto cell = [&](int32_t y, int32_t x) -> uint8_t& { return work[size_t(y) * size_t(mx) + size_t(x)]; };
    cell(f.my, f.mx) = 1;
    // Cells labelled n lie within n - 1 meshes of the start, so scanning a box that grows by one
    // each round finds them all without scanning the whole map.
    int32_t y0 = f.my, y1 = f.my, x0 = f.mx, x1 = f.mx;
    int32_t n = 1;
    // Round n gives label n + 1 to unlabelled neighbours of label-n cells. The loop stops once the
    // goal is labelled, leaving n equal to the goal's distance.
    for (; n < w; ++n) {
        for (int32_t y = y0; y <= y1; ++y) {
            for (int32_t x = x0; x <= x1; ++x) {
                if (cell(y, x) != n) continue;
                for (int v = 0; v < 4; ++v) {
                    const int32_t ny = y + kDY[v], nx = x + kDX[v];
                    if (ny < 0 || nx < 0 || ny >= my || nx >= mx || cell(ny, nx) != 0) continue;
                    cell(ny, nx) = uint8_t(n + 1);
                }
            }
        }
        if (cell(t.my, t.mx) != 0) break;
        y0 = std::max(0, y0 - 1), x0 = std::max(0, x0 - 1);
        y1 = std::min(my - 1, y1 + 1), x1 = std::min(mx - 1, x1 + 1);
    }
    // n = w means the goal got no label within w - 1 rounds, the same bound walkingPathInto
    // applies.
    if (n >= w) return std::nullopt;
    // Back from the goal.
    std::vector<MeshYX> trace{t};
    // Open-grid example with f = (0, 0), t = (5, 2): from t the -y run descends 5 steps and the -x
    // run 2, so the trace goes to (0, 2) and then 2 steps -x to f. Reversed, that gives the same
    // corner as walkingPathInto.
    int32_t y = t.my, x = t.mx;
    while (!(MeshYX{y, x} == f)) {
        const int32_t v = createRoute_min(work, my, mx, y, x);
        // No lower neighbour before reaching f turns into no path instead of an endless loop.
        if (v < 0) return std::nullopt;
        const int32_t len = createRoute_len(work, my, mx, y, x, v);
        y += kDY[v] * len, x += kDX[v] * len;
        trace.push_back({y, x});
        // The number of trace points is capped by w (points x 2 at most w + 2), so a trace with
        // many corners gives no path.
        if (int32_t(trace.size()) * 2 > w + 2) return std::nullopt;
    }
    // The trace runs from goal to start; reversal gives walking order.
    std::reverse(trace.begin(), trace.end());
    return trace;
}

namespace {

// The routes of a path, then its leg; kOutOfReach (and the routes made
// freed) when any cannot be made.
template <class Path>
int32_t makeLeg(int32_t typ, int32_t fy, int32_t fx, int32_t ty, int32_t tx, const Path& path, size_t points) {
    // A path's runs: at most two on the open grid, more along the flood's trace.
    constexpr size_t kInline = 8;
    // Up to nine points keep their routes in this fixed array without allocating; longer flood
    // traces use spill, reserved up front so routes() sees stable storage.
    std::array<int32_t, kInline> inlineRoutes;
    std::vector<int32_t> spill;
    const bool inlined = points <= kInline + 1;
    if (!inlined) spill.reserve(points - 1);
    size_t n = 0;
    auto routes = [&] { return std::span<const int32_t>(inlined ? inlineRoutes.data() : spill.data(), n); };
    // One route per consecutive pair of points; routes() shows only the n made so far, so a
    // failure frees exactly those.
    for (size_t i = 1; i < points; ++i) {
        const int32_t r = Route::add(path[i - 1].my, path[i - 1].mx, path[i].my, path[i].mx);
        if (r < 0) {
            Transfer::removeRoute(routes());
            return kOutOfReach;
        }
        if (inlined) inlineRoutes[n] = r;
        else spill.push_back(r);
        ++n;
    }
    const int32_t leg = Transfer::add(typ, fy, fx, ty, tx, routes());
    // If the leg cannot be made, its routes are freed, since no leg lists them.
    if (leg < 0) {
        Transfer::removeRoute(routes());
        return kOutOfReach;
    }
    return leg;
}

}  // namespace

int32_t walkingLeg(int32_t typ, int32_t fy, int32_t fx, int32_t ty, int32_t tx, bool make) {
    // The mesh size is floored at 1 so the divisions cannot divide by zero. With a mesh size of
    // 16, the point (100, 40) lies in mesh (6, 2).
    const int32_t ms = std::max<int32_t>(1, Sub::m_iMS.get());
    const MeshYX f{fy / ms, fx / ms}, t{ty / ms, tx / ms};
    const int32_t w = walkLimit();
    if (manhattan(f, t) > w) return kOutOfReach;
    // Reach is settled before anything is built, so make = false answers from the distance alone.
    if (!make) return kNotMade;
    PassengersState& ps = passengersState();
    // The literal flag picks the flood over the whole map, on the state's work grid kept between
    // calls; otherwise the closed form, which needs no grid.
    if (ps.literal.walkingPath) {
        const auto path = walkingPathFlood(f, t, w, Sub::s_iMY.get(), Sub::s_iMX.get(), ps.work);
        if (!path) return kOutOfReach;
        return makeLeg(typ, fy, fx, ty, tx, *path, path->size());
    }
    std::array<MeshYX, 3> path;
    const int32_t n = walkingPathInto(f, t, w, path);
    if (n == 0) return kOutOfReach;
    return makeLeg(typ, fy, fx, ty, tx, path, size_t(n));
}

std::optional<std::vector<int32_t>> createTransferW(int32_t typ, int32_t fy, int32_t fx, int32_t ty, int32_t tx,
                                                    bool make) {
    const int32_t leg = walkingLeg(typ, fy, fx, ty, tx, make);
    if (leg == kOutOfReach) return std::nullopt;
    if (leg == kNotMade) return std::vector<int32_t>{};
    // Eight slots: the leg first and -1 in the other seven.
    std::vector<int32_t> out(8, -1);
    out[0] = leg;
    return out;
}

}  // namespace tetsuro::Walking
