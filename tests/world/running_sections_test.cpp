// A train holds every block section from its tail to its head, also one
// shorter than a car that lies under a car's body with no car end in it.
//
// The world (it starts at 09:00): a line east from x 10000 to 30000 with
// platform B at its east end, where train 0 stands until 16:00. Train 1 runs
// up behind it and waits at B's boundary (x 26000) with its second car over
// a 10 m section S (signals at x 25650 and 25750). A branch leaves the line
// inside S at x 25700 with a signal 11 m along it; train 2, 2 km out on the
// branch, runs towards the line. S lies under train 1, so train 2 must wait
// at the branch signal until train 1 has gone. (Trains are named by their
// records.)
#include <gtest/gtest.h>

#include <algorithm>

#include "rail/heisoku.h"
#include "rail/rail_sections.h"
#include "running_worlds.h"
#include "trains/train_chain.h"
#include "trains/train_direction.h"
#include "trains/train_run_rules.h"
#include "trains/train_store.h"

namespace tetsuro::testing_running {
namespace {

constexpr int kSlots = 144;

std::string shortSectionWorld() {
    nlohmann::json j = {
        {"map", {{"rows", 256}, {"columns", 480}, {"mesh_size", 100}, {"grid", 50}}},
        {"time_scale", 5},
        {"slot_minutes", 10},
        {"fund", 1000000000},
        {"track",
         {{{"type", 0}, {"speed", 24}, {"points", {{5000, 10000}, {5000, 30000}}}},
          {{"type", 0}, {"speed", 16}, {"points", {{5000, 25700}, {6000, 27700}, {6000, 46000}}}}}},
        {"stations",
         {{{"buildings", {{51, 280}}},
           {"platforms", {{{"from", {5000, 26000}}, {"to", {5000, 28000}}, {"rules", dayRules(kSlots, '2', 95)}}}}}}},
        {"trains",
         {{{"number", 2}, {"type", 0}, {"cars", 2}, {"at", {5000, 27000}}, {"facing", {5000, 28000}}},
          {{"number", 1}, {"type", 0}, {"cars", 4}, {"at", {5000, 23000}}, {"facing", {5000, 24000}}},
          {{"number", 3}, {"type", 0}, {"cars", 2}, {"at", {6000, 45000}}, {"facing", {6000, 44000}}}}},
        {"actions",
         {{{"command", "set_signal"}, {"at", {5000, 25650}}},
          {{"command", "set_signal"}, {"at", {5000, 25750}}}}}};
    return j.dump();
}

// The first rail under two trains, or under a train that does not hold its
// section ("" when none): every train holds the section of each rail from
// its tail to its head, and no rail is under two trains.
std::string sharedRail() {
    std::vector<std::vector<int32_t>> rails(static_cast<size_t>(Train::size()));
    for (int32_t ti = 0; ti < Train::size(); ++ti) {
        if (!Train::isPlaced(ti)) continue;
        for (int32_t r : Train::m_path[size_t(ti)].entries()) rails[size_t(ti)].push_back(RailRef::index(r));
    }
    for (size_t a = 0; a < rails.size(); ++a) {
        for (int32_t ri : rails[a]) {
            const int32_t s = Rail::getHS(RailRef::make(ri, false));
            if (Heisoku::isValid(s) && Heisoku::m_ti[size_t(s)] != int32_t(a))
                return "rail " + std::to_string(ri) + " under train " + std::to_string(a) + " is held by " +
                       std::to_string(Heisoku::m_ti[size_t(s)]);
            for (size_t b = a + 1; b < rails.size(); ++b) {
                if (std::count(rails[b].begin(), rails[b].end(), ri) != 0)
                    return "rail " + std::to_string(ri) + " under trains " + std::to_string(a) + " and " + std::to_string(b);
            }
        }
    }
    return "";
}

struct Outcome {
    std::vector<RunEvent> events;
    std::vector<int64_t> ends;  // every car end's rail and position at the end
    int64_t tries = 0;          // tries at a held section, failed ones included
};

Outcome runShortSection(bool literal, int64_t piece) {
    RunWorld w(shortSectionWorld());
    EXPECT_EQ(w.error, "");
    w.runner().setLiteral(literal);
    const int64_t day0 = w.clock() / kTicksPerDay * kTicksPerDay;
    const int64_t check = day0 + 13 * kTicksPerHour, end = day0 + 18 * kTicksPerHour;
    EXPECT_LT(w.clock(), check - 2 * kTicksPerHour);
    bool sawWait = false;
    while (w.clock() < end) {
        w.runner().advanceTrain(std::min(piece, end - w.clock()));
        const std::string shared = sharedRail();
        EXPECT_EQ(shared, "") << "at " << w.clock();
        if (!shared.empty()) break;
        if (w.clock() >= check && !sawWait) {
            // Train 1 still waits for B; train 2 waits at the branch signal,
            // short of S.
            sawWait = true;
            EXPECT_LT(Train::m_SP[1], 0) << "train 1 should be waiting";
            EXPECT_LT(Train::m_SP[2], 0) << "train 2 should be waiting";
            const auto head = TrainDirection::point({Train::headRef(2), Train::headPos(2)});
            EXPECT_NEAR(head[1], 5000, 2);
            EXPECT_NEAR(head[2], 25700, 4);
        }
    }
    EXPECT_TRUE(sawWait);
    return {w.recorder.events, carEnds(), w.runner().stats().byKind[size_t(RunningEventKind::Held)]};
}

TEST(RunningSections, ASectionUnderACarBodyIsHeldAndTheOtherTrainWaitsAtItsSignal) {
    // The literal stepper in short pieces is the reference; the lazy one and
    // longer pieces give the same game.
    const Outcome literal = runShortSection(true, 600);
    ASSERT_FALSE(literal.events.empty());
    for (bool lit : {true, false}) {
        for (int64_t piece : {int64_t{1} << 12, kTicksPerHour}) {
            SCOPED_TRACE(testing::Message() << (lit ? "literal " : "lazy ") << piece);
            const Outcome o = runShortSection(lit, piece);
            EXPECT_EQ(o.events, literal.events);
            EXPECT_EQ(o.ends, literal.ends);
            // The literal stepper tries again every kBlockWait ticks; the
            // lazy one waits for the release, so within a long piece it
            // tries only once per wait, and the train still leaves on the
            // tick the tries would have found the section free.
            if (lit) {
                EXPECT_EQ(o.tries, literal.tries);
            } else if (piece == kTicksPerHour) {
                EXPECT_LT(o.tries * 10, literal.tries);
            }
        }
    }
}

}  // namespace
}  // namespace tetsuro::testing_running
