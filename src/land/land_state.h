#pragma once
// The city's buildings and the company's properties of one game. A world
// owns one LandState; Building:: and Property:: name the columns of the
// current one (see building.h, property.h).
#include <cstdint>
#include <vector>

#include "land/land_hooks.h"
#include "land/mesh_hash.h"
#include "support/current_state.h"
#include "support/ordered_bits.h"

namespace tetsuro {

// One record per building; the table only grows, and a free slot has
// m_type -1.
struct BuildingTables {
    // saved
    std::vector<int8_t> m_type;   // land code: 28..39 house, 40..51 office; -1 free
    std::vector<int16_t> m_my, m_mx;
    std::vector<int8_t> m_an3;    // facing in 3-degree steps
    std::vector<int32_t> m_id;    // model number
    std::vector<int8_t> m_owner;  // -1 city, 0 company
    int32_t m_ni = 0;             // the pickers' rotating cursor
    // derived
    MeshHash byMesh;              // mesh -> its building
    OrderedBits free;             // free slots
    OrderedBits houses, offices;  // valid houses, valid offices
    std::vector<int32_t> property;  // building -> its property slot, -1 none
    std::vector<int32_t> shuffle;   // the block pickers' reused order

    template <class F>
    void forEachColumn(F&& f) {
        f("m_type", m_type), f("m_my", m_my), f("m_mx", m_mx), f("m_an3", m_an3), f("m_id", m_id);
        f("m_owner", m_owner), f("m_ni", m_ni);
    }
};

// The company's properties: the building each slot names, -1 free.
struct PropertyTables {
    std::vector<int16_t> m_bi;
    // derived
    OrderedBits free;

    template <class F>
    void forEachColumn(F&& f) {
        f("m_bi", m_bi);
    }
};

struct LandState {
    BuildingTables building;
    PropertyTables property;
    // The literal scans (the oracle of the indexes) instead of the indexes.
    bool literal = false;
    // Why land codes change right now (for the observer's remove lines).
    LandCause cause = LandCause::LandChange;
    NullRoadExtenders nullRoads;
    RoadExtenders* roads = &nullRoads;
    NullLandObserver nullObserver;
    LandObserver* observer = &nullObserver;

    LandState() = default;
    LandState(const LandState&) = delete;
    LandState& operator=(const LandState&) = delete;

    template <class F>
    void forEachTable(F&& f) {
        f("Building", building), f("Property", property);
    }
};

inline LandState& landState() { return *currentState().land; }
inline BuildingTables& buildingTables() { return currentState().land->building; }
inline PropertyTables& propertyTables() { return currentState().land->property; }

// Sets why land changes for the time of a scope (scopes nest).
class LandCauseScope {
public:
    explicit LandCauseScope(LandCause c) : m_previous(landState().cause) { landState().cause = c; }
    ~LandCauseScope() { landState().cause = m_previous; }
    LandCauseScope(const LandCauseScope&) = delete;
    LandCauseScope& operator=(const LandCauseScope&) = delete;

private:
    LandCause m_previous;
};

}  // namespace tetsuro
