/*
 * Settles the walking groups, then sorts each valid group by state. Groups off a train leg are
 * delayed (isPrepare) or walking. Train-leg groups not waiting with negative progress are riding.
 * All others are waiting.
 */
#include "passengers/traveller_census.h"

#include "passengers/traveler.h"

namespace tetsuro {

TravellerCensus travellerCensus() {
    // Settling first makes the delayed and walking split reflect the current clock.
    Traveler::settleAll();
    TravellerCensus c;
    for (int32_t t = 0; t < Traveler::size(); ++t) {
        if (!Traveler::isValid(t)) continue;
        const int64_t np = Traveler::getNP(t);
        if (!Traveler::isTrain(t)) {
            if (Traveler::isPrepare(t)) c.delayed += np, ++c.delayedGroups;
            else c.walking += np, ++c.walkingGroups;
        } else if (!Traveler::isWait(t) && Traveler::getFT(t) < 0) {
            c.riding += np, ++c.ridingGroups;
        } else {
            c.waiting += np, ++c.waitingGroups;  // waiting, or just reached its station
        }
    }
    return c;
}

}  // namespace tetsuro
