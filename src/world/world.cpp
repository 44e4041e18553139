#include "world/world.h"

#include "city/starting_funds.h"
#include "land/building.h"
#include "map/block.h"
#include "passengers/passengers_game.h"
#include "passengers/traveler.h"
#include "rail/rail_core.h"
#include "rail/rail_search.h"
#include "trains/train_placement.h"
#include "trains/train_store.h"

#include <algorithm>
#include "support/fnv_hash.h"
#include "trains/train_spec.h"

namespace tetsuro {

namespace {
// Adds the processor time of f to ns when timing is on.
template <class F>
auto timed(bool on, int64_t& ns, F&& f) {
    ScopedCpuNs add(on ? &ns : nullptr);
    return f();
}
}  // namespace

int64_t WorldSimulation::advanceTrain(MainCanvas&, int64_t step) {
    ScopedNs wall(m_timed ? &m_times.wallTrains : nullptr);
    return timed(m_timed, m_times.nsTrains, [&] { return m_runner.advanceTrain(step); });
}

void WorldSimulation::renewPassenger(MainCanvas&, int hourOfDay) {
    timed(m_timed, m_times.nsRenewPassenger, [&] { m_trips->renewPassenger(hourOfDay); });
}

void WorldSimulation::renewDestination(MainCanvas&, int force) {
    if (m_tripsEnabled) timed(m_timed, m_times.nsRenewDestination, [&] { m_trips->renewDestination(force != 0); });
}

void WorldSimulation::depart(MainCanvas&) {
    if (m_tripsEnabled) timed(m_timed, m_times.nsDepart, [&] { m_trips->depart(); });
}

void WorldSimulation::develop(MainCanvas&) {
    timed(m_timed, m_times.nsDevelop, [&] { m_land->develop(); });
}

namespace {
// The state is made before the members that keep references into it, and
// made current at once: the controllers' constructors may read it.
std::unique_ptr<WorldState> newCurrentState() {
    auto s = std::make_unique<WorldState>();
    makeCurrent(s->parts());
    return s;
}
}  // namespace

World::World()
    : m_state(newCurrentState()),
      m_finance(m_financeHooks, m_state->finance),
      m_runner(m_finance),
      m_simulation(m_runner),
      m_accounting(m_finance, &m_simulation), m_railHooks(m_finance), m_trains(m_finance) {
    setRailHooks(&m_railHooks);
    setMapHooks(&m_mapHooks);
    setTrainHooks(&m_trainHooks);
    m_runner.setHooks(&m_runningHooks);
    m_runningHooks.setBooks(&m_finance, &m_trains);
    m_railHooks.setTrains(&m_trains);
    m_financeHooks.setTrains(&m_trains);
    GameContext& c = m_state->game;
    m_finance.bind(c);
    m_map = std::make_unique<MapController>(c);
    m_view.setController(m_map.get());
    m_view.setWorld(this, &m_railHooks);
    m_land = std::make_unique<LandController>(c, *m_map, m_finance);
    m_mapHooks.setLand(m_land.get());
    m_simulation.setLand(m_land.get());
    m_trips = std::make_unique<TripGenerator>(c, *m_map, *m_land);
    m_simulation.setTrips(m_trips.get());
    m_trains.bind(c);
    m_runner.bind(c);
    m_stationHooks = std::make_unique<WorldStationHooks>(*m_land, *this);
    m_stations = std::make_unique<StationController>(c, m_finance, *m_map, *m_stationHooks);
    m_stationRailHooks.setController(m_stations.get());
    m_trackTool = std::make_unique<TrackTool>(*m_land, *m_map, m_finance);
    m_railHooks.setPlatforms(&m_stationRailHooks);
    // The shared parameters and the empty map of a fresh canvas.
    c.setDiaUnit(10);
    c.setMapSize(0, 0);
    c.initTimeScale();
}

World::~World() { releaseCurrent(m_state->parts()); }

uint64_t World::checksum() {
    auto scope = activate();
    // Walking groups' places are worked out when read: write them first.
    Traveler::settleAll();
    Fnv1a64 h;
    h.add(m_state->checksum());
    h.add(m_runner.runStateChecksum());
    return h.value();
}

CanvasHooks World::hooks() { return CanvasHooks{&m_accounting, &m_view, &m_stateHooks}; }

void WorldStationHooks::takeTrainsOff(const RailPoint& a, const RailPoint& b) {
    // Every train with a car on a piece through either point, in record
    // order, each told to the running observers as running tells a train
    // taken off at a dead end.
    std::vector<int32_t> trains;
    for (const RailPoint& p : {a, b}) {
        for (int32_t n : Rail::getAll_RZYX(p.z, p.y, p.x)) {
            for (int32_t ti : Train::placedOn(n)) trains.push_back(ti);
        }
    }
    std::sort(trains.begin(), trains.end());
    trains.erase(std::unique(trains.begin(), trains.end()), trains.end());
    for (int32_t ti : trains) {
        if (!Train::isPlaced(ti)) continue;
        m_world.runningHooks().takenOff(ti, m_world.context().clock());
        Train::setNonPlacement(ti);
    }
}

void WorldStationHooks::stationsRemoved(const std::vector<int32_t>& stations) {
    for (int32_t si : stations) Traveler::remove_Station(si);
}

int64_t WorldStationHooks::waitingCount(int32_t si) { return Traveler::getWaitingNum(si); }

void World::syncTimeScale() {
    auto scope = activate();
    m_trains.syncTimeScale();
    Passengers::setTimeScale(context().timeScale.timeFactor);
}

void World::bind(MainCanvas& canvas) {
    auto scope = activate();
    m_canvas = &canvas;
    // The rolling stock: a failure is shown once, in a message box.
    TrainSpec::setReporter([&canvas](const J_String& m) { canvas.host().messageBox(m.toUtf8()); });
    TrainSpec::load();
}

DiaClipboards& World::diaClipboards() {
    auto scope = activate();
    if (!m_diaClipboards.fits()) m_diaClipboards.renew();
    return m_diaClipboards;
}

bool World::startFreeGame(int my, int mx) {
    auto scope = activate();
    m_canvas->startEmptyGame();
    m_diaClipboards.renew();
    Building::reset();
    if (!m_map->startGameMap(my, mx)) return false;
    RailCore::reset();
    m_trains.newGame();
    m_stations->newGame();
    Passengers::newGame(my, context().timeScale.timeFactor);
    m_finance.newGame();
    m_finance.setFund(startingFunds(StartMode::Free, my, mx, m_canvas->slots().m_swa[SWA_MESH_SIZE]));
    m_finance.gameStarted();
    return true;
}

}  // namespace tetsuro
