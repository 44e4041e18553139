#include "city_bench.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <memory>
#include <string>

#include "bench_output.h"
#include "cli_args.h"
#include "game/game_clock.h"
#include "game/slots.h"
#include "land/building.h"
#include "passengers/destination.h"
#include "passengers/passengers_state.h"
#include "passengers/route.h"
#include "passengers/transfer.h"
#include "passengers/traveler.h"
#include "land/land_state.h"
#include "support/atomic_file.h"
#include "support/process_memory.h"
#include "passengers/traveller_census.h"
#include "tetsuro_version.h"
#include "world/city_generator.h"
#include "world/headless_world.h"
#include "world/world_file.h"
#include "world/world_file_writer.h"

namespace tetsuro::cli {

namespace {

const char kUsage[] =
    "Usage: tetsuro-cli bench city [--quick] [--hours N] [--warm-up N] [--seed S]\n"
    "                              [--max-seconds S] [--world-out FILE.json]\n"
    "\n"
    "Generates a city (rings of double track with stations, houses and offices\n"
    "round the stations, potentials so that the city grows from the first hour),\n"
    "runs it at the top speed until the traveller table is 90 % full or the\n"
    "warm-up ends, then measures N game hours (default 24): CPU per game hour,\n"
    "the worst hour, travellers by state and plannings; as many hours again with\n"
    "every subsystem timed, by turns with those, give where the time goes;\n"
    "and the same railway without trips. --quick: 1000 pieces, 50 trains, 2000\n"
    "buildings, warm-up up to 48 hours, 2 measured hours. Default: 10000 pieces,\n"
    "1000 trains, 20000 buildings, warm-up up to 72 hours. Nobody plans a trip\n"
    "by train before the trains' loops close, a day after they set out.\n"
    "\n"
    "After the measured hours each literal scan (the plain loops the indexes\n"
    "replace) runs alone for a game hour or --max-seconds of CPU (default 60),\n"
    "against an indexed stretch just before: the ratio of the CPU of the step\n"
    "the scan runs in (the train step, or the hourly planning and growth) per\n"
    "game tick, with the whole game's ratio beside it.\n"
    "--world-out writes the generated city as a world file first.\n";


struct World {
    std::unique_ptr<HeadlessWorld> w;
    bool ok = false;
};

World build(const WorldSpec& desc, bool trips) {
    World out;
    HeadlessGameOptions opt;
    opt.speed = 22;
    out.w = std::make_unique<HeadlessWorld>(opt);
    const WorldBuildResult r = buildWorld(*out.w, desc);
    if (!r.ok) {
        std::fprintf(stderr, "tetsuro-cli bench city: the city could not be built: %s\n", r.error.c_str());
        return out;
    }
    out.w->world().makeCurrent();
    out.w->canvas().slots().m_sba[SBA_GAME_SPEED] = 22;
    out.w->world().simulation().setTripsEnabled(trips);
    out.ok = true;
    return out;
}

// One game hour; its CPU seconds, or -1 when the clock stopped.
double runHour(HeadlessWorld& w) {
    const std::clock_t c0 = std::clock();
    if (!w.game().runTicks(kTicksPerHour, 1000000)) return -1;
    return double(std::clock() - c0) / CLOCKS_PER_SEC;
}

// CPU seconds of running up to `ticks` game ticks in slices of ten game
// minutes (a slice cuts a frame short: short slices would add frames),
// stopping once `limit` seconds are spent; the ticks run.
std::pair<double, int64_t> runFor(HeadlessWorld& w, int64_t ticks, double limit) {
    constexpr int64_t kSlice = kTicksPerHour / 6;
    double spent = 0;
    int64_t ran = 0;
    while (ran < ticks && spent < limit) {
        const std::clock_t c0 = std::clock();
        if (!w.game().runTicks(kSlice, 1000000)) return {-1, ran};
        spent += double(std::clock() - c0) / CLOCKS_PER_SEC;
        ran += kSlice;
    }
    return {spent, ran};
}

// The literal scans one at a time; `land` switches the building lookups and
// pickers.
struct LiteralSwitch {
    const char* name;
    void (*set)(LiteralScans&);
    bool land = false;
    bool trainStep = false;  // the scan runs in the train step, else in the hourly planning and growth
};

const LiteralSwitch kLiteralSwitches[] = {
    {"traveller_advance", [](LiteralScans& s) { s.movement = true; }, false, true},
    {"sharing_adds_and_counts", [](LiteralScans& s) { s.sharing = true; }},
    {"search_route", [](LiteralScans& s) { s.routes = true; }},
    {"walking_path", [](LiteralScans& s) { s.walkingPath = true; }},
    {"depart_block_walk", [](LiteralScans& s) { s.depart = true; }},
    {"station_search", [](LiteralScans& s) { s.stations = true; }},
    {"boarding_scans", [](LiteralScans& s) { s.boarding = true; }, false, true},
    {"building_lookups_and_pickers", [](LiteralScans&) {}, true},
};

bool writeWorldOut(const WorldSpec& world, const std::string& path) {
    const WorldWriteResult text = writeWorldFile(world);
    if (!text.ok) {
        std::fprintf(stderr, "tetsuro-cli bench city: the city cannot be written: %s\n", text.error.c_str());
        return false;
    }
    AtomicFileWriter out(path);
    out.write(text.text.data(), text.text.size());
    const CommitResult done = out.commit();
    if (!done) {
        std::fprintf(stderr, "tetsuro-cli bench city: cannot write %s: %s\n", path.c_str(), done.reason.c_str());
        return false;
    }
    return true;
}

}  // namespace

int benchCity(std::span<const char* const> args) {
    ArgReader r("bench city", args);
    bool quick = false;
    int64_t hours = -1, warmUp = -1, seed = 1, maxSeconds = 60;
    std::string worldOut;
    while (!r.done()) {
        std::string_view a = r.next();
        bool ok = true;
        if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (a == "--quick") quick = true;
        else if (a == "--hours") ok = r.intValue(a, 1, 240, hours);
        else if (a == "--warm-up") ok = r.intValue(a, 0, 240, warmUp);
        else if (a == "--seed") ok = r.intValue(a, 0, INT64_MAX, seed);
        else if (a == "--max-seconds") ok = r.intValue(a, 0, 3600, maxSeconds);
        else if (a == "--world-out") {
            if (r.done()) {
                r.error("--world-out needs a file name");
                return 2;
            }
            worldOut = std::string(r.next());
        }
        else {
            r.error("unknown option '" + std::string(a) + "' (try --help)");
            return 2;
        }
        if (!ok) return 2;
    }
    CityRequest q;
    if (quick) q.pieces = 1000, q.trains = 50, q.buildings = 2000;
    q.seed = uint64_t(seed);
    if (hours < 0) hours = quick ? 2 : 24;
    // The trains run their test run for about a day: nobody travels by train before.
    // Trips by train begin on the second day: a shorter warm-up would
    // measure a city whose travellers have not set out.
    if (warmUp < 0) warmUp = quick ? 48 : 72;
    const GeneratedCity city = generateCity(q);
    if (!city.ok) {
        std::fprintf(stderr, "tetsuro-cli bench city: %s\n", city.error.c_str());
        return 1;
    }
    if (!worldOut.empty() && !writeWorldOut(city.world, worldOut)) return 1;
    const std::string base = quick ? "city.quick." : "city.";
    nlohmann::json work{{"pieces", q.pieces}, {"trains", q.trains}, {"stations", city.stations},
                        {"build", TETSURO_BUILD_TYPE}, {"lto", TETSURO_LTO != 0}};

    World with = build(city.world, true);
    if (!with.ok) return 1;
    HeadlessWorld& w = *with.w;
    work["buildings"] = Building::count();
    // Warm up until the traveller table is 90 % full.
    const int32_t table = travelerTables().m_max;
    int64_t warmed = 0;
    nlohmann::json fillByHour = nlohmann::json::array();
    while (warmed < warmUp && Traveler::count() < table * 9 / 10) {
        if (runHour(w) < 0) return 1;
        ++warmed;
        fillByHour.push_back(std::lround(1000.0 * Traveler::count() / table) / 1000.0);
    }
    work["warm_up_hours"] = warmed;
    work["fill_by_warm_up_hour"] = fillByHour;
    work["traveller_fill_after_warm_up"] = double(Traveler::count()) / table;
    // Measured hours: plain ones (nothing timed) for the figures, and as
    // many with every subsystem timed, by turns, for where the time goes.
    auto& world = w.world();
    SimulationTimes& t = world.simulation().times();
    t = SimulationTimes{};
    const TripHour before = passengersState().tripTotal;
    double cpu = 0, worst = 0, profiledCpu = 0;
    int32_t lowest = table;
    for (int64_t h = 0; h < hours; ++h) {
        const double s = runHour(w);
        if (s < 0) return 1;
        cpu += s;
        worst = std::max(worst, s);
        lowest = std::min(lowest, Traveler::count());
        world.setTimed(true);
        const double p = runHour(w);
        world.setTimed(false);
        if (p < 0) return 1;
        profiledCpu += p;
        lowest = std::min(lowest, Traveler::count());
    }
    const double perHour = cpu * 1000 / double(hours);
    const TripHour& after = passengersState().tripTotal;
    const TravellerCensus census = travellerCensus();
    work["measured_hours"] = hours;
    // The trip and leg tables: records in use and the length they grew to
    // (a leg table grown to its limit refuses new plannings, free records or not).
    work["tables"] = {{"trips", Destination::count()}, {"trips_length", Destination::size()},
                      {"legs", Transfer::count()}, {"legs_length", Transfer::size()},
                      {"routes", Route::count()}, {"routes_length", Route::size()}};
    work["travellers"] = {{"delayed", census.delayed}, {"walking", census.walking}, {"waiting", census.waiting},
                          {"riding", census.riding}, {"groups", Traveler::count()}, {"lowest_fill", double(lowest) / table}};
    const double h = double(hours);
    const double played = 2 * h;  // the plain and the timed hours both send and plan
    work["per_hour"] = {{"groups_sent", double(after.groups[0] + after.groups[1] + after.groups[2] - before.groups[0] -
                                               before.groups[1] - before.groups[2]) / played},
                        {"planned_walk", double(after.plannedWalk - before.plannedWalk) / played},
                        {"planned_train", double(after.plannedTrain - before.plannedTrain) / played},
                        {"failed", double(after.failedNoWay + after.failedTableFull + after.failedLegLimit -
                                          before.failedNoWay - before.failedTableFull - before.failedLegLimit) / played},
                        {"failed_no_way", double(after.failedNoWay - before.failedNoWay) / played},
                        {"failed_table_full", double(after.failedTableFull - before.failedTableFull) / played},
                        {"failed_leg_limit", double(after.failedLegLimit - before.failedLegLimit) / played},
                        {"reused", double(after.reused - before.reused) / played},
                        {"evictions", double(after.evictions - before.evictions) / played}};
    auto ms = [&](double ns) { return ns / 1e6 / h; };
    // Processor time of the timed hours; the movement and the boarding by
    // their share of the train step's time. Timing them costs clock reads
    // the plain hours do not make: measured here and taken out, both from
    // the parts (what their own readings saw of it) and from the train step
    // and the hour around them.
    const ScopeCost cost = timeScopeCost(1 << 20);
    const SimulationTimes c = t.withoutTimingCost(cost.inside, cost.whole);
    const double movement = ms(c.trainStepShare(c.wallTravellerMovement));
    const double boarding = ms(c.trainStepShare(c.wallBoarding));
    const double trainRunning = std::max(0.0, ms(double(c.nsTrains)) - movement - boarding);
    const double timedMs = ms(double(c.nsTrains + c.nsRenewPassenger + c.nsRenewDestination + c.nsDepart +
                                     c.nsDevelop + c.nsAccounting));
    const double timingCost = ms(cost.whole * double(t.hookCalls));
    const double profiledPerHour = std::max(0.0, profiledCpu * 1000 / h - timingCost);
    work["profiled_hours_timing_cost_ms_per_game_hour"] = timingCost;
    work["timed_scope_ns"] = {{"inside", cost.inside}, {"whole", cost.whole}};
    {
        // The same split with the timing cost left in, for comparison.
        const double m0 = ms(t.trainStepShare(t.wallTravellerMovement)), b0 = ms(t.trainStepShare(t.wallBoarding));
        const double r0 = std::max(0.0, ms(double(t.nsTrains)) - m0 - b0), p0 = profiledCpu * 1000 / h;
        work["train_running_share_timing_cost_left_in"] = p0 > 0 ? std::min(1.0, r0 / p0) : 0;
    }
    // The rest: the frame loop and what is not timed.
    work["profiled_hours_ms_per_game_hour_by_subsystem"] = {
        {"train_running", trainRunning},
        {"traveller_movement", movement},
        {"boarding_and_fares", boarding},
        {"renew_passenger", ms(double(t.nsRenewPassenger))},
        {"renew_destination", ms(double(t.nsRenewDestination))},
        {"depart", ms(double(t.nsDepart))},
        {"develop", ms(double(t.nsDevelop))},
        {"accounting", ms(double(t.nsAccounting))},
        {"rest", std::max(0.0, profiledPerHour - timedMs)}};
    work["profiled_hours_cpu_ms_per_game_hour"] = profiledPerHour;
    work["profiled_hours_timed_calls_per_game_hour"] = double(t.hookCalls) / h;
    // Train running's share of the timed hours (without the timing cost),
    // applied to the plain ones.
    const double runningShare = profiledPerHour > 0 ? std::min(1.0, trainRunning / profiledPerHour) : 0;
    work["train_running_share"] = runningShare;
    printFigure(base + "cpu_ms_per_game_hour", perHour, "ms", work);
    printFigure(base + "worst_hour_cpu_ms", worst * 1000, "ms", work);
    printFigure(base + "all_but_train_running_ms_per_game_hour", perHour * (1 - runningShare), "ms", work);

    // Literal against indexed: an indexed stretch, then the same length
    // (or what the time limit allows) with one literal scan switched on.
    const double limit = double(maxSeconds);
    // The nanoseconds of the step a scan runs in.
    auto stepNs = [&](const LiteralSwitch& s) {
        const SimulationTimes& now = world.simulation().times();
        return s.trainStep ? now.nsTrains : now.nsRenewDestination + now.nsDepart + now.nsDevelop;
    };
    world.setTimed(true);
    for (const LiteralSwitch& s : kLiteralSwitches) {
        const int64_t ns0 = stepNs(s);
        const auto [indexedCpu, indexedTicks] = runFor(w, kTicksPerHour, limit);
        if (indexedCpu < 0) return 1;
        const int64_t ns1 = stepNs(s);
        LiteralScans scans;
        s.set(scans);
        Traveler::setLiteral(scans);
        landState().literal = s.land;
        const auto [literalCpu, literalTicks] = runFor(w, indexedTicks, limit);
        const int64_t ns2 = stepNs(s);
        Traveler::setLiteral(false);
        landState().literal = false;
        if (literalCpu < 0) return 1;
        const double indexedPerTick = indexedCpu / double(std::max<int64_t>(indexedTicks, 1));
        const double literalPerTick = literalCpu / double(std::max<int64_t>(literalTicks, 1));
        nlohmann::json lw = work;
        lw["switch"] = s.name;
        lw["indexed_ms_per_game_hour"] = indexedPerTick * double(kTicksPerHour) * 1000;
        lw["literal_ms_per_game_hour"] = literalPerTick * double(kTicksPerHour) * 1000;
        lw["literal_game_minutes"] = double(literalTicks) * 60 / double(kTicksPerHour);
        // The step alone: the train step, or the hourly planning and growth.
        const double stepIndexed = double(ns1 - ns0) / double(std::max<int64_t>(indexedTicks, 1));
        const double stepLiteral = double(ns2 - ns1) / double(std::max<int64_t>(literalTicks, 1));
        lw["step"] = s.trainStep ? "trains_travellers_boarding" : "renew_destination_depart_develop";
        lw["whole_game_ratio"] = indexedPerTick > 0 ? literalPerTick / indexedPerTick : 0;
        // The figure: the step the scan runs in, literal over indexed.
        printFigure(base + "literal_over_indexed." + s.name, stepIndexed > 0 ? stepLiteral / stepIndexed : 0, "ratio", lw);
    }
    with.w.reset();

    // The same railway without trips: nobody is sent, nobody travels.
    World without = build(city.world, false);
    if (!without.ok) return 1;
    for (int64_t k = 0; k < warmed; ++k)
        if (runHour(*without.w) < 0) return 1;
    double railCpu = 0;
    for (int64_t k = 0; k < hours; ++k) {
        const double s = runHour(*without.w);
        if (s < 0) return 1;
        railCpu += s;
    }
    printFigure(base + "railway_only.cpu_ms_per_game_hour", railCpu * 1000 / h, "ms", work);
    printFigure(base + "peak_rss_mb", peakRssMB(), "MB", work);
    return 0;
}

}  // namespace tetsuro::cli
