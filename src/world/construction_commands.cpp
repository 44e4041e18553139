// The construction tool's commands: laying a line, removing pieces at a
// point or over a range of meshes, changing the class of the track in a
// rectangle. Queries price exactly what the execute then does.
#include <algorithm>

#include "construction/track_tool.h"
#include "map/map.h"
#include "rail/rail_geometry.h"
#include "support/shift_jis.h"
#include "world/player_commands.h"
#include "world/command_run.h"
#include "world/world.h"

namespace tetsuro::PlayerCommands {

namespace {



void reportPieces(TrackReport* r, const std::vector<int32_t>& pieces) {
    if (!r) return;
    r->hasPieces = true;
    r->pieces = pieces;
}

// Shared by point and range removal. An empty list is refused before any funds are checked. A
// query prices every candidate at the fixed removal cost and skips the funds check, so it never
// refuses for lack of money. An execute returns the fund's actual drop measured by Run, not that
// estimate.
CommandResult removePieces(Run& run, const std::vector<int32_t>& pieces, CommandMode m, TrackReport* report) {
    World& w = run.world;
    // The report first lists the candidates; after an execute it is overwritten with the pieces
    // removeRail returned, so it ends with what was really taken off.
    reportPieces(report, pieces);
    if (pieces.empty()) return refused(u8"線路がありません");
    // Removal is paid whatever the funds, as the player's removal is.
    if (m == CommandMode::Query) return CommandResult::accepted(TrackTool::kRemovalCost * int64_t(pieces.size()));
    // Each train index removeRail hands the callback goes to the world's running hooks as taken
    // off, stamped with the clock at that moment.
    const auto removed =
        w.trackTool().removeRail(pieces, [&](int32_t ti) { w.runningHooks().takenOff(ti, w.context().clock()); });
    reportPieces(report, removed);
    return run.done();
}

}  // namespace

// Builds the tool's request under this world's scope, since the static height lookups read the
// active world. Ground mode forces gradient 0. A request from the last point fails when the tool
// has none, and constructTrack then refuses.
bool trackRequest(World& w, const ConstructTrackArgs& a, TrackRequest& out) {
    auto scope = w.activate();
    out.mode = a.mode;
    out.gradient = a.mode == TrackMode::Ground ? 0 : a.gradient;
    out.cls = a.cls;
    if (a.fromLast) {
        if (!w.trackTool().hasLast()) return false;
        out.from = w.trackTool().last();
    } else {
        out.from = RailPoint{TrackTool::pointHeight(a.from.y, a.from.x), int32_t(a.from.y), int32_t(a.from.x)};
    }
    out.cy = a.to.y, out.cx = a.to.x;
    out.cz = TrackTool::pointHeight(a.to.y, a.to.x);
    return true;
}

CommandResult constructTrack(World& w, const ConstructTrackArgs& a, CommandMode m, TrackReport* report) {
    Run run(w);
    TrackRequest req;
    if (!trackRequest(w, a, req)) return refused(u8"線路を敷けません");
    // End and stop go into the report before any refusal, so a refused query still shows where the
    // line would end.
    TrackProposal p = w.trackTool().propose(req);
    if (report) {
        report->hasEnd = true;
        report->end = p.end;
        report->stop = p.stop;
    }
    // Something must be proposed; a piece that costs nothing is free.
    if (p.empty()) return refused(u8"線路を敷けません");
    if (!w.finance().canAfford(p.cost())) return refused(u8"資金が足りません");
    if (m == CommandMode::Query) return CommandResult::accepted(p.cost());
    J_String message;
    if (!w.trackTool().construct(req, p, message)) {
        // A failed construct keeps its message but carries whatever the fund dropped before it
        // failed.
        CommandResult r = CommandResult::refused(message);
        r.cost = run.done().cost;
        return r;
    }
    return run.done();
}

CommandResult removeTrack(World& w, const RemoveTrackArgs& a, CommandMode m, TrackReport* report) {
    Run run(w);
    // Elevated selects level 1, ground level 0.
    return removePieces(run, TrackTool::piecesAt(a.at.y, a.at.x, a.elevated ? 1 : 0), m, report);
}

CommandResult removeTrackRange(World& w, const RemoveTrackRangeArgs& a, CommandMode m, TrackReport* report) {
    Run run(w);
    const auto pieces = TrackTool::piecesThroughMeshes(int32_t(a.from.y), int32_t(a.from.x), int32_t(a.to.y),
                                                       int32_t(a.to.x), a.elevated ? 1 : 0);
    return removePieces(run, pieces, m, report);
}

// Mesh corners are normalised and scaled by Map::m_ms into an inclusive fine rectangle covering
// whole meshes: with ms 10, meshes 2 to 3 give 20 to 39.
CommandResult changeTrackClass(World& w, const ChangeTrackClassArgs& a, CommandMode m, TrackReport* report) {
    Run run(w);
    const int64_t ms = Map::m_ms;
    const int64_t y0 = std::min(a.from.y, a.to.y), y1 = std::max(a.from.y, a.to.y);
    const int64_t x0 = std::min(a.from.x, a.to.x), x1 = std::max(a.from.x, a.to.x);
    const auto pieces = TrackTool::piecesTouching(y0 * ms, x0 * ms, (y1 + 1) * ms - 1, (x1 + 1) * ms - 1,
                                                  a.elevated ? 1 : 0);
    // Only pieces of another class are reported. Cost and changeRail still take every touching
    // piece, and a rectangle whose track already has the class is not refused.
    std::vector<int32_t> changing;
    for (int32_t n : pieces)
        if (Rail::getSpd(n) != a.cls) changing.push_back(n);
    reportPieces(report, changing);
    if (pieces.empty()) return refused(u8"線路がありません");
    const int64_t cost = TrackTool::changeCost(pieces, a.cls);
    if (!w.finance().canAfford(cost)) return refused(u8"資金が足りません");
    if (m == CommandMode::Query) return CommandResult::accepted(cost);
    reportPieces(report, w.trackTool().changeRail(pieces, a.cls));
    return run.done();
}

}  // namespace tetsuro::PlayerCommands
