// tetsuro-cli simulate: run a game headless for a number of game hours.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <algorithm>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <system_error>
#include <tuple>

#include "support/atomic_file.h"

#include "cli_args.h"
#include "cli_output.h"
#include "commands.h"
#include "game/game_clock.h"
#include "game/headless_game.h"
#include "game/slot_validator.h"
#include "trains/train_queries.h"
#include "trains/train_store.h"
#include "world/event_log.h"
#include "world/headless_world.h"
#include "world/timed_actions.h"
#include "world/world_file.h"
#include "world/traveller_events.h"
#include "passengers/traveller_invariants.h"
#include "rail/rail_invariants.h"
#include "trains/station_invariants.h"
#include "trains/train_invariants.h"
#include "traveller_report.h"
#include "city_report.h"
#include "land/city_invariants.h"
#include "world/land_events.h"
#include "world/trip_events.h"

namespace tetsuro::cli {

namespace {

// The whole message, including the prefix text from the caller, is passed through oneLineMessage
// so each failure prints as one stderr line.
void failLine(const std::string& what) { std::fprintf(stderr, "tetsuro-cli simulate: %s\n", oneLineMessage(what).c_str()); }

// Printed to stdout by --help with exit 0. The ranges listed match the intValue bounds in
// runSimulate.
const char kUsage[] =
    "Usage: tetsuro-cli simulate --hours N [--speed S] [--time-scale K] [--fps F] [--seed S] [--map RxC]\n"
    "                            [--world FILE.json [--events FILE.jsonl [--traveller-events] [--plan-events]]]\n"
    "                            [--report FILE.json] [--check]\n"
    "\n"
    "Starts a blank free game in play and runs it headless for N game hours on a\n"
    "virtual clock, then prints the clock, the date, the cash and a checksum of\n"
    "the game state; the books (day, month and term accounts, tax due) close as\n"
    "the calendar passes. The same options always give the same result, whatever\n"
    "the frame rate.\n"
    "\n"
    "  --hours N        game hours to run (1..1000000)\n"
    "  --speed S        game speed exponent, max(K-4,-1)..22 (default: K)\n"
    "  --time-scale K   time scale 1..6 for 1/1..1/32 (default 5)\n"
    "  --fps F          frame rate 15, 30 or 60 (default 60)\n"
    "  --seed S         seed of the game's random source (default 1)\n"
    "  --map RxC        size of the blank free-game map in meshes (default 256x256)\n"
    "  --world FILE     start from a world file (docs/world-files.md) instead of\n"
    "                   the blank map; its time scale wins over --time-scale,\n"
    "                   and --map is not allowed with it\n"
    "  --events FILE    with --world: write every arrival, departure, train taken\n"
    "                   off the track and action result as JSON Lines\n"
    "                   (docs/world-files.md);\n"
    "                   the file appears only when the run succeeds\n"
    "  --traveller-events  with --events: also write each group's set_out, wait,\n"
    "                   join and reach, at the exact tick it happened\n"
    "  --plan-events    with --events: also write a plan line for every planning\n"
    "                   of a new trip (block, list, position, start, goal, outcome)\n"
    "  --report FILE    also write the result as JSON\n"
    "  --check          check every invariant of the game after each game hour;\n"
    "                   exit 3 naming the first one broken\n";

// The month is stored from zero and printed from one. 96 bytes leave room for a four-digit-plus
// year and the game year.
std::string formatDate(int64_t clock) {
    GameDateTime t = clockToDateTime(clock);
    char buf[96];
    std::snprintf(buf, sizeof buf, "%04lld-%02d-%02d %02d:%02d:%02d.%03d (year %lld)", (long long)t.year,
                  t.month + 1, t.day, t.hour, t.minute, t.second, t.millisecond, (long long)t.gameYear());
    return buf;
}

// The books as the fund window and the year-end panels hold them.
nlohmann::json financeReport(const GameSlots& s, int capitalState) {
    // period(base) reads six consecutive entries of m_sdwa from base: day, month, year, and the
    // previous day, month and year. The income and expense groups each rely on that layout.
    const auto& la = s.m_la;
    const auto& c = s.m_sdwa;
    auto period = [&](int base) {
        return nlohmann::json{{"day", c[size_t(base)]},           {"month", c[size_t(base + 1)]},
                              {"year", c[size_t(base + 2)]},      {"prev_day", c[size_t(base + 3)]},
                              {"prev_month", c[size_t(base + 4)]}, {"prev_year", c[size_t(base + 5)]}};
    };
    return nlohmann::json{
        {"fund", la[LA_FUND]},
        {"assets", {{"train", la[LA_ASSET_TRAIN]},
                    {"station", la[LA_ASSET_STATION_M]},
                    {"land", la[LA_ASSET_LAND_M]},
                    {"track", la[LA_ASSET_TRACK_M]}}},
        {"gain", la[LA_GAIN]},
        {"loss", la[LA_LOSS]},
        {"tax_due", la[LA_TAX_DUE]},
        {"loss_carried", la[LA_LOSS_CARRIED]},
        {"capital_state", capitalState},
        {"income", period(SDWA_INCOME_DAY)},
        {"expense", period(SDWA_EXPENSE_DAY)},
    };
}

// Every bought train by number, where it stands and what the log saw of it.
nlohmann::json trainsReport(const EventLog& log) {
    // Keyed by train number so the array comes out in number order. If two valid trains shared a
    // number, the higher index would win.
    std::map<int32_t, int32_t> byNumber;
    for (int32_t ti = 0; ti < Train::size(); ++ti)
        if (Train::isValid(ti)) byNumber[Train::m_n[size_t(ti)]] = ti;
    nlohmann::json a = nlohmann::json::array();
    for (const auto& [number, ti] : byNumber) {
        const size_t i = size_t(ti);
        const bool placed = Train::isPlaced(ti);
        // The log's counts are looked up by train number, not by index.
        const TrainEventCounts c = log.countsOf(number);
        nlohmann::json t{{"number", number},
                         {"name", Train::getName(ti).toUtf8()},
                         {"type", Train::m_Typ[i]},
                         {"cars", Train::carCount(ti)},
                         {"placed", placed},
                         {"arrivals", c.arrivals},
                         {"departures", c.departures},
                         {"taken_off", c.takenOff},
                         // Income in the fund's unit (kept in 1/10000).
                         {"income_day", Train::m_IncomeD[i] / 10000},
                         {"income_month", Train::m_IncomeM[i] / 10000},
                         {"income_year", Train::m_IncomeY[i] / 10000},
                         {"riders", Train::getTakeP(ti)}};
        // Position, speed and phase are written only for placed trains; an unplaced train's entry
        // lacks these keys.
        if (placed) {
            t["head_rail"] = Train::getRI(ti, 0);
            t["speed"] = Train::m_SP[i];
            t["phase"] = Train::m_ac[i];
        }
        a.push_back(std::move(t));
    }
    return a;
}

// Two spellings of one file ("out.json", "./out.json", a link to it).
// The first broken invariant of any subsystem, or empty.
std::string firstViolation(World& w) {
    // The checks take no world argument; they run while the scope returned by activate is held,
    // until the function returns.
    auto scope = w.activate();
    // The unary plus turns each captureless lambda into a plain function pointer, so the list has
    // one element type. The order rail, station, train, traveller, city decides which violation is
    // reported when several are broken.
    for (auto check : {+[] { return checkRailInvariants(); }, +[] { return checkStationInvariants(); },
                       +[] { return Train::checkTrainInvariants(); }, +[] { return checkTravellerInvariants(); },
                       +[] { return checkCityInvariants(); }}) {
        const std::vector<std::string> v = check();
        if (!v.empty()) return v.front();
    }
    return {};
}

bool samePath(const std::string& a, const std::string& b) {
    namespace fs = std::filesystem;
    std::error_code e;
    // The same error code serves all four filesystem calls. When it is set at the end, the two
    // paths are compared as the strings given.
    auto full = [&e](const std::string& p) { return fs::weakly_canonical(fs::absolute(p, e), e); };
    const fs::path ca = full(a), cb = full(b);
    return e ? a == b : ca == cb;
}

int runSimulate(std::span<const char* const> args) {
    ArgReader r("simulate", args);
    // hours -1 marks a missing --hours. speed -100 is outside the accepted -1..22, so it marks
    // "not given" and is later replaced by the time scale.
    int64_t hours = -1, speed = -100, timeScale = 5, fps = 60, seed = 1, mapRows = 256, mapCols = 256;
    std::string report, worldFile, eventsFile;
    bool mapGiven = false, timeScaleGiven = false, reportGiven = false, eventsGiven = false;
    bool check = false, travellerEvents = false, planEvents = false;
    while (!r.done()) {
        std::string_view a = r.next();
        bool ok = true;
        if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (a == "--hours") ok = r.intValue(a, 1, 1000000, hours);
        else if (a == "--speed") ok = r.intValue(a, -1, 22, speed);
        else if (a == "--time-scale") ok = r.intValue(a, 1, 6, timeScale), timeScaleGiven = true;
        else if (a == "--world") ok = r.value(a, worldFile);
        else if (a == "--fps") ok = r.intValue(a, 15, 60, fps);
        else if (a == "--seed") ok = r.intValue(a, INT32_MIN, INT32_MAX, seed);
        else if (a == "--report") ok = r.value(a, report), reportGiven = true;
        else if (a == "--events") ok = r.value(a, eventsFile), eventsGiven = true;
        else if (a == "--check") check = true;
        else if (a == "--traveller-events") travellerEvents = true;
        else if (a == "--plan-events") planEvents = true;
        else if (a == "--map") {
            std::string v;
            ok = r.value(a, v);
            // The value is split at the first 'x'. "128x64" gives 128 rows and 64 columns; "128"
            // has no 'x' and is refused. When reading the value failed, v is empty, the check is
            // skipped and the loop returns 2.
            const size_t x = v.find('x');
            auto rows = x == std::string::npos ? std::nullopt : parseInt64(std::string_view(v).substr(0, x));
            auto cols = x == std::string::npos ? std::nullopt : parseInt64(std::string_view(v).substr(x + 1));
            if (ok && (!rows || !cols || *rows < 1 || *cols < 1 || *rows > 32767 || *cols > 32767)) {
                r.error("--map '" + v + "' is not ROWSxCOLUMNS with sides 1..32767");
                return 2;
            }
            if (ok) mapRows = *rows, mapCols = *cols, mapGiven = true;
        }
        else {
            r.error("unknown option '" + std::string(a) + "' (try --help)");
            return 2;
        }
        if (!ok) return 2;
    }
    // Every usage error is found before any file is read or written.
    if (hours < 0) {
        r.error("--hours is required (try --help)");
        return 2;
    }
    if (!isLegalFps(int(fps))) {
        r.error("--fps must be 15, 30 or 60");
        return 2;
    }
    // Catches --report or --events given an empty file name; an absent option leaves its flag
    // false.
    for (auto [given, name, value] : {std::tuple{reportGiven, "--report", &report}, std::tuple{eventsGiven, "--events", &eventsFile}})
        if (given && value->empty()) {
            r.error(std::string(name) + " needs a file name");
            return 2;
        }
    // An empty worldFile with "--world" among the arguments means the option was given an empty
    // name.
    if (worldFile.empty() && std::find(args.begin(), args.end(), std::string_view("--world")) != args.end()) {
        r.error("--world needs a file name");
        return 2;
    }
    // A world file supplies its own map and time scale, so either option beside it is a usage
    // error.
    if (!worldFile.empty() && (mapGiven || timeScaleGiven)) {
        r.error("--map and --time-scale come from the world file with --world");
        return 2;
    }
    if (!eventsFile.empty() && worldFile.empty()) {
        r.error("--events needs --world (a blank map has no trains)");
        return 2;
    }
    if (travellerEvents && eventsFile.empty()) {
        r.error("--traveller-events needs --events");
        return 2;
    }
    if (planEvents && eventsFile.empty()) {
        r.error("--plan-events needs --events");
        return 2;
    }
    // Outputs are compared after resolving them, so "out.json" and "./out.json" count as the same
    // file.
    if (!eventsFile.empty() && !report.empty() && samePath(eventsFile, report)) {
        r.error("--events and --report name the same file");
        return 2;
    }
    for (const std::string* out : {&eventsFile, &report})
        if (!out->empty() && !worldFile.empty() && samePath(*out, worldFile)) {
            r.error((out == &report ? "--report" : "--events") + std::string(" names the --world file"));
            return 2;
        }
    // Without a world file the time scale is known now; with one, only once
    // the file is read.
    auto speedFits = [&] {
        // Fills in the default speed on first call, so a speed from --speed is kept and an absent
        // one becomes the time scale. The lowest allowed speed is checked against the time scale
        // known at the time of the call.
        if (speed == -100) speed = timeScale;
        if (speed >= minGameSpeed(int(timeScale))) return true;
        r.error("--speed " + std::to_string(speed) + " is below the lowest speed " +
                std::to_string(minGameSpeed(int(timeScale))) + " of time scale " + std::to_string(timeScale));
        return false;
    };
    // Without a world file the check runs now; with one it waits for the file's time scale below.
    if (worldFile.empty() && !speedFits()) return 2;

    // Outputs are opened before the run, so that a file that cannot be
    // written costs no simulation; they replace their targets together, and
    // only once the run has succeeded.
    std::unique_ptr<EventFile> events;
    if (!eventsFile.empty()) {
        events = std::make_unique<EventFile>(eventsFile);
        if (!events->ok()) {
            failLine("cannot write the events file: " + events->error());
            return 1;
        }
    }
    std::unique_ptr<AtomicFileWriter> reportOut;
    if (!report.empty()) {
        reportOut = std::make_unique<AtomicFileWriter>(report);
        if (!reportOut->ok()) {
            failLine("cannot write the report: " + reportOut->error());
            return 1;
        }
    }

    // The world file's time scale decides the lowest speed.
    WorldSpec desc;
    if (!worldFile.empty()) {
        const WorldParseResult parsed = parseWorldFileAt(worldFile);
        if (!parsed.ok) {
            failLine(oneLineMessage(worldFile) + ": " + parsed.error);
            return 1;
        }
        desc = parsed.desc;
        // The file's time scale replaces the default of 5, since --time-scale was refused with
        // --world.
        timeScale = desc.timeScale;
        if (!speedFits()) return 2;
    }

    // The log outlives the world, which points at it while the game runs.
    EventLog log;
    // Every running event the log receives is also written to the events file as it happens.
    if (events) log.setSink([&events](const RunEvent& e) { events->write(e); });

    HeadlessGameOptions opt;
    opt.fps = int(fps);
    opt.speed = int(speed);
    opt.seed = int32_t(seed);
    // A world file is built whole into a fresh world before anything runs.
    std::unique_ptr<HeadlessWorld> staged;
    WorldBuildResult built;
    if (!worldFile.empty()) {
        // On failure buildWorldStaged returns null and leaves the reason in built.error.
        staged = buildWorldStaged(desc, opt, built);
        if (!staged) {
            failLine(oneLineMessage(worldFile) + ": " + built.error);
            return 1;
        }
    } else {
        staged = std::make_unique<HeadlessWorld>(opt);
    }
    HeadlessWorld& world = *staged;
    world.world().makeCurrent();
    HeadlessGame& game = world.game();
    if (!worldFile.empty()) {
        // A built world keeps its time scale, and only the speed slot is set. A blank game is
        // started first, so the time-scale and speed slots written next replace what the start
        // left, and initTimeScale then applies them.
        game.canvas().slots().m_sba[SBA_GAME_SPEED] = int8_t(speed);
        if (events)
            for (const ActionOutcome& o : built.actions) events->writeLine(actionJsonLine(o));
    } else {
        if (!world.startFreeGame(int(mapRows), int(mapCols))) {
            failLine("the game did not start (map " + std::to_string(mapRows) + "x" + std::to_string(mapCols) + ")");
            return 1;
        }
        game.canvas().slots().m_sba[SBA_TIME_SCALE] = int8_t(timeScale);
        game.canvas().slots().m_sba[SBA_GAME_SPEED] = int8_t(speed);
        game.canvas().initTimeScale();
    }

    world.world().addRunningObserver(&log);
    // These logs are declared after the world and so are destroyed before it. The observers are
    // cleared right after the run so the world keeps no pointer to them. Their sinks dereference
    // events but are attached only when events exists.
    TravellerEventLog travellerLog([&events](const std::string& line) { events->writeLine(line); });
    if (events && travellerEvents) world.world().setTravellerObserver(&travellerLog);
    LandEventLog landLog(world.world().context(), [&events](const std::string& line) { events->writeLine(line); });
    if (events) world.world().setLandObserver(&landLog);
    TripEventLog tripLog(world.world().context(), planEvents, [&events](const std::string& line) { events->writeLine(line); });
    if (events) world.world().setTripObserver(&tripLog);
    std::string violation;

    const int64_t start = game.canvas().clock();
    // Target tick count for the run; the failure message below compares the clock against start
    // plus this.
    const int64_t ticks = hours * kTicksPerHour;
    // Ticks per frame step at this speed, at least a quarter tick; plenty of
    // room for the hour pieces and the paint handshake.
    const int64_t perFrame4 = (60 / fps) * (speed >= 1 ? (int64_t(4) << (speed - 1)) : (speed == 0 ? 2 : 1));
    // Three times the frame steps the run should need, plus 1000. At 60 fps and speed 1, perFrame4
    // is 4 and this is (ticks + 1) * 3 + 1000.
    const int64_t maxSteps = (ticks * 4 / perFrame4 + 1) * 3 + 1000;

    const auto wallStart = std::chrono::steady_clock::now();
    ProgressLine progress;
    auto lastProgress = wallStart;
    // Timed actions stop the run exactly on their ticks; the run goes in
    // slices so a long one shows progress about once a second.
    TimedActions timed(desc.actions, ticks);
    bool writeFailed = false;
    const bool ok = timed.run(
        world, kTicksPerHour, maxSteps,
        [&](const ActionOutcome& o) {
            // Each timed action's result goes into the events file at the point it happened.
            if (events) events->writeLine(actionJsonLine(o));
        },
        [&](int64_t done) {
            // Returning false stops the run. A failed events write is checked before the
            // invariants, so it is reported even when --check is on.
            if (events && !events->ok()) {
                writeFailed = true;
                return false;
            }
            if (check) {
                violation = firstViolation(world.world());
                if (!violation.empty()) return false;
            }
            auto now = std::chrono::steady_clock::now();
            // Progress is drawn only when the ProgressLine wants it, and at most about once a
            // second of wall time.
            if (progress.wanted() && now - lastProgress > std::chrono::seconds(1)) {
                lastProgress = now;
                progress.show("simulate: " + std::to_string(done / kTicksPerHour) + " / " + std::to_string(hours) +
                              " hours");
            }
            return true;
        });
    progress.clear();
    world.world().setTravellerObserver(nullptr);
    world.world().setLandObserver(nullptr);
    world.world().setTripObserver(nullptr);
    // The callbacks' own reasons are checked before ok, so an invariant (exit 3) or a failed write
    // is named instead of the generic stopped clock.
    if (!violation.empty()) {
        failLine("invariant broken at clock " + std::to_string(game.canvas().clock()) + ": " + violation);
        return 3;
    }
    if (writeFailed) {
        failLine("cannot write the events file: " + events->error());
        return 1;
    }
    if (!ok) {
        failLine("the clock stopped at " + std::to_string(game.canvas().clock()) + " before reaching " +
                 std::to_string(start + ticks));
        return 1;
    }
    const double wallMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wallStart).count();
    const int64_t clock = game.canvas().clock();
    const uint64_t sum = world.checksum();
    // Sixteen hex digits and the terminator fit in 20 bytes.
    char hex[20];
    std::snprintf(hex, sizeof hex, "%016llx", (unsigned long long)sum);
    std::printf("clock    %lld\n", (long long)clock);
    std::printf("date     %s\n", formatDate(clock).c_str());
    const auto& la = game.canvas().slots().m_la;
    std::printf("fund     %lld\n", (long long)la[LA_FUND]);
    std::printf("checksum %s\n", hex);
    // Counts every frame step the driver has taken, including any made while starting or building
    // the game.
    std::printf("steps    %lld frame steps, %.1f ms wall time\n", (long long)game.driver().steps(), wallMs);

    if (reportOut) {
        nlohmann::json j;
        j["hours"] = hours;
        j["speed"] = speed;
        j["time_scale"] = timeScale;
        j["fps"] = fps;
        j["seed"] = seed;
        if (!worldFile.empty()) j["world"] = worldFile;
        j["start_clock"] = start;
        j["clock"] = clock;
        j["date"] = formatDate(clock);
        j["checksum"] = hex;
        j["frame_steps"] = game.driver().steps();
        // The report builders read the game after the run, so they describe the final state, not
        // the start.
        j["finance"] = financeReport(game.canvas().slots(), game.canvas().m_iCapitalState);
        j["trains"] = trainsReport(log);
        j["stations"] = stationsReport();
        j["travellers"] = travellersReport();
        j["city"] = cityReport(game.canvas().slots());
        j["trips"] = tripsReport();
        // Names come from Shift-JIS; a byte the decoder could not map must not
        // cost the report.
        const std::string text = j.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
        reportOut->write(text.data(), text.size());
    }
    // Both outputs are complete on disk before either replaces its target:
    // a failure leaves both previous files as they were.
    if (events && !events->prepare()) {
        failLine("cannot write the events file: " + events->error());
        return 1;
    }
    if (reportOut && !reportOut->prepare()) {
        failLine("cannot write the report: " + reportOut->error());
        return 1;
    }
    if (events && !events->commit()) {
        failLine("cannot write the events file: " + events->error());
        return 1;
    }
    if (reportOut) {
        const CommitResult c = reportOut->commit();
        if (!c) {
            failLine("cannot write the report: " + c.reason);
            return 1;
        }
    }
    // Printed only after both outputs have been committed; the line count is the events file's
    // own.
    if (events) std::printf("events   %lld written to %s\n", (long long)events->lines(), eventsFile.c_str());
    return 0;
}

}  // namespace

// A const object at namespace scope has internal linkage by default; this extern declaration gives
// the definition below external linkage so the command table can refer to it.
extern const Command kSimulateCommand;
const Command kSimulateCommand{"simulate", "run a game headless for a number of game hours", runSimulate};

}  // namespace tetsuro::cli
