/*
 * Holds the mesh grid: one land type byte per mesh in m_aTyp and one 16-bit elevation per vertex
 * in m_aSLv, laid out as (m_my + 1) x (m_mx + 1) vertices. Every size change goes through
 * setSizes, which derives the block side, the 8 x 8 unit counts and the grid counts, and every
 * write to either array bumps the typ or level stamp. Elevation reads interpolate linearly between
 * vertices. The road helpers read a direction mask from a mesh's land type and turn directions
 * into lane points. compress/decompress pack both arrays for saving, and crossings are stored
 * through mapHooks().
 */
#include "map/map.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "map/map_hooks.h"
#include "support/int_math.h"
#include "support/run_length.h"
#include "support/vel_jlib_array.h"
#include "support/vel_jlib_geometry.h"

namespace tetsuro {

namespace {

// Releases a vector's storage now (clear() keeps the capacity).
template <class T>
void release(std::vector<T>& v) {
    std::vector<T>().swap(v);
}

}  // namespace

void Map::reset() {
    release(m_aTyp.vec());
    release(m_aSLv.vec());
    release(m_aTyC.vec());
    release(m_aSLC.vec());
    // Example: ms = 100 gives m_bms = 8, and gs = 50 gives m_gy = m_gx = 1.
    setSizes(0, 0, 100, 50);
    m_rfy = m_rfx = 0;
    m_rty = m_rtx = -1;
    // A 0 x 0 map still has its one corner vertex.
    m_aSLv.assign(1, kNewElevation);
    typChanged();
    levelChanged();
}

void Map::setSizes(int32_t my, int32_t mx, int32_t ms, int32_t gs) {
    // The stamps move before any size changes, so readers see the new grid as changed.
    typChanged();
    levelChanged();
    m_my = my;
    m_mx = mx;
    m_ms = ms;
    // Meshes per block side: ms = 40 gives 20; any ms above 800 gives 1.
    m_bms = std::max(1, 800 / ms);
    // Ceiling division: my = 20 gives 3 units.
    m_puy = (my + 7) / 8;
    m_pux = (mx + 7) / 8;
    init_gs(gs);
}

void Map::init_gs(int32_t gs) {
    m_gs = std::max(1, gs);
    // The product is formed in 64 bits and saturated into int32_t. Example: my = 100, ms = 40, gs
    // = 50 gives 4000 / 50 + 1 = 81.
    m_gy = saturate<int32_t>(int64_t(m_my) * m_ms / m_gs + 1);
    m_gx = saturate<int32_t>(int64_t(m_mx) * m_ms / m_gs + 1);
}

bool Map::fitsBudget(int64_t my, int64_t mx) {
    // One byte per mesh plus two per vertex: a 100 x 100 map needs 10000 + 10201 x 2 = 30402
    // bytes.
    const uint64_t bytes = uint64_t(my * mx) + uint64_t((my + 1) * (mx + 1)) * sizeof(int16_t);
    return bytes <= s_maxArrayBytes;
}

bool Map::init(int32_t my, int32_t mx, int32_t ms, int32_t gs) {
    // Arguments are checked before anything is released, so a rejected call keeps the old map.
    if (my < 0 || mx < 0 || my > kMaxSide || mx > kMaxSide || ms < 1 || gs < 1) return false;
    // The old map goes first: the largest one is 300 MB, and two of them
    // need not fit at once.
    release(m_aTyp.vec());
    release(m_aSLv.vec());
    release(m_aTyC.vec());
    release(m_aSLC.vec());
    try {
        // Going over the budget takes the same path as a failed allocation.
        if (!fitsBudget(my, mx)) throw std::bad_alloc();
        m_aTyp.assign(std::size_t(my) * std::size_t(mx), int8_t(LAND_SEA));
        m_aSLv.assign((std::size_t(my) + 1) * (std::size_t(mx) + 1), kNewElevation);
    } catch (const std::bad_alloc&) {
        // On failure the map is 0 x 0 with the requested ms and gs and its single corner vertex.
        release(m_aTyp.vec());
        release(m_aSLv.vec());
        setSizes(0, 0, ms, gs);
        m_aSLv.assign(1, kNewElevation);
        return false;
    }
    setSizes(my, mx, ms, gs);
    return true;
}

bool Map::extend(int32_t dy, int32_t dx) {
    // The map grows at the far ends only; growing by nothing is a success that changes nothing.
    if (dy < 0 || dx < 0) return false;
    const int64_t ny = int64_t(m_my) + dy, nx = int64_t(m_mx) + dx;
    if (ny > kMaxSide || nx > kMaxSide) return false;
    if (dy == 0 && dx == 0) return true;
    // The budget is checked before allocating, so an oversized request fails without trying.
    if (!fitsBudget(ny, nx)) return false;
    try {
        // New meshes are LAND_PADDY and new vertices get kNewElevation.
        std::vector<int8_t> typ(std::size_t(ny * nx), int8_t(LAND_PADDY));
        std::vector<int16_t> slv(std::size_t((ny + 1) * (nx + 1)), kNewElevation);
        const std::size_t oldMX = std::size_t(m_mx);
        // Old row y moves from y x oldMX to y x nx: with mx going from 3 to 5, row 1 moves from
        // offset 3 to offset 5.
        for (std::size_t y = 0; y < std::size_t(m_my); ++y)
            std::copy_n(m_aTyp.begin() + std::ptrdiff_t(y * oldMX), oldMX, typ.begin() + std::ptrdiff_t(y * nx));
        // There are m_my + 1 vertex rows of oldMX + 1 vertices each.
        for (std::size_t y = 0; y <= std::size_t(m_my); ++y)
            std::copy_n(m_aSLv.begin() + std::ptrdiff_t(y * (oldMX + 1)), oldMX + 1,
                        slv.begin() + std::ptrdiff_t(y * (nx + 1)));
        // The old arrays end up in the temporaries and go with them.
        m_aTyp.swap(typ);
        m_aSLv.swap(slv);
        typChanged();
        levelChanged();
    } catch (const std::bad_alloc&) {
        return false;
    }
    // The sizes change only after both arrays are in place; ms and gs stay as they were.
    setSizes(int32_t(ny), int32_t(nx), m_ms, m_gs);
    return true;
}

void Map::setTyp(std::span<const int32_t> list, int32_t v) {
    // The list holds (y, x) pairs; an odd trailing value is ignored.
    for (std::size_t i = 0; i + 1 < list.size(); i += 2) setTyp(list[i], list[i + 1], v);
}

void Map::setSLvBlend(int32_t sy, int32_t sx, int32_t v, int32_t bef, int32_t now) {
    if (bef == 0) {
        setSLv(sy, sx, v);
        return;
    }
    if (!isSYX(sy, sx)) return;
    int16_t& z = m_aSLv[vertexIndex(sy, sx)];
    // An equal value leaves the stamp alone, and bef + now = 0 would divide by zero.
    if (z == v || int64_t(bef) + now == 0) return;
    // Weighted average: z = 10, v = 20, bef = 1, now = 3 gives (10 + 60) / 4 = 17.5 before it is
    // saturated to 16 bits.
    const double blended = (double(z) * bef + double(v) * now) / (double(bef) + double(now));
    z = saturate<int16_t>(blended);
    levelChanged();
}

double Map::getZ_RY(int32_t y, int32_t gx) {
    // y counts m_ms units per mesh and gx is a vertex column; the unsigned compare also rejects a
    // negative gx.
    if (y < 0 || y > getRYMax() || uint32_t(gx) > uint32_t(m_mx)) return kOutsideZ;
    const int32_t y0 = y / m_ms, ry = y - y0 * m_ms;
    const double z0 = m_aSLv[vertexIndex(y0, gx)];
    if (ry == 0) return z0;
    // Example: ms = 40 and y = 50 give y0 = 1 and ry = 10, so the height lies a quarter of the way
    // from vertex row 1 to row 2.
    return z0 + (double(m_aSLv[vertexIndex(y0 + 1, gx)]) - z0) * ry / m_ms;
}

double Map::getZ_RX(int32_t gy, int32_t x) {
    if (x < 0 || x > getRXMax() || uint32_t(gy) > uint32_t(m_my)) return kOutsideZ;
    const int32_t x0 = x / m_ms, rx = x - x0 * m_ms;
    const double z0 = m_aSLv[vertexIndex(gy, x0)];
    if (rx == 0) return z0;
    return z0 + (double(m_aSLv[vertexIndex(gy, x0 + 1)]) - z0) * rx / m_ms;
}

double Map::getZ_RYX(int32_t y, int32_t x) {
    if (y < 0 || x < 0 || y > getRYMax() || x > getRXMax()) return kOutsideZ;
    const int32_t ms = m_ms;
    const int32_t y0 = y / ms, x0 = x / ms;
    const int32_t ry = y - y0 * ms, rx = x - x0 * ms;
    const int16_t* row = m_aSLv.data() + vertexIndex(y0, x0);
    const double z00 = row[0];
    // On a mesh line the next vertex is not read: at getRYMax() it would be
    // the row beyond the map.
    const double zy = ry == 0 ? z00 : z00 + (double(row[std::size_t(m_mx) + 1]) - z00) * ry / ms;
    const double zx = rx == 0 ? z00 : z00 + (double(row[1]) - z00) * rx / ms;
    // The two edge slopes from the corner vertex are added, not blended bilinearly: z00 = 0, 4
    // below, 8 to the right, ms = 40 and ry = rx = 20 give 0 + 2 + 4 = 6.
    return z00 + (zy - z00) + (zx - z00);
}

double Map::getZ_RYX(double y, double x) {
    // Anything past the int range is off every map; NaN fails both tests.
    if (!(y > -2147483648.0 && y < 2147483648.0 && x > -2147483648.0 && x < 2147483648.0)) return kOutsideZ;
    // The cast truncates toward zero, so -0.5 reads as 0, which is inside the map.
    return getZ_RYX(int32_t(y), int32_t(x));
}

int64_t Map::getZAngle(int32_t my, int32_t mx, int32_t vy, int32_t vx) {
    if (!isMYX(my, mx)) return 0;
    const int64_t z00 = getZ(my, mx), z01 = getZ(my, mx + 1), z10 = getZ(my + 1, mx), z11 = getZ(my + 1, mx + 1);
    // Height sums of the bottom edge minus the top edge, times vy, plus the right edge minus the
    // left edge, times vx, in 64 bits. z00 = 0, z01 = 2, z10 = 4, z11 = 6 with (vy, vx) = (1, 0)
    // gives 10 - 2 = 8.
    return ((z10 + z11) - (z00 + z01)) * vy + ((z01 + z11) - (z00 + z10)) * vx;
}

int32_t Map::getNeighborHigh(int32_t sy, int32_t sx) {
    // kNoLand comes back when no neighbour vertex lies on the map.
    int32_t high = kNoLand;
    static constexpr int32_t kStep[4][2] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}};
    for (const auto& s : kStep) {
        const int32_t y = sy + s[0], x = sx + s[1];
        if (isSYX(y, x)) high = std::max(high, getZ(y, x));
    }
    return high;
}

bool Map::isHorizontal(int32_t my, int32_t mx) {
    if (!isMYX(my, mx)) return false;
    const int32_t z = getZ(my, mx);
    // True only when all four corners have the same height.
    return getZ(my, mx + 1) == z && getZ(my + 1, mx) == z && getZ(my + 1, mx + 1) == z;
}

int64_t Map::checkTypSea() {
    const std::size_t w = std::size_t(m_mx);
    int64_t changed = 0;
    for (std::size_t y = 0; y < std::size_t(m_my); ++y) {
        const int16_t* s = m_aSLv.data() + y * (w + 1);
        const int16_t* n = s + (w + 1);
        int8_t* t = m_aTyp.data() + y * w;
        for (std::size_t x = 0; x < w; ++x) {
            // A mesh turns into sea when all four of its corner vertices are kNoLand; the & and ?:
            // keep the loop free of branches.
            const bool sea = (s[x] == kNoLand) & (s[x + 1] == kNoLand) & (n[x] == kNoLand) & (n[x + 1] == kNoLand);
            changed += sea & (t[x] != LAND_SEA);
            t[x] = sea ? int8_t(LAND_SEA) : t[x];
        }
    }
    // The stamp moves only when some mesh actually changed.
    if (changed) typChanged();
    return changed;
}

void Map::compress() {
    m_aTyC = VelJLib::compressSB(m_aTyp);
    m_aSLC = VelJLib::compressSW(m_aSLv);
}

void Map::decompress() {
    typChanged();
    levelChanged();
    try {
        // Unpacks into the arrays at their current size, so the map must already have the saved
        // sides.
        VelJLib::decompressSB(m_aTyC, std::span<int8_t>(m_aTyp));
        VelJLib::decompressSW(m_aSLC, std::span<int16_t>(m_aSLv));
    } catch (...) {
        // A failed load leaves a flat sea map instead of a half-filled one; the packed copies are
        // freed and the exception goes on.
        std::fill(m_aTyp.begin(), m_aTyp.end(), int8_t(LAND_SEA));
        std::fill(m_aSLv.begin(), m_aSLv.end(), kNewElevation);
        freeCompressArea();
        throw;
    }
    freeCompressArea();
}

void Map::freeCompressArea() {
    release(m_aTyC.vec());
    release(m_aSLC.vec());
}

// ---- roads ---------------------------------------------------------------------

int32_t Map::getRoadD4(int32_t my, int32_t mx, int32_t st) {
    const int32_t mask = LandCodes::roadMask(getTyp(my, mx));
    // Returns the lowest direction at or after st whose mask bit is set, with a negative st read
    // as 0: mask 0b1010 and st = 2 give 3.
    for (int32_t d = std::max(st, 0); d < 4; ++d)
        if (mask & (1 << d)) return d;
    return -1;
}

int32_t Map::searchRoadNei4(int32_t my, int32_t mx, int32_t d4) {
    // Directions 0..3 step +x, +y, -x and -y.
    static constexpr int32_t kVY[4] = {0, 1, 0, -1}, kVX[4] = {1, 0, -1, 0};
    for (int32_t d = std::max(d4, 0); d < 4; ++d)
        if (isRoad(my + kVY[d], mx + kVX[d])) return d;
    return -1;
}

int32_t Map::getRoadNextD4(int32_t my, int32_t mx, int32_t d4) {
    const int32_t mask = LandCodes::roadMask(getTyp(my, mx));
    // floorMod keeps this in 0..3 for any d4: d4 = -1 gives 1.
    const int32_t back = floorMod(d4 + 2, 4);
    for (int32_t d = 0; d < 4; ++d)
        if (d != back && (mask & (1 << d))) return d;
    return -1;
}

int32_t Map::getRoadD(int32_t my, int32_t mx) {
    // Every land type other than the three listed, road or not, gives 135.
    switch (getTyp(my, mx)) {
        case 16: return 0;
        case 17:
        case 20: return 45;
        case 21: return 90;
        default: return 135;
    }
}

int32_t Map::getRoadNextD360(int32_t my, int32_t mx, int32_t d) {
    const int32_t r = getRoadD(my, mx);
    // A difference of 0..90 keeps r and 91..181 gives r + 180.
    return r + (VelJLib::diffAngle360(d, r) / 91) * 180;
}

int32_t Map::getRoadAngle(int32_t my, int32_t mx) {
    // Checks the +x, +y and -x neighbours in that order; 0 when none of them is road.
    if (isRoad(my, mx + 1)) return 90;
    if (isRoad(my + 1, mx)) return 180;
    if (isRoad(my, mx - 1)) return 270;
    return 0;
}

int64_t Map::getRoadNextq(int32_t d4) {
    // The lanes keep to the left: 34 % and 66 % across the edge.
    const int32_t ms = m_ms, nearLane = ms * 34 / 100, farLane = ms - nearLane;
    switch (d4) {
        case 0: return VelJLib::toLong(farLane, ms);
        case 1: return VelJLib::toLong(ms, nearLane);
        case 2: return VelJLib::toLong(nearLane, 0);
        case 3: return VelJLib::toLong(0, farLane);
        // Any other d4 gives the mesh centre: (20, 20) for ms = 40.
        default: return VelJLib::toLong(ms / 2, ms / 2);
    }
}

int64_t Map::getRoadNextq(int32_t vy, int32_t vx) {
    // Only the four unit steps pick an edge; any other step gives the centre.
    if (vy == 0 && vx == 1) return getRoadNextq(0);
    if (vy == 1 && vx == 0) return getRoadNextq(1);
    if (vy == 0 && vx == -1) return getRoadNextq(2);
    if (vy == -1 && vx == 0) return getRoadNextq(3);
    return getRoadNextq(-1);
}

namespace {
int64_t lanePoint(int32_t my, int32_t mx, int64_t q) {
    // The mesh corner plus the in-mesh offset, formed in 64 bits and saturated back to int32_t.
    const int64_t y = int64_t(my) * Map::m_ms + VelJLib::toInt(q, 0);
    const int64_t x = int64_t(mx) * Map::m_ms + VelJLib::toInt(q, 1);
    return VelJLib::toLong(saturate<int32_t>(y), saturate<int32_t>(x));
}
}  // namespace

int64_t Map::getRoadRTYX(int32_t my, int32_t mx, int32_t d4) { return lanePoint(my, mx, getRoadNextq(d4)); }

int64_t Map::getRoadRTYX(int32_t my, int32_t mx, int32_t ty, int32_t tx) {
    // The step from this mesh to the target mesh chooses the lane.
    return lanePoint(my, mx, getRoadNextq(ty - my, tx - mx));
}

int64_t Map::getRoadNextRYX(int32_t my, int32_t mx, int32_t d4) {
    const int32_t d = getRoadNextD4(my, mx, d4);
    // -1 when the mesh has no onward road except the way back.
    return d < 0 ? -1 : getRoadRTYX(my, mx, d);
}

void Map::setRoadCrossing(int32_t my, int32_t mx, int32_t d, int32_t ci) {
    if (!isMYX(my, mx)) return;
    // The angle is reduced to one of two halves: 0..179 gives 0 and 180..359 gives 1, so d = -90
    // becomes 270 and then 1.
    mapHooks().setRoadCrossing(my, mx, floorMod(d, 360) / 180, ci);
}

int64_t Map::getCrossingShortest(int32_t my, int32_t mx) {
    // Both halves' crossings are packed into one value; (-1, -1) outside the map.
    if (!isMYX(my, mx)) return VelJLib::toLong(-1, -1);
    const MapHooks& h = mapHooks();
    return VelJLib::toLong(h.getRoadCrossing(my, mx, 0), h.getRoadCrossing(my, mx, 1));
}

}  // namespace tetsuro
