#pragma once
// Where the station operations call into subsystems that land later: land
// and buildings, roads, trains and travellers. NullStationHooks describes a
// world without them (nothing to buy, no roads, no trains, nobody waiting).
#include <cstdint>
#include <vector>

#include "rail/rail_types.h"

namespace tetsuro {

class StationHooks {
public:
    virtual ~StationHooks() = default;

    // A station building goes up on the mesh: whatever stands there is
    // removed and, unless it is the company's own land, the mesh is bought.
    virtual void acquireLand(int32_t my, int32_t mx) = 0;
    // Road growth starts from the mesh in front of building sb, and stops
    // when the building is removed.
    virtual void startRoadGrowth(int32_t sb, int32_t my, int32_t mx) = 0;
    virtual void stopRoadGrowth(int32_t sb) = 0;
    // Every train with a car on a rail through either point is taken off the
    // track with its passengers.
    virtual void takeTrainsOff(const RailPoint& a, const RailPoint& b) = 0;
    // These stations no longer exist: travellers waiting there or for them go.
    virtual void stationsRemoved(const std::vector<int32_t>& stations) = 0;
    // Travellers waiting at a station.
    virtual int64_t waitingCount(int32_t si) = 0;
};

// A world without land trade, roads, trains or travellers.
class NullStationHooks : public StationHooks {
public:
    void acquireLand(int32_t /*my*/, int32_t /*mx*/) override {}
    void startRoadGrowth(int32_t /*sb*/, int32_t /*my*/, int32_t /*mx*/) override {}
    void stopRoadGrowth(int32_t /*sb*/) override {}
    void takeTrainsOff(const RailPoint& /*a*/, const RailPoint& /*b*/) override {}
    void stationsRemoved(const std::vector<int32_t>& /*stations*/) override {}
    int64_t waitingCount(int32_t /*si*/) override { return 0; }
};

}  // namespace tetsuro
