/*
 * Runs two benchmarks on headless free games, timed by the thread's processor clock. The first
 * grows a city of 100 station sites and up to 20 000 buildings through 200 hourly develop() calls,
 * with station potentials reset before each hour. The second times the building table's add,
 * search and remove, and then nextOffice(), once indexed and once with landState().literal set.
 * Per-call or per-hour figures go out through print.
 */
#include "develop_bench.h"

#include <ctime>
#include <vector>

#include "land/building.h"
#include "land/land_controller.h"
#include "map/land_codes.h"
#include "map/map.h"
#include "support/split_mix64.h"
#include "trains/station_building.h"
#include "trains/station_controller.h"
#include "trains/station_store.h"
#include "world/headless_world.h"

namespace tetsuro::cli {

namespace {

// Processor time of this thread (the machine may be shared).
struct Clock {
    using time_point = int64_t;
    static time_point now() {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        // Nanoseconds from an unspecified start; only differences are used.
        return int64_t(t.tv_sec) * 1000000000 + t.tv_nsec;
    }
};
double nsSince(Clock::time_point t0) { return double(Clock::now() - t0); }

bool startCity(HeadlessWorld& w, int32_t side) {
    // If the game cannot start, the benchmark prints nothing.
    if (!w.startFreeGame(side, side)) return false;
    w.world().makeCurrent();
    // The whole map is made vacant first, so buildings may go on any mesh that is not yet taken.
    w.world().map().setMapTypAll(LAND_VACANT);
    w.world().finance().setFund(int64_t{1} << 50);
    return true;
}

// 100 stations of three buildings each on a 1024 x 1024 map, 20 000 city
// buildings around them, potentials near the cap every hour.
void benchHourly(const FigurePrinter& print) {
    HeadlessWorld w{HeadlessGameOptions{}};
    if (!startCity(w, 1024)) return;
    StationController& sc = w.world().stations();
    LandController& land = w.world().land();
    std::vector<int32_t> stations;
    for (int32_t i = 0; i < 10; ++i)
        for (int32_t j = 0; j < 10; ++j) {
            // A 10 x 10 grid of sites 100 meshes apart, the first at (50, 50).
            const int32_t my = 50 + i * 100, mx = 50 + j * 100;
            int32_t si = sc.constructStation(false, my, mx);
            // A refused site is skipped; the two further parts join station si.
            if (si < 0) continue;
            sc.constructStation(false, my, mx + 1, si);
            sc.constructStation(false, my + 1, mx, si);
            stations.push_back(si);
        }
    SplitMix64 rng(11);
    // The loop stops at 20 000 buildings or 200 000 attempts, whichever comes first, so a crowded
    // map cannot loop for ever.
    for (int32_t k = 0; Building::count() < 20000 && k < 200000; ++k) {
        const int32_t si = stations[size_t(rng.below(int64_t(stations.size())))];
        // below(61) gives 0 to 60, so the offsets run from -30 to +30 meshes.
        const int32_t my = Station::m_y[size_t(si)] + int32_t(rng.below(61)) - 30;
        const int32_t mx = Station::m_x[size_t(si)] + int32_t(rng.below(61)) - 30;
        if (Map::getTyp(my, mx) != LAND_VACANT) continue;
        // below(3) is non-zero two times in three, which picks a house; otherwise an office, each
        // of the first six codes.
        const int32_t code = rng.below(3) ? LAND_HOUSE_FIRST + int32_t(rng.below(6)) : LAND_OFFICE_FIRST + int32_t(rng.below(6));
        land.constructBuilding(my, mx, code, -1);
    }
    const int hours = 200;
    double ns = 0;
    int64_t built = 0;
    for (int h = 0; h < hours; ++h) {
        for (int32_t si : stations) {
            // Potentials are reset every hour, so each develop() starts from the same levels
            // rather than from what the previous hour left.
            Station::m_PDH[size_t(si)] = LandController::kPotentialCap - 1000;
            Station::m_PDO[size_t(si)] = LandController::kPotentialCap - 1000;
            Station::m_PLM[size_t(si)] = 100000;
        }
        const int32_t before = Building::count();
        const auto t0 = Clock::now();
        land.develop();
        ns += nsSince(t0);
        // This is a net count: buildings removed during develop() subtract.
        built += Building::count() - before;
    }
    nlohmann::json work{{"map", "1024x1024"}, {"stations", stations.size()}, {"station_buildings", StBuild::count()},
                        {"buildings", Building::count()}, {"hours", hours}, {"net_new_buildings", built}};
    // Total nanoseconds divided by the hours and by 1e6 gives milliseconds per game hour.
    print("develop.cpu_ms_per_game_hour", ns / hours / 1e6, "ms", work);
}

// The table operations on 100 000 buildings of a 512 x 512 map.
void benchTable(const FigurePrinter& print) {
    HeadlessWorld w{HeadlessGameOptions{}};
    if (!startCity(w, 512)) return;
    const int32_t n = 100000;
    std::vector<std::pair<int32_t, int32_t>> meshes;
    SplitMix64 rng(5);
    // Meshes are walked in row-major order and each is kept with chance 2 in 5 until n are held.
    for (int32_t i = 0; i < 512 * 512 && int32_t(meshes.size()) < n; ++i)
        if (rng.below(5) < 2) meshes.push_back({i / 512, i % 512});
    // The table is filled the fast way, then each mode adds, finds and
    // removes on it (the literal scans only as often as they finish soon).
    for (int pass = 0; pass < 2; ++pass) {
        landState().literal = false;
        Building::reset();
        // The indexed pass times 50 000 calls and the literal pass times 2000.
        const int32_t calls = pass == 0 ? n / 2 : 2000;
        // Meshes calls to n-1 are prefilled in indexed mode, so the timed adds of meshes 0 to
        // calls-1 bring the table to n.
        for (int32_t i = calls; i < n; ++i) Building::add(meshes[size_t(i)].first, meshes[size_t(i)].second, LAND_HOUSE_FIRST, 0, -1);
        // The mode is switched only after the prefill, so only the timed adds run in the mode
        // being measured.
        landState().literal = pass == 1;
        auto t0 = Clock::now();
        for (int32_t i = 0; i < calls; ++i) Building::add(meshes[size_t(i)].first, meshes[size_t(i)].second, LAND_HOUSE_FIRST, 0, -1);
        const double addNs = nsSince(t0) / calls;
        int64_t sum = 0;
        t0 = Clock::now();
        for (int32_t i = 0; i < calls; ++i) {
            // Any of the n meshes may be asked, since all are present now; the sum is printed as
            // the checksum.
            const auto& m = meshes[size_t(rng.below(n))];
            sum += Building::searchIndex_myx(m.first, m.second);
        }
        const double findNs = nsSince(t0) / calls;
        t0 = Clock::now();
        // Removes the even-indexed meshes 0, 2, …, 2(calls-1); in the indexed pass that reaches
        // n-2.
        for (int32_t i = 0; i < calls; ++i) Building::remove(meshes[size_t(i) * 2].first, meshes[size_t(i) * 2].second);
        const double removeNs = nsSince(t0) / calls;
        const std::string mode = pass == 0 ? "indexed" : "literal";
        nlohmann::json work{{"buildings", n}, {"mode", mode}, {"calls", calls}, {"checksum", sum}};
        print("develop.building_add." + mode, addNs, "ns/call", work);
        print("develop.building_search_myx." + mode, findNs, "ns/call", work);
        print("develop.building_remove." + mode, removeNs, "ns/call", work);
    }
    // One office among 100 000 buildings.
    for (int pass = 0; pass < 2; ++pass) {
        landState().literal = pass == 1;
        Building::reset();
        for (int32_t i = 0; i < n; ++i)
            Building::add(meshes[size_t(i)].first, meshes[size_t(i)].second, i == n / 3 ? LAND_OFFICE_FIRST : LAND_HOUSE_FIRST, 0, -1);
        // The indexed pass makes a million calls against 2000 for the literal walk.
        const int32_t calls = pass == 0 ? 1000000 : 2000;
        int64_t sum = 0;
        const auto t0 = Clock::now();
        for (int32_t i = 0; i < calls; ++i) sum += Building::nextOffice();
        const std::string mode = pass == 0 ? "indexed" : "literal";
        print("develop.next_office." + mode, nsSince(t0) / calls, "ns/call",
              nlohmann::json{{"buildings", n}, {"offices", 1}, {"calls", calls}, {"checksum", sum}});
    }
    // Literal mode is switched off again for anything that runs afterwards.
    landState().literal = false;
}

}  // namespace

int benchDevelop(const FigurePrinter& print) {
    benchHourly(print);
    benchTable(print);
    return 0;
}

}  // namespace tetsuro::cli
