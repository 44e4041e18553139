#pragma once
// Where land and buildings call out: the road extenders that grow roads
// from station buildings every hour (a later subsystem), and whoever
// watches buildings come and go (the event log, tests).
#include <cstdint>

namespace tetsuro {

// Why a building went.
enum class LandCause : int8_t {
    Develop,     // a taller one replaced it
    LandChange,  // another subsystem changed the mesh's land (track, station, decline, ...)
    Command,     // the player's deal or removal
};
const char* landCauseName(LandCause c);

class RoadExtenders {
public:
    virtual ~RoadExtenders() = default;
    // Hourly, after the stations' and buildings' growth.
    virtual void extendRoads() = 0;
};

// No roads yet: nothing grows.
class NullRoadExtenders final : public RoadExtenders {
public:
    void extendRoads() override {}
};

class LandObserver {
public:
    virtual ~LandObserver() = default;
    // Development put up a building for station st on (my, mx).
    virtual void built(int32_t st, int32_t my, int32_t mx, int32_t oldCode, int32_t newCode) = 0;
    // The building of code `code` on (my, mx) went.
    virtual void removed(int32_t my, int32_t mx, int32_t code, LandCause cause) = 0;
};

class NullLandObserver final : public LandObserver {
public:
    void built(int32_t, int32_t, int32_t, int32_t, int32_t) override {}
    void removed(int32_t, int32_t, int32_t, LandCause) override {}
};

}  // namespace tetsuro
