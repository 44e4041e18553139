#pragma once
// The world's implementations of the hooks whose subsystems have not landed
// yet: each method says what this world does (mostly nothing: no 3D view,
// no roads, no travellers, no title flow), so that a new hook method cannot
// be forgotten here.
#include "game/canvas_hooks.h"
#include "map/map_hooks.h"
#include "passengers/boarding.h"
#include "rail/rail_put_list.h"
#include "rail/rail_types.h"
#include "trains/station_hooks.h"
#include "land/land_controller.h"
#include "trains/train_hooks.h"
#include "trains/train_run_rules.h"

namespace tetsuro {

class World;

class WorldMapHooks final : public MapHooks {
public:
    void setLand(LandController* land) { m_land = land; }
    void clearGroundID(int32_t) override {}
    void clearGroundIDAll() override {}
    void deleteObject_myx(int32_t, int32_t) override {}
    void deleteObjectRect(int32_t, int32_t, int32_t, int32_t) override {}
    void deleteObjectAll() override {}
    void setCYX(int32_t, int32_t) override {}
    void setScope(int32_t) override {}
    void meshSizeChanged(int32_t) override {}
    void initRoadCross() override {}
    void initCrossing() override {}
    void setRoadCrossing(int32_t, int32_t, int32_t, int32_t) override {}
    int32_t getRoadCrossing(int32_t, int32_t, int32_t) const override { return -1; }
    // Buildings follow their mesh's land code.
    void landTypeChanged(int32_t my, int32_t mx, int32_t oldCode, int32_t newCode) override {
        m_land->landTypeChanged(my, mx, oldCode, newCode);
    }
    // The visible area moved: the drawing list is built again on its next read.
    void renewPutList() override { Rail::renewPutList(); }
    void renewDiaSize(int32_t, int32_t) override {}

private:
    LandController* m_land = nullptr;
};

class WorldTrainHooks final : public TrainHooks {
public:
    // A train leaving the track loses its riders, whatever takes it off.
    void takeOffRiders(int32_t ti) override { Boarding::takeOffRiders(ti); }
    void searchForm(int32_t ti) override { Train::searchForm(ti); }
};

// The land under a station building is taken over as the land trade
// takes a mesh over; trains standing on a
// removed platform are taken off (the running observers hear it as a train
// taken off); travellers whose trips pass a removed station go; no roads.
class WorldStationHooks final : public StationHooks {
public:
    WorldStationHooks(LandController& land, World& world) : m_land(land), m_world(world) {}
    void acquireLand(int32_t my, int32_t mx) override { m_land.takeOver(my, mx); }
    void startRoadGrowth(int32_t, int32_t, int32_t) override {}
    void stopRoadGrowth(int32_t) override {}
    void takeTrainsOff(const RailPoint& a, const RailPoint& b) override;
    // Travellers whose trips pass a vanished station go with them.
    void stationsRemoved(const std::vector<int32_t>& stations) override;
    int64_t waitingCount(int32_t si) override;

private:
    LandController& m_land;
    World& m_world;
};


}  // namespace tetsuro
