/*
 * Writes the city's travel lines for the events file. Each record becomes a JSON object started by
 * eventLineHead with the game context and the event name, gets its own fields, and is passed as
 * text to the sink if one is set.
 */
#include "world/trip_events.h"

#include <nlohmann/json.hpp>

#include "game/slots.h"
#include "passengers/traveller_census.h"
#include "world/event_line.h"

namespace tetsuro {

namespace {
// Mode codes 0 to 2 match the walk, train and car slots of the hour line; any other code is
// written as "failed".
const char* modeName(int8_t m) {
    switch (m) {
        case 0: return "walk";
        case 1: return "train";
        case 2: return "car";
        default: return "failed";
    }
}
}  // namespace

void TripEventLog::plan(const PlanRecord& r) {
    auto j = eventLineHead(m_context, "plan");
    j["block"] = r.block;
    // A list of 0 means homes; any other value is written as offices.
    j["list"] = r.list == 0 ? "homes" : "offices";
    j["position"] = r.position;
    // A negative y means the trip has no place at that end, so it is written as null instead of
    // [y, x].
    j["from"] = r.fromY >= 0 ? nlohmann::ordered_json{r.fromY, r.fromX} : nlohmann::ordered_json();
    j["to"] = r.toY >= 0 ? nlohmann::ordered_json{r.toY, r.toX} : nlohmann::ordered_json();
    j["outcome"] = modeName(r.mode);
    j["result"] = r.outcome;
    if (m_sink) m_sink(eventLineText(j));
}

void TripEventLog::declined(int32_t my, int32_t mx, int32_t code) {
    auto j = eventLineHead(m_context, "decline");
    j["at"] = {my, mx};
    j["old"] = code;
    if (m_sink) m_sink(eventLineText(j));
}

void TripEventLog::hour(const TripHour& h) {
    auto j = eventLineHead(m_context, "hour");
    // The census is taken when the line is written, so the travellers block shows where they are
    // now, while every other field comes from the counters in h.
    const TravellerCensus c = travellerCensus();
    // Indexes 0, 1 and 2 of groups and people are walk, train and car, in the same order as
    // modeName.
    j["sent"] = {{"walk", {{"groups", h.groups[0]}, {"people", h.people[0]}}},
                 {"train", {{"groups", h.groups[1]}, {"people", h.people[1]}}},
                 {"car", {{"groups", h.groups[2]}, {"people", h.people[2]}}}};
    j["planned"] = {{"walk", h.plannedWalk}, {"train", h.plannedTrain}, {"car", h.plannedCar},
                    {"no_way", h.failedNoWay}, {"table_full", h.failedTableFull}, {"leg_limit", h.failedLegLimit}};
    j["reused"] = h.reused;
    j["evictions"] = h.evictions;
    j["declines"] = h.declines;
    j["travellers"] = {{"delayed", c.delayed}, {"walking", c.walking}, {"waiting", c.waiting}, {"riding", c.riding}};
    if (m_sink) m_sink(eventLineText(j));
}

}  // namespace tetsuro
