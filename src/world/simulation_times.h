#pragma once
// Where the simulation's time goes, by subsystem (for the benchmarks). The
// steps are timed in this thread's processor time. The travellers' movement
// and the boarding run inside the train step many times a game hour, where
// that clock costs too much to read: they are timed by the monotonic clock,
// as is the train step beside its processor time, so that their shares of
// the step can be turned into processor time.
#include <algorithm>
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
    int64_t boardingCalls = 0; // of which boarding and getting off

    // A part of the train step timed by the monotonic clock, in processor time.
    double trainStepShare(int64_t wall) const {
        return wallTrains > 0 ? double(nsTrains) * double(wall) / double(wallTrains) : 0;
    }

    // The same times without what timing the calls cost: each timed call
    // adds `inside` (the part of the clock reads its own reading sees) to
    // the part it wraps, and `whole` (both reads in full) to the train step
    // around it. Both are measured by timeScopeCost.
    SimulationTimes withoutTimingCost(double inside, double whole) const {
        SimulationTimes t = *this;
        auto less = [](int64_t v, double by) { return std::max<int64_t>(0, v - int64_t(by)); };
        t.wallBoarding = less(wallBoarding, inside * double(boardingCalls));
        t.wallTravellerMovement = less(wallTravellerMovement, inside * double(hookCalls - boardingCalls));
        t.wallTrains = less(wallTrains, whole * double(hookCalls));
        t.nsTrains = less(nsTrains, whole * double(hookCalls));
        return t;
    }
};

// What an empty timed scope reads (inside) and costs (whole), in ns, over n
// scopes.
struct ScopeCost {
    double inside = 0, whole = 0;
};
inline ScopeCost timeScopeCost(int n) {
    int64_t inside = 0;
    const int64_t t0 = monotonicNs();
    for (int i = 0; i < n; ++i) ScopedNs s(&inside);
    const int64_t all = monotonicNs() - t0;
    return {double(inside) / n, double(all) / n};
}

}  // namespace tetsuro
