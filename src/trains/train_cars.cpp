/*
 * Keeps car records as parallel arrays with two entries per car for the pair arrays. addChain
 * takes records from the slot pool, grows every column when the pool outgrows them, clears each
 * record and links it behind the previous car. removeChain walks the rear links, clearing and
 * releasing each record. afterLoad cuts the saved columns to the shortest one, refills the derived
 * columns and rebuilds the pool from which records are not kFree.
 */
#include "trains/train_cars.h"

#include <algorithm>

#include "rail/slot_pool.h"

namespace tetsuro::Train_rs {

namespace {


// Each column holds n times its per-record count of entries; new entries take that column's fill
// value.
void resizeArrays(size_t n) {
    CarTables& t = carTables();
    auto grow = [n](const char*, auto& v, const auto& fill, size_t per) { v.resize(n * per, fill); };
    t.forEachSaved(grow);
    t.forEachDerived(grow);
}

// Marks the record free, with no car behind it. addChain then overwrites the front link.
void clearRecord(int32_t r) {
    const size_t f = 2 * static_cast<size_t>(r);
    m_ac[f] = kFree;
    m_ac[f + 1] = kNone;
    m_ari[f] = m_ari[f + 1] = -1;
    m_arp[f] = m_arp[f + 1] = 0;
    m_az[f] = m_az[f + 1] = m_ay[f] = m_ay[f + 1] = m_ax[f] = m_ax[f + 1] = 0;
    m_aseq[f] = m_aseq[f + 1] = 0;
}

}  // namespace

int32_t size() { return static_cast<int32_t>(m_gym.size()); }
int32_t count() { return carTables().pool.count(); }

bool isValid(int32_t r) { return r >= 0 && r < size() && m_ac[2 * static_cast<size_t>(r)] != kFree; }

bool canAdd(int32_t n) { return n >= 0 && n <= kMax - count(); }

Chain addChain(int32_t n, int32_t gym) {
    if (n < 1 || !canAdd(n)) return {};
    Chain c;
    int32_t prev = -1;
    for (int32_t i = 0; i < n; ++i) {
        const int32_t r = carTables().pool.acquire(kMax);
        // A record at or past the arrays' length means the pool has grown, so every column is
        // grown to the pool's size.
        if (r >= size()) resizeArrays(static_cast<size_t>(carTables().pool.size()));
        clearRecord(r);
        // The year-month is clamped to 16 bits: for example, 40000 is stored as 32767.
        m_gym[r] = static_cast<int16_t>(std::clamp<int32_t>(gym, INT16_MIN, INT16_MAX));
        // The first car gets prev -1, which equals kNone, marking it as the head.
        m_ac[2 * static_cast<size_t>(r)] = static_cast<int16_t>(prev);
        if (prev >= 0) m_ac[2 * static_cast<size_t>(prev) + 1] = static_cast<int16_t>(r);
        if (c.head < 0) c.head = r;
        prev = r;
    }
    c.last = prev;
    return c;
}

void removeChain(int32_t head) {
    // A chain never holds more cars than there are records: the bound stops
    // a corrupt loop of links.
    int32_t r = head;
    for (int32_t guard = 0; isValid(r) && guard <= size(); ++guard) {
        const int32_t behind = next(r);
        clearRecord(r);
        carTables().pool.release(r);
        r = behind;
    }
}

void reset() {
    resizeArrays(0);
    carTables().pool.reset();
}

void afterLoad() {
    CarTables& t = carTables();
    size_t n = static_cast<size_t>(kMax);
    // n is the fewest records any saved column can hold, capped at kMax: an m_ac of 10 entries (2
    // per car) and an m_gym of 4 give n = 4.
    t.forEachSaved([&n](const char*, const auto& v, const auto&, size_t per) { n = std::min(n, v.size() / per); });
    t.forEachSaved([n](const char*, auto& v, const auto&, size_t per) { v.resize(n * per); });
    // Derived columns start afresh.
    t.forEachDerived([n](const char*, auto& v, const auto& fill, size_t per) { v.assign(n * per, fill); });
    carTables().pool.rebuild(static_cast<int32_t>(n), [](int32_t r) { return m_ac[2 * static_cast<size_t>(r)] != kFree; });
}

}  // namespace tetsuro::Train_rs
