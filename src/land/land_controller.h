#pragma once
// The land operations of the game controller: what a mesh costs, what may
// be built where, the company's land and building deals, building records
// following land codes, the hourly growth of the city around stations, the
// seeding of a generated map and the pickers of the travel model.
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "city/finance.h"
#include "game/game_context.h"
#include "map/map_controller.h"

namespace tetsuro {

// What a land purchase or sale over a rectangle would do.
struct LandDeal {
    int64_t cost = 0;    // purchase: the sum of prices; sale: the proceeds
    int64_t value = 0;   // the sum of land values
    std::vector<int32_t> meshes;  // flat (my, mx) pairs, in the walk's order
};

class LandController {
public:
    // A taller building never replaces these.
    static constexpr int32_t kNeverReplaced = 2147483647;
    // The potential a station spends on one grade squared.
    static constexpr int32_t kPotentialPerGrade2 = 128;
    // The potential above which every attempt is alike.
    static constexpr int32_t kPotentialCap = 2386092;

    LandController(GameContext& context, MapController& map, Finance& finance)
        : m_c(context), m_map(map), m_finance(finance) {}
    LandController(const LandController&) = delete;
    LandController& operator=(const LandController&) = delete;

    // The growth's draws come from the game's canvas generator; a test may
    // answer them itself (empty: the generator again).
    using Draws = std::function<int32_t(int32_t)>;
    void setDraws(Draws d) { m_draws = std::move(d); }

    // --- values --------------------------------------------------------------------
    // 2^k x (k + 2) x 5000 for a house or office of grade k + 1; -1 else.
    static int64_t getConstructionCost(int32_t t);
    // What the company pays to take a mesh over (0 off the map).
    int64_t getPrice(int32_t my, int32_t mx) const;
    // Sums of getPrice over flat (my, mx) lists; the first skips roads.
    int64_t getBuyCost(std::span<const int32_t> list, bool hori) const;
    int64_t getCostBuyGround(std::span<const int32_t> list) const;
    // Resistance of what stands on a mesh to a taller building.
    int32_t eviction(int32_t my, int32_t mx) const;
    // Roads among the four neighbours.
    int32_t getRoadNeighbor(int32_t my, int32_t mx) const;
    // Growth may try the mesh (off the map counts as yes; its eviction
    // value then forbids building).
    bool isConstruct(int32_t my, int32_t mx) const;
    // The player may buy the mesh: vacant lot, grass, paddy, forest, or a
    // city house or office.
    bool isBuyable(int32_t my, int32_t mx) const;
    // The cost of the player's building of code t on a mesh, 0 where the
    // player may not build.
    int64_t getBuildCost(int32_t my, int32_t mx, int32_t t) const;
    // The cost of removing the company building on a mesh, 0 where there is none.
    int64_t getRemoveCost(int32_t my, int32_t mx) const;

    // --- track land ----------------------------------------------------------------
    // Buys every mesh of the list that is no road for new track: its
    // building goes, it becomes dug track land (hori) or track land, and the
    // price is paid with the land value into the land book. Returns the list.
    std::vector<int32_t> buyTochi(std::span<const int32_t> list, bool hori);

    // A station building goes up on the mesh: what stands there goes with
    // the land code the caller writes next, and unless the mesh is the
    // company's already, its price is paid with the land value into the
    // land book.
    void takeOver(int32_t my, int32_t mx);

    // --- the player's deals --------------------------------------------------------------
    // What selling land of this value pays: 95 % of it.
    static int64_t saleProceeds(int64_t value);
    // Carries out a deal quoted just before (nothing changed in between):
    // the meshes of the region tool's walk (the map's preview), its cost and
    // land value.
    void buy(const LandDeal& d);
    void sell(const LandDeal& d);
    // Pays the building cost and puts up a company building.
    int32_t buildProp(int32_t my, int32_t mx, int32_t t);
    // Pays the removal and leaves a vacant lot.
    void removeProp(int32_t my, int32_t mx);

    // --- construction ---------------------------------------------------------------------
    // The mesh takes code t (paddy rule) and a building record. -1 when a
    // company building finds no slot (nothing changed).
    int32_t constructBuilding(int32_t my, int32_t mx, int32_t t, int32_t owner);
    int32_t constructBuilding2(int32_t my, int32_t mx, int32_t t, int32_t id, int32_t owner);
    void constructBuilding_main(int32_t my, int32_t mx, int32_t t, int32_t id, int32_t owner, int32_t a);
    // The model number of a new building of code t: always the built-in one.
    int32_t rndID(int32_t t) const;
    // A mesh's land code changed: a house or office replaced takes its
    // building record (and property) with it.
    void landTypeChanged(int32_t my, int32_t mx, int32_t oldCode, int32_t newCode);

    // --- growth ---------------------------------------------------------------------------
    // Hourly: every station, then every station building, highest first,
    // then the road extenders.
    void develop();
    void develop_main(int32_t st, int32_t sb);
    // Seeding around a point of a generated map.
    void createMap_building(int32_t my, int32_t mx);
    // A paddy that is not level becomes grass.
    void toKusamura(int32_t my, int32_t mx);

    // --- pickers of the travel model -----------------------------------------------------------
    // The first house (office) met visiting block bi's meshes in a random
    // order; -1 when none.
    int32_t rndHouse(int32_t bi);
    int32_t rndOffice(int32_t bi);
    int32_t rndHouse();
    int32_t rndOffice();

private:
    int32_t rnd(int32_t n) { return m_draws ? m_draws(n) : m_c.random.get(n); }
    int32_t timeScale() const;
    int32_t rndInBlock(int32_t bi, bool house);

    GameContext& m_c;
    MapController& m_map;
    Finance& m_finance;
    Draws m_draws;
};

}  // namespace tetsuro
