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
