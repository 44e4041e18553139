#pragma once
// A small world for the travellers' tables: a free game on a 64 x 96 map of
// 100-unit meshes at time scale 5 (walkers cover a mesh in 12800 ticks and
// find no path of 32 meshes or more), with three stations along row 10, and
// a recorder of the groups' events.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "passengers/destination.h"
#include "passengers/passenger_hooks.h"
#include "passengers/route.h"
#include "passengers/transfer.h"
#include "passengers/traveler.h"
#include "world/headless_world.h"

namespace tetsuro::testing_passengers {

inline constexpr int64_t kMesh = 100;
// Ticks to walk one mesh at time scale 5.
inline constexpr int64_t kMeshTicks = kMesh * 16 * 8;

struct Recorder : TravellerObserver {
    std::vector<TravellerEvent> events;
    void travellerEvent(const TravellerEvent& e) override { events.push_back(e); }
    bool listening() const override { return true; }
};

// A world built from a world file with three stations (0, 1, 2 at meshes
// (10, 20), (10, 45), (10, 70)) and no track.
struct TravellerWorld {
    std::unique_ptr<HeadlessWorld> world;
    std::vector<int32_t> stations;
    explicit TravellerWorld(bool literal = false);
    void activate() { world->world().makeCurrent(); }
    // The columns of the four tables, walking places written out.
    std::vector<int64_t> tables();
};

// Walk + train + walk between two meshes over the given stations.
int32_t trainTrip(int32_t fy, int32_t fx, int32_t ty, int32_t tx, const std::vector<int32_t>& stations);
// On foot.
int32_t footTrip(int32_t fy, int32_t fx, int32_t ty, int32_t tx);

}  // namespace tetsuro::testing_passengers
