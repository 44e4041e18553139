#pragma once
// The proposal walk's queries answered from the running game: the rail
// core's tables and indexes, platforms, the terrain grid and land prices.
#include "rail/track_proposal.h"

namespace tetsuro {

class LandController;

class LiveRailQuery final : public ProposalRailQuery {
public:
    double diffAngle(int64_t z, int64_t y, int64_t x, int64_t w, int64_t v) const override;
    std::vector<End> endsAt(int64_t z, int64_t y, int64_t x) const override;
    bool anyOn(int64_t z, int64_t y, int64_t x) const override;
    bool switchPossible(int64_t z, int64_t y, int64_t x, double d, int64_t w, int64_t v) const override;
    bool runsAlong(int64_t z, int64_t y, int64_t x, int64_t uy, int64_t ux) const override;
};

// The rail queries of one walk, answered from the pieces fetched once along
// its corridor: the grid points P_0 .. P_n from F's grid point toward the
// cursor (n: the target, or the farthest step the length rule lets the
// walk reach). A piece can pass through or end at P_i only when its
// bounding box holds P_i, so steps that no fetched box holds answer "no
// track" at once; every other point (a busy step, F itself when it is off
// the grid, anything off the walk) is asked of the live indexes.
class CorridorRailQuery final : public ProposalRailQuery {
public:
    CorridorRailQuery(const ProposalRailQuery& live, const ProposalInput& in);
    double diffAngle(int64_t z, int64_t y, int64_t x, int64_t w, int64_t v) const override;
    std::vector<End> endsAt(int64_t z, int64_t y, int64_t x) const override;
    bool anyOn(int64_t z, int64_t y, int64_t x) const override;
    bool switchPossible(int64_t z, int64_t y, int64_t x, double d, int64_t w, int64_t v) const override;
    bool runsAlong(int64_t z, int64_t y, int64_t x, int64_t uy, int64_t ux) const override;

    // Pieces fetched, and steps some fetched box holds (for the bench).
    size_t fetched() const { return m_fetched; }
    int64_t busySteps() const;

private:
    // The point is P_i of the walk and no fetched box holds it.
    bool quiet(int64_t y, int64_t x) const;

    const ProposalRailQuery& m_live;
    int64_t m_gs = 1, m_gy0 = 0, m_gx0 = 0, m_uy = 0, m_ux = 0, m_last = -1;
    std::vector<uint8_t> m_busy;  // by step
    size_t m_fetched = 0;
};

class LiveLandQuery final : public ProposalLandQuery {
public:
    explicit LiveLandQuery(const LandController& land) : m_land(land) {}
    double ground(int64_t y, int64_t x) const override;
    int32_t landType(int32_t my, int32_t mx) const override;
    int64_t landPrice(const std::vector<MeshYX>& meshes) const override;

private:
    const LandController& m_land;
};

// Flat (my, mx) list of meshes, as the land deals take them.
std::vector<int32_t> flatMeshes(const std::vector<MeshYX>& meshes);

}  // namespace tetsuro
