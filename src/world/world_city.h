#pragma once
// The city keys of a world file: land areas and land values right after
// the map, then city buildings and station potentials after the stations.
// Each returns an empty string, or the element that failed and why.
#include <string>
#include <vector>

#include "world/world_file.h"

namespace tetsuro {

class World;

std::string buildWorldLand(World& w, const WorldSpec& s);
std::string buildWorldCity(World& w, const WorldSpec& s, const std::vector<int32_t>& stationOf);

}  // namespace tetsuro
