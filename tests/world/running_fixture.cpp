/*
 * Builds headless worlds from world text or a spec, attaches the event recorder to their runner,
 * and drives the clock either by direct runner calls or through the game's frame cycle. A failed
 * build is kept in error rather than thrown, the recorder is attached either way, and the
 * destructor detaches it.
 */
#include "running_fixture.h"

#include <algorithm>

#include "game/headless_game.h"
#include "support/connector.h"

namespace tetsuro::testing_running {

namespace {
// Runs inside the member initialiser, so the resource folder is set before the world is
// constructed.
HeadlessGameOptions optionsAt(int speed) {
    Connector::setResourceDir(TETSURO_RESOURCE_DIR);
    HeadlessGameOptions opt;
    opt.speed = speed;
    return opt;
}
}  // namespace

RunWorld::RunWorld(const std::string& json, int speed) : world(std::make_unique<HeadlessWorld>(optionsAt(speed))) {
    const WorldBuildResult built = buildWorldFromText(*world, json);
    if (!built.ok) error = built.error;
    world->world().addRunningObserver(&recorder);
}

RunWorld::RunWorld(const WorldSpec& desc, int speed) : world(std::make_unique<HeadlessWorld>(optionsAt(speed))) {
    const WorldBuildResult built = buildWorld(*world, desc);
    if (!built.ok) error = built.error;
    world->world().addRunningObserver(&recorder);
}

RunWorld::~RunWorld() { world->world().removeRunningObserver(&recorder); }

// The last piece is cut to what remains: from clock 0 to 1000 in pieces of 300, the runner is
// asked for 300, 300, 300, then 100.
void RunWorld::runPieces(int64_t until, int64_t piece) {
    while (clock() < until) runner().advanceTrain(std::min(piece, until - clock()));
}

void RunWorld::runFrames(int64_t until) {
    world->game().runTicks(until - clock(), int64_t{1} << 40);
}

}  // namespace tetsuro::testing_running
