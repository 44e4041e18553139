/*
 * Times the traveller code in a headless world: moving groups with Traveler::advance, adding
 * records that already exist, deleting trips, and finding walking paths. startWorld must succeed
 * first, because benchMove draws its train trips from the stations it makes. benchSharing then
 * reinitialises the traveller, destination, transfer and route tables itself. Each figure goes to
 * the FigurePrinter with a name, a value, a unit and a JSON record of the work done. Every random
 * input comes from SplitMix64 with fixed seeds, so each run times the same work.
 */
#include "traveller_bench.h"

#include <chrono>
#include <cstdlib>
#include <vector>

#include "passengers/destination.h"
#include "passengers/passengers_game.h"
#include "passengers/route.h"
#include "passengers/transfer.h"
#include "passengers/traveler.h"
#include "passengers/walking_path.h"
#include "support/split_mix64.h"
#include "support/sub.h"
#include "trains/station_store.h"
#include "world/headless_world.h"

namespace tetsuro::cli {

namespace {

using Clock = std::chrono::steady_clock;
// Nanoseconds elapsed on the steady clock since t0, as a double.
double nsSince(Clock::time_point t0) { return std::chrono::duration<double, std::nano>(Clock::now() - t0).count(); }

constexpr int32_t kMap = 1024;
constexpr int32_t kGroups = 32768;
constexpr int32_t kStations = 40;

// A world of 1024 x 1024 meshes at time scale 5 with 40 stations on a grid.
bool startWorld(HeadlessWorld& w, std::vector<int32_t>& stations) {
    // Stations are placed in 5 rows of 8, at y = 100 + row·150 and x = 100 + column·110. For
    // example i=13 is row 1, column 5, at (250, 650). The function fails if any add fails.
    if (!w.startFreeGame(kMap, kMap)) return false;
    w.world().makeCurrent();
    for (int32_t i = 0; i < kStations; ++i) {
        const int32_t si = Station::add(false, 100 + (i / 8) * 150, 100 + (i % 8) * 110);
        if (si >= 0) stations.push_back(si);
    }
    return int32_t(stations.size()) == kStations;
}

// The factor from Sub by which mesh coordinates are multiplied before they are passed to
// createTransferW.
int32_t ms() { return Sub::m_iMS.get(); }

// The start lies in 20..kMap−21 on each axis, and each offset lies in 0..w/2−1. Only the first leg
// of the walk is kept. Returns the destination index, or −1 if no leg was made.
int32_t footTrip(SplitMix64& rng, int32_t w) {
    const int32_t fy = int32_t(rng.next() % (kMap - 40)) + 20, fx = int32_t(rng.next() % (kMap - 40)) + 20;
    const int32_t dy = int32_t(rng.next() % uint64_t(w / 2)), dx = int32_t(rng.next() % uint64_t(w / 2));
    const auto leg = Walking::createTransferW(0, fy * ms(), fx * ms(), (fy + dy) * ms(), (fx + dx) * ms(), true);
    return leg && !leg->empty() ? Destination::add(fy, fx, fy + dy, fx + dx, {(*leg)[0]}) : -1;
}

// A walk to station a, a train leg from a to b, then a walk on. The end points lie 0..9 from each
// station. If both draws give the same station, b is taken from st at index (a+1) mod the station
// count. Returns −1 if any leg fails.
int32_t trainTrip(SplitMix64& rng, const std::vector<int32_t>& st) {
    const int32_t a = st[rng.next() % st.size()];
    int32_t b = st[rng.next() % st.size()];
    if (b == a) b = st[(size_t(a) + 1) % st.size()];
    const int32_t ay = Station::m_y[size_t(a)], ax = Station::m_x[size_t(a)];
    const int32_t by = Station::m_y[size_t(b)], bx = Station::m_x[size_t(b)];
    const int32_t fy = ay + int32_t(rng.next() % 10), fx = ax + int32_t(rng.next() % 10);
    const int32_t ty = by + int32_t(rng.next() % 10), tx = bx + int32_t(rng.next() % 10);
    const auto l1 = Walking::createTransferW(1, fy * ms(), fx * ms(), ay * ms(), ax * ms(), true);
    const auto l3 = Walking::createTransferW(1, by * ms(), bx * ms(), ty * ms(), tx * ms(), true);
    const int32_t l2 = Transfer::add(Transfer::kTrain, ay, ax, by, bx, Transfer::kStationRef + a, Transfer::kStationRef + b);
    if (!l1 || !l3 || l1->empty() || l3->empty() || l2 < 0) return -1;
    return Destination::add(fy, fx, ty, tx, {(*l1)[0], l2, (*l3)[0]});
}

// 32768 groups: half walking or in their start delay, a quarter waiting, a
// quarter riding one of 100 trains. minDelay > 0 keeps every walker's first
// mark at least that far ahead.
void fill(const std::vector<int32_t>& st, int64_t minDelay) {
    // Restarts the passenger state on every call, so each timed phase begins with freshly made
    // records.
    Passengers::newGame(kMap, travelerTables().m_timesc);
    SplitMix64 rng(17);
    std::vector<int32_t> foot, train;
    for (int i = 0; i < 600; ++i) {
        if (const int32_t d = footTrip(rng, Walking::walkLimit()); d >= 0) foot.push_back(d);
        if (const int32_t d = trainTrip(rng, st); d >= 0) train.push_back(d);
    }
    TravelerTables& T = travelerTables();
    for (int32_t i = 0; i < kGroups; ++i) {
        // Kinds 0 and 1 are walkers, 2 waits and 3 rides, which gives half, a quarter and a
        // quarter of the 32768 groups.
        const int32_t kind = i % 4;
        const bool walker = kind < 2;
        const int32_t d = walker ? foot[size_t(rng.next() % foot.size())] : train[size_t(rng.next() % train.size())];
        // With minDelay > 0 the value is −(minDelay + 0..215999). For example 216000 gives −216000
        // down to −431999. With minDelay of 0 it is spread over −216000..215999. Only walkers
        // receive it.
        const int32_t ft = minDelay > 0 ? -int32_t(minDelay + int64_t(rng.next() % 216000))
                                        : int32_t(int64_t(rng.next() % 432000) - 216000);
        // Group size is 1..30.
        const int32_t g = Traveler::add(d, walker ? ft : 0, 1 + int32_t(rng.next() % 30));
        if (g < 0 || walker) continue;
        T.m_sbDTI[size_t(g)] = 1;
        if (kind == 2) {
            T.m_sdwC[size_t(g)] = Traveler::kWaiting;
        } else {
            // −1 − (0..99) spreads the riders over −1..−100, one value for each of the 100 trains.
            T.m_sbTRI[size_t(g)] = 1;
            T.m_sdwC[size_t(g)] = -1 - int32_t(rng.next() % 100);
        }
    }
    // Runs once after the direct table writes above, as it would after a load.
    Traveler::afterLoad();
}

// Steps as the runner makes them with 1000 trains: about 70 000 an hour.
int64_t stepTicks(SplitMix64& rng) { return 1 + int64_t(rng.next() % 6); }

void benchMove(const FigurePrinter& print, const std::vector<int32_t>& st) {
    // Literal: every record at every call.
    {
        fill(st, 0);
        // Literal mode is on for this phase only and is switched off at the end of it, so the
        // later phases run scheduled.
        Traveler::setLiteral(true);
        SplitMix64 rng(3);
        const int calls = 2000;
        const auto t0 = Clock::now();
        for (int i = 0; i < calls; ++i) Traveler::advance(stepTicks(rng));
        const double ns = nsSince(t0);
        Traveler::setLiteral(false);
        print("travellers.advance.literal", ns / calls / Traveler::size(), "ns/record/call",
              {{"records", Traveler::size()}, {"calls", calls}});
    }
    // Scheduled, nothing due: every walker still in a start delay of an hour.
    {
        fill(st, 216000);
        SplitMix64 rng(3);
        const int calls = 20000;
        // The heap size is taken before the calls, so "handled" counts the marks removed while
        // nothing was meant to be due.
        const int64_t heap0 = int64_t(travelerTables().heap.size());
        const auto t0 = Clock::now();
        for (int i = 0; i < calls; ++i) Traveler::advance(stepTicks(rng));
        const double ns = nsSince(t0);
        print("travellers.advance.scheduled_idle", ns / calls, "ns/call",
              {{"records", Traveler::size()}, {"calls", calls}, {"marks", heap0},
               {"handled", heap0 - int64_t(travelerTables().heap.size())}});
    }
    // Scheduled, every walker due: one move over two hours handles them all.
    {
        fill(st, 0);
        const int64_t marks = int64_t(travelerTables().heap.size());
        const auto t0 = Clock::now();
        // A single call of 864000 ticks. Its time is divided by the mark count taken just before
        // it.
        Traveler::advance(4 * 216000);
        const double ns = nsSince(t0);
        print("travellers.advance.scheduled_per_due", ns / double(marks), "ns/due", {{"due", marks}});
    }
    // A game hour of steps on the mix, scheduled.
    {
        fill(st, 0);
        SplitMix64 rng(3);
        int64_t calls = 0, ticks = 0;
        const auto t0 = Clock::now();
        // Stops once 216000 ticks are reached, and the last step may overshoot by up to 5.
        // Dividing by 1e6 turns the total into milliseconds.
        while (ticks < 216000) {
            const int64_t k = stepTicks(rng);
            Traveler::advance(k);
            ticks += k, ++calls;
        }
        const double ns = nsSince(t0);
        print("travellers.advance.scheduled_hour", ns / 1e6, "ms/game_hour", {{"calls", calls}, {"records", Traveler::size()}});
    }
}

// Fills each table with 32768 distinct records. It then times adds of existing records: 200000 in
// indexed mode, but only 200 in literal mode.
void benchSharing(const FigurePrinter& print) {
    // Full tables of distinct records, then adds of existing ones.
    Traveler::init(), Destination::init(), Transfer::init(), Route::init();
    routeTables().m_max = transferTables().m_max = destinationTables().m_max = 32768;
    // Record i runs from (i/1000, i%1000) to (i/1000+1, i%1000). For example i=1234 gives
    // (1,234)→(2,234). Distinct i give distinct routes.
    for (int32_t i = 0; i < 32768; ++i) Route::add(i / 1000, i % 1000, i / 1000 + 1, i % 1000);
    for (int32_t i = 0; i < 32768; ++i) Transfer::add(0, i, 0, i, 1, {i % 32768});
    for (int32_t i = 0; i < 32768; ++i) Destination::add(i / 1000, i % 1000, 0, 0, {i});
    for (bool literal : {false, true}) {
        passengersState().literal = literal;
        const int n = literal ? 200 : 200000;
        SplitMix64 rng(5);
        const std::string mode = literal ? "literal" : "indexed";
        auto t0 = Clock::now();
        for (int k = 0; k < n; ++k) {
            // The draw comes from the same range that filled the table, so every add matches a
            // record that already exists.
            const int32_t i = int32_t(rng.next() % 32768);
            Route::add(i / 1000, i % 1000, i / 1000 + 1, i % 1000);
        }
        print("travellers.share.route." + mode, nsSince(t0) / n, "ns/add", {{"records", Route::size()}});
        t0 = Clock::now();
        for (int k = 0; k < n; ++k) {
            const int32_t i = int32_t(rng.next() % 32768);
            Transfer::add(0, i, 0, i, 1, {i});
        }
        print("travellers.share.transfer." + mode, nsSince(t0) / n, "ns/add", {{"records", Transfer::size()}});
        t0 = Clock::now();
        for (int k = 0; k < n; ++k) {
            const int32_t i = int32_t(rng.next() % 32768);
            Destination::add(i / 1000, i % 1000, 0, 0, {i});
        }
        print("travellers.share.destination." + mode, nsSince(t0) / n, "ns/add", {{"records", Destination::size()}});
        // Deleting a trip (and its leg and route, which nothing else lists),
        // then making it again.
        const int m = literal ? 50 : 20000;
        // Only Destination::del is timed. The route, transfer and destination that follow rebuild
        // the deleted trip outside the timing.
        double delNs = 0;
        for (int k = 0; k < m; ++k) {
            const int32_t i = int32_t(rng.next() % 32768);
            const int32_t d = Destination::add(i / 1000, i % 1000, 0, 0, {i});
            const auto t1 = Clock::now();
            Destination::del(d);
            delNs += nsSince(t1);
            const int32_t r = Route::add(i / 1000, i % 1000, i / 1000 + 1, i % 1000);
            const int32_t t = Transfer::add(0, i, 0, i, 1, {r});
            Destination::add(i / 1000, i % 1000, 0, 0, {t});
        }
        print("travellers.del." + mode, delNs / m, "ns/del", {{"records", Destination::size()}});
    }
    // Restores indexed mode for whatever runs next.
    passengersState().literal = false;
}

// For widths 16, 32, …, 96 it makes 2000 pairs with seed w and times the closed search on all of
// them. The flood search is timed on the first 200 only, and it reuses one work buffer across
// calls.
void benchWalkingPath(const FigurePrinter& print) {
    std::vector<uint8_t> work;
    for (int32_t w = 16; w <= 96; w += 16) {
        SplitMix64 rng{uint64_t(w)};
        const int n = 2000;
        std::vector<std::pair<MeshYX, MeshYX>> pairs;
        for (int i = 0; i < n; ++i) {
            const MeshYX f{int32_t(rng.next() % kMap), int32_t(rng.next() % kMap)};
            const int32_t dy = int32_t(rng.next() % uint64_t(w / 2)), dx = int32_t(rng.next() % uint64_t(w / 2));
            // The target is clamped to the map. For example f.my=1020 with dy=30 gives 1023.
            pairs.push_back({f, {std::min(kMap - 1, f.my + dy), std::min(kMap - 1, f.mx + dx)}});
        }
        int64_t found = 0;
        auto t0 = Clock::now();
        for (const auto& [f, t] : pairs) found += Walking::walkingPath(f, t, w).has_value();
        print("travellers.walk_path.closed.w" + std::to_string(w), nsSince(t0) / n, "ns/path", {{"paths", found}});
        const int m = 200;
        t0 = Clock::now();
        for (int i = 0; i < m; ++i) Walking::walkingPathFlood(pairs[size_t(i)].first, pairs[size_t(i)].second, w, kMap, kMap, work);
        print("travellers.walk_path.flood.w" + std::to_string(w), nsSince(t0) / m, "ns/path", {{"map", kMap}});
    }
}

}  // namespace

// Returns 1 if the world or any of its 40 stations could not be made. Otherwise it runs the three
// benches in order and returns 0.
int benchTravellers(const FigurePrinter& print) {
    HeadlessWorld w{HeadlessGameOptions{}};
    std::vector<int32_t> stations;
    if (!startWorld(w, stations)) {
        std::fprintf(stderr, "tetsuro-cli bench travellers: the world did not start\n");
        return 1;
    }
    benchMove(print, stations);
    benchSharing(print);
    benchWalkingPath(print);
    return 0;
}

}  // namespace tetsuro::cli
