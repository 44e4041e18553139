// The lazy stepper's queue against an ordered set of the same points:
// pushes and pops interleaved at random, ties at a tick, the largest train
// numbers and ticks, so that a fault in the packing or in a sift shows as a
// point out of order (ties at a tick in train order) or lost.
#include "trains/tick_queue.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <utility>

namespace tetsuro::testing {
namespace {

TEST(TickQueue, GivesThePointsEarliestFirstAsAnOrderedSetDoes) {
    std::mt19937_64 rng(17);
    TickQueue q;
    std::multiset<std::pair<int64_t, int32_t>> ref;
    const int64_t bigTick = TickQueue::kMaxTick - 1;
    const int32_t bigTrain = static_cast<int32_t>(TickQueue::kMaxTrains - 1);
    for (int round = 0; round < 20000; ++round) {
        if (ref.empty() || rng() % 3 != 0) {
            // Few distinct ticks, so that many trains share one.
            int64_t tick = static_cast<int64_t>(rng() % 50);
            int32_t ti = static_cast<int32_t>(rng() % 8);
            if (rng() % 50 == 0) tick = bigTick - static_cast<int64_t>(rng() % 2);
            if (rng() % 50 == 0) ti = bigTrain;
            q.push(tick, ti);
            ref.emplace(tick, ti);
        } else {
            ASSERT_FALSE(q.empty());
            // Ties at a tick come out in train order (the stepper relies on
            // it), a point pushed twice twice in a row.
            ASSERT_EQ(q.topTick(), ref.begin()->first);
            ASSERT_EQ(q.topTrain(), ref.begin()->second) << "tick " << q.topTick();
            ref.erase(ref.begin());
            q.pop();
        }
        ASSERT_EQ(q.size(), ref.size());
    }
    while (!ref.empty()) {
        ASSERT_EQ(q.topTick(), ref.begin()->first);
        ASSERT_EQ(q.topTrain(), ref.begin()->second);
        ref.erase(ref.begin());
        q.pop();
    }
    EXPECT_TRUE(q.empty());
}

}  // namespace
}  // namespace tetsuro::testing
