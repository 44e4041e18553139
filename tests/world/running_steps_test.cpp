// Cutting time into steps must not change the game: the same world run in
// pieces of one tick, of 16 ticks, of random lengths and of an hour gives
// the same arrivals, departures, positions and costs, bit for bit.
#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <sstream>

#include "running_fixture.h"
#include "running_worlds.h"
#include "world/network_generator.h"
#include "world/railway_generator.h"
#include "passengers/traveler.h"
#include "rail/rail_geometry.h"
#include "rail/rail_store.h"
#include "trains/station_store.h"
#include "trains/train_cars.h"
#include "trains/train_store.h"

namespace tetsuro::testing_running {
namespace {

// Everything running changes.
std::vector<int64_t> snapshot(RunWorld& w) {
    std::vector<int64_t> v{w.clock(), w.world->canvas().slots().m_la[LA_RUN_COST],
                           w.world->canvas().slots().m_la[LA_FUND]};
    for (int32_t ti = 0; ti < Train::size(); ++ti) {
        const size_t i = static_cast<size_t>(ti);
        v.insert(v.end(), {Train::m_NF[i], Train::m_NP[i], Train::m_SP[i], Train::m_ac[i], Train::m_di[i],
                           Train::m_Signal[i], Train::m_DiaIdx[i], Train::m_IncomeD[i]});
    }
    for (size_t e = 0; e < Train_rs::m_ari.size(); ++e) v.insert(v.end(), {Train_rs::m_ari[e], Train_rs::m_arp[e]});
    // The travellers, their walking places written out for the clock.
    Traveler::settleAll();
    const TravelerTables& t = travelerTables();
    v.insert(v.end(), t.m_swDI.begin(), t.m_swDI.end());
    v.insert(v.end(), t.m_sbDTI.begin(), t.m_sbDTI.end());
    v.insert(v.end(), t.m_sbTRI.begin(), t.m_sbTRI.end());
    v.insert(v.end(), t.m_sdwC.begin(), t.m_sdwC.end());
    v.insert(v.end(), t.m_swNP.begin(), t.m_swNP.end());
    for (int32_t si = 0; si < Station::size(); ++si) v.push_back(Traveler::getWaitingNum(si));
    return v;
}

struct CutRun {
    std::vector<RunEvent> events;
    std::vector<int64_t> state;
    RunningStats stats;
};

// Runs `file` for `ticks` from its start in pieces given by next().
template <class World, class Next>
CutRun runCut(const World& json, int64_t ticks, Next next, bool literal = false) {
    RunWorld w(json);
    EXPECT_EQ(w.error, "");
    w.runner().setLiteral(literal);
    const int64_t end = w.clock() + ticks;
    while (w.clock() < end) w.runner().advanceTrain(std::min(next(), end - w.clock()));
    return {w.recorder.events, snapshot(w), w.runner().stats()};
}

void expectSame(const CutRun& a, const CutRun& b, const char* what) {
    EXPECT_EQ(a.events, b.events) << what;
    EXPECT_EQ(a.state, b.state) << what;
}

TEST(RunningSteps, PiecesOfAnyLengthGiveTheSameGame) {
    for (const char* file : {"shuttle.json", "branch.json", "two_trains.json", "daily_shuttle.json", "walkers.json"}) {
        SCOPED_TRACE(file);
        const std::string json = readExampleFile(file);
        const int64_t hours2 = 2 * kTicksPerHour;
        const CutRun hourly2 = runCut(json, hours2, [] { return kTicksPerHour; });
        ASSERT_FALSE(hourly2.events.empty());
        expectSame(hourly2, runCut(json, hours2, [] { return int64_t{1}; }), "1-tick pieces");

        const CutRun hourlyDay = runCut(json, kTicksPerDay, [] { return kTicksPerHour; });
        expectSame(hourlyDay, runCut(json, kTicksPerDay, [] { return int64_t{16}; }), "16-tick pieces");
        std::mt19937_64 rng(7);
        expectSame(hourlyDay, runCut(json, kTicksPerDay, [&] { return int64_t(rng() % 5000) + 1; }), "random pieces");
        expectSame(hourlyDay, runCut(json, kTicksPerDay, [] { return kTicksPerDay; }), "one piece");
    }
}

// The lazy stepper moves a train only at its own decision points; the
// literal one moves every train at every step. They must not differ.
TEST(RunningSteps, LazyAndLiteralSteppersGiveTheSameGame) {
    for (const char* file : {"shuttle.json", "branch.json", "two_trains.json", "daily_shuttle.json"}) {
        SCOPED_TRACE(file);
        const std::string json = readExampleFile(file);
        std::mt19937_64 rng(11);
        const CutRun literal = runCut(json, kTicksPerDay, [] { return kTicksPerHour; }, true);
        ASSERT_FALSE(literal.events.empty());
        expectSame(literal, runCut(json, kTicksPerDay, [] { return kTicksPerHour; }, false), "hour pieces");
        expectSame(literal, runCut(json, kTicksPerDay, [&] { return int64_t(rng() % 5000) + 1; }, false),
                   "random pieces");
    }
}

// What a network run must have met for the comparisons on it to mean
// anything: trains held at signals, and trains turned back at a branch's
// buffer stop (they reach it only through the junction's switch).
void expectNetworkWork(const GeneratedRailway& railway, const RunningStats& stats) {
    EXPECT_GT(railway.branches, 0);
    EXPECT_GT(stats.byKind[size_t(RunningEventKind::DeadEnd)], 0);
    EXPECT_GT(stats.byKind[size_t(RunningEventKind::Held)], 0);
}

// Generated railways of each layout, small: rings full of trains queueing
// behind each other at block sections (where the lazy stepper could go
// wrong, a train looking at a section another train has not yet been moved
// out of), the same rings nearly empty, and a network with block signals,
// passing loops and branches on switches, turn-backs and mixed trains.
TEST(RunningSteps, LazyAndLiteralAgreeOnGeneratedRailways) {
    struct Case {
        const char* name;
        GeneratedRailway railway;
    };
    const Case cases[] = {
        {"congested rings", generateRailway({300, maxRailwayTrains(300), 5})},
        {"sparse rings", generateRailway({1000, 6, 2})},
        {"network", generateNetwork({700, maxNetworkTrains(700, 4) * 2 / 3, 4})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.railway.ok) << c.railway.error;
        const int64_t ticks = 6 * kTicksPerHour;
        const CutRun literal = runCut(c.railway.world, ticks, [] { return kTicksPerHour; }, true);
        ASSERT_GT(literal.events.size(), 100u);
        if (std::string(c.name) == "network") expectNetworkWork(c.railway, literal.stats);
        std::mt19937_64 rng(3);
        expectSame(literal, runCut(c.railway.world, ticks, [&] { return int64_t(rng() % 20000) + 1; }, false),
                   "lazy");
    }
}

// A ring of short pieces of two speed classes with a station and block
// signals, a few trains running round it the same way: most rail ends
// decide nothing, and the lazy stepper runs across them inside its steps
// (corridors). Time scales, piece lengths and trains vary with the seed, so
// the ends are crossed at the limit, on the way to a braking point, several
// to a tick, and at section changes of the tail.
nlohmann::json corridorRing(uint64_t seed) {
    std::mt19937_64 rng(seed);
    auto pick = [&](int64_t lo, int64_t hi) { return lo + static_cast<int64_t>(rng() % uint64_t(hi - lo + 1)); };
    constexpr int64_t kNorth = 5000, kSouth = 5300, kX0 = 2000, kStart = 1500, kPlatform = 1500;
    // North side eastwards: short pieces, the platform piece, short pieces.
    std::vector<int64_t> north{kX0};
    auto shortPieces = [&](std::vector<int64_t>& xs, int n) {
        for (int k = 0; k < n; ++k) xs.push_back(xs.back() + pick(30, 500));
    };
    shortPieces(north, 12);
    const int64_t platformFrom = north.back();
    north.push_back(platformFrom + kPlatform);
    shortPieces(north, 12);
    const int64_t x1 = north.back() + 6000;
    north.push_back(x1);
    // South side westwards: blocks of a start piece and short pieces, a
    // signal at each block's east end; a stretch of another speed class
    // from inside the first block to inside the second (its ends are
    // section boundaries of their own).
    const int trains = static_cast<int>(pick(1, 3));
    std::vector<int64_t> south{x1};
    std::vector<int64_t> starts, signals;
    std::vector<size_t> slowEnds;
    for (int b = 0; b < 3; ++b) {
        signals.push_back(south.back());
        south.push_back(south.back() - kStart);
        starts.push_back(south.back());
        for (int k = 0; k < 6 && south.back() - 600 > kX0; ++k) {
            south.push_back(south.back() - pick(30, 500));
            if (b < 2 && k == 2) slowEnds.push_back(south.size() - 1);
        }
    }
    south.push_back(kX0);

    using nlohmann::json;
    json ring = json::array();
    for (int64_t x : north) ring.push_back({kNorth, x});
    const size_t southAt = ring.size();
    for (int64_t x : south) ring.push_back({kSouth, x});
    ring.push_back({kNorth, kX0});
    auto stretch = [&ring](size_t from, size_t to) {
        return json(std::vector<json>(ring.begin() + std::ptrdiff_t(from), ring.begin() + std::ptrdiff_t(to) + 1));
    };
    const size_t a = southAt + slowEnds.at(0), b = southAt + slowEnds.at(1);
    const int64_t fast = pick(8, 30), slow = pick(3, 12);
    json track = json::array();
    track.push_back({{"type", 0}, {"speed", fast}, {"points", stretch(0, a)}});
    track.push_back({{"type", 0}, {"speed", slow}, {"points", stretch(a, b)}});
    track.push_back({{"type", 0}, {"speed", fast}, {"points", stretch(b, ring.size() - 1)}});

    json actions = json::array();
    for (int64_t x : signals) actions.push_back({{"command", "set_signal"}, {"at", {kSouth, x}}});
    // Trains come after the signals, as the player would place them, one
    // to a block; centred on the start piece, facing west.
    for (int t = 0; t < trains; ++t) {
        const int64_t at = starts[static_cast<size_t>(t)] + kStart / 2;
        actions.push_back({{"command", "buy_train"}, {"train", t}, {"type", 0}, {"cars", pick(2, 4)}, {"colour", 0}});
        actions.push_back({{"command", "place_train"}, {"train", t}, {"at", {kSouth, at}}, {"facing", {kSouth, at - 100}}});
    }
    return {{"map", {{"rows", 60}, {"columns", (x1 + 200) / 100}, {"mesh_size", 100}}},
            {"time_scale", pick(1, 6)},
            {"slot_minutes", 10},
            {"fund", 2000000000},
            {"track", track},
            {"stations", {{{"buildings", {{(kNorth + kSouth) / 200, (platformFrom + kPlatform / 2) / 100}}},
                           {"platforms", {{{"from", {kNorth, platformFrom}}, {"to", {kNorth, platformFrom + kPlatform}},
                                           {"rules_repeat", pick(0, 1) == 0 ? "3" : "32"}}}}}}},
            {"actions", actions}};
}

TEST(RunningSteps, CorridorsOfPlainRailEndsGiveTheLiteralGame) {
    for (uint64_t seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const std::string json = corridorRing(seed).dump();
        const int64_t ticks = 3 * kTicksPerHour;
        const CutRun literal = runCut(json, ticks, [] { return kTicksPerHour; }, true);
        ASSERT_FALSE(literal.events.empty());
        std::mt19937_64 rng(seed);
        const CutRun lazy = runCut(json, ticks, [&] { return int64_t(rng() % 20000) + 1; }, false);
        expectSame(literal, lazy, "lazy");
        // Every rail end the literal stepper stopped at is an event of the
        // lazy one or was run across; most are run across.
        const auto railEnds = [](const RunningStats& s) { return s.byKind[size_t(RunningEventKind::RailEnd)]; };
        EXPECT_EQ(railEnds(lazy.stats) + lazy.stats.plainJoints, railEnds(literal.stats));
        EXPECT_GT(lazy.stats.plainJoints, 0);
        EXPECT_EQ(literal.stats.plainJoints, 0);
    }
}

// The player changes the speed class of every piece (or of every other
// one, which makes the rail ends between them places where the limit
// changes) between two calls, down below the trains' speeds and later up
// again: from the next call on the new limits hold, the lowered one at
// once, whichever stepper runs.
TEST(RunningSteps, ASpeedClassChangedBetweenCallsHoldsFromTheNextCall) {
    for (const bool everyOther : {false, true}) {
        for (uint64_t seed : {2, 5, 9}) {
            SCOPED_TRACE("seed " + std::to_string(seed) + (everyOther ? ", every other piece" : ", every piece"));
            const std::string json = corridorRing(seed).dump();
            auto run = [&](bool literal) {
                RunWorld w(json);
                EXPECT_EQ(w.error, "");
                w.runner().setLiteral(literal);
                std::vector<int64_t> speeds;
                for (int piece = 0; piece < 30; ++piece) {
                    if (piece == 10 || piece == 20) {
                        for (int32_t n = 0; n < Rail::size(); ++n) {
                            if (Rail::isValid(n) && (!everyOther || n % 2 == 0)) Rail::setSpd(n, piece == 10 ? 3 : 40);
                        }
                    }
                    w.runner().advanceTrain(7777);
                    for (int32_t ti = 0; ti < Train::size(); ++ti) speeds.push_back(Train::m_SP[static_cast<size_t>(ti)]);
                }
                return std::pair{CutRun{w.recorder.events, snapshot(w), w.runner().stats()}, speeds};
            };
            const auto [literal, literalSpeeds] = run(true);
            const auto [lazy, lazySpeeds] = run(false);
            ASSERT_FALSE(literal.events.empty());
            expectSame(literal, lazy, "lazy");
            EXPECT_EQ(literalSpeeds, lazySpeeds);
        }
    }
}

// Switches, held trains, turn-backs and trains passing short platforms cut
// into pieces of every size.
TEST(RunningSteps, PiecesOfAnyLengthGiveTheSameGameOnANetwork) {
    const GeneratedRailway railway = generateNetwork({400, maxNetworkTrains(400, 9) * 3 / 4, 9});
    ASSERT_TRUE(railway.ok) << railway.error;
    const int64_t ticks = 2 * kTicksPerHour;
    const CutRun hourly = runCut(railway.world, ticks, [] { return kTicksPerHour; });
    ASSERT_GT(hourly.events.size(), 20u);
    expectNetworkWork(railway, hourly.stats);
    expectSame(hourly, runCut(railway.world, ticks, [] { return int64_t{16}; }), "16-tick pieces");
    std::mt19937_64 rng(5);
    expectSame(hourly, runCut(railway.world, ticks, [&] { return int64_t(rng() % 3000) + 1; }), "random pieces");
    expectSame(hourly, runCut(railway.world, ticks, [] { return ticks; }), "one piece");
}

}  // namespace
}  // namespace tetsuro::testing_running
