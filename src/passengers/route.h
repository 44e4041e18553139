#pragma once
// Walking (and driving) routes: one straight line from the south-west
// corner of a from mesh to that of a to mesh. Records are shared by every
// leg that walks the same line and freed when no leg lists them.
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "passengers/passengers_state.h"

namespace tetsuro::Route {

inline constexpr int16_t kInUse = 0;
inline constexpr int16_t kFree = 32767;

int32_t size();
int32_t count();
bool isValid(int32_t r);
// A valid route with the same four meshes, else a new one; -1 when full.
int32_t add(int32_t fgy, int32_t fgx, int32_t tgy, int32_t tgx);
// Marks a valid route free.
void remove(int32_t r);

// Ticks to walk r; -1 for a free record.
int64_t getScheduledSpeed(int32_t r);
// Start, end, and the point after c ticks, in real units.
std::optional<std::array<int32_t, 2>> getRYX(int32_t r);
std::optional<std::array<int32_t, 2>> getRYXEnd(int32_t r);
std::optional<std::array<int32_t, 2>> getRYX(int32_t r, int64_t c);
// The point packed as y << 32 | x (-1 for none); as floats.
int64_t getRYXq(int32_t r, int64_t c);
std::optional<std::array<float, 2>> getRYXf(int32_t r, int64_t c);
double getAngle(int32_t r);
// Land type at the from (e = 0) or to (e = 1) mesh; -1 for none.
int32_t getType(int32_t r, int32_t e);
int32_t getFY(int32_t r);
int32_t getFX(int32_t r);
int32_t getVY(int32_t r);
int32_t getVX(int32_t r);
int32_t getTY(int32_t r);
int32_t getTX(int32_t r);

// Empty table; n records, the new ones free.
void init();
void resize(int32_t n);
// After the columns were written by a load: the indexes made anew.
void reindex();

// 2^(k-1): walkers cover one real unit in 8 x this many ticks.
int64_t walkScale();

}  // namespace tetsuro::Route
