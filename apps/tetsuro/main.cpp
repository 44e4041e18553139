// tetsuro: the game in a desktop window.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "host/sdl_host.h"
#include "host/window_options.h"
#include "support/connector.h"
#include "support/data_paths.h"
#include "support/os_file.h"
#include "tetsuro_version.h"
#include "ui/font_engine.h"
#include "world/headless_world.h"
#include "world/world_file.h"

using namespace tetsuro;

namespace {

void warnAll(const std::vector<std::string>& warnings) {
    for (const std::string& w : warnings) std::fprintf(stderr, "tetsuro: %s\n", w.c_str());
}

// Points at examples/shuttle.json in the executable's folder; when the path has no '/', the folder
// is ".".
std::string defaultWorld() {
    const std::string exe = os::executablePath();
    const auto slash = exe.find_last_of('/');
    const std::string dir = slash == std::string::npos ? std::string(".") : exe.substr(0, slash);
    return joinPath(joinPath(dir, "examples"), "shuttle.json");
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    host::ParsedOptions o = host::parseOptions(args);
    // Each action except Run returns before anything is loaded: Fail exits with the usage code,
    // and Help, Version and PrintConfig exit ok.
    switch (o.action) {
        case host::ParsedOptions::Fail:
            std::fprintf(stderr, "tetsuro: %s (see 'tetsuro --help')\n", o.error.c_str());
            return host::kExitUsage;
        case host::ParsedOptions::Help: std::fputs(host::usageText().c_str(), stdout); return host::kExitOk;
        case host::ParsedOptions::Version: std::printf("tetsuro %s\n", TETSURO_VERSION); return host::kExitOk;
        case host::ParsedOptions::PrintConfig:
            // PrintConfig carries the warnings inside its JSON instead of printing them to stderr.
            std::printf("%s\n", host::planJson(o.plan, o.warnings).c_str());
            return host::kExitOk;
        case host::ParsedOptions::Run: break;
    }
    // Option warnings reach stderr only on the Run path.
    warnAll(o.warnings);
    const host::WindowPlan& plan = o.plan;
    // Nothing is built when there is nowhere to show it.
    if (auto reason = host::noDisplayReason()) {
        std::fprintf(stderr, "%s\n", reason->c_str());
        return host::kExitNoWindow;
    }
    // An empty field leaves the Connector's directory as it was.
    if (!plan.resourceDir.empty()) Connector::setResourceDir(plan.resourceDir);
    if (!plan.dataDir.empty()) Connector::setDataDir(plan.dataDir);

    ui::FontChoice font;
    // Without --font the default FontChoice is opened; with it, the named file.
    if (!plan.font.empty()) font = {ui::FontChoice::Kind::File, plan.font};
    ui::OpenedFont opened = ui::openFont(font);
    if (opened.namedFileFailed) {
        // Only the text before the first ';' of the warning is shown; with no ';', find returns
        // npos and the whole warning is kept.
        std::fprintf(stderr, "tetsuro: --font: %s\n", opened.warning.substr(0, opened.warning.find(';')).c_str());
        return host::kExitUsage;
    }
    // Any other font warning is printed, and the run goes on with the engine it got.
    if (!opened.warning.empty()) std::fprintf(stderr, "tetsuro: %s\n", opened.warning.c_str());
    ui::setDefaultFontEngine(std::move(opened.engine));

    // The world is built whole before the window opens, as simulate --world
    // builds it; a bad file names the element and nothing opens.
    const std::string worldFile = plan.world.empty() ? defaultWorld() : plan.world;
    // Parsing comes first, so a malformed file fails before any world is made; like a build
    // failure, it exits with kExitNoWindow.
    const WorldParseResult parsed = parseWorldFileAt(worldFile);
    if (!parsed.ok) {
        std::fprintf(stderr, "tetsuro: %s: %s\n", oneLineMessage(worldFile).c_str(), parsed.error.c_str());
        return host::kExitNoWindow;
    }
    HeadlessGameOptions gameOptions;
    gameOptions.width = plan.width;
    gameOptions.height = plan.height;
    WorldBuildResult built;
    // On failure this returns null and leaves the reason in built.error.
    std::unique_ptr<HeadlessWorld> world = buildWorldStaged(parsed.desc, gameOptions, built);
    if (!world) {
        std::fprintf(stderr, "tetsuro: %s: %s\n", oneLineMessage(worldFile).c_str(), built.error.c_str());
        return host::kExitNoWindow;
    }
    world->world().makeCurrent();
    // The build ran in a scratch save folder; the game saves in the player's.
    Connector::setDataDir(plan.dataDir);

    host::SdlHost window;
    std::string error;
    std::vector<std::string> warnings;
    // The window opens only after the world is built; on failure, the unique_ptr frees the world
    // on return.
    if (!window.open(plan, error, warnings)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return host::kExitNoWindow;
    }
    warnAll(warnings);
    MainCanvas& canvas = world->canvas();
    // Play is entered on the canvas before the loop starts.
    world->world().stateHooks().enterPlay(canvas);
    HeadlessGame& game = world->game();
    // run returns only when the window's loop ends, and its result becomes the exit code.
    const int rc = window.run(canvas, game.host(), game.clock());
    // Shutdown order: the canvas (and its world), the GL context, the
    // window, SDL.
    world.reset();
    window.close();
    return rc;
}
