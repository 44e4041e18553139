#pragma once
// The trips of a world file: shared routes, legs and trips made as trip
// planning makes them, and the groups that set out on them.
#include <string>
#include <vector>

#include "world/world_file.h"

namespace tetsuro {

// Builds trip t into the current world. stationOf maps the file's
// stations[] to station numbers. Empty when done, else the reason (": ...",
// to follow the element's name); a refused trip leaves nothing behind.
std::string buildWorldTrip(const WorldTrip& t, const std::vector<int32_t>& stationOf);

}  // namespace tetsuro
