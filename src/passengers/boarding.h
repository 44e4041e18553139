#pragma once
// Boarding and alighting: at the end of a stop the groups waiting for this
// train get on as far as there is room; at each stop every rider pays for
// the run since the train's last stop and the riders whose station it is
// get off, to wait for their next train or walk on. Stations count the
// passengers and feed their development potential, which crowded trains
// spoil. A train on a test run takes and lets off nobody and earns nothing.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "passengers/passengers_state.h"

namespace tetsuro {
class Finance;
class TrainController;
}

namespace tetsuro::Boarding {

// Fares.
// Distance between two stations' representative meshes, + 0.5 (meshes).
double distance(int32_t a, int32_t b);
// Scheduled speed: d x 2^(k-1) x 21600 / elapsed, whole; 0 for elapsed <= 0.
int64_t getScheduledSpeed(double d, int64_t elapsed);
// v x d x riders / 100000, whole, never wrapping.
int64_t fare(int64_t v, double d, int64_t riders);
// The fare notice: "0.0010x60x200=12" for d 10.5, v 600, 200 riders, fare 12.
std::string fareNotice(double d, int64_t v, int64_t riders, int64_t fare);
inline constexpr int32_t kNoticeTime = 2000;

// The end of train n's stop at platform fi: the groups board (test runs:
// nothing). The station counters and the crowding rule follow.
BoardRecord takeTrain(int32_t n, int32_t fi);
// Train n stopped at station st (its last stop's clock still in
// m_lLastMS): fares are paid into the fund and the train's income, the
// riders for st get off.
AlightRecord trainGetOff(int32_t n, int32_t st, int64_t clock, Finance& finance, TrainController& trains);

// Train ti is being taken off the track: its riders go (no fare, no message).
void takeOffRiders(int32_t ti);

// The train panel: the selected train and its rider figures.
void selectTrain(int32_t ti);
void setTakeTrainInf();

}  // namespace tetsuro::Boarding

namespace tetsuro::Traveler {

// Groups waiting at station s, where train ti stops, whose next station
// this train reaches first get on: people boarded, of them first boardings
// from a house, from elsewhere.
std::array<int64_t, 3> takeTrain(int32_t ti, int32_t s);
// Riders of ti whose station is s get off: people alighted, of them ending
// their train leg with a house as goal, elsewhere.
std::array<int64_t, 3> trainGetOff(int32_t ti, int32_t s);

// The riders of ti, ascending / highest first; (station, people) by the
// last station of their train leg, most people first.
std::vector<int32_t> getTakeTrainList(int32_t ti);
std::vector<int32_t> getPassengerList(int32_t ti);
std::vector<std::array<int32_t, 2>> getPassengerListSort(int32_t ti);

// Trains taken off the track with their riders.
void setTrainNonPlacement(int32_t ti);
void setTrainNonPlacement_Rail(int32_t rn);
void setTrainNonPlacement_Rail(const std::vector<int32_t>& list);
void setTrainNonPlacement_RZYX(int32_t rz, int32_t ry, int32_t rx);

// The riders of ti by a scan of every record (the oracle of the index).
std::vector<int32_t> ridersByScan(int32_t ti);

}  // namespace tetsuro::Traveler
