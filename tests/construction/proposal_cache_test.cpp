// The proposal cache against fresh walks: every kind of data the walk reads,
// changed through the game's own writers, must reach the cached answer.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <random>

#include "construction/live_queries.h"
#include "construction/track_tool.h"
#include "map/block.h"
#include "map/land_codes.h"
#include "map/map.h"
#include "map/map_controller.h"
#include "rail/bunki.h"
#include "rail/rail_commands.h"
#include "rail/rail_geometry.h"
#include "rail/rail_store.h"
#include "rail/rail_topology.h"
#include "rail/reconcile.h"
#include "trains/platform_store.h"
#include "world/headless_world.h"
#include "world/player_commands.h"

namespace tetsuro::test {
namespace {

// Every test starts from its own 64 by 64 free game with every mesh vacant and a large fund. The
// writer test calls SetUp again for each case, so each case also gets a fresh world.
class ProposalCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        w = std::make_unique<HeadlessWorld>(HeadlessGameOptions{});
        ASSERT_TRUE(w->startFreeGame(64, 64));
        // Assigning w destroys the previous world, which hands "current" back to the scratch
        // state. This call must therefore come after the assignment.
        w->world().makeCurrent();
        w->world().map().setMapTypAll(LAND_VACANT);
        w->world().finance().setFund(100000000);
    }
    World& world() { return w->world(); }
    TrackTool& tool() { return world().trackTool(); }

    // Heights for the start and the cursor are read from the ground when the request is built. A
    // request made before an elevation edit keeps its old heights, while the walk reads the new
    // terrain.
    static TrackRequest request(TrackMode mode, int64_t fy, int64_t fx, int64_t cy, int64_t cx, int32_t gradient = 0) {
        TrackRequest r;
        r.mode = mode, r.gradient = gradient;
        r.from = RailPoint{TrackTool::pointHeight(fy, fx), int32_t(fy), int32_t(fx)};
        r.cy = cy, r.cx = cx, r.cz = TrackTool::pointHeight(cy, cx);
        return r;
    }
    // A piece at the ground's height (80), -1 when the rail core refused it.
    static int32_t lay(int64_t fy, int64_t fx, int64_t ty, int64_t tx) {
        // Lays through the rail core itself, not through a player command.
        return RailCommands::layPiece(0, 9, RailPoint{80, int32_t(fy), int32_t(fx)}, RailPoint{80, int32_t(ty), int32_t(tx)});
    }

    std::unique_ptr<HeadlessWorld> w;
};

// Each row changes one kind of data through one writer in a way that changes
// the proposal east along row 10 (F (1050, 1050), C (1050, 3050)): the
// cached answer must then be the fresh walk's, not the one held.
TEST_F(ProposalCacheTest, EveryWriterOfWhatTheWalkReadsReachesTheCachedAnswer) {
    // A piece through the cursor, 22 degrees off the line: the line may end
    // on it with a switch, until a switch or a platform is there already.
    auto throughCursor = [] { return lay(850, 2550, 1250, 3550); };
    // A piece across the line at (1050, 2050) without an end there.
    auto across = [] { return lay(550, 2050, 1550, 2050); };
    // setUp may be empty. It runs before the baseline proposal, so whatever it builds is part of
    // the cached answer, and only edit comes after.
    struct Case {
        const char* name;
        std::function<void()> setUp;
        std::function<void()> edit;
    };
    // Captured by reference and shared by a case's setUp and edit. Each case writes them before it
    // reads them.
    int32_t piece = -1, fb = -1;
    const Case cases[] = {
        {"land code (map controller)", {}, [&] { world().map().setMapTyp(10, 20, LAND_FOREST); }},
        {"land code (map)", {}, [] { Map::setTyp(10, 25, LAND_PADDY); }},
        {"land code (all meshes)", {}, [&] { world().map().setMapTypAll(LAND_FOREST); }},
        {"land code (rectangle)", {}, [&] { world().map().setMapTyp(9, 12, 3, 3, LAND_PADDY, LAND_VACANT); }},
        {"station building", {}, [&] { ASSERT_TRUE(PlayerCommands::buildStation(world(), {10, 22}, CommandMode::Execute).ok); }},
        {"land bought", {}, [&] { world().land().buyTochi(std::vector<int32_t>{10, 15, 10, 16}, false); }},
        {"elevation (vertex)", {}, [] { Map::setSLv(11, 20, 200); }},
        {"elevation (blend)", {}, [] { Map::setSLvBlend(11, 25, 300, 1, 1); }},
        {"elevation (terrain tool)", {}, [&] { tool().changeSeaLevel(160, 1000, 1500); }},
        {"land value (map controller)", {}, [&] { world().map().setMapVal_myx(10, 15, 300); }},
        {"land value (add)", {}, [&] { world().map().addMapVal_byx(1, 2, 400); }},
        {"land value (block)", {}, [] { Block::setLandValue(Block::getNumber(1, 3), 500); }},
        {"land value (or)", {}, [] { Block::orLandValue(Block::getNumber(1, 1), 0x700); }},
        {"piece laid", {}, [] { ASSERT_GE(lay(550, 2050, 1050, 2050), 0); }},
        {"piece erased", [&] { piece = lay(550, 2050, 1050, 2050); }, [&] { ASSERT_TRUE(Heisoku::removeRail(piece)); }},
        {"piece divided", [&] { piece = across(); }, [&] { ASSERT_GE(Rail::division(piece, 80, 1050, 2050), 0); }},
        {"track laid by command", {}, [&] {
             // This track starts on the line at (1050, 2550) and runs away from it.
             ASSERT_TRUE(PlayerCommands::layTrack(world(), {0, 9, 80, {{1050, 2550}, {2050, 2550}}}, CommandMode::Execute).ok);
         }},
        {"switch added", [&] { piece = throughCursor(); }, [] { ASSERT_GE(Bunki::add(80, 1050, 3050, 0.0), 0); }},
        {"switch removed",
         [&] {
             piece = throughCursor();
             // The switch exists before the baseline, so the line cannot end there with a switch.
             // Removing it gives that ending back.
             ASSERT_GE(Bunki::add(80, 1050, 3050, 0.0), 0);
         },
         [] { ASSERT_TRUE(Bunki::remove(80, 1050, 3050)); }},
        {"platform piece added", [&] { piece = throughCursor(); },
         [&] { ASSERT_GE(FoBuild::add(false, 0, piece, {80, 850, 2550}, {80, 1050, 3050}, 0), 0); }},
        {"platform piece moved",
         [&] {
             piece = throughCursor();
             // The platform is first put on a piece far from row 1050, so the baseline does not
             // see it. setRI then moves it onto the piece at the cursor.
             const int32_t other = lay(4050, 1050, 4050, 3050);
             fb = FoBuild::add(false, 0, other, {80, 4050, 1050}, {80, 4050, 2050}, 0);
             ASSERT_GE(fb, 0);
         },
         [&] { FoBuild::setRI(fb, piece); }},
        {"platform piece removed",
         [&] {
             piece = throughCursor();
             fb = FoBuild::add(false, 0, piece, {80, 850, 2550}, {80, 1050, 3050}, 0);
             ASSERT_GE(fb, 0);
         },
         [&] { FoBuild::remove(fb); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Rebuilds the world, so no case sees an earlier case's edits or cache.
        SetUp();
        if (c.setUp) c.setUp();
        // Built after setUp, so any heights setUp changed are already in the request.
        const TrackRequest r = request(TrackMode::Ground, 1050, 1050, 1050, 3050);
        const TrackProposal before = tool().propose(r);
        // The second call must agree with the first; it is also the one the cache can answer.
        ASSERT_EQ(tool().propose(r), before);
        c.edit();
        const TrackProposal fresh = tool().proposeUncached(r);
        // Guards the case itself: an edit that leaves the fresh walk unchanged would prove nothing
        // about how the cache is invalidated.
        EXPECT_NE(fresh, before) << "the edit does not show in the proposal";
        EXPECT_EQ(tool().propose(r), fresh);
    }
}

// Random edits of every kind near a few lines, and proposals in every mode:
// the cached answer is always the fresh one, and the cache is used.
TEST_F(ProposalCacheTest, RandomEditsNeverServeAStaleProposal) {
    // A fixed seed makes the 2000 steps repeat exactly from run to run.
    std::mt19937 rng(19);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    // Built once, before any edit, so their heights stay fixed while the ground changes. The set
    // mixes modes, gradients and one line run backwards.
    const TrackRequest requests[] = {
        request(TrackMode::Ground, 1050, 1050, 1050, 3050),
        request(TrackMode::Ground, 1050, 1050, 2050, 3050),
        request(TrackMode::Elevated, 1550, 1050, 1550, 3550, 2),
        request(TrackMode::Embankment, 2050, 1050, 1050, 3050, -1),
        request(TrackMode::Tunnel, 1050, 1550, 1550, 3550, -2),
        request(TrackMode::Ground, 2050, 3050, 1050, 1050),
    };
    // Station building and track land are among the codes, so random land can cut a walk short as
    // well as reprice it.
    const int32_t codes[] = {LAND_VACANT, LAND_FOREST, LAND_PADDY, LAND_RIVER, LAND_STATION_BUILDING, LAND_TRACK};
    std::vector<int32_t> pieces;
    int64_t hits = 0;
    size_t last = 0;
    for (int step = 0; step < 2000; ++step) {
        // Values 8 to 11 make no edit, so about 4 of every 12 steps leave the data alone.
        switch (pick(0, 11)) {
            case 0: world().map().setMapTyp(pick(6, 24), pick(6, 40), codes[pick(0, 5)]); break;
            case 1: Map::setSLv(pick(6, 24), pick(6, 40), pick(40, 160)); break;
            case 2: tool().changeSeaLevel(pick(60, 120), pick(6, 24) * 100, pick(6, 40) * 100); break;
            case 3: world().map().setMapVal_myx(pick(6, 24), pick(6, 40), pick(0, 600)); break;
            case 4: {
                // A refused lay returns a negative index and is not recorded.
                const int32_t n = RailCommands::layPiece(pick(0, 1), 9, RailPoint{80, pick(12, 44) * 50, pick(12, 80) * 50},
                                                         RailPoint{80, pick(12, 44) * 50, pick(12, 80) * 50});
                if (n >= 0) pieces.push_back(n);
                break;
            }
            case 5:
                if (!pieces.empty()) {
                    const size_t k = size_t(pick(0, int(pieces.size()) - 1));
                    // An index recorded earlier may have stopped being valid after later edits, so
                    // it is checked before removal. It leaves the list either way.
                    if (Rail::isValid(pieces[k])) Heisoku::removeRail(pieces[k]);
                    pieces.erase(pieces.begin() + std::ptrdiff_t(k));
                }
                break;
            case 6:
                if (!pieces.empty() && Rail::isValid(pieces.back())) {
                    const RailPoint s = Rail::startPoint(pieces.back());
                    // The switch gets a random angle in degrees. Its result, like that of the
                    // remove, is ignored: either call may fail.
                    if (pick(0, 1)) Bunki::add(s.z, s.y, s.x, pick(0, 359));
                    else Bunki::remove(s.z, s.y, s.x);
                }
                break;
            case 7:
                if (!pieces.empty() && Rail::isValid(pieces.back())) {
                    const int32_t n = pieces.back();
                    // Toggles a platform: one spanning the whole piece when the piece has none,
                    // otherwise the first one on it is removed.
                    const auto on = platformIndex().onRail(n);
                    if (on.empty()) FoBuild::add(false, 0, n, Rail::startPoint(n), Rail::endPoint(n), 0);
                    else FoBuild::remove(on.front());
                }
                break;
            default: break;  // no edit: the next proposal may come from the cache
        }
        // Half the time the cursor stays where it was.
        if (pick(0, 1)) last = size_t(pick(0, 5));
        const TrackRequest& r = requests[last];
        const TrackProposal fresh = tool().proposeUncached(r);
        // Hits are counted only around the cached call, so the uncached walk before it never adds
        // to the count.
        const int64_t hits0 = tool().cacheHits();
        const TrackProposal cached = tool().propose(r);
        ASSERT_EQ(cached, fresh) << "step " << step;
        hits += tool().cacheHits() - hits0;
    }
    // The comparisons covered answers served from the cache.
    EXPECT_GT(hits, 200);
}

}  // namespace
}  // namespace tetsuro::test

namespace tetsuro::test {
namespace {

// The walk over the corridor's pieces against the walk over the live
// indexes alone, on random track (crossings, branches, ends on the line,
// switches, platforms) and random lines on three grids.
TEST_F(ProposalCacheTest, TheCorridorWalkEqualsTheLiveOne) {
    std::mt19937 rng(7);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    // Pieces lie on a 100 grid. pick(0, 9) > 0 skips 9 in 10 laid pieces, so about a tenth of them
    // get a switch at the start or a platform over the whole piece, half each way.
    for (int k = 0; k < 400; ++k) {
        const int32_t n = RailCommands::layPiece(0, 9, RailPoint{80, pick(4, 36) * 100, pick(4, 56) * 100},
                                                 RailPoint{80, pick(4, 36) * 100, pick(4, 56) * 100});
        if (n < 0 || pick(0, 9) > 0) continue;
        if (pick(0, 1)) {
            const RailPoint s = Rail::startPoint(n);
            Bunki::add(s.z, s.y, s.x, pick(0, 359));
        } else {
            FoBuild::add(false, 0, n, Rail::startPoint(n), Rail::endPoint(n), 0);
        }
    }
    // Both queries read the stores directly; the corridor query is built per walk on top of the
    // live one.
    const LiveRailQuery live;
    const LiveLandQuery land(world().land());
    const TrackMode modes[] = {TrackMode::Ground, TrackMode::Elevated, TrackMode::Embankment, TrackMode::Tunnel};
    const int64_t grids[] = {50, 25, 10};
    int met = 0;  // walks cut short by track
    for (int k = 0; k < 600; ++k) {
        // Each cursor coordinate may be shifted by 50, off the 100 grid the pieces use.
        const TrackRequest r = request(modes[pick(0, 3)], pick(4, 36) * 100, pick(4, 56) * 100, pick(4, 36) * 100 + pick(0, 1) * 50,
                                       pick(4, 56) * 100 + pick(0, 1) * 50, pick(-2, 2));
        ProposalInput in = tool().input(r);
        in.gs = grids[pick(0, 2)];
        // gy and gx count grid lines across the map, one on each edge. For a map of 64 meshes of
        // 100 with gs 25 this gives 64 * 100 / 25 + 1 = 257.
        in.gy = int64_t(Map::m_my) * Map::m_ms / in.gs + 1;
        in.gx = int64_t(Map::m_mx) * Map::m_ms / in.gs + 1;
        // Built from this walk's own input, so its pieces match the grid chosen for this walk.
        const CorridorRailQuery corridor(live, in);
        const TrackProposal fast = proposeTrack(in, corridor, land);
        ASSERT_EQ(fast, proposeTrack(in, live, land)) << "walk " << k;
        const ProposalStop s = fast.stop;
        // These stops all mean the walk met track.
        met += s == ProposalStop::Joined || s == ProposalStop::EndAngle || s == ProposalStop::Junction ||
               s == ProposalStop::NoSwitch || s == ProposalStop::Crossing;
    }
    // Requires more than 50 of the 600 walks to have met track, so the comparison covers track and
    // not only open ground.
    EXPECT_GT(met, 50);
}

}  // namespace
}  // namespace tetsuro::test
