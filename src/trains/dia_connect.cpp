/*
 * Keeps, for the current game's trains in service, a count of loops per station pair, a
 * per-station bitset of trains and each train's raw loop station list. touch and touchAll only
 * record which trains changed and move the version. Every query first calls flush, which renews
 * each recorded train by comparing its old and new distinct-station sets and adjusting the counts.
 * The first flush allocates the tables, and a pending touchAll makes the next flush rebuild them
 * from scratch.
 */
#include "trains/dia_connect.h"

#include <algorithm>
#include <bit>

#include "trains/station_store.h"
#include "trains/train_dia.h"
#include "trains/train_store.h"
#include "trains/trains_state.h"

namespace tetsuro::DiaConnect {

namespace {

constexpr int32_t kStations = Station::m_max;
// One bit per train per station, rounded up to whole 64-bit words; train 70 lives in word 1, bit
// 6.
constexpr int32_t kWords = (Train::m_max + 63) / 64;

// The current game's index: every world keeps its own.
DiaConnectIndex& ix() { return trainsState().connect; }

bool inRange(int32_t st) { return st >= 0 && st < kStations; }

// For each station a in s, sets or clears train ti's bit and adds delta to every ordered pair (a,
// b) where b is another station of s, so the matrix stays symmetric. s must hold distinct
// stations; a delta of -1 wraps the unsigned count back down by one.
void count(int32_t ti, const std::vector<int16_t>& s, int delta) {
    for (int16_t a : s) {
        uint64_t& w = ix().trainsAt[size_t(a) * kWords + size_t(ti) / 64];
        const uint64_t bit = uint64_t(1) << (ti % 64);
        w = delta > 0 ? (w | bit) : (w & ~bit);
        for (int16_t b : s) {
            if (a != b) ix().pairs[size_t(a) * kStations + size_t(b)] += uint16_t(delta);
        }
    }
}

// The station of every entry of a train's loop; empty off service.
void loopSequence(int32_t ti, std::vector<int16_t>& out) {
    out.clear();
    if (!Train::isService(ti)) return;
    const int32_t n = Train::getDiaSize(ti);
    for (int32_t k = 0; k < n; ++k) out.push_back(int16_t(Train::getDiaSt(ti, k)));
}

// The raw sequence is always refreshed, since order or repeats can change while the set stays
// equal. The counts are touched only when the distinct-station set changed, and old contributions
// are taken out before the new ones go in.
void renew(int32_t ti) {
    if (ti < 0 || ti >= Train::m_max) return;
    if (ix().sets.size() <= size_t(ti)) ix().sets.resize(size_t(ti) + 1);
    if (ix().seq.size() <= size_t(ti)) ix().seq.resize(size_t(ti) + 1);
    loopSequence(ti, ix().seq[size_t(ti)]);
    std::vector<int16_t> now = loopStations(ti);
    auto& was = ix().sets[size_t(ti)];
    if (now == was) return;
    count(ti, was, -1);
    count(ti, now, +1);
    was = std::move(now);
}

void flush() {
    if (!ix().built) {
        ix().pairs.assign(size_t(kStations) * kStations, 0);
        ix().trainsAt.assign(size_t(kStations) * kWords, 0);
        ix().isDirty.assign(size_t(Train::m_max), 0);
        ix().built = true;
    }
    // A full rebuild renews only trains below Train::size(); the cleared sets leave any others
    // counted as empty.
    if (ix().all) {
        std::fill(ix().pairs.begin(), ix().pairs.end(), uint16_t{0});
        std::fill(ix().trainsAt.begin(), ix().trainsAt.end(), uint64_t{0});
        ix().sets.clear();
        ix().seq.clear();
        for (int32_t ti = 0; ti < Train::size() && ti < Train::m_max; ++ti) renew(ti);
        ix().all = false;
    } else {
        for (int32_t ti : ix().dirty) renew(ti);
    }
    // Flags are cleared after the renew loop, so ids touched again later are queued afresh.
    for (int32_t ti : ix().dirty) ix().isDirty[size_t(ti)] = 0;
    ix().dirty.clear();
}

}  // namespace

uint64_t version() { return ix().version; }

void touch(int32_t ti) {
    ++ix().version;
    // The version moves even for ids out of range or already queued; while a full rebuild is
    // pending, single touches add nothing.
    if (ti < 0 || ti >= Train::m_max || ix().all) return;
    if (ix().isDirty.size() <= size_t(ti)) ix().isDirty.resize(size_t(Train::m_max), 0);
    if (ix().isDirty[size_t(ti)] != 0) return;
    ix().isDirty[size_t(ti)] = 1;
    ix().dirty.push_back(ti);
}

void touchAll() {
    ++ix().version;
    ix().all = true;
    // Pending single touches are dropped because the full rebuild covers them.
    for (int32_t ti : ix().dirty) ix().isDirty[size_t(ti)] = 0;
    ix().dirty.clear();
}

bool anyLoopCalls(int32_t st0, int32_t st1) {
    // The same station given twice always answers false, even when some loop calls there.
    if (!inRange(st0) || !inRange(st1) || st0 == st1) return false;
    flush();
    return ix().pairs[size_t(st0) * kStations + size_t(st1)] > 0;
}

bool loopCallsAt(int32_t ti, int32_t st) {
    if (ti < 0 || ti >= Train::m_max) return false;
    // Stations outside the tables are never in the bitsets, so the raw sequence is searched
    // instead.
    if (!inRange(st)) {
        const std::vector<int16_t>& s = loopSequence(ti);
        return std::find(s.begin(), s.end(), st) != s.end();
    }
    flush();
    return (ix().trainsAt[size_t(st) * kWords + size_t(ti) / 64] >> (ti % 64) & 1) != 0;
}

std::vector<int32_t> trainsCallingAt(int32_t st0, int32_t st1) {
    std::vector<int32_t> out;
    trainsCallingAt(st0, st1, out);
    return out;
}

void trainsCallingAt(int32_t st0, int32_t st1, std::vector<int32_t>& out) {
    out.clear();
    if (!inRange(st0) || !inRange(st1)) return;
    flush();
    const uint64_t* a = &ix().trainsAt[size_t(st0) * kWords];
    const uint64_t* b = &ix().trainsAt[size_t(st1) * kWords];
    // Walking words and bits from high to low yields train ids in descending order; when st0
    // equals st1 this lists every train calling there.
    for (int32_t w = kWords - 1; w >= 0; --w) {
        uint64_t m = a[w] & b[w];
        while (m != 0) {
            const int hi = 63 - std::countl_zero(m);
            out.push_back(w * 64 + hi);
            m &= ~(uint64_t(1) << hi);
        }
    }
}

const std::vector<int16_t>& loopSequence(int32_t ti) {
    static const std::vector<int16_t> none;
    flush();
    // Trains never renewed, such as those past Train::size() at a full rebuild, get the shared
    // empty list.
    return ti >= 0 && size_t(ti) < ix().seq.size() ? ix().seq[size_t(ti)] : none;
}

std::vector<int16_t> loopStations(int32_t ti) {
    std::vector<int16_t> s;
    if (!Train::isService(ti)) return s;
    const int32_t n = Train::getDiaSize(ti);
    for (int32_t k = 0; k < n; ++k) {
        const int32_t st = Train::getDiaSt(ti, k);
        // Out-of-range stations are dropped so the result can index the tables.
        if (inRange(st)) s.push_back(int16_t(st));
    }
    std::sort(s.begin(), s.end());
    s.erase(std::unique(s.begin(), s.end()), s.end());
    return s;
}

}  // namespace tetsuro::DiaConnect
