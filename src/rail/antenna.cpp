/*
 * Keeps track-point markers in four parallel saved arrays indexed by slot. A point-to-slot hash
 * serves lookups, and a slot pool hands out free numbers. add, remove and move keep the type
 * column, the hash and the pool in step: a used slot has type 0..3 and its point in the hash,
 * while a free slot has type -1. After the arrays are replaced or resized, afterLoad restores that
 * agreement: it drops bad types and duplicate points, then rebuilds the hash and the pool.
 */
#include "rail/antenna.h"

#include <algorithm>
#include <limits>
#include <unordered_map>

#include "rail/slot_pool.h"

namespace tetsuro::Antenna {

namespace {

// The pool may hand out any non-negative int32 slot; the arrays grow to fit whichever one it
// returns.
constexpr int32_t kMaxSlots = std::numeric_limits<int32_t>::max();

// Heights are stored as int16 and plan coordinates as int32; values outside those ranges are
// refused, not truncated.
bool fitsHeight(int64_t z) {
    return z >= std::numeric_limits<int16_t>::min() && z <= std::numeric_limits<int16_t>::max();
}

bool fitsPlan(int64_t v) {
    return v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max();
}

}  // namespace

AddResult add(int t, int64_t z, int64_t y, int64_t x) {
    // A refused result carries index -1 and created false, from AddResult's defaults.
    if (t < 0 || t > 3 || !fitsHeight(z) || !fitsPlan(y) || !fitsPlan(x)) return {};
    RailPoint p{static_cast<int32_t>(z), static_cast<int32_t>(y), static_cast<int32_t>(x)};
    auto it = antennaTables().at.find(p);
    // An existing marker is reported as it stands, even when its type differs from t.
    if (it != antennaTables().at.end()) return {AddStatus::Exists, it->second, false};
    int32_t n = antennaTables().pool.acquire(kMaxSlots);
    if (n < 0) return {};
    // A slot at or past the end grows all four arrays together, with new slots marked free (-1).
    if (n >= size()) {
        size_t s = static_cast<size_t>(n) + 1;
        m_t.resize(s, -1);
        m_z.resize(s, 0);
        m_y.resize(s, 0);
        m_x.resize(s, 0);
    }
    m_t[n] = static_cast<int8_t>(t);
    m_z[n] = static_cast<int16_t>(p.z);
    m_y[n] = p.y;
    m_x[n] = p.x;
    antennaTables().at.emplace(p, n);
    return {AddStatus::Created, n, true};
}

bool remove(int32_t n) {
    if (!isValid(n)) return false;
    // The hash entry is found through the stored point, which stays in the arrays; only the type
    // marks the slot free.
    antennaTables().at.erase(point(n));
    m_t[n] = -1;
    antennaTables().pool.release(n);
    return true;
}

bool remove(int64_t z, int64_t y, int64_t x) { return remove(searchIndex(z, y, x)); }
bool remove(const RailPoint& p) { return remove(searchIndex(p)); }

int32_t move(const RailPoint& f, const RailPoint& t) {
    int32_t n = searchIndex(f);
    if (n < 0) return -1;
    // Only dead-end markers (type 0) move.
    if (m_t[n] != 0) return -2;
    int32_t m = searchIndex(t);
    // n and m differ, since the hash holds one marker per point; a marker of another type at t is
    // kept.
    if (m >= 0) {
        remove(n);
        if (m_t[m] == 0) remove(m);
        return -3;
    }
    // The old point is erased before the coordinates change and the new one added after, so the
    // slot number survives the move.
    antennaTables().at.erase(f);
    m_z[n] = static_cast<int16_t>(t.z);
    m_y[n] = t.y;
    m_x[n] = t.x;
    antennaTables().at.emplace(t, n);
    return n;
}

int32_t searchIndex(const RailPoint& p) {
    auto it = antennaTables().at.find(p);
    return it == antennaTables().at.end() ? -1 : it->second;
}

int32_t searchIndex(int64_t z, int64_t y, int64_t x) {
    if (!fitsHeight(z) || !fitsPlan(y) || !fitsPlan(x)) return -1;
    return searchIndex(RailPoint{static_cast<int32_t>(z), static_cast<int32_t>(y), static_cast<int32_t>(x)});
}

int getType(int32_t n) { return isValid(n) ? m_t[n] : -1; }
int getType(int64_t z, int64_t y, int64_t x) { return getType(searchIndex(z, y, x)); }

bool setType(int32_t n, int t) {
    if (!isValid(n) || t < 0 || t > 3) return false;
    m_t[n] = static_cast<int8_t>(t);
    return true;
}

bool isValid(int32_t n) { return n >= 0 && n < size() && m_t[n] >= 0; }
bool isElevated(int32_t n) { return isValid(n) && m_z[n] != 0; }
RailPoint point(int32_t n) { return RailPoint{m_z[n], m_y[n], m_x[n]}; }

int32_t size() { return static_cast<int32_t>(m_t.size()); }
int32_t count() { return antennaTables().pool.count(); }

// afterLoad rebuilds the hash and the pool, so markers cut off by a shrink vanish from lookups and
// counts.
bool resize(int32_t n) {
    if (n < 0) return false;
    size_t s = static_cast<size_t>(n);
    m_t.resize(s, -1);
    m_z.resize(s, 0);
    m_y.resize(s, 0);
    m_x.resize(s, 0);
    afterLoad();
    return true;
}

size_t pointHashSize() { return antennaTables().at.size(); }

void reset() {
    m_t.clear();
    m_z.clear();
    m_y.clear();
    m_x.clear();
    antennaTables().pool.reset();
    antennaTables().at.clear();
}

void afterLoad() {
    // Arrays of differing lengths are cut to the shortest, so every slot has all four columns.
    size_t s = std::min({m_t.size(), m_z.size(), m_y.size(), m_x.size()});
    m_t.resize(s);
    m_z.resize(s);
    m_y.resize(s);
    m_x.resize(s);
    antennaTables().at.clear();
    for (int32_t n = 0; n < size(); ++n) {
        // Any negative type is normalised to -1, the value isValid and the pool treat as free.
        if (m_t[n] < 0) {
            m_t[n] = -1;
            continue;
        }
        // Slots are visited in ascending order, so of two markers at one point the lower number
        // stays; a type above 3 is freed too.
        if (m_t[n] > 3 || !antennaTables().at.emplace(point(n), n).second) m_t[n] = -1;
    }
    // The pool is rebuilt last, from the types as cleaned above.
    antennaTables().pool.rebuild(size(), [](int32_t n) { return m_t[n] >= 0; });
}

}  // namespace tetsuro::Antenna
