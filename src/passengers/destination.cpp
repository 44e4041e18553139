/*
 * Keeps the trip table as parallel columns: m_swaP holds four mesh coordinates per record and
 * m_swaT eight legs per record, and a record is free when its first leg is negative. add reuses an
 * identical valid trip through the share index, or else takes a free slot or grows the columns up
 * to m_max. The users count of each leg lets del free the legs no other trip lists. In literal
 * mode these lookups and counts are done by scans instead. Most getters pass a leg number on to
 * Transfer, and reindex rebuilds every derived structure from the saved columns.
 */
#include "passengers/destination.h"

#include <algorithm>

#include "map/block.h"
#include "map/map.h"
#include "passengers/transfer.h"
#include "support/run_length.h"
#include "support/sub.h"

namespace tetsuro::Destination {

namespace {
DestinationTables& tb() { return destinationTables(); }
// Row d of m_swaT starts at d x kLegs. There is no bounds check here, so callers test validity
// first.
int16_t leg(int32_t d, int32_t i) { return tb().m_swaT[size_t(d) * kLegs + size_t(i)]; }
bool inRange(int32_t d) { return d >= 0 && d < size(); }
// The key is the four coordinates followed by the eight legs, unused legs being -1. This is the
// same layout add builds, so erase finds what insert stored.
ShareIndex<12>::Key keyOf(int32_t d) {
    ShareIndex<12>::Key k{};
    for (int e = 0; e < 4; ++e) k[size_t(e)] = tb().m_swaP[size_t(d) * 4 + size_t(e)];
    for (int i = 0; i < kLegs; ++i) k[size_t(4 + i)] = leg(d, i);
    return k;
}
// Called with +1 when a trip is added or reindexed and with -1 when it is freed, so users[t] stays
// equal to countListingTransfer(t). Legs beyond the users vector are skipped.
void countLegs(int32_t d, int32_t delta) {
    auto& users = transferTables().users;
    for (int i = 0; i < kLegs; ++i) {
        const int32_t t = leg(d, i);
        if (t >= 0 && size_t(t) < users.size()) users[size_t(t)] += delta;
    }
}
// Marks d free (index, counts, free set); its legs are left alone.
void markFree(int32_t d) {
    // Both the count and the index key read d's legs, so they must run before entry 0 is
    // overwritten.
    countLegs(d, -1);
    tb().index.erase(keyOf(d), d);
    // Only entry 0 is cleared, and isValid reads only that entry. The other legs stay stale.
    tb().m_swaT[size_t(d) * kLegs] = -1;
    tb().free.set(d, true);
}
// A leg held by an unfinished planning counts as listed, so it survives the eviction of a trip
// that shared it.
bool listedBy(int32_t t) {
    const auto& held = tb().held;
    if (!held.empty() && std::find(held.begin(), held.end(), t) != held.end()) return true;
    return passengersState().literal.sharing ? countListingTransfer(t) > 0
                                     : size_t(t) < transferTables().users.size() && transferTables().users[size_t(t)] > 0;
}
}  // namespace

// The record count is derived from m_swaP, which holds four values per record.
int32_t size() { return int32_t(tb().m_swaP.size() / 4); }

int32_t count() {
    int32_t n = 0;
    for (int32_t d = 0; d < size(); ++d) n += isValid(d);
    return n;
}

bool isValid(int32_t d) { return inRange(d) && leg(d, 0) >= 0; }

// The leg list must hold one to eight legs with a non-negative first. Example: legs {5, 9, 5} give
// the key [fy, fx, ty, tx, 5, 9, 5, -1, -1, -1, -1, -1], so a shorter list never matches a longer
// one.
int32_t add(int32_t fgy, int32_t fgx, int32_t tgy, int32_t tgx, std::span<const int32_t> ta) {
    if (ta.size() > size_t(kLegs) || ta.empty() || ta[0] < 0) return -1;
    ShareIndex<12>::Key k{};
    k.fill(-1);
    k[0] = int16_t(fgy), k[1] = int16_t(fgx), k[2] = int16_t(tgy), k[3] = int16_t(tgx);
    for (size_t i = 0; i < ta.size(); ++i) k[4 + i] = int16_t(ta[i]);
    const bool literal = passengersState().literal.sharing;
    if (const int32_t d = findShared(literal, tb().index, k, size(), isValid, keyOf); d >= 0) return d;
    int32_t d = firstFree(literal, tb().free, size(), isValid);
    if (d < 0) {
        // No free slot and the table at m_max: -2.
        if (size() >= tb().m_max) return -2;
        d = size();
        tb().m_swaP.resize(size_t(d + 1) * 4, 0);
        tb().m_swaT.resize(size_t(d + 1) * kLegs, -1);
        tb().followers.resize(size_t(d + 1), 0);
    }
    for (int e = 0; e < 4; ++e) tb().m_swaP[size_t(d) * 4 + size_t(e)] = k[size_t(e)];
    for (int i = 0; i < kLegs; ++i) tb().m_swaT[size_t(d) * kLegs + size_t(i)] = k[size_t(4 + i)];
    // A new or reused slot starts with no following travellers.
    tb().followers[size_t(d)] = 0;
    tb().free.set(d, false);
    tb().index.insert(k, d);
    // Counting runs after the row is written because countLegs reads the legs from m_swaT.
    countLegs(d, +1);
    return d;
}

// A trip listing t twice counts twice, exactly as countLegs adds.
int32_t countListingTransfer(int32_t t) {
    int32_t n = 0;
    for (int32_t d = 0; d < size(); ++d) {
        if (!isValid(d)) continue;
        for (int i = 0; i < kLegs; ++i) n += leg(d, i) == t;
    }
    return n;
}

// Unlike del, remove leaves the block lists and the legs untouched.
void remove(int32_t d) {
    if (isValid(d)) markFree(d);
}

void del(int32_t d) {
    if (!isValid(d)) return;
    // The legs and the start block are read before markFree, because getBI returns -1 once d is
    // free.
    std::vector<int32_t> legs;
    for (int i = 0; i < kLegs && leg(d, i) >= 0; ++i) legs.push_back(leg(d, i));
    const int32_t block = getBI(d, 0);
    markFree(d);
    // Its number is stored only in its start block's lists.
    if (passengersState().literal.sharing) Block::delDestination(d);
    else if (block >= 0) Block::delDestination(block, d);
    // After markFree has lowered the counts, listedBy sees only the other trips and any held legs.
    for (int32_t t : legs) {
        if (!listedBy(t)) Transfer::del(t);
    }
}

bool removeTransfer(int32_t t) {
    if (!Transfer::isValid(t) || listedBy(t)) return false;
    Transfer::remove(t);
    return true;
}

// The matching trips are collected before any is deleted, so the scan runs over unchanged
// validity.
std::vector<int32_t> remove_Transfer(const std::vector<int32_t>& legs) {
    std::vector<int32_t> freed;
    if (legs.empty()) return freed;
    for (int32_t d = 0; d < size(); ++d) {
        if (isValid(d) && isUseTransfer(d, legs)) freed.push_back(d);
    }
    for (int32_t d : freed) del(d);
    return freed;
}

int32_t getTI(int32_t d, int32_t i) { return isValid(d) && i >= 0 && i < kLegs ? leg(d, i) : -1; }

// Counts legs up to the first negative entry. Example: [2, 3, 5, 4, 2, -1, -1, -1] gives 5.
int32_t countTI(int32_t d) {
    if (!isValid(d)) return 0;
    int32_t n = 0;
    while (n < kLegs && leg(d, n) >= 0) ++n;
    return n;
}

int32_t getTIEnd(int32_t d) {
    const int32_t n = countTI(d);
    return n > 0 ? leg(d, n - 1) : -1;
}

// This is also true for a free or out-of-range d, since getTI returns -1.
bool isEndTransfer(int32_t d, int32_t i) { return getTI(d, i) < 0; }
bool isEndRoute(int32_t d, int32_t i, int32_t j) { return Transfer::isEndRoute(getTI(d, i), j); }
int32_t getRoute(int32_t d, int32_t i, int32_t j) { return Transfer::getRI(getTI(d, i), j); }
int32_t getRouteEnd(int32_t d, int32_t i) { return Transfer::getRIEnd(getTI(d, i)); }
int64_t getScheduledSpeedRoute(int32_t d, int32_t i, int32_t j) {
    return Transfer::getScheduledSpeedRoute(getTI(d, i), j);
}
std::optional<std::array<int32_t, 2>> getRYX(int32_t d, int32_t i, int32_t j, int64_t c) {
    return Transfer::getRYX(getTI(d, i), j, c);
}
std::optional<std::array<int32_t, 2>> getRYXStart(int32_t d) { return Transfer::getRYXStart(getTI(d, 0)); }
std::optional<std::array<int32_t, 2>> getRYXEnd(int32_t d) { return Transfer::getRYXEnd(getTIEnd(d)); }
int32_t getTypeStart(int32_t d) { return Transfer::getTypeStart(getTI(d, 0)); }
int32_t getTypeEnd(int32_t d) { return Transfer::getTypeEnd(getTIEnd(d)); }
int32_t getTransferTyp(int32_t d, int32_t i) { return Transfer::getTyp(getTI(d, i)); }
std::string getTransferEXY(int32_t d, int32_t i) { return Transfer::getEXY(getTI(d, i)); }
bool isWalk(int32_t d) { return Transfer::isWalk(getTI(d, 0)); }
bool isTrain(int32_t d) { return Transfer::isTrain(getTI(d, 1)); }
bool isTrain(int32_t d, int32_t i) { return Transfer::isTrain(getTI(d, i)); }

bool isUseTransfer(int32_t d, int32_t t) {
    if (!isValid(d) || t < 0) return false;
    for (int i = 0; i < kLegs; ++i) {
        if (leg(d, i) == t) return true;
    }
    return false;
}

bool isUseTransfer(int32_t d, const std::vector<int32_t>& list) {
    for (int32_t t : list) {
        if (isUseTransfer(d, t)) return true;
    }
    return false;
}

bool isUseTransfer(int32_t t) { return t >= 0 && listedBy(t); }

// In a train leg, entries at or above Transfer::kStationRef name stations, offset by that
// constant. Smaller entries give -1.
int32_t getStationIndex(int32_t d, int32_t i, int32_t j) {
    const int32_t t = getTI(d, i);
    if (!Transfer::isTrain(t)) return -1;
    const int32_t e = Transfer::getRI(t, j);
    return e >= Transfer::kStationRef ? e - Transfer::kStationRef : -1;
}

// Reads leg 1, the train leg of the [1, 6, 1] shape. It stops at the first entry that is not a
// station.
std::vector<int32_t> getStationList(int32_t d) {
    std::vector<int32_t> out;
    if (!isTrain(d)) return out;
    for (int j = 0; j < 7; ++j) {
        const int32_t s = getStationIndex(d, 1, j);
        if (s < 0) break;
        out.push_back(s);
    }
    return out;
}

int32_t getSY(int32_t d) { return isValid(d) ? tb().m_swaP[size_t(d) * 4] : -1; }
int32_t getSX(int32_t d) { return isValid(d) ? tb().m_swaP[size_t(d) * 4 + 1] : -1; }
int32_t getEY(int32_t d) { return isValid(d) ? tb().m_swaP[size_t(d) * 4 + 2] : -1; }
int32_t getEX(int32_t d) { return isValid(d) ? tb().m_swaP[size_t(d) * 4 + 3] : -1; }

// Mesh coordinate over block size. Example: mesh 37 with m_bms 8 gives block 4. Indices 0 and 1
// are the start, 2 and 3 the goal.
int32_t getPB(int32_t d, int32_t i) {
    if (!isValid(d) || i < 0 || i > 3 || Map::m_bms.get() <= 0) return -1;
    return tb().m_swaP[size_t(d) * 4 + size_t(i)] / Map::m_bms.get();
}

int32_t getBI(int32_t d, int32_t e) {
    if (!isValid(d)) return -1;
    return Block::getNumber(getPB(d, e ? 2 : 0), getPB(d, e ? 3 : 1));
}

std::string getSXY(int32_t d) {
    if (!isValid(d)) return {};
    return "(" + std::to_string(getSX(d)) + "," + std::to_string(getSY(d)) + ")";
}

// Unlike getSXY, the goal coordinates are multiplied by 10.
std::string getEXY(int32_t d) {
    if (!isValid(d)) return {};
    return "(" + std::to_string(getEX(d) * 10) + "," + std::to_string(getEY(d) * 10) + ")";
}

void renewBlockDestiantion() {
    for (int32_t d = 0; d < size(); ++d) {
        if (!isValid(d)) continue;
        const int32_t by = getPB(d, 0), bx = getPB(d, 1);
        if (Map::isHouse(getSY(d), getSX(d))) Block::addDestinationH(by, bx, d);
        else Block::addDestinationO(by, bx, d);
    }
}

// The users counts and m_max are left as they are.
void init() {
    tb().m_swaP.clear();
    tb().m_swaT.clear();
    tb().m_swaC.clear();
    tb().followers.clear();
    tb().index.clear();
    tb().free.clear();
}

// A negative n gives 0. New records are filled free (legs -1), but the index and the free set are
// not updated, so reindex must follow.
void resize(int32_t n) {
    n = std::max(0, n);
    tb().m_swaP.resize(size_t(n) * 4, 0);
    tb().m_swaT.resize(size_t(n) * kLegs, -1);
    tb().followers.resize(size_t(n), 0);
}

void compress() { tb().m_swaC = VelJLib::compressSW(tb().m_swaT); }

// Expects exactly size() x kLegs entries. False when unpacking fails.
bool decompress() { return unpackList(tb().m_swaC, tb().m_swaT, size_t(size()) * kLegs); }

void freeCompressArea() { tb().m_swaC.clear(); }

void reindex() {
    tb().index.clear();
    tb().free.clear();
    tb().free.resize(size_t(size()));
    // The users counts are sized from the transfer table as it stands, so that table must already
    // be loaded. followers is only resized, not recounted.
    transferTables().users.assign(size_t(Transfer::size()), 0);
    tb().followers.resize(size_t(size()), 0);
    for (int32_t d = 0; d < size(); ++d) {
        if (!isValid(d)) {
            tb().free.set(d, true);
            continue;
        }
        tb().index.insert(keyOf(d), d);
        countLegs(d, +1);
    }
}

}  // namespace tetsuro::Destination
