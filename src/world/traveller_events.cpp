/*
 * Turns each traveller event into one JSON line for the events file and passes it to the sink.
 */
#include "world/traveller_events.h"

#include <nlohmann/json.hpp>

#include "game/slots.h"
#include "passengers/traveler.h"
#include "support/sub.h"
#include "trains/station_store.h"
#include "world/event_log.h"

namespace tetsuro {

const char* travellerEventName(TravellerEvent::Kind k) {
    switch (k) {
        case TravellerEvent::Kind::SetOut: return "set_out";
        case TravellerEvent::Kind::Wait: return "wait";
        case TravellerEvent::Kind::Join: return "join";
        case TravellerEvent::Kind::Reach: return "reach";
    }
    // Reached only for a Kind value outside the four named ones.
    return "?";
}

void TravellerEventLog::travellerEvent(const TravellerEvent& e) {
    const int64_t tick = e.tick;
    nlohmann::ordered_json j;
    j["tick"] = tick;
    j["time"] = clockText(tick);
    j["event"] = travellerEventName(e.kind);
    j["traveller"] = e.traveller;
    j["people"] = e.people;
    j["trip"] = e.destination;
    // Only wait and join take place at a station, so only their lines carry the station fields.
    if (e.kind == TravellerEvent::Kind::Wait || e.kind == TravellerEvent::Kind::Join) {
        j["station"] = e.station;
        j["station_name"] = Station::getName(e.station).toUtf8();
    }
    if (e.kind == TravellerEvent::Kind::Join) j["merged_into"] = e.mergedInto;
    // Lines are counted before the sink is checked, so lines() counts events even without a sink.
    ++m_lines;
    // Written on one line without indentation; bad UTF-8 in names is replaced instead of throwing.
    if (m_sink) m_sink(j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
}

}  // namespace tetsuro
