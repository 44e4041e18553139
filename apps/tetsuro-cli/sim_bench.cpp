/*
 * Benchmarks the train running on generated railways. benchSim reads the options and builds a grid
 * of railway sizes by train counts, skipping any case whose train count exceeds what the generator
 * says fits, and calls runCase for each remaining case. runCase generates a railway, builds it
 * into a headless world at speed kSpeed, runs one warm-up hour, then alternates plain and profiled
 * hours through runHour. Each hour's figures are summed into a Pass, one each for warm-up, plain
 * and profiled. Every figure is then printed with the same JSON `work` object describing the case.
 */
#include "sim_bench.h"

#include <chrono>
#include <cmath>
#include <ctime>
#include <cstdio>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "cli_args.h"
#include "game/game_clock.h"
#include "game/headless_game.h"
#include "game/slots.h"
#include "rail/heisoku.h"
#include "trains/train_running.h"
#include "world/headless_world.h"
#include "world/network_generator.h"
#include "world/railway_generator.h"
#include "world/world_file.h"
#include "support/process_memory.h"
#include "tetsuro_version.h"

namespace tetsuro::cli {

namespace {

// Printed to stdout by --help. The defaults it lists are the ones benchSim sets in its grid.
const char kUsage[] =
    "Usage: tetsuro-cli bench sim [--layout rings|network|congested] [--pieces N] [--trains T]\n"
    "                             [--hours H] [--max-seconds S] [--seed S] [--literal] [--quick]\n"
    "\n"
    "Generated railways run through the frame cycle at speed\n"
    "22, painting into no surface. After a first game hour to get the trains going,\n"
    "each case runs H game hours as they are and H with the running's profiling on\n"
    "(for the breakdown), hour by hour in turns. Figures are per game day or hour\n"
    "of the plain hours; times are wall times (work.cpu_s has the processor time).\n"
    "\n"
    "  --layout L       rings (default): rings of double track, a station every few\n"
    "                   pieces, 8-car trains stopping 10 s at every platform;\n"
    "                   network: double-track lines with block signals, stations 1-4 km\n"
    "                   apart, passing loops on switches with slot rules, branches\n"
    "                   joined at junctions with a terminus where trains turn back,\n"
    "                   platforms too short for the 10-car expresses, mixed dwell\n"
    "                   codes and stock\n"
    "                   (default 1000 and 10000 pieces);\n"
    "                   congested: the rings at 5000 pieces x 1000 trains, where trains queue\n"
    "  --pieces N       only this railway size (default: 1000, 10000 and 100000)\n"
    "  --trains T       only this many trains (default: 10, 100 and 1000)\n"
    "  --hours H        game hours per pass, 1..240 (default 24)\n"
    "  --max-seconds S  end a case early, at a whole hour, once its plain and profiled\n"
    "                   hours took S seconds of wall time together (default 60; 0: never)\n"
    "  --seed S         the railway generator's seed (default 1)\n"
    "  --literal        the literal stepper (every train moved at every step)\n"
    "  --quick          only the small cases: 1000 and 10000 pieces x 10 and 100 trains\n"
    "\n"
    "Cases with more trains than the railway has room for are skipped. Every figure's\n"
    "work names the build type and whether link-time optimisation is on.\n";

// Congested uses the same generator as Rings (only Network calls generateNetwork); it differs only
// in the case grid benchSim picks for it.
enum class Layout { Rings, Network, Congested };

// Any value other than Network or Congested is named "rings". The name feeds the figure names and
// the work object.
const char* layoutName(Layout l) { return l == Layout::Network ? "network" : l == Layout::Congested ? "congested" : "rings"; }


// The same value goes into the game options, the speed slot after the build, and the work object,
// so the reported speed is the one that ran.
constexpr int kSpeed = 22;

// Totals over every hour given to runHour with this Pass. Each field grows only on hours that
// succeed, except the two times, which grow before the checks.
struct Pass {
    double seconds = 0;     // wall
    double cpuSeconds = 0;  // the process's processor time (the machine may be shared)
    int64_t hours = 0;
    RunningStats stats;
    int64_t frameSteps = 0;
    int64_t paints = 0;
};

// Adds b into a field by field, and byKind element by element. A RunningStats field not listed
// here is left out of the pass totals.
void add(RunningStats& a, const RunningStats& b) {
    a.calls += b.calls;
    a.steps += b.steps;
    a.trainSteps += b.trainSteps;
    a.events += b.events;
    a.plainJoints += b.plainJoints;
    for (size_t k = 0; k < std::size(a.byKind); ++k) a.byKind[k] += b.byKind[k];
    a.trainTicks += b.trainTicks;
    a.heldTicks += b.heldTicks;
    a.nsStepChoice += b.nsStepChoice;
    a.nsRunning += b.nsRunning;
    a.nsEvents += b.nsEvents;
    a.nsCosts += b.nsCosts;
}

// One game hour through the frame cycle, as `simulate` runs it, added to
// `pass`. False (with a message) when the clock stopped or the game
// reported an error.
bool runHour(HeadlessWorld& w, bool profiling, Pass& pass) {
    HeadlessGame& game = w.game();
    TrainRunner& runner = w.world().runner();
    // The runner's stats are reset at the start of each hour, so runner.stats() afterwards covers
    // only this hour before it is added to the pass.
    runner.resetStats();
    runner.setProfiling(profiling);
    // The driver counters and the message list are cumulative over the game, so baselines are
    // taken here and only the differences are credited to the pass.
    const int64_t steps0 = game.driver().steps(), paints0 = game.driver().paints();
    const size_t messages0 = game.host().messages.size();
    // std::clock gives processor time of the whole process; the steady clock gives wall time. Both
    // bracket only runTicks.
    const std::clock_t c0 = std::clock();
    const auto t0 = std::chrono::steady_clock::now();
    const bool ok = game.runTicks(kTicksPerHour, 100000);
    pass.seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    pass.cpuSeconds += double(std::clock() - c0) / CLOCKS_PER_SEC;
    // Profiling is switched off before any return, so a failed profiled hour does not leave it on
    // for the next caller.
    runner.setProfiling(false);
    if (!ok) {
        std::fprintf(stderr, "tetsuro-cli bench sim: the clock stopped at %lld\n",
                     static_cast<long long>(game.canvas().clock()));
        return false;
    }
    // Any message the host gained during the hour counts as a failure; only the last one is
    // printed.
    if (game.host().messages.size() > messages0) {
        std::fprintf(stderr, "tetsuro-cli bench sim: the game reported: %s\n", game.host().messages.back().c_str());
        return false;
    }
    // Reached only on success, so a failed hour adds its times but no counts or hours.
    add(pass.stats, runner.stats());
    pass.frameSteps += game.driver().steps() - steps0;
    pass.paints += game.driver().paints() - paints0;
    ++pass.hours;
    return true;
}

// Whole thousands get a k suffix: 10000 gives "10k", 1500 stays "1500".
std::string sizeLabel(int64_t n) { return n % 1000 == 0 ? std::to_string(n / 1000) + "k" : std::to_string(n); }

// NaN prints as null: a figure the run gave nothing to measure by.
double ratio(double a, double b) { return b > 0 ? a / b : std::numeric_limits<double>::quiet_NaN(); }

int runCase(Layout layout, int64_t pieces, int64_t trains, int64_t hours, int64_t seed, bool literal,
            double maxSeconds) {
    // The sizes are narrowed to 32 bits; benchSim's ranges (pieces up to 300000, trains up to
    // 1000) keep them in range.
    const RailwayRequest request{int32_t(pieces), int32_t(trains), uint64_t(seed)};
    const GeneratedRailway g = layout == Layout::Network ? generateNetwork(request) : generateRailway(request);
    if (!g.ok) {
        std::fprintf(stderr, "tetsuro-cli bench sim: %s\n", g.error.c_str());
        return 1;
    }
    HeadlessGameOptions opt;
    opt.speed = kSpeed;
    HeadlessWorld w(opt);
    // Build time covers only buildWorld, not railway generation.
    const auto b0 = std::chrono::steady_clock::now();
    const WorldBuildResult built = buildWorld(w, g.world);
    const double buildSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - b0).count();
    if (!built.ok) {
        std::fprintf(stderr, "tetsuro-cli bench sim: the generated railway did not build: %s\n", built.error.c_str());
        return 1;
    }
    // A refused build-time action (a signal not set, a train not placed)
    // would measure another railway than the one asked for.
    for (const ActionOutcome& a : built.actions) {
        if (a.result.ok) continue;
        std::fprintf(stderr, "tetsuro-cli bench sim: the generated railway's action was refused: %s %s\n",
                     a.command.c_str(), a.argsJson.c_str());
        return 1;
    }
    // The speed slot is set after the build, so whatever the build left there is replaced by
    // kSpeed before the first hour.
    w.canvas().slots().m_sba[SBA_GAME_SPEED] = int8_t(kSpeed);
    TrainRunner& runner = w.world().runner();
    // Without --literal the runner's stepper is left as built; the work object reports it as lazy
    // when literal() is false.
    if (literal) runner.setLiteral(true);

    // An hour for the trains to leave their starting platforms and spread
    // out, then plain and profiled hours by turns, so that both see the
    // same part of the day.
    Pass warmUp, plain, profiled;
    // The warm-up pass is discarded; none of its figures are printed.
    if (!runHour(w, false, warmUp)) return 1;
    bool capped = false;
    for (int64_t h = 0; h < hours; ++h) {
        if (!runHour(w, false, plain) || !runHour(w, true, profiled)) return 1;
        // Checked after each plain and profiled pair, and only when another pair remains. With
        // --hours 24 and 60 s, a pair ending at 61 s total after the fifth hour stops with 5 plain
        // hours, and the last hour never sets capped.
        if (maxSeconds > 0 && plain.seconds + profiled.seconds > maxSeconds && h + 1 < hours) {
            capped = true;
            break;
        }
    }
    if (capped)
        std::fprintf(stderr, "bench sim: %lld pieces x %lld trains stopped after %lld of %lld game hours (--max-seconds)\n",
                     static_cast<long long>(pieces), static_cast<long long>(trains),
                     static_cast<long long>(plain.hours), static_cast<long long>(hours));

    // Every rate below comes from the plain hours only; the profiled pass feeds only the shares
    // and the slowdown.
    const RunningStats& s = plain.stats;
    const double hoursRun = double(plain.hours);
    // At least one plain hour has run when this is reached, so days is positive. For example, 24
    // hours make 1 day, so per-day figures equal the totals.
    const double days = hoursRun / 24.0;
    // The same object goes with every figure of this case. peak_rss_mb is read now, so it includes
    // the build and every pass so far.
    const nlohmann::json work{{"layout", layoutName(layout)},
                              {"build", TETSURO_BUILD_TYPE},
                              {"lto", TETSURO_LTO != 0},
                              {"pieces", built.summary.pieces},
                              {"trains", built.summary.trainsPlaced},
                              {"rings", g.rings},
                              {"stations", built.summary.stations},
                              {"platforms", built.summary.platforms},
                              {"sections", Heisoku::count()},
                              {"stepper", runner.literal() ? "literal" : "lazy"},
                              {"speed", kSpeed},
                              {"game_hours", plain.hours},
                              {"capped", capped},
                              {"seed", seed},
                              {"calls", s.calls},
                              {"steps", s.steps},
                              {"train_steps", s.trainSteps},
                              {"events", s.events},
                              {"held_share", ratio(double(s.heldTicks), double(s.trainTicks))},
                              {"peak_rss_mb", peakRssMB()},
                              {"frame_steps", plain.frameSteps},
                              {"paints", plain.paints},
                              {"wall_s", plain.seconds},
                              {"cpu_s", plain.cpuSeconds},
                              {"profiled_wall_s", profiled.seconds},
                              {"profiled_cpu_s", profiled.cpuSeconds}};
    // Rings figures carry no layout part: 10000 pieces with 100 trains give "sim.10k.100t." for
    // rings and "sim.network.10k.100t." for network.
    const std::string base = std::string("sim.") + (layout == Layout::Rings ? "" : std::string(layoutName(layout)) + ".") +
                             sizeLabel(pieces) + "." + std::to_string(trains) + "t.";
    printFigure(base + "build_s", buildSeconds, "s", work);
    printFigure(base + "steps_per_day", double(s.steps) / days, "steps/day", work);
    printFigure(base + "ns_per_train_step", ratio(plain.seconds * 1e9, double(s.trainSteps)), "ns/train step", work);
    printFigure(base + "ms_per_game_hour", plain.seconds * 1e3 / hoursRun, "ms/game hour", work);
    printFigure(base + "game_days_per_s", ratio(days, plain.seconds), "game days/s", work);
    printFigure(base + "events_per_day", double(s.events) / days, "events/day", work);
    // One figure per running event kind, named after the kind.
    for (size_t k = 0; k < std::size(s.byKind); ++k)
        printFigure(base + "events_per_day." + runningEventName(RunningEventKind(k)), double(s.byKind[k]) / days,
                    "events/day", work);
    // Rail ends the lazy stepper ran across inside a step (each one an
    // event of the literal stepper's).
    printFigure(base + "plain_joints_per_day", double(s.plainJoints) / days, "rail ends/day", work);
    printFigure(base + "train_steps_per_day", double(s.trainSteps) / days, "train steps/day", work);
    printFigure(base + "held_share", ratio(double(s.heldTicks), double(s.trainTicks)), "fraction", work);
    printFigure(base + "peak_rss_mb", peakRssMB(), "MB", work);
    // Where the time of the profiled hours went (the rest is the frame
    // cycle and the hourly work), and what taking the times cost. The
    // runner settles the costs inside its running loop, so their share is
    // also part of running's.
    const RunningStats& p = profiled.stats;
    // The shares are fractions of the profiled hours' wall time in nanoseconds. Time outside the
    // four profiled parts is not printed.
    const double ns = profiled.seconds * 1e9;
    printFigure(base + "share.step_choice", ratio(double(p.nsStepChoice), ns), "fraction", work);
    printFigure(base + "share.running", ratio(double(p.nsRunning), ns), "fraction", work);
    printFigure(base + "share.events", ratio(double(p.nsEvents), ns), "fraction", work);
    printFigure(base + "share.costs", ratio(double(p.nsCosts), ns), "fraction", work);
    // The profiled wall time over the plain one, for the same number of hours unless a failure
    // stopped the run early.
    printFigure(base + "profiling_slowdown", ratio(profiled.seconds, plain.seconds), "x", work);
    return 0;
}

}  // namespace

// Returns 0 when at least one case ran and all succeeded, 2 for a usage error, or the first
// failing case's code.
int benchSim(std::span<const char* const> args) {
    ArgReader r("bench sim", args);
    // -1 for pieces and trains means the option was not given, so the layout's default sizes
    // apply.
    int64_t pieces = -1, trains = -1, hours = 24, seed = 1, maxSeconds = 60;
    bool literal = false, quick = false;
    Layout layout = Layout::Rings;
    while (!r.done()) {
        std::string_view a = r.next();
        bool ok = true;
        if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (a == "--layout") {
            // A --layout with nothing after it reads as an empty value and falls to the error.
            const std::string_view v = r.done() ? std::string_view() : r.next();
            if (v == "rings") layout = Layout::Rings;
            else if (v == "network") layout = Layout::Network;
            else if (v == "congested") layout = Layout::Congested;
            else {
                r.error("--layout takes rings, network or congested");
                return 2;
            }
        } else if (a == "--pieces") ok = r.intValue(a, kMinRailwayPieces, 300000, pieces);
        else if (a == "--trains") ok = r.intValue(a, 0, 1000, trains);
        else if (a == "--hours") ok = r.intValue(a, 1, 240, hours);
        else if (a == "--seed") ok = r.intValue(a, 0, INT64_MAX, seed);
        else if (a == "--max-seconds") ok = r.intValue(a, 0, 1000000, maxSeconds);
        else if (a == "--literal") literal = true;
        else if (a == "--quick") quick = true;
        else {
            r.error("unknown option '" + std::string(a) + "' (try --help)");
            return 2;
        }
        if (!ok) return 2;
    }
    // Overrides apply in order: quick or full grid, network's smaller full grid, congested's
    // single case, then explicit --pieces and --trains. For example, --layout congested --trains
    // 500 runs 5000 pieces x 500 trains.
    std::vector<int64_t> sizes = quick ? std::vector<int64_t>{1000, 10000} : std::vector<int64_t>{1000, 10000, 100000};
    std::vector<int64_t> counts = quick ? std::vector<int64_t>{10, 100} : std::vector<int64_t>{10, 100, 1000};
    if (layout == Layout::Network && !quick) sizes = {1000, 10000};
    if (layout == Layout::Congested) sizes = {5000}, counts = {1000};
    if (pieces >= 0) sizes = {pieces};
    if (trains >= 0) counts = {trains};
    int cases = 0;
    for (int64_t n : sizes) {
        for (int64_t t : counts) {
            // The network's capacity depends on the seed as well as the size; the rings' capacity
            // depends only on the size.
            const int32_t fit = layout == Layout::Network ? maxNetworkTrains(int32_t(n), uint64_t(seed))
                                                          : maxRailwayTrains(int32_t(n));
            if (t > fit) {
                std::fprintf(stderr, "bench sim: skipped %lld pieces x %lld trains (at most %d fit)\n",
                             static_cast<long long>(n), static_cast<long long>(t), fit);
                continue;
            }
            // The first failing case ends the whole run with its code; later cases are not tried.
            if (const int rc = runCase(layout, n, t, hours, seed, literal, double(maxSeconds)); rc != 0) return rc;
            ++cases;
        }
    }
    // Asking only for cases that do not fit is a failed run, not an empty one.
    return cases > 0 ? 0 : 1;
}

}  // namespace tetsuro::cli
