#pragma once
// Travellers: groups of people making one trip each. A group waits out its
// start delay, walks its legs route by route, waits at a station, rides
// trains and walks on to its goal, where its record becomes free.
//
// Progress (m_sdwC) on a walking leg: below 0 the start delay, else the
// ticks spent on the current route. On a train leg: 0 or more just arrived,
// kWaiting waiting at the station at the group's position, -1 - ti riding
// train ti. A walking group's progress is stored as of its base tick and
// worked out for the travellers' clock when read (settle() writes it).
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "passengers/passengers_state.h"
#include "support/j_string.h"

namespace tetsuro::Traveler {

inline constexpr int32_t kWaiting = INT32_MIN;
inline constexpr int32_t kMaxPeople = 32767;

int32_t size();
int32_t count();
bool isValid(int32_t t);
int32_t getDI(int32_t t);
int32_t getDTI(int32_t t);
int32_t getTRI(int32_t t);
int32_t getNP(int32_t t);
// Progress now (a walking group's worked out for the clock).
int32_t getFT(int32_t t);

// A new group on leg 0, position 0, progress ft, np people (at most
// 32767): -1 for a trip that is not valid or np < 1, -2 when the table is
// full.
int32_t add(int32_t di, int32_t ft, int32_t np);
// The first free record, else a new one below the limit, else -1.
int32_t getNewIndex();
// A copy of group t with p people; -1 when the table is full.
int32_t createClone(int32_t t, int32_t p);

// Moves every group by ac ticks.
void advance(int64_t ac);
// The game clock the travellers stand at (event ticks are on this clock).
int64_t clock();
void setClock(int64_t c);
// Moves every group up to clock c (a clock set back re-bases the groups).
void advanceTo(int64_t c);
// Every group whose trip passes station si by train goes, with the trips
// and legs through it.
void remove_Station(int32_t si);
void remove_Destination(const std::vector<int32_t>& list);
// Empty table, no waiting lists, no riders.
void init();

// State tests.
bool isLeave(int32_t t);
bool isStart(int32_t t);
bool isPrepare(int32_t t);
bool isWait(int32_t t);
bool isTrain(int32_t t);
bool isStation(int32_t t, int32_t si);
bool isRider(int32_t t, int32_t ti);
bool isUseDestination(int32_t d);
bool isUseDestination(const std::vector<int32_t>& list);
// The group a merged record joined; -1 for any other record.
int32_t getMerge(int32_t t);

int32_t getRouteStation(int32_t t);
int32_t getStationIndex(int32_t t, int32_t j);
int32_t getStationIndexEnd(int32_t t);
// The station after the group's place on its train leg (where a waiting
// group rides to next), or -1.
int32_t getNextRideStation(int32_t t);
J_String getStationName(int32_t t, int32_t j);
J_String getStationNameEnd(int32_t t);
int32_t getTypeStart(int32_t t);
int32_t getTypeEnd(int32_t t);
int32_t getRoute(int32_t t, int32_t j);
int32_t getRouteEnd(int32_t t);
int32_t getTransferIndex(int32_t t);
int32_t getTransferEnd(int32_t t);

// Where the group is (none for a free or merged record).
std::optional<std::array<int32_t, 2>> getRYX(int32_t t);
int64_t getRYXq(int32_t t);
std::optional<std::array<float, 2>> getRYXf(int32_t t);
double getAngle(int32_t t);
inline double getAngleZ(int32_t) { return 0; }

// Panel lists.
std::vector<std::array<int32_t, 2>> getStationWaitingList(int32_t si);
int32_t searchIndex_st(int32_t si, int32_t s);
std::vector<int32_t> searchIndex(int32_t y, int32_t x, int32_t s);
// The information menu's list: at most 11 groups, or the one entry "なし".
std::vector<J_String> getTravellerListText();

// Waiting lists (one per station record).
void addWaitingRide(int32_t si, int32_t t);
void delWaitingRide(int32_t si, int32_t t);
int64_t getWaitingNum(int32_t si);
const std::vector<int16_t>& waitingList(int32_t si);
void clearWaitingRide();

// Rebuilding after a load or a station removal.
void renewStationWaitingRide();
void renewTrainPassenger();

// Save support: n empty records; the columns are written directly, then
// afterLoad() makes every index, list and count anew.
void setAry(int32_t n);
void afterLoad();

// Writes every walking group's progress and position for the clock (the
// checksum, reports, checkers and saves read the columns).
void settleAll();
// The literal scans and movement (the oracle), or the indexes and schedule:
// every switch, or each as given.
void setLiteral(bool on);
void setLiteral(const LiteralScans& scans);

// A group that reached its train leg (just arrived): joins a waiting group
// of its trip at that station or waits (used by movement and by loads).
void joinOrWait(int32_t t, int64_t tick);
// A group starts walking leg m_sbDTI at position 0 with progress ft.
void startWalk(int32_t t, int32_t ft);
// Frees the record (arrival, removal); merged records use merge().
void freeRecord(int32_t t);

}  // namespace tetsuro::Traveler
