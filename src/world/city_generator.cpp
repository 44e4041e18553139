#include "world/city_generator.h"

#include <algorithm>

#include "map/land_codes.h"
#include "trains/dia_rules.h"
#include "world/railway_generator.h"

namespace tetsuro {

namespace {

// Rows of rings 180 m apart: the squares of houses and offices round the
// stations of one ring barely reach the next ring's track.
constexpr int64_t kCityRingPitch = 1800;

// Trains that run free never leave a platform at the same time of day twice,
// so their loops never close and nobody plans a trip by train. Here the
// first platform of every ring holds its trains (a stop without the
// departure mark) and lets one go at each of as many marked slots a day as
// the ring has trains, spread over the day: each train leaves it once a day
// at the same time, its lap (some hours) well inside the day, and the
// other platforms stop every train for 10 s as before.
void timeTheRings(WorldSpec& w, const GeneratedRailway& rail) {
    const int32_t slots = 24 * 60 / std::max(1, w.slotMinutes);
    int32_t first = 0;
    for (size_t r = 0; r < rail.ringStations.size(); ++r) {
        const int32_t s = rail.ringStations[r], n = std::min(rail.ringTrains[r], slots);
        if (s > 0 && n > 0 && !w.stations[size_t(first)].platforms.empty()) {
            std::vector<int8_t> day(size_t(slots), Dia::kStop);
            for (int32_t i = 0; i < n; ++i) day[size_t(int64_t(i) * slots / n)] |= Dia::kDepartureMark;
            WorldPlatform& p = w.stations[size_t(first)].platforms.front();
            p.rules = std::move(day);
            p.repeat = false;
        }
        first += s;
    }
}

// Interchanges, so that trips with changes exist: in every column of rings
// the westernmost stations of all its rings become one station (a hub with
// platforms on every ring of the column), and the easternmost station of
// the column's first ring joins the next column's hub. Any two rings are
// then joined through the hubs. The stations list keeps its order; a
// station merged into another goes.
void joinRings(WorldSpec& w, const GeneratedRailway& rail) {
    const int32_t rings = int32_t(rail.ringStations.size()), rows = std::max(1, rail.ringRows);
    std::vector<int32_t> first(size_t(rings) + 1, 0);
    for (int32_t i = 0; i < rings; ++i) first[size_t(i) + 1] = first[size_t(i)] + rail.ringStations[size_t(i)];
    std::vector<int32_t> into(w.stations.size(), -1);  // the station each merges into
    const int32_t columns = (rings + rows - 1) / rows;
    auto hub = [&](int32_t c) { return first[size_t(c * rows)]; };
    for (int32_t c = 0; c < columns; ++c) {
        for (int32_t r = 1; r < rows && c * rows + r < rings; ++r) {
            const int32_t i = c * rows + r;
            if (rail.ringStations[size_t(i)] > 0) into[size_t(first[size_t(i)])] = hub(c);
        }
        const int32_t ring = c * rows;
        if (c + 1 < columns && rail.ringStations[size_t(ring)] >= 2)
            into[size_t(first[size_t(ring) + 1] - 1)] = hub(c + 1);
    }
    std::vector<WorldStation> kept;
    std::vector<int32_t> keptAs(w.stations.size(), -1);
    for (size_t s = 0; s < w.stations.size(); ++s) {
        if (into[s] >= 0) continue;
        keptAs[s] = int32_t(kept.size());
        kept.push_back(w.stations[s]);
    }
    for (size_t s = 0; s < w.stations.size(); ++s) {
        if (into[s] < 0) continue;
        WorldStation& to = kept[size_t(keptAs[size_t(into[s])])];
        const WorldStation& from = w.stations[s];
        to.buildings.insert(to.buildings.end(), from.buildings.begin(), from.buildings.end());
        to.platforms.insert(to.platforms.end(), from.platforms.begin(), from.platforms.end());
    }
    w.stations = std::move(kept);
}

}  // namespace

GeneratedCity generateCity(const CityRequest& q) {
    GeneratedCity out;
    const GeneratedRailway rail = generateRailway(RailwayRequest{q.pieces, q.trains, q.seed, kCityRingPitch});
    if (!rail.ok) {
        out.error = rail.error;
        return out;
    }
    WorldSpec& w = out.world;
    w = rail.world;
    timeTheRings(w, rail);
    joinRings(w, rail);
    w.timeScale = q.timeScale;
    w.fund = int64_t(1) << 40;
    w.landAreas.push_back(WorldLandArea{{0, 0}, {w.rows - 1, w.columns - 1}, LAND_PADDY});
    w.landValues.defaultWord = 8;
    // Buildings within R = (9 - k) * 5 meshes of a station's first building
    // (where travellers look for it): a square of half-side R / 2, every
    // mesh of it within R on foot.
    const int32_t r = (9 - std::clamp(q.timeScale, 1, 6)) * 5, half = r / 2;
    const int32_t stations = int32_t(w.stations.size());
    out.stations = stations;
    if (stations == 0) {
        out.ok = true;
        return out;
    }
    const double area = double(2 * half + 1) * double(2 * half + 1);
    // Track and platforms take about a fifth of the squares (measured on the
    // reference city), and the squares of neighbouring stations overlap.
    const double density = std::min(0.9, 1.3 * double(q.buildings) / (double(stations) * area));
    const int32_t bms = std::max(1, 800 / std::max(w.meshSize, 1));
    for (int32_t i = 0; i < stations; ++i) {
        WorldStation& st = w.stations[size_t(i)];
        if (st.buildings.empty()) continue;
        const WorldPoint c = st.buildings.front();
        const bool homes = i % 3 != 2;  // two stations of houses to one of offices
        WorldBuildings main;
        main.scattered = true;
        main.office = !homes;
        main.from = {std::max<int64_t>(c.y - half, 0), std::max<int64_t>(c.x - half, 0)};
        main.to = {std::min<int64_t>(c.y + half, w.rows - 1), std::min<int64_t>(c.x + half, w.columns - 1)};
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
