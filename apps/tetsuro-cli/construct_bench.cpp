#include "construct_bench.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "construction/live_queries.h"
#include "construction/track_tool.h"
#include "map/map.h"
#include "rail/rail_store.h"
#include "world/headless_world.h"
#include "world/railway_generator.h"
#include "world/world.h"
#include "world/world_file.h"

namespace tetsuro::cli {

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point t0) { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); }

// A ground line of 1400 m east from the first row of open land (every
// proposal there runs its whole length).
bool findOpenRow(World& w, int64_t& y) {
    TrackTool& tool = w.trackTool();
    for (y = 50; y < int64_t(Map::m_my) * Map::m_ms; y += 50) {
        TrackRequest r;
        r.mode = TrackMode::Ground;
        r.from = RailPoint{TrackTool::pointHeight(y, 50), int32_t(y), 50};
        r.cy = y, r.cx = 50 + 14000, r.cz = TrackTool::pointHeight(y, 50 + 14000);
        if (tool.propose(r).stop == ProposalStop::Length) return true;
    }
    return false;
}

}  // namespace

int benchConstruct(const FigurePrinter& print) {
    for (int32_t pieces : {1000, 20000, 100000}) {
        const GeneratedRailway g = generateRailway(RailwayRequest{pieces, 1, 1});
        if (!g.ok) {
            std::fprintf(stderr, "tetsuro-cli bench construct: %s\n", g.error.c_str());
            return 1;
        }
        HeadlessWorld hw(HeadlessGameOptions{});
        const WorldBuildResult built = buildWorld(hw, g.world);
        if (!built.ok) {
            std::fprintf(stderr, "tetsuro-cli bench construct: the railway did not build: %s\n", built.error.c_str());
            return 1;
        }
        World& w = hw.world();
        auto scope = w.activate();
        w.finance().setFund(int64_t(1) << 50);
        int64_t y = 0;
        if (!findOpenRow(w, y)) {
            std::fprintf(stderr, "tetsuro-cli bench construct: no open row on the map\n");
            return 1;
        }
        const std::string size = std::to_string(pieces / 1000) + "k";
        const LiveRailQuery rail;
        const LiveLandQuery land(w.land());
        for (int64_t gs : {50, 1}) {
            TrackRequest r;
            r.mode = TrackMode::Ground;
            r.from = RailPoint{TrackTool::pointHeight(y, 50), int32_t(y), 50};
            r.cy = y, r.cx = 50 + 14000, r.cz = TrackTool::pointHeight(y, 50 + 14000);
            ProposalInput in = w.trackTool().input(r);
            in.gs = gs;
            in.gy = int64_t(Map::m_my) * Map::m_ms / gs + 1;
            in.gx = int64_t(Map::m_mx) * Map::m_ms / gs + 1;
            const int runs = gs == 50 ? 50 : 3;
            TrackProposal p;
            const auto t0 = Clock::now();
            for (int k = 0; k < runs; ++k) p = proposeTrack(in, rail, land);
            const double ms = msSince(t0) / runs;
            const std::string grid = gs == 50 ? "5m" : "0.1m";
            print("construct.propose_ms." + grid + "." + size, ms, "ms",
                  {{"pieces", Rail::count()}, {"steps", p.steps}, {"stop", std::string(stopName(p.stop))}, {"runs", runs}});
        }
        if (pieces >= 20000) {
            TrackRequest r;
            r.mode = TrackMode::Ground;
            r.from = RailPoint{TrackTool::pointHeight(y, 50), int32_t(y), 50};
            r.cy = y, r.cx = 50 + 14000, r.cz = TrackTool::pointHeight(y, 50 + 14000);
            TrackProposal p;
            J_String message;
            const auto t0 = Clock::now();
            const bool ok = w.trackTool().construct(r, p, message);
            print("construct.commit_ms." + size, msSince(t0), "ms",
                  {{"pieces", Rail::count()}, {"built", ok}, {"meshes_bought", p.meshes.size()}});
        }
        if (pieces == 100000) {
            const int32_t side = 1000;
            const auto t0 = Clock::now();
            const auto chosen = TrackTool::piecesThroughMeshes(0, 0, side - 1, side - 1, 0);
            const int64_t price = TrackTool::rangePreviewCost(0, 0, side - 1, side - 1);
            print("construct.range_preview_ms.100k", msSince(t0), "ms",
                  {{"pieces", Rail::count()},
                   {"meshes", int64_t(std::min<int32_t>(side, Map::m_my)) * std::min<int32_t>(side, Map::m_mx)},
                   {"selected", chosen.size()},
                   {"price", price}});
        }
    }
    return 0;
}

}  // namespace tetsuro::cli
