#pragma once
// World files: a whole starting game described in JSON (map, track,
// stations, platforms, timetable rules, trains, fund) and the builder that
// lays it out through the player's own operations, so a file can never
// produce a world the game itself could not have built. The format is
// written down in docs/world-files.md.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "world/world_actions.h"
#include "world/world_types.h"

namespace tetsuro {

class HeadlessWorld;
struct HeadlessGameOptions;

// A station's growth potentials, as a saved game holds them.
struct WorldPotential {
    bool given = false;
    int32_t house = 0, office = 0, lastMonth = 0;
};

struct WorldStation {
    bool yard = false;
    std::vector<WorldPoint> buildings;  // meshes (my, mx)
    std::vector<WorldPlatform> platforms;
    WorldPotential potential;
};

// A rectangle of meshes given one land code (the paddy rule applies).
struct WorldLandArea {
    WorldPoint from, to;
    int32_t land = 3;
};

// Land value words: every block's default, then single blocks.
struct WorldLandValues {
    int32_t defaultWord = -1;  // -1: leave the new map's words
    std::vector<std::pair<WorldPoint, int32_t>> blocks;  // (by, bx), word
};

// City houses and offices: one at a mesh, or scattered over a rectangle.
struct WorldBuildings {
    bool scattered = false;
    bool office = false;
    WorldPoint at;            // one building
    int32_t grade = 1;
    WorldPoint from, to;      // scattered
    int32_t gradeLo = 1, gradeHi = 1;
    double density = 0;
    uint64_t seed = 1;
};

struct WorldSwitch {
    int32_t z = 0;
    WorldPoint at;
    std::vector<int8_t> rules;
    bool repeat = false;
};

struct WorldTrain {
    int32_t number = 0;
    int32_t type = 0;
    int32_t cars = 1;
    int32_t colour = 0;
    WorldPoint at, facing;
};

// Groups of people making one trip: on foot, or (with via) walking to the
// first station, by train over the listed stations, walking on.
struct WorldTrip {
    WorldPoint from, to;         // meshes (my, mx)
    std::vector<int32_t> via;    // indices into stations[]
    int32_t people = 1;
    int64_t delayMinutes = 0;
    int64_t count = 1;
    int64_t everyMinutes = 0;
};

// A round hill: vertices within radius meshes of the centre vertex rise by
// round(height x (1 - d^2/r^2)^2) dm.
struct WorldHill {
    int32_t cy = 0, cx = 0;  // the centre vertex [my, mx]
    int32_t radius = 1;      // meshes
    int32_t height = 0;      // dm
};

struct WorldSpec {
    int32_t rows = 256, columns = 256;
    int32_t meshSize = 100;
    int32_t grid = 50;
    int32_t land = 3;  // the land code the whole flat map starts as (vacant)
    std::vector<WorldHill> hills;
    int32_t timeScale = 5;
    int32_t slotMinutes = 10;
    int64_t fund = -1;  // -1: the free game's starting funds
    std::vector<WorldTrack> track;
    std::vector<WorldStation> stations;
    std::vector<WorldSwitch> switches;
    std::vector<WorldTrain> trains;
    std::vector<WorldTrip> trips;
    std::vector<WorldLandArea> landAreas;
    WorldLandValues landValues;
    std::vector<WorldBuildings> buildings;
    // Player commands: those without a time run at the end of the build,
    // the others during the run (simulate --world).
    std::vector<WorldAction> actions;
};

// What was built, counted from the stores once the file was applied.
struct WorldSummary {
    int32_t pieces = 0;
    int32_t sections = 0;
    int32_t switches = 0;
    int32_t stations = 0;
    int32_t platforms = 0;
    int32_t trainsPlaced = 0;
    int64_t fund = 0;
};

// ok, or the first element that failed and why ("stations[1].platforms[0]:
// ..."). On failure the world may hold what was built before that element.
struct WorldBuildResult {
    bool ok = false;
    std::string error;
    WorldSummary summary;
    // The build-time actions' results, in list order.
    std::vector<ActionOutcome> actions;
};

struct WorldParseResult {
    bool ok = false;
    std::string error;
    WorldSpec desc;
};

// Parses and checks the file's shape and ranges; rule strings are decoded
// here but checked against the day length by the builder.
WorldParseResult parseWorldFile(std::string_view json);
// Starts a free game on w and applies desc element by element.
WorldBuildResult buildWorld(HeadlessWorld& w, const WorldSpec& desc);
// Both, from the text of a file.
WorldBuildResult buildWorldFromText(HeadlessWorld& w, std::string_view json);

// A staged build: desc is built into a fresh world with these options; the
// world that was current stays current. The new world when everything
// succeeded, else null with the reason in `result` (the fresh world is
// dropped; nothing of another world changed). A running game is replaced
// only by the caller, only with a world this returned.
std::unique_ptr<HeadlessWorld> buildWorldStaged(const WorldSpec& desc, const HeadlessGameOptions& options,
                                                WorldBuildResult& result);

// Reads and parses a file on disk (an unreadable file is an error).
WorldParseResult parseWorldFileAt(const std::string& path);
// The same from a file on disk; a file that cannot be read is an error too.
WorldBuildResult buildWorldFromFile(HeadlessWorld& w, const std::string& path);

// Rule strings: one character per slot of the day. Platforms: '0'..'4' the
// stop code, 'A'..'E' the same codes with the departure mark. Switches: '0'
// straight, '1' curve. Spaces and '|' are ignored. False with a message for
// any other character.
bool decodePlatformRules(std::string_view text, std::vector<int8_t>& out, std::string& error);
bool decodeSwitchRules(std::string_view text, std::vector<int8_t>& out, std::string& error);
// A day of rules for `count` slots from a rule string (or a pattern to
// repeat); false with a message when the length does not fit.
bool expandRules(const std::vector<int8_t>& rules, bool repeat, int32_t count, std::vector<int8_t>& out,
                 std::string& error);

// Messages stay on one line whatever the file holds. A value quoted from the
// file: control characters and bytes that are not UTF-8 escaped ("\n",
// "\x8F"), cut after 80 characters with "…".
std::string quoteForMessage(std::string_view value);
// A whole message: control characters and invalid bytes escaped, nothing cut.
std::string oneLineMessage(std::string_view message);

// The laid piece that the piece from f to t would run along (a duplicate,
// or collinear with it over more than a point), -1 when none. The player's
// construction tool never lays track twice over the same stretch.
int32_t pieceRunAlong(int32_t fz, int64_t fy, int64_t fx, int32_t tz, int64_t ty, int64_t tx);

}  // namespace tetsuro
