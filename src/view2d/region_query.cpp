#include "view2d/region_query.h"

#include "land/land_controller.h"
#include "map/land_codes.h"
#include "map/map.h"
#include "map/map_controller.h"

namespace tetsuro::view2d {

RegionQuery selectRegion(const LandController& land, const MapController& map, int32_t y, int32_t x, int32_t w,
                         int32_t v, int32_t s) {
    RegionQuery q;
    const int32_t dy = w >= y ? 1 : -1, dx = v >= x ? 1 : -1;
    for (int32_t my = y;; my += dy) {
        for (int32_t mx = x;; mx += dx) {
            q.visited.insert(q.visited.end(), {my, mx});
            const int32_t t = Map::getTyp(my, mx);
            bool ok = false;
            if (s >= -1) {
                ok = land.isBuyable(my, mx);
                if (ok) q.cost += land.getPrice(my, mx), q.value += map.getLandValue_myx(my, mx);
            } else if (s == -2 || s == -3) {
                ok = t == LAND_OWNED;
                if (ok) q.cost += map.getLandValue_myx(my, mx);
            } else if (s == -10) {
                ok = t == LAND_TRACK;
                if (ok) q.cost += 20;
            } else if (s < -10) {
                ok = t == LAND_RIVER || t == LAND_VACANT || t == LAND_GRASS || t == LAND_PADDY || t == LAND_FOREST;
            }
            if (ok) q.meshes.insert(q.meshes.end(), {my, mx});
            if (mx == v) break;
        }
        if (my == w) break;
    }
    return q;
}

}  // namespace tetsuro::view2d
