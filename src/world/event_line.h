#pragma once
// The start every line of the events file shares: the game clock as a tick
// and as text, then the kind of event; and the line's text.
#include <string>

#include <nlohmann/json.hpp>

#include "game/game_context.h"
#include "game/slots.h"
#include "world/event_log.h"

namespace tetsuro {

inline nlohmann::ordered_json eventLineHead(const GameContext& c, const char* event) {
    nlohmann::ordered_json j;
    const int64_t tick = c.slots.m_la[LA_CLOCK];
    j["tick"] = tick;
    j["time"] = clockText(tick);
    j["event"] = event;
    return j;
}

inline std::string eventLineText(const nlohmann::ordered_json& j) {
    return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace tetsuro
