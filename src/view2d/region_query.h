#pragma once
// The region tools' walk over a mesh rectangle (land purchase and sale,
// track range, terrain), as a pure query: the meshes that qualify, what
// they cost and what their land is worth. The preview outlines them
// (RegionOverlay::meshes); the commands act on the same answer.
#include <cstdint>
#include <vector>

namespace tetsuro {
class LandController;
class MapController;
}  // namespace tetsuro

namespace tetsuro::view2d {

struct RegionQuery {
    // Every visited mesh in walk order, (my, mx) pairs.
    std::vector<int32_t> visited;
    // The qualifying meshes, (my, mx) pairs (the outlines, and the mesh
    // list of the terrain tool).
    std::vector<int32_t> meshes;
    // What the tool charges (purchase: prices; sale: land values; track
    // range: 20 a mesh; terrain: nothing).
    int64_t cost = 0;
    // The land values of the qualifying meshes in the purchase modes
    // (s = -1 and s >= 0), 0 in the others.
    int64_t value = 0;
};

// Walks every mesh from (y, x) to (w, v), both inclusive, rows then
// columns, each stepping toward the far corner. Mode s: -1 or >= 0 the
// purchasable meshes, -2 or -3 the company's owned land, -10 track land,
// below -10 water, vacant lots, grass, paddy and forest.
RegionQuery selectRegion(const LandController& land, const MapController& map, int32_t y, int32_t x, int32_t w,
                         int32_t v, int32_t s);

}  // namespace tetsuro::view2d
