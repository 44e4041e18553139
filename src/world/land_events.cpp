#include "world/land_events.h"

#include <nlohmann/json.hpp>

#include "game/slots.h"
#include "trains/station_store.h"
#include "world/event_log.h"

namespace tetsuro {

namespace {
nlohmann::ordered_json head(const GameContext& c, const char* event) {
    nlohmann::ordered_json j;
    const int64_t tick = c.slots.m_la[LA_CLOCK];
    j["tick"] = tick;
    j["time"] = clockText(tick);
    j["event"] = event;
    return j;
}
}  // namespace

void LandEventLog::built(int32_t st, int32_t my, int32_t mx, int32_t oldCode, int32_t newCode) {
    auto j = head(m_context, "build");
    j["station"] = st;
    j["station_name"] = Station::getName(st).toUtf8();
    j["at"] = {my, mx};
    j["old"] = oldCode;
    j["new"] = newCode;
    ++m_builds;
    if (m_sink) m_sink(j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
}

void LandEventLog::removed(int32_t my, int32_t mx, int32_t code, LandCause cause) {
    auto j = head(m_context, "remove");
    j["at"] = {my, mx};
    j["code"] = code;
    j["cause"] = landCauseName(cause);
    ++m_removals;
    if (m_sink) m_sink(j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
}

}  // namespace tetsuro
