/*
 * Builds one world-file trip in the passenger tables. The trip is either a single walking leg or a
 * walk, a train leg and a walk through its via stations. The legs are then added as a destination,
 * which joins its start block's list when it is new. Finally, count traveller groups are added
 * with staggered start delays. An empty string means success; otherwise the text starts with
 * ".field" or ": " to describe what failed.
 */
#include "world/world_trips.h"

#include <cstdlib>

#include "map/block.h"
#include "map/map.h"
#include "passengers/destination.h"
#include "passengers/transfer.h"
#include "passengers/traveler.h"
#include "passengers/walking_path.h"
#include "support/sub.h"
#include "trains/station_store.h"

namespace tetsuro {

namespace {
// Minutes of delay are turned into ticks at this rate for the travellers' start time.
constexpr int64_t kTicksPerMinute = 3600;

std::string mesh(int64_t y, int64_t x) { return "[" + std::to_string(y) + ", " + std::to_string(x) + "]"; }

// A walking leg of kind typ between two meshes' corners, or the reason.
std::string walkLeg(int32_t typ, int32_t fy, int32_t fx, int32_t ty, int32_t tx, const std::string& what,
                    int32_t& leg) {
    const int32_t ms = Sub::m_iMS.get(), w = Walking::walkLimit();
    // d is the Manhattan distance in meshes: from [2, 3] to [5, 7] it is 3 + 4 = 7, which is
    // refused if the walk limit is 7 or less.
    const int32_t d = std::abs(ty - fy) + std::abs(tx - fx);
    if (d >= w)
        return ": " + what + " from " + mesh(fy, fx) + " to " + mesh(ty, tx) + " is " + std::to_string(d) +
               " meshes; walkers find no path of " + std::to_string(w) + " meshes or more at this time scale";
    // Mesh indices are scaled by the mesh size ms to give the meshes' corner coordinates. Only the
    // first leg of the result is kept.
    const auto made = Walking::createTransferW(typ, fy * ms, fx * ms, ty * ms, tx * ms, true);
    if (!made || made->empty()) return ": " + what + " could not be made (the route or leg table is full)";
    leg = (*made)[0];
    return {};
}

void undo(const std::vector<int32_t>& legs) {
    // A trip that fails part-way takes back the legs it has already made.
    for (int32_t t : legs) Destination::removeTransfer(t);
}
}  // namespace

std::string buildWorldTrip(const WorldTrip& t, const std::vector<int32_t>& stationOf) {
    const int32_t my = Sub::s_iMY.get(), mx = Sub::s_iMX.get();
    // Both ends are checked before any table is touched.
    for (const auto& [p, name] : {std::pair{t.from, "from"}, std::pair{t.to, "to"}}) {
        if (p.y < 0 || p.x < 0 || p.y >= my || p.x >= mx)
            return "." + std::string(name) + ": mesh " + mesh(p.y, p.x) + " is off the map";
    }
    const int32_t fy = int32_t(t.from.y), fx = int32_t(t.from.x), ty = int32_t(t.to.y), tx = int32_t(t.to.x);
    std::vector<int32_t> legs;
    if (t.via.empty()) {
        int32_t leg = -1;
        if (std::string e = walkLeg(0, fy, fx, ty, tx, "the walk", leg); !e.empty()) return e;
        legs.push_back(leg);
    } else {
        std::vector<int32_t> stations;
        for (size_t k = 0; k < t.via.size(); ++k) {
            const std::string q = ".via[" + std::to_string(k) + "]";
            // The size_t cast also rejects negative indices: -1 wraps to a huge value and is
            // reported as "no stations[-1]".
            if (size_t(t.via[k]) >= stationOf.size()) return q + ": there is no stations[" + std::to_string(t.via[k]) + "]";
            const int32_t si = stationOf[size_t(t.via[k])];
            if (!Station::isValid(si)) return q + ": the station does not exist";
            if (Station::isYard(si)) return q + ": stations[" + std::to_string(t.via[k]) + "] is a yard; nobody travels from a yard";
            stations.push_back(si);
        }
        // Only the first and last stations place the walks and the train leg's ends; every via
        // station goes into refs.
        const int32_t s0 = stations.front(), s1 = stations.back();
        int32_t a = -1, b = -1;
        if (std::string e = walkLeg(1, fy, fx, Station::m_y[size_t(s0)], Station::m_x[size_t(s0)], "the walk to the first station", a);
            !e.empty())
            return e;
        legs.push_back(a);
        std::vector<int32_t> refs;
        for (int32_t si : stations) refs.push_back(Transfer::kStationRef + si);
        const int32_t c = Transfer::add(Transfer::kTrain, Station::m_y[size_t(s0)], Station::m_x[size_t(s0)],
                                        Station::m_y[size_t(s1)], Station::m_x[size_t(s1)], refs);
        if (c < 0) {
            undo(legs);
            return ": the train leg could not be made (the leg table is full)";
        }
        legs.push_back(c);
        if (std::string e = walkLeg(1, Station::m_y[size_t(s1)], Station::m_x[size_t(s1)], ty, tx, "the walk from the last station", b);
            !e.empty()) {
            undo(legs);
            return e;
        }
        legs.push_back(b);
    }
    // When add does not grow the count, d names a trip already there, and it is not put on the
    // block list a second time.
    const int32_t before = Destination::count();
    const int32_t d = Destination::add(fy, fx, ty, tx, legs);
    if (d < 0) {
        undo(legs);
        return ": the trip could not be made (the trip table is full)";
    }
    // A new trip enters its start block's list, as a load puts it there.
    if (Destination::count() > before) {
        const int32_t by = Destination::getPB(d, 0), bx = Destination::getPB(d, 1);
        // The trip joins its block's house list or office list, depending on what stands on its
        // start mesh.
        if (Map::isHouse(fy, fx)) Block::addDestinationH(by, bx, d);
        else Block::addDestinationO(by, bx, d);
    }
    for (int64_t i = 0; i < t.count; ++i) {
        // With a delay of 10, a gap of 5 and a count of 3, the groups start at 10, 15 and 20
        // minutes, which is -36000, -54000 and -72000 ticks.
        const int64_t minutes = t.delayMinutes + i * t.everyMinutes;
        // The start is stored as an int32, so the latest start is INT32_MAX / 3600 minutes. Groups
        // already added before this check stay in place.
        if (minutes * kTicksPerMinute > INT32_MAX)
            return ": group " + std::to_string(i) + " would start after " + std::to_string(minutes) +
                   " minutes; the start delay holds at most " + std::to_string(INT32_MAX / kTicksPerMinute);
        const int32_t g = Traveler::add(d, -int32_t(minutes * kTicksPerMinute), t.people);
        if (g < 0) return ": group " + std::to_string(i) + " found the traveller table full";
    }
    return {};
}

}  // namespace tetsuro
