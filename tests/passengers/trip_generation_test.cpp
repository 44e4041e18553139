// Trip generation: the hourly demand, the blocks' trip lists, planning on
// foot, sending groups, eviction and decline, on a small map with the
// controller's draws scripted.
#include <gtest/gtest.h>

#include "../land/land_fixture.h"
#include "land/building.h"
#include "map/block.h"
#include "map/land_codes.h"
#include "map/map.h"
#include "passengers/destination.h"
#include "passengers/traveler.h"
#include "passengers/traveller_invariants.h"
#include "passengers/trip_generator.h"
#include "world/headless_world.h"

namespace tetsuro::test {
namespace {

using Draws = ScriptedDraws;

class TripTest : public ::testing::Test {
protected:
    void SetUp() override {
        w = std::make_unique<HeadlessWorld>(HeadlessGameOptions{});
        ASSERT_TRUE(w->startFreeGame(64, 64));
        w->world().makeCurrent();
        w->canvas().slots().m_sba[SBA_TIME_SCALE] = 5;
        w->canvas().initTimeScale();
        w->world().syncTimeScale();
        w->world().map().setMapTypAll(LAND_VACANT);
        trips().setDraws([this](int32_t n) { return draws(n); });
    }
    TripGenerator& trips() { return w->world().trips(); }
    int32_t house(int32_t my, int32_t mx, int32_t grade = 1) {
        return w->world().land().constructBuilding(my, mx, LAND_HOUSE_FIRST + grade - 1, -1);
    }
    int32_t office(int32_t my, int32_t mx, int32_t grade = 1) {
        return w->world().land().constructBuilding(my, mx, LAND_OFFICE_FIRST + grade - 1, -1);
    }
    void setHour(int32_t h) { w->canvas().slots().m_la[LA_CLOCK] = int64_t(216000) * (24 * 100 + h); }
    static int32_t block(int32_t my, int32_t mx) { return Block::getNumber(my / Map::m_bms, mx / Map::m_bms); }

    std::unique_ptr<HeadlessWorld> w;
    Draws draws;
};

TEST_F(TripTest, DemandFollowsTheRestsAndTheHourlyWeights) {
    // Ten grade-1 houses in block (1, 1): 10 points, capacity 160.
    for (int k = 0; k < 10; ++k) house(8 + k / 8, 8 + k % 8);
    setHour(7);  // weight 50: v = 8000, people = (RND(4000) + 4000) / 50, 80..159
    draws.asked.clear();
    trips().depart();
    ASSERT_FALSE(draws.asked.empty());
    EXPECT_EQ(draws.asked[0], 4000);
    // At 3:00 (weight 1) v = 160 still draws; with 155 of the capacity used, v = 5 does not.
    Block::setCounter(block(8, 8), 1, 155);
    setHour(3);
    draws.asked.clear();
    trips().depart();
    EXPECT_TRUE(draws.asked.empty());
}

TEST_F(TripTest, TheListsRememberFailuresAndTrips) {
    const int32_t h = house(8, 8), o = office(8, 20);  // 12 apart: on foot
    const int32_t b = block(8, 8);
    // No office in reach of position 0's plan? There is: position 0 plans
    // on foot only at position 1, so it fails and stores -8, moving on.
    trips().departH(b, 10);
    EXPECT_EQ(Block::peekDestination(b, 0, 0), -8);
    EXPECT_EQ(Block::getDestinationIdx(b, 0), 1);
    // Position 1: a walk; the trip is stored and the position moves by two.
    trips().departH(b, 10);
    const int32_t d = Block::peekDestination(b, 0, 1);
    ASSERT_GE(d, 0);
    EXPECT_TRUE(Destination::isWalk(d));
    EXPECT_EQ(Block::getDestinationIdx(b, 0), 3);
    (void)h, (void)o;
    // Met again at position 0, the failure counts up by one and the position moves on.
    for (int k = 0; k < 5; ++k) Block::setDestination(b, 0, Block::peekDestination(b, 0, Block::getDestinationIdx(b, 0)));
    ASSERT_EQ(Block::getDestinationIdx(b, 0), 0);
    trips().departH(b, 10);
    EXPECT_EQ(Block::peekDestination(b, 0, 0), -7);
    EXPECT_EQ(Block::getDestinationIdx(b, 0), 1);
    EXPECT_TRUE(checkTravellerInvariants().empty()) << checkTravellerInvariants().front();
}

TEST_F(TripTest, WalkingReachDecidesOnFootOrNot) {
    // W = 32 at time scale 5.
    struct Case {
        int32_t apart;
        bool walk;
        bool onFoot;
    };
    const Case cases[] = {{31, true, true}, {31, false, false}, {32, true, false}, {32, false, false}, {33, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.apart) + (c.walk ? " walk" : ""));
        const int32_t d = trips().createDestination(2, 2, 2, 2 + c.apart, c.walk, false);
        if (c.onFoot) {
            ASSERT_GE(d, 0);
            EXPECT_TRUE(Destination::isWalk(d));
        } else {
            // No station within reach and no roads: nothing else joins them.
            EXPECT_EQ(d, TripGenerator::kNoWay);
        }
    }
    EXPECT_EQ(trips().createDestination(-1, 0, 3, 3, true, false), TripGenerator::kNoWay);
    EXPECT_TRUE(trips().searchRoute(0, 0).empty());
}

TEST_F(TripTest, ATripOnFootChargesTheCountButSendsOne) {
    house(8, 8);
    office(8, 20);
    const int32_t d = trips().createDestination(8, 8, 8, 20, true, false);
    ASSERT_GE(d, 0);
    const int32_t start = block(8, 8), goal = block(8, 20);
    EXPECT_EQ(trips().createTraveler(d, 7), 1);
    EXPECT_EQ(Block::getOIn(goal), 7);
    EXPECT_EQ(Block::getHOut(start), 7);
    EXPECT_EQ(Traveler::count(), 1);
}

TEST_F(TripTest, ForcedEvictionWithNothingToFreeGivesUp) {
    draws.asked.clear();
    EXPECT_FALSE(trips().renewDestination(true));
    EXPECT_EQ(draws.asked.size(), size_t(2 * TripGenerator::kForcedAttempts));
    // A followed trip is never evicted.
    house(8, 8);
    office(8, 20);
    const int32_t d = trips().createDestination(8, 8, 8, 20, true, false);
    Block::addDestinationH(1, 1, d);
    ASSERT_EQ(trips().createTraveler(d, 3), 1);
    draws.answers = {block(8, 8), 0};
    EXPECT_FALSE(trips().renewDestination_main());
    EXPECT_TRUE(Destination::isValid(d));
}

TEST_F(TripTest, DeclineTakesOneCityBuildingNeverTheCompanys) {
    house(5, 5);
    w->world().land().constructBuilding(6, 6, LAND_HOUSE_FIRST, 0);
    for (int32_t b = 0; b < Block::size(); ++b) Block::setCounter(b, 0, -1);
    draws.answers = {6, 6};
    trips().renewPassenger(0);
    EXPECT_EQ(Map::getTyp(6, 6), LAND_HOUSE_FIRST);
    draws.answers = {5, 5};
    trips().renewPassenger(5);  // only at the end of hour 0
    EXPECT_EQ(Map::getTyp(5, 5), LAND_HOUSE_FIRST);
    draws.answers = {5, 5};
    trips().renewPassenger(0);
    EXPECT_EQ(Map::getTyp(5, 5), LAND_VACANT);
    EXPECT_EQ(Building::count(), 1);
}

}  // namespace
}  // namespace tetsuro::test

// The working city for two days, once with every literal scan of
// the travellers (the plain train-path search among them) and once indexed:
// the same game, and every train path of the closed loops the same.
#include "../world/example_files.h"
#include "land/land_state.h"
#include "support/connector.h"
#include "trains/station_store.h"
#include "world/world_file.h"

namespace tetsuro::test {
namespace {

TEST(WorkingCity, LiteralAndIndexedPlanningGiveTheSameGame) {
    Connector::setResourceDir(TETSURO_RESOURCE_DIR);
    auto run = [](bool literal, std::vector<std::vector<int32_t>>* paths) {
        HeadlessGameOptions opt;
        opt.speed = 22;
        HeadlessWorld w(opt);
        const WorldBuildResult r = buildWorldFromText(w, test_files::readExampleFile("city.json"));
        EXPECT_TRUE(r.ok) << r.error;
        w.world().makeCurrent();
        Traveler::setLiteral(literal);
        landState().literal = literal;
        EXPECT_TRUE(w.runTicks(int64_t(216000) * 48, 10000000));
        EXPECT_TRUE(checkTravellerInvariants().empty());
        if (paths)
            for (int32_t f = 0; f < Station::size(); ++f)
                for (int32_t t = 0; t < Station::size(); ++t) {
                    const auto a = w.world().trips().searchRoute(f, t), b = w.world().trips().searchRouteLiteral(f, t);
                    EXPECT_EQ(a, b) << f << " -> " << t;
                    paths->push_back(a);
                }
        EXPECT_GT(passengersState().tripTotal.plannedTrain, 0) << w.canvas().clock();
        return w.checksum();
    };
    std::vector<std::vector<int32_t>> paths;
    const uint64_t indexed = run(false, &paths);
    EXPECT_EQ(run(true, nullptr), indexed);
    EXPECT_EQ(paths[0 * 3 + 2].size(), 2u);  // A to C: one train leg, two stations
}

}  // namespace
}  // namespace tetsuro::test

// Train paths on a generated city of interchanging rings: the indexed
// search against the plain one for every pair, once the loops have closed,
// again after renewals that connect the same stations (the paths found are
// kept), and after loops are cleared one ring at a time (they must go).
#include "trains/dia_connect.h"
#include "trains/train_store.h"
#include "game/slots.h"
#include "trains/train_dia.h"
#include "world/city_generator.h"

namespace tetsuro::test {
namespace {

// A small generated city (600 pieces, 12 trains) built and current, at the
// top speed; null with a failure recorded when it cannot be built.
std::unique_ptr<HeadlessWorld> smallCity(int32_t buildings, uint64_t seed) {
    Connector::setResourceDir(TETSURO_RESOURCE_DIR);
    CityRequest q;
    q.pieces = 600, q.trains = 12, q.buildings = buildings, q.seed = seed;
    const GeneratedCity city = generateCity(q);
    EXPECT_TRUE(city.ok) << city.error;
    HeadlessGameOptions opt;
    opt.speed = 22;
    auto w = std::make_unique<HeadlessWorld>(opt);
    const WorldBuildResult r = buildWorld(*w, city.world);
    EXPECT_TRUE(r.ok) << r.error;
    if (!city.ok || !r.ok) return nullptr;
    w->world().makeCurrent();
    w->canvas().slots().m_sba[SBA_GAME_SPEED] = 22;
    return w;
}

TEST(TrainPaths, TheIndexedSearchAnswersAsThePlainOneWhileLoopsCloseAndClear) {
    const auto city = smallCity(400, 5);
    ASSERT_TRUE(city);
    HeadlessWorld& w = *city;
    ASSERT_TRUE(w.runTicks(int64_t(216000) * 54, 10000000));
    int32_t inService = 0;
    for (int32_t ti = 0; ti < Train::size(); ++ti) inService += Train::isService(ti);
    ASSERT_GT(inService, 0) << "no loop has closed";
    TripGenerator& trips = w.world().trips();
    auto compareAll = [&](const char* when) {
        int32_t found = 0;
        for (int32_t f = 0; f < Station::size(); ++f)
            for (int32_t t = 0; t < Station::size(); ++t) {
                const std::vector<int32_t> a = trips.searchRoute(f, t);
                EXPECT_EQ(a, trips.searchRouteLiteral(f, t)) << when << ": " << f << " -> " << t;
                found += !a.empty();
            }
        return found;
    };
    const int32_t closed = compareAll("loops closed");
    EXPECT_GT(closed, Station::size()) << "the rings should connect through their interchanges";
    DiaConnect::touchAll();
    EXPECT_EQ(compareAll("renewed, unchanged"), closed);
    int32_t cleared = 0;
    for (int32_t ti = Train::size() - 1; ti >= 0 && cleared < 4; --ti) {
        if (DiaConnect::loopSequence(ti).empty()) continue;
        Train::clearDia(ti);
        ++cleared;
        compareAll("a loop cleared");
    }
    EXPECT_EQ(cleared, 4);
    EXPECT_LT(compareAll("four loops cleared"), closed);
}

}  // namespace
}  // namespace tetsuro::test

namespace tetsuro::test {
namespace {

// Boarding at interchanges, where most groups wait for other lines' trains:
// the indexed boarding (which passes over groups bound for stations the
// train does not call at) and the literal scans give the same game.
TEST(TrainPaths, BoardingAtInterchangesGivesTheLiteralGame) {
    auto run = [&](bool literal) {
        const auto city = smallCity(600, 9);
        if (!city) return std::pair<uint64_t, int64_t>{0, 0};
        HeadlessWorld& w = *city;
        LiteralScans scans;
        scans.boarding = literal;
        Traveler::setLiteral(scans);
        EXPECT_TRUE(w.runTicks(int64_t(216000) * 72, 10000000));
        EXPECT_TRUE(checkTravellerInvariants().empty());
        EXPECT_GT(passengersState().tripTotal.plannedTrain, 0);
        return std::pair<uint64_t, int64_t>{w.checksum(), w.canvas().slots().m_la[LA_GAIN]};
    };
    const auto indexed = run(false);
    EXPECT_GT(indexed.second, 0) << "nobody paid a fare";
    EXPECT_EQ(run(true), indexed);
}

}  // namespace
}  // namespace tetsuro::test
