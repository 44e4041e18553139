/*
 * Turns the land observer's callbacks into JSON event lines: each takes the head built from the
 * game context, adds its own fields and goes to the sink when one is set.
 */
#include "world/land_events.h"

#include <nlohmann/json.hpp>

#include "game/slots.h"
#include "trains/station_store.h"
#include "world/event_line.h"

namespace tetsuro {


void LandEventLog::built(int32_t st, int32_t my, int32_t mx, int32_t oldCode, int32_t newCode) {
    auto j = eventLineHead(m_context, "build");
    j["station"] = st;
    j["station_name"] = Station::getName(st).toUtf8();
    j["at"] = {my, mx};
    j["old"] = oldCode;
    j["new"] = newCode;
    // Counted before the sink check, so the tally holds even with no sink.
    ++m_builds;
    if (m_sink) m_sink(eventLineText(j));
}

void LandEventLog::removed(int32_t my, int32_t mx, int32_t code, LandCause cause) {
    auto j = eventLineHead(m_context, "remove");
    j["at"] = {my, mx};
    j["code"] = code;
    j["cause"] = landCauseName(cause);
    ++m_removals;
    if (m_sink) m_sink(eventLineText(j));
}

}  // namespace tetsuro
