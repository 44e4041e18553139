#pragma once
// A generated railway closer to a real one than the rings: trunk lines with
// block signals between stations 1 to 4 km apart, passing loops that some
// trains take (switches with slot rules) to run by a station, stations too
// short for the long trains, mixed dwell codes and speed classes, and mixed
// stock (8-car locals, 10-car expresses, 4-car short sets), and branches
// joined at junctions, with a terminus where trains turn back.
//
// Each line is a long double-track loop like a ring (every train runs the
// same way round). A branch leaves the loop at a switch with slot rules,
// runs out to its terminus, turns back at a buffer stop beyond it and
// rejoins the loop further on, running the same way again. The track, stations and switch rules are the world
// file's own; the block signals and the trains come as build-time actions,
// the player's operations, so the trains can be placed one to a block.
#include <cstdint>

#include "world/railway_generator.h"

namespace tetsuro {

// The same request (pieces, trains, seed) always gives the same world.
GeneratedRailway generateNetwork(const RailwayRequest& request);

// The most trains the network of that many pieces and that seed takes: one
// for every block section of plain track.
int32_t maxNetworkTrains(int32_t pieces, uint64_t seed);

}  // namespace tetsuro
