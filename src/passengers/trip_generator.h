#pragma once
// The city travels: every game hour each city block sends people from its
// homes and its offices on the trips it knows, plans new ones on foot, by
// train or by road, evicts a trip nobody follows and, once a day, lets a
// house or office nobody travels to decline. The controller's draws come
// from the game's canvas generator, in the order of the rules.
#include <cstdint>
#include <functional>
#include <vector>

#include "game/game_context.h"
#include "land/land_controller.h"
#include "map/map_controller.h"

namespace tetsuro {

class TripGenerator {
public:
    // Departures per hour of day (index: the hour just begun).
    static constexpr int32_t kHomeWeight[24] = {1, 1, 1, 1, 5, 10, 30, 50, 40, 20, 10, 5,
                                                5, 5, 5, 5, 5,  5,  5,  5,  4,  3,  2, 1};
    static constexpr int32_t kOfficeWeight[24] = {5,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  5,
                                                  10, 15, 15, 20, 30, 45, 50, 50, 40, 30, 25, 10};
    static constexpr int32_t kCrowdLimit = 9999;
    static constexpr int32_t kCarReach = 1000;
    static constexpr int32_t kPathStations = 8;
    // Failures of a planning (stored x 8 in the trip lists).
    static constexpr int32_t kNoWay = -1, kTableFull = -2, kLegLimit = -4000;
    // Forced eviction gives up after this many attempts.
    static constexpr int32_t kForcedAttempts = 1024;

    TripGenerator(GameContext& context, MapController& map, LandController& land)
        : m_c(context), m_map(map), m_land(land) {}
    TripGenerator(const TripGenerator&) = delete;
    TripGenerator& operator=(const TripGenerator&) = delete;

    // A test may answer the draws itself (empty: the canvas generator).
    using Draws = std::function<int32_t(int32_t)>;
    void setDraws(Draws d) { m_draws = std::move(d); }

    // --- the hourly cycle ---------------------------------------------------------------
    // The counters decay; at the end of hour 0 one random mesh may decline.
    void renewPassenger(int32_t hourEnded);
    // One eviction attempt (forced: until one succeeds or the bound).
    bool renewDestination(bool force);
    bool renewDestination_main();
    // Every block's departures for the hour just begun, then the hour's
    // figures go to the observer.
    void depart();
    void departH(int32_t block, int32_t people);
    void departO(int32_t block, int32_t people);

    // --- planning ---------------------------------------------------------------------------
    // The first of block bf's home (office) entries whose trip ends in block bt; -1.
    int32_t searchDestinationH(int32_t bf, int32_t bt) const;
    int32_t searchDestinationO(int32_t bf, int32_t bt) const;
    // Between buildings (-1 when f = t or either is missing), between meshes.
    int32_t createDestination(int32_t f, int32_t t, bool walk, bool force);
    int32_t createDestination(int32_t fmy, int32_t fmx, int32_t tmy, int32_t tmx, bool walk, bool force);
    // The station path of a train leg from f to t (16384 + station each, at
    // most eight), empty when none. The answer stays valid until the next
    // search.
    const std::vector<int32_t>& searchRoute(int32_t f, int32_t t) const;
    std::vector<int32_t> searchRouteLiteral(int32_t f, int32_t t) const;
    void renewRouteRows(int32_t stations) const;
    // Sends up to p people on trip di; the people dispatched.
    int32_t createTraveler(int32_t di, int32_t p);
    // The city block of a building's mesh, -1 when none.
    static int32_t toBl_Bu(int32_t bu);

private:
    int32_t rnd(int32_t n) { return m_draws ? m_draws(n) : m_c.random.get(n); }
    void depart(int32_t block, int32_t people, bool homes);
    int32_t planByTrain(int32_t fmy, int32_t fmx, int32_t tmy, int32_t tmx, bool force, int8_t& mode);
    void stationsNear(int32_t my, int32_t mx, int32_t len, std::vector<int32_t>& out) const;
    void note(int32_t block, int32_t list, int32_t q, int32_t f, int32_t t, int32_t outcome, int8_t mode);

    GameContext& m_c;
    MapController& m_map;
    LandController& m_land;
    Draws m_draws;
};

}  // namespace tetsuro
