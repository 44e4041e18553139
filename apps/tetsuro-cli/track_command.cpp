// tetsuro-cli track propose: what the construction tool would propose from
// one point toward another on a world file's map, built nothing.
#include <cstdio>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "cli_args.h"
#include "commands.h"
#include "world/headless_world.h"
#include "world/player_commands.h"
#include "world/world.h"
#include "world/world_file.h"

namespace tetsuro::cli {

namespace {

const char kUsage[] =
    "Usage: tetsuro-cli track propose --world FILE.json --mode ground|elevated|embankment|tunnel\n"
    "                                 [--gradient PERMILLE] [--class N] --from Y,X --to Y,X\n"
    "\n"
    "Builds the world file (with its build-time actions) headless, then prints\n"
    "as one JSON line what the construction tool proposes from the start point\n"
    "toward the cursor: its end [z, y, x], the grid steps, the track and land\n"
    "costs, the meshes the land purchase takes and why the line stops there.\n"
    "Nothing is built. Points are in dm. The start height is the track's there,\n"
    "else the ground's.\n"
    "\n"
    "  --gradient  -50..50 per mille in tens (not with ground; default 0)\n"
    "  --class     speed class 3..100 (default 9)\n"
    "\n"
    "Exit status: 0 done, 1 a bad world file, 2 bad usage.\n";

// Splits at the first comma. Both parts must be integers in 0..INT32_MAX. For example "3000,1200"
// gives WorldPoint{3000, 1200}, and "3000" or "-1,5" gives an empty optional.
std::optional<WorldPoint> parseYX(const std::string& s) {
    const auto comma = s.find(',');
    if (comma == std::string::npos) return std::nullopt;
    const auto y = parseInt64(s.substr(0, comma)), x = parseInt64(s.substr(comma + 1));
    if (!y || !x || *y < 0 || *x < 0 || *y > INT32_MAX || *x > INT32_MAX) return std::nullopt;
    return WorldPoint{*y, *x};
}

// The first argument must be the subcommand "propose", or --help/-h. Every check fails with exit
// status 2, and a world file that does not build fails with status 1.
int runTrack(std::span<const char* const> args) {
    ArgReader r("track", args);
    if (!args.empty() && (std::string_view(args[0]) == "--help" || std::string_view(args[0]) == "-h")) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (args.empty() || std::string_view(args[0]) != "propose") {
        r.error("expected 'propose' (try --help)");
        return 2;
    }
    // Consumes the "propose" word so that the option loop starts at the first option.
    r.next();
    std::string file, mode, from, to;
    int64_t gradient = 0, cls = 9;
    // Kept apart from the value, because the default of 0 cannot show whether --gradient 0 was
    // actually passed with ground mode.
    bool gradientGiven = false;
    while (!r.done()) {
        const std::string_view a = r.next();
        bool ok = true;
        if (a == "--world") ok = r.value(a, file);
        else if (a == "--mode") ok = r.value(a, mode);
        else if (a == "--from") ok = r.value(a, from);
        else if (a == "--to") ok = r.value(a, to);
        else if (a == "--gradient") ok = r.intValue(a, -50, 50, gradient), gradientGiven = true;
        else if (a == "--class") ok = r.intValue(a, 3, 100, cls);
        else if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        } else {
            r.error("unknown option '" + oneLineMessage(std::string(a)) + "' (try --help)");
            return 2;
        }
        if (!ok) return 2;
    }
    // Checks run in this order: mode, world, gradient step, gradient with ground, points. The
    // first one that fails is the only one reported. A missing --mode leaves mode empty and fails
    // here.
    ConstructTrackArgs c;
    if (mode == "ground") c.mode = TrackMode::Ground;
    else if (mode == "elevated") c.mode = TrackMode::Elevated;
    else if (mode == "embankment") c.mode = TrackMode::Embankment;
    else if (mode == "tunnel") c.mode = TrackMode::Tunnel;
    else {
        r.error("--mode must be ground, elevated, embankment or tunnel");
        return 2;
    }
    if (file.empty()) {
        r.error("--world is required");
        return 2;
    }
    // intValue has already bounded the value to -50..50, so the only values that pass are -50,
    // -40, …, 50.
    if (gradient % 10 != 0) {
        r.error("--gradient must be a multiple of 10");
        return 2;
    }
    if (gradientGiven && c.mode == TrackMode::Ground) {
        r.error("--gradient is not taken by ground (it follows the ground)");
        return 2;
    }
    const auto f = parseYX(from), t = parseYX(to);
    if (!f || !t) {
        r.error("--from and --to take Y,X in dm");
        return 2;
    }
    // Stored in tens. For example --gradient -20 becomes c.gradient -2.
    c.gradient = int32_t(gradient / 10);
    c.cls = int32_t(cls);
    c.from = *f;
    c.to = *t;

    // Builds the file with its build-time actions. Errors go to stderr with the file name passed
    // through oneLineMessage.
    HeadlessWorld world(HeadlessGameOptions{});
    const WorldBuildResult res = buildWorldFromFile(world, file);
    if (!res.ok) {
        std::fprintf(stderr, "tetsuro-cli track: %s: %s\n", oneLineMessage(file).c_str(), res.error.c_str());
        return 1;
    }
    World& w = world.world();
    // The scope is held until return, so the world stays active while the request is made and
    // proposed.
    auto scope = w.activate();
    TrackRequest req;
    PlayerCommands::trackRequest(w, c, req);
    const TrackProposal p = w.trackTool().propose(req);
    // ordered_json keeps insertion order, so the line always reads end, steps, track_cost,
    // land_cost, meshes, stop.
    nlohmann::ordered_json j;
    j["end"] = {p.end.z, p.end.y, p.end.x};
    j["steps"] = p.steps;
    j["track_cost"] = p.trackCost;
    j["land_cost"] = p.landCost;
    // Set to an empty array first, so a proposal with no meshes prints [] rather than null.
    j["meshes"] = nlohmann::ordered_json::array();
    for (const MeshYX& m : p.meshes) j["meshes"].push_back({m.my, m.mx});
    // The stop reason is printed as its name from stopName, not as a number.
    j["stop"] = std::string(stopName(p.stop));
    std::printf("%s\n", j.dump().c_str());
    return 0;
}

}  // namespace

extern const Command kTrackCommand;
const Command kTrackCommand{"track", "propose a piece of track on a world file's map", runTrack};

}  // namespace tetsuro::cli
