#pragma once
// Generated cities for benchmarks: a generated railway (rings of double
// track with stations, every platform a stop for every train, the rings
// joined at interchange stations so that trips with changes exist) on paddy
// land, with houses and offices clustered round the stations (houses
// dominating at some, offices at others), land values higher by the
// stations and starting potentials, so that trips and development run from
// the first hour. The same request always gives the same world.
#include <cstdint>
#include <string>

#include "world/world_file.h"

namespace tetsuro {

struct CityRequest {
    int32_t pieces = 10000;     // track pieces
    int32_t trains = 1000;
    int32_t buildings = 20000;  // houses and offices, about
    int32_t timeScale = 5;
    uint64_t seed = 1;
};

struct GeneratedCity {
    bool ok = false;
    std::string error;
    WorldSpec world;
    int32_t stations = 0;
};

GeneratedCity generateCity(const CityRequest& request);

}  // namespace tetsuro
