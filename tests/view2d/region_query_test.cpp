// The region tools' walk: which meshes qualify in each mode and what they cost.
#include <gtest/gtest.h>

#include <climits>

#include "land/land_controller.h"
#include "map/land_codes.h"
#include "map/map.h"
#include "map/map_controller.h"
#include "view2d/region_query.h"
#include "world/world.h"

namespace tetsuro::view2d {
namespace {

TEST(RegionQuery, WalksTowardTheFarCornerAndPricesEachMode) {
    World w;
    MapController& map = w.map();
    ASSERT_TRUE(map.setMapSize(8, 8));
    map.setMapTypAll(LAND_VACANT);
    map.setMapTyp(5, 5, LAND_RIVER);
    map.setMapTyp(4, 4, LAND_OWNED);
    map.setMapTyp(4, 3, LAND_ROAD_FIRST);
    map.setMapTyp(3, 3, LAND_TRACK);
    map.setMapVal_myx(4, 4, 300);
    const LandController& land = w.land();

    // With (5,5) as first corner the walk steps down from row 5 to row 3 and, within each row,
    // from column 5 to column 3, giving nine meshes as flattened (y, x) pairs.
    const RegionQuery all = selectRegion(land, map, 5, 5, 3, 3, -20);
    EXPECT_EQ(all.visited, (std::vector<int32_t>{5, 5, 5, 4, 5, 3, 4, 5, 4, 4, 4, 3, 3, 5, 3, 4, 3, 3}));

    // The vacant meshes in walk order are the nine minus the river at (5,5), owned (4,4), road
    // (4,3) and track (3,3).
    const std::vector<int32_t> vacant{5, 4, 5, 3, 4, 5, 3, 5, 3, 4};
    int64_t prices = 0, values = 0;
    for (size_t i = 0; i < vacant.size(); i += 2) {
        prices += land.getPrice(vacant[i], vacant[i + 1]);
        values += map.getLandValue_myx(vacant[i], vacant[i + 1]);
    }
    struct Case {
        int32_t s;
        std::vector<int32_t> meshes;
        int64_t cost, value;
    };
    // Each mode's meshes and sums: -1 and 2 take the vacant meshes at their summed prices and
    // values, -2 and -3 take the owned mesh at its land value, -10 takes the track at 20, -20
    // takes river and vacant at no cost, and -5 takes nothing.
    const Case cases[] = {
        {-1, vacant, prices, values},
        {2, vacant, prices, values},
        {-2, {4, 4}, map.getLandValue_myx(4, 4), 0},
        {-3, {4, 4}, map.getLandValue_myx(4, 4), 0},
        {-10, {3, 3}, 20, 0},
        {-20, {5, 5, 5, 4, 5, 3, 4, 5, 3, 5, 3, 4}, 0, 0},
        {-5, {}, 0, 0},
    };
    // Nonzero sums keep the cases above from passing on zeros alone.
    EXPECT_GT(prices, 0);
    EXPECT_GT(map.getLandValue_myx(4, 4), 0);
    for (const Case& c : cases) {
        const RegionQuery q = selectRegion(land, map, 5, 5, 3, 3, c.s);
        EXPECT_EQ(q.meshes, c.meshes) << "mode " << c.s;
        EXPECT_EQ(q.cost, c.cost) << "mode " << c.s;
        EXPECT_EQ(q.value, c.value) << "mode " << c.s;
    }
    // The query changes nothing.
    EXPECT_EQ(Map::getTyp(5, 4), LAND_VACANT);
    EXPECT_EQ(Map::getTyp(4, 4), LAND_OWNED);
}

TEST(RegionQuery, OffTheMapNothingIsVisitedAndTheCacheFollowsTheLand) {
    World w;
    MapController& map = w.map();
    ASSERT_TRUE(map.setMapSize(8, 8));
    map.setMapTypAll(LAND_VACANT);
    const LandController& land = w.land();
    // Corners far off the map walk only its part (a drag to the edge of a
    // huge map must not visit millions of meshes).
    EXPECT_EQ(selectRegion(land, map, 9, 9, INT32_MAX, INT32_MAX, -1).visited.size(), 0u);
    // Rows toward INT32_MAX are clipped to row 7 alone, and columns run from 7 down to 0, so eight
    // meshes.
    const RegionQuery edge = selectRegion(land, map, 7, 7, INT32_MAX, INT32_MIN, -1);
    EXPECT_EQ(edge.visited, (std::vector<int32_t>{7, 7, 7, 6, 7, 5, 7, 4, 7, 3, 7, 2, 7, 1, 7, 0}));

    RegionCache cache;
    // A 3 by 3 region gives nine meshes, eighteen numbers; the identical second query is the first
    // hit.
    EXPECT_EQ(cache.query(land, map, 0, 0, 2, 2, -1).meshes.size(), 18u);
    EXPECT_EQ(cache.query(land, map, 0, 0, 2, 2, -1).meshes.size(), 18u);
    EXPECT_EQ(cache.hits(), 1);
    // Each thing the walk reads changes the answer: corners, mode, land
    // codes, land values.
    EXPECT_EQ(cache.query(land, map, 0, 0, 2, 1, -1).meshes.size(), 12u);
    EXPECT_EQ(cache.query(land, map, 0, 0, 2, 1, -2).meshes.size(), 0u);
    map.setMapTyp(1, 1, LAND_OWNED);
    EXPECT_EQ(cache.query(land, map, 0, 0, 2, 1, -2).meshes, (std::vector<int32_t>{1, 1}));
    const int64_t before = cache.query(land, map, 0, 0, 2, 1, -2).cost;
    map.setMapVal_myx(1, 1, 400);
    EXPECT_NE(cache.query(land, map, 0, 0, 2, 1, -2).cost, before);
    EXPECT_EQ(cache.query(land, map, 0, 0, 2, 1, -2).cost, selectRegion(land, map, 0, 0, 2, 1, -2).cost);
    // The hits are the second query, the repeated cost read before the value change, and the query
    // after it.
    EXPECT_EQ(cache.hits(), 3);
}

}  // namespace
}  // namespace tetsuro::view2d
