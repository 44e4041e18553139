#pragma once
// The terrain and city-block tables of one game (see map.h and block.h for
// what each column means). A world owns one MapState; Map:: and Block:: name
// the columns of the current one.
#include <array>
#include <cstdint>
#include <vector>

#include "map/map_hooks.h"
#include "support/current_state.h"
#include "support/version_stamp.h"

namespace tetsuro {

struct MapTables {
    static constexpr int16_t kNewElevation = 80;
    int32_t m_my = 0, m_mx = 0;
    int32_t m_ms = 100;
    int32_t m_gs = 50;
    int32_t m_gy = 1, m_gx = 1;
    int32_t m_bms = 8;
    int32_t m_puy = 0, m_pux = 0;
    int32_t m_rfy = 0, m_rfx = 0, m_rty = -1, m_rtx = -1;
    std::vector<int8_t> m_aTyp;
    std::vector<int16_t> m_aSLv = std::vector<int16_t>(1, kNewElevation);
    std::vector<int8_t> m_aTyC;
    std::vector<int16_t> m_aSLC;
    uint64_t s_maxArrayBytes = UINT64_MAX;
    // Stamps of the land codes and of the elevations (and the sizes with
    // them), bumped by every writer; caches of what was read from them key
    // on these. Not game state.
    VersionStamp typVersion, levelVersion;

    // The game's columns (sizes and arrays). The view rectangle, draw
    // patches, packed copies and the allocation limit are presentation,
    // transient or test settings and are left out.
    template <class F>
    void forEachColumn(F&& f) {
        f("m_my", m_my), f("m_mx", m_mx), f("m_ms", m_ms), f("m_gs", m_gs), f("m_gy", m_gy), f("m_gx", m_gx);
        f("m_bms", m_bms), f("m_aTyp", m_aTyp), f("m_aSLv", m_aSLv);
    }
};

// A destination list pair of one block (see Block).
struct BlockDestinations {
    static constexpr int32_t kDestinations = 8;
    int32_t block = -1;
    std::array<int32_t, kDestinations> list[2];
    int8_t pos[2] = {0, 0};
    BlockDestinations() {
        list[0].fill(-1);
        list[1].fill(-1);
    }
};

struct BlockTables {
    int32_t m_iBY = 0, m_iBX = 0;
    std::vector<int16_t> m_swLV;
    std::vector<int16_t> m_sw;
    std::vector<int16_t> m_swaValue;
    std::vector<int8_t> m_sbC;
    std::vector<int16_t> m_swC;
    std::vector<int16_t> m_swLVC;
    std::vector<std::vector<int32_t>> s_destPages;
    std::vector<BlockDestinations> s_destPool;
    std::vector<int32_t> s_active;
    std::vector<uint64_t> s_activeBits;
    bool s_allActive = true;
    // Derived from m_swaValue: a bit per block with house or office points
    // (the hourly departures skip the others).
    std::vector<uint64_t> s_pointsBits;
    // Stamp of the land value words, bumped by every writer (not game state).
    VersionStamp valueVersion;

    // Every column that changes future events: the active list decides
    // which blocks decay, the destination pool what travellers find.
    template <class F>
    void forEachColumn(F&& f) {
        f("m_iBY", m_iBY), f("m_iBX", m_iBX), f("m_swLV", m_swLV), f("m_sw", m_sw), f("m_swaValue", m_swaValue);
        f("s_destPages", s_destPages), f("s_destPool", s_destPool), f("s_active", s_active);
        f("s_activeBits", s_activeBits), f("s_allActive", s_allActive);
    }
};

struct MapState {
    MapTables map;
    BlockTables block;
    // The hooks the map calls: the do-nothing ones until a world installs
    // its own.
    NullMapHooks nullHooks;
    MapHooks* hooks = &nullHooks;

    MapState() = default;
    MapState(const MapState&) = delete;
    MapState& operator=(const MapState&) = delete;
};

inline MapTables& mapTables() { return currentState().map->map; }
inline BlockTables& blockTables() { return currentState().map->block; }

}  // namespace tetsuro
