// The construction commands on a real world: what each builds, buys,
// reshapes and charges, and that refusals and queries change nothing.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "construction/track_tool.h"
#include "land/building.h"
#include "land/city_invariants.h"
#include "map/land_codes.h"
#include "map/map.h"
#include "rail/rail_geometry.h"
#include "rail/rail_invariants.h"
#include "rail/rail_search.h"
#include "rail/rail_store.h"
#include "support/shift_jis.h"
#include "world/headless_world.h"
#include "world/player_commands.h"

namespace tetsuro::test {
namespace {

namespace P = PlayerCommands;

class ConstructionTest : public ::testing::Test {
protected:
    void SetUp() override {
        w = std::make_unique<HeadlessWorld>(HeadlessGameOptions{});
        ASSERT_TRUE(w->startFreeGame(64, 64));
        w->world().makeCurrent();
        w->world().map().setMapTypAll(LAND_VACANT);
        w->world().finance().setFund(100000000);
        ASSERT_EQ(Map::m_ms, 100);
        ASSERT_EQ(Map::m_gs, 50);
    }
    World& world() { return w->world(); }
    int64_t slot(int i) { return w->canvas().slots().m_la[i]; }
    int64_t fund() { return slot(LA_FUND); }

    // Query, then execute when the query passed: the query changes nothing,
    // the execute charges what the query priced, and the stores stay sound.
    CommandResult both(const std::function<CommandResult(CommandMode, TrackReport*)>& run,
                       TrackReport* report = nullptr) {
        const uint64_t before = w->checksum();
        const int64_t fund0 = fund();
        TrackReport r;
        const CommandResult q = run(CommandMode::Query, &r);
        EXPECT_EQ(w->checksum(), before) << "the query changed the game";
        if (report) *report = r;
        if (!q.ok) return q;
        const CommandResult e = run(CommandMode::Execute, report ? report : &r);
        EXPECT_TRUE(e.ok) << e.message.toUtf8();
        EXPECT_EQ(e.cost, q.cost);
        EXPECT_EQ(fund0 - fund(), e.cost);
        world().makeCurrent();
        const auto rail = checkRailInvariants();
        EXPECT_TRUE(rail.empty()) << rail.front();
        const auto city = checkCityInvariants();
        EXPECT_TRUE(city.empty()) << city.front();
        return e;
    }
    CommandResult build(TrackMode mode, int gradient, WorldPoint from, WorldPoint to, int cls = 9,
                        TrackReport* report = nullptr, bool last = false) {
        ConstructTrackArgs a;
        a.mode = mode, a.gradient = gradient, a.cls = cls, a.from = from, a.to = to, a.fromLast = last;
        return both([&](CommandMode m, TrackReport* r) { return P::constructTrack(world(), a, m, r); }, report);
    }
    CommandResult removeAt(WorldPoint at, TrackReport* report = nullptr) {
        return both([&](CommandMode m, TrackReport* r) { return P::removeTrack(world(), RemoveTrackArgs{at, false}, m, r); },
                    report);
    }
    CommandResult removeRange(WorldPoint from, WorldPoint to, TrackReport* report = nullptr) {
        return both(
            [&](CommandMode m, TrackReport* r) {
                return P::removeTrackRange(world(), RemoveTrackRangeArgs{from, to, false}, m, r);
            },
            report);
    }
    // The piece lying from f to t (either way), -1 when none.
    static int32_t pieceBetween(int z, int64_t fy, int64_t fx, int64_t ty, int64_t tx) {
        for (int32_t n = 0; n < Rail::size(); ++n) {
            if (!Rail::isValid(n)) continue;
            const RailPoint s = Rail::startPoint(n), e = Rail::endPoint(n);
            if ((s == RailPoint{z, int32_t(fy), int32_t(fx)} && e == RailPoint{z, int32_t(ty), int32_t(tx)}) ||
                (e == RailPoint{z, int32_t(fy), int32_t(fx)} && s == RailPoint{z, int32_t(ty), int32_t(tx)}))
                return n;
        }
        return -1;
    }

    std::unique_ptr<HeadlessWorld> w;
};

TEST_F(ConstructionTest, AGroundLineIsBuiltAsProposedAndContinuesFromItsEnd) {
    ConstructTrackArgs a;
    a.mode = TrackMode::Ground, a.from = {1050, 1050}, a.to = {1050, 2050};
    // Proposals read the cursor's height from the ground every time: ten in
    // a row agree.
    TrackReport first;
    const CommandResult q0 = P::constructTrack(world(), a, CommandMode::Query, &first);
    for (int k = 0; k < 10; ++k) {
        TrackReport again;
        EXPECT_EQ(P::constructTrack(world(), a, CommandMode::Query, &again).cost, q0.cost);
        EXPECT_EQ(again.end, first.end);
    }
    const int64_t track0 = slot(LA_ASSET_TRACK);
    TrackReport r;
    const CommandResult c = build(TrackMode::Ground, 0, {1050, 1050}, {1050, 2050}, 9, &r);
    ASSERT_TRUE(c.ok);
    EXPECT_EQ(r.end, (RailPoint{80, 1050, 2050}));
    EXPECT_EQ(r.stop, ProposalStop::Target);
    EXPECT_EQ(slot(LA_ASSET_TRACK) - track0, 1000 * 81 / 100);
    EXPECT_GT(c.cost, 810);  // and the land
    const int32_t n = pieceBetween(80, 1050, 1050, 1050, 2050);
    ASSERT_GE(n, 0);
    EXPECT_EQ(Rail::m_spd[size_t(n)], 9);
    for (int mx = 10; mx <= 20; ++mx) EXPECT_EQ(Map::getTyp(10, mx), LAND_TRACK) << mx;
    // "last" goes on from the end; the land there is already the company's.
    ASSERT_TRUE(build(TrackMode::Ground, 0, {}, {1550, 3550}, 9, &r, true).ok);
    EXPECT_EQ(r.end, (RailPoint{80, 1550, 3550}));
    EXPECT_EQ(Rail::count(), 2);
}

// The range-removal panel's price: 20 for each track-land mesh of the
// rectangle, corners in any order, parts off the map counting nothing.
TEST_F(ConstructionTest, TheRangePreviewPricesTheTrackLandOfTheRectangle) {
    uint64_t s = 99;
    auto next = [&](int lo, int hi) {
        s = s * 6364136223846793005ull + 1442695040888963407ull;
        return lo + int((s >> 33) % uint64_t(hi - lo + 1));
    };
    for (int k = 0; k < 300; ++k) world().map().setMapTyp(next(0, 63), next(0, 63), LAND_TRACK);
    for (int k = 0; k < 200; ++k) {
        const int32_t my0 = next(-10, 74), mx0 = next(-10, 74), my1 = next(-10, 74), mx1 = next(-10, 74);
        int64_t n = 0;
        for (int32_t my = std::min(my0, my1); my <= std::max(my0, my1); ++my)
            for (int32_t mx = std::min(mx0, mx1); mx <= std::max(mx0, mx1); ++mx) n += Map::getTyp(my, mx) == LAND_TRACK;
        ASSERT_EQ(TrackTool::rangePreviewCost(my0, mx0, my1, mx1), 20 * n) << my0 << "," << mx0 << " " << my1 << "," << mx1;
    }
    EXPECT_EQ(TrackTool::rangePreviewCost(-5, -5, -1, 70), 0);
}

TEST_F(ConstructionTest, RefusalsChangeNothing) {
    TrackReport r;
    // Nothing to propose: the cursor on the start.
    EXPECT_FALSE(build(TrackMode::Ground, 0, {1050, 1050}, {1060, 1070}, 9, &r).ok);
    EXPECT_EQ(r.stop, ProposalStop::Empty);
    // "last" before anything was built.
    EXPECT_FALSE(build(TrackMode::Ground, 0, {}, {1050, 2050}, 9, &r, true).ok);
    // Too poor.
    world().finance().setFund(100);
    const CommandResult c = build(TrackMode::Ground, 0, {1050, 1050}, {1050, 2050}, 100, &r);
    EXPECT_FALSE(c.ok);
    EXPECT_EQ(c.message.toUtf8(), "資金が足りません");
    EXPECT_EQ(Rail::count(), 0);
    EXPECT_EQ(Map::getTyp(10, 12), LAND_VACANT);
}

TEST_F(ConstructionTest, ATunnelUnderAHillIsCuttingTunnelCuttingWithMouths) {
    // A hill 8 m above the 8 m plain between vertex columns 14 and 26, a
    // house where the first mouth goes and a river beside the first cutting.
    for (int sy = 0; sy <= 64; ++sy)
        for (int sx = 14; sx <= 26; ++sx) Map::setSLv(sy, sx, 160);
    world().land().constructBuilding(10, 14, LAND_HOUSE_FIRST, -1);
    world().map().setMapTyp(9, 11, LAND_RIVER);
    const int64_t track0 = slot(LA_ASSET_TRACK), land0 = slot(LA_ASSET_LAND), fund0 = fund();
    TrackReport r;
    ConstructTrackArgs a;
    a.mode = TrackMode::Tunnel, a.from = {1000, 1000}, a.to = {1000, 3000};
    TrackRequest req;
    ASSERT_TRUE(P::trackRequest(world(), a, req));
    const TrackProposal p = world().trackTool().propose(req);
    const CommandResult c = build(TrackMode::Tunnel, 0, {1000, 1000}, {1000, 3000}, 9, &r);
    ASSERT_TRUE(c.ok) << c.message.toUtf8();
    EXPECT_EQ(r.end, (RailPoint{80, 1000, 3000}));
    // Types along the line, merged runs: cutting, tunnel, cutting.
    std::string kinds;
    for (int x = 1050; x < 3000; x += 100) {
        const auto on = Rail::getAll_RZYX(80, 1000, x);
        ASSERT_EQ(on.size(), 1u) << x;
        const char k = char('0' + Rail::m_typ[size_t(on[0])]);
        if (kinds.empty() || kinds.back() != k) kinds += k;
    }
    EXPECT_EQ(kinds, "232");
    for (int my : {9, 10}) {
        EXPECT_EQ(Map::getTyp(my, 14), LAND_TUNNEL_MOUTH) << my;
        EXPECT_EQ(Map::getTyp(my, 25), LAND_TUNNEL_MOUTH) << my;
        EXPECT_EQ(Map::getTyp(my, 20), LAND_VACANT) << "over the tunnel";
        EXPECT_EQ(Map::getTyp(my, 12), LAND_DUG_TRACK);
    }
    EXPECT_EQ(Building::getType(10, 14), -1);
    EXPECT_EQ(Map::getTyp(9, 11), LAND_RIVER);
    // The books: the track at its cost, the cutting land once, through the land book.
    EXPECT_EQ(slot(LA_ASSET_TRACK) - track0, p.trackCost);
    EXPECT_EQ(fund0 - fund(), p.trackCost + p.landCost);
    EXPECT_GT(p.landCost, 0);
    EXPECT_GT(slot(LA_ASSET_LAND), land0);
}

TEST_F(ConstructionTest, ACuttingLeavesTheWaterBesideItAndStopsShortOfAStationBuilding) {
    // Ground 2 m above the plain from x 1100, so the line is a cutting; the
    // station building stands by the cursor, water beside the line.
    for (int sy = 0; sy <= 64; ++sy)
        for (int sx = 11; sx <= 64; ++sx) Map::setSLv(sy, sx, 100);
    ASSERT_TRUE(P::buildStation(world(), WorldPoint{10, 12}, CommandMode::Execute).ok);
    world().map().setMapTyp(9, 11, LAND_RIVER);
    ASSERT_EQ(Map::getTyp(10, 12), LAND_STATION_BUILDING);
    TrackReport r;
    ASSERT_TRUE(build(TrackMode::Tunnel, 0, {1000, 1000}, {1000, 1200}, 9, &r).ok);
    EXPECT_EQ(r.stop, ProposalStop::Target);
    EXPECT_EQ(Map::getTyp(10, 12), LAND_STATION_BUILDING);
    EXPECT_EQ(Map::getTyp(9, 11), LAND_RIVER);
    EXPECT_EQ(Map::getTyp(10, 11), LAND_DUG_TRACK);
    // Past the building the walk stops before its strip reaches it.
    EXPECT_FALSE(build(TrackMode::Tunnel, 0, {1000, 1200}, {1000, 2000}, 9, &r).ok);
    EXPECT_EQ(r.stop, ProposalStop::StationBuilding);
}

TEST_F(ConstructionTest, AnEmbankmentRaisesTheGroundUnderItsClimb) {
    TrackReport r;
    ASSERT_TRUE(build(TrackMode::Embankment, 2, {1050, 1050}, {1050, 3050}, 9, &r).ok);
    EXPECT_EQ(r.end, (RailPoint{80 + 40, 1050, 3050}));
    // Beside the far end the terrain followed the track up; at the start it did not move.
    EXPECT_GE(Map::getZ(11, 30), 110);
    EXPECT_EQ(Map::getZ(11, 10), 80);
    // Very short lines reshape without dividing by zero.
    world().trackTool().constructMorido(90, 2000, 2000, 0, 0, 10);
    EXPECT_EQ(Map::getZ(20, 20), 90);
    world().trackTool().constructMorido(90, 2000, 4000, 0, 0, 0);
    EXPECT_EQ(Map::getZ(20, 40), 80);
    // Near the map's corner nothing beyond the map is written.
    world().trackTool().constructMorido(120, 6390, 6390, 0, 0, 5);
    EXPECT_EQ(Map::getZ(64, 64), 120);
}

TEST_F(ConstructionTest, RemovingTheMiddlePieceLeavesTwoDeadEndsAndRevertsOnlyItsOwnLand) {
    // Classes differ so that the three pieces stay apart.
    ASSERT_TRUE(build(TrackMode::Ground, 0, {1050, 1050}, {1050, 2050}, 9).ok);
    ASSERT_TRUE(build(TrackMode::Ground, 0, {1050, 2050}, {1050, 3050}, 10).ok);
    ASSERT_TRUE(build(TrackMode::Ground, 0, {1050, 3050}, {1050, 4050}, 9).ok);
    ASSERT_EQ(Rail::count(), 3);
    // A river crossing under the middle piece and a house beside it, both
    // inside its strip but never the railway's.
    world().map().setMapTyp(10, 25, LAND_RIVER);
    world().land().constructBuilding(10, 26, LAND_HOUSE_FIRST, -1);
    TrackReport r;
    const CommandResult c = removeAt({1050, 2550}, &r);
    ASSERT_TRUE(c.ok);
    EXPECT_EQ(c.cost, 20);
    EXPECT_EQ(r.pieces.size(), 1u);
    EXPECT_EQ(Rail::count(), 2);
    EXPECT_EQ(Rail::searchRailEnd(80, 1050, 2050).size(), 1u);
    EXPECT_EQ(Rail::searchRailEnd(80, 1050, 3050).size(), 1u);
    EXPECT_EQ(Map::getTyp(10, 25), LAND_RIVER);
    EXPECT_EQ(Map::getTyp(10, 24), LAND_OWNED);
    EXPECT_EQ(Map::getTyp(10, 26), LAND_HOUSE_FIRST);
    EXPECT_EQ(Building::getType(10, 26), LAND_HOUSE_FIRST);
    // Meshes the neighbours still need stay track land.
    EXPECT_EQ(Map::getTyp(10, 20), LAND_TRACK);
    EXPECT_EQ(Map::getTyp(10, 30), LAND_TRACK);
    // Nothing at the point any more.
    EXPECT_FALSE(removeAt({1050, 2550}).ok);
}

TEST_F(ConstructionTest, RangeRemovalTakesWholePiecesAndOnlyTheChosenOnes) {
    // A long piece crossing the range goes whole.
    ASSERT_TRUE(build(TrackMode::Ground, 0, {5050, 1050}, {5050, 5050}, 9).ok);
    TrackReport r;
    ASSERT_TRUE(removeRange({48, 30}, {52, 31}, &r).ok);
    EXPECT_EQ(r.pieces.size(), 1u);
    EXPECT_EQ(Rail::count(), 0);
    EXPECT_EQ(Map::getTyp(50, 10), LAND_OWNED);
    // A line P1-P2 with a branch P3 at their joint; the range holds P2 and
    // P3. Removing P3 first lets P1 and P2 merge; P1 must still stay.
    ASSERT_TRUE(build(TrackMode::Ground, 0, {1050, 1050}, {1050, 3050}, 9).ok);
    ASSERT_TRUE(build(TrackMode::Ground, 0, {1050, 2050}, {1550, 3550}, 9).ok);
    ASSERT_EQ(Rail::count(), 3);
    ASSERT_TRUE(removeRange({10, 21}, {15, 29}, &r).ok);
    EXPECT_EQ(r.pieces.size(), 2u);
    ASSERT_EQ(Rail::count(), 1);
    EXPECT_GE(pieceBetween(80, 1050, 1050, 1050, 2050), 0);
    EXPECT_EQ(Map::getTyp(10, 15), LAND_TRACK);
    EXPECT_EQ(Map::getTyp(10, 28), LAND_OWNED);
}

TEST_F(ConstructionTest, AClassChangeIsPricedByLengthAndRefusedWhenUnaffordable) {
    ASSERT_TRUE(build(TrackMode::Ground, 0, {1050, 1050}, {1050, 2050}, 9).ok);
    const int32_t n = pieceBetween(80, 1050, 1050, 1050, 2050);
    ASSERT_GE(n, 0);
    auto change = [&](int cls) {
        return both([&](CommandMode m, TrackReport* r) {
            return P::changeTrackClass(world(), ChangeTrackClassArgs{{10, 12}, {10, 13}, cls, false}, m, r);
        });
    };
    world().finance().setFund(0);
    const CommandResult poor = change(100);
    EXPECT_FALSE(poor.ok);
    EXPECT_EQ(poor.message.toUtf8(), "資金が足りません");
    EXPECT_EQ(Rail::m_spd[size_t(n)], 9);
    world().finance().setFund(100000000);
    const CommandResult c = change(20);
    ASSERT_TRUE(c.ok);
    EXPECT_EQ(c.cost, int64_t(Rail::length_cm(n)) * 400 / 100);
    EXPECT_EQ(Rail::m_spd[size_t(n)], 20);
    // The same class again costs nothing.
    EXPECT_EQ(change(20).cost, 0);
}

}  // namespace
}  // namespace tetsuro::test
