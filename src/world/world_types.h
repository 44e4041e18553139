#pragma once
// Small value types shared by world files and the player's commands.
#include <cstdint>
#include <vector>

namespace tetsuro {

// A plan point in dm, (y, x) like everywhere in the game.
struct WorldPoint {
    int64_t y = 0;
    int64_t x = 0;
};

struct WorldTrack {
    int32_t type = 0;
    int32_t speed = 0;
    int32_t z = 0;  // height above ground of every point
    std::vector<WorldPoint> points;
};

struct WorldPlatform {
    bool yard = false;
    WorldPoint from, to;
    std::vector<int8_t> rules;  // empty: the game's default rules
    bool repeat = false;        // rules is a pattern repeated over the day
};

}  // namespace tetsuro
