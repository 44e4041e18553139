// Prices, construction costs, eviction values and where the player may build.
#include "land_fixture.h"

#include "map/land_price.h"

namespace tetsuro::test {
namespace {

TEST(LandValues, MeshPriceByWordAndConstructionCostByGrade) {
    for (auto [word, price] : {std::pair{0, 64}, {2, 66}, {32, 128}, {64, 256}, {65, 256}, {128, 1024}, {-1, 64}})
        EXPECT_EQ(LandPrice::getLandValue(word), price) << "word " << word;
    const int64_t costs[12] = {10000,   30000,    80000,    200000,   480000,   1120000,
                               2560000, 5760000, 12800000, 28160000, 61440000, 133120000};
    for (int g = 1; g <= 12; ++g) {
        EXPECT_EQ(LandController::getConstructionCost(LAND_HOUSE_FIRST + g - 1), costs[g - 1]) << "house " << g;
        EXPECT_EQ(LandController::getConstructionCost(LAND_OFFICE_FIRST + g - 1), costs[g - 1]) << "office " << g;
    }
    for (int c : {0, 2, 3, 7, 27, 52}) EXPECT_EQ(LandController::getConstructionCost(c), -1) << c;
}

// Every code: its price, its eviction value and whether the player may buy
// it or build on it. Word 0 everywhere, so a mesh is worth 64.
TEST_F(LandTest, PriceEvictionAndPlayerRightsForEveryCode) {
    const int64_t v = 64;
    struct Case {
        int code;
        int64_t price;
        int32_t eviction;
        bool buyable;
    };
    const int32_t never = LandController::kNeverReplaced;
    const Case cases[] = {
        {LAND_SEA, v, never, false},        {LAND_RIVER, v, never, false},   {LAND_OWNED, 0, never, false},
        {LAND_VACANT, v, 0, true},          {LAND_GRASS, v, 0, true},        {LAND_PADDY, v + 50, 0, true},
        {LAND_FOREST, v + 100, 2, true},    {LAND_TRACK, 0, never, false},   {LAND_PLATFORM, 0, never, false},
        {LAND_YARD, 0, never, false},       {LAND_DUG_TRACK, v, never, false}, {16, v, never, false},
        {LAND_STATION_BUILDING, 0, never, false},
        {LAND_HOUSE_FIRST + 2, v + 80000, 4, true},  // a city house of grade 3
        {LAND_OFFICE_FIRST + 11, v + 133120000, 13, true},
        {LAND_TUNNEL_MOUTH, v, never, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        if (LandCodes::isHouse(c.code) || LandCodes::isOffice(c.code)) land().constructBuilding(5, 5, c.code, -1);
        else map().setMapTyp(5, 5, c.code);
        EXPECT_EQ(land().getPrice(5, 5), c.price);
        EXPECT_EQ(land().eviction(5, 5), c.eviction);
        EXPECT_EQ(land().isBuyable(5, 5), c.buyable);
        // The player builds on what may be bought, and on company land.
        const int64_t build = land().getBuildCost(5, 5, LAND_HOUSE_FIRST);
        if (c.buyable) EXPECT_EQ(build, 10000 + c.price);
        else if (c.code == LAND_OWNED) EXPECT_EQ(build, 10000);
        else EXPECT_EQ(build, 0);
        map().setMapTyp(5, 5, LAND_VACANT);
    }
    // A company building: never replaced, neither bought nor built over.
    land().constructBuilding(6, 6, LAND_HOUSE_FIRST, 0);
    EXPECT_EQ(land().eviction(6, 6), never);
    EXPECT_FALSE(land().isBuyable(6, 6));
    EXPECT_EQ(land().getBuildCost(6, 6, LAND_HOUSE_FIRST + 1), 0);
    EXPECT_EQ(land().getRemoveCost(6, 6), 1000);
    EXPECT_EQ(land().eviction(-1, 0), never);
    EXPECT_TRUE(land().isConstruct(-1, 0));
}

}  // namespace
}  // namespace tetsuro::test
