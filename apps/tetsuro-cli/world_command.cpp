// tetsuro-cli world build: lay out a world file headless and say what was
// built, or which element of the file failed.
#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>

#include "cli_args.h"
#include "cli_output.h"
#include "commands.h"
#include "rail/rail_geometry.h"
#include "rail/rail_store.h"
#include "world/headless_world.h"
#include "world/world_file.h"

namespace tetsuro::cli {

namespace {

const char kUsage[] =
    "Usage: tetsuro-cli world build FILE.json [--report REPORT.json]\n"
    "\n"
    "Builds the world a world file describes (see docs/world-files.md) in a\n"
    "headless game, through the same operations the player uses, and prints\n"
    "what was built: track pieces, sections, switches, stations, platforms,\n"
    "trains placed and the fund left. Exits with 1 and names the first element\n"
    "that failed when the file is bad.\n"
    "\n"
    "  --report FILE   also write the summary, every track piece (number,\n"
    "                  type, class, ends) and each build-time action's line\n"
    "                  as JSON\n";

// The report: the summary, the pieces and the build-time actions.
std::string reportJson(HeadlessWorld& world, const WorldBuildResult& res) {
    // The activation scope is held for the rest of the function, so every Rail read below happens
    // under it.
    auto scope = world.world().activate();
    const WorldSummary& s = res.summary;
    // ordered_json keeps insertion order, so the file lists summary, pieces and actions in that
    // order, with the summary keys as written.
    nlohmann::ordered_json j;
    j["summary"] = {{"pieces", s.pieces},     {"sections", s.sections},         {"switches", s.switches},
                    {"stations", s.stations}, {"platforms", s.platforms},       {"trains_placed", s.trainsPlaced},
                    {"fund", s.fund}};
    j["pieces"] = nlohmann::ordered_json::array();
    // Indices are walked up to Rail::size() and invalid ones are skipped, so piece numbers can
    // have gaps.
    for (int32_t n = 0; n < Rail::size(); ++n) {
        if (!Rail::isValid(n)) continue;
        const RailPoint a = Rail::startPoint(n), b = Rail::endPoint(n);
        nlohmann::ordered_json p;
        p["number"] = n;
        p["type"] = int(Rail::m_typ[size_t(n)]);
        p["class"] = int(Rail::m_spd[size_t(n)]);
        // Each end is written as [z, y, x].
        p["ends"] = {{a.z, a.y, a.x}, {b.z, b.y, b.x}};
        j["pieces"].push_back(p);
    }
    j["actions"] = nlohmann::ordered_json::array();
    for (const ActionOutcome& o : res.actions)
        j["actions"].push_back(nlohmann::ordered_json::parse(actionJsonLine(o), nullptr, false));
    return j.dump(2) + "\n";
}

// args starts after the command name: args[0] must be "build", args[1] the world file, then
// options. Returns 0 for success or help, 2 for a usage error and 1 when the build or the report
// write fails.
int runWorld(std::span<const char* const> args) {
    ArgReader r("world", args);
    // Help is checked before the ArgReader reports anything, so "world --help" succeeds without
    // "build".
    if (!args.empty() && (std::string_view(args[0]) == "--help" || std::string_view(args[0]) == "-h")) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (args.size() < 2 || std::string_view(args[0]) != "build") {
        r.error("expected 'build FILE.json' (try --help)");
        return 2;
    }
    const std::string file = args[1];
    std::string report;
    // Options are read only after the file, so the file must come directly after "build".
    for (size_t i = 2; i < args.size(); ++i) {
        const std::string_view a = args[i];
        // --report takes the next argument only when one exists and is not empty; "build w.json
        // --report" ends with "--report needs a file name".
        if (a == "--report" && i + 1 < args.size() && args[i + 1][0] != '\0') {
            report = args[++i];
        } else {
            // Any other argument, including a second file name, is reported as an unknown option;
            // oneLineMessage keeps the echoed text on one line.
            r.error(a == "--report" ? "--report needs a file name" : "unknown option '" + oneLineMessage(std::string(a)) + "' (try --help)");
            return 2;
        }
    }
    // The two names are compared as typed, so the same file spelled differently is not caught
    // here.
    if (!report.empty() && report == file) {
        r.error("--report names the world file");
        return 2;
    }
    // A file name starting with '-' is taken as an option that is not known.
    if (file.empty() || file[0] == '-') {
        r.error(file.empty() ? "build needs a file name" : "unknown option '" + oneLineMessage(file) + "' (try --help)");
        return 2;
    }
    HeadlessWorld world(HeadlessGameOptions{});
    const WorldBuildResult res = buildWorldFromFile(world, file);
    if (!res.ok) {
        // A build failure prints the file and the failing element from res.error, and nothing is
        // printed on stdout.
        std::fprintf(stderr, "tetsuro-cli world: %s: %s\n", oneLineMessage(file).c_str(), res.error.c_str());
        return 1;
    }
    const WorldSummary& s = res.summary;
    std::printf("pieces    %d\n", s.pieces);
    std::printf("sections  %d\n", s.sections);
    std::printf("switches  %d\n", s.switches);
    std::printf("stations  %d\n", s.stations);
    std::printf("platforms %d\n", s.platforms);
    std::printf("trains    %d placed\n", s.trainsPlaced);
    // The cast matches %lld whatever width fund has.
    std::printf("fund      %lld\n", (long long)s.fund);
    // Build-time actions, one JSON line each as the events file has them.
    for (const ActionOutcome& o : res.actions) std::printf("action    %s\n", actionJsonLine(o).c_str());
    // The report is written only after a successful build and after the summary is printed, so a
    // write failure exits 1 with the summary already on stdout.
    if (!report.empty()) {
        std::string err;
        if (!writeTextFile(report, reportJson(world, res), err)) {
            std::fprintf(stderr, "tetsuro-cli world: %s: %s\n", oneLineMessage(report).c_str(), err.c_str());
            return 1;
        }
    }
    return 0;
}

}  // namespace

extern const Command kWorldCommand;
// The extern declaration gives this namespace-scope const object external linkage, which it would
// not otherwise have, so the command table elsewhere can name it.
const Command kWorldCommand{"world", "build a world file headless and summarise it", runWorld};

}  // namespace tetsuro::cli
