#pragma once
// Where the simulation's time goes, by subsystem (for the benchmarks). The
// steps are timed in this thread's processor time. The travellers' movement
// and the boarding run inside the train step many times a game hour, where
// that clock costs too much to read: they are timed by the monotonic clock,
// as is the train step beside its processor time, so that their shares of
// the step can be turned into processor time.
#include <cstdint>

#include "support/scope_timers.h"

namespace tetsuro {

struct SimulationTimes {
    int64_t nsTrains = 0;  // the train step: running, with the travellers' movement, boarding and fares it drives
    // Monotonic: the train step, and within it the travellers on foot and
    // waiting moving on, and groups getting on, off and paying their fares.
    int64_t wallTrains = 0, wallTravellerMovement = 0, wallBoarding = 0;
    int64_t nsRenewPassenger = 0, nsRenewDestination = 0, nsDepart = 0, nsDevelop = 0;
    int64_t nsAccounting = 0;  // the date update and the books
    int64_t hookCalls = 0;     // movement and boarding calls timed

    // A part of the train step timed by the monotonic clock, in processor time.
    double trainStepShare(int64_t wall) const {
        return wallTrains > 0 ? double(nsTrains) * double(wall) / double(wallTrains) : 0;
    }
};

}  // namespace tetsuro
