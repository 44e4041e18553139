/*
 * Two consistency checks over the passenger tables. checkTravellerInvariants settles the walking
 * groups, then checks references and shapes of routes, legs, trips, groups, waiting lists, trains
 * and blocks. It compares every cached count, index and free set with a fresh scan, collecting one
 * message per finding. validateTravellerTables reads the stored columns directly (lengths, packed
 * lists, flags, map bounds, shapes, group states, train room) and stops at the first fault.
 * Messages are built by rec as table, record and reason.
 */
#include "passengers/traveller_invariants.h"

#include <algorithm>
#include <map>
#include <set>

#include "map/block.h"
#include "map/map.h"
#include "passengers/boarding.h"
#include "passengers/destination.h"
#include "passengers/route.h"
#include "passengers/transfer.h"
#include "passengers/traveler.h"
#include "support/run_length.h"
#include "support/sub.h"
#include "trains/station_store.h"
#include "trains/train_queries.h"
#include "trains/train_store.h"

namespace tetsuro {

namespace {
std::string rec(const char* table, int32_t r, const std::string& why) {
    return std::string(table) + " " + std::to_string(r) + ": " + why;
}

// The only accepted sequences of leg kinds for a trip. tripFault compares the whole sequence, so a
// prefix such as {1, 6} fails.
const std::vector<int32_t> kShapes[3] = {{0}, {1, 6, 1}, {2, 3, 5, 4, 2}};

// The reasons a leg's list is malformed; empty when it is fine. Station
// references must name valid stations that are not yards (when stations
// is true).
std::string legFault(int32_t t, bool stations) {
    const int32_t typ = Transfer::getTyp(t);
    int32_t n = 0;
    bool ended = false;
    for (int i = 0; i < Transfer::kListSize; ++i) {
        const int32_t e = Transfer::getRI(t, i);
        // A negative entry ends the list; later negatives are fine, but a valid entry after one is
        // a fault, e.g. {4, -1, 7}.
        if (e < 0) {
            ended = true;
            continue;
        }
        if (ended) return "an entry after the end of the list";
        ++n;
        if (Transfer::listOf(typ) == Transfer::LegList::Routes) {
            if (!Route::isValid(e)) return "route " + std::to_string(e) + " is not a valid route";
        } else {
            // Station lists hold a station index plus kStationRef, so an entry below that offset
            // names no station.
            const int32_t si = e - Transfer::kStationRef;
            if (si < 0) return "entry " + std::to_string(e) + " is no station reference";
            if (stations && (!Station::isValid(si) || Station::isYard(si)))
                return "station " + std::to_string(si) + " is not a valid station for travellers";
        }
    }
    // Only station lists have a size rule; a route list may be empty.
    if (Transfer::listOf(typ) == Transfer::LegList::Stations && (n < 2 || n > 8))
        return "a train leg of " + std::to_string(n) + " stations";
    return {};
}

// Reads leg kinds up to the first negative leg and fails on any invalid leg. The kind sequence
// must then equal one of kShapes exactly, so a trip with no legs fails.
std::string tripFault(int32_t d) {
    std::vector<int32_t> kinds;
    for (int i = 0; i < Destination::kLegs; ++i) {
        const int32_t t = Destination::getTI(d, i);
        if (t < 0) break;
        if (!Transfer::isValid(t)) return "leg " + std::to_string(t) + " is not a valid leg";
        kinds.push_back(Transfer::getTyp(t));
    }
    for (const auto& s : kShapes) {
        if (kinds == s) return {};
    }
    return "a trip of an unknown shape";
}

int32_t stationsOfLeg(int32_t t) { return Transfer::countRoute(t); }

// Leg, position and progress of group t; empty when they make sense.
std::string groupFault(int32_t t) {
    const int32_t d = Traveler::getDI(t);
    if (!Destination::isValid(d)) return "follows trip " + std::to_string(d) + ", which is not valid";
    if (Traveler::getNP(t) < 1) return "a group of " + std::to_string(Traveler::getNP(t)) + " people";
    const int32_t dti = Traveler::getDTI(t);
    // The leg index must lie in 0..countTI(d)-1.
    if (dti < 0 || dti >= Destination::countTI(d)) return "leg " + std::to_string(dti) + " out of range";
    const int32_t leg = Destination::getTI(d, dti);
    const int32_t tri = travelerTables().m_sbTRI[size_t(t)];
    const int32_t c = travelerTables().m_sdwC[size_t(t)];
    // On a train leg, tri is a place in the leg's n-station list. A waiting group may not be at
    // the last place, since nothing follows to ride to. A riding group (progress below 0 other
    // than kWaiting) may not be at place 0, as its place is where it rides to.
    if (Transfer::isTrain(leg)) {
        const int32_t n = stationsOfLeg(leg);
        if (tri < 0 || tri >= n) return "position " + std::to_string(tri) + " out of range";
        if (c == Traveler::kWaiting && tri == n - 1) return "waits at the last station of its leg";
        if (c < 0 && c != Traveler::kWaiting && tri == 0) return "rides to the first station of its leg";
    } else {
        // On a walking leg, tri must be below the route count, e.g. 0..2 for three routes; a leg
        // with no routes allows only 0.
        const int32_t n = Transfer::countRoute(leg);
        if (tri < 0 || (n > 0 && tri >= n) || (n == 0 && tri != 0)) return "position " + std::to_string(tri) + " out of range";
    }
    return {};
}
}  // namespace

std::vector<std::string> checkTravellerInvariants() {
    std::vector<std::string> out;
    // Settling writes each walking group's position and progress for the current clock. This lets
    // groupFault's range checks see where the group is now, not where it was at its base tick.
    Traveler::settleAll();
    // Routes, legs, trips: references, shapes, no two alike.
    std::set<std::array<int32_t, 4>> routes;
    for (int32_t r = 0; r < Route::size(); ++r) {
        if (!Route::isValid(r)) continue;
        // Routes are keyed by both end meshes; of two valid routes with the same four coordinates,
        // the later one is reported.
        if (!routes.insert({Route::getFY(r), Route::getFX(r), Route::getTY(r), Route::getTX(r)}).second)
            out.push_back(rec("Route", r, "the same as an earlier route"));
        if (routeTables().legs[size_t(r)] != Transfer::countListingRoute(r))
            out.push_back(rec("Route", r, "leg count differs from a scan"));
    }
    std::set<std::vector<int32_t>> legs;
    for (int32_t t = 0; t < Transfer::size(); ++t) {
        if (!Transfer::isValid(t)) continue;
        if (const std::string f = legFault(t, true); !f.empty()) out.push_back(rec("Transfer", t, f));
        // A leg's key is its kind, four coordinates and eight list entries, negatives included.
        std::vector<int32_t> k{Transfer::getTyp(t)};
        for (int e = 0; e < 4; ++e) k.push_back(Transfer::getP(t, e));
        for (int i = 0; i < 8; ++i) k.push_back(Transfer::getRI(t, i));
        if (!legs.insert(k).second) out.push_back(rec("Transfer", t, "the same as an earlier leg"));
        if (transferTables().users[size_t(t)] != Destination::countListingTransfer(t))
            out.push_back(rec("Transfer", t, "trip count differs from a scan"));
    }
    std::set<std::vector<int32_t>> trips;
    std::vector<int32_t> followers(size_t(Destination::size()), 0);
    for (int32_t d = 0; d < Destination::size(); ++d) {
        if (!Destination::isValid(d)) continue;
        if (const std::string f = tripFault(d); !f.empty()) out.push_back(rec("Destination", d, f));
        std::vector<int32_t> k{Destination::getSY(d), Destination::getSX(d), Destination::getEY(d), Destination::getEX(d)};
        for (int i = 0; i < 8; ++i) k.push_back(Destination::getTI(d, i));
        if (!trips.insert(k).second) out.push_back(rec("Destination", d, "the same as an earlier trip"));
    }
    // Groups.
    std::map<int32_t, int64_t> riders;
    std::vector<std::set<int32_t>> waitingAt(travelerTables().waiting.size());
    for (int32_t t = 0; t < Traveler::size(); ++t) {
        if (!Traveler::isValid(t)) continue;
        // A group counts toward its trip's followers before its own checks, so a group with a
        // fault still counts.
        followers[size_t(Traveler::getDI(t))] += Destination::isValid(Traveler::getDI(t)) ? 1 : 0;
        if (const std::string f = groupFault(t); !f.empty()) {
            out.push_back(rec("Traveler", t, f));
            continue;
        }
        // Walking groups stop here; only train-leg groups are checked against waiting lists and
        // trains.
        if (!Traveler::isTrain(t)) continue;
        const int32_t c = travelerTables().m_sdwC[size_t(t)];
        if (c == Traveler::kWaiting) {
            // A waiting group must be in the list of the station at its place on the leg.
            const int32_t si = Traveler::getRouteStation(t);
            const auto& list = Traveler::waitingList(si);
            if (std::find(list.begin(), list.end(), int16_t(t)) == list.end())
                out.push_back(rec("Traveler", t, "waits at station " + std::to_string(si) + " but is not on its list"));
        } else if (c < 0) {
            // Riding progress encodes the train as -1 - ti, e.g. -4 is train 3. Riders are summed
            // only for valid placed trains, and rideEnd must be the leg's station at its place.
            const int32_t ti = -1 - c;
            if (!Train::isValid(ti) || !Train::isPlaced(ti))
                out.push_back(rec("Traveler", t, "rides train " + std::to_string(ti) + ", which is not on the track"));
            else riders[ti] += Traveler::getNP(t);
            if (travelerTables().rideEnd[size_t(t)] != Traveler::getRouteStation(t))
                out.push_back(rec("Traveler", t, "is to get off at station " +
                                                     std::to_string(travelerTables().rideEnd[size_t(t)]) +
                                                     ", not at its leg's " +
                                                     std::to_string(Traveler::getRouteStation(t))));
        }
    }
    for (int32_t d = 0; d < Destination::size(); ++d) {
        if (Destination::isValid(d) && destinationTables().followers[size_t(d)] != followers[size_t(d)])
            out.push_back(rec("Destination", d, "follower count differs from a scan"));
    }
    for (size_t si = 0; si < travelerTables().waiting.size(); ++si) {
        int64_t people = 0;
        std::set<int16_t> seen;
        const WaitingRide& w = travelerTables().waiting[si];
        // Negative entries are holes. Each group must appear once and wait at this station, and
        // its entry in the parallel next list must match where it rides next. Every non-negative
        // entry adds its people, so a duplicate counts twice against the cached total.
        for (size_t k = 0; k < w.m_swT.size(); ++k) {
            const int16_t t = w.m_swT[k];
            if (t < 0) {
                out.push_back(rec("Station", int32_t(si), "has a hole in its waiting list"));
                continue;
            }
            if (!seen.insert(t).second || !Traveler::isStation(t, int32_t(si)))
                out.push_back(rec("Station", int32_t(si), "lists group " + std::to_string(t) + ", which does not wait there"));
            else if (k >= w.next.size() || w.next[k] != Traveler::getNextRideStation(t))
                out.push_back(rec("Station", int32_t(si), "lists group " + std::to_string(t) + " with another next station than its leg's"));
            people += Traveler::getNP(t);
        }
        if (people != travelerTables().waiting[si].people)
            out.push_back(rec("Station", int32_t(si), "waiting count differs from a scan"));
    }
    for (int32_t ti = 0; ti < Train::size(); ++ti) {
        // A valid train no rider was found for must carry 0.
        const int64_t want = riders.count(ti) ? riders[ti] : 0;
        if (Train::isValid(ti) && Train::getTakeP(ti) != want)
            out.push_back(rec("Train", ti, "carries " + std::to_string(Train::getTakeP(ti)) + " but its riders are " +
                                               std::to_string(want)));
    }
    // The per-train rider index holds what a scan finds.
    for (int32_t ti = 0; ti < Train::size(); ++ti) {
        const std::vector<int32_t> scan = Traveler::ridersByScan(ti);
        const auto& idx = travelerTables().riders;
        // The index must match the scan in order. A train beyond the index's size must have no
        // riders by scan.
        const std::vector<int32_t> have =
            size_t(ti) < idx.size() ? std::vector<int32_t>(idx[size_t(ti)].begin(), idx[size_t(ti)].end())
                                    : std::vector<int32_t>{};
        if (have != scan) out.push_back(rec("Train", ti, "rider index differs from a scan"));
    }
    // Trip lists of the blocks.
    Block::forEachDestinationList([&](int32_t b, int32_t, const std::array<int32_t, 8>& list) {
        // Values -32000..-2 pass and -1 is an empty slot; anything lower is reported. Each listed
        // trip must be valid and have b as its first block.
        for (int32_t d : list) {
            if (d < -1 && d >= -32000) continue;  // a failure cooling down
            if (d < -1) out.push_back(rec("Block", b, "lists " + std::to_string(d) + ", below every failure value"));
            if (d < 0) continue;
            if (!Destination::isValid(d) || Destination::getBI(d, 0) != b)
                out.push_back(rec("Block", b, "lists trip " + std::to_string(d) + ", which does not start there"));
        }
    });
    Block::forEachListPosition([&](int32_t b, const int8_t* pos) {
        for (int t = 0; t < 2; ++t)
            if (pos[t] < 0 || pos[t] > 7) out.push_back(rec("Block", b, "list position " + std::to_string(pos[t]) + " is not 0..7"));
    });
    for (int32_t b = 0; b < Block::size(); ++b)
        for (int32_t which = 0; which < 4; ++which) {
            // Four travel counters per block; each must be -1 or more.
            const int32_t c = Block::m_sw[size_t(b) * 4 + size_t(which)];
            if (c < -1) out.push_back(rec("Block", b, "travel counter " + std::to_string(which) + " is " + std::to_string(c)));
        }
    // Free sets and sharing indexes answer what a scan answers.
    const FreeSet none;
    // Each free set's first record must equal what firstFree finds from the record count and
    // validity test alone, given an empty FreeSet.
    auto scan = [&](int32_t n, auto valid) { return firstFree(true, none, n, valid); };
    if (routeTables().free.first() != scan(Route::size(), Route::isValid))
        out.push_back("Route: the first free record differs from a scan");
    if (transferTables().free.first() != scan(Transfer::size(), Transfer::isValid))
        out.push_back("Transfer: the first free record differs from a scan");
    if (destinationTables().free.first() != scan(Destination::size(), Destination::isValid))
        out.push_back("Destination: the first free record differs from a scan");
    if (travelerTables().free.first() != scan(Traveler::size(), Traveler::isValid))
        out.push_back("Traveler: the first free record differs from a scan");
    for (int32_t r = 0; r < Route::size(); ++r) {
        const ShareIndex<4>::Key k{int16_t(Route::getFY(r)), int16_t(Route::getFX(r)), int16_t(Route::getTY(r)),
                                   int16_t(Route::getTX(r))};
        // Every valid route must be what the sharing index returns for its own coordinates,
        // narrowed to int16.
        if (Route::isValid(r) && routeTables().index.find(k) != r)
            out.push_back(rec("Route", r, "not found by its index"));
    }
    return out;
}

std::optional<std::string> validateTravellerTables() {
    const RouteTables& R = routeTables();
    const TransferTables& T = transferTables();
    const DestinationTables& D = destinationTables();
    const TravelerTables& P = travelerTables();
    // Route records are five int16 values: four mesh coordinates, then the flag.
    if (R.m_sw.size() % 5) return "Route: the table's length is not a whole number of records";
    // Record counts come from one column each; the other columns must match them.
    const size_t nt = T.m_typ.size(), nd = D.m_swaP.size() / 4, np = P.m_swDI.size();
    if (T.m_swaP.size() != nt * 4) return "Transfer: the coordinates do not match the table's length";
    // Lists are either unpacked, eight entries per record, or packed in m_swaC. When packed, the
    // unpacked length goes unchecked.
    if (T.m_swaR.size() != nt * 8 && T.m_swaC.empty()) return "Transfer: the lists do not match the table's length";
    if (D.m_swaP.size() % 4) return "Destination: the table's length is not a whole number of records";
    if (D.m_swaT.size() != nd * 8 && D.m_swaC.empty()) return "Destination: the lists do not match the table's length";
    if (P.m_sbDTI.size() != np || P.m_sbTRI.size() != np || P.m_sdwC.size() != np || P.m_swNP.size() != np)
        return "Traveler: the columns differ in length";
    // Packed lists must unpack to exactly the table's length.
    auto packed = [](const std::vector<int16_t>& c, size_t n) {
        // Only whether decompressSW throws matters; the result is discarded.
        try {
            (void)VelJLib::decompressSW(c, n);
            return true;
        } catch (const PackedDataException&) {
            return false;
        }
    };
    if (!T.m_swaC.empty() && !packed(T.m_swaC, nt * 8)) return "Transfer: the packed lists do not unpack to the table";
    if (!D.m_swaC.empty() && !packed(D.m_swaC, nd * 8)) return "Destination: the packed lists do not unpack to the table";
    const int32_t my = Sub::s_iMY.get(), mx = Sub::s_iMX.get();
    auto inMap = [&](int32_t y, int32_t x) { return y >= 0 && x >= 0 && y < my && x < mx; };
    for (size_t r = 0; r < R.m_sw.size() / 5; ++r) {
        const int16_t flag = R.m_sw[r * 5 + 4];
        // Only in-use routes get the map check.
        if (flag != Route::kInUse && flag != Route::kFree) return rec("Route", int32_t(r), "an unknown flag");
        if (flag == Route::kInUse && (!inMap(R.m_sw[r * 5], R.m_sw[r * 5 + 1]) || !inMap(R.m_sw[r * 5 + 2], R.m_sw[r * 5 + 3])))
            return rec("Route", int32_t(r), "a mesh outside the map");
    }
    // Returning here also leaves the trips, groups and train room unchecked.
    if (T.m_swaR.size() != nt * 8) return std::nullopt;  // the packed lists are checked once unpacked
    for (size_t t = 0; t < nt; ++t) {
        const int32_t typ = T.m_typ[t];
        if (typ < 0) continue;
        if (Transfer::listOf(typ) == Transfer::LegList::None) return rec("Transfer", int32_t(t), "an unknown kind");
        // Kinds 2 to 5 hold two meshes, at coordinates 0-1 and 2-3; other kinds' coordinates are
        // not bounds-checked.
        if (typ >= 2 && typ <= 5) {
            for (int e = 0; e < 4; e += 2)
                if (!inMap(T.m_swaP[t * 4 + size_t(e)], T.m_swaP[t * 4 + size_t(e) + 1]))
                    return rec("Transfer", int32_t(t), "a mesh outside the map");
        }
        if (const std::string f = legFault(int32_t(t), true); !f.empty()) return rec("Transfer", int32_t(t), f);
    }
    if (D.m_swaT.size() != nd * 8) return std::nullopt;
    for (size_t d = 0; d < nd; ++d) {
        if (D.m_swaT[d * 8] < 0) continue;
        if (!inMap(D.m_swaP[d * 4], D.m_swaP[d * 4 + 1]) || !inMap(D.m_swaP[d * 4 + 2], D.m_swaP[d * 4 + 3]))
            return rec("Destination", int32_t(d), "a mesh outside the map");
        if (const std::string f = tripFault(int32_t(d)); !f.empty()) return rec("Destination", int32_t(d), f);
    }
    std::map<int32_t, int64_t> riders;
    for (size_t t = 0; t < np; ++t) {
        // Negative m_swDI marks a free record, and also a merged one, whose value carries the
        // 0x8000 bit.
        if (P.m_swDI[t] < 0) continue;
        if (P.m_swNP[t] < 1) return rec("Traveler", int32_t(t), "a group of " + std::to_string(P.m_swNP[t]) + " people");
        if (const std::string f = groupFault(int32_t(t)); !f.empty()) return rec("Traveler", int32_t(t), f);
        const int32_t c = P.m_sdwC[t];
        if (Traveler::isTrain(int32_t(t)) && c < 0 && c != Traveler::kWaiting) {
            const int32_t ti = -1 - c;
            if (!Train::isValid(ti) || !Train::isPlaced(ti))
                return rec("Traveler", int32_t(t), "rides train " + std::to_string(ti) + ", which is not on the track");
            riders[ti] += P.m_swNP[t];
        }
    }
    for (const auto& [ti, n] : riders) {
        // At most 255 people per car, e.g. 765 for a three-car train.
        if (n > int64_t(Train::carCount(ti)) * 255)
            return rec("Train", ti, std::to_string(n) + " riders, more than it has room for");
    }
    return std::nullopt;
}

}  // namespace tetsuro
