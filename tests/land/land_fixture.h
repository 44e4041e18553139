#pragma once
// A free game on a 64 x 64 map of vacant lots at time scale 5, with the land
// controller's draws answered from a script that records what was asked.
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <vector>

#include "land/building.h"
#include "land/land_controller.h"
#include "map/land_codes.h"
#include "map/map.h"
#include "world/headless_world.h"

namespace tetsuro::test {

struct ScriptedDraws {
    std::deque<int32_t> answers;   // consumed in order; 0 once empty
    std::vector<int32_t> asked;    // every n asked for
    int32_t operator()(int32_t n) {
        asked.push_back(n);
        if (answers.empty()) return 0;
        const int32_t v = answers.front();
        answers.pop_front();
        return v;
    }
};

class LandTest : public ::testing::Test {
protected:
    void SetUp() override {
        w = std::make_unique<HeadlessWorld>(HeadlessGameOptions{});
        ASSERT_TRUE(w->startFreeGame(64, 64));
        w->world().makeCurrent();
        auto& slots = w->canvas().slots();
        slots.m_sba[SBA_TIME_SCALE] = 5;
        w->canvas().initTimeScale();
        map().setMapTypAll(LAND_VACANT);
        w->world().finance().setFund(100000000);
    }
    void script() {
        land().setDraws([this](int32_t n) { return draws(n); });
    }
    World& world() { return w->world(); }
    MapController& map() { return w->world().map(); }
    LandController& land() { return w->world().land(); }
    int64_t fund() { return w->canvas().slots().m_la[LA_FUND]; }

    std::unique_ptr<HeadlessWorld> w;
    ScriptedDraws draws;
};

}  // namespace tetsuro::test
