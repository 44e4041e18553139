#include "construction/live_queries.h"

#include <cstdlib>

#include "land/land_controller.h"
#include "map/map.h"
#include "rail/bunki.h"
#include "rail/rail_geometry.h"
#include "rail/rail_search.h"
#include "support/vel_jlib_geometry.h"
#include "trains/platform_store.h"

namespace tetsuro {

double LiveRailQuery::diffAngle(int64_t z, int64_t y, int64_t x, int64_t w, int64_t v) const {
    const auto on = Rail::getAll_RZYX(z, y, x);
    if (on.empty()) return -1;
    if (on.size() > 1) return -2;
    return VelJLib::diffAngle360(VelJLib::getAngleYX360f(w, v), Rail::getAngleYX360f(on.front()));
}

std::vector<ProposalRailQuery::End> LiveRailQuery::endsAt(int64_t z, int64_t y, int64_t x) const {
    std::vector<End> out;
    for (int32_t ref : Rail::searchRailEnd(z, y, x)) {
        const int32_t n = RailRef::index(ref);
        out.push_back(End{n, Rail::getAngleYX360f(n), Form::searchIndex_ri(n) >= 0});
    }
    return out;
}

bool LiveRailQuery::anyOn(int64_t z, int64_t y, int64_t x) const { return !Rail::getAll_RZYX(z, y, x).empty(); }

bool LiveRailQuery::switchPossible(int64_t z, int64_t y, int64_t x, double d, int64_t w, int64_t v) const {
    return Bunki::isSet(z, y, x, d, w, v);
}

bool LiveRailQuery::runsAlong(int64_t z, int64_t y, int64_t x, int64_t uy, int64_t ux) const {
    for (int32_t r : Rail::getAll_RZYX(z, y, x)) {
        if (Rail::isStartEnd(r, z, y, x)) continue;
        auto v = Rail::getVectorYX(r);
        const int64_t g = VelJLib::getGCD(std::llabs(v[0]), std::llabs(v[1]));
        if (g == 0) continue;
        const int64_t ry = v[0] / g, rx = v[1] / g;
        if ((ry == uy && rx == ux) || (ry == -uy && rx == -ux)) return true;
    }
    return false;
}

double LiveLandQuery::ground(int64_t y, int64_t x) const {
    if (y < INT32_MIN || y > INT32_MAX || x < INT32_MIN || x > INT32_MAX) return Map::kOutsideZ;
    return Map::getZ_RYX(int32_t(y), int32_t(x));
}

int32_t LiveLandQuery::landType(int32_t my, int32_t mx) const { return Map::getTyp(my, mx); }

int64_t LiveLandQuery::landPrice(const std::vector<MeshYX>& meshes) const {
    const auto flat = flatMeshes(meshes);
    return m_land.getBuyCost(flat, false);
}

std::vector<int32_t> flatMeshes(const std::vector<MeshYX>& meshes) {
    std::vector<int32_t> out;
    out.reserve(meshes.size() * 2);
    for (const MeshYX& m : meshes) {
        out.push_back(m.my);
        out.push_back(m.mx);
    }
    return out;
}

}  // namespace tetsuro
