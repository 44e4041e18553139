/*
 * Walks the rectangle of meshes between two corners, records which meshes qualify for mode s, and
 * sums their cost and value. RegionCache keeps the last result and reruns the walk only when its
 * key changes. The key holds the corners, the mode, the map's size and the version counters of
 * land types, block values and the platform index. The reference query returns stays valid until
 * the next miss refills it.
 */
#include "view2d/region_query.h"

#include <algorithm>

#include "city/money_math.h"
#include "land/land_controller.h"
#include "map/block.h"
#include "map/land_codes.h"
#include "map/map.h"
#include "map/map_controller.h"
#include "trains/platform_index.h"
#include "trains/platform_store.h"

namespace tetsuro::view2d {

namespace {

// The part of a side from a to b (either order) that lies on the map, as
// the first and last index walked from a toward b; false when none does.
bool clipSide(int32_t a, int32_t b, int32_t n, int32_t& first, int32_t& last) {
    // For example a 5, b -3 and n 4 clip to 0..3; because b < a, first is 3 and last is 0.
    const int32_t lo = std::max(std::min(a, b), 0), hi = std::min(std::max(a, b), n - 1);
    if (lo > hi) return false;
    first = b >= a ? lo : hi;
    last = b >= a ? hi : lo;
    return true;
}

}  // namespace

void selectRegion(const LandController& land, const MapController& map, int32_t y, int32_t x, int32_t w, int32_t v,
                  int32_t s, RegionQuery& q) {
    q.visited.clear();
    q.meshes.clear();
    q.cost = q.value = 0;
    // Meshes off the map never qualify: the walk covers the part on it.
    int32_t y0, y1, x0, x1;
    // A rectangle wholly off the map returns with empty lists and zero totals.
    if (!clipSide(y, w, Map::m_my, y0, y1) || !clipSide(x, v, Map::m_mx, x0, x1)) return;
    // The steps follow the corner order, so the walk starts from corner (y, x).
    const int32_t dy = y1 >= y0 ? 1 : -1, dx = x1 >= x0 ? 1 : -1;
    // Each loop stops by comparing with the last index before it steps, so a side one mesh long
    // runs once.
    for (int32_t my = y0;; my += dy) {
        for (int32_t mx = x0;; mx += dx) {
            // visited gets every walked mesh as flat (my, mx) pairs, whether or not it qualifies.
            q.visited.insert(q.visited.end(), {my, mx});
            const int32_t t = Map::getTyp(my, mx);
            bool ok = false;
            // Modes -1 and up take buyable land, summing its price into cost and its land value
            // into value. Modes -2 and -3 take owned land at its value. Mode -10 takes track at 20
            // per mesh. Modes below -10 take open land at no cost. Modes -4 to -9 take nothing.
            if (s >= -1) {
                ok = land.isBuyable(my, mx);
                if (ok) {
                    q.cost = addMoney(q.cost, land.getPrice(my, mx));
                    q.value = addMoney(q.value, map.getLandValue_myx(my, mx));
                }
            } else if (s == -2 || s == -3) {
                ok = t == LAND_OWNED;
                if (ok) q.cost = addMoney(q.cost, map.getLandValue_myx(my, mx));
            } else if (s == -10) {
                ok = t == LAND_TRACK;
                if (ok) q.cost = addMoney(q.cost, 20);
            } else if (s < -10) {
                ok = t == LAND_RIVER || t == LAND_VACANT || t == LAND_GRASS || t == LAND_PADDY || t == LAND_FOREST;
            }
            if (ok) q.meshes.insert(q.meshes.end(), {my, mx});
            if (mx == x1) break;
        }
        if (my == y1) break;
    }
}

RegionQuery selectRegion(const LandController& land, const MapController& map, int32_t y, int32_t x, int32_t w,
                         int32_t v, int32_t s) {
    RegionQuery q;
    selectRegion(land, map, y, x, w, v, s, q);
    return q;
}

RegionCache::Key RegionCache::keyOf(int32_t y, int32_t x, int32_t w, int32_t v, int32_t s) {
    Key k;
    k.corners = {y, x, w, v};
    k.mode = s;
    k.types = Map::typVersion();
    k.values = Block::valueVersion();
    k.platforms = platformIndex().version();
    k.my = Map::m_my, k.mx = Map::m_mx, k.bms = Map::m_bms;
    return k;
}

const RegionQuery& RegionCache::query(const LandController& land, const MapController& map, int32_t y, int32_t x,
                                      int32_t w, int32_t v, int32_t s) {
    const Key k = keyOf(y, x, w, v, s);
    // m_valid covers the first call, when m_key is still default-built.
    if (m_valid && k == m_key) {
        ++m_hits;
        return m_value;
    }
    // Refilled in place, so the vectors keep their storage between misses.
    selectRegion(land, map, y, x, w, v, s, m_value);
    m_key = k;
    m_valid = true;
    return m_value;
}

}  // namespace tetsuro::view2d
