/*
 * Builds three JSON sections of a report straight from the static passenger, station and train
 * stores. travellersReport calls Traveler::settleAll first, then walks every valid traveller
 * record and sorts its people into delayed, walking, waiting or riding. Along the way it tallies
 * people per station and per train, then adds record counts, arrival totals and one entry per
 * valid destination. stationsReport gives one entry per valid station. tripsReport joins the run's
 * trip totals with a count of destinations by kind and a tally of the entries in the blocks'
 * destination lists.
 */
#include "traveller_report.h"

#include "map/block.h"
#include "passengers/passengers_state.h"

#include <map>

#include "passengers/destination.h"
#include "passengers/route.h"
#include "passengers/transfer.h"
#include "passengers/traveler.h"
#include "trains/station_store.h"
#include "trains/train_store.h"

namespace tetsuro::cli {

nlohmann::json travellersReport() {
    Traveler::settleAll();
    int64_t walking = 0, delayed = 0, waiting = 0, riding = 0;
    // std::map keeps its keys sorted, so the waiting and riding arrays come out in station-number
    // and train-index order.
    std::map<int32_t, int64_t> atStation, onTrain;
    for (int32_t t = 0; t < Traveler::size(); ++t) {
        if (!Traveler::isValid(t)) continue;
        // Every tally below counts people (getNP), not records, so a group of 4 adds 4.
        const int64_t np = Traveler::getNP(t);
        // A record not on the train path counts as delayed while isPrepare holds, and as walking
        // otherwise.
        if (!Traveler::isTrain(t)) {
            (Traveler::isPrepare(t) ? delayed : walking) += np;
        } else if (Traveler::isWait(t)) {
            waiting += np;
            atStation[Traveler::getRouteStation(t)] += np;
        } else if (Traveler::getFT(t) < 0) {
            riding += np;
            onTrain[-1 - Traveler::getFT(t)] += np;
        } else {
            waiting += np;  // just reached its station
            atStation[Traveler::getRouteStation(t)] += np;
        }
    }
    // The arrived figures come from these tables, not from the scan above, since arrived groups
    // are not counted in it.
    const TravelerTables& T = travelerTables();
    nlohmann::json j;
    j["records"] = {{"routes", Route::count()},
                    {"transfers", Transfer::count()},
                    {"destinations", Destination::count()},
                    {"travellers", Traveler::count()}};
    j["people"] = {{"delayed", delayed},   {"walking", walking},          {"waiting", waiting},
                   {"riding", riding},     {"arrived", T.arrivedPeople}, {"arrived_groups", T.arrivedGroups}};
    nlohmann::json ws = nlohmann::json::array();
    for (const auto& [si, n] : atStation)
        ws.push_back({{"station", si}, {"name", Station::getName(si).toUtf8()}, {"people", n}});
    j["waiting"] = ws;
    nlohmann::json rs = nlohmann::json::array();
    for (const auto& [ti, n] : onTrain)
        rs.push_back({{"train", Train::isValid(ti) ? int32_t(Train::m_n[size_t(ti)]) : -1}, {"people", n}});
    j["riding"] = rs;
    nlohmann::json ds = nlohmann::json::array();
    for (int32_t d = 0; d < Destination::size(); ++d) {
        if (!Destination::isValid(d)) continue;
        nlohmann::json kinds = nlohmann::json::array();
        // One leg type per transfer index, from 0 up to countTI - 1.
        for (int32_t i = 0; i < Destination::countTI(d); ++i) kinds.push_back(Destination::getTransferTyp(d, i));
        // The trip's count of groups (kept in step, and checked, by the tables).
        const int64_t followers = destinationTables().followers[size_t(d)];
        ds.push_back({{"number", d},
                      {"start", {Destination::getSY(d), Destination::getSX(d)}},
                      {"goal", {Destination::getEY(d), Destination::getEX(d)}},
                      {"legs", kinds},
                      {"stations", Destination::getStationList(d)},
                      {"start_text", Destination::getSXY(d)},
                      {"goal_text", Destination::getEXY(d)},
                      {"followers", followers}});
    }
    j["destinations"] = ds;
    return j;
}

nlohmann::json stationsReport() {
    nlohmann::json a = nlohmann::json::array();
    for (int32_t si = 0; si < Station::size(); ++si) {
        if (!Station::isValid(si)) continue;
        const size_t i = size_t(si);
        a.push_back({{"number", si},
                     {"name", Station::getName(si).toUtf8()},
                     {"ptm", Station::m_PTM[i]},
                     {"pdh", Station::m_PDH[i]},
                     {"pdo", Station::m_PDO[i]},
                     {"plm", Station::m_PLM[i]},
                     {"waiting", Traveler::getWaitingNum(si)}});
    }
    return a;
}

nlohmann::json tripsReport() {
    // groups and people are indexed 0 walk, 1 train, 2 car, as read below.
    const TripHour& t = passengersState().tripTotal;
    int64_t onFoot = 0, byTrain = 0, byCar = 0;
    for (int32_t d = 0; d < Destination::size(); ++d) {
        if (!Destination::isValid(d)) continue;
        // A destination whose first leg type is 0 counts as on foot; otherwise isTrain decides
        // between train and car.
        if (Destination::getTransferTyp(d, 0) == 0) ++onFoot;
        else if (Destination::isTrain(d)) ++byTrain;
        else ++byCar;
    }
    int64_t known = 0, failing = 0, empty = 0, lists = 0;
    // lists counts the callbacks, one per destination list visited.
    Block::forEachDestinationList([&](int32_t, int32_t, const std::array<int32_t, 8>& list) {
        ++lists;
        // Each of a list's 8 entries is counted once: non-negative is a trip, -1 is empty, any
        // other negative is cooling; e.g. {5,-1,-1,-1,-1,-1,-1,-3} adds 1 trip, 6 empty and 1
        // cooling.
        for (int32_t e : list) (e >= 0 ? known : e == -1 ? empty : failing) += 1;
    });
    return nlohmann::json{
        {"sent", {{"walk", {{"groups", t.groups[0]}, {"people", t.people[0]}}},
                  {"train", {{"groups", t.groups[1]}, {"people", t.people[1]}}},
                  {"car", {{"groups", t.groups[2]}, {"people", t.people[2]}}}}},
        {"planned", {{"walk", t.plannedWalk}, {"train", t.plannedTrain}, {"car", t.plannedCar},
                     {"no_way", t.failedNoWay}, {"table_full", t.failedTableFull}, {"leg_limit", t.failedLegLimit}}},
        {"reused", t.reused},
        {"evictions", t.evictions},
        {"declines", t.declines},
        {"destinations", {{"walk", onFoot}, {"train", byTrain}, {"car", byCar}}},
        {"block_lists", {{"lists", lists}, {"trips", known}, {"cooling", failing}, {"empty", empty}}}};
}

}  // namespace tetsuro::cli
