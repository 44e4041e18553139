/*
 * Builds 100 parallel shuttle lines from generated world text, advances the trains until one is in
 * service, and times one stop of that train: boarding, alighting, and a stop with no passengers,
 * each in indexed and then literal mode. Before every timed call the passenger tables are reset,
 * trips to or from the chosen station are registered through trip(), groups are added and placed
 * with put(), and Traveler::afterLoad() runs. Only then is literal mode switched on, so both modes
 * time identical setups. Figures go out through the caller's FigurePrinter.
 */
#include "boarding_bench.h"

#include <chrono>
#include <cstdio>
#include <vector>

#include "passengers/boarding.h"
#include "passengers/destination.h"
#include "passengers/passengers_game.h"
#include "passengers/transfer.h"
#include "passengers/traveler.h"
#include "passengers/walking_path.h"
#include "support/split_mix64.h"
#include "support/sub.h"
#include "trains/platform_store.h"
#include "trains/station_store.h"
#include "trains/train_dia.h"
#include "trains/train_queries.h"
#include "trains/train_store.h"
#include "world/headless_world.h"
#include "world/world_file.h"
#include <algorithm>

namespace tetsuro::cli {

namespace {

using Clock = std::chrono::steady_clock;
double nsSince(Clock::time_point t0) { return std::chrono::duration<double, std::nano>(Clock::now() - t0).count(); }

// A trip by train from station s to station u (walks of no length).
int32_t trip(int32_t s, int32_t u) {
    // Station coordinates are scaled by the mesh size to build both walking legs. Start and end
    // are the same point, so each walk has no length.
    const int32_t ms = Sub::m_iMS.get();
    const int32_t sy = Station::m_y[size_t(s)], sx = Station::m_x[size_t(s)];
    const int32_t uy = Station::m_y[size_t(u)], ux = Station::m_x[size_t(u)];
    const auto a = Walking::createTransferW(1, sy * ms, sx * ms, sy * ms, sx * ms, true);
    const auto b = Walking::createTransferW(1, uy * ms, ux * ms, uy * ms, ux * ms, true);
    const int32_t c = Transfer::add(Transfer::kTrain, sy, sx, uy, ux, Transfer::kStationRef + s, Transfer::kStationRef + u);
    // Returns -1 if either walk or the train leg could not be made. Otherwise the trip is walk,
    // train, walk.
    if (!a || !b || a->empty() || b->empty() || c < 0) return -1;
    return Destination::add(sy, sx, uy, ux, {(*a)[0], c, (*b)[0]});
}

// Clears all passenger state before each run, so groups and trips from earlier runs do not pile
// up.
void reset() {
    Passengers::newGame(Sub::s_iMY.get(), travelerTables().m_timesc);
    Traveler::renewTrainPassenger();
}

void put(int32_t g, int32_t dti, int32_t tri, int32_t c) {
    TravelerTables& T = travelerTables();
    // Writes the group's fields directly; dti and tri are narrowed to int8_t.
    T.m_sbDTI[size_t(g)] = int8_t(dti), T.m_sbTRI[size_t(g)] = int8_t(tri), T.m_sdwC[size_t(g)] = c;
}

}  // namespace

// Parallel shuttle lines, each with its own track, two stations and a
// 10-car train that leaves each end once an hour (so its loop closes after
// a day and it runs in service).
std::string shuttleLines(int lines) {
    // Line k lies on row y = 1000 + 400k, with station buildings on mesh row y/100 + 1. For k =
    // 99, y = 40600 and the building row is 407, inside the 512 map rows. The buildings' columns
    // 110 and 290 fit the 320 columns.
    std::string track, stations, trains;
    for (int k = 0; k < lines; ++k) {
        const int y = 1000 + 400 * k, m = y / 100 + 1;
        // A comma goes before every entry except the first, so the JSON arrays stay valid.
        const std::string sep = k ? "," : "";
        track += sep + "{\"type\": 0, \"speed\": 24, \"points\": [[" + std::to_string(y) + ", 10000], [" +
                 std::to_string(y) + ", 30000]]}";
        stations += sep + "{\"buildings\": [[" + std::to_string(m) + ", 110]], \"platforms\": [{\"from\": [" +
                    std::to_string(y) + ", 10000], \"to\": [" + std::to_string(y) +
                    ", 13000], \"rules_repeat\": \"22222C\"}]}, {\"buildings\": [[" + std::to_string(m) +
                    ", 290]], \"platforms\": [{\"from\": [" + std::to_string(y) + ", 27000], \"to\": [" +
                    std::to_string(y) + ", 30000], \"rules_repeat\": \"22C222\"}]}";
        trains += sep + "{\"number\": " + std::to_string(k) + ", \"type\": 0, \"cars\": 10, \"at\": [" +
                  std::to_string(y) + ", 12000], \"facing\": [" + std::to_string(y) + ", 13000]}";
    }
    return "{\"map\": {\"rows\": 512, \"columns\": 320}, \"time_scale\": 5, \"fund\": 100000000000, \"track\": [" +
           track + "], \"stations\": [" + stations + "], \"trains\": [" + trains + "]}";
}

int benchBoarding(const FigurePrinter& print) {
    HeadlessWorld w{HeadlessGameOptions{}};
    const WorldBuildResult built = buildWorldFromText(w, shuttleLines(100));
    if (!built.ok) {
        std::fprintf(stderr, "tetsuro-cli bench boarding: %s\n", built.error.c_str());
        return 1;
    }
    w.world().makeCurrent();
    // A day of test runs closes the trains' loops.
    for (int h = 0; h < 30; ++h) w.world().runner().advanceTrain(216000);
    int32_t n = -1;
    // The first valid train that is not on a test run and has a valid form is chosen; the loop
    // stops once n is set.
    for (int32_t ti = 0; ti < Train::size() && n < 0; ++ti)
        if (Train::isValid(ti) && !Train::isTestRun(ti) && Form::isValid(Train::m_NF[size_t(ti)])) n = ti;
    if (n < 0) {
        std::fprintf(stderr, "tetsuro-cli bench boarding: no train came into service\n");
        return 1;
    }
    const int32_t fi = Train::m_NF[size_t(n)];
    const int32_t s = Form::getSt(fi);
    std::vector<int32_t> next;
    // Stations the train connects come first, with no cap. Other valid stations are then added
    // only until the list holds 20.
    for (int32_t u = 0; u < Station::size(); ++u)
        if (u != s && Station::isValid(u) && Train::isConnect(n, s, u)) next.push_back(u);
    for (int32_t u = 0; u < Station::size() && next.size() < 20; ++u)
        if (u != s && Station::isValid(u) && std::find(next.begin(), next.end(), u) == next.end()) next.push_back(u);
    const nlohmann::json where{{"trains", Train::count()}, {"stations", Station::count()},
                               {"cars", Train::carCount(n)}, {"next_stations", next.size()}};

    for (bool literal : {false, true}) {
        const std::string mode = literal ? "literal" : "indexed";
        // takeTrain: 2000 groups waiting at s for 20 next stations.
        double ns = 0;
        // Literal mode runs 5 times against 50 for indexed, and the empty-stop loop below runs 200
        // times against 200000, so the literal figures take comparable time.
        const int runs = literal ? 5 : 50;
        int64_t boarded = 0;
        for (int k = 0; k < runs; ++k) {
            reset();
            // Setup always runs indexed. Literal is switched on only just before the timed call.
            passengersState().literal = false;
            std::vector<int32_t> trips;
            for (int32_t u : next) trips.push_back(trip(s, u));
            SplitMix64 rng{uint64_t(k)};
            for (int i = 0; i < 2000; ++i) {
                // 2000 groups are spread round-robin over the trips, with sizes 1..3. The
                // generator is seeded with k, so run k draws the same sizes in both modes.
                const int32_t g = Traveler::add(trips[size_t(i) % trips.size()], 0, 1 + int32_t(rng.next() % 3));
                put(g, 1, 0, Traveler::kWaiting);
            }
            Traveler::afterLoad();
            passengersState().literal = literal;
            const auto t0 = Clock::now();
            boarded += Traveler::takeTrain(n, s)[0];
            ns += nsSince(t0);
        }
        // Nanoseconds per run divided by 1000 give microseconds per stop.
        print("boarding.take_train_2000_waiting." + mode, ns / runs / 1000, "us/stop",
              nlohmann::json{{"where", where}, {"boarded_per_stop", boarded / runs}});

        // trainGetOff: riders in 200 groups, filling the train.
        ns = 0;
        int64_t off = 0, riders = 0;
        for (int k = 0; k < runs; ++k) {
            reset();
            passengersState().literal = false;
            std::vector<int32_t> trips;
            for (int32_t u : next) trips.push_back(trip(u, s));
            // With 10 cars the room is 2550, so each of the 200 groups holds 12, for 2400 riders.
            const int64_t room = int64_t(Train::carCount(n)) * 255;
            for (int i = 0; i < 200; ++i) {
                const int32_t g = Traveler::add(trips[size_t(i) % trips.size()], 0, int32_t(room / 200));
                put(g, 1, i % 2, -1 - n);  // half for s, half one station earlier
            }
            Traveler::afterLoad();
            // The rider count is read before timing, outside the measured span.
            riders = Train::getTakeP(n);
            passengersState().literal = literal;
            const auto t0 = Clock::now();
            off += Traveler::trainGetOff(n, s)[0];
            ns += nsSince(t0);
        }
        print("boarding.train_get_off_200_groups." + mode, ns / runs / 1000, "us/stop",
              nlohmann::json{{"where", where}, {"riders", riders}, {"alighted_per_stop", off / runs}});

        // A stop with nobody waiting and nobody aboard: both hooks.
        reset();
        passengersState().literal = literal;
        const int m = literal ? 200 : 200000;
        // The clock is read once, so every call in the loop sees the same time.
        const int64_t clock = w.canvas().slots().m_la[LA_CLOCK];
        const auto t0 = Clock::now();
        for (int i = 0; i < m; ++i) {
            Boarding::trainGetOff(n, s, clock, w.world().finance(), w.world().trains());
            Boarding::takeTrain(n, fi);
        }
        print("boarding.empty_stop." + mode, nsSince(t0) / m / 1000, "us/stop", nlohmann::json{{"where", where}});
    }
    // Literal mode is turned off on exit, leaving the passenger state indexed for whatever runs
    // next.
    passengersState().literal = false;
    return 0;
}

}  // namespace tetsuro::cli
