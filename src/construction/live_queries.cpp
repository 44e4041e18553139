/*
 * Answers the proposal walk's rail and land queries. LiveRailQuery asks the rail tables and
 * indexes directly at each point. CorridorRailQuery fetches once the pieces whose bounding boxes
 * lie along the walk's straight grid line, marks the steps some box holds, answers "no track" at
 * the other steps without touching the indexes and passes every other point to the live query.
 * LiveLandQuery reads elevation and land codes from the map and prices meshes through the land
 * controller.
 */
#include "construction/live_queries.h"

#include <algorithm>
#include <cstdlib>

#include "land/land_controller.h"
#include "map/map.h"
#include "rail/bunki.h"
#include "rail/rail_geometry.h"
#include "rail/rail_search.h"
#include "rail/rail_store.h"
#include "support/vel_jlib_geometry.h"
#include "trains/platform_store.h"

namespace tetsuro {

double LiveRailQuery::diffAngle(int64_t z, int64_t y, int64_t x, int64_t w, int64_t v) const {
    const auto on = Rail::getAll_RZYX(z, y, x);
    // -1 means no piece at the point and -2 more than one, so an angle difference is taken only
    // against a single piece.
    if (on.empty()) return -1;
    if (on.size() > 1) return -2;
    return VelJLib::diffAngle360(VelJLib::getAngleYX360f(w, v), Rail::getAngleYX360f(on.front()));
}

std::vector<ProposalRailQuery::End> LiveRailQuery::endsAt(int64_t z, int64_t y, int64_t x) const {
    std::vector<End> out;
    for (int32_t ref : Rail::searchRailEnd(z, y, x)) {
        const int32_t n = RailRef::index(ref);
        out.push_back(End{n, Rail::getAngleYX360f(n), Form::searchIndex_ri(n) >= 0});
    }
    return out;
}

bool LiveRailQuery::anyOn(int64_t z, int64_t y, int64_t x) const { return !Rail::getAll_RZYX(z, y, x).empty(); }

bool LiveRailQuery::switchPossible(int64_t z, int64_t y, int64_t x, double d, int64_t w, int64_t v) const {
    return Bunki::isSet(z, y, x, d, w, v);
}

bool LiveRailQuery::runsAlong(int64_t z, int64_t y, int64_t x, int64_t uy, int64_t ux) const {
    for (int32_t r : Rail::getAll_RZYX(z, y, x)) {
        // Pieces that start or end at the point are skipped; only pieces passing through it count.
        if (Rail::isStartEnd(r, z, y, x)) continue;
        auto v = Rail::getVectorYX(r);
        // The piece's vector is reduced by its gcd, so (4, -2) becomes (2, -1) and matches the
        // step (2, -1) or its reverse (-2, 1); a zero vector is skipped.
        const int64_t g = VelJLib::getGCD(std::llabs(v[0]), std::llabs(v[1]));
        if (g == 0) continue;
        const int64_t ry = v[0] / g, rx = v[1] / g;
        if ((ry == uy && rx == ux) || (ry == -uy && rx == -ux)) return true;
    }
    return false;
}

namespace {

// Rounds toward minus infinity: floorDiv(-7, 2) is -4 where plain division gives -3, and
// ceilDiv(7, 2) is 4.
int64_t floorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0); }
int64_t ceilDiv(int64_t a, int64_t b) { return -floorDiv(-a, b); }

// The steps i (integers) with lo <= base + i * u <= hi, intersected into
// [from, to]; u = 0 keeps all or none.
void clampSteps(int64_t base, int64_t u, int64_t lo, int64_t hi, int64_t& from, int64_t& to) {
    if (u == 0) {
        if (base < lo || base > hi) from = 1, to = 0;
        return;
    }
    // For a negative u the bounds swap; base 10, u -3, lo 0, hi 5 gives steps 2..3, the points 4
    // and 1.
    int64_t a = u > 0 ? ceilDiv(lo - base, u) : ceilDiv(hi - base, u);
    int64_t b = u > 0 ? floorDiv(hi - base, u) : floorDiv(lo - base, u);
    from = std::max(from, a);
    to = std::min(to, b);
}

}  // namespace

CorridorRailQuery::CorridorRailQuery(const ProposalRailQuery& live, const ProposalInput& in) : m_live(live) {
    // A grid size of at least 1 keeps every later division defined.
    m_gs = std::max<int64_t>(1, in.gs);
    m_gy0 = in.from.y / m_gs, m_gx0 = in.from.x / m_gs;
    const int64_t dgy = in.cy / m_gs - m_gy0, dgx = in.cx / m_gs - m_gx0;
    // With the cursor in F's own grid cell m_last stays -1, so no point is quiet and every query
    // goes live.
    if (dgy == 0 && dgx == 0) return;  // the walk reads no track
    // The grid delta divided by its gcd is the unit step: a delta of (6, 4) gives unit (3, 2) and
    // g = 2 steps to the target.
    const int64_t g = VelJLib::getGCD(std::llabs(dgy), std::llabs(dgx));
    m_uy = dgy / g, m_ux = dgx / g;
    // The walk stops at the target or before its next step reaches 1400 m.
    const int64_t stride = std::max(std::llabs(m_uy), std::llabs(m_ux)) * m_gs;
    // With gs 100 and unit (3, 2) the stride is 300, so at most 14000 / 300 + 1 = 47 steps, or g
    // when the target is nearer.
    m_last = std::min(g, 14000 / stride + 1);
    const int64_t py0 = m_gy0 * m_gs, px0 = m_gx0 * m_gs;
    const int64_t py1 = (m_gy0 + m_last * m_uy) * m_gs, px1 = (m_gx0 + m_last * m_ux) * m_gs;
    // Difference counts over the steps, summed below.
    std::vector<int32_t> diff(size_t(m_last) + 2, 0);
    const std::vector<int32_t> near = Rail::index().piecesAlong(py0, px0, py1, px1);
    m_fetched = near.size();
    for (int32_t n : near) {
        const RailPoint s = Rail::startPoint(n), e = Rail::endPoint(n);
        int64_t from = 0, to = m_last;
        // Each axis keeps the steps whose point lies inside the box on that axis; a box holding
        // steps 3..5 adds 1 at diff[3] and removes it at diff[6].
        clampSteps(py0, m_uy * m_gs, std::min(s.y, e.y), std::max(s.y, e.y), from, to);
        clampSteps(px0, m_ux * m_gs, std::min(s.x, e.x), std::max(s.x, e.x), from, to);
        if (from > to) continue;
        ++diff[size_t(from)];
        --diff[size_t(to) + 1];
    }
    m_busy.assign(size_t(m_last) + 1, 0);
    int32_t run = 0;
    // The running sum counts the boxes holding each step; any positive count makes the step busy.
    for (int64_t i = 0; i <= m_last; ++i) {
        run += diff[size_t(i)];
        m_busy[size_t(i)] = run > 0;
    }
}

int64_t CorridorRailQuery::busySteps() const {
    int64_t k = 0;
    for (uint8_t b : m_busy) k += b;
    return k;
}

bool CorridorRailQuery::quiet(int64_t y, int64_t x) const {
    // Off-grid points, and every point when the walk has no steps, are never quiet.
    if (m_last < 0 || floorDiv(y, m_gs) * m_gs != y || floorDiv(x, m_gs) * m_gs != x) return false;
    const int64_t dy = y / m_gs - m_gy0, dx = x / m_gs - m_gx0;
    // The step comes from an axis whose unit is not zero; both axes must then agree, so a grid
    // point beside the line, before F or past the last step goes to the live query.
    const int64_t i = m_uy != 0 ? dy / m_uy : dx / m_ux;
    if (i * m_uy != dy || i * m_ux != dx || i < 0 || i > m_last) return false;
    return !m_busy[size_t(i)];
}

double CorridorRailQuery::diffAngle(int64_t z, int64_t y, int64_t x, int64_t w, int64_t v) const {
    // Quiet points get the live query's answers for an empty point: -1 here, no ends and false
    // below.
    return quiet(y, x) ? -1 : m_live.diffAngle(z, y, x, w, v);
}

std::vector<ProposalRailQuery::End> CorridorRailQuery::endsAt(int64_t z, int64_t y, int64_t x) const {
    if (quiet(y, x)) return {};
    return m_live.endsAt(z, y, x);
}

bool CorridorRailQuery::anyOn(int64_t z, int64_t y, int64_t x) const {
    return !quiet(y, x) && m_live.anyOn(z, y, x);
}

bool CorridorRailQuery::switchPossible(int64_t z, int64_t y, int64_t x, double d, int64_t w, int64_t v) const {
    return !quiet(y, x) && m_live.switchPossible(z, y, x, d, w, v);
}

bool CorridorRailQuery::runsAlong(int64_t z, int64_t y, int64_t x, int64_t uy, int64_t ux) const {
    return !quiet(y, x) && m_live.runsAlong(z, y, x, uy, ux);
}

double LiveLandQuery::ground(int64_t y, int64_t x) const {
    // Coordinates outside 32 bits get Map::kOutsideZ instead of being truncated into the map.
    if (y < INT32_MIN || y > INT32_MAX || x < INT32_MIN || x > INT32_MAX) return Map::kOutsideZ;
    return Map::getZ_RYX(int32_t(y), int32_t(x));
}

int32_t LiveLandQuery::landType(int32_t my, int32_t mx) const { return Map::getTyp(my, mx); }

int64_t LiveLandQuery::landPrice(const std::vector<MeshYX>& meshes) const {
    const auto flat = flatMeshes(meshes);
    return m_land.getBuyCost(flat, false);
}

std::vector<int32_t> flatMeshes(const std::vector<MeshYX>& meshes) {
    std::vector<int32_t> out;
    // Two entries per mesh, my then mx.
    out.reserve(meshes.size() * 2);
    for (const MeshYX& m : meshes) {
        out.push_back(m.my);
        out.push_back(m.mx);
    }
    return out;
}

}  // namespace tetsuro
