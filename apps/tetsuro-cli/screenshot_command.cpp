// tetsuro-cli screenshot: builds a world file, runs it, and draws one
// picture of the 2D map on the software surface into a PNG.
#include <chrono>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "cli_args.h"
#include "cli_output.h"
#include "commands.h"
#include "game/game_clock.h"
#include "game/headless_game.h"
#include "game/main_canvas.h"
#include "construction/track_tool.h"
#include "map/map.h"
#include "map/map_controller.h"
#include "support/atomic_file.h"
#include "ui/graphics_soft.h"
#include "ui/png_writer.h"
#include "ui/recording_surface.h"
#include "world/headless_world.h"
#include "world/timed_actions.h"
#include "world/world_file.h"
#include "world/world_view_hooks.h"

namespace tetsuro::cli {

namespace {

const char kUsage[] =
    "Usage: tetsuro-cli screenshot --world FILE.json [--hours N] [--mode map|track] [--size WxH]\n"
    "                              [--scale S] [--center Y,X] [--show LIST] [--primitives LOG.jsonl]\n"
    "                              --out FILE.png\n"
    "\n"
    "Builds the world file as `simulate --world` does, runs it N game hours, and\n"
    "draws one picture of the map as the game window shows it (view centred on\n"
    "the track, showing it whole) into a 24-bit PNG. Prints one JSON line: the\n"
    "size, mode, view scale, pixels per mesh, centre, clock and drawing time.\n"
    "\n"
    "  --world FILE      the world file (docs/world-files.md)\n"
    "  --hours N         game hours to run first, 0..100000 (default 0)\n"
    "  --mode M          map (the 2D map, default) or track (the track view)\n"
    "  --size WxH        picture size in pixels (default 854x480, the game's client)\n"
    "  --scale S         the game's view scale 1..32767 (default: the track whole)\n"
    "  --center Y,X      view centre in real units (dm), not clamped to the map\n"
    "  --show LIST       display switches to turn on, comma-separated, the others\n"
    "                    off: grid, block, track_type, names, passengers, train_no,\n"
    "                    riders (default: as the game boots)\n"
    "  --primitives LOG  also write the drawing calls of the picture as JSON Lines\n"
"  --cursor C        show a cursor: map (the mesh square) or track (the cross-hairs\n"
"                    and the [x,y,z] readout)\n"
"  --at Y,X          where the cursor stands, real units (dm) on the map; the map\n"
"                    cursor takes the mesh there (default: the view centre)\n"
"  --first Y,X       the first point of a two-point selection, real units (dm) on\n"
"                    the map (the map cursor takes the mesh there), with\n"
"  --kind K          what is being selected, drawn as its preview between the\n"
"                    first point and the cursor. Track cursor: 0 ground track,\n"
"                    1 elevated, 2 tunnel, 100 land purchase, 101 land sale,\n"
"                    210 track type change, 300 platform, 301 platform removal.\n"
"                    Map cursor: 100 land purchase, 101 land sale, 200 track\n"
"                    removal, 400 terrain, 500 road, 501 road removal.\n"
    "  --out FILE        the PNG to write\n"
    "\n"
    "Exit status: 0 written, 1 a bad world file or a file that cannot be written,\n"
    "2 bad usage.\n";

// Each failure is one line on stderr under the command's prefix.
void failLine(const std::string& what) {
    std::fprintf(stderr, "tetsuro-cli screenshot: %s\n", oneLineMessage(what).c_str());
}

// Splits at the first 'x'; both sides must parse and lie in 1..16384, and w and h are written only
// on success; e.g. "1920x1080" gives 1920 and 1080, while "1920" fails.
bool parseSize(const std::string& s, int64_t& w, int64_t& h) {
    const size_t x = s.find('x');
    if (x == std::string::npos) return false;
    auto pw = parseInt64(std::string_view(s).substr(0, x)), ph = parseInt64(std::string_view(s).substr(x + 1));
    if (!pw || !ph || *pw < 1 || *ph < 1 || *pw > 16384 || *ph > 16384) return false;
    w = *pw, h = *ph;
    return true;
}

// "Y,X" in real units, each within int32.
std::optional<std::array<int64_t, 2>> parseYX(const std::string& s) {
    // The X part is everything after the first comma; both parts are checked against int32 so the
    // later casts keep the values.
    const size_t comma = s.find(',');
    if (comma == std::string::npos) return std::nullopt;
    auto y = parseInt64(std::string_view(s).substr(0, comma));
    auto x = parseInt64(std::string_view(s).substr(comma + 1));
    if (!y || !x || *y < INT32_MIN || *y > INT32_MAX || *x < INT32_MIN || *x > INT32_MAX) return std::nullopt;
    return std::array<int64_t, 2>{*y, *x};
}

// Ties a --show name to its display slot in m_sba.
struct Switch {
    const char* name;
    int slot;
};
// Also the set that --show turns off before turning its listed switches on.
constexpr Switch kSwitches[] = {{"grid", SBA_SHOW_GRID},           {"block", SBA_SHOW_BLOCK},
                                {"track_type", SBA_SHOW_TRACK_TYPE}, {"names", SBA_SHOW_STATION_NAME},
                                {"passengers", SBA_SHOW_PASSENGER}, {"train_no", SBA_SHOW_TRAIN_NO},
                                {"riders", SBA_SHOW_RIDERS}};

// Checks every option before any world is built, then builds and runs the world, sets view mode,
// switches, scale, centre and cursor in the canvas slots, draws once on the software surface (and
// again on a recording surface with --primitives), writes the PNG and prints one JSON line.
// Returns 0, 1 on a world or file failure, 2 on bad usage.
int runScreenshot(std::span<const char* const> args) {
    ArgReader r("screenshot", args);
    // A scale of -1 marks "not given", leaving the scale that entering play chose.
    int64_t hours = 0, w = 854, h = 480, scale = -1;
    std::optional<std::array<int64_t, 2>> center;
    std::optional<std::vector<int>> show;
    std::optional<std::array<int64_t, 2>> at, first;
    std::optional<int> kind;
    std::string worldFile, out, primitives, mode = "map", cursor;
    while (!r.done()) {
        std::string_view a = r.next();
        // A false ok from any value reader ends the command with 2 after the branch.
        bool ok = true;
        if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (a == "--world") ok = r.value(a, worldFile);
        else if (a == "--hours") ok = r.intValue(a, 0, 100000, hours);
        else if (a == "--scale") ok = r.intValue(a, 1, 32767, scale);
        else if (a == "--out") ok = r.value(a, out);
        else if (a == "--primitives") ok = r.value(a, primitives);
        else if (a == "--load") {
            r.error("--load needs the save format, which this build does not have yet");
            return 2;
        } else if (a == "--mode") {
            ok = r.value(a, mode);
            if (ok && mode != "map" && mode != "track") {
                if (mode == "quarter" || mode == "free" || mode == "ground")
                    r.error("--mode " + mode + " needs the 3D view, which this build does not have yet");
                else r.error("--mode must be map or track");
                return 2;
            }
        } else if (a == "--size") {
            std::string s;
            ok = r.value(a, s);
            if (ok && !parseSize(s, w, h)) {
                r.error("--size '" + s + "' is not WxH with sides of 1..16384");
                return 2;
            }
        } else if (a == "--center") {
            std::string s;
            ok = r.value(a, s);
            // Assigns and tests in one step: a nullopt from parseYX is the error.
            if (ok && !(center = parseYX(s))) {
                r.error("--center '" + s + "' is not Y,X in real units");
                return 2;
            }
        } else if (a == "--cursor") {
            ok = r.value(a, cursor);
            if (ok && cursor != "map" && cursor != "track") {
                r.error("--cursor must be map or track");
                return 2;
            }
        } else if (a == "--at" || a == "--first") {
            std::string s;
            ok = r.value(a, s);
            // dest binds to at or first, so one branch fills whichever option was given; a
            // repeated option replaces the earlier value.
            auto& dest = a == "--at" ? at : first;
            if (ok && !(dest = parseYX(s))) {
                r.error(std::string(a) + " '" + s + "' is not Y,X in real units");
                return 2;
            }
        } else if (a == "--kind") {
            std::string s;
            ok = r.value(a, s);
            auto k = ok ? parseInt64(s) : std::nullopt;
            // Checked against int32 before the narrowing to int below.
            if (ok && (!k || *k < INT32_MIN || *k > INT32_MAX)) {
                r.error("--kind '" + s + "' is not a number");
                return 2;
            }
            if (ok) kind = int(*k);
        } else if (a == "--show") {
            std::string s;
            ok = r.value(a, s);
            // A missing value ends here, before show is created.
            if (!ok) return 2;
            // emplace starts a fresh list, so a repeated --show keeps only its last list; an empty
            // list, or only commas, turns every switch off.
            show.emplace();
            std::stringstream ss(s);
            for (std::string item; std::getline(ss, item, ',');) {
                if (item.empty()) continue;
                int slot = -1;
                // Matches by name over the seven switches.
                for (const Switch& sw : kSwitches)
                    if (item == sw.name) slot = sw.slot;
                if (slot < 0) {
                    r.error("--show: unknown switch '" + item +
                            "' (grid, block, track_type, names, passengers, train_no, riders)");
                    return 2;
                }
                show->push_back(slot);
            }
        } else {
            r.error("unknown option '" + std::string(a) + "' (try --help)");
            return 2;
        }
        if (!ok) return 2;
    }
    if (worldFile.empty()) {
        r.error("--world FILE.json is required");
        return 2;
    }
    if (out.empty()) {
        r.error("--out FILE.png is required");
        return 2;
    }
    // Cursor options without --cursor are refused rather than ignored.
    if (cursor.empty() && (at || first || kind)) {
        r.error("--at, --first and --kind need --cursor map|track");
        return 2;
    }
    // A selection needs both its first point and its kind; either alone is refused.
    if (first.has_value() != kind.has_value()) {
        r.error("--first and --kind go together");
        return 2;
    }
    // The kind must belong to the chosen cursor; cursor is set here, since --kind without --cursor
    // was refused above.
    if (kind && !(cursor == "track" ? isTrackCursorKind(*kind) : isMapCursorKind(*kind))) {
        r.error("--kind " + std::to_string(*kind) + " is not a selection of the " + cursor + " cursor (" +
                (cursor == "track" ? "0, 1, 2, 100, 101, 210, 300, 301" : "100, 101, 200, 400, 500, 501") + ")");
        return 2;
    }

    // The world file is read only after every usage check, so bad usage returns 2 before it is
    // opened.
    const WorldParseResult parsed = parseWorldFileAt(worldFile);
    if (!parsed.ok) {
        failLine(worldFile + ": " + parsed.error);
        return 1;
    }
    HeadlessGameOptions opt;
    opt.width = int(w), opt.height = int(h);
    // The game speed comes from the file's time scale.
    opt.speed = parsed.desc.timeScale;
    WorldBuildResult built;
    // Null on failure, with the reason in built.error.
    std::unique_ptr<HeadlessWorld> staged = buildWorldStaged(parsed.desc, opt, built);
    if (!staged) {
        failLine(worldFile + ": " + built.error);
        return 1;
    }
    HeadlessWorld& hw = *staged;
    World& world = hw.world();
    // Made current before entering play and the static Map and TrackTool calls below.
    world.makeCurrent();
    MainCanvas& canvas = hw.canvas();
    // The window's start: play, centred on the track at the zoom that shows
    // it whole; then the run, then what the options ask.
    world.stateHooks().enterPlay(canvas);
    if (hours > 0) {
        // The run at the top speed (the game is the same at every speed),
        // the picture at the speed the window starts with.
        auto& speed = canvas.slots().m_sba[SBA_GAME_SPEED];
        // The speed slot is saved and put back after the run, so the picture is drawn at the
        // starting speed.
        const int8_t shown = speed;
        speed = 22;
        // Given the file's actions and the number of ticks the run covers.
        TimedActions timed(parsed.desc.actions, hours * kTicksPerHour);
        // Bounds the run at four steps a tick plus 100000; e.g. 2 hours allow 8 × kTicksPerHour +
        // 100000 steps. A false return reports the clock where it stopped and exits with 1.
        const int64_t maxSteps = hours * kTicksPerHour * 4 + 100000;
        if (!timed.run(hw, kTicksPerHour, maxSteps, [](const ActionOutcome&) {})) {
            failLine(worldFile + ": the clock stopped at " + std::to_string(canvas.clock()));
            return 1;
        }
        speed = shown;
    }
    auto& slots = canvas.slots();
    // Track mode is slot value 0 and map 1.
    slots.m_sba[SBA_VIEW_MODE] = mode == "track" ? 0 : 1;
    if (show) {
        // Every switch is cleared first, so the list given names the full set that is on.
        for (const Switch& sw : kSwitches) slots.m_sba[sw.slot] = 0;
        for (int slot : *show) slots.m_sba[slot] = 1;
    }
    if (scale > 0) {
        slots.m_swa[SWA_VIEW_SCALE] = int16_t(scale);
        // Called after the scale slot changes; the JSON's bs is read from the view afterwards.
        world.map().renewBlockSize(0);
    }
    if (center) {
        // parseYX kept both parts within int32, so the casts keep the values.
        slots.m_sdwa[SDWA_VIEW_Y] = int32_t((*center)[0]);
        slots.m_sdwa[SDWA_VIEW_X] = int32_t((*center)[1]);
    }
    // Runs after scale and centre are set, so it sees the final view.
    world.map().setPutArea();
    if (!cursor.empty()) {
        // The cursor and the first point as the input dispatch leaves them.
        const int64_t ms = std::max<int64_t>(Map::m_ms, 1);
        // The map's extent in real units, in int64 so the product cannot overflow int32.
        const int64_t ry = int64_t(Map::m_my.get()) * ms, rx = int64_t(Map::m_mx.get()) * ms;
        const MapView v0 = world.map().view();
        // Without --at the cursor stands at the view centre, which can be off the map because
        // --center is not clamped.
        const std::array<int64_t, 2> cur = at ? *at : std::array<int64_t, 2>{v0.cy, v0.cx};
        const char* atName = at ? "--at" : "the cursor's default place, the view centre,";
        // Checks the cursor point, and --first when given, against 0..ry-1 and 0..rx-1; e.g. 256
        // meshes a side with ms 100 allows 0..25599.
        for (const auto& [name, pt] : {std::pair{atName, std::optional(cur)}, std::pair{"--first", first}}) {
            if (pt && ((*pt)[0] < 0 || (*pt)[0] >= ry || (*pt)[1] < 0 || (*pt)[1] >= rx)) {
                r.error(std::string(name) + " " + std::to_string((*pt)[0]) + "," + std::to_string((*pt)[1]) +
                        " is off the map (0..." + std::to_string(ry - 1) + ", 0..." + std::to_string(rx - 1) + ")");
                return 2;
            }
        }
        const bool track = cursor == "track";
        // The two flags are set opposite each other, so only the chosen cursor shows.
        canvas.m_bCursorR = track ? 1 : 0;
        canvas.m_bCursorM = track ? 0 : 1;
        slots.m_sdwa[SDWA_TRACK_Y] = int32_t(cur[0]);
        slots.m_sdwa[SDWA_TRACK_X] = int32_t(cur[1]);
        // Z is taken from the height TrackTool gives at the cursor point.
        slots.m_sdwa[SDWA_TRACK_Z] = TrackTool::pointHeight(cur[0], cur[1]);
        // The cursor mesh is the real point divided by ms; e.g. 12345 dm with ms 100 is mesh 123.
        slots.m_swa[SWA_CURSOR_MY] = int16_t(cur[0] / ms);
        slots.m_swa[SWA_CURSOR_MX] = int16_t(cur[1] / ms);
        if (first) {
            // The track cursor takes the first point in real units, the map cursor in meshes.
            const int64_t div = track ? 1 : ms;
            world.view().setFirstPoint(canvas, *kind, int32_t((*first)[0] / div), int32_t((*first)[1] / div));
        }
    }

    Graphics_Soft g{int(h), int(w)};
    // Only this first paint is timed; the recording paint below is not.
    const auto t0 = std::chrono::steady_clock::now();
    world.view().execPaintMain(canvas, g);
    const double drawMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();

    if (!primitives.empty()) {
        // A second paint of the same state on a recording surface of the same size gives the
        // picture's drawing calls, written one line each.
        ui::RecordingSurface rec;
        rec._wm_size(int(h), int(w));
        world.view().execPaintMain(canvas, rec);
        AtomicFileWriter log(primitives);
        for (const std::string& line : rec.lines()) {
            // Stops writing at the first error; the result below then carries that error.
            if (!log.ok()) break;
            log.write(line.data(), line.size());
            log.write("\n", 1);
        }
        // Commits only a log that wrote without error; otherwise a failed result is built from the
        // writer's error. A failed commit without a reason shows the writer's error.
        const CommitResult res = log.ok() ? log.commit() : CommitResult{false, log.error()};
        if (!res) {
            failLine(primitives + ": " + (res.reason.empty() ? log.error() : res.reason));
            return 1;
        }
    }
    // The PNG is written after the log, so a failed log leaves the PNG unwritten.
    if (auto res = ui::writePng(out, g.pixels(), g.width(), g.height()); !res) {
        failLine(out + ": " + res.reason);
        return 1;
    }
    // Read after drawing, so bs and centre are the values the picture used.
    const MapView v = world.map().view();
    nlohmann::json line{{"out", out},
                        {"width", w},
                        {"height", h},
                        {"mode", mode},
                        {"scale", slots.m_swa[SWA_VIEW_SCALE]},
                        {"bs", v.blockSize},
                        {"center", {v.cy, v.cx}},
                        {"clock", canvas.clock()},
                        {"draw_ms", drawMs}};
    std::printf("%s\n", line.dump().c_str());
    return 0;
}

}  // namespace

extern const Command kScreenshotCommand;
const Command kScreenshotCommand{"screenshot", "draw a world's 2D map (or track view) into a PNG", runScreenshot};

}  // namespace tetsuro::cli
