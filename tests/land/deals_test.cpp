// The player's land and building deals as commands: each query changes
// nothing, each execute does what its query promised.
#include "land_fixture.h"

#include "support/shift_jis.h"
#include "trains/station_controller.h"
#include "world/player_commands.h"
#include "world/world.h"

#include <set>

namespace tetsuro::test {
namespace {

namespace P = PlayerCommands;

class DealsTest : public LandTest {
protected:
    CommandResult both(const std::function<CommandResult(CommandMode)>& run) {
        const uint64_t before = w->checksum();
        const CommandResult q = run(CommandMode::Query);
        EXPECT_EQ(w->checksum(), before) << "the query changed the game";
        if (!q.ok) return q;
        const CommandResult e = run(CommandMode::Execute);
        EXPECT_TRUE(e.ok);
        EXPECT_EQ(e.cost, q.cost);
        return e;
    }
    CommandResult buy(int fy, int fx, int ty, int tx) {
        return both([&](CommandMode m) { return P::buyLand(world(), LandRectArgs{{fy, fx}, {ty, tx}}, m); });
    }
    CommandResult sell(int fy, int fx, int ty, int tx) {
        return both([&](CommandMode m) { return P::sellLand(world(), LandRectArgs{{fy, fx}, {ty, tx}}, m); });
    }
    int64_t landBook() { return w->canvas().slots().m_la[LA_ASSET_LAND]; }
};

TEST_F(DealsTest, APurchaseChargesOnlyTheBuyableMeshesAndTakesTheirBuildings) {
    // Row 10, columns 10..17: track land, company land, a road, sea, dug
    // track, a company building, a city house of grade 2 and a paddy.
    map().setMapTyp(10, 10, LAND_TRACK);
    map().setMapTyp(10, 11, LAND_OWNED);
    map().setMapTyp(10, 12, 16);
    map().setMapTyp(10, 13, LAND_SEA);
    map().setMapTyp(10, 14, LAND_DUG_TRACK);
    land().constructBuilding(10, 15, LAND_HOUSE_FIRST, 0);
    land().constructBuilding(10, 16, LAND_HOUSE_FIRST + 1, -1);
    map().setMapTyp(10, 17, LAND_PADDY);
    const int64_t fund0 = fund(), book0 = landBook();
    const CommandResult r = buy(10, 10, 10, 17);
    ASSERT_TRUE(r.ok) << r.message.toUtf8();
    EXPECT_EQ(r.cost, (64 + 30000) + (64 + 50));
    EXPECT_EQ(fund0 - fund(), r.cost);
    EXPECT_EQ(landBook() - book0, 128);
    EXPECT_EQ(Map::getTyp(10, 16), LAND_OWNED);
    EXPECT_EQ(Map::getTyp(10, 17), LAND_OWNED);
    EXPECT_EQ(Building::getType(10, 16), -1);
    for (int x : {10, 12, 13, 14}) EXPECT_NE(Map::getTyp(10, x), LAND_OWNED) << x;
    EXPECT_EQ(Building::getType(10, 15), LAND_HOUSE_FIRST);  // the company's own stays
    EXPECT_EQ(Property::count(), 1);
}

TEST_F(DealsTest, TheMapPreviewsTheMeshesEachDealTakes) {
    // Mixed land in rows 10..11, columns 10..13, the tool dragged from its
    // far corner back to the near one.
    map().setMapTyp(10, 10, LAND_TRACK);
    map().setMapTyp(10, 12, LAND_SEA);
    map().setMapTyp(11, 11, LAND_OWNED);
    land().constructBuilding(11, 13, LAND_HOUSE_FIRST, -1);
    MapTools& tools = world().view().tools();
    auto preview = [&](int32_t s) {
        tools.region = MapTools::Region{11, 13, 10, 10, s};
        const view2d::MapFrame f = world().view().prepareMapFrame(w->canvas());
        EXPECT_TRUE(f.region);
        std::set<std::pair<int32_t, int32_t>> out;
        for (size_t i = 0; f.region && i + 1 < f.region->meshes.size(); i += 2)
            out.insert({f.region->meshes[i], f.region->meshes[i + 1]});
        return out;
    };
    auto ofType = [&](int32_t t) {
        std::set<std::pair<int32_t, int32_t>> out;
        for (int32_t y = 10; y <= 11; ++y)
            for (int32_t x = 10; x <= 13; ++x)
                if (Map::getTyp(y, x) == t) out.insert({y, x});
        return out;
    };
    w->canvas().slots().m_sba[SBA_VIEW_MODE] = 1;
    const auto toBuy = preview(view2d::kRegionBuyPreview);
    EXPECT_EQ(toBuy.size(), 5u);  // not the track, the sea or the company's land
    EXPECT_EQ(toBuy.count({11, 13}), 1u);
    const auto owned = ofType(LAND_OWNED);
    ASSERT_TRUE(buy(11, 13, 10, 10).ok);
    auto nowOwned = ofType(LAND_OWNED);
    for (const auto& m : owned) nowOwned.erase(m);
    EXPECT_EQ(nowOwned, toBuy);
    // The preview after the purchase is walked afresh: every owned mesh.
    const auto toSell = preview(view2d::kRegionSellPreview);
    EXPECT_EQ(toSell, ofType(LAND_OWNED));
    ASSERT_TRUE(sell(11, 13, 10, 10).ok);
    EXPECT_TRUE(ofType(LAND_OWNED).empty());
    for (const auto& m : toSell) EXPECT_EQ(Map::getTyp(m.first, m.second), LAND_VACANT);
}

TEST_F(DealsTest, RefusalsAndClipping) {
    map().setMapTyp(3, 3, LAND_OWNED);
    // Nothing to buy: cost 0, refused, nothing changed.
    const CommandResult none = buy(3, 3, 3, 3);
    EXPECT_FALSE(none.ok);
    EXPECT_EQ(none.cost, 0);
    // Partly off the map: only the meshes on it.
    const CommandResult edge = buy(62, 62, 70, 70);
    ASSERT_TRUE(edge.ok);
    EXPECT_EQ(edge.cost, 4 * 64);
    // Too little money.
    w->canvas().slots().m_la[LA_FUND] = -10000000000;
    const CommandResult poor = buy(0, 0, 1, 1);
    EXPECT_FALSE(poor.ok);
    EXPECT_EQ(poor.message, SJ(u8"資金不足です"));
    // Building where the player may not.
    for (int c : std::initializer_list<int>{LAND_SEA, LAND_RIVER, 16, LAND_DUG_TRACK, LAND_TUNNEL_MOUTH, LAND_TRACK}) {
        map().setMapTyp(5, 5, c);
        const CommandResult b = both(
            [&](CommandMode m) { return P::buildBuilding(world(), BuildBuildingArgs{false, 1, {5, 5}}, m); });
        EXPECT_FALSE(b.ok) << c;
    }
    EXPECT_FALSE(both([&](CommandMode m) { return P::removeBuilding(world(), WorldPoint{6, 6}, m); }).ok);
}

TEST_F(DealsTest, ASaleBringsNinetyFivePerCent) {
    const CommandResult bought = buy(0, 0, 3, 3);  // 16 meshes of 64
    ASSERT_TRUE(bought.ok) << bought.message.toUtf8() << " fund " << fund();
    map().setMapVal_byx(0, 0, 32);    // now 128 each, the book revalued
    const int64_t fund0 = fund(), book0 = landBook();
    const CommandResult r = sell(0, 0, 3, 3);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.cost, -(16 * 128) * 95 / 100);
    EXPECT_EQ(fund() - fund0, 16 * 128 * 95 / 100);
    EXPECT_EQ(book0 - landBook(), 16 * 128);
    EXPECT_EQ(Map::getTyp(2, 2), LAND_VACANT);
    EXPECT_FALSE(sell(0, 0, 3, 3).ok);
}

TEST_F(DealsTest, BuildingAndRemovingACompanyBuilding) {
    ASSERT_TRUE(buy(8, 8, 8, 8).ok);
    const int64_t fund0 = fund();
    const CommandResult b =
        both([&](CommandMode m) { return P::buildBuilding(world(), BuildBuildingArgs{true, 3, {8, 8}}, m); });
    ASSERT_TRUE(b.ok);
    EXPECT_EQ(b.cost, 80000);  // own land: the construction alone
    EXPECT_EQ(fund0 - fund(), 80000);
    EXPECT_EQ(Building::getType(8, 8), LAND_OFFICE_FIRST + 2);
    EXPECT_EQ(Property::count(), 1);
    EXPECT_TRUE(Building::isOwner(8, 8));
    const CommandResult r = both([&](CommandMode m) { return P::removeBuilding(world(), WorldPoint{8, 8}, m); });
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.cost, 8000);
    EXPECT_EQ(Map::getTyp(8, 8), LAND_VACANT);
    EXPECT_EQ(Building::count(), 0);
    EXPECT_EQ(Property::count(), 0);
}

TEST_F(DealsTest, CompanyBuildingsStayBelowTheSavedSlotLimit) {
    ASSERT_TRUE(w->startFreeGame(256, 256));
    map().setMapTypAll(LAND_VACANT);
    // Every slot up to the limit taken by city buildings.
    for (int32_t i = 0; i <= Building::kMaxCompanySlot; ++i)
        land().constructBuilding(i / 256, i % 256, LAND_HOUSE_FIRST, -1);
    const CommandResult full =
        both([&](CommandMode m) { return P::buildBuilding(world(), BuildBuildingArgs{false, 1, {250, 250}}, m); });
    EXPECT_FALSE(full.ok);
    EXPECT_EQ(full.message, SJ(u8"建物数の上限です"));
    // A city building above the limit is fine; freeing a low slot lets the company build.
    EXPECT_GT(land().constructBuilding(200, 200, LAND_HOUSE_FIRST, -1), Building::kMaxCompanySlot);
    map().setMapTyp(0, 5, LAND_VACANT);
    const CommandResult ok =
        both([&](CommandMode m) { return P::buildBuilding(world(), BuildBuildingArgs{false, 1, {0, 5}}, m); });
    ASSERT_TRUE(ok.ok);
    EXPECT_EQ(Building::searchIndex_myx(0, 5), 5);
}

}  // namespace
}  // namespace tetsuro::test
