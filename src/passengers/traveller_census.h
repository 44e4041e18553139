#pragma once
// Where the people of the travellers' table are: in their start delay,
// walking, waiting at a station, riding a train (groups and people).
#include <cstdint>

namespace tetsuro {

struct TravellerCensus {
    int64_t delayed = 0, walking = 0, waiting = 0, riding = 0;          // people
    int64_t delayedGroups = 0, walkingGroups = 0, waitingGroups = 0, ridingGroups = 0;
};

// Settles the walking groups' places first (as a read does).
TravellerCensus travellerCensus();

}  // namespace tetsuro
