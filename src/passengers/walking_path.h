#pragma once
// Walking paths on the mesh grid. Walkers cross anything (water, track,
// buildings), so on the open grid the shortest path found by a flood from
// the start is an L: first along the axis with the smaller difference (x on
// ties), then along the other. walkingPath gives it in closed form;
// walkingPathFlood is the flood itself (the oracle), on a work grid.
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "support/sub.h"

namespace tetsuro::Walking {

// W = (7 - k) x 16 meshes for the time scale k.
int32_t walkLimit();

// The corners of the walk from mesh f to mesh t, in walking order (start,
// corner, goal; runs of length 0 left out, so a start equal to the goal
// gives the start alone); nothing when the meshes lie W or more apart.
std::optional<std::vector<MeshYX>> walkingPath(MeshYX f, MeshYX t, int32_t w);

// The literal flood over a map of my x mx meshes: labels (distance + 1)
// from the start while below w, then back from the goal by the longest
// descending run (directions -y, +y, -x, +x). work is the byte grid, kept
// between calls and cleared at each.
std::optional<std::vector<MeshYX>> walkingPathFlood(MeshYX f, MeshYX t, int32_t w, int32_t my, int32_t mx,
                                                    std::vector<uint8_t>& work);
// The flood's steps, as named in the rules: the run length from (y, x) in
// direction v, and the direction of the longest run.
int32_t createRoute_len(const std::vector<uint8_t>& ma, int32_t my, int32_t mx, int32_t y, int32_t x, int32_t v);
int32_t createRoute_min(const std::vector<uint8_t>& ma, int32_t my, int32_t mx, int32_t y, int32_t x);

// A walking leg of kind typ between two points in real units: nothing when
// their meshes lie more than W apart, an empty list when make is false
// (within reach, nothing built), else the leg's number followed by -1 seven
// times; nothing when the path, a route or the leg cannot be made (routes
// made for it are freed again where no leg lists them).
std::optional<std::vector<int32_t>> createTransferW(int32_t typ, int32_t fy, int32_t fx, int32_t ty, int32_t tx,
                                                    bool make);
// The same without a list: kOutOfReach for nothing (out of reach, or the
// leg could not be made), kNotMade for a leg in reach not asked for, else
// the leg. Allocates nothing once the tables have grown.
inline constexpr int32_t kOutOfReach = -1, kNotMade = -2;
int32_t walkingLeg(int32_t typ, int32_t fy, int32_t fx, int32_t ty, int32_t tx, bool make);
// walkingPath's points into out; their number, 0 for none.
int32_t walkingPathInto(MeshYX f, MeshYX t, int32_t w, std::array<MeshYX, 3>& out);

}  // namespace tetsuro::Walking
