/*
 * Checks that AccountingSimulation hands each piece of a simulation step to the hooks it wraps and
 * keeps the date update for the books. CountingSimulation counts the calls it receives. A headless
 * empty game with a one-station fake world runs three game hours from 22:00. The hourly pieces
 * must be forwarded once per hour, putDT never, and the fund must end with one midnight upkeep.
 */
#include "city/accounting_simulation.h"

#include <gtest/gtest.h>

#include "finance_fixture.h"
#include "game/headless_game.h"

namespace tetsuro {
namespace {

using test::at;

// Every piece of the step but the date update goes to the wrapped hooks;
// the date update runs the books.
struct CountingSimulation : NullSimulationHooks {
    int advances = 0, cars = 0, drivingAsks = 0, passengers = 0, destinations = 0, departs = 0, develops = 0,
        putDTs = 0;
    int64_t advanceTrain(MainCanvas& c, int64_t step) override {
        ++advances;
        return NullSimulationHooks::advanceTrain(c, step);
    }
    void carAdvance(MainCanvas&, int64_t) override { ++cars; }
    bool isDriving(const MainCanvas&) const override {
        // The count has to change inside a const override, so the const is cast away.
        ++const_cast<CountingSimulation*>(this)->drivingAsks;
        return false;
    }
    void renewPassenger(MainCanvas&, int) override { ++passengers; }
    void renewDestination(MainCanvas&, int) override { ++destinations; }
    void depart(MainCanvas&) override { ++departs; }
    void develop(MainCanvas&) override { ++develops; }
    bool putDT(MainCanvas&) override {
        ++putDTs;
        return false;
    }
};

TEST(AccountingSimulation, WrapsTheOtherHooksAndRunsTheBooks) {
    test::FakeWorld world;
    // One non-yard station is the only upkeep the fake world reports.
    world.stations = 1;
    Finance finance(world);
    CountingSimulation inner;
    AccountingSimulation sim(finance, &inner);
    HeadlessGameOptions opt;
    opt.hooks.simulation = &sim;
    HeadlessGame game(opt);
    // The books are bound to the canvas's context before the game starts.
    finance.bind(game.canvas().context());
    ASSERT_TRUE(game.startEmptyGame());
    // 22:00, so the three hours run cover 23:00, midnight and 01:00.
    game.canvas().slots().m_la[LA_CLOCK] = at(1, 4, 10, 22);
    ASSERT_TRUE(game.runTicks(3 * kTicksPerHour, 1000000));
    EXPECT_GT(inner.advances, 0);
    EXPECT_GT(inner.cars, 0);
    EXPECT_GT(inner.drivingAsks, 0);
    // Three hour changes in the run give three calls each for passengers, destinations, departs
    // and develops.
    EXPECT_EQ(inner.passengers, 3);
    EXPECT_EQ(inner.destinations, 3);
    EXPECT_EQ(inner.departs, 3);
    EXPECT_EQ(inner.develops, 3);
    // The wrapper runs the date update itself, so the wrapped putDT is never reached.
    EXPECT_EQ(inner.putDTs, 0);
    // A fund of -20 means the one station's upkeep was charged exactly once over the run.
    EXPECT_EQ(game.canvas().slots().m_la[LA_FUND], -20) << "the midnight upkeep";
}

}  // namespace
}  // namespace tetsuro
