/*
 * Keeps the table of traveler groups in parallel columns: trip (m_swDI, -1 when free), leg, entry,
 * state in m_sdwC and people. In m_sdwC a train-leg group is kWaiting at a station or -1 - ti
 * aboard train ti; its walking position comes from Schedule::walkNow. Beside the columns the file
 * keeps destinations' follower counts, a free set, per-station waiting lists with each group's
 * slot, and per-train rider lists; the literal flags switch several answers to plain scans. setAry
 * empties the table to n free records, and afterLoad rebuilds every derived table from the
 * columns, ending with Schedule::rebuild.
 */
#include "passengers/traveler.h"

#include <algorithm>

#include "passengers/destination.h"
#include "passengers/route.h"
#include "passengers/transfer.h"
#include "passengers/traveler_schedule.h"
#include "trains/station_store.h"
#include "trains/train_queries.h"
#include "trains/train_store.h"

namespace tetsuro::Traveler {

namespace {
TravelerTables& tb() { return travelerTables(); }
bool inRange(int32_t t) { return t >= 0 && t < size(); }
bool literalSharing() { return passengersState().literal.sharing; }
bool literalBoarding() { return passengersState().literal.boarding; }

// New records are free: trip -1, base at the current clock, due and rideEnd -1.
void growTo(int32_t n) {
    tb().m_swDI.resize(size_t(n), -1);
    tb().m_sbDTI.resize(size_t(n), 0);
    tb().m_sbTRI.resize(size_t(n), 0);
    tb().m_sdwC.resize(size_t(n), 0);
    tb().m_swNP.resize(size_t(n), 0);
    tb().base.resize(size_t(n), tb().clock);
    tb().due.resize(size_t(n), -1);
    tb().rideEnd.resize(size_t(n), -1);
}

void follow(int32_t d, int32_t delta) {
    auto& f = destinationTables().followers;
    if (d >= 0 && size_t(d) < f.size()) f[size_t(d)] += delta;
}

// Grows the station lists on demand, so any non-negative station gets one; a negative station gets
// null.
WaitingRide* waitingOf(int32_t si) {
    if (si < 0) return nullptr;
    auto& w = tb().waiting;
    if (size_t(si) >= w.size()) w.resize(size_t(si) + 1);
    return &w[size_t(si)];
}
}  // namespace

int32_t size() { return int32_t(tb().m_swDI.size()); }

int32_t count() {
    int32_t n = 0;
    for (int32_t t = 0; t < size(); ++t) n += isValid(t);
    return n;
}

bool isValid(int32_t t) { return inRange(t) && tb().m_swDI[size_t(t)] >= 0; }
int32_t getDI(int32_t t) { return inRange(t) ? tb().m_swDI[size_t(t)] : -1; }
int32_t getDTI(int32_t t) { return inRange(t) ? tb().m_sbDTI[size_t(t)] : -1; }
int32_t getTRI(int32_t t) { return inRange(t) ? Schedule::walkNow(t).tri : -1; }
int32_t getNP(int32_t t) { return inRange(t) ? tb().m_swNP[size_t(t)] : 0; }
int32_t getFT(int32_t t) { return inRange(t) ? Schedule::walkNow(t).progress : 0; }

// Takes the lowest free record by the free set or a literal scan; otherwise it appends one while
// the table is below m_max.
int32_t getNewIndex() {
    if (const int32_t t = firstFree(literalSharing(), tb().free, size(), isValid); t >= 0) return t;
    if (size() >= tb().m_max) return -1;
    growTo(size() + 1);
    return size() - 1;
}

namespace {
// Values are narrowed to the column widths (int16 trip and people, int8 leg and entry); the
// follower count rises after the record is written.
int32_t place(int32_t di, int32_t dti, int32_t tri, int32_t ft, int32_t np) {
    const int32_t t = getNewIndex();
    if (t < 0) return -1;
    const size_t i = size_t(t);
    tb().m_swDI[i] = int16_t(di);
    tb().m_sbDTI[i] = int8_t(dti);
    tb().m_sbTRI[i] = int8_t(tri);
    tb().m_sdwC[i] = ft;
    tb().m_swNP[i] = int16_t(np);
    tb().base[i] = tb().clock;
    tb().due[i] = -1;
    tb().free.set(t, false);
    follow(di, +1);
    return t;
}
}  // namespace

int32_t add(int32_t di, int32_t ft, int32_t np) {
    // A group follows a trip that exists, and is somebody.
    if (di < 0 || np < 1 || !Destination::isValid(di)) return -1;
    // People are capped at kMaxPeople; returning -2 rather than -1 tells a full table from bad
    // input.
    const int32_t t = place(di, 0, 0, ft, std::min(np, kMaxPeople));
    if (t < 0) return -2;
    Schedule::placed(t);
    return t;
}

int32_t createClone(int32_t t, int32_t p) {
    if (!isValid(t) || p < 1) return -1;
    const auto now = Schedule::walkNow(t);
    // The clone takes t's trip, leg and current walking place; t keeps its own people.
    const int32_t c = place(getDI(t), getDTI(t), now.tri, now.progress, std::min(p, kMaxPeople));
    if (c < 0) return -1;
    Schedule::placed(c);
    return c;
}

void freeRecord(int32_t t) {
    if (!inRange(t)) return;
    // Only a valid record moves the follower count and the rider lists, so freeing a record twice
    // changes them once.
    if (isValid(t)) {
        follow(getDI(t), -1);
        const int32_t c = tb().m_sdwC[size_t(t)];
        // A rider is taken off its train's list; e.g. c -4 is train 3.
        if (isTrain(t) && c < 0 && c != kWaiting && size_t(-1 - c) < tb().riders.size()) {
            auto& r = tb().riders[size_t(-1 - c)];
            r.erase(std::remove(r.begin(), r.end(), int16_t(t)), r.end());
        }
    }
    // A free record holds nothing of its last group, so that when and in
    // what pieces time passed leaves no trace in it.
    const size_t i = size_t(t);
    tb().m_sbDTI[i] = 0, tb().m_sbTRI[i] = 0, tb().m_sdwC[i] = 0, tb().m_swNP[i] = 0;
    tb().m_swDI[size_t(t)] = -1;
    tb().due[size_t(t)] = -1;
    tb().free.set(t, true);
}

int64_t clock() { return tb().clock; }

void setClock(int64_t c) {
    // Time so far is settled under the old clock before every base jumps to c; the schedule is
    // then rebuilt from the new bases.
    settleAll();
    tb().clock = c;
    std::fill(tb().base.begin(), tb().base.end(), c);
    Schedule::rebuild();
}

void remove_Destination(const std::vector<int32_t>& list) {
    if (list.empty()) return;
    std::vector<int32_t> sorted = list;
    std::sort(sorted.begin(), sorted.end());
    for (int32_t t = 0; t < size(); ++t) {
        if (isValid(t) && std::binary_search(sorted.begin(), sorted.end(), getDI(t))) freeRecord(t);
    }
}

void remove_Station(int32_t si) {
    // Legs through the station are freed, then the trips using them, then the groups following
    // those trips. Rider and waiting lists are then built anew, since freed groups may still sit
    // on them.
    const std::vector<int32_t> legs = Transfer::remove_Station(si);
    const std::vector<int32_t> trips = Destination::remove_Transfer(legs);
    remove_Destination(trips);
    renewTrainPassenger();
    renewStationWaitingRide();
}

void init() {
    tb().m_swDI.clear();
    tb().m_sbDTI.clear();
    tb().m_sbTRI.clear();
    tb().m_sdwC.clear();
    tb().m_swNP.clear();
    tb().base.clear();
    tb().due.clear();
    tb().rideEnd.clear();
    tb().heap.clear();
    tb().pending.clear();
    tb().deferred.clear();
    tb().free.clear();
    // Follower counts are zeroed, not cleared, so the destination table keeps its size.
    std::fill(destinationTables().followers.begin(), destinationTables().followers.end(), 0);
    clearWaitingRide();
    tb().riders.clear();
    Train::clearPassenger();
}

// ---- state tests ----

bool isLeave(int32_t t) { return isValid(t) && getFT(t) >= 0; }
bool isStart(int32_t t) { return isLeave(t); }
// A valid group whose progress is negative; isLeave takes the rest.
bool isPrepare(int32_t t) { return isValid(t) && getFT(t) < 0; }
bool isTrain(int32_t t) { return isValid(t) && Destination::isTrain(getDI(t), getDTI(t)); }
bool isWait(int32_t t) { return isTrain(t) && tb().m_sdwC[size_t(t)] == kWaiting; }
bool isStation(int32_t t, int32_t si) { return isWait(t) && getRouteStation(t) == si; }

bool isRider(int32_t t, int32_t ti) {
    return ti >= 0 && isTrain(t) && tb().m_sdwC[size_t(t)] == -1 - ti;
}

bool isUseDestination(int32_t d) {
    if (d < 0) return false;
    // Literal sharing scans the groups; otherwise the follower count kept by follow answers.
    if (literalSharing()) {
        for (int32_t t = 0; t < size(); ++t) {
            if (isValid(t) && getDI(t) == d) return true;
        }
        return false;
    }
    const auto& f = destinationTables().followers;
    return size_t(d) < f.size() && f[size_t(d)] > 0;
}

bool isUseDestination(const std::vector<int32_t>& list) {
    return std::any_of(list.begin(), list.end(), [](int32_t d) { return isUseDestination(d); });
}

int32_t getMerge(int32_t t) {
    if (!inRange(t)) return -1;
    const int32_t v = tb().m_swDI[size_t(t)];
    // Only values below -1 carry a target, held in the low 15 bits, with 0x7FFF meaning none; e.g.
    // v -32763 gives 5.
    if (v >= -1) return -1;
    const int32_t into = v & 0x7FFF;
    return into == 0x7FFF ? -1 : into;
}

// ---- the trip at the group's place ----

int32_t getStationIndex(int32_t t, int32_t j) { return Destination::getStationIndex(getDI(t), getDTI(t), j); }
int32_t getRouteStation(int32_t t) { return isValid(t) ? getStationIndex(t, tb().m_sbTRI[size_t(t)]) : -1; }

int32_t getStationIndexEnd(int32_t t) {
    if (!isTrain(t)) return -1;
    const int32_t leg = Destination::getTI(getDI(t), getDTI(t));
    // The last leading entry of the train leg, less kStationRef; -1 if that entry is not a station
    // reference.
    const int32_t e = Transfer::getRIEnd(leg);
    return e >= Transfer::kStationRef ? e - Transfer::kStationRef : -1;
}

int32_t getNextRideStation(int32_t t) {
    const TravelerTables& T = tb();
    if (!inRange(t)) return -1;
    // Reads the columns directly and takes entry tri + 1 of the current leg; e.g. tri 7 gives j 8,
    // which is out of range, so the result is -1.
    const int32_t d = T.m_swDI[size_t(t)], dti = T.m_sbDTI[size_t(t)], j = T.m_sbTRI[size_t(t)] + 1;
    const DestinationTables& D = destinationTables();
    if (d < 0 || dti < 0 || dti >= Destination::kLegs || j < 0 || j >= Transfer::kListSize ||
        size_t(d) * Destination::kLegs >= D.m_swaT.size())
        return -1;
    const int32_t leg = D.m_swaT[size_t(d) * Destination::kLegs + size_t(dti)];
    const TransferTables& R = transferTables();
    // Only a train leg lists stations, so any other kind gives -1.
    if (leg < 0 || size_t(leg) >= R.m_typ.size() || R.m_typ[size_t(leg)] != Transfer::kTrain) return -1;
    const int32_t e = R.m_swaR[size_t(leg) * Transfer::kListSize + size_t(j)];
    return e >= Transfer::kStationRef ? e - Transfer::kStationRef : -1;
}

J_String getStationName(int32_t t, int32_t j) { return Station::getName(getStationIndex(t, j)); }
J_String getStationNameEnd(int32_t t) { return Station::getName(getStationIndexEnd(t)); }
int32_t getTypeStart(int32_t t) { return Destination::getTypeStart(getDI(t)); }
int32_t getTypeEnd(int32_t t) { return Destination::getTypeEnd(getDI(t)); }
int32_t getRoute(int32_t t, int32_t j) { return Destination::getRoute(getDI(t), getDTI(t), j); }
int32_t getRouteEnd(int32_t t) { return Destination::getRouteEnd(getDI(t), getDTI(t)); }
int32_t getTransferIndex(int32_t t) { return Destination::getTI(getDI(t), getDTI(t)); }
int32_t getTransferEnd(int32_t t) { return Destination::getTIEnd(getDI(t)); }

// ---- positions ----

std::optional<std::array<int32_t, 2>> getRYX(int32_t t) {
    if (!isValid(t)) return std::nullopt;
    const int32_t c = tb().m_sdwC[size_t(t)];
    if (isTrain(t)) {
        // Aboard a train the group is where train ti is; otherwise it stands at the station of its
        // current entry.
        if (c < 0 && c != kWaiting) {
            const int32_t ti = -1 - c;
            if (!Train::isValid(ti)) return std::nullopt;
            return Train::getRCYX(ti, 0);
        }
        const int32_t si = getRouteStation(t);
        if (!Station::isValid(si)) return std::nullopt;
        return Station::getRYX(si);
    }
    const auto now = Schedule::walkNow(t);
    const int32_t r = Destination::getRoute(getDI(t), getDTI(t), now.tri);
    // Negative progress is clamped to 0, so a group that is not yet leaving shows at its route's
    // start.
    return Route::getRYX(r, std::max(0, now.progress));
}

int64_t getRYXq(int32_t t) {
    const auto p = getRYX(t);
    return p ? (int64_t((*p)[0]) << 32) | uint32_t((*p)[1]) : -1;
}

std::optional<std::array<float, 2>> getRYXf(int32_t t) {
    const auto p = getRYX(t);
    if (!p) return std::nullopt;
    return std::array<float, 2>{float((*p)[0]), float((*p)[1])};
}

double getAngle(int32_t t) {
    if (!isValid(t) || isTrain(t)) return 0;
    return Route::getAngle(Destination::getRoute(getDI(t), getDTI(t), Schedule::walkNow(t).tri));
}

// ---- waiting lists ----

namespace {
// Where group t stands in a station's list (-1: on none).
int32_t& slotOf(int32_t t) {
    auto& s = tb().listSlot;
    // Grows the slots to at least size() or t + 1, with new ones set to -1, and returns a
    // reference for the caller to write.
    if (size_t(t) >= s.size()) s.resize(size_t(size()) > size_t(t) ? size_t(size()) : size_t(t) + 1, -1);
    return s[size_t(t)];
}
}  // namespace

void addWaitingRide(int32_t si, int32_t t) {
    WaitingRide* w = waitingOf(si);
    if (!w || !inRange(t)) return;
    // The list is kept without holes: nobody reads its order (boarding sorts
    // what it takes, joining takes the highest record), and a list that kept
    // the holes of a rush hour would be walked whole at every stop.
    slotOf(t) = int32_t(w->m_swT.size());
    w->m_swT.push_back(int16_t(t));
    // The next station is stored beside the group, and people is a running total that
    // getWaitingNum reads outside literal boarding.
    w->next.push_back(int16_t(getNextRideStation(t)));
    w->people += getNP(t);
}

void delWaitingRide(int32_t si, int32_t t) {
    WaitingRide* w = waitingOf(si);
    if (!w || !inRange(t)) return;
    int32_t at = slotOf(t);
    // A stale slot falls back to a linear search; a group that is on no list returns unchanged.
    if (at < 0 || size_t(at) >= w->m_swT.size() || w->m_swT[size_t(at)] != t) {
        auto it = std::find(w->m_swT.begin(), w->m_swT.end(), int16_t(t));
        if (it == w->m_swT.end()) return;
        at = int32_t(it - w->m_swT.begin());
    }
    // The last entry fills the gap.
    const size_t last = w->m_swT.size() - 1;
    if (size_t(at) != last) {
        // e.g. the list [4, 9, 12] without 4 becomes [12, 9], and 12's slot becomes 0.
        w->m_swT[size_t(at)] = w->m_swT[last];
        w->next[size_t(at)] = w->next[last];
        slotOf(w->m_swT[size_t(at)]) = at;
    }
    w->m_swT.pop_back();
    w->next.pop_back();
    slotOf(t) = -1;
    w->people -= getNP(t);
}

int64_t getWaitingNum(int32_t si) {
    if (si < 0 || size_t(si) >= tb().waiting.size()) return 0;
    // Literal boarding sums people over the list instead of using the running total.
    if (literalBoarding()) {
        int64_t n = 0;
        for (int16_t t : tb().waiting[size_t(si)].m_swT) n += getNP(t);
        return n;
    }
    return tb().waiting[size_t(si)].people;
}

const std::vector<int16_t>& waitingList(int32_t si) {
    static const std::vector<int16_t> none;
    return si >= 0 && size_t(si) < tb().waiting.size() ? tb().waiting[size_t(si)].m_swT : none;
}

void clearWaitingRide() {
    tb().waiting.clear();
    tb().listSlot.assign(size_t(size()), -1);
}

void renewStationWaitingRide() {
    clearWaitingRide();
    for (int32_t t = 0; t < size(); ++t) {
        // Each waiting group is listed at the station of its current entry.
        if (isWait(t)) addWaitingRide(getRouteStation(t), t);
    }
}

void renewTrainPassenger() {
    Train::clearPassenger();
    // Rider lists are sized to the train table and filled with each group aboard a valid train;
    // the same step adds the group's people to the train and sets rideEnd.
    tb().riders.assign(size_t(std::max(0, Train::size())), {});
    for (int32_t t = 0; t < size(); ++t) {
        if (!isTrain(t)) continue;
        const int32_t c = tb().m_sdwC[size_t(t)];
        if (c >= 0 || c == kWaiting) continue;
        const int32_t ti = -1 - c;
        if (!Train::isValid(ti)) continue;
        Train::addPassenger(ti, getNP(t));
        tb().riders[size_t(ti)].push_back(int16_t(t));
        tb().rideEnd[size_t(t)] = int16_t(getRouteStation(t));
    }
}

// ---- save support ----

void setAry(int32_t n) {
    init();
    growTo(std::max(0, n));
    // All records start free; afterLoad rebuilds the free set from the columns.
    for (int32_t t = 0; t < size(); ++t) tb().free.set(t, true);
}

void afterLoad() {
    Route::reindex();
    Transfer::reindex();
    Destination::reindex();
    auto& f = destinationTables().followers;
    std::fill(f.begin(), f.end(), 0);
    tb().free.clear();
    tb().free.resize(size_t(size()));
    // Followers and the free set come from the trip column alone; base and due restart for every
    // record.
    tb().base.assign(size_t(size()), tb().clock);
    tb().due.assign(size_t(size()), -1);
    for (int32_t t = 0; t < size(); ++t) {
        if (isValid(t)) follow(getDI(t), +1);
        else tb().free.set(t, true);
    }
    renewStationWaitingRide();
    renewTrainPassenger();
    // The schedule is rebuilt last, after every table it may read.
    Schedule::rebuild();
}

void setLiteral(bool on) {
    LiteralScans all;
    all = on;
    setLiteral(all);
}

void setLiteral(const LiteralScans& scans) {
    // Time is settled under the old flags, then the schedule is rebuilt under the new ones.
    settleAll();
    passengersState().literal = scans;
    Schedule::rebuild();
}

}  // namespace tetsuro::Traveler
