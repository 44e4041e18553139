// The indexes, counts and the walking schedule against the literal scans
// they replace: random trips, groups, moves and removals give the same
// tables and the same events either way. And the closed-form walking path
// against the flood.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "passengers/traveller_invariants.h"
#include "passengers/walking_path.h"
#include "passengers_fixture.h"
#include "trains/station_store.h"

namespace tetsuro::testing_passengers {
namespace {

// One scripted history, played on a world.
struct Script {
    // seed fixes the history; play fills events, tables and faults, which the test compares
    // between runs.
    uint64_t seed;
    std::vector<TravellerEvent> events;
    std::vector<std::vector<int64_t>> tables;
    std::vector<std::string> faults;

    // Plays 120 random steps on w, recording events through an observer when watch is set; after
    // each step it appends the tables and keeps the first invariant fault together with its step.
    void play(TravellerWorld& w, bool watch) {
        Recorder rec;
        if (watch) w.world->world().setTravellerObserver(&rec);
        std::mt19937_64 rng(seed);
        // pick(n) draws from 0 to n - 1.
        auto pick = [&](int64_t n) { return int64_t(rng() % uint64_t(n)); };
        std::vector<int32_t> trips;
        for (int step = 0; step < 120; ++step) {
            const int64_t what = pick(10);
            if (what < 3) {
                // A new trip (some shared with earlier ones), and groups on it.
                const int32_t fy = int32_t(4 + pick(10)), fx = int32_t(15 + pick(60));
                int32_t d;
                // One new trip in three is on foot, ending within 6 columns of its start.
                if (pick(3) == 0) {
                    d = footTrip(fy, fx, int32_t(4 + pick(20)), int32_t(fx + pick(12) - 6));
                } else {
                    std::vector<int32_t> via{w.stations[size_t(pick(3))], w.stations[size_t(pick(3))]};
                    if (via[0] == via[1]) via[1] = w.stations[(size_t(via[0]) + 1) % 3];
                    const int32_t last = via.back();
                    d = trainTrip(int32_t(10 + pick(8)), int32_t(Station::m_x[size_t(via[0])] + pick(10) - 5),
                                  int32_t(10 + pick(8)), int32_t(Station::m_x[size_t(last)] + pick(10) - 5), via);
                }
                // A trip that cannot be built comes back as -1 and is not kept.
                if (d >= 0) trips.push_back(d);
            } else if (what < 6 && !trips.empty()) {
                const int32_t d = trips[size_t(pick(int64_t(trips.size())))];
                const int n = int(pick(5)) + 1;
                for (int i = 0; i < n; ++i)
                    Traveler::add(d, -int32_t(pick(300000)), int32_t(pick(3) == 0 ? 10000 + pick(20000) : 1 + pick(50)));
            } else if (what == 6 && !trips.empty() && pick(4) == 0) {
                // Trips are evicted only when nobody follows them.
                const int32_t d = trips[size_t(pick(int64_t(trips.size())))];
                if (!Traveler::isUseDestination(d)) Destination::del(d);
            } else if (what == 7 && pick(8) == 0) {
                Traveler::remove_Station(w.stations[size_t(pick(3))]);
            } else {
                // One advance in three is short, 1 to 50 ticks; the others run up to 200000.
                Traveler::advance(pick(3) == 0 ? 1 + pick(50) : 1 + pick(200000));
            }
            tables.push_back(w.tables());
            // Only the first failing step is kept, with its step number put in front.
            if (faults.empty()) {
                faults = checkTravellerInvariants();
                if (!faults.empty()) faults.insert(faults.begin(), "step " + std::to_string(step));
            }
        }
        events = rec.events;
        // The observer is detached before w and the recorder go away.
        w.world->world().setTravellerObserver(nullptr);
    }
};

TEST(TravellersDifferential, IndexesAndScheduleGiveWhatTheLiteralScansGive) {
    for (uint64_t seed : {1, 2, 3, 4, 5, 6}) {
        SCOPED_TRACE(seed);
        // Each seed is played three ways: literal scans watched, indexes watched, and indexes
        // unwatched.
        Script literal{seed}, fast{seed}, quiet{seed};
        {
            TravellerWorld w(true);
            literal.play(w, true);
        }
        {
            TravellerWorld w(false);
            fast.play(w, true);
        }
        {
            TravellerWorld w(false);
            quiet.play(w, false);
        }
        EXPECT_EQ(literal.faults, std::vector<std::string>{});
        EXPECT_EQ(fast.faults, std::vector<std::string>{});
        ASSERT_EQ(literal.tables.size(), fast.tables.size());
        for (size_t i = 0; i < literal.tables.size(); ++i) {
            const auto& a = literal.tables[i];
            const auto& b = fast.tables[i];
            // mismatch finds the first differing value, so the message names where the tables
            // part.
            const auto at = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
            ASSERT_TRUE(at.first == a.end() && at.second == b.end())
                << "after step " << i << " at value " << (at.first - a.begin()) << " of " << a.size();
            ASSERT_EQ(fast.tables[i], quiet.tables[i]) << "watching changed the game at step " << i;
        }
        // More than 20 events keeps the event comparison from passing on nearly empty lists.
        EXPECT_GT(literal.events.size(), 20u);
        EXPECT_TRUE(literal.events == fast.events);
        // Without an observer nothing is recorded, and the table check above shows that watching
        // does not change the game.
        EXPECT_TRUE(quiet.events.empty());
    }
}

TEST(WalkingPath, TheClosedFormIsTheFloodsPath) {
    std::mt19937_64 rng(9);
    std::vector<uint8_t> work;
    // From (0, 0) to (10, 3) at width 32 the path first goes along x to column 3, then along y to
    // row 10.
    EXPECT_EQ(Walking::walkingPath({0, 0}, {10, 3}, 32),
              (std::vector<MeshYX>{{0, 0}, {0, 3}, {10, 3}}));
    for (int32_t w = 16; w <= 96; w += 16) {
        for (int i = 0; i < 400; ++i) {
            // Small maps so that edges and corners come up often.
            const int32_t my = int32_t(1 + rng() % 40), mx = int32_t(1 + rng() % 120);
            const MeshYX f{int32_t(rng() % my), int32_t(rng() % mx)};
            MeshYX t{int32_t(rng() % my), int32_t(rng() % mx)};
            // One case in four starts and ends on the same mesh, and another ends w / 2 further
            // along both axes, clipped at the map's edge.
            if (i % 4 == 0) t = f;
            if (i % 4 == 1) t = {int32_t(std::min(my - 1, f.my + w / 2)), int32_t(std::min(mx - 1, f.mx + w / 2))};
            const auto closed = Walking::walkingPath(f, t, w);
            // work is one buffer reused by every flood.
            const auto flood = Walking::walkingPathFlood(f, t, w, my, mx, work);
            ASSERT_EQ(closed, flood) << "w " << w << " from " << f.my << "," << f.mx << " to " << t.my << "," << t.mx;
        }
    }
}

}  // namespace
}  // namespace tetsuro::testing_passengers
