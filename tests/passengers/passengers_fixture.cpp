/*
 * Builds a small headless world with three stations and no track, and helps tests make trips:
 * walking legs come from the walking module, and train legs run through given stations, each
 * stored as a destination. TravellerWorld switches the traveller code between literal scans and
 * indexes. It flattens every traveller table into one vector so that two runs can be compared
 * value by value.
 */
#include "passengers_fixture.h"

#include "passengers/walking_path.h"
#include "support/connector.h"
#include "trains/station_store.h"
#include "world/world_file.h"

namespace tetsuro::testing_passengers {

namespace {
// Three stations on row 10 at columns 20, 45 and 70, on a map of 64 rows by 96 columns.
const char kWorld[] = R"({
  "map": {"rows": 64, "columns": 96, "mesh_size": 100, "grid": 50},
  "time_scale": 5,
  "fund": 100000000,
  "stations": [{"buildings": [[10, 20]]}, {"buildings": [[10, 45]]}, {"buildings": [[10, 70]]}]
})";
}

TravellerWorld::TravellerWorld(bool literal) {
    HeadlessGameOptions opt;
    opt.speed = 22;
    world = std::make_unique<HeadlessWorld>(opt);
    const WorldBuildResult r = buildWorldFromText(*world, kWorld);
    EXPECT_TRUE(r.ok) << r.error;
    world->world().makeCurrent();
    // Every valid station number is collected in order.
    for (int32_t si = 0; si < Station::size(); ++si)
        if (Station::isValid(si)) stations.push_back(si);
    Traveler::setLiteral(literal);
}

std::vector<int64_t> TravellerWorld::tables() {
    Traveler::settleAll();
    std::vector<int64_t> v;
    // Each column is preceded by its length, so a shift of values between columns cannot look like
    // two equal tables.
    auto add = [&](const auto& col) { v.push_back(int64_t(col.size())), v.insert(v.end(), col.begin(), col.end()); };
    add(routeTables().m_sw);
    add(transferTables().m_typ), add(transferTables().m_swaP), add(transferTables().m_swaR);
    add(destinationTables().m_swaP), add(destinationTables().m_swaT);
    const TravelerTables& t = travelerTables();
    add(t.m_swDI), add(t.m_sbDTI), add(t.m_sbTRI), add(t.m_sdwC), add(t.m_swNP);
    // The waiting count of each station ends the vector.
    for (int32_t si = 0; si < Station::size(); ++si) v.push_back(Traveler::getWaitingNum(si));
    return v;
}

int32_t footTrip(int32_t fy, int32_t fx, int32_t ty, int32_t tx) {
    const auto leg = Walking::createTransferW(0, int32_t(fy * kMesh), int32_t(fx * kMesh), int32_t(ty * kMesh),
                                              int32_t(tx * kMesh), true);
    // No leg, or an empty one, gives -1 instead of a trip.
    if (!leg || leg->empty()) return -1;
    return Destination::add(fy, fx, ty, tx, {(*leg)[0]});
}

// Walks from (fy, fx) to the first station, rides through the stations in order and walks from the
// last station to (ty, tx); if any part fails the result is -1.
int32_t trainTrip(int32_t fy, int32_t fx, int32_t ty, int32_t tx, const std::vector<int32_t>& stations) {
    const int32_t s0 = stations.front(), s1 = stations.back();
    const int32_t y0 = Station::m_y[size_t(s0)], x0 = Station::m_x[size_t(s0)];
    const int32_t y1 = Station::m_y[size_t(s1)], x1 = Station::m_x[size_t(s1)];
    const auto a = Walking::createTransferW(1, int32_t(fy * kMesh), int32_t(fx * kMesh), int32_t(y0 * kMesh),
                                            int32_t(x0 * kMesh), true);
    const auto b = Walking::createTransferW(1, int32_t(y1 * kMesh), int32_t(x1 * kMesh), int32_t(ty * kMesh),
                                            int32_t(tx * kMesh), true);
    std::vector<int32_t> refs;
    // Each station on the train leg is referenced as kStationRef plus its number.
    for (int32_t s : stations) refs.push_back(Transfer::kStationRef + s);
    const int32_t c = Transfer::add(Transfer::kTrain, y0, x0, y1, x1, refs);
    if (!a || !b || a->empty() || b->empty() || c < 0) return -1;
    return Destination::add(fy, fx, ty, tx, {(*a)[0], c, (*b)[0]});
}

}  // namespace tetsuro::testing_passengers
