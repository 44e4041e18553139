#pragma once
// The track tables of one game: pieces (Rail), markers (Antenna), signals,
// switches (Bunki) and block sections (Heisoku), with their indexes and
// caches. A world owns one RailState; the stores' names (Rail::m_typ, ...)
// name the columns of the current one. Column meanings are documented with
// each store's operations (rail_store.h, antenna.h, ...).
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "rail/rail_hooks.h"
#include "rail/rail_index.h"
#include "rail/rail_types.h"
#include "rail/slot_pool.h"
#include "support/current_state.h"
#include "support/version_stamp.h"

namespace tetsuro {

struct RailStoreTables {
    // saved
    std::vector<int8_t> m_typ, m_spd;
    std::vector<int16_t> m_iFZ;
    std::vector<int32_t> m_iFY, m_iFX;
    std::vector<int16_t> m_iTZ;
    std::vector<int32_t> m_iTY, m_iTX;
    std::vector<int16_t> m_iHS, m_iSS, m_iSE;
    std::vector<int8_t> m_iRL;
    // caches
    std::vector<int32_t> m_iLenC;
    std::vector<int32_t> m_ia4Con;
    RailIndex index;
    SlotPool pool;
    // the drawing list
    std::vector<int32_t> m_iaPutList;
    bool putListDirty = true;
    uint64_t sectionEpoch = 0;
    // Bumped by every change of the pieces (Rail::changed), for caches of
    // what was read from them; not game state.
    VersionStamp version;

    // The saved columns with the value of a free slot: growing, resetting
    // and the checksum go through this list.
    template <class F>
    void forEachSaved(F&& f) {
        f("m_typ", m_typ, 0), f("m_spd", m_spd, 0), f("m_iFZ", m_iFZ, 0), f("m_iFY", m_iFY, -1);
        f("m_iFX", m_iFX, -1), f("m_iTZ", m_iTZ, 0), f("m_iTY", m_iTY, -1), f("m_iTX", m_iTX, -1);
        f("m_iHS", m_iHS, -1), f("m_iSS", m_iSS, -1), f("m_iSE", m_iSE, -1), f("m_iRL", m_iRL, 0);
    }
    template <class F>
    void forEachColumn(F&& f) {
        forEachSaved([&](const char* name, auto& col, int) { f(name, col); });
    }
};

struct AntennaTables {
    std::vector<int8_t> m_t;
    std::vector<int16_t> m_z;
    std::vector<int32_t> m_y, m_x;
    SlotPool pool;
    std::unordered_map<RailPoint, int32_t, RailPointHash> at;  // point -> marker

    template <class F>
    void forEachColumn(F&& f) {
        f("m_t", m_t), f("m_z", m_z), f("m_y", m_y), f("m_x", m_x);
    }
};

struct SignalTables {
    std::vector<int8_t> m_st;
    SlotPool pool;

    template <class F>
    void forEachColumn(F&& f) {
        f("m_st", m_st);
    }
};

struct BunkiTables {
    static constexpr int32_t kDefaultMax = 4096;
    std::vector<int16_t> m_z;
    std::vector<int32_t> m_y, m_x;
    std::vector<int16_t> m_my, m_mx;
    std::vector<int8_t> m_sbaDia;
    int32_t m_max = kDefaultMax;
    SlotPool pool;
    int32_t diaCount = 0;
    std::unordered_map<RailPoint, int32_t, RailPointHash> at;  // point -> switch
    // Bumped whenever a switch comes or goes (not game state).
    VersionStamp version;

    template <class F>
    void forEachColumn(F&& f) {
        f("m_z", m_z), f("m_y", m_y), f("m_x", m_x), f("m_my", m_my), f("m_mx", m_mx), f("m_sbaDia", m_sbaDia);
        f("m_max", m_max);
    }
};

// What a signal renewal reads at one end of a section besides the trains
// and the switches' settings: the signal there, and the pieces a train
// leaving past it may take (c1 only beyond a fork, sw the switch at the
// fork or -1) with their sections.
struct SectionExit {
    int32_t c0 = -1, c1 = -1, sw = -1;
    int32_t hs0 = -1, hs1 = -1;
    int32_t signal = -1;
};

struct HeisokuTables {
    std::vector<int16_t> m_ti;
    std::vector<int32_t> m_ri;
    bool m_bCreateRI = false;
    SlotPool pool;
    // A cache of the ends of every section (two per section) and whether it
    // shows three aspects, valid for the pieces' and switches' versions it
    // was read at; not game state.
    std::vector<SectionExit> exits;
    std::vector<int8_t> threeAspects;
    uint64_t exitsPieces = 0, exitsSwitches = 0;

    template <class F>
    void forEachColumn(F&& f) {
        f("m_ti", m_ti);
    }
};

struct RailState {
    RailStoreTables rail;
    AntennaTables antenna;
    SignalTables signal;
    BunkiTables bunki;
    HeisokuTables heisoku;
    // The hooks the rail core calls; the null ones until a world installs
    // its own (they record what was charged, for tests).
    NullRailHooks nullHooks;
    RailHooks* hooks = &nullHooks;

    RailState() = default;
    RailState(const RailState&) = delete;
    RailState& operator=(const RailState&) = delete;

    template <class F>
    void forEachTable(F&& f) {
        f("Rail", rail), f("Antenna", antenna), f("Signal", signal), f("Bunki", bunki), f("Heisoku", heisoku);
    }
};

inline RailState& railState() { return *currentState().rail; }
inline RailStoreTables& railStore() { return currentState().rail->rail; }
inline AntennaTables& antennaTables() { return currentState().rail->antenna; }
inline SignalTables& signalTables() { return currentState().rail->signal; }
inline BunkiTables& bunkiTables() { return currentState().rail->bunki; }
inline HeisokuTables& heisokuTables() { return currentState().rail->heisoku; }

}  // namespace tetsuro
