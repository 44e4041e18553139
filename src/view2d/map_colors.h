#pragma once
// The colours of the 2D map: land types, speed classes, signal states, the
// crowded-station shading and the riders' label. Pure functions, so the
// tables can be checked one value at a time.
#include <algorithm>
#include <cstdint>

#include "map/land_codes.h"

namespace tetsuro::view2d {

inline constexpr int kNoColour = -1;

inline constexpr int kSeaColour = 0x000099;
inline constexpr int kPaddyColour = 0x66DD33;
inline constexpr int kGridFillColour = 0xBBAA44;
inline constexpr int kMapBackground = 0x000066;
inline constexpr int kUnderlayColour = 0xAA4422;
inline constexpr int kMarkerColour = 0xFFFFCC;
inline constexpr int kTravellerColour = 0xFFFF66;
inline constexpr int kGridMarkColour = 0xFF0000;
inline constexpr int kRegionColour = 0x666666;
inline constexpr int kArrowColour = 0xFF0000;
inline constexpr int kWaterSketchColour = 0x00FFFF;
inline constexpr int kRailSketchColour = 0xFFFF99;

// Saved potentials are 32-bit; below this the shading would leave 24 bits.
inline constexpr int64_t kMinCrowding = -32703;

// Pale yellow shading toward red as a station gets crowded (v < 0), formed
// in 64 bits with v clamped so a corrupt value never reads as "none".
constexpr int crowdedColour(int64_t v) { return int(0xFFFF80 + 513 * std::max(v, kMinCrowding)); }

// Colour of a platform-land mesh for a station whose smaller potential is v.
constexpr int platformColour(int64_t v) { return v >= 0 ? 0xCCCCCC : crowdedColour(v); }

// Land colour of a mesh of type t on the 2D map, kNoColour where nothing is
// drawn. `under`: an under-drawing is shown; `grid`: grid mode. A platform
// mesh takes `platformV` (the smaller potential of its first station) or,
// without a station, nothing.
constexpr int landColour(int t, bool grid, bool under, bool hasStation = false, int64_t platformV = 0) {
    if (LandCodes::isRoad(t)) return 0xAAAAAA;
    if (t >= LAND_HOUSE_FIRST && t <= LAND_HOUSE_FIRST + 11) return 0xBBBBFF - (t - LAND_HOUSE_FIRST) * 0x111100;
    if (t >= LAND_OFFICE_FIRST && t <= LAND_OFFICE_FIRST + 11) return 0xFFBBBB - (t - LAND_OFFICE_FIRST) * 0x1111;
    switch (t) {
        case 0: return kSeaColour;
        case 1: return 0x99FFFF;
        case 2: return 0xDDCC66;
        case 3: return 0xAA9933;
        case 4: return 0x55BB44;
        case 5: return grid || under ? kPaddyColour : kNoColour;
        case 6: return 0x449955;
        case 7: return under ? kNoColour : 0xC0B890;
        case 8: return hasStation ? platformColour(platformV) : kNoColour;
        case 9: return 0xAACCCC;
        case 27: return 0xFFFFFF;
        default: return kNoColour;
    }
}

// Speed colour of class k.
constexpr int speedColour(int k) {
    const int blue = (k & 3) * 85, green = 0x33 + ((k / 4) & 3) * 0x44, red = 0x33 + (k / 16) * 0x22;
    return ((red << 16) + (green << 8) + blue) & 0xFFFFFF;
}

// Stop red, caution yellow, proceed green; any other state (a corrupt
// save) reads as stop.
constexpr int signalColour(int state) {
    return state == 1 ? 0xFFFF00 : state == 5 ? 0x00FF00 : 0xFF0000;
}

// The riders label's colour for r riders a car: blue to white, white to
// yellow, yellow to red. r is clamped to 0..255 (a save may hold more).
constexpr int loadColour(int64_t r) {
    r = std::clamp<int64_t>(r, 0, 255);
    if (r < 64) return int((4 * r) << 16 | (4 * r) << 8 | 255);
    if (r < 128) return int(0xFFFF00 | (255 - 4 * (r - 64)));
    return int(0xFF0000 | (2 * (255 - r)) << 8);
}

constexpr int clampWidth(int v, int lo, int hi) { return std::min(std::max(v, lo), hi); }

}  // namespace tetsuro::view2d
