#pragma once
// The travellers' tables at the start of a game and when the time scale
// changes.
#include <cstdint>

namespace tetsuro::Passengers {

// The limit of each table for a map my meshes high: 7000 on a map 256
// meshes high, else 32768.
int32_t limitFor(int32_t my);
// A new game: every table empty, the limits for the map, the time scale.
void newGame(int32_t my, int64_t timesc);
// Tables longer than their limits cut to them, and whatever refers into the
// cut part removed with it (a trip with a cut leg, a group of a cut trip).
void cutToLimits();
// Walking times follow the time scale (2^(6 - k) x 60).
void setTimeScale(int64_t timesc);

}  // namespace tetsuro::Passengers
