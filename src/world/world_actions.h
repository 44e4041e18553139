#pragma once
// The timed actions of a world file: player commands, each run through its
// query and then its execute, at build time or at an exact game time.
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "game/command_result.h"
#include "world/player_commands.h"

namespace tetsuro {

class World;

struct TrainArg {
    int32_t train = 0;
};

using ActionArgs = std::variant<LayTrackArgs, PointArgs, PlatformRulesArgs, SwitchRulesArgs, WorldPoint,
                                BuildPlatformArgs, PlatformRef, BuyTrainArgs, PlaceTrainArgs, TrainArg,
                                RenameTrainArgs, LandRectArgs, BuildBuildingArgs, ConstructTrackArgs, RemoveTrackArgs,
                                RemoveTrackRangeArgs, ChangeTrackClassArgs>;

struct WorldAction {
    int32_t index = 0;          // place in the file's list, from 0
    int64_t atTick = -1;        // ticks after the world's start; -1: at build time
    std::string command;        // "lay_track", ...
    std::string argsJson;       // the arguments as given, for the events line
    ActionArgs args;
};

// One action's result line for the events file and reports.
struct ActionOutcome {
    int32_t index = 0;
    int64_t tick = 0;
    std::string command;
    CommandResult result;
    std::string argsJson;
    TrackReport track;  // construction commands: end and stop, or the pieces
};

// The command names, in the order the documentation lists them.
const std::vector<std::string>& actionCommandNames();

// Checks one element of "actions" (a JSON text) and fills the action; false
// with a message naming the field otherwise.
bool parseWorldAction(const std::string& elementJson, int32_t index, WorldAction& out, std::string& error);

// Runs the action on w now (query, then execute when the query passed).
ActionOutcome runWorldAction(World& w, const WorldAction& a);

// The events-file line of an outcome (no newline).
std::string actionJsonLine(const ActionOutcome& o);

}  // namespace tetsuro
