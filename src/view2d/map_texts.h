#pragma once
// Texts of the track tools shown beside the 2D map.
#include <cstdint>

#include "support/j_string.h"

namespace tetsuro::view2d {

// The track-type window's two lines for speed class cls: the price factor
// (cls x cls) after a backslash byte, which the game's font draws as the
// yen sign, and the speed (cls x 5 km/h) in three characters.
struct RailTypeLines {
    J_String price, speed;
};
RailTypeLines railTypeLines(int32_t cls);

}  // namespace tetsuro::view2d
