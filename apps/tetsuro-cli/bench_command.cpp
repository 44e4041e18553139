// tetsuro-cli bench NAME: deterministic reference runs that print one JSON
// line per figure (name, value, unit and the work done). Figures are
// per-unit costs so they compare across noisy machines. Never pass/fail.
#include <chrono>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>

#include "bench_output.h"
#include "bench_map.h"
#include "cli_args.h"
#include "commands.h"
#include "dia_bench.h"
#include "draw2d_bench.h"
#include "map2d_bench.h"
#include "game/game_clock.h"
#include "game/headless_game.h"
#include "rail_bench.h"
#include "sim_bench.h"
#include "station_bench.h"
#include "train_bench.h"
#include "traveller_bench.h"
#include "boarding_bench.h"
#include "develop_bench.h"
#include "city_bench.h"
#include "construct_bench.h"

namespace tetsuro::cli {

namespace {

// Usage text, printed to stdout for --help or -h and to stderr when no benchmark is named. The
// names with their own options (map, sim, city, draw2d, map2d) are listed here too, but their
// option text lives in their own commands.
const char kUsage[] =
    "Usage: tetsuro-cli bench NAME [--steps N]\n"
    "\n"
    "Benchmarks, one JSON line per figure:\n"
    "  frame    frame steps of the empty world through the headless driver\n"
    "  map      terrain grid: conversions, elevations, counter decay, largest map (map --help)\n"
    "  rail     track, sections and signals on random layouts up to 100k pieces\n"
    "  stations mesh index rebuild at 1000 stations / 10^5 meshes, platform look-ups by rail\n"
    "  trains   a 10-car train moved along a 1000-piece line (--steps, default 2000000)\n"
    "  timetables isConnect and searchFirstArrive on 1000 trains of 50-stop loops, 1000 stations\n"
    "  boarding  a stop's boarding and alighting on a generated railway of 100 trains, indexed and literal\n"
    "  travellers moving 32768 groups (literal and scheduled), sharing adds, trip deletion, walking paths\n"
    "  construct proposals (cold and cached) at grid 5 m and 0.1 m among 1k-100k pieces, a commit, a range preview\n"
    "  develop  the city's hourly growth on a 1024x1024 city, building add/remove/lookup and pickers at 100k\n"
    "  city     a generated city with trips at the top speed, against its railway alone (city --help)\n"
    "  draw2d   thick map lines at 1920x1080, cached text at 854x480, first use of a glyph\n"
    "  map2d    the 2D map of a generated city at 1920x1080, both views, bs 1..64 (map2d --help)\n"
    "  sim      generated railways of 1k-100k pieces and 10-1000 trains through the frame cycle (sim --help)\n";

// Pure overhead every later figure sits on: the timer tick, the frame step,
// the simulation step of an empty world and the paint handshake.
int benchFrame(int64_t steps) {
    // Each speed gets a fresh HeadlessGame, so the speed 1 and speed 22 figures share no state.
    // The same step count covers different amounts of game time, which the game_hours work field
    // records.
    for (int speed : {1, 22}) {
        HeadlessGameOptions opt;
        opt.speed = speed;
        HeadlessGame game(opt);
        // If the empty world fails to start, return 1 before printing any figure.
        if (!game.startEmptyGame()) return 1;
        auto& d = game.driver();
        // The warm-up steps run before clock0 and t0 are read, so they count neither in the time
        // nor in game_hours.
        for (int i = 0; i < 1000; ++i) d.step();  // warm up
        // The game clock before the timed loop; the difference after it, divided by kTicksPerHour,
        // gives the game hours the timed steps covered.
        const int64_t clock0 = game.canvas().clock();
        const auto t0 = std::chrono::steady_clock::now();
        for (int64_t i = 0; i < steps; ++i) d.step();
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        nlohmann::json work{{"steps", steps},
                            {"speed", speed},
                            {"game_hours", double(game.canvas().clock() - clock0) / kTicksPerHour}};
        // The two figures are reciprocals of the same measurement: 2000000 steps in 0.5 s give
        // 4000000 steps/s and 250 ns/step.
        printFigure("frame.steps_per_second.speed" + std::to_string(speed), steps / s, "steps/s", work);
        printFigure("frame.ns_per_step.speed" + std::to_string(speed), s * 1e9 / steps, "ns/step", work);
    }
    return 0;
}

// Exit codes: 0 for help, 2 for usage errors, otherwise whatever the chosen benchmark returns.
int runBench(std::span<const char* const> args) {
    // Only the first argument is checked for help. An empty argument list is a usage error (2),
    // while an explicit --help is a success (0).
    if (args.empty() || std::string_view(args[0]) == "--help" || std::string_view(args[0]) == "-h") {
        std::fputs(kUsage, args.empty() ? stderr : stdout);
        return args.empty() ? 2 : 0;
    }
    std::string_view name = args[0];
    // These five parse the arguments after the name themselves, so --steps is not read here for
    // them.
    if (name == "map") return benchMap(args.subspan(1));
    if (name == "sim") return benchSim(args.subspan(1));
    if (name == "city") return benchCity(args.subspan(1));
    if (name == "draw2d") return benchDraw2d(args.subspan(1), printFigure);
    if (name == "map2d") return benchMap2d(args.subspan(1), printFigure);
    // Every other benchmark shares this parser. Options are read before the name is checked, so
    // "bench bogus --x" reports the option, not the name.
    ArgReader r("bench", args.subspan(1));
    int64_t steps = 2000000;
    while (!r.done()) {
        std::string_view a = r.next();
        if (a == "--steps") {
            // --steps must lie in 1..2^40. A rejected value ends the command with 2.
            if (!r.intValue(a, 1, int64_t(1) << 40, steps)) return 2;
        } else {
            r.error("unknown option '" + std::string(a) + "'");
            return 2;
        }
    }
    // Only frame and trains use steps; the others accept --steps and ignore it.
    if (name == "frame") return benchFrame(steps);
    if (name == "rail") return benchRail(printFigure);
    if (name == "trains") return benchTrains(printFigure, steps);
    if (name == "stations") return benchStations(printFigure);
    if (name == "timetables") return benchTimetables(printFigure);
    if (name == "travellers") return benchTravellers(printFigure);
    if (name == "boarding") return benchBoarding(printFigure);
    if (name == "develop") return benchDevelop(printFigure);
    if (name == "construct") return benchConstruct(printFigure);
    // %.*s with an explicit length, because a string_view need not end in a null character.
    std::fprintf(stderr, "tetsuro-cli bench: unknown benchmark '%.*s' (try --help)\n", int(name.size()), name.data());
    return 2;
}

}  // namespace

// The extern declaration gives this namespace-scope const object external linkage, which it would
// otherwise lack, so other files can refer to it.
extern const Command kBenchCommand;
const Command kBenchCommand{"bench", "run a benchmark and print its figures as JSON lines", runBench};

}  // namespace tetsuro::cli
