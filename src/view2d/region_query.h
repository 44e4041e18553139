#pragma once
// The region tools' walk over a mesh rectangle (land purchase and sale,
// track range, terrain), as a pure query: the meshes that qualify, what
// they cost and what their land is worth. The preview outlines them
// (RegionOverlay::meshes); the commands act on the same answer.
#include <array>
#include <cstdint>
#include <vector>

namespace tetsuro {
class LandController;
class MapController;
}  // namespace tetsuro

namespace tetsuro::view2d {

// The modes the land deals use (the commits change the land themselves).
inline constexpr int32_t kRegionBuyPreview = -1, kRegionSellPreview = -2, kRegionTrack = -10, kRegionTerrain = -20;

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
// Meshes off the map are not visited (they never qualify). Sums saturate.
RegionQuery selectRegion(const LandController& land, const MapController& map, int32_t y, int32_t x, int32_t w,
                         int32_t v, int32_t s);
// The same into q, reusing its storage.
void selectRegion(const LandController& land, const MapController& map, int32_t y, int32_t x, int32_t w, int32_t v,
                  int32_t s, RegionQuery& q);

// The last region asked for, kept while its corners, its mode and what the
// walk reads (land codes, land values, platforms over the land, the map's
// size) are unchanged: a preview asked for at every paint walks once.
class RegionCache {
public:
    const RegionQuery& query(const LandController& land, const MapController& map, int32_t y, int32_t x, int32_t w,
                             int32_t v, int32_t s);
    // Answers served without a walk so far.
    int64_t hits() const { return m_hits; }

private:
    struct Key {
        std::array<int32_t, 4> corners{};
        int32_t mode = 0;
        uint64_t types = 0, values = 0, platforms = 0;
        int32_t my = 0, mx = 0, bms = 0;
        friend bool operator==(const Key&, const Key&) = default;
    };
    static Key keyOf(int32_t y, int32_t x, int32_t w, int32_t v, int32_t s);
    Key m_key;
    bool m_valid = false;
    RegionQuery m_value;
    int64_t m_hits = 0;
};

}  // namespace tetsuro::view2d
