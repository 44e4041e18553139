#pragma once
// The composition root of the game: owns one of every subsystem's controller
// and plugs them into the canvas's hooks. Subsystems stay unaware of each
// other; only this folder knows them all.
#include <memory>

#include "city/accounting_simulation.h"
#include "city/finance.h"
#include "city/finance_hooks.h"
#include "game/canvas_hooks.h"
#include "game/main_canvas.h"
#include "map/map_controller.h"
#include "map/map_view_hooks.h"
#include "trains/dia_clipboards.h"
#include "trains/train_commands.h"
#include "trains/train_running.h"
#include "trains/station_controller.h"
#include "land/land_controller.h"
#include "passengers/trip_generator.h"
#include "construction/track_tool.h"
#include "trains/station_rail_hooks.h"
#include "world/world_finance_hooks.h"
#include "world/world_rail_hooks.h"
#include "world/simulation_times.h"
#include "world/world_running_hooks.h"
#include "world/world_small_hooks.h"
#include "world/play_stand_in.h"
#include "world/world_state.h"
#include "world/world_view_hooks.h"

namespace tetsuro {

// The per-step work of the subsystems that have landed, in the order the
// simulation step runs it. Accounting wraps this (see World).
class WorldSimulation final : public SimulationHooks {
public:
    explicit WorldSimulation(TrainRunner& runner) : m_runner(runner) {}
    // Time each step into times() (a clock read per call); World::setTimed
    // times the rest of the subsystems too.
    void setTimed(bool on) { m_timed = on; }
    SimulationTimes& times() { return m_times; }
    // Without trips the city sends nobody (a benchmark's railway-only run).
    void setTripsEnabled(bool on) { m_tripsEnabled = on; }
    void setLand(LandController* land) { m_land = land; }
    void setTrips(TripGenerator* trips) { m_trips = trips; }
    // The trains run and carry the clock.
    int64_t advanceTrain(MainCanvas& c, int64_t step) override;
    // No road cars and no driving view yet.
    void carAdvance(MainCanvas&, int64_t) override {}
    bool isDriving(const MainCanvas&) const override { return false; }
    void driveView(MainCanvas&) override {}
    // Hourly: the travel counters decay, once a day a mesh may decline; a
    // trip nobody follows is evicted; the blocks send their people.
    void renewPassenger(MainCanvas& c, int hourOfDay) override;
    void renewDestination(MainCanvas&, int force) override;
    void depart(MainCanvas&) override;
    // Hourly: the city grows around the stations.
    void develop(MainCanvas&) override;
    // The accounting wraps this and runs the date update itself.
    bool putDT(MainCanvas&) override { return false; }

private:
    TrainRunner& m_runner;
    LandController* m_land = nullptr;
    TripGenerator* m_trips = nullptr;
    bool m_timed = false, m_tripsEnabled = true;
    SimulationTimes m_times;
};

class World {
public:
    // A world with empty tables; it becomes the current world (the one whose
    // tables the stores' names reach) and stays so until another is made
    // current or it goes away.
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The game's state: every table, the slots, the shared parameters.
    WorldState& state() { return *m_state; }
    GameContext& context() { return m_state->game; }
    StateParts parts() { return m_state->parts(); }
    // Makes this world current for good / for the time of a scope. Every
    // operation of World and HeadlessWorld does the latter itself.
    void makeCurrent() { tetsuro::makeCurrent(m_state->parts()); }
    [[nodiscard]] StateScope activate() { return StateScope(m_state->parts()); }
    bool isCurrent() const { return currentState() == m_state->parts(); }
    // Checksum of the game: every column of every table (see WorldState),
    // the trains' runs. Not the game speed, frame rate or window.
    uint64_t checksum();

    // The hooks a canvas is constructed with.
    CanvasHooks hooks();
    // Connects the world to the canvas that shows it (message boxes).
    void bind(MainCanvas& canvas);

    // A new free game: the map of my x mx meshes, no track, the books reset
    // and the starting funds. False when the map cannot be created (the canvas is
    // then back at the title with the out-of-memory message).
    bool startFreeGame(int my, int mx);

    // Trains and travellers follow the canvas's time scale.
    void syncTimeScale();

    Finance& finance() { return m_finance; }
    MapController& map() { return *m_map; }
    LandController& land() { return *m_land; }
    TripGenerator& trips() { return *m_trips; }
    TrainController& trains() { return m_trains; }
    TrainRunner& runner() { return m_runner; }
    WorldSimulation& simulation() { return m_simulation; }
    // Time every subsystem into simulation().times(): the steps, the
    // travellers' movement and boarding within the train step, the books.
    void setTimed(bool on) {
        m_simulation.setTimed(on);
        m_runningHooks.setTimes(on ? &m_simulation.times() : nullptr);
        m_accounting.setTimer(on ? &m_simulation.times().nsAccounting : nullptr);
    }
    StationController& stations() { return *m_stations; }
    // The construction tool (its fields are not game state).
    TrackTool& trackTool() { return *m_trackTool; }
    // The timetable clipboards, emptied whenever the day length changed.
    DiaClipboards& diaClipboards();

    // Observers of running (event log, recorders) join the world's running
    // hooks; they never replace them.
    void addRunningObserver(RunningHooks* o) { m_runningHooks.addObserver(o); }
    void removeRunningObserver(RunningHooks* o) { m_runningHooks.removeObserver(o); }
    WorldRunningHooks& runningHooks() { return m_runningHooks; }
    // Who watches the travellers (null: nobody).
    void setTravellerObserver(TravellerObserver* o) {
        m_state->passengers.observer = o ? o : &m_state->passengers.nullObserver;
    }
    // Who watches the city's travel (null: nobody).
    void setTripObserver(TripObserver* o) {
        m_state->passengers.tripObserver = o ? o : &m_state->passengers.nullTripObserver;
    }
    // Who watches buildings come and go (null: nobody).
    void setLandObserver(LandObserver* o) { m_state->land.observer = o ? o : &m_state->land.nullObserver; }
    // The game states and the player's keys in play (a stand-in until the
    // title flow and the input dispatch land).
    WorldStateHooks& stateHooks() { return m_stateHooks; }
    // The canvas's fonts, made by the layout.
    const ui::CanvasFonts& fonts() const { return m_view.fonts(); }
    // The world's view: the paint of play, the 2D map's frame and renderer.
    WorldViewHooks& view() { return m_view; }

private:
    std::unique_ptr<WorldState> m_state;
    WorldFinanceHooks m_financeHooks;
    Finance m_finance;
    TrainRunner m_runner;
    WorldSimulation m_simulation;
    AccountingSimulation m_accounting;
    WorldViewHooks m_view;
    WorldRailHooks m_railHooks;
    TrainController m_trains;
    std::unique_ptr<MapController> m_map;
    std::unique_ptr<LandController> m_land;
    std::unique_ptr<TripGenerator> m_trips;
    std::unique_ptr<WorldStationHooks> m_stationHooks;
    std::unique_ptr<StationController> m_stations;
    std::unique_ptr<TrackTool> m_trackTool;
    StationRailHooks m_stationRailHooks;
    DiaClipboards m_diaClipboards;
    MainCanvas* m_canvas = nullptr;
    WorldRunningHooks m_runningHooks;
    WorldMapHooks m_mapHooks;
    WorldTrainHooks m_trainHooks;
    WorldStateHooks m_stateHooks{*this};
};

}  // namespace tetsuro
