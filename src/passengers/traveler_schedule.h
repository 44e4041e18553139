#pragma once
// The walking groups' schedule: each walking group has one mark in a heap,
// the tick its leg ends (or, while the set-out is watched, the tick it sets
// out), so a move of the travellers handles only the groups whose mark is
// due. A group's place on its leg is worked out when it is read.
#include <cstdint>

namespace tetsuro::Traveler::Schedule {

struct WalkNow {
    int32_t tri = 0;
    int32_t progress = 0;
};

// Position and progress of group t at the travellers' clock (for a group
// not walking: as stored).
WalkNow walkNow(int32_t t);
// Group t was just placed or changed its leg: schedule it (walking) or
// note it for the next move (just reached a train leg).
void placed(int32_t t);
// Every mark made anew from the columns.
void rebuild();

}  // namespace tetsuro::Traveler::Schedule
