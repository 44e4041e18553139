/*
 * Builds the land and city parts of a world from a parsed WorldSpec. buildWorldLand paints land
 * codes over rectangles clipped to the map and writes land-value words per block; buildWorldCity
 * places single or randomly scattered buildings on buildable meshes that no track crosses, then
 * copies station potentials into the station store. Each stops at the first bad element and
 * returns its message, leaving whatever it changed before in place. buildWorldCity reads the rail
 * store, so track must already be laid, and stationOf must map each station entry to its built
 * index (-1 when none).
 */
#include "world/world_city.h"

#include <algorithm>
#include <unordered_set>

#include "land/building.h"
#include "land/land_controller.h"
#include "map/block.h"
#include "map/land_codes.h"
#include "map/map.h"
#include "rail/rail_store.h"
#include "support/split_mix64.h"
#include "support/sub.h"
#include "trains/station_store.h"
#include "world/world.h"

namespace tetsuro {

namespace {

std::string meshText(const WorldPoint& p) { return "(" + std::to_string(p.y) + ", " + std::to_string(p.x) + ")"; }

// A rectangle clipped to the map; false when nothing of it is on the map.
bool clipToMap(const WorldPoint& a, const WorldPoint& b, int32_t& y0, int32_t& x0, int32_t& y1, int32_t& x1) {
    y0 = int32_t(std::min(a.y, b.y)), x0 = int32_t(std::min(a.x, b.x));
    const int64_t ty = std::max(a.y, b.y), tx = std::max(a.x, b.x);
    if (y0 >= Map::m_my || x0 >= Map::m_mx) return false;
    y1 = int32_t(std::min<int64_t>(ty, Map::m_my - 1)), x1 = int32_t(std::min<int64_t>(tx, Map::m_mx - 1));
    return true;
}

// Every mesh some track piece passes over.
std::unordered_set<int64_t> meshesUnderTrack() {
    // Each key packs the mesh row into the high 32 bits and the column into the low 32; the
    // uint32_t cast keeps the column from sign-extending into the row half.
    std::unordered_set<int64_t> under;
    for (int32_t n = 0; n < Rail::size(); ++n) {
        if (!Rail::isValid(n)) continue;
        const RailPoint a = Rail::startPoint(n), b = Rail::endPoint(n);
        for (const MeshYX& m : Sub::getUseMeshLine(a.y, a.x, b.y, b.x)) under.insert(int64_t(m.my) << 32 | uint32_t(m.mx));
        // The mesh holding the piece's end point is added as well, whatever the line walk yields,
        // by dividing its coordinates by Map::m_ms.
        under.insert(int64_t(b.y / Map::m_ms) << 32 | uint32_t(b.x / Map::m_ms));
    }
    return under;
}

// Accepts every code from LAND_VACANT to LAND_FOREST inclusive, so it relies on the numeric order
// of those land codes.
bool buildable(int32_t c) { return c >= LAND_VACANT && c <= LAND_FOREST; }

// Grade 1 maps to the first code of its kind; an office of grade 3 gives LAND_OFFICE_FIRST + 2.
int32_t codeOf(bool office, int32_t grade) { return (office ? LAND_OFFICE_FIRST : LAND_HOUSE_FIRST) + grade - 1; }

}  // namespace

// Areas are painted in list order, so where two overlap the later one wins. A land area that is
// only partly off the map is clipped; one wholly off it stops the build.
std::string buildWorldLand(World& w, const WorldSpec& s) {
    MapController& map = w.map();
    for (size_t i = 0; i < s.landAreas.size(); ++i) {
        const WorldLandArea& a = s.landAreas[i];
        int32_t y0, x0, y1, x1;
        if (!clipToMap(a.from, a.to, y0, x0, y1, x1))
            return "land_areas[" + std::to_string(i) + "]: " + meshText(a.from) + "-" + meshText(a.to) + " lies off the map";
        for (int32_t y = y0; y <= y1; ++y)
            for (int32_t x = x0; x <= x1; ++x) map.setMapTyp(y, x, a.land, true);
    }
    // A negative default means none was given; otherwise every block gets it first, and the
    // per-block words below then override single blocks.
    if (s.landValues.defaultWord >= 0)
        for (int32_t by = 0; by < Block::m_iBY; ++by)
            for (int32_t bx = 0; bx < Block::m_iBX; ++bx) map.setMapVal_byx(by, bx, s.landValues.defaultWord);
    for (size_t i = 0; i < s.landValues.blocks.size(); ++i) {
        const auto& [at, word] = s.landValues.blocks[i];
        // Block positions are not clipped: any block outside the block grid is refused with the
        // grid size in the message.
        if (at.y >= Block::m_iBY || at.x >= Block::m_iBX)
            return "land_values.blocks[" + std::to_string(i) + "]: block " + meshText(at) + " is off the map (" +
                   std::to_string(Block::m_iBY) + " x " + std::to_string(Block::m_iBX) + " blocks)";
        map.setMapVal_byx(int32_t(at.y), int32_t(at.x), word);
    }
    return {};
}

// The set of meshes under track is computed once before any building is placed, so buildings added
// here never change it.
std::string buildWorldCity(World& w, const WorldSpec& s, const std::vector<int32_t>& stationOf) {
    LandController& land = w.land();
    const auto under = meshesUnderTrack();
    auto isUnder = [&](int32_t y, int32_t x) { return under.count(int64_t(y) << 32 | uint32_t(x)) > 0; };
    for (size_t i = 0; i < s.buildings.size(); ++i) {
        const WorldBuildings& b = s.buildings[i];
        const std::string p = "buildings[" + std::to_string(i) + "]";
        if (!b.scattered) {
            const std::string q = p + " at mesh " + meshText(b.at);
            // A single building is checked strictly, so it fails the build, whereas a scattered
            // building on unsuitable land is just skipped.
            if (b.at.y >= Map::m_my || b.at.x >= Map::m_mx) return q + ": off the map";
            const int32_t y = int32_t(b.at.y), x = int32_t(b.at.x), c = Map::getTyp(y, x);
            if (!buildable(c))
                return q + ": land code " + std::to_string(c) + " takes no building (vacant lot, grass, paddy or forest only)";
            if (isUnder(y, x)) return q + ": track passes over the mesh";
            land.constructBuilding(y, x, codeOf(b.office, b.grade), -1);
            continue;
        }
        int32_t y0, x0, y1, x1;
        if (!clipToMap(b.from, b.to, y0, x0, y1, x1)) return p + ": the rectangle lies off the map";
        SplitMix64 rng(b.seed);
        // One draw per mesh of the rectangle, and one more for the grade of
        // each building, whatever the land: the land decides only where one goes.
        const uint64_t threshold = b.density >= 1 ? UINT64_MAX : uint64_t(b.density * 18446744073709551616.0);
        for (int32_t y = y0; y <= y1; ++y)
            for (int32_t x = x0; x <= x1; ++x) {
                const uint64_t r = rng.next();
                if (b.density < 1 && r >= threshold) continue;
                // With grades [2, 4] the bounded draw spans three values, added to 2.
                const int32_t grade = b.gradeLo + int32_t(rng.below(b.gradeHi - b.gradeLo + 1));
                if (!buildable(Map::getTyp(y, x)) || isUnder(y, x)) continue;
                land.constructBuilding(y, x, codeOf(b.office, grade), -1);
            }
    }
    for (size_t i = 0; i < s.stations.size(); ++i) {
        const WorldPotential& pot = s.stations[i].potential;
        const int32_t si = stationOf[i];
        // Stations without a given potential are skipped before their index is looked at.
        if (!pot.given) continue;
        if (!Station::isValid(si)) return "stations[" + std::to_string(i) + "].potential: the station has no building";
        // The three potential values are written straight into the station arrays at the built
        // index.
        Station::m_PDH[size_t(si)] = pot.house;
        Station::m_PDO[size_t(si)] = pot.office;
        Station::m_PLM[size_t(si)] = pot.lastMonth;
    }
    return {};
}

}  // namespace tetsuro
