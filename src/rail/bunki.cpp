/*
 * Stores rail switches in parallel saved arrays indexed by slot. Each slot holds the point, the
 * mesh that shows the switch, and a flat block of diaCount() timetable settings. A point-to-slot
 * hash answers lookups by full point, while lookups by plan point or by mesh scan every slot. add,
 * remove and afterLoad keep the hash, the free marker (m_y = -1) and the slot pool in step,
 * bumping the table's version on each change. diaCount() is read from the rail hooks once and
 * cached until reset, which fixes the stride of the settings block.
 */
#include "rail/bunki.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <unordered_map>

#include "rail/rail_connect.h"
#include "rail/rail_geometry.h"
#include "rail/rail_hooks.h"
#include "rail/rail_search.h"
#include "rail/rail_store.h"
#include "rail/slot_pool.h"
#include "support/int_math.h"
#include "support/sub.h"
#include "support/vel_jlib_geometry.h"

namespace tetsuro::Bunki {

namespace {


// Largest angle, in degrees, from VelJLib::diffAngle90 between a new branch and a piece through
// the point for isSet to count that piece.
constexpr int kBranchMax = 47;

bool fitsHeight(int64_t z) {
    return z >= std::numeric_limits<int16_t>::min() && z <= std::numeric_limits<int16_t>::max();
}

RailPoint pointOf(int32_t n) { return RailPoint{m_z[n], m_y[n], m_x[n]}; }

// New slots get y and x -1, so they read as free; the settings block grows by diaCount() bytes per
// slot.
void resizeArrays(size_t s) {
    m_z.resize(s, 0);
    m_y.resize(s, -1);
    m_x.resize(s, -1);
    m_my.resize(s, 0);
    m_mx.resize(s, 0);
    m_sbaDia.resize(s * static_cast<size_t>(diaCount()), 0);
}

}  // namespace

int32_t diaCount() {
    // A cached value of 0 or below means unread; the hooks' count is floored at 1, so every switch
    // has at least one setting.
    if (bunkiTables().diaCount <= 0) bunkiTables().diaCount = std::max<int32_t>(1, railHooks().diaCount());
    return bunkiTables().diaCount;
}

// Peeks at the slot the pool would hand out, without taking it.
int32_t addIndex() { return bunkiTables().pool.peek(m_max); }

int32_t add(int64_t z, int64_t y, int64_t x, double d) {
    // Negative plan coordinates are refused, which keeps a stored y from ever equalling the free
    // marker -1.
    if (!fitsHeight(z) || y < 0 || x < 0 || y > INT32_MAX || x > INT32_MAX) return -1;
    if (searchIndex(z, y, x) >= 0) return -1;
    int32_t n = bunkiTables().pool.acquire(m_max);
    if (n < 0) return -1;
    if (n >= size()) resizeArrays(static_cast<size_t>(n) + 1);
    RailPoint p{static_cast<int32_t>(z), static_cast<int32_t>(y), static_cast<int32_t>(x)};
    m_z[n] = static_cast<int16_t>(p.z);
    m_y[n] = p.y;
    m_x[n] = p.x;
    // Every setting starts at 0, bit 0 clear, so a new switch is straight in every timetable slot.
    std::fill_n(m_sbaDia.begin() + static_cast<std::ptrdiff_t>(n) * diaCount(), diaCount(), int8_t{0});
    // The switch is shown half a mesh from the point, away along the branch
    // or, when the branch runs along one of the first two pieces there, along
    // the other of the two.
    double a = d;
    auto through = Rail::getAll_RZYX(z, y, x);
    if (through.size() >= 2) {
        for (int i = 0; i < 2; ++i) {
            // A difference below 1e-9 counts as lying along that piece; the angle is then taken
            // from the other of the two, measured at this point.
            if (VelJLib::diffAngle90(d, Rail::getAngleYX360f(through[i])) < 1e-9) {
                a = Rail::getAngleYX360f(through[1 - i], y, x);
                break;
            }
        }
    }
    // Example: mesh size 16, point (y, x) = (100, 40), a = 0 degrees. sin is 0 and cos is 1, so my
    // = floor(100 / 16) = 6 and mx = floor((40 + 8) / 16) = 3. A mesh size of 0 or below is taken
    // as 1.
    const double ms = Sub::m_iMS > 0 ? Sub::m_iMS : 1;
    const double rad = a * std::numbers::pi / 180.0;
    // saturate clamps the mesh into int16 instead of letting it wrap.
    m_my[n] = saturate<int16_t>(std::floor((static_cast<double>(y) + std::sin(rad) * ms / 2) / ms));
    m_mx[n] = saturate<int16_t>(std::floor((static_cast<double>(x) + std::cos(rad) * ms / 2) / ms));
    // The point enters the hash only after the arrays are filled; the version bump marks the table
    // as changed.
    bunkiTables().at.emplace(p, n);
    bunkiTables().version.bump();
    return n;
}

bool isSet(int64_t z, int64_t y, int64_t x, double d, int64_t w, int64_t v) {
    // No switch is set where one already stands or no piece passes. None is set either where a
    // single piece only starts or ends at the point, since that point offers no second successor.
    if (searchIndex(z, y, x) >= 0) return false;
    auto through = Rail::getAll_RZYX(z, y, x);
    if (through.empty()) return false;
    if (through.size() == 1 && Rail::isStartEnd(through[0], z, y, x)) return false;
    bool qualified = false;
    // Only pieces whose angle to d lies in (0, 47] count. Any of those carrying (w, v) or a
    // platform building vetoes the switch, even when another piece qualifies.
    for (int32_t n : through) {
        double diff = VelJLib::diffAngle90(d, Rail::getAngleYX360f(n));
        if (diff <= 0 || diff > kBranchMax) continue;
        if (Rail::isPointOnLine(n, w, v) || railHooks().hasPlatformBuilding(n)) return false;
        qualified = true;
    }
    return qualified;
}

bool remove(int64_t z, int64_t y, int64_t x) {
    int32_t n = searchIndex(z, y, x);
    if (n < 0) return false;
    // The stored point is read before the coordinates are cleared, so its hash entry can be found;
    // m_y = -1 then marks the slot free.
    bunkiTables().at.erase(pointOf(n));
    bunkiTables().version.bump();
    m_y[n] = -1;
    m_x[n] = -1;
    bunkiTables().pool.release(n);
    return true;
}

void remove_rail(int32_t ri) {
    if (!Rail::isValidRef(ri)) return;
    RailPoint s = Rail::startPoint(ri);
    RailPoint e = Rail::endPoint(ri);
    // An end without a switch is skipped, since remove just returns false there.
    remove(s.z, s.y, s.x);
    remove(e.z, e.y, e.x);
}

int32_t searchIndex(int64_t z, int64_t y, int64_t x) {
    // Values outside the stored ranges cannot be in the hash, so they answer -1 without a lookup.
    if (!fitsHeight(z) || y < INT32_MIN || y > INT32_MAX || x < INT32_MIN || x > INT32_MAX) return -1;
    auto it = bunkiTables().at.find(RailPoint{static_cast<int32_t>(z), static_cast<int32_t>(y), static_cast<int32_t>(x)});
    return it == bunkiTables().at.end() ? -1 : it->second;
}

int32_t searchIndexRZYX(const std::vector<int32_t>& zyx) {
    if (zyx.size() < 3) return -1;
    return searchIndex(zyx[0], zyx[1], zyx[2]);
}

std::vector<int32_t> searchIndex(int64_t y, int64_t x) {
    std::vector<int32_t> out;
    // Scans every slot in order, so the result is ascending; isValid skips free slots.
    for (int32_t n = 0; n < size(); ++n) {
        if (isValid(n) && m_y[n] == y && m_x[n] == x) out.push_back(n);
    }
    return out;
}

std::vector<int32_t> searchIndex(const std::vector<int32_t>& yx) {
    if (yx.size() < 2) return {};
    return searchIndex(yx[0], yx[1]);
}

int32_t searchIndex_be(int64_t y, int64_t x, int be) {
    for (int32_t n : searchIndex(y, x)) {
        // be must be 0 or 1 to match anything; any other value gives -1.
        if ((isElevated(n) ? 1 : 0) == be) return n;
    }
    return -1;
}

std::vector<int32_t> searchIndex_myx(int64_t my, int64_t mx) {
    std::vector<int32_t> out;
    for (int32_t n = 0; n < size(); ++n) {
        if (isValid(n) && m_my[n] == my && m_mx[n] == mx) out.push_back(n);
    }
    return out;
}

int32_t getDia(int32_t n, int32_t dt) {
    if (!isValid(n) || dt < 0 || dt >= diaCount()) return -1;
    // Settings lie flat, slot n's block starting at n x diaCount(). With diaCount() = 4, switch
    // 3's setting 2 is byte 3 x 4 + 2 = 14.
    return m_sbaDia[static_cast<size_t>(n) * diaCount() + dt];
}

bool setDia(int32_t n, int32_t dt, int32_t v) {
    if (!isValid(n) || dt < 0 || dt >= diaCount()) return false;
    // Only the low byte of v is kept.
    m_sbaDia[static_cast<size_t>(n) * diaCount() + dt] = static_cast<int8_t>(v);
    return true;
}

// An invalid switch or slot gives -1, whose bit 0 is set, so it reads as not straight.
bool isStraight(int32_t n, int32_t dt) { return (getDia(n, dt) & 1) == 0; }

bool isStraight(int32_t n) { return isStraight(n, railHooks().diaIndex()); }

bool isStraight_rail(int32_t r) {
    if (!Rail::isValidRef(r)) return false;
    RailPoint e = Rail::endPoint(r);
    return isStraight(searchIndex(e.z, e.y, e.x));
}

int32_t getRailConnect(int32_t r) {
    // No successor gives -1 and a single one gives c0. With two, a switch at the end point picks
    // c0 when straight and c1 when diverging; no switch there falls to c1.
    int32_t c0 = Rail::getConnect(r, 0);
    if (c0 < 0) return -1;
    int32_t c1 = Rail::getConnect(r, 1);
    if (c1 < 0) return c0;
    RailPoint e = Rail::endPoint(r);
    int32_t sw = searchIndex(e.z, e.y, e.x);
    if (sw < 0) return c1;
    return isStraight(sw) ? c0 : c1;
}

bool copyDia(int32_t n, std::vector<int8_t>& buf) {
    if (!isValid(n)) return false;
    auto b = m_sbaDia.begin() + static_cast<std::ptrdiff_t>(n) * diaCount();
    // buf ends up exactly diaCount() bytes long.
    buf.assign(b, b + diaCount());
    return true;
}

bool pasteDia(int32_t n, const std::vector<int8_t>& buf) {
    // A buffer copied under a different slot count is refused, since its size must equal
    // diaCount().
    if (!isValid(n) || buf.size() != static_cast<size_t>(diaCount())) return false;
    // Running reads bit 0 only; a clipboard filled from a file may hold more.
    std::transform(buf.begin(), buf.end(), m_sbaDia.begin() + static_cast<std::ptrdiff_t>(n) * diaCount(),
                   [](int8_t b) { return static_cast<int8_t>(b & 1); });
    return true;
}

bool isValid(int32_t n) { return n >= 0 && n < size() && m_y[n] != -1; }
bool isElevated(int32_t n) { return isValid(n) && m_z[n] != 0; }
int32_t size() { return static_cast<int32_t>(m_y.size()); }
int32_t count() { return bunkiTables().pool.count(); }

void init(int32_t m) {
    // reset restores the default limit, so the new limit has to be set after it.
    reset();
    m_max = std::max<int32_t>(0, m);
}

bool resize(int32_t n) {
    if (n < 0) return false;
    resizeArrays(static_cast<size_t>(n));
    afterLoad();
    return true;
}

size_t pointHashSize() { return bunkiTables().at.size(); }

void reset() {
    m_z.clear();
    m_y.clear();
    m_x.clear();
    m_my.clear();
    m_mx.clear();
    m_sbaDia.clear();
    // The cached diaCount is cleared too, so the next call reads the hooks again.
    m_max = kDefaultMax;
    bunkiTables().pool.reset();
    bunkiTables().at.clear();
    bunkiTables().version.bump();
    bunkiTables().diaCount = 0;
}

void afterLoad() {
    // Arrays are cut to the shortest of the five point columns. resizeArrays then fits the
    // settings block to that many slots, padding with 0 or dropping the extra.
    size_t s = std::min({m_z.size(), m_y.size(), m_x.size(), m_my.size(), m_mx.size()});
    resizeArrays(s);
    m_z.resize(s);
    m_y.resize(s);
    m_x.resize(s);
    m_my.resize(s);
    m_mx.resize(s);
    bunkiTables().at.clear();
    for (int32_t n = 0; n < size(); ++n) {
        // Any negative y is normalised to -1, since isValid and the pool test for -1 exactly.
        if (m_y[n] < 0) {
            m_y[n] = -1;
            continue;
        }
        // Ascending visits keep the lowest-numbered switch at a duplicated point and free the
        // rest.
        if (!bunkiTables().at.emplace(pointOf(n), n).second) m_y[n] = -1;
    }
    bunkiTables().pool.rebuild(size(), [](int32_t n) { return m_y[n] != -1; });
    bunkiTables().version.bump();
}

}  // namespace tetsuro::Bunki
