// Groups on the move: start delays, routes and legs, waiting, joining,
// arriving, and where a group is shown.
#include <gtest/gtest.h>

#include <tuple>

#include "passengers/traveller_invariants.h"
#include "passengers_fixture.h"
#include "support/j_string.h"
#include "trains/station_store.h"

namespace tetsuro::testing_passengers {
namespace {

class Movement : public ::testing::TestWithParam<bool> {};

// A trip of two walking legs (two routes, then one) shows how far one move
// goes: every route of a leg, never into a second leg.
TEST_P(Movement, AMovePassesRoutesButNeverTwoLegs) {
    TravellerWorld w(GetParam());
    const int32_t r1 = Route::add(0, 0, 0, 2), r2 = Route::add(0, 2, 3, 2), r3 = Route::add(3, 2, 3, 3);
    const int32_t a = Transfer::add(0, 0, 0, 300, 200, {r1, r2});
    const int32_t b = Transfer::add(0, 300, 200, 300, 300, {r3});
    const int32_t d = Destination::add(0, 0, 3, 3, {a, b});
    const int32_t g = Traveler::add(d, -5, 2);
    const int64_t T1 = 2 * kMeshTicks, T2 = 3 * kMeshTicks, T3 = kMeshTicks;
    Traveler::advance(5 + T1 + T2 + T3 + 7);
    EXPECT_EQ(Traveler::getDTI(g), 1);
    EXPECT_EQ(Traveler::getTRI(g), 0);
    EXPECT_EQ(Traveler::getFT(g), T3 + 7) << "the rest carries into the next leg";
    Traveler::advance(1);
    EXPECT_FALSE(Traveler::isValid(g)) << "arrived";
    EXPECT_EQ(Traveler::add(d, 0, 1), g) << "its record is the next one taken";
}

TEST_P(Movement, GroupsOfATripJoinAtTheirFirstStationUpToTheLimit) {
    TravellerWorld w(GetParam());
    Recorder rec;
    w.world->world().setTravellerObserver(&rec);
    const int32_t d = trainTrip(14, 20, 12, 45, {w.stations[0], w.stations[1]});
    ASSERT_GE(d, 0);
    const int64_t walk = 4 * kMeshTicks;  // (14, 20) to (10, 20)
    const int32_t a = Traveler::add(d, 0, 30000);
    const int32_t b = Traveler::add(d, -100, 2000);
    const int32_t c = Traveler::add(d, -200, 1000);
    const int64_t start = Traveler::clock();
    Traveler::advance(walk + 150);  // a and b arrive; c walks on
    EXPECT_TRUE(Traveler::isWait(a));
    EXPECT_EQ(Traveler::getMerge(b), a);
    EXPECT_FALSE(Traveler::isValid(b));
    EXPECT_EQ(Traveler::getNP(a), 32000);
    EXPECT_EQ(Traveler::getWaitingNum(w.stations[0]), 32000);
    Traveler::advance(50);
    EXPECT_TRUE(Traveler::isWait(c)) << "a join past 32767 people waits alone";
    EXPECT_EQ(Traveler::getMerge(c), -1);
    EXPECT_EQ(Traveler::getWaitingNum(w.stations[0]), 33000);
    // The record joined into is the merge mark's; -1 (0x8000 | 32767) reads free.
    travelerTables().m_swDI[size_t(b)] = -1;
    EXPECT_EQ(Traveler::getMerge(b), -1);

    // b and c set out, a waits, b joins a, c waits alone: each at its tick.
    using K = TravellerEvent::Kind;
    ASSERT_EQ(rec.events.size(), 5u);
    const std::vector<std::tuple<K, int64_t, int32_t>> want{{K::SetOut, 100, b}, {K::SetOut, 200, c}, {K::Wait, walk, a},
                                                            {K::Join, walk + 100, b}, {K::Wait, walk + 200, c}};
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(rec.events[i].kind, std::get<0>(want[i])) << i;
        EXPECT_EQ(rec.events[i].tick, start + std::get<1>(want[i])) << i;
        EXPECT_EQ(rec.events[i].traveller, std::get<2>(want[i])) << i;
    }
    EXPECT_EQ(rec.events[3].mergedInto, a);
    w.world->world().setTravellerObserver(nullptr);
    EXPECT_EQ(checkTravellerInvariants(), std::vector<std::string>{});
}

// Two groups reaching the station in one move: the earlier one waits and
// the later joins it, whichever record is higher.
TEST_P(Movement, GroupsReachingAStationInOneMoveAreTakenInTheOrderTheyCame) {
    TravellerWorld w(GetParam());
    const int32_t d = trainTrip(14, 20, 12, 45, {w.stations[0], w.stations[1]});
    const int32_t low = Traveler::add(d, -300, 5);   // arrives later
    const int32_t high = Traveler::add(d, -100, 7);  // arrives first
    Traveler::advance(4 * kMeshTicks + 1000);
    EXPECT_TRUE(Traveler::isWait(high));
    EXPECT_EQ(Traveler::getMerge(low), high);
    EXPECT_EQ(Traveler::getNP(high), 12);
}

TEST_P(Movement, AGroupInItsStartDelayIsNobodysRider) {
    TravellerWorld w(GetParam());
    const int32_t d = trainTrip(14, 20, 12, 45, {w.stations[0], w.stations[1]});
    const int32_t g = Traveler::add(d, -1 - 0, 4);  // progress reads like train 0's riding mark
    EXPECT_FALSE(Traveler::isRider(g, 0));
    EXPECT_FALSE(Traveler::isTrain(g));
    EXPECT_TRUE(Traveler::isPrepare(g));
}

TEST_P(Movement, WhereAGroupIsShown) {
    TravellerWorld w(GetParam());
    const int32_t s0 = w.stations[0], s1 = w.stations[1], s2 = w.stations[2];
    ASSERT_EQ(Traveler::getTravellerListText().size(), 1u);
    EXPECT_EQ(Traveler::getTravellerListText()[0].toUtf8(), "なし");
    const int32_t d = trainTrip(14, 20, 12, 70, {s0, s1, s2});
    // A group that changed trains at s1 waits there with position 1.
    const int32_t g = Traveler::add(d, 0, 9);
    travelerTables().m_sbDTI[size_t(g)] = 1;
    travelerTables().m_sbTRI[size_t(g)] = 1;
    travelerTables().m_sdwC[size_t(g)] = Traveler::kWaiting;
    Traveler::renewStationWaitingRide();
    EXPECT_EQ(Traveler::getRouteStation(g), s1);
    EXPECT_EQ(Traveler::getRYX(g), Station::getRYX(s1));
    EXPECT_EQ(Traveler::getStationWaitingList(s1), (std::vector<std::array<int32_t, 2>>{{s2, 9}}));
    EXPECT_TRUE(Traveler::getStationWaitingList(s0).empty());
    EXPECT_EQ(Traveler::searchIndex_st(s1, s2), g);

    // Walkers are listed, at most 11, highest record first.
    const int32_t foot = footTrip(30, 30, 30, 40);
    for (int i = 0; i < 13; ++i) Traveler::add(foot, 0, 1);
    Traveler::advance(kMeshTicks * 3 / 2);
    const auto list = Traveler::getTravellerListText();
    ASSERT_EQ(list.size(), 11u);
    EXPECT_EQ(list[0].toUtf8(), "旅人(315,300)") << "x 3000 + 150, y 3000, in tens";
    const auto at = Traveler::getRYX(Traveler::size() - 1);
    ASSERT_TRUE(at.has_value());
    EXPECT_EQ((*at)[1], 3000 + 150);
    EXPECT_EQ(checkTravellerInvariants(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(LiteralAndScheduled, Movement, ::testing::Values(true, false),
                         [](const auto& p) { return p.param ? "Literal" : "Scheduled"; });

}  // namespace
}  // namespace tetsuro::testing_passengers

namespace tetsuro::testing_passengers {
namespace {

// The frame cycle moves the walkers even where no train runs.
TEST(MovementInAGame, GroupsWalkWithNoTrainPlaced) {
    TravellerWorld w;
    const int32_t d = footTrip(30, 30, 30, 33);
    const int32_t g = Traveler::add(d, -1000, 2);
    ASSERT_TRUE(w.world->runTicks(1000 + 3 * kMeshTicks - 1, 1000000));
    EXPECT_TRUE(Traveler::isValid(g));
    ASSERT_TRUE(w.world->runTicks(1, 1000));
    EXPECT_FALSE(Traveler::isValid(g));
    EXPECT_EQ(travelerTables().arrivedPeople, 2);
}

}  // namespace
}  // namespace tetsuro::testing_passengers
