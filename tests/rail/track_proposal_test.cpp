// The proposal walk on fake track and terrain: where it ends, at what
// height, and why.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <string>

#include "rail/track_proposal.h"
#include "support/split_mix64.h"
#include "support/sub.h"
#include "support/vel_jlib_geometry.h"

namespace tetsuro::test {
namespace {

// Level straight pieces.
struct FakePiece {
    RailPoint s, e;
    bool platform = false;
};

class FakeRail final : public ProposalRailQuery {
public:
    std::vector<FakePiece> pieces;
    bool switchOk = true;

    static bool on(const FakePiece& p, int64_t z, int64_t y, int64_t x) {
        if (z != p.s.z) return false;
        const int64_t vy = p.e.y - p.s.y, vx = p.e.x - p.s.x, wy = y - p.s.y, wx = x - p.s.x;
        if (vy * wx - vx * wy != 0) return false;
        const int64_t dot = vy * wy + vx * wx;
        return dot >= 0 && dot <= vy * vy + vx * vx;
    }
    static bool isEnd(const FakePiece& p, int64_t z, int64_t y, int64_t x) {
        return z == p.s.z && ((y == p.s.y && x == p.s.x) || (y == p.e.y && x == p.e.x));
    }
    static double angle(const FakePiece& p) { return VelJLib::getAngleYX360f(p.e.y - p.s.y, p.e.x - p.s.x); }

    double diffAngle(int64_t z, int64_t y, int64_t x, int64_t w, int64_t v) const override {
        std::vector<size_t> hit;
        for (size_t i = 0; i < pieces.size(); ++i)
            if (on(pieces[i], z, y, x)) hit.push_back(i);
        if (hit.empty()) return -1;
        if (hit.size() > 1) return -2;
        return VelJLib::diffAngle360(VelJLib::getAngleYX360f(w, v), angle(pieces[hit[0]]));
    }
    std::vector<End> endsAt(int64_t z, int64_t y, int64_t x) const override {
        std::vector<End> out;
        for (size_t i = pieces.size(); i-- > 0;)
            if (isEnd(pieces[i], z, y, x)) out.push_back(End{int32_t(i), angle(pieces[i]), pieces[i].platform});
        return out;
    }
    bool anyOn(int64_t z, int64_t y, int64_t x) const override {
        for (const auto& p : pieces)
            if (on(p, z, y, x)) return true;
        return false;
    }
    bool switchPossible(int64_t, int64_t, int64_t, double, int64_t, int64_t) const override { return switchOk; }
    bool runsAlong(int64_t z, int64_t y, int64_t x, int64_t uy, int64_t ux) const override {
        for (const auto& p : pieces) {
            if (!on(p, z, y, x) || isEnd(p, z, y, x)) continue;
            const int64_t vy = p.e.y - p.s.y, vx = p.e.x - p.s.x;
            if (vy * ux - vx * uy == 0) return true;
        }
        return false;
    }
};

class FakeLand final : public ProposalLandQuery {
public:
    std::function<double(int64_t, int64_t)> groundAt = [](int64_t, int64_t) { return 0.0; };
    std::map<std::pair<int32_t, int32_t>, int32_t> types;  // others vacant (3)
    double ground(int64_t y, int64_t x) const override { return groundAt(y, x); }
    int32_t landType(int32_t my, int32_t mx) const override {
        auto it = types.find({my, mx});
        return it == types.end() ? 3 : it->second;
    }
    int64_t landPrice(const std::vector<MeshYX>& meshes) const override { return int64_t(meshes.size()) * 7; }
};

struct Case {
    std::string name;
    TrackMode mode;
    int32_t gradient;
    int64_t gs, ms;
    RailPoint from;
    int64_t cy, cx, cz;
    std::vector<FakePiece> pieces;
    std::function<double(int64_t, int64_t)> ground;  // null: flat at 0
    std::vector<std::pair<MeshYX, int32_t>> land;
    bool switchOk;
    RailPoint end;
    int64_t steps;
    ProposalStop stop;
};

class ProposalWalk : public ::testing::Test {
protected:
    void TearDown() override { Sub::reset(); }
    // A 256 x 256 map of meshes of size ms.
    static TrackProposal run(const Case& c, FakeRail& rail, FakeLand& land) {
        Sub::reset();
        Sub::init(256, 256, int32_t(c.ms), 1);
        rail.pieces = c.pieces;
        rail.switchOk = c.switchOk;
        if (c.ground) land.groundAt = c.ground;
        for (const auto& [m, t] : c.land) land.types[{m.my, m.mx}] = t;
        ProposalInput in;
        in.from = c.from;
        in.cy = c.cy, in.cx = c.cx, in.cz = c.cz;
        in.mode = c.mode;
        in.gradient = c.gradient;
        in.cls = 9;
        in.gs = c.gs, in.ms = c.ms;
        in.gy = 256 * c.ms / c.gs + 1, in.gx = in.gy;
        return proposeTrack(in, rail, land);
    }
};

constexpr auto G = TrackMode::Ground;
constexpr auto E = TrackMode::Elevated;
constexpr auto T = TrackMode::Tunnel;
constexpr auto S = ProposalStop::Target;

TEST_F(ProposalWalk, EndsHeightsAndStops) {
    const FakePiece alongX{{0, 1000, 1000}, {0, 1000, 2000}};
    const std::vector<Case> cases{
        // 20 per mille over 100 m on grid 5 m: 20 dm in 20 steps.
        {"elevated_climbs", E, 2, 50, 100, {0, 1000, 1000}, 2000, 1000, 0, {}, nullptr, {}, true,
         {20, 2000, 1000}, 20, S},
        // At grade across a slope starting at x 1500: the first point more
        // than 1 dm off the ground is x 1550, so the walk ends before it.
        {"ground_slope", G, 0, 50, 100, {0, 1000, 1000}, 1000, 3000, 0, {},
         [](int64_t, int64_t x) { return x <= 1500 ? 0.0 : double(x - 1500) / 25.0; }, {}, true,
         {0, 1000, 1500}, 10, ProposalStop::Height},
        // Leaving a piece 38.7 degrees off it: nothing; 18.4 degrees: a branch.
        {"branch_too_wide", G, 0, 50, 100, {0, 1000, 1500}, 1000 + 4 * 50 * 4, 1500 + 5 * 50 * 4, 0, {alongX},
         nullptr, {}, true, {0, 1000, 1500}, 0, ProposalStop::Empty},
        {"branch", G, 0, 50, 100, {0, 1000, 1500}, 1000 + 50 * 4, 1500 + 3 * 50 * 4, 0, {alongX}, nullptr, {}, true,
         {0, 1200, 2100}, 4, S},
        {"branch_without_switch", G, 0, 50, 100, {0, 1000, 1500}, 1000 + 50 * 4, 1500 + 3 * 50 * 4, 0, {alongX},
         nullptr, {}, false, {0, 1000, 1500}, 0, ProposalStop::NoSwitch},
        // An end met at 10 degrees is joined; at 45 degrees the walk stops a step short.
        {"join_10", G, 0, 50, 100, {0, 1000, 1000}, 1000, 3000, 0, {{{0, 1176, 3000}, {0, 1000, 2000}}}, nullptr, {},
         true, {0, 1000, 2000}, 20, ProposalStop::Joined},
        {"meet_45", G, 0, 50, 100, {0, 1000, 1000}, 1000, 3000, 0, {{{0, 2000, 3000}, {0, 1000, 2000}}}, nullptr, {},
         true, {0, 1000, 1950}, 19, ProposalStop::EndAngle},
        // Three ends, and two ends one of which carries a platform.
        {"junction", G, 0, 50, 100, {0, 1000, 1000}, 1000, 3000, 0,
         {{{0, 1000, 2000}, {0, 1000, 2500}}, {{0, 1500, 2000}, {0, 1000, 2000}}, {{0, 500, 2000}, {0, 1000, 2000}}},
         nullptr, {}, true, {0, 1000, 1950}, 19, ProposalStop::Junction},
        {"platform_pair", G, 0, 50, 100, {0, 1000, 1000}, 1000, 3000, 0,
         {{{0, 1000, 2000}, {0, 1000, 2500}, true}, {{0, 1000, 2000}, {0, 1500, 2000}}}, nullptr, {}, true,
         {0, 1000, 1950}, 19, ProposalStop::Junction},
        // Back along the piece the line starts from: nothing (it would overlap).
        {"back_over_start", G, 0, 50, 100, {0, 1000, 2000}, 1000, 1200, 0, {alongX}, nullptr, {}, true,
         {0, 1000, 2000}, 0, ProposalStop::Crossing},
        // 1400 m in x: the step that would reach 14000 dm is not taken.
        {"length", G, 0, 50, 100, {0, 1000, 1000}, 1000, 20000, 0, {}, nullptr, {}, true, {0, 1000, 14950}, 279,
         ProposalStop::Length},
        // The last grid line is the map's edge (25600); never beyond.
        {"map_edge", G, 0, 50, 100, {0, 1000, 25000}, 1000, 26000, 0, {}, nullptr, {}, true, {0, 1000, 25600}, 12,
         ProposalStop::MapEdge},
        // A station building ahead stops the line before its strip reaches
        // it; a cursor on it is reached.
        {"station_building", G, 0, 50, 100, {0, 1000, 1000}, 1000, 3000, 0, {}, nullptr, {{{10, 25}, 27}}, true,
         {0, 1000, 2450}, 29, ProposalStop::StationBuilding},
        {"station_at_target", G, 0, 50, 100, {0, 1000, 1000}, 1000, 2500, 0, {}, nullptr, {{{10, 25}, 27}}, true,
         {0, 1000, 2500}, 30, S},
        // F and C in one grid cell (the grid grew): nothing, and no hang.
        {"same_cell", G, 0, 50, 100, {0, 1000, 1000}, 1010, 1020, 0, {}, nullptr, {}, true, {0, 1000, 1000}, 0,
         ProposalStop::Empty},
        // Mesh 2.5 m on grid 1 m: gradients true to the per mille, and a
        // line following the ground ends on the cursor, not above it.
        {"fine_grid_gradient", E, 2, 10, 25, {0, 100, 100}, 100, 200, 0, {}, nullptr, {}, true, {2, 100, 200}, 10, S},
        {"fine_grid_follow", G, 0, 10, 25, {20, 100, 100}, 100, 200, 0, {},
         [](int64_t, int64_t x) { return double(200 - x) / 5.0; }, {}, true, {0, 100, 200}, 10, S},
        // Tunnel mode keeps at or under the ground: a rising line stops
        // where it would come out.
        {"tunnel_surfaces", T, 5, 50, 100, {0, 1000, 1000}, 1000, 3000, 0, {},
         [](int64_t, int64_t) { return 10.0; }, {}, true, {10, 1000, 1200}, 4, ProposalStop::Height},
        // An at-grade line cannot start uphill.
        {"ground_uphill_start", G, 0, 50, 100, {0, 1000, 1000}, 1000, 3000, 0, {},
         [](int64_t, int64_t x) { return x > 1000 ? 5.0 : 0.0; }, {}, true, {0, 1000, 1000}, 0, ProposalStop::Height},
    };
    for (const Case& c : cases) {
        FakeRail rail;
        FakeLand land;
        const TrackProposal p = run(c, rail, land);
        EXPECT_EQ(p.end, c.end) << c.name << ": got " << p.end.z << "," << p.end.y << "," << p.end.x;
        EXPECT_EQ(p.steps, c.steps) << c.name;
        EXPECT_EQ(stopName(p.stop), stopName(c.stop)) << c.name;
        if (p.steps == 0) {
            EXPECT_EQ(p.cost(), 0) << c.name;
            EXPECT_TRUE(p.meshes.empty()) << c.name;
        }
    }
}

TEST_F(ProposalWalk, CostsTrackAndTheLandBought) {
    Case c{"cost", G, 0, 50, 100, {0, 1000, 1000}, 1000, 2000, 0, {}, nullptr, {{{10, 12}, 7}, {{9, 14}, 1}}, true,
           {}, 0, S};
    FakeRail rail;
    FakeLand land;
    const TrackProposal p = run(c, rail, land);
    ASSERT_EQ(p.steps, 20);
    EXPECT_EQ(p.trackCost, 1000 * 9 * 9 / 100);
    // Railway land and water under the strip are not bought again.
    std::vector<MeshYX> all = Sub::getUseMeshRail(1000, 1000, 1000, 2000, 19);
    EXPECT_EQ(p.meshes.size(), all.size() - 2);
    EXPECT_EQ(p.landCost, int64_t(p.meshes.size()) * 7);
    for (const MeshYX& m : p.meshes) EXPECT_FALSE((m == MeshYX{10, 12}) || (m == MeshYX{9, 14}));
}

TEST_F(ProposalWalk, TunnelPricesOnlyTheCuttings) {
    // A hill 8 m high between x 1400 and 2600: deep enough for a tunnel in
    // the middle; the ends are cuttings that buy their own meshes only.
    Case c{"tunnel", T, 0, 50, 100, {0, 1000, 1000}, 1000, 3000, 0, {},
           [](int64_t, int64_t x) { return x >= 1400 && x <= 2600 ? 80.0 : 0.0; }, {}, true, {}, 0, S};
    FakeRail rail;
    FakeLand land;
    const TrackProposal p = run(c, rail, land);
    ASSERT_EQ(p.end, (RailPoint{0, 1000, 3000}));
    std::string kinds;
    for (const ProposalPart& q : p.parts)
        if (kinds.empty() || kinds.back() != char('0' + q.type)) kinds += char('0' + q.type);
    EXPECT_EQ(kinds, "232");
    size_t cutMeshes = 0;
    for (const ProposalPart& q : p.parts)
        if (q.type == 2) cutMeshes += Sub::getUseMeshRail(q.a.y, q.a.x, q.b.y, q.b.x, -1).size();
    EXPECT_LE(p.meshes.size(), cutMeshes);
    EXPECT_GT(p.meshes.size(), 0u);
    EXPECT_EQ(p.landCost, int64_t(p.meshes.size()) * 7);
}

// The station-building rule read once over the longest strip gives what the
// step-by-step reading gives, on random lines, terrain, track and land.
TEST_F(ProposalWalk, TheFastStationBuildingRuleEqualsTheLiteralOne) {
    SplitMix64 rnd(19);
    Sub::reset();
    Sub::init(64, 64, 100, 1);
    int stopsByBuilding = 0;
    for (int round = 0; round < 400; ++round) {
        FakeRail rail;
        FakeLand land;
        for (int k = 0; k < 40; ++k) {
            const int32_t t = rnd.below(4) == 0 ? 27 : (rnd.below(2) == 0 ? 7 : 1);
            land.types[{int32_t(rnd.below(64)), int32_t(rnd.below(64))}] = t;
        }
        const double a = 60 + double(rnd.below(40)), b = double(rnd.below(21)) - 10, c = double(rnd.below(21)) - 10;
        land.groundAt = [=](int64_t y, int64_t x) { return a + b * double(y) / 1000.0 + c * double(x) / 1000.0; };
        for (int k = 0; k < 4; ++k) {
            const int32_t y = int32_t(rnd.below(128)) * 50, x = int32_t(rnd.below(128)) * 50;
            rail.pieces.push_back(FakePiece{{80, y, x},
                                            {80, y + int32_t(rnd.below(21) - 10) * 50, x + int32_t(rnd.below(21) - 10) * 50}});
        }
        ProposalInput in;
        in.from = RailPoint{int32_t(60 + rnd.below(40)), int32_t(rnd.below(129)) * 50, int32_t(rnd.below(129)) * 50};
        in.cy = int64_t(rnd.below(129)) * 50, in.cx = int64_t(rnd.below(129)) * 50, in.cz = 60 + rnd.below(40);
        in.mode = TrackMode(rnd.below(4));
        in.gradient = int32_t(rnd.below(11)) - 5;
        in.gs = 50, in.ms = 100, in.gy = 129, in.gx = 129;
        const TrackProposal fast = proposeTrack(in, rail, land, ProposalPath::Fast);
        const TrackProposal slow = proposeTrack(in, rail, land, ProposalPath::Literal);
        SCOPED_TRACE(round);
        EXPECT_EQ(fast.end, slow.end);
        EXPECT_EQ(fast.steps, slow.steps);
        EXPECT_EQ(fast.stop, slow.stop);
        EXPECT_EQ(fast.cost(), slow.cost());
        EXPECT_EQ(fast.meshes, slow.meshes);
        stopsByBuilding += slow.stop == ProposalStop::StationBuilding;
    }
    EXPECT_GT(stopsByBuilding, 5);  // the rule was exercised
}

TEST(TrackCost, HeightScaleAndRoundedLength) {
    EXPECT_EQ(heightScale(50, 100).m, 2);
    EXPECT_EQ(heightScale(50, 100).ms, 100);
    EXPECT_EQ(heightScale(10, 25).m, 10);
    EXPECT_EQ(heightScale(10, 25).ms, 100);
    EXPECT_EQ(heightScale(1, 400).ms, 400);
    // R(3^2 + 4^2 + 12^2) = 13; class 10: 13 x 100 / 100.
    EXPECT_EQ(railCost(3, 4, 12, 10), 13);
    EXPECT_EQ(railCost(0, 0, 1000, 3), 90);
    // Extended maps: the squares pass int64 without harm.
    EXPECT_EQ(railCost(0, 3000000000LL, 4000000000LL, 10), 5000000000LL);
}

}  // namespace
}  // namespace tetsuro::test
