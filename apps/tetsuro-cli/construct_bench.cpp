/*
 * Times the track tool on generated railways of 1k, 20k and 100k pieces. For each size it builds a
 * headless world, funds it without limit and finds a row where a 1400 m ground proposal runs its
 * full length. It then times uncached, indexed and cached proposals at grid 50 (5 m) and grid 1
 * (0.1 m), a single commit for 20k and above, and, at 100k, the range selection and preview. Every
 * figure goes out through print with its counts attached.
 */
#include "construct_bench.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <utility>
#include <vector>

#include "construction/live_queries.h"
#include "construction/track_tool.h"
#include "map/map.h"
#include "map/map_controller.h"
#include "rail/rail_store.h"
#include "world/headless_world.h"
#include "world/railway_generator.h"
#include "world/world.h"
#include "world/world_file.h"

namespace tetsuro::cli {

namespace {

using Clock = std::chrono::steady_clock;

// Elapsed wall time in milliseconds as a double.
double msSince(Clock::time_point t0) { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); }

// A ground line of 1400 m east from the first row of open land (every
// proposal there runs its whole length).
bool findOpenRow(World& w, int64_t& y) {
    TrackTool& tool = w.trackTool();
    // Rows are tried every 50 units from 50 up to the map height in units; 14000 units make the
    // 1400 m, so a unit is 0.1 m. y is left at the row found so the caller reuses it.
    for (y = 50; y < int64_t(Map::m_my) * Map::m_ms; y += 50) {
        TrackRequest r;
        r.mode = TrackMode::Ground;
        r.from = RailPoint{TrackTool::pointHeight(y, 50), int32_t(y), 50};
        r.cy = y, r.cx = 50 + 14000, r.cz = TrackTool::pointHeight(y, 50 + 14000);
        // Only a proposal that stopped at its full length accepts the row; any other stop moves on
        // to the next row.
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
        // The scope is held until the end of the loop body, so the world stays active while it is
        // measured.
        auto scope = w.activate();
        // A fund of 2^50 keeps cost from stopping any proposal or commit.
        w.finance().setFund(int64_t(1) << 50);
        int64_t y = 0;
        if (!findOpenRow(w, y)) {
            std::fprintf(stderr, "tetsuro-cli bench construct: no open row on the map\n");
            return 1;
        }
        // For example, 20000 pieces give "20k".
        const std::string size = std::to_string(pieces / 1000) + "k";
        const LiveRailQuery live;
        const LiveLandQuery land(w.land());
        const TrackTool& tool = w.trackTool();
        // Grid 50 is labelled 5m and grid 1 is labelled 0.1m; any refusal ends the bench with 1.
        for (int32_t gs : {50, 1}) {
            if (!w.map().setGridSize(gs)) {
                std::fprintf(stderr, "tetsuro-cli bench construct: grid %d refused\n", gs);
                return 1;
            }
            TrackRequest r;
            r.mode = TrackMode::Ground;
            r.from = RailPoint{TrackTool::pointHeight(y, 50), int32_t(y), 50};
            r.cy = y, r.cx = 50 + 14000, r.cz = TrackTool::pointHeight(y, 50 + 14000);
            // The input is built once and shared by the corridor query and the indexed walk, so
            // both see the same request.
            const ProposalInput in = tool.input(r);
            // The fine grid gets 5 runs and the coarse grid 50; each figure is divided by its own
            // run count.
            const int runs = gs == 50 ? 50 : 5;
            const std::string grid = gs == 50 ? "5m" : "0.1m";
            // Cold: a fresh walk as the tool makes one (the corridor's pieces
            // fetched once), and the same walk asking the indexes at every step.
            TrackProposal p;
            auto t0 = Clock::now();
            for (int k = 0; k < runs; ++k) p = tool.proposeUncached(r);
            const double cold = msSince(t0) / runs;
            // The corridor is built after the timing, so its fetched and busy counts describe the
            // walk without adding to its time.
            const CorridorRailQuery corridor(live, in);
            print("construct.propose_ms." + grid + "." + size, cold, "ms",
                  {{"pieces", Rail::count()}, {"steps", p.steps}, {"stop", std::string(stopName(p.stop))}, {"runs", runs},
                   {"corridor_pieces", corridor.fetched()}, {"busy_steps", corridor.busySteps()}});
            TrackProposal q;
            t0 = Clock::now();
            // The indexed walk's result is compared with the uncached proposal p and reported as
            // "same".
            for (int k = 0; k < runs; ++k) q = proposeTrack(in, live, land);
            print("construct.propose_indexed_ms." + grid + "." + size, msSince(t0) / runs, "ms",
                  {{"pieces", Rail::count()}, {"steps", q.steps}, {"same", q == p}, {"runs", runs}});
            // Cached: the panel's repaint with the cursor still.
            p = tool.propose(r);
            const int cachedRuns = 20000;
            t0 = Clock::now();
            for (int k = 0; k < cachedRuns; ++k) q = tool.propose(r);
            // Milliseconds times 1000 divided by the runs gives microseconds per call.
            print("construct.propose_cached_us." + grid + "." + size, msSince(t0) * 1000.0 / cachedRuns, "us",
                  {{"pieces", Rail::count()}, {"steps", q.steps}, {"same", q == p}, {"runs", cachedRuns}});
        }
        // The grid goes back to 50 before the commit, so the commit uses the 5 m grid; a refusal
        // here returns 1 without a message.
        if (!w.map().setGridSize(50)) return 1;
        if (pieces >= 20000) {
            TrackRequest r;
            r.mode = TrackMode::Ground;
            r.from = RailPoint{TrackTool::pointHeight(y, 50), int32_t(y), 50};
            r.cy = y, r.cx = 50 + 14000, r.cz = TrackTool::pointHeight(y, 50 + 14000);
            TrackProposal p;
            J_String message;
            const auto t0 = Clock::now();
            // The commit is timed once, using the same request as the proposals.
            const bool ok = w.trackTool().construct(r, p, message);
            print("construct.commit_ms." + size, msSince(t0), "ms",
                  {{"pieces", Rail::count()}, {"built", ok}, {"meshes_bought", p.meshes.size()}});
        }
        if (pieces == 100000) {
            const int32_t side = 1000;
            // The median of five, with the selection's share of it.
            std::vector<std::pair<double, double>> times;
            std::vector<int32_t> chosen;
            int64_t price = 0;
            for (int k = 0; k < 5; ++k) {
                const auto t0 = Clock::now();
                chosen = TrackTool::piecesThroughMeshes(0, 0, side - 1, side - 1, 0);
                const double selectMs = msSince(t0);
                price = TrackTool::rangePreviewCost(0, 0, side - 1, side - 1);
                times.emplace_back(msSince(t0), selectMs);
            }
            std::sort(times.begin(), times.end());
            print("construct.range_preview_ms.100k", times[2].first, "ms",
                  {{"pieces", Rail::count()},
                   {"select_ms", times[2].second},
                   {"meshes", int64_t(std::min<int32_t>(side, Map::m_my)) * std::min<int32_t>(side, Map::m_mx)},
                   {"selected", chosen.size()},
                   {"price", price}});
        }
    }
    return 0;
}

}  // namespace tetsuro::cli
