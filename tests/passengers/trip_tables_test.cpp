// The shared trip tables: sharing, limits, freeing, texts and packing.
#include <gtest/gtest.h>

#include "map/block.h"
#include "passengers/passengers_game.h"
#include "passengers/traveller_invariants.h"
#include "passengers_fixture.h"

namespace tetsuro::testing_passengers {
namespace {

// Adding a record equal to one already stored gives back the stored number and makes no new
// record; a table at its limit refuses new records but still finds the ones it has.
TEST(TripTables, IdenticalRecordsAreSharedAndFullTablesRefuse) {
    TravellerWorld w;
    const int32_t r = Route::add(1, 2, 1, 5), r2 = Route::add(1, 5, 4, 5);
    EXPECT_EQ(Route::add(1, 2, 1, 5), r);
    EXPECT_NE(r2, r);
    const int32_t t = Transfer::add(0, 100, 200, 400, 500, {r, r2});
    // The leg matched here has the same kind, the same four points and the same route list {r,
    // r2}.
    EXPECT_EQ(Transfer::add(0, 100, 200, 400, 500, {r, r2}), t);
    // The whole list is matched: a shorter list is another leg, and the
    // longer one is still found afterwards.
    const int32_t shorter = Transfer::add(0, 100, 200, 400, 500, {r});
    EXPECT_NE(shorter, t);
    EXPECT_EQ(Transfer::add(0, 100, 200, 400, 500, {r, r2}), t);
    // The first argument is the leg's kind, so changing only it from 0 to 1 must make a new leg.
    EXPECT_EQ(Transfer::add(1, 100, 200, 400, 500, {r, r2}) == t, false) << "another kind is another leg";
    // A leg of nine routes is refused with -1, even though each entry is the valid route r.
    EXPECT_EQ(Transfer::add(0, 0, 0, 0, 0, std::vector<int32_t>(9, r)), -1);
    const int32_t d = Destination::add(1, 2, 4, 5, {t});
    EXPECT_EQ(Destination::add(1, 2, 4, 5, {t}), d);
    const int32_t g = Traveler::add(d, -10, 3);
    ASSERT_GE(g, 0);
    // A group of zero persons and a group on the trip number -1 are both refused with -1.
    EXPECT_EQ(Traveler::add(d, 0, 0), -1) << "a group of nobody";
    EXPECT_EQ(Traveler::add(-1, 0, 1), -1);

    // Full tables.
    routeTables().m_max = Route::size();
    transferTables().m_max = Transfer::size();
    destinationTables().m_max = Destination::size();
    travelerTables().m_max = Traveler::size();
    EXPECT_EQ(Route::add(7, 7, 7, 9), -1);
    EXPECT_TRUE(Transfer::isMax());
    EXPECT_EQ(Transfer::add(0, 1, 1, 1, 1, {r}), -1);
    // A full trip or group table answers -2, while the full route and leg tables above answer -1.
    EXPECT_EQ(Destination::add(9, 9, 9, 9, {t}), -2);
    EXPECT_EQ(Traveler::add(d, 0, 1), -2);
    EXPECT_EQ(Traveler::createClone(g, 1), -1);
    // Shared records are still found in full tables.
    EXPECT_EQ(Route::add(1, 2, 1, 5), r);
    EXPECT_EQ(Destination::add(1, 2, 4, 5, {t}), d);
    // The invariant check returns one text per broken rule, so an empty list means the tables
    // agree.
    EXPECT_EQ(checkTravellerInvariants(), std::vector<std::string>{});
}

// Route numbers from 16384 up read like station references by value; the
// leg's kind tells them apart.
TEST(TripTables, FreeingATrainLegNeverFreesARouteOfTheSameNumber) {
    TravellerWorld w;
    const int32_t si = w.stations[1];
    const int32_t want = Transfer::kStationRef + si;
    int32_t r = -1;
    // Each i gives a new one-mesh route along rows of 60 meshes, so route numbers climb by one
    // until they reach kStationRef + si.
    for (int32_t i = 0; r < want; ++i) r = Route::add(i / 60, i % 60, i / 60, i % 60 + 1);
    ASSERT_EQ(r, want);
    // A walking leg (kind 1) whose only route has the same number as a station reference.
    const int32_t walk = Transfer::add(1, 0, 0, 0, 0, {r});
    // The train leg lists stations as kStationRef + station number, so its second entry equals r
    // by value.
    const int32_t train = Transfer::add(Transfer::kTrain, 10, 20, 10, 45, Transfer::kStationRef + w.stations[0], want);
    ASSERT_GE(walk, 0);
    ASSERT_GE(train, 0);
    // Removing the station frees train legs only.
    EXPECT_EQ(Transfer::remove_Station(si), std::vector<int32_t>{train});
    EXPECT_TRUE(Route::isValid(r));
    EXPECT_TRUE(Transfer::isValid(walk));
    // Deleting the walk frees r, because no other leg lists it.
    Transfer::del(walk);
    EXPECT_FALSE(Route::isValid(r)) << "the last leg walking it is gone";
    EXPECT_EQ(checkTravellerInvariants(), std::vector<std::string>{});
}

TEST(TripTables, DeletingATripFreesExactlyWhatNothingElseLists) {
    TravellerWorld w;
    // Both trips start at the same mesh and board at station 0, so the walk to it is stored once.
    const int32_t d1 = trainTrip(12, 18, 14, 47, {w.stations[0], w.stations[1]});
    const int32_t d2 = trainTrip(12, 18, 14, 72, {w.stations[0], w.stations[2]});
    ASSERT_GE(d1, 0);
    ASSERT_GE(d2, 0);
    const int32_t shared = Destination::getTI(d1, 0);
    ASSERT_EQ(Destination::getTI(d2, 0), shared) << "the walk to the first station is one leg";
    const int32_t train1 = Destination::getTI(d1, 1), last1 = Destination::getTI(d1, 2);
    const int32_t lastRoute = Transfer::getRI(last1, 0);
    // Fills the blocks' trip lists, so d1 appears in the list of its first block.
    Destination::renewBlockDestiantion();
    const int32_t block = Destination::getBI(d1, 0);
    EXPECT_EQ(Block::peekDestination(block, 1, 0), d1);

    // remove only marks: the legs stay.
    Destination::remove(d1);
    EXPECT_FALSE(Destination::isValid(d1));
    EXPECT_TRUE(Transfer::isValid(train1));
    EXPECT_EQ(Destination::add(12, 18, 14, 47, {shared, train1, last1}), d1);

    // del frees the legs that only d1 lists, and the routes of those legs; the walk is kept
    // because d2 still lists it.
    Destination::del(d1);
    EXPECT_FALSE(Transfer::isValid(train1));
    EXPECT_FALSE(Transfer::isValid(last1));
    EXPECT_FALSE(Route::isValid(lastRoute));
    EXPECT_TRUE(Transfer::isValid(shared));
    for (int32_t j = 0; j < Transfer::countRoute(shared); ++j) EXPECT_TRUE(Route::isValid(Transfer::getRI(shared, j)));
    // None of the eight places in the block's list still names d1.
    for (int i = 0; i < 8; ++i) EXPECT_NE(Block::peekDestination(block, 1, i), d1);
    EXPECT_EQ(checkTravellerInvariants(), std::vector<std::string>{});
}

TEST(TripTables, TextsAndPacking) {
    TravellerWorld w;
    const int32_t r = Route::add(5, 6, 12, 6);
    const int32_t r2 = Route::add(12, 6, 12, 34);
    const int32_t t = Transfer::add(0, 500, 600, 1200, 3400, {r, r2});
    const int32_t d = Destination::add(5, 6, 12, 34, {t});
    // The trip's end (12, 34) reads as "(340,120)", x first and each scaled by 10; its start (5,
    // 6) reads "(6,5)" unscaled; the leg's stored end prints as it is.
    EXPECT_EQ(Destination::getEXY(d), "(340,120)");
    EXPECT_EQ(Destination::getSXY(d), "(6,5)");
    EXPECT_EQ(Transfer::getEXY(t), "(3400,1200)");
    // d + 1 is no record, and its text is empty.
    EXPECT_EQ(Destination::getEXY(d + 1), "");

    // The plain lists are copied before packing and then zeroed, so equal lists after unpacking
    // can only come from the packed form.
    const auto legs = transferTables().m_swaR;
    const auto trips = destinationTables().m_swaT;
    Transfer::compress();
    Destination::compress();
    transferTables().m_swaR.assign(legs.size(), 0);
    destinationTables().m_swaT.assign(trips.size(), 0);
    ASSERT_TRUE(Transfer::decompress());
    ASSERT_TRUE(Destination::decompress());
    EXPECT_EQ(transferTables().m_swaR, legs);
    EXPECT_EQ(destinationTables().m_swaT, trips);
    // A packed list that does not fill the table is refused.
    transferTables().m_swaC = {1, 5};
    EXPECT_FALSE(Transfer::decompress());
    EXPECT_EQ(transferTables().m_swaR, legs);
}

}  // namespace
}  // namespace tetsuro::testing_passengers

namespace tetsuro::testing_passengers {
namespace {

// Tables longer than the limits of a new game are cut, and whatever refers
// into the cut part goes with it.
TEST(TripTables, CuttingToTheLimitsTakesWhatRefersIntoTheCutPart) {
    TravellerWorld w;
    std::vector<int32_t> trips;
    // Six foot trips on six different rows; each group refers to one of them.
    for (int i = 0; i < 6; ++i) trips.push_back(footTrip(20 + i, 20, 20 + i, 30 + i));
    for (int32_t d : trips) Traveler::add(d, -100, 2);
    Destination::renewBlockDestiantion();
    // A limit below the present size; cutting then drops routes 4 and 5, the trips that walk them
    // and the groups on those trips.
    routeTables().m_max = 4;  // trips 4 and 5 walk routes 4 and 5
    Passengers::cutToLimits();
    EXPECT_EQ(Route::size(), 4);
    EXPECT_EQ(Destination::count(), 4);
    EXPECT_EQ(Traveler::count(), 4);
    // Each group left refers to a trip below the cut.
    for (int32_t t = 0; t < Traveler::size(); ++t)
        if (Traveler::isValid(t)) EXPECT_LT(Traveler::getDI(t), 4);
    EXPECT_EQ(checkTravellerInvariants(), std::vector<std::string>{});
}

}  // namespace
}  // namespace tetsuro::testing_passengers
