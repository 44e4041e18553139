#pragma once
// Trips (destinations): a start and a goal mesh and up to eight legs. One
// shape each: on foot [0], by train [1, 6, 1], by car [2, 3, 5, 4, 2].
// Shared by every group that makes the same trip, and remembered in the
// trip lists of the start's city block.
#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "passengers/passengers_state.h"

namespace tetsuro::Destination {

inline constexpr int32_t kLegs = 8;

int32_t size();
int32_t count();
bool isValid(int32_t d);
// A valid trip with the same start, goal and whole leg list, else a new
// one; -2 when the table is full, -1 for more than eight legs.
int32_t add(int32_t fgy, int32_t fgx, int32_t tgy, int32_t tgx, std::span<const int32_t> ta);
inline int32_t add(int32_t fgy, int32_t fgx, int32_t tgy, int32_t tgx, std::initializer_list<int32_t> ta) {
    return add(fgy, fgx, tgy, tgx, std::span<const int32_t>(ta.begin(), ta.size()));
}

// Freeing: del frees d, clears it from the trip lists and frees the legs
// (and their routes) nothing else lists; remove only marks d free.
void del(int32_t d);
void remove(int32_t d);
// Frees leg t when no valid trip lists it; true when freed.
bool removeTransfer(int32_t t);
// Every valid trip listing one of the legs, deleted; their numbers.
std::vector<int32_t> remove_Transfer(const std::vector<int32_t>& legs);

int32_t getTI(int32_t d, int32_t i);
int32_t getTIEnd(int32_t d);
int32_t countTI(int32_t d);
bool isEndTransfer(int32_t d, int32_t i);
bool isEndRoute(int32_t d, int32_t i, int32_t j);
int32_t getRoute(int32_t d, int32_t i, int32_t j);
int32_t getRouteEnd(int32_t d, int32_t i);
int64_t getScheduledSpeedRoute(int32_t d, int32_t i, int32_t j);
std::optional<std::array<int32_t, 2>> getRYX(int32_t d, int32_t i, int32_t j, int64_t c);
std::optional<std::array<int32_t, 2>> getRYXStart(int32_t d);
std::optional<std::array<int32_t, 2>> getRYXEnd(int32_t d);
int32_t getTypeStart(int32_t d);
int32_t getTypeEnd(int32_t d);
int32_t getTransferTyp(int32_t d, int32_t i);
std::string getTransferEXY(int32_t d, int32_t i);
bool isWalk(int32_t d);
bool isTrain(int32_t d);
bool isTrain(int32_t d, int32_t i);
bool isUseTransfer(int32_t d, int32_t t);
bool isUseTransfer(int32_t d, const std::vector<int32_t>& list);
// Some valid trip lists leg t.
bool isUseTransfer(int32_t t);
// Entry j of train leg i as a station number (-1 when it is none).
int32_t getStationIndex(int32_t d, int32_t i, int32_t j);
// The stations of a trip by train's train leg, at most the first seven.
std::vector<int32_t> getStationList(int32_t d);

int32_t getSY(int32_t d);
int32_t getSX(int32_t d);
int32_t getEY(int32_t d);
int32_t getEX(int32_t d);
int32_t getPB(int32_t d, int32_t i);
// City block of the start (e = 0) or the goal; -1 for a free record.
int32_t getBI(int32_t d, int32_t e);
// "(" start-x "," start-y ")" and "(" goal-x x 10 "," goal-y x 10 ")".
std::string getSXY(int32_t d);
std::string getEXY(int32_t d);

// Every valid trip entered into the trip list of its start block (homes
// when the start is a house, else offices).
void renewBlockDestiantion();

void init();
void resize(int32_t n);
void compress();
[[nodiscard]] bool decompress();
void freeCompressArea();
// The index and the legs' trip counts made anew from the columns.
void reindex();

// Trips listing leg t, by scan (the oracle of the count).
int32_t countListingTransfer(int32_t t);

}  // namespace tetsuro::Destination
