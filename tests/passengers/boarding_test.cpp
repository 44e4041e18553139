// Boarding, alighting and fares on the shuttle: one 3-car train between
// station 0 (A) and station 1 (B), 180.5 meshes apart.
#include <gtest/gtest.h>

#include <random>

#include "city/finance.h"
#include "game/slots.h"
#include "map/land_codes.h"
#include "passengers/boarding.h"
#include "passengers/passengers_game.h"
#include "passengers/traveller_invariants.h"
#include "passengers_fixture.h"
#include "support/connector.h"
#include "trains/platform_store.h"
#include "trains/station_store.h"
#include "trains/train_dia.h"
#include "trains/train_placement.h"
#include "trains/train_queries.h"
#include "trains/train_store.h"
#include "world/player_commands.h"
#include "world/world_file.h"

namespace tetsuro::testing_passengers {
namespace {

// One straight track with a platform at each end and a 3-car train standing on A's platform; with
// mesh size 100 the platforms span columns 100 to 120 and 280 to 300, and the trips below use
// points near columns 100 and 285.
const char kShuttle[] = R"({
  "map": {"rows": 128, "columns": 320, "mesh_size": 100, "grid": 50},
  "time_scale": 5, "fund": 100000000,
  "track": [{"type": 0, "speed": 24, "points": [[5000, 10000], [5000, 30000]]}],
  "stations": [
    {"buildings": [[51, 110]], "platforms": [{"from": [5000, 10000], "to": [5000, 12000], "rules_repeat": "22222C"}]},
    {"buildings": [[51, 290]], "platforms": [{"from": [5000, 28000], "to": [5000, 30000], "rules_repeat": "22C222"}]}],
  "trains": [{"number": 0, "type": 0, "cars": 3, "at": [5000, 11500], "facing": [5000, 12000]}]
})";

// Builds the shuttle world and offers helpers that reset the traveller tables and put groups in a
// chosen state by writing their records directly.
struct Shuttle {
    std::unique_ptr<HeadlessWorld> world;
    // a and b are the station numbers 0 and 1; fa and fb hold each station's platform 0, looked up
    // once the world is built.
    int32_t a = 0, b = 1, fa = -1, fb = -1;
    explicit Shuttle(bool inService) {
        // The resource directory is set before the world is built from text.
        Connector::setResourceDir(TETSURO_RESOURCE_DIR);
        HeadlessGameOptions opt;
        opt.speed = 22;
        world = std::make_unique<HeadlessWorld>(opt);
        const WorldBuildResult r = buildWorldFromText(*world, kShuttle);
        EXPECT_TRUE(r.ok) << r.error;
        // The world is made current before the static lookups and stores below are used.
        world->world().makeCurrent();
        fa = PlayerCommands::findPlatform({a, 0}), fb = PlayerCommands::findPlatform({b, 0});
        // The first day is the train's test run.
        for (int h = 0; h < 40 && inService && Train::isTestRun(0); ++h) world->world().runner().advanceTrain(216000);
        EXPECT_EQ(Train::isTestRun(0), !inService);
    }
    // No travellers, an empty train, the given potentials at A.
    void fresh(int32_t pdh = 100, int32_t pdo = 0) {
        // Other tests build their own shuttles, so this shared world is made current again before
        // its tables are reset.
        world->world().makeCurrent();
        // Starts empty traveller tables with the time scale they hold now; Fares changes that
        // scale and sets it back, so later calls get the usual one.
        Passengers::newGame(128, travelerTables().m_timesc);
        // With no travellers left, the train's count is renewed to zero.
        Traveler::renewTrainPassenger();
        Station::m_PDH[size_t(a)] = pdh, Station::m_PDO[size_t(a)] = pdo, Station::m_PTM[size_t(a)] = 0;
    }
    // A group of np waiting at A for B.
    int32_t waiting(int32_t np, int32_t fy = 45, int32_t fx = 100) {
        // The trip walks from (fy, fx) to A, rides to B and walks on to (55, 285); the group is
        // then set to leg 1, position 0, waiting at A.
        const int32_t d = trainTrip(fy, fx, 55, 285, {a, b});
        const int32_t g = Traveler::add(d, 0, np);
        place(g, 1, 0, Traveler::kWaiting);
        return g;
    }
    // Writes the leg, the position in it and the state of record g, then afterLoad rebuilds what
    // follows from the records; the tests below rely on state -1 making a group part of train 0's
    // load.
    static void place(int32_t g, int32_t dti, int32_t tri, int32_t c) {
        // A negative g stops the test here, before it is used to index the tables.
        ASSERT_GE(g, 0);
        TravelerTables& T = travelerTables();
        T.m_sbDTI[size_t(g)] = int8_t(dti), T.m_sbTRI[size_t(g)] = int8_t(tri), T.m_sdwC[size_t(g)] = c;
        Traveler::afterLoad();
    }
};

// One shuttle in service for the tests that need one (a day of test run
// first); each test starts from fresh() on it.
class InService : public ::testing::Test {
protected:
    // One shuttle serves the whole suite, so the day of test run is played only once.
    static void SetUpTestSuite() { s_shuttle = std::make_unique<Shuttle>(true); }
    static void TearDownTestSuite() { s_shuttle.reset(); }
    static std::unique_ptr<Shuttle> s_shuttle;
};
std::unique_ptr<Shuttle> InService::s_shuttle;

TEST_F(InService, CrowdingSplitsAndPotentials) {
    Shuttle& s = *s_shuttle;
    // 3 cars take 765; full, the crowding rule replaces both potentials.
    s.fresh();
    s.waiting(1000);
    BoardRecord r = Boarding::takeTrain(0, s.fa);
    EXPECT_TRUE(r.done);
    EXPECT_EQ(r.boarded, 765);
    EXPECT_EQ(Train::getTakeP(0), 765);
    EXPECT_EQ(Station::m_PDH[size_t(s.a)], -510);
    EXPECT_EQ(Station::m_PDO[size_t(s.a)], -255);
    EXPECT_EQ(Station::m_PTM[size_t(s.a)], 765);
    EXPECT_EQ(Traveler::getWaitingNum(s.a), 235) << "the rest waits on";
    EXPECT_EQ(checkTravellerInvariants(), std::vector<std::string>{});

    // Room for 300 of 500: 300 board, a clone of 200 waits on the list.
    s.fresh();
    // 465 aboard leaves 300 of the 765 places; the load is added again after renewTrainPassenger,
    // so 465 are aboard when boarding starts.
    Train::addPassenger(0, 465);
    const int32_t g = s.waiting(500);
    Traveler::renewTrainPassenger();
    Train::addPassenger(0, 465);
    Boarding::takeTrain(0, s.fa);
    // The record that boarded keeps 300 and rides train 0 towards B, while a new record with the
    // other 200 waits at A.
    EXPECT_EQ(Traveler::getNP(g), 300);
    EXPECT_TRUE(Traveler::isRider(g, 0));
    EXPECT_EQ(Traveler::getRouteStation(g), s.b) << "it will get off at B";
    EXPECT_EQ(Traveler::getWaitingNum(s.a), 200);

    // Take rate 150 after boarding: PDH 128 - 150; PDO 22 lower, not below 0.
    s.fresh(100, 10);
    MapController& map = s.world->world().map();
    // The trip in waiting starts at (45, 100) by default, so this cell makes all 450 boardings
    // count as from a house.
    map.setMapTyp(45, 100, LAND_HOUSE_FIRST);  // first boardings from a house
    s.waiting(450);
    r = Boarding::takeTrain(0, s.fa);
    EXPECT_EQ(r.fromHouse, 450);
    // -22 is 128 minus 150; PDO at 10 less 22 would be -12, so it stays at 0.
    EXPECT_EQ(Station::m_PDH[size_t(s.a)], -22);
    EXPECT_EQ(Station::m_PDO[size_t(s.a)], 0);
    s.fresh(100, 60);
    map.setMapTyp(45, 100, LAND_VACANT);
    // From a vacant cell the 450 are added to PDO: 60 + 450 - 22 = 488.
    s.waiting(450);
    Boarding::takeTrain(0, s.fa);
    EXPECT_EQ(Station::m_PDO[size_t(s.a)], 60 + 450 - 22);

    // Take rate 128 or less: negative potentials become 0.
    s.fresh(-50, -70);
    s.waiting(30);
    r = Boarding::takeTrain(0, s.fa);
    EXPECT_EQ(r.pdh, 0);
    EXPECT_EQ(r.pdo, 0);
}

TEST_F(InService, AFullTableEndsBoardingAndUndoesTheSplit) {
    Shuttle& s = *s_shuttle;
    s.fresh();
    const int32_t second = s.waiting(100, 46, 100);
    const int32_t first = s.waiting(900, 45, 100);  // higher record: first in line
    ASSERT_GT(first, second);
    // Capping the table at its size leaves no record for the clone that the 900 group needs when
    // only 765 fit, so boarding stops and the 765 taken on are put back.
    travelerTables().m_max = Traveler::size();
    const BoardRecord r = Boarding::takeTrain(0, s.fa);
    EXPECT_EQ(r.boarded, 0);
    EXPECT_EQ(Train::getTakeP(0), 0) << "the 765 who got on came off again";
    EXPECT_TRUE(Traveler::isWait(first));
    EXPECT_TRUE(Traveler::isWait(second)) << "boarding ended at the group that could not split";
    EXPECT_EQ(checkTravellerInvariants(), std::vector<std::string>{});
}

TEST_F(InService, GettingOffChangingTrainsAndWalkingOn) {
    Shuttle& s = *s_shuttle;
    s.fresh();
    // A rider changing at A (leg B, A, B at position 1) waits there, position
    // unchanged, joining nobody; three riders ending their leg at A leave
    // after 0, 960 and 1920 ticks; a walker whose start delay reads like the
    // train's riding mark stays where it is.
    const int32_t change = Traveler::add(trainTrip(55, 285, 45, 290, {s.b, s.a, s.b}), 0, 4);
    // State -1 puts the group on train 0, as the load checked below shows; a twin on the same trip
    // already waits at A, so the test can see that the changing group does not join it.
    Shuttle::place(change, 1, 1, -1);
    const int32_t twin = Traveler::add(Traveler::getDI(change), 0, 6);
    Shuttle::place(twin, 1, 1, Traveler::kWaiting);
    std::vector<int32_t> ending;
    for (int i = 0; i < 3; ++i) {
        // The three groups start at columns 285, 284 and 283 and hold 10, 11 and 12 people.
        const int32_t g = Traveler::add(trainTrip(55, 285 - i, 45, 100, {s.b, s.a}), 0, 10 + i);
        Shuttle::place(g, 1, 1, -1);
        ending.push_back(g);
    }
    // Added with start delay -1 and never placed, so it is neither on the train nor in its load.
    const int32_t walker = Traveler::add(trainTrip(44, 100, 55, 285, {s.a, s.b}), -1, 50);
    Traveler::afterLoad();
    EXPECT_EQ(Train::getTakeP(0), 4 + 10 + 11 + 12) << "the walker is nobody's load";
    // out[0] counts all 37 riders who leave at A, the changing group included.
    const auto out = Traveler::trainGetOff(0, s.a);
    EXPECT_EQ(out[0], 37);
    EXPECT_TRUE(Traveler::isWait(change));
    EXPECT_EQ(Traveler::getTRI(change), 1);
    EXPECT_EQ(Traveler::getNP(change), 4) << "groups changing trains never join";
    std::vector<int32_t> delays;
    for (int32_t g : ending) delays.push_back(Traveler::getFT(g));
    // The three ending groups get delays of 0, -960 and -1920 ticks, 960 apart in the order they
    // were added.
    EXPECT_EQ(delays, (std::vector<int32_t>{0, -960, -1920}));
    EXPECT_EQ(Traveler::getFT(walker), -1);
    // Taking the riders off train 0 must leave the walker, whose delay of -1 looks like a riding
    // mark.
    Boarding::takeOffRiders(0);
    EXPECT_TRUE(Traveler::isValid(walker)) << "not removed with the train";
    EXPECT_EQ(checkTravellerInvariants(), std::vector<std::string>{});
}

TEST_F(InService, Fares) {
    Shuttle& s = *s_shuttle;
    s.fresh();
    // Each case gives distance, speed, riders, the expected fare and the notice; the notice shows
    // speed 600 as 60 and 577 as 57, a tenth with the remainder dropped, and a zero speed gives a
    // zero fare.
    const std::vector<std::tuple<double, int64_t, int64_t, int64_t, std::string>> cases{
        {10.5, 600, 200, 12, "0.0010x60x200=12"},
        {180.5, 577, 1020, 1062, "0.0180x57x1020=1062"},
        {10.5, 0, 200, 0, "0.0010x0x200=0"},
    };
    for (const auto& [d, v, riders, fare, notice] : cases) {
        EXPECT_EQ(Boarding::fare(v, d, riders), fare);
        EXPECT_EQ(Boarding::fareNotice(d, v, riders, fare), notice);
    }
    // Elapsed 0 or negative: no speed, no fare.
    EXPECT_EQ(Boarding::getScheduledSpeed(10.5, 0), 0);
    EXPECT_EQ(Boarding::getScheduledSpeed(10.5, -5), 0);
    // A short run over a long way at the slowest time scale: 64 bits.
    travelerTables().m_timesc = 60;  // k = 6
    const int64_t v = Boarding::getScheduledSpeed(14000, 1);
    EXPECT_EQ(v, int64_t(14000) * 32 * 21600);
    const int64_t big = Boarding::fare(v, 14000, 2550);
    EXPECT_GT(big, int64_t(3'400'000'000'000));
    EXPECT_LT(big, int64_t(3'500'000'000'000));
    // fresh passes the tables' time scale to newGame, so it is set back before the next fresh.
    travelerTables().m_timesc = 120;  // back to k = 5

    // Through the stop: the fare goes into the fund, the gains and the
    // train's income (x 10000); nothing for elapsed <= 0.
    s.fresh();
    Finance& fin = s.world->world().finance();
    // la is the shared slot array, read here at LA_CLOCK, LA_GAIN and LA_FUND.
    auto& la = s.world->canvas().slots().m_la;
    const int32_t g = Traveler::add(trainTrip(44, 100, 55, 285, {s.a, s.b}), 0, 200);
    Shuttle::place(g, 1, 1, -1);
    const int64_t now = la[LA_CLOCK];
    for (int64_t elapsed : {int64_t(0), int64_t(-5)}) {
        // Setting the last stop time to now minus elapsed gives 0 and then -5 ticks between stops.
        Train::m_lLastMS[0] = now - elapsed;
        const int64_t gain = la[LA_GAIN], income = Train::m_IncomeD[0];
        const AlightRecord r = Boarding::trainGetOff(0, s.a, now, fin, s.world->world().trains());
        EXPECT_EQ(r.fare, 0);
        EXPECT_EQ(la[LA_GAIN], gain);
        EXPECT_EQ(Train::m_IncomeD[0], income);
    }
    // The run from the station where the train's leg began to the other.
    s.fresh();
    // After the test run the train's leg may start at either station, so the ends are read from
    // the train instead of being assumed.
    const int32_t from = Train::getStartStation(0), to = from == s.a ? s.b : s.a;
    // The rider's trip starts and ends 3 rows off each station, going the other way when the leg
    // began at B.
    const int32_t rider = Traveler::add(trainTrip(Station::m_y[size_t(from)] + 3, Station::m_x[size_t(from)],
                                                  Station::m_y[size_t(to)] + 3, Station::m_x[size_t(to)], {from, to}),
                                        0, 200);
    Shuttle::place(rider, 1, 1, -1);
    ASSERT_EQ(Train::getTakeP(0), 200);
    // 72000 ticks between stops over 180.5 give the scheduled speed, and with 200 riders a fare of
    // 312.
    Train::m_lLastMS[0] = now - 20 * 3600;
    const int64_t gain = la[LA_GAIN], fund = la[LA_FUND];
    const int64_t day = Train::m_IncomeD[0], month = Train::m_IncomeM[0], year = Train::m_IncomeY[0];
    const AlightRecord r = Boarding::trainGetOff(0, to, now, fin, s.world->world().trains());
    EXPECT_EQ(r.distance, 180.5);
    const int64_t want = Boarding::fare(Boarding::getScheduledSpeed(180.5, 20 * 3600), 180.5, 200);
    EXPECT_EQ(want, 312);
    EXPECT_EQ(r.fare, want);
    EXPECT_EQ(r.alighted, 200);
    EXPECT_EQ(la[LA_GAIN], gain + want);
    EXPECT_EQ(la[LA_FUND], fund + want);
    // The train's day, month and year income each grow by the fare times 10000.
    EXPECT_EQ(Train::m_IncomeD[0], day + want * 10000);
    EXPECT_EQ(Train::m_IncomeM[0], month + want * 10000);
    EXPECT_EQ(Train::m_IncomeY[0], year + want * 10000);
}

TEST(Boarding, ATestRunTakesNobodyAndEarnsNothing) {
    // Without service the train is still in its test run, so neither boarding nor alighting goes
    // ahead and the gain stays as it was.
    Shuttle s(false);
    s.fresh();
    s.waiting(100);
    EXPECT_FALSE(Boarding::takeTrain(0, s.fa).done);
    EXPECT_EQ(Train::getTakeP(0), 0);
    const int64_t gain = s.world->canvas().slots().m_la[LA_GAIN];
    EXPECT_FALSE(Boarding::trainGetOff(0, s.a, s.world->canvas().slots().m_la[LA_CLOCK], s.world->world().finance(),
                                       s.world->world().trains())
                     .done);
    EXPECT_EQ(s.world->canvas().slots().m_la[LA_GAIN], gain);
}

// Every way a train leaves the track takes its riders with it.
TEST(Boarding, TrainsTakenOffLoseTheirRiders) {
    // The paths share one shuttle and run in order, so each one starts from fresh tables and puts
    // the train back if the path before took it off.
    Shuttle s(false);
    World& w = s.world->world();
    const std::vector<std::pair<const char*, std::function<void()>>> paths{
        {"the take_off_train command", [&] { EXPECT_TRUE(PlayerCommands::takeOffTrain(w, 0, CommandMode::Execute).ok); }},
        {"off the piece it stands on", [&] { Train::setNonPlacement_Rail(Train::getRI(0, 0) & 0x3FFFFFFF); }},
        {"placed elsewhere", [&] { EXPECT_TRUE(Train::setRail(0, 5000, 20000, 0, 1)); }},
        {"a type the catalogue lacks", [&] {
             // Type 100 is missing from the catalogue and the call is expected to report 1; type 0
             // is restored so the later paths have a valid train.
             Train::m_Typ[0] = int8_t(100);
             EXPECT_EQ(Train::setNonPlacement_MissingType(), 1);
             Train::m_Typ[0] = 0;
         }},
        {"its platform removed", [&] { EXPECT_TRUE(PlayerCommands::removePlatform(w, {s.a, 0}, CommandMode::Execute).ok); }},
        {"the track erased under it", [&] {
             EXPECT_TRUE(PlayerCommands::eraseTrack(w, {0, {5000, 11500}}, CommandMode::Execute).ok);
         }},
    };
    for (const auto& [what, takeOff] : paths) {
        SCOPED_TRACE(what);
        s.fresh();
        if (!Train::isPlaced(0))
            ASSERT_TRUE(PlayerCommands::placeTrain(w, {0, {5000, 11500}, {5000, 12000}}, CommandMode::Execute).ok);
        const int32_t g = Traveler::add(trainTrip(44, 100, 55, 285, {s.a, s.b}), 0, 40);
        // 40 riders go on train 0, and the load is checked before the path runs.
        Shuttle::place(g, 1, 1, -1);
        ASSERT_EQ(Train::getTakeP(0), 40);
        takeOff();
        EXPECT_FALSE(Traveler::isValid(g));
        // After each path the record, a scan for riders and the train's count must all show them
        // gone.
        EXPECT_TRUE(Traveler::ridersByScan(0).empty());
        EXPECT_EQ(Train::getTakeP(0), 0);
        EXPECT_EQ(checkTravellerInvariants(), std::vector<std::string>{});
    }
}

}  // namespace
}  // namespace tetsuro::testing_passengers

namespace tetsuro::testing_passengers {
namespace {

// Boarding and alighting by the station's list and the rider index give
// what the scans of every record give.
TEST(BoardingDifferential, IndexesGiveWhatTheScansGive) {
    // Plays the same seeded history twice, each on a new shuttle, once with literal scans and once
    // with the indexes, and keeps a snapshot of the tables after every step.
    auto play = [](bool literal) {
        Shuttle s(true);
        s.fresh();
        Traveler::setLiteral(literal);
        // The same seed gives both plays the same draws, so the two snapshot lists can be compared
        // step by step.
        std::mt19937_64 rng(21);
        const int32_t ab = trainTrip(45, 100, 55, 285, {s.a, s.b});
        const int32_t ba = trainTrip(55, 285, 45, 100, {s.b, s.a});
        // A round trip from beside A to B and back to beside A.
        const int32_t aba = trainTrip(45, 101, 44, 102, {s.a, s.b, s.a});
        std::vector<std::vector<int64_t>> seen;
        for (int step = 0; step < 300; ++step) {
            switch (rng() % 6) {
                case 0:
                case 1: {
                    const int32_t d = std::array<int32_t, 3>{ab, ba, aba}[rng() % 3];
                    // Start delays reach up to 20000 ticks back; one draw in four allows groups of
                    // up to 900, more than a full train, and the others allow up to 40.
                    Traveler::add(d, -int32_t(rng() % 20000), 1 + int32_t(rng() % (rng() % 4 == 0 ? 900 : 40)));
                    break;
                }
                // Boarding uses platform fa or fb and alighting station a or b, picked at random.
                case 2: Boarding::takeTrain(0, rng() % 2 ? s.fa : s.fb); break;
                case 3: Traveler::trainGetOff(0, rng() % 2 ? s.a : s.b); break;
                case 4:
                    // One time in ten the table is capped at its size so that splits fail;
                    // otherwise the cap is 32768.
                    if (rng() % 10 == 0) travelerTables().m_max = Traveler::size();  // splits may fail
                    else travelerTables().m_max = 32768;
                    break;
                default: Traveler::advance(1 + int64_t(rng() % 40000)); break;
            }
            // settleAll runs before reading, as TravellerWorld::tables does, so both plays are
            // read in the same settled state.
            Traveler::settleAll();
            const TravelerTables& T = travelerTables();
            std::vector<int64_t> v(T.m_swDI.begin(), T.m_swDI.end());
            v.insert(v.end(), T.m_sbTRI.begin(), T.m_sbTRI.end());
            v.insert(v.end(), T.m_sdwC.begin(), T.m_sdwC.end());
            v.insert(v.end(), T.m_swNP.begin(), T.m_swNP.end());
            // Besides the record columns, the snapshot holds the train's load, both waiting
            // counts, two potentials and the train's rider list.
            v.insert(v.end(), {Train::getTakeP(0), Traveler::getWaitingNum(s.a), Traveler::getWaitingNum(s.b),
                               Station::m_PTM[size_t(s.a)], Station::m_PDO[size_t(s.b)]});
            for (int32_t t : Traveler::getTakeTrainList(0)) v.push_back(t);
            seen.push_back(std::move(v));
        }
        EXPECT_EQ(checkTravellerInvariants(), std::vector<std::string>{});
        // The literal setting is global, so it is cleared before the next play or test.
        Traveler::setLiteral(false);
        return seen;
    };
    const auto literal = play(true), indexed = play(false);
    ASSERT_EQ(literal.size(), indexed.size());
    // The first step that differs stops the test.
    for (size_t i = 0; i < literal.size(); ++i) ASSERT_EQ(literal[i], indexed[i]) << "after step " << i;
}

}  // namespace
}  // namespace tetsuro::testing_passengers
