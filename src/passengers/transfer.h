#pragma once
// Legs of trips (transfers): a walk or a drive as a chain of up to eight
// routes, or a train leg as the list of up to eight stations it passes
// (16384 + station number), the boarding station first. Shared by every
// trip that makes the same leg.
#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "passengers/passengers_state.h"

namespace tetsuro::Transfer {

inline constexpr int32_t kListSize = 8;
inline constexpr int32_t kStationRef = 16384;
inline constexpr int8_t kTrain = 6;

// What a leg's list holds, told by its kind alone: kinds 0..5 list routes,
// kind 6 stations. Every reader, freer and validator asks this.
enum class LegList { None, Routes, Stations };
constexpr LegList listOf(int32_t typ) {
    return typ >= 0 && typ <= 5 ? LegList::Routes : typ == kTrain ? LegList::Stations : LegList::None;
}

int32_t size();
int32_t count();
bool isValid(int32_t t);
// Kinds 0 and 1 (walking) / 6 (train).
bool isWalk(int32_t t);
bool isTrain(int32_t t);
int32_t getTyp(int32_t t);
// The table has reached its limit, free records or not.
bool isMax();

// A valid leg of the same kind, coordinates and whole list (the -1 fill
// included), else a new one; -1 when the list has more than eight entries
// or the table is full.
int32_t add(int32_t typ, int32_t fgy, int32_t fgx, int32_t tgy, int32_t tgx, std::span<const int32_t> ra);
inline int32_t add(int32_t typ, int32_t fgy, int32_t fgx, int32_t tgy, int32_t tgx, std::initializer_list<int32_t> ra) {
    return add(typ, fgy, fgx, tgy, tgx, std::span<const int32_t>(ra.begin(), ra.size()));
}
int32_t add(int32_t typ, int32_t fgy, int32_t fgx, int32_t tgy, int32_t tgx, int32_t st0, int32_t st1);

int32_t countRoute(int32_t t);
// Entry i (-1 outside 0..7 or for a free record); the last non-negative one.
int32_t getRI(int32_t t, int32_t i);
int32_t getRIEnd(int32_t t);
bool isEndRoute(int32_t t, int32_t i);
int64_t getScheduledSpeedRoute(int32_t t, int32_t i);
std::optional<std::array<int32_t, 2>> getRYX(int32_t t, int32_t i, int64_t c);
int64_t getRYXq(int32_t t, int32_t i, int64_t c);
std::optional<std::array<float, 2>> getRYXf(int32_t t, int32_t i, int64_t c);
double getAngle(int32_t t, int32_t i);
std::optional<std::array<int32_t, 2>> getRYXStart(int32_t t);
std::optional<std::array<int32_t, 2>> getRYXEnd(int32_t t);
int32_t getTypeStart(int32_t t);
int32_t getTypeEnd(int32_t t);
int32_t getEMY(int32_t t);
int32_t getEMX(int32_t t);
// "(" to-x "," to-y ")"; empty for a free record.
std::string getEXY(int32_t t);
int32_t getP(int32_t t, int32_t e);

// Freeing.
bool removeRoute(int32_t r);
void removeRoute(std::span<const int32_t> list);
void remove(int32_t t);
void del(int32_t t);
// Every valid train leg through station si freed, from the highest record
// down; the numbers freed.
std::vector<int32_t> remove_Station(int32_t si);

void init();
void resize(int32_t n);
// Run-length packing of the lists for saving, and back.
void compress();
[[nodiscard]] bool decompress();
void freeCompressArea();
// The index and the routes' leg counts made anew from the columns.
void reindex();

// Number of route-kind legs listing r, by scan (the oracle of the count).
int32_t countListingRoute(int32_t r);

}  // namespace tetsuro::Transfer
