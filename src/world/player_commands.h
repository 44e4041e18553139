#pragma once
// Every operation the player has today, as a command: asked with
// CommandMode::Query it checks and prices without changing anything; with
// Execute it checks the same way and, when the check passes, does it. The
// world-file actions, and later the panels, go through these and nothing
// else. Money is in the fund's unit; points (y, x) in dm, meshes (my, mx).
#include <cstdint>
#include <string>
#include <vector>

#include "game/command_result.h"
#include "rail/rail_types.h"
#include "construction/track_tool.h"
#include "rail/track_proposal.h"
#include "support/j_string.h"
#include "world/world_types.h"

namespace tetsuro {

class World;

struct LayTrackArgs {
    int32_t type = 0, speed = 0, z = 0;
    std::vector<WorldPoint> points;
};
struct PointArgs {
    int32_t z = 0;
    WorldPoint at;
};
struct PlatformRef {
    int32_t station = -1, platform = -1;  // station index, platform number
};
struct PlatformRulesArgs {
    PlatformRef ref;
    std::vector<int8_t> rules;
    bool repeat = false;
};
struct SwitchRulesArgs {
    PointArgs at;
    std::vector<int8_t> rules;
    bool repeat = false;
};
struct BuildPlatformArgs {
    WorldPlatform platform;
};
struct BuyTrainArgs {
    int32_t train = 0, type = 0, cars = 1, colour = 0;
};
struct PlaceTrainArgs {
    int32_t train = 0;
    WorldPoint at, facing;
};
struct RenameTrainArgs {
    int32_t train = 0;
    J_String name;
};

// A rectangle of meshes (both corners inclusive; clipped to the map).
struct LandRectArgs {
    WorldPoint from, to;
};
struct BuildBuildingArgs {
    bool office = false;
    int32_t grade = 1;  // 1..8
    WorldPoint at;      // the mesh
};

// Construction: a line from `from` (or the end of the last construction)
// toward `to`, points in dm.
struct ConstructTrackArgs {
    TrackMode mode = TrackMode::Ground;
    int32_t gradient = 0;  // tens of per mille, -5..5
    int32_t cls = 9;
    bool fromLast = false;
    WorldPoint from, to;
};
struct RemoveTrackArgs {
    WorldPoint at;  // a point on the pieces
    bool elevated = false;
};
// from and to are meshes (both inclusive).
struct RemoveTrackRangeArgs {
    WorldPoint from, to;
    bool elevated = false;
};
struct ChangeTrackClassArgs {
    WorldPoint from, to;  // meshes (both inclusive)
    int32_t cls = 9;
    bool elevated = false;
};
// What a construction command found or did, for its events line.
struct TrackReport {
    bool hasEnd = false;
    RailPoint end;
    ProposalStop stop = ProposalStop::Empty;
    bool hasPieces = false;
    std::vector<int32_t> pieces;
};

namespace PlayerCommands {

CommandResult layTrack(World& w, const LayTrackArgs& a, CommandMode m);
CommandResult eraseTrack(World& w, const PointArgs& a, CommandMode m);
CommandResult setSignal(World& w, const PointArgs& a, CommandMode m);
CommandResult eraseSignal(World& w, const PointArgs& a, CommandMode m);
CommandResult setPlatformRules(World& w, const PlatformRulesArgs& a, CommandMode m);
CommandResult setSwitchRules(World& w, const SwitchRulesArgs& a, CommandMode m);
CommandResult buildStation(World& w, const WorldPoint& mesh, CommandMode m);
CommandResult removeStationBuilding(World& w, const WorldPoint& mesh, CommandMode m);
CommandResult buildPlatform(World& w, const BuildPlatformArgs& a, CommandMode m);
CommandResult removePlatform(World& w, const PlatformRef& a, CommandMode m);
CommandResult buyTrain(World& w, const BuyTrainArgs& a, CommandMode m);
CommandResult placeTrain(World& w, const PlaceTrainArgs& a, CommandMode m);
CommandResult reverseTrain(World& w, int32_t train, CommandMode m);
CommandResult sellTrain(World& w, int32_t train, CommandMode m);
CommandResult renameTrain(World& w, const RenameTrainArgs& a, CommandMode m);
CommandResult takeOffTrain(World& w, int32_t train, CommandMode m);
// The land deals (land_commands.cpp).
CommandResult buyLand(World& w, const LandRectArgs& a, CommandMode m);
CommandResult sellLand(World& w, const LandRectArgs& a, CommandMode m);
CommandResult buildBuilding(World& w, const BuildBuildingArgs& a, CommandMode m);
CommandResult removeBuilding(World& w, const WorldPoint& mesh, CommandMode m);

// Track construction (construction_commands.cpp).
CommandResult constructTrack(World& w, const ConstructTrackArgs& a, CommandMode m, TrackReport* report = nullptr);
CommandResult removeTrack(World& w, const RemoveTrackArgs& a, CommandMode m, TrackReport* report = nullptr);
CommandResult removeTrackRange(World& w, const RemoveTrackRangeArgs& a, CommandMode m, TrackReport* report = nullptr);
CommandResult changeTrackClass(World& w, const ChangeTrackClassArgs& a, CommandMode m, TrackReport* report = nullptr);
// The request a construction makes: its start (with height) and cursor.
// False when "last" is asked for and nothing was built yet.
bool trackRequest(World& w, const ConstructTrackArgs& a, TrackRequest& out);

// The platform record of a station's platform number, -1 when none.
int32_t findPlatform(const PlatformRef& ref);

}  // namespace PlayerCommands

}  // namespace tetsuro
