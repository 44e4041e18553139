/*
 * Builds the report's city section by scanning the global building, map and block tables, and
 * takes only the land book value from the given slots. Buildings are counted per house and office
 * grade and by whether a company owns them, meshes are counted where their type is LAND_OWNED, and
 * house and office points are summed over all blocks.
 */
#include "city_report.h"

#include <array>

#include "land/building.h"
#include "map/block.h"
#include "map/land_codes.h"
#include "map/map.h"

namespace tetsuro::cli {

nlohmann::json cityReport(const GameSlots& slots) {
    // Index 0 stays unused: a type's grade is its code minus the first code plus one, so the first
    // house code lands at index 1, and 13 entries hold grades 1 to 12.
    std::array<int64_t, 13> houses{}, offices{};
    int64_t companyBuildings = 0;
    for (int32_t i = 0; i < Building::size(); ++i) {
        // The table has empty slots; only valid ones are counted.
        if (!Building::isValid(i)) continue;
        const int32_t t = Building::m_type[size_t(i)];
        if (LandCodes::isHouse(t)) ++houses[size_t(t - LAND_HOUSE_FIRST + 1)];
        if (LandCodes::isOffice(t)) ++offices[size_t(t - LAND_OFFICE_FIRST + 1)];
        // A negative owner means no company; the comparison adds 1 or 0.
        companyBuildings += Building::m_owner[size_t(i)] >= 0;
    }
    auto byGrade = [](const std::array<int64_t, 13>& a) {
        nlohmann::json j = nlohmann::json::object();
        int64_t total = 0;
        for (int g = 1; g <= 12; ++g) {
            // Grades with a zero count are left out of by_grade, while total still sums all
            // twelve.
            if (a[size_t(g)]) j[std::to_string(g)] = a[size_t(g)];
            total += a[size_t(g)];
        }
        return nlohmann::json{{"total", total}, {"by_grade", j}};
    };
    int64_t ownedMeshes = 0;
    for (int32_t y = 0; y < Map::m_my; ++y) {
        // Each map row is read as a run of m_mx mesh types starting at meshIndex(y, 0).
        const int8_t* row = Map::m_aTyp.data() + Map::meshIndex(y, 0);
        for (int32_t x = 0; x < Map::m_mx; ++x) ownedMeshes += row[x] == LAND_OWNED;
    }
    int64_t hp = 0, op = 0, blocksWithPoints = 0;
    for (int32_t n = 0; n < Block::size(); ++n) {
        hp += Block::getHP(n), op += Block::getOP(n);
        // A block counts once if either of its points is positive.
        blocksWithPoints += Block::getHP(n) > 0 || Block::getOP(n) > 0;
    }
    return nlohmann::json{
        {"buildings", {{"count", Building::count()}, {"slots", Building::size()}, {"houses", byGrade(houses)},
                       {"offices", byGrade(offices)}}},
        {"company", {{"properties", Property::count()}, {"buildings", companyBuildings}, {"land_meshes", ownedMeshes}}},
        {"land_book", slots.m_la[LA_ASSET_LAND]},
        {"block_points", {{"house", hp}, {"office", op}, {"blocks_with_points", blocksWithPoints}}}};
}

}  // namespace tetsuro::cli
