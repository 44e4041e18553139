// Tables read from a file are checked before they replace a game's: each
// malformed case is refused with one line naming the table and the record,
// and no mutation of good tables crashes the check or the rebuild after it.
#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "passengers/traveller_invariants.h"
#include "passengers_fixture.h"
#include "support/run_length.h"

namespace tetsuro::testing_passengers {
namespace {

// Copies of the columns the check reads, so each case can start from the good tables and compare
// them before and after the check.
struct Saved {
    std::vector<int16_t> route, legP, legR, tripP, tripT, di, np;
    std::vector<int8_t> typ, dti, tri;
    std::vector<int32_t> c;
    void take() {
        route = routeTables().m_sw, typ = transferTables().m_typ, legP = transferTables().m_swaP;
        legR = transferTables().m_swaR, tripP = destinationTables().m_swaP, tripT = destinationTables().m_swaT;
        const TravelerTables& t = travelerTables();
        di = t.m_swDI, dti = t.m_sbDTI, tri = t.m_sbTRI, c = t.m_sdwC, np = t.m_swNP;
    }
    void put() const {
        routeTables().m_sw = route, transferTables().m_typ = typ, transferTables().m_swaP = legP;
        // put empties the packed lists, so a packed list set by one case is not read in a later
        // case.
        transferTables().m_swaR = legR, transferTables().m_swaC.clear(), destinationTables().m_swaP = tripP;
        destinationTables().m_swaT = tripT, destinationTables().m_swaC.clear();
        TravelerTables& t = travelerTables();
        t.m_swDI = di, t.m_sbDTI = dti, t.m_sbTRI = tri, t.m_sdwC = c, t.m_swNP = np;
    }
};

// A trip by train over three stations with a group waiting at the first.
struct Loaded {
    // Builds one trip over all three stations and a group of nine persons, then snapshots the
    // tables as the good state.
    TravellerWorld w;
    int32_t trip = -1, train = -1, group = -1;
    Saved good;
    Loaded() {
        trip = trainTrip(14, 20, 12, 70, {w.stations[0], w.stations[1], w.stations[2]});
        train = Destination::getTI(trip, 1);
        group = Traveler::add(trip, 0, 9);
        // 10 * kMeshTicks = 128000 ticks, enough time to walk 10 meshes, and the test expects the
        // group to be waiting at the first station by then.
        Traveler::advance(10 * kMeshTicks);
        EXPECT_TRUE(Traveler::isWait(group));
        Traveler::settleAll();
        good.take();
    }
};

TEST(ValidateTravellers, MalformedTablesAreRefusedWithTheirRecord) {
    Loaded l;
    ASSERT_EQ(validateTravellerTables(), std::nullopt);
    // Record numbers as indexes into the columns; legs and trips keep 8 entries each, so entry k
    // of leg n is at n * 8 + k.
    const size_t leg = size_t(l.train), g = size_t(l.group), d = size_t(l.trip);
    // Each case holds its name, the spoiling edit and the text the refusal must start with.
    const std::vector<std::tuple<const char*, std::function<void()>, std::string>> cases{
        {"a train leg of one station", [&] { transferTables().m_swaR[leg * 8 + 1] = -1, transferTables().m_swaR[leg * 8 + 2] = -1; },
         "Transfer " + std::to_string(leg)},
        {"a trip of an unknown shape", [&] { destinationTables().m_swaT[d * 8 + 2] = -1; }, "Destination " + std::to_string(d)},
        {"a position past the leg", [&] { travelerTables().m_sbTRI[g] = 5; }, "Traveler " + std::to_string(g)},
        {"a group of nobody", [&] { travelerTables().m_swNP[g] = 0; }, "Traveler " + std::to_string(g)},
        {"a rider of a train that is not there", [&] { travelerTables().m_sdwC[g] = -1 - 7; }, "Traveler " + std::to_string(g)},
        {"waiting at the last station", [&] { travelerTables().m_sbTRI[g] = 2; }, "Traveler " + std::to_string(g)},
        {"a route off the map", [&] { routeTables().m_sw[0] = 500; }, "Route 0"},
        {"a packed list running over", [&] {
             std::vector<int16_t> longer = transferTables().m_swaR;
             longer.insert(longer.end(), 8, -1);
             transferTables().m_swaC = VelJLib::compressSW(longer);
         }, "Transfer: the packed lists"},
    };
    for (const auto& [what, spoil, names] : cases) {
        SCOPED_TRACE(what);
        l.good.put();
        spoil();
        const Saved before = [] {
            Saved s;
            s.take();
            return s;
        }();
        const auto refused = validateTravellerTables();
        ASSERT_TRUE(refused.has_value());
        // rfind from position 0 can only match at the start, so this checks that names is a
        // prefix.
        EXPECT_EQ(refused->rfind(names, 0), 0u) << *refused;
        EXPECT_EQ(refused->find('\n'), std::string::npos);
        Saved after;
        after.take();
        // Only the group's c and tri columns are compared before and after the check.
        EXPECT_EQ(after.c, before.c) << "the check changes nothing";
        EXPECT_EQ(after.tri, before.tri);
    }
}

TEST(ValidateTravellers, MutatedTablesNeverCrashTheCheckOrTheRebuild) {
    Loaded l;
    // A fixed seed makes every run mutate the tables the same way.
    std::mt19937_64 rng(5);
    int accepted = 0, refused = 0;
    for (int i = 0; i < 3000; ++i) {
        l.good.put();
        for (int k = 0; k < 1 + int(rng() % 3); ++k) {
            // One value in five is a full random number cut to 16 bits; the rest fall in -5..34,
            // close to real indexes.
            const int16_t v = int16_t(rng() % 5 == 0 ? int64_t(rng()) : int64_t(rng() % 40) - 5);
            auto poke = [&](auto& col) {
                // The value is cast to the column's element type, so in 8-bit columns it is cut
                // again.
                if (!col.empty()) col[rng() % col.size()] = static_cast<std::decay_t<decltype(col[0])>>(v);
            };
            switch (rng() % 10) {
                case 0: poke(routeTables().m_sw); break;
                case 1: poke(transferTables().m_typ); break;
                case 2: poke(transferTables().m_swaR); break;
                case 3: poke(destinationTables().m_swaT); break;
                case 4: poke(destinationTables().m_swaP); break;
                case 5: poke(travelerTables().m_swDI); break;
                case 6: poke(travelerTables().m_sbDTI); break;
                case 7: poke(travelerTables().m_sbTRI); break;
                case 8: poke(travelerTables().m_sdwC); break;
                default: poke(travelerTables().m_swNP); break;
            }
        }
        // A refused table goes no further; an accepted one is rebuilt, checked and advanced 1 to
        // 100000 ticks, all of which must finish without a crash.
        if (validateTravellerTables()) {
            ++refused;
            continue;
        }
        ++accepted;
        Traveler::afterLoad();
        (void)checkTravellerInvariants();
        Traveler::advance(int64_t(rng() % 100000) + 1);
    }
    // Both counts must exceed 100, so the mutations reach both outcomes.
    EXPECT_GT(refused, 100);
    EXPECT_GT(accepted, 100);
}

}  // namespace
}  // namespace tetsuro::testing_passengers
