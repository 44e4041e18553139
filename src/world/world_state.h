#pragma once
// Everything a game is: one member per library's tables. A World owns one;
// two worlds are two of these, and nothing of a game lives anywhere else.
// The checksum walks every declared column, so two states with the same
// checksum are the same game.
#include <cstdint>
#include <functional>
#include <string>

#include "city/finance_state.h"
#include "game/game_context.h"
#include "map/map_hooks.h"
#include "land/land_state.h"
#include "map/map_state.h"
#include "passengers/passengers_state.h"
#include "rail/rail_state.h"
#include "support/current_state.h"
#include "support/sub.h"
#include "trains/train_hooks.h"
#include "trains/trains_state.h"

namespace tetsuro {

struct WorldState {
    SubState sub;
    GameContext game;
    MapState map;
    RailState rail;
    TrainsState trains;
    PassengersState passengers;
    LandState land;
    FinanceState finance;

    WorldState();
    WorldState(const WorldState&) = delete;
    WorldState& operator=(const WorldState&) = delete;

    // The pointer set that makes this state current.
    StateParts parts() { return StateParts{&sub, &game, &map, &rail, &trains, &passengers, &land}; }

    // Every declared column of every table, with its table's name.
    // f(table, column, value).
    template <class F>
    void forEachColumn(F&& f);

    // FNV-1a over every column (and the finance date memory).
    uint64_t checksum();
    // The checksum of each column by name ("Rail.m_typ"), for tests and for
    // finding where two runs part.
    std::vector<std::pair<std::string, uint64_t>> columnChecksums();
};

template <class F>
void WorldState::forEachColumn(F&& f) {
    sub.forEachColumn([&](const char* c, auto& v) { f("Sub", c, v); });
    game.forEachColumn([&](const char* c, auto& v) { f("Game", c, v); });
    map.map.forEachColumn([&](const char* c, auto& v) { f("Map", c, v); });
    map.block.forEachColumn([&](const char* c, auto& v) { f("Block", c, v); });
    rail.forEachTable([&](const char* t, auto& table) {
        table.forEachColumn([&](const char* c, auto& v) { f(t, c, v); });
    });
    trains.forEachTable([&](const char* t, auto& table) {
        table.forEachColumn([&](const char* c, auto& v) { f(t, c, v); });
    });
    passengers.forEachTable([&](const char* t, auto& table) {
        table.forEachColumn([&](const char* c, auto& v) { f(t, c, v); });
    });
    land.forEachTable([&](const char* t, auto& table) {
        table.forEachColumn([&](const char* c, auto& v) { f(t, c, v); });
    });
    f("Finance", "beforeDay", finance.beforeDay);
    f("Finance", "beforeMonth", finance.beforeMonth);
    f("Finance", "beforeYear", finance.beforeYear);
    f("Finance", "beforeHour", finance.beforeHour);
    f("Finance", "assetsT", finance.assetsT);
}

}  // namespace tetsuro
