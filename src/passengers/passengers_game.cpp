/*
 * Sets up the travellers' tables for a new game and trims them to per-map limits. newGame empties
 * the four tables and the road cars, then sets the clock, the limits and the time scale.
 * cutToLimits frees legs, then trips, then groups that refer into the cut part. The columns are
 * truncated only after those marks, and Traveler::afterLoad finishes. setTimeScale settles the
 * groups before the scale changes and rebuilds the walking schedule after it.
 */
#include "passengers/passengers_game.h"

#include <algorithm>

#include "game/slots.h"
#include "map/block.h"
#include "support/sub.h"
#include "passengers/destination.h"
#include "passengers/route.h"
#include "passengers/transfer.h"
#include "passengers/traveler.h"
#include "passengers/traveler_schedule.h"

namespace tetsuro::Passengers {

// Example: my 256 gives 7000, and my 128 gives 32768.
int32_t limitFor(int32_t my) { return my == 256 ? 7000 : 32768; }

void newGame(int32_t my, int64_t timesc) {
    PassengersState& ps = passengersState();
    Traveler::init();
    Destination::init();
    Transfer::init();
    Route::init();
    ps.cars->init();
    // The clock comes from the LA_CLOCK slot when Sub::m_la is set, else 0.
    ps.traveler.clock = Sub::m_la.get() ? Sub::m_la.get()[LA_CLOCK] : 0;
    ps.traveler.arrivedGroups = ps.traveler.arrivedPeople = 0;
    const int32_t limit = limitFor(my);
    ps.route.m_max = ps.transfer.m_max = ps.destination.m_max = ps.traveler.m_max = limit;
    // A non-positive scale falls back to 120.
    ps.traveler.m_timesc = timesc > 0 ? timesc : 120;
}

void cutToLimits() {
    PassengersState& ps = passengersState();
    Traveler::settleAll();
    const int32_t nr = ps.route.m_max, nt = ps.transfer.m_max, nd = ps.destination.m_max, np = ps.traveler.m_max;
    // Legs listing a cut route, trips listing a cut leg, groups of a cut trip.
    for (int32_t t = 0; t < Transfer::size(); ++t) {
        // A leg is cut when its own number is beyond the limit or, for route-list kinds, when any
        // list entry is a cut route. Free entries (-1) never count.
        if (!Transfer::isValid(t)) continue;
        bool cut = t >= nt;
        if (Transfer::listOf(Transfer::getTyp(t)) == Transfer::LegList::Routes) {
            for (int i = 0; i < Transfer::kListSize; ++i) cut = cut || Transfer::getRI(t, i) >= nr;
        }
        if (cut) transferTables().m_typ[size_t(t)] = -1;
    }
    // Trips are checked after legs, so Transfer::isValid already sees the legs cut above.
    for (int32_t d = 0; d < Destination::size(); ++d) {
        if (!Destination::isValid(d)) continue;
        bool cut = d >= nd;
        for (int i = 0; i < Destination::kLegs; ++i) {
            const int32_t t = Destination::getTI(d, i);
            cut = cut || (t >= 0 && !Transfer::isValid(t));
        }
        if (cut) {
            // The trip leaves the block lists and is marked free through its first leg.
            Block::delDestination(d);
            destinationTables().m_swaT[size_t(d) * Destination::kLegs] = -1;
        }
    }
    auto& P = ps.traveler;
    for (int32_t t = 0; t < Traveler::size(); ++t) {
        // Groups are checked last, so a trip cut above frees its groups too.
        if (Traveler::isValid(t) && (t >= np || !Destination::isValid(Traveler::getDI(t)))) P.m_swDI[size_t(t)] = -1;
        // A merged mark naming a cut group reads as free.
        if (Traveler::getMerge(t) >= np) P.m_swDI[size_t(t)] = -1;
    }
    // Routes hold five values per record.
    if (Route::size() > nr) routeTables().m_sw.resize(size_t(nr) * 5);
    if (Transfer::size() > nt) Transfer::resize(nt);
    if (Destination::size() > nd) Destination::resize(nd);
    if (Traveler::size() > np) {
        P.m_swDI.resize(size_t(np)), P.m_sbDTI.resize(size_t(np)), P.m_sbTRI.resize(size_t(np));
        P.m_sdwC.resize(size_t(np)), P.m_swNP.resize(size_t(np));
    }
    Traveler::afterLoad();
}

// A non-positive or unchanged scale does nothing. Groups are settled first because walking times
// depend on the scale, and the schedule is rebuilt for the new scale.
void setTimeScale(int64_t timesc) {
    if (timesc <= 0 || timesc == travelerTables().m_timesc) return;
    Traveler::settleAll();
    travelerTables().m_timesc = timesc;
    Traveler::Schedule::rebuild();
}

}  // namespace tetsuro::Passengers
