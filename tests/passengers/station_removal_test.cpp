// A station that goes takes every group whose trip passes it by train,
// wherever the group is, and the trips and legs through it; nothing else.
#include <gtest/gtest.h>

#include <algorithm>

#include "passengers/traveller_invariants.h"
#include "passengers_fixture.h"
#include "trains/station_store.h"
#include "world/player_commands.h"

namespace tetsuro::testing_passengers {
namespace {

// Routes up to number 16384 + si, none listed by a leg.
int32_t routesUpTo(int32_t number) {
    int32_t r = -1;
    for (int32_t i = 0; r < number; ++i) r = Route::add(40 + i / 90, i % 90, 40 + i / 90, i % 90 + 1);
    return r;
}

// What the tables hold, by content rather than record numbers.
std::vector<std::vector<int64_t>> canonical() {
    Traveler::settleAll();
    auto trip = [](int32_t d) {
        std::vector<int64_t> v{Destination::getSY(d), Destination::getSX(d), Destination::getEY(d), Destination::getEX(d)};
        for (int32_t i = 0; i < Destination::countTI(d); ++i) {
            const int32_t t = Destination::getTI(d, i);
            v.push_back(Transfer::getTyp(t));
            for (int e = 0; e < 4; ++e) v.push_back(Transfer::getP(t, e));
            for (int32_t j = 0; j < Transfer::countRoute(t); ++j) {
                const int32_t r = Transfer::getRI(t, j);
                if (Transfer::isTrain(t)) v.push_back(r);
                else v.insert(v.end(), {Route::getFY(r), Route::getFX(r), Route::getTY(r), Route::getTX(r)});
            }
        }
        return v;
    };
    std::vector<std::vector<int64_t>> out;
    for (int32_t d = 0; d < Destination::size(); ++d)
        if (Destination::isValid(d)) out.push_back(trip(d));
    for (int32_t t = 0; t < Traveler::size(); ++t) {
        if (!Traveler::isValid(t)) continue;
        auto v = trip(Traveler::getDI(t));
        v.insert(v.end(), {-9, Traveler::getDTI(t), Traveler::getTRI(t), Traveler::getFT(t), Traveler::getNP(t)});
        out.push_back(v);
    }
    std::sort(out.begin(), out.end());
    out.push_back({Route::count(), Transfer::count(), Destination::count()});
    return out;
}

// The trips that survive, made the same way in any world.
void survivors(const TravellerWorld& w, int32_t bigRoute) {
    const int32_t t3 = trainTrip(12, 18, 12, 72, {w.stations[0], w.stations[2]});
    Traveler::add(t3, -500, 4);
    const int32_t leg = Transfer::add(0, 4000, 100, 4000, 200, {bigRoute});
    const int32_t t4 = Destination::add(40, 1, 40, 2, {leg});
    Traveler::add(t4, 0, 2);
}

TEST(StationRemoval, EveryGroupThroughTheStationGoesAndNothingElse) {
    TravellerWorld w;
    const int32_t s0 = w.stations[0], s1 = w.stations[1], s2 = w.stations[2];
    const int32_t big = routesUpTo(Transfer::kStationRef + s1);
    ASSERT_EQ(big, Transfer::kStationRef + s1);
    survivors(w, big);
    const int32_t t1 = trainTrip(14, 20, 12, 47, {s0, s1});
    const int32_t t2 = trainTrip(14, 44, 12, 72, {s1, s2});
    // Groups of the doomed trips in every state, written as a load writes them.
    const int32_t walking = Traveler::add(t1, 0, 3), waiting = Traveler::add(t1, 0, 5);
    const int32_t riding = Traveler::add(t1, 0, 7), walkingOn = Traveler::add(t1, 0, 11);
    const int32_t toS1 = Traveler::add(t2, -100, 13);
    TravelerTables& T = travelerTables();
    T.m_sbDTI[size_t(waiting)] = 1, T.m_sdwC[size_t(waiting)] = Traveler::kWaiting;
    T.m_sbDTI[size_t(riding)] = 1, T.m_sbTRI[size_t(riding)] = 1, T.m_sdwC[size_t(riding)] = -1 - 0;
    T.m_sbDTI[size_t(walkingOn)] = 2, T.m_sdwC[size_t(walkingOn)] = 40;
    Traveler::afterLoad();
    EXPECT_TRUE(Traveler::isWait(waiting));
    EXPECT_EQ(Traveler::getWaitingNum(s0), 5);
    Traveler::advance(300);

    auto r = PlayerCommands::removeStationBuilding(w.world->world(), WorldPoint{10, 45}, CommandMode::Execute);
    ASSERT_TRUE(r.ok);
    EXPECT_FALSE(Station::isValid(s1));
    for (int32_t g : {walking, waiting, riding, walkingOn, toS1}) EXPECT_FALSE(Traveler::isValid(g)) << g;
    EXPECT_EQ(Traveler::getWaitingNum(s0), 0);
    EXPECT_TRUE(Route::isValid(big)) << "a walking leg's route numbered like the station's reference";
    EXPECT_EQ(checkTravellerInvariants(), std::vector<std::string>{});
    const auto after = canonical();

    // A fresh build of what survives, moved as far.
    TravellerWorld fresh;
    routesUpTo(Transfer::kStationRef + s1);
    survivors(fresh, big);
    Traveler::advance(300);
    EXPECT_EQ(canonical(), after);
}

}  // namespace
}  // namespace tetsuro::testing_passengers
