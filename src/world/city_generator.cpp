#include "world/city_generator.h"

#include <algorithm>

#include "map/land_codes.h"
#include "world/railway_generator.h"

namespace tetsuro {

GeneratedCity generateCity(const CityRequest& q) {
    GeneratedCity out;
    const GeneratedRailway rail = generateRailway(RailwayRequest{q.pieces, q.trains, q.seed});
    if (!rail.ok) {
        out.error = rail.error;
        return out;
    }
    WorldSpec& w = out.world;
    w = rail.world;
    w.timeScale = q.timeScale;
    w.fund = int64_t(1) << 40;
    w.landAreas.push_back(WorldLandArea{{0, 0}, {w.rows - 1, w.columns - 1}, LAND_PADDY});
    w.landValues.defaultWord = 8;
    // Buildings within R = (9 - k) * 5 meshes of the stations.
    const int32_t r = (9 - std::clamp(q.timeScale, 1, 6)) * 5;
    const int32_t stations = int32_t(w.stations.size());
    out.stations = stations;
    if (stations == 0) {
        out.ok = true;
        return out;
    }
    const double area = double(2 * r + 1) * double(2 * r + 1);
    const double density = std::min(0.9, double(q.buildings) / (double(stations) * area));
    const int32_t bms = std::max(1, 800 / std::max(w.meshSize, 1));
    for (int32_t i = 0; i < stations; ++i) {
        WorldStation& st = w.stations[size_t(i)];
        if (st.buildings.empty()) continue;
        const WorldPoint c = st.buildings.front();
        const bool homes = i % 3 != 2;  // two stations of houses to one of offices
        WorldBuildings main;
        main.scattered = true;
        main.office = !homes;
        main.from = {std::max<int64_t>(c.y - r, 0), std::max<int64_t>(c.x - r, 0)};
        main.to = {std::min<int64_t>(c.y + r, w.rows - 1), std::min<int64_t>(c.x + r, w.columns - 1)};
        main.gradeLo = 1, main.gradeHi = 4;
        main.density = density * 0.8;
        main.seed = q.seed * 1000003 + uint64_t(i) * 2;
        WorldBuildings other = main;
        other.office = homes;
        other.density = density * 0.2;
        other.seed = main.seed + 1;
        w.buildings.push_back(main);
        w.buildings.push_back(other);
        st.potential.given = !st.yard;
        st.potential.house = homes ? 20000 : 5000;
        st.potential.office = homes ? 5000 : 20000;
        st.potential.lastMonth = 5000;
        w.landValues.blocks.push_back({WorldPoint{c.y / bms, c.x / bms}, 48});
    }
    out.ok = true;
    return out;
}

}  // namespace tetsuro
