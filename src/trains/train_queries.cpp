/*
 * Answers questions about one train: its capacity and riders, its book value, the performance
 * figures read from its catalogue type, and where its ends and cars lie. Car numbers become
 * records by walking the chain from the head (carRecord). End numbers become pair-array indexes
 * through endIndex. Every positional query therefore returns -1, 0 or zeros for an end that does
 * not exist. Positions read the coordinates cached by renewRZYX, so they are as current as its
 * last run.
 */
#include "trains/train_queries.h"

#include <algorithm>

#include "map/map.h"
#include "support/sub.h"
#include "support/vel_jlib_geometry.h"
#include "trains/train_chain.h"
#include "trains/train_spec.h"

namespace tetsuro::Train {

namespace {

constexpr int64_t kSeatsPerCar = 100;
constexpr int64_t kMaxRidersPerCar = 255;
constexpr int64_t kLifeYears = 13;

size_t at(int32_t ti) { return static_cast<size_t>(ti); }

// Index of end p in the pair arrays, or npos.
constexpr size_t kNoEnd = static_cast<size_t>(-1);
// Example: p = 5 is car 2's rear end, index 2r + 1 for that car's record r. Negative p, or a car
// past the last, gives kNoEnd.
size_t endIndex(int32_t ti, int32_t p) {
    if (p < 0) return kNoEnd;
    const int32_t r = carRecord(ti, p / 2);
    return r < 0 ? kNoEnd : 2 * static_cast<size_t>(r) + static_cast<size_t>(p % 2);
}

// Sums in int64 so two large int32 values cannot overflow; division truncates toward zero, so
// mean(-3, 0) is -1.
int32_t mean(int32_t a, int32_t b) { return static_cast<int32_t>((int64_t{a} + b) / 2); }

}  // namespace

int64_t getCapacity(int32_t ti) { return isValid(ti) ? carCount(ti) * kSeatsPerCar : 0; }

int64_t addPassenger(int32_t ti, int64_t p) {
    if (!isValid(ti) || p <= 0) return 0;
    // Example: 2 cars hold 510 riders at most, so with 400 aboard a request for 200 boards 110.
    // Room never goes below 0 when the count is already over the cap.
    const int64_t room = std::max<int64_t>(0, carCount(ti) * kMaxRidersPerCar - m_iPassenger[at(ti)]);
    const int64_t boarded = std::min(p, room);
    m_iPassenger[at(ti)] += static_cast<int32_t>(boarded);
    return boarded;
}

int64_t removePassenger(int32_t ti, int64_t p) {
    if (!isValid(ti) || p <= 0) return 0;
    const int64_t off = std::min<int64_t>(p, m_iPassenger[at(ti)]);
    m_iPassenger[at(ti)] -= static_cast<int32_t>(off);
    return off;
}

void clearPassenger() { m_iPassenger.assign(static_cast<size_t>(size()), 0); }

int64_t getTakeP(int32_t ti) { return isValid(ti) ? m_iPassenger[at(ti)] : 0; }

int64_t getTakeRate(int32_t ti) {
    // Integer division: 250 riders in 3 cars gives 83.
    return isValid(ti) && carCount(ti) > 0 ? m_iPassenger[at(ti)] / carCount(ti) : 0;
}

int64_t getValue(int32_t ti, int64_t ym) {
    if (!isValid(ti)) return 0;
    const int64_t price = TrainSpec::getPrice(m_Typ[at(ti)]);
    int64_t value = 0;
    forEachCar(ti, [&](int32_t r) {
        // Each car ages from its own m_gym, while the price comes from the train's single type.
        value += Sub::getAssets(price, kLifeYears, ym - Train_rs::m_gym[static_cast<size_t>(r)]);
    });
    return value;
}

// Multiplies the catalogue speed by 10 in int64.
int64_t getMaxSP_km(int32_t ti) { return isValid(ti) ? int64_t{TrainSpec::getSpeed(m_Typ[at(ti)])} * 10 : 0; }

int64_t getAcceleration(int32_t ti) {
    return isValid(ti) ? TrainSpec::getAcceleration(m_Typ[at(ti)]) / s_iTSDenominator : 0;
}

int64_t getBreaking(int32_t ti) {
    return isValid(ti) ? TrainSpec::getBreaking(m_Typ[at(ti)]) / s_iTSDenominator : 0;
}

int32_t carRecord(int32_t ti, int32_t n) {
    if (!isValid(ti) || n < 0 || n >= carCount(ti)) return -1;
    int32_t r = headCar(ti);
    // Walks n links from the head; a chain ending early (r < 0) or an invalid record gives -1.
    for (int32_t k = 0; k < n && r >= 0; ++k) r = Train_rs::next(r);
    return Train_rs::isValid(r) ? r : -1;
}

int32_t getRI(int32_t ti, int32_t p) {
    const size_t e = endIndex(ti, p);
    return e == kNoEnd ? -1 : Train_rs::m_ari[e];
}

int64_t getRP(int32_t ti, int32_t p) {
    const size_t e = endIndex(ti, p);
    return e == kNoEnd ? 0 : Train_rs::m_arp[e];
}

std::array<int32_t, 2> getRYX(int32_t ti, int32_t p) {
    const size_t e = endIndex(ti, p);
    if (e == kNoEnd) return {-1, -1};
    return {Train_rs::m_ay[e], Train_rs::m_ax[e]};
}

std::array<int32_t, 2> getRCYX(int32_t ti, int32_t n) { return {getRCY(ti, n), getRCX(ti, n)}; }

int32_t getRCY(int32_t ti, int32_t n) {
    const size_t f = endIndex(ti, 2 * n);
    return f == kNoEnd ? -1 : mean(Train_rs::m_ay[f], Train_rs::m_ay[f + 1]);
}

int32_t getRCX(int32_t ti, int32_t n) {
    const size_t f = endIndex(ti, 2 * n);
    return f == kNoEnd ? -1 : mean(Train_rs::m_ax[f], Train_rs::m_ax[f + 1]);
}

int32_t getRCZ(int32_t ti, int32_t n) {
    const size_t f = endIndex(ti, 2 * n);
    return f == kNoEnd ? -1 : mean(Train_rs::m_az[f], Train_rs::m_az[f + 1]);
}

std::array<int64_t, 2> getVectorYX(int32_t ti, int32_t n) {
    const size_t f = endIndex(ti, 2 * n);
    if (f == kNoEnd) return {0, 0};
    // Points from the rear end to the front end; the angle queries take their direction from this.
    return {int64_t{Train_rs::m_ay[f]} - Train_rs::m_ay[f + 1], int64_t{Train_rs::m_ax[f]} - Train_rs::m_ax[f + 1]};
}

int getAngleYX360(int32_t ti, int32_t n) {
    const auto v = getVectorYX(ti, n);
    return VelJLib::getAngleYX360(v[0], v[1]);
}

int getAngle16(int32_t ti, int32_t n) { return VelJLib::getAngle16from360(getAngleYX360(ti, n)); }

// A head position of 0 or less counts as having reached the rail's end.
bool isOnTheRail(int32_t ti) { return isPlaced(ti) && getRP(ti, 0) > 0; }

bool isElevated(int32_t ti) {
    if (!isPlaced(ti)) return false;
    bool above = false;
    forEachCar(ti, [&](int32_t r) {
        for (size_t e = 2 * static_cast<size_t>(r); e <= 2 * static_cast<size_t>(r) + 1; ++e) {
            // One end above the terrain under its own cached (y, x) is enough; the loop still
            // visits every end.
            if (Train_rs::m_az[e] > Map::getZ_RYX(Train_rs::m_ay[e], Train_rs::m_ax[e])) above = true;
        }
    });
    return above;
}

}  // namespace tetsuro::Train
