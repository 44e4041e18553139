#pragma once
// The construction tool: proposals turned into track with their terrain,
// land, trains and money; removal and class changes. The tool's own fields
// (mode, class, gradient, the end of the last piece built) are not game
// state: the world holds one tool beside its state.
#include <cstdint>
#include <functional>
#include <vector>

#include "construction/proposal_cache.h"
#include "rail/track_proposal.h"
#include "support/j_string.h"

namespace tetsuro {

class Finance;
class LandController;
class MapController;

// A proposal asked for: the start F (with its height), the cursor and its
// base height.
struct TrackRequest {
    TrackMode mode = TrackMode::Ground;
    int32_t gradient = 0;  // -5..5 tens of per mille; ignored at grade
    int32_t cls = 9;
    RailPoint from;
    int64_t cy = 0, cx = 0, cz = 0;
};

class TrackTool {
public:
    static constexpr int64_t kRemovalCost = 20;  // per piece

    TrackTool(LandController& land, MapController& map, Finance& finance)
        : m_land(land), m_map(map), m_finance(finance) {}

    // Height of the track at a plan point: the first piece through it, or
    // the second one's when the first is at 0 and a second passes; -1 when
    // no piece passes.
    static int32_t trackHeightAt(int64_t y, int64_t x);
    // A start or cursor height: the track there, else the ground (truncated).
    static int32_t pointHeight(int64_t y, int64_t x);

    ProposalInput input(const TrackRequest& r) const;
    // The proposal, from the cache when nothing it was read from changed.
    TrackProposal propose(const TrackRequest& r) const;
    // The same, held by the cache until the next proposal (a preview asked
    // for at every paint copies nothing).
    const TrackProposal& proposeRef(const TrackRequest& r) const;
    // The same, always walked afresh (what the cache must agree with).
    TrackProposal proposeUncached(const TrackRequest& r) const;
    int64_t cacheHits() const { return m_cache.hits(); }

    // Builds exactly what propose(r) shows. Refused (false, message set,
    // nothing changed) when nothing is proposed, the company cannot afford
    // it, or the rail core cannot take the pieces. `built` gets the proposal
    // and what the fund paid.
    bool construct(const TrackRequest& r, TrackProposal& built, J_String& message);

    // Selections of pieces with elevated flag be (piece numbers, ascending,
    // each once): through a plan point; passing through a mesh of the
    // rectangle (both corners inclusive); touching a real rectangle.
    static std::vector<int32_t> piecesAt(int64_t y, int64_t x, int be);
    static std::vector<int32_t> piecesThroughMeshes(int32_t my0, int32_t mx0, int32_t my1, int32_t mx1, int be);
    static std::vector<int32_t> piecesTouching(int64_t fy, int64_t fx, int64_t ty, int64_t tx, int be);
    // What the range-removal preview shows: 20 per track-land mesh of the rectangle.
    static int64_t rangePreviewCost(int32_t my0, int32_t mx0, int32_t my1, int32_t mx1);

    // Removes the pieces (20 each, no fund test): trains on them are taken
    // off with their riders (takenOff is told first), each piece goes whole,
    // and track land no remaining piece needs becomes company land. Returns
    // the pieces removed (their numbers before removal).
    std::vector<int32_t> removeRail(const std::vector<int32_t>& pieces,
                                    const std::function<void(int32_t)>& takenOff);

    // Cost of giving the pieces class cls: length x cls^2 / 100 for each
    // whose class differs.
    static int64_t changeCost(const std::vector<int32_t>& pieces, int32_t cls);
    // Pays it and sets the class; the pieces changed.
    std::vector<int32_t> changeRail(const std::vector<int32_t>& pieces, int32_t cls);

    // Terrain: the vertices from (y, x) up to 10 m north and east get height
    // z (clamped; off-map vertices skipped); paddy no longer level becomes
    // grass.
    void changeSeaLevel(int64_t z, int64_t y, int64_t x);
    // Reshapes the terrain along (vz, vy, vx) from (fz, fy, fx) on both sides.
    void constructMorido(int64_t fz, int64_t fy, int64_t fx, int64_t vz, int64_t vy, int64_t vx);

    // The end of the last piece built, where a line goes on.
    bool hasLast() const { return m_hasLast; }
    const RailPoint& last() const { return m_last; }

private:
    // A fresh walk, its track read from the pieces along its corridor.
    TrackProposal walk(const ProposalInput& in) const;
    bool buildTunnel(const TrackProposal& p, int32_t cls);
    void setMouth(const ProposalPart& part);
    void revertLand(const std::vector<MeshYX>& meshes);

    LandController& m_land;
    MapController& m_map;
    Finance& m_finance;
    bool m_hasLast = false;
    RailPoint m_last;
    mutable ProposalCache m_cache;
};

}  // namespace tetsuro
