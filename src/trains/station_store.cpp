/*
 * Station records are parallel arrays indexed by station number, where m_y of -1 marks a free slot
 * and a slot pool hands out numbers up to m_max. add reuses a station already on the mesh or takes
 * a pool slot, grows every saved array and fills defaults; remove frees the slot and blanks the
 * name. Names are fixed fields of kNameBytes bytes with a lazily built UTF-16 cache that every
 * name change marks stale. Every position change bumps placeVersion, which makes
 * nearStationsDescending rebuild its grid on the next query.
 */
#include "trains/station_store.h"

#include <algorithm>
#include <cstdlib>

#include "rail/slot_pool.h"
#include "support/shift_jis.h"
#include "support/sub.h"
#include "support/vel_jlib_array.h"
#include "support/vel_jlib_text.h"
#include "trains/platform_store.h"
#include "trains/station_building.h"
#include "trains/station_names.h"

namespace tetsuro::Station {

namespace {


// Resizes every saved array to n records, per entries each, with that array's fill value; it never
// shrinks.
void grow(int32_t n) {
    const size_t s = static_cast<size_t>(n);
    if (m_y.size() >= s) return;
    stationTables().forEachSaved([s](const char*, auto& v, const auto& fill, size_t per) { v.resize(s * per, fill); });
}

// Indices past the cache's end are skipped, since getNameCA grows the cache before reading it.
void dropNameCA(int32_t si) {
    if (static_cast<size_t>(si) < stationTables().nameCAValid.size()) stationTables().nameCAValid[si] = 0;
}

bool insideMap(int32_t my, int32_t mx) { return my >= 0 && mx >= 0 && my < Sub::s_iMY && mx < Sub::s_iMX; }

}  // namespace

int32_t size() { return static_cast<int32_t>(m_y.size()); }
int32_t count() { return stationTables().pool.count(); }
bool isValid(int32_t si) { return si >= 0 && si < size() && m_y[si] != -1; }

// A station already on the mesh is returned as it is, whatever its yard flag.
int32_t add(bool yard, int32_t my, int32_t mx) {
    if (!insideMap(my, mx)) return -1;
    for (int32_t si = 0; si < size(); ++si) {
        if (isValid(si) && m_y[si] == my && m_x[si] == mx) return si;
    }
    // A negative slot means the pool has no free number below m_max.
    const int32_t si = stationTables().pool.acquire(m_max);
    if (si < 0) return -1;
    grow(stationTables().pool.size());
    place(si, my, mx);
    // A yard is marked by m_PLM -1, which isYard reads and rollPassengers leaves alone.
    m_PLM[si] = yard ? -1 : 0;
    m_PTM[si] = 0;
    m_PDH[si] = yard ? 0 : 100;
    m_PDO[si] = 0;
    // The name is zeroed before setNameAuto fills it.
    std::fill_n(m_sName.begin() + static_cast<ptrdiff_t>(si) * kNameBytes, kNameBytes, int8_t{0});
    dropNameCA(si);
    StationNames::setNameAuto(si, my, mx);
    return si;
}

// The freed slot keeps a name field holding a single space followed by zeros.
void remove(int32_t si) {
    if (!isValid(si)) return;
    place(si, -1, -1);
    auto it = m_sName.begin() + static_cast<ptrdiff_t>(si) * kNameBytes;
    std::fill_n(it, kNameBytes, int8_t{0});
    *it = ' ';
    dropNameCA(si);
    stationTables().pool.release(si);
}

bool isYard(int32_t si) { return isValid(si) && m_PLM[si] < 0; }
bool isYard_fi(int32_t fi) { return Form::isYard(fi); }

int32_t countNoYard() {
    int32_t n = 0;
    for (int32_t si = 0; si < size(); ++si) n += isValid(si) && !isYard(si) ? 1 : 0;
    return n;
}

int32_t countYard() {
    int32_t n = 0;
    for (int32_t si = 0; si < size(); ++si) n += isYard(si) ? 1 : 0;
    return n;
}

// Out-of-range numbers give an all-zero field; a free slot in range returns its stored bytes.
std::vector<int8_t> nameField(int32_t si) {
    if (si < 0 || si >= size()) return std::vector<int8_t>(kNameBytes, 0);
    auto it = m_sName.begin() + static_cast<ptrdiff_t>(si) * kNameBytes;
    return std::vector<int8_t>(it, it + kNameBytes);
}

J_String getName(int32_t si) {
    if (!isValid(si)) return J_String("----");
    auto f = nameField(si);
    const int n = VelJLib::m_strlen(f, 0, kNameBytes);
    return J_String(std::span<const int8_t>(f), 0, n);
}

// The returned reference points into the cache and lasts until the cache is resized or cleared.
const std::u16string& getNameCA(int32_t si) {
    static const std::u16string kFree = u"----";
    if (!isValid(si)) return kFree;
    if (stationTables().nameCA.size() < m_y.size()) {
        stationTables().nameCA.resize(m_y.size());
        stationTables().nameCAValid.resize(m_y.size(), 0);
    }
    if (!stationTables().nameCAValid[si]) {
        stationTables().nameCA[si] = getName(si).toCharArray();
        stationTables().nameCAValid[si] = 1;
    }
    return stationTables().nameCA[si];
}

J_String getName_Form(int32_t fi) { return getName(Form::getSt(fi)); }

void setName(int32_t si, const J_String& name) {
    if (si < 0 || si >= size()) return;
    std::vector<int8_t> f(kNameBytes, 0);
    VelJLib::toByteAryNull(f, 0, name, kNameBytes);
    std::copy(f.begin(), f.end(), m_sName.begin() + static_cast<ptrdiff_t>(si) * kNameBytes);
    dropNameCA(si);
}

// Mesh centre in finer units: with m_iMS of 8, mesh row 3 gives 3 × 8 + 4 = 28.
std::array<int32_t, 2> getRYX(int32_t si) {
    if (!isValid(si)) return {-1, -1};
    const int32_t ms = Sub::m_iMS;
    return {m_y[si] * ms + ms / 2, m_x[si] * ms + ms / 2};
}

int64_t getRYXq(int32_t si) {
    auto p = getRYX(si);
    return VelJLib::toLong(p[1], p[0]);
}

// Matches buildings by m_st alone, over every slot.
std::vector<int32_t> buildings(int32_t si) {
    std::vector<int32_t> v;
    if (!isValid(si)) return v;
    for (int32_t sb = 0; sb < StBuild::size(); ++sb) {
        if (StBuild::obj[sb].m_st == si) v.push_back(sb);
    }
    return v;
}

std::vector<int32_t> forms(int32_t si) {
    std::vector<int32_t> v;
    if (!isValid(si)) return v;
    for (int32_t fi = 0; fi < Form::size(); ++fi) {
        if (Form::m_st[fi] == si) v.push_back(fi);
    }
    return v;
}

int64_t getValue(int32_t si, int64_t ym) {
    int64_t v = 0;
    for (int32_t sb : buildings(si)) v += StBuild::getValue(sb, ym);
    for (int32_t fi : forms(si)) v += Form::getValue(fi, ym);
    return v;
}

// Sums over every building and piece slot, counting pieces directly rather than going through
// platforms.
int64_t valueOfAll(int64_t ym) {
    int64_t v = 0;
    for (int32_t sb = 0; sb < StBuild::size(); ++sb) v += StBuild::getValue(sb, ym);
    for (int32_t fb = 0; fb < FoBuild::size(); ++fb) v += FoBuild::getValue(fb, ym);
    return v;
}

// The earliest non-negative m_gym among the station's buildings and platforms; -1 when none has
// one.
int32_t getGYM(int32_t si) {
    int32_t g = -1;
    auto take = [&](int32_t v) {
        if (v >= 0 && (g < 0 || v < g)) g = v;
    };
    for (int32_t sb : buildings(si)) take(StBuild::obj[sb].m_gym);
    for (int32_t fi : forms(si)) take(Form::getGYM(fi));
    return g;
}

// Non-yard stations within Manhattan distance len, in ascending number order.
std::vector<int32_t> getStList(int32_t my, int32_t mx, int32_t len) {
    std::vector<int32_t> v;
    for (int32_t si = 0; si < size(); ++si) {
        if (!isValid(si) || isYard(si)) continue;
        if (std::abs(m_y[si] - my) + std::abs(m_x[si] - mx) <= len) v.push_back(si);
    }
    return v;
}

void place(int32_t si, int32_t my, int32_t mx) {
    m_y[si] = static_cast<int16_t>(my);
    m_x[si] = static_cast<int16_t>(mx);
    ++stationTables().placeVersion;
}

// Same result as nearStationsDescendingLiteral, found through a grid of squares of side 1 <<
// kNearShift. The grid is rebuilt when placeVersion or the map size changes; a query visits only
// squares overlapping the box of half-side len around the mesh, then filters by Manhattan
// distance.
void nearStationsDescending(int32_t my, int32_t mx, int32_t len, std::vector<int32_t>& out) {
    out.clear();
    if (len < 0) return;
    StationTables& t = stationTables();
    auto& ix = t.near;
    constexpr int32_t sh = StationTables::NearIndex::kNearShift;
    if (ix.builtFor != t.placeVersion || ix.mapRows != Sub::s_iMY || ix.mapColumns != Sub::s_iMX) {
        // Counting sort of the valid stations into their squares.
        ix.builtFor = t.placeVersion;
        ix.mapRows = Sub::s_iMY, ix.mapColumns = Sub::s_iMX;
        // Ceiling division; a map of at least one mesh always gives one square.
        ix.rows = (std::max<int32_t>(Sub::s_iMY, 1) + (1 << sh) - 1) >> sh;
        ix.columns = (std::max<int32_t>(Sub::s_iMX, 1) + (1 << sh) - 1) >> sh;
        const auto square = [&](int32_t si) {
            // Clamping keeps stations outside the map in the edge squares instead of off the grid.
            return std::clamp(m_y[si] >> sh, 0, ix.rows - 1) * ix.columns + std::clamp(m_x[si] >> sh, 0, ix.columns - 1);
        };
        // start[q + 1] first counts the stations in square q; the prefix sum turns start[q] into
        // the offset of square q in items.
        ix.start.assign(size_t(ix.rows) * size_t(ix.columns) + 1, 0);
        for (int32_t si = 0; si < size(); ++si)
            if (isValid(si)) ++ix.start[size_t(square(si)) + 1];
        for (size_t q = 1; q < ix.start.size(); ++q) ix.start[q] += ix.start[q - 1];
        ix.items.assign(size_t(ix.start.back()), 0);
        // fill is each square's write cursor, starting at its offset.
        std::vector<int32_t> fill(ix.start.begin(), ix.start.end() - 1);
        for (int32_t si = 0; si < size(); ++si)
            if (isValid(si)) ix.items[size_t(fill[size_t(square(si))]++)] = si;
    }
    // A negative my - len shifts to a negative square and is clamped to 0.
    const int32_t y0 = std::max(0, (my - len) >> sh), y1 = std::min(ix.rows - 1, (my + len) >> sh);
    const int32_t x0 = std::max(0, (mx - len) >> sh), x1 = std::min(ix.columns - 1, (mx + len) >> sh);
    for (int32_t qy = y0; qy <= y1; ++qy)
        for (int32_t qx = x0; qx <= x1; ++qx) {
            const size_t q = size_t(qy) * size_t(ix.columns) + size_t(qx);
            for (int32_t k = ix.start[q]; k < ix.start[q + 1]; ++k) {
                const int32_t si = ix.items[size_t(k)];
                if (isYard(si)) continue;
                if (std::abs(m_y[si] - my) + std::abs(m_x[si] - mx) <= len) out.push_back(si);
            }
        }
    // Descending order matches the literal version, whose loop runs from the highest number down.
    std::sort(out.begin(), out.end(), std::greater<>());
}

void nearStationsDescendingLiteral(int32_t my, int32_t mx, int32_t len, std::vector<int32_t>& out) {
    out.clear();
    for (int32_t si = size() - 1; si >= 0; --si) {
        if (!isValid(si) || isYard(si)) continue;
        if (std::abs(m_y[si] - my) + std::abs(m_x[si] - mx) <= len) out.push_back(si);
    }
}

// Without a waiting function every count is 0; the stable sort keeps ascending station order among
// equal counts.
std::vector<std::array<int64_t, 2>> getList(const std::function<int64_t(int32_t)>& waiting) {
    std::vector<std::array<int64_t, 2>> v;
    for (int32_t si = 0; si < size(); ++si) {
        if (isValid(si)) v.push_back({si, waiting ? waiting(si) : 0});
    }
    std::stable_sort(v.begin(), v.end(), [](const auto& a, const auto& b) { return a[1] > b[1]; });
    return v;
}

// Month roll: this month's count becomes last month's and restarts at zero; yards keep their -1.
void rollPassengers() {
    for (int32_t si = 0; si < size(); ++si) {
        if (!isValid(si) || isYard(si)) continue;
        m_PLM[si] = m_PTM[si];
        m_PTM[si] = 0;
    }
}

// Bumps placeVersion so the near-station grid is rebuilt for the empty store.
void reset() {
    m_y.clear();
    m_x.clear();
    m_PDH.clear();
    m_PDO.clear();
    m_PLM.clear();
    m_PTM.clear();
    m_sName.clear();
    stationTables().nameCA.clear();
    stationTables().nameCAValid.clear();
    stationTables().pool.reset();
    ++stationTables().placeVersion;
}

// Trims every saved array to the shortest record count, capped at m_max, turns any position with a
// negative coordinate into the free marker, clears the name cache and rebuilds the pool from m_y.
void afterLoad() {
    StationTables& t = stationTables();
    size_t n = static_cast<size_t>(m_max);
    t.forEachSaved([&n](const char*, const auto& v, const auto&, size_t per) { n = std::min(n, v.size() / per); });
    t.forEachSaved([n](const char*, auto& v, const auto&, size_t per) { v.resize(n * per); });
    for (size_t si = 0; si < n; ++si) {
        if (m_y[si] < 0 || m_x[si] < 0) m_y[si] = m_x[si] = -1;
    }
    stationTables().nameCA.clear();
    stationTables().nameCAValid.clear();
    stationTables().pool.rebuild(static_cast<int32_t>(n), [](int32_t i) { return m_y[i] != -1; });
    ++stationTables().placeVersion;
}

}  // namespace tetsuro::Station
