/*
 * Indexed searches over the pieces. Most entry points forward to the SearchImpl templates
 * instantiated with Indexed. The end-point searches read index().endsAt and keep only references
 * whose leaving end is at the asked height. A reference packs a piece number with a reversed flag
 * (RailRef), and endZ reads FZ or TZ from that flag. getAllM_Region rasterises each candidate over
 * a mesh rectangle, and getAllDVYX and getRB_* compare plan directions after dividing them by
 * their GCD.
 */
#include "rail/rail_search.h"

#include <algorithm>
#include <cmath>

#include "rail/rail_search_impl.h"
#include "rail/rail_topology.h"
#include "support/vel_jlib_geometry.h"

namespace tetsuro::Rail {

using SearchImpl::Indexed;

namespace {

// A reversed reference leaves from the piece's To end, so its height is TZ; a plain one leaves
// from FZ.
int32_t endZ(int32_t leaving) {
    int32_t n = RailRef::index(leaving);
    return RailRef::isReversed(leaving) ? m_iTZ[n] : m_iFZ[n];
}

// Dividing both parts by their GCD makes parallel directions compare equal: (4, 6) and (2, 3) both
// become (2, 3).
std::array<int64_t, 2> reduced(int64_t y, int64_t x) {
    int64_t g = VelJLib::getGCD(y, x);
    return {y / g, x / g};
}

}  // namespace

std::vector<int32_t> getAll_RZYX(int64_t z, int64_t y, int64_t x) {
    return SearchImpl::allRZYX<Indexed>(z, y, x);
}

std::vector<int32_t> getAll_RYX(int64_t y, int64_t x) { return SearchImpl::allRYX<Indexed>(y, x); }

std::vector<int32_t> getAll_StartEnd(int64_t z, int64_t y, int64_t x) {
    std::vector<int32_t> out;
    // The height filter keeps endsAt's ascending order, which is the order the header gives for
    // getAll_StartEnd.
    for (int32_t ref : index().endsAt(y, x)) {
        if (endZ(ref) == z) out.push_back(ref);
    }
    return out;
}

std::vector<int32_t> getAll_StartEnd(int64_t y, int64_t x) { return index().endsAt(y, x); }

std::vector<int32_t> searchRailEnd(int64_t z, int64_t y, int64_t x) {
    const auto& ends = index().endsAt(y, x);
    std::vector<int32_t> out;
    // Walking endsAt backwards gives descending order, and flip turns each leaving reference into
    // the arriving one.
    for (auto it = ends.rbegin(); it != ends.rend(); ++it) {
        if (endZ(*it) == z) out.push_back(RailRef::flip(*it));
    }
    return out;
}

int32_t searchNext(int32_t r) {
    if (!isValidRef(r)) return -2;
    RailPoint e = endPoint(r);
    int32_t other = -2;
    int found = 0;
    // Counts every reference ending at r's end point and height, r's own included; other records a
    // different piece, flipped so that it arrives at the point.
    for (int32_t ref : index().endsAt(e.y, e.x)) {
        if (endZ(ref) != e.z) continue;
        ++found;
        if (RailRef::index(ref) != RailRef::index(r)) other = RailRef::flip(ref);
    }
    // found 1 means only r ends there (-2); found 2 means exactly one neighbour; 3 or more is a
    // junction (-1).
    if (found <= 1) return -2;
    if (found == 2) return other;
    return -1;
}

int32_t searchIndex(int64_t fz, int64_t fy, int64_t fx, int64_t tz, int64_t ty, int64_t tx) {
    // getAll_RZYX is descending, so the first piece that also contains the second point is the
    // highest-numbered match.
    for (int32_t n : getAll_RZYX(fz, fy, fx)) {
        if (isPointOnLine(n, tz, ty, tx)) return n;
    }
    return -1;
}

int32_t getIndex(int64_t fz, int64_t fy, int64_t fx, int64_t tz, int64_t ty, int64_t tx) {
    int32_t n = searchIndex(fz, fy, fx, tz, ty, tx);
    if (n < 0) return -1;
    auto v = getVectorYX(n);
    // A negative dot product means the piece runs from the second point toward the first. For
    // example, a plan vector of (0, 10) asked from x=5 to x=2 gives 10 * -3 = -30, so reverse(n)
    // is called before n is returned.
    if (v[0] * (ty - fy) + v[1] * (tx - fx) < 0) reverse(n);
    return n;
}

std::vector<int32_t> getAll_Cross(int64_t fy, int64_t fx, int64_t ty, int64_t tx, int64_t lo,
                                  int64_t hi) {
    return SearchImpl::allCross<Indexed>(fy, fx, ty, tx, lo, hi);
}
std::vector<int32_t> getAll_Cross(int64_t fy, int64_t fx, int64_t ty, int64_t tx, bool point) {
    return SearchImpl::allCross<Indexed>(fy, fx, ty, tx, point);
}
std::vector<int32_t> getAll_CrossZYX(int64_t fz, int64_t fy, int64_t fx, int64_t tz, int64_t ty,
                                     int64_t tx) {
    return SearchImpl::allCrossZYX<Indexed>(fz, fy, fx, tz, ty, tx);
}
std::vector<int32_t> getAll_Region(int64_t fy, int64_t fx, int64_t ty, int64_t tx, int64_t lo,
                                   int64_t hi) {
    return SearchImpl::allRegion<Indexed>(fy, fx, ty, tx, lo, hi);
}
std::vector<int32_t> getAllM(int64_t my, int64_t mx, int64_t lo, int64_t hi) {
    return SearchImpl::allM<Indexed>(my, mx, lo, hi);
}
std::vector<int32_t> getAllM(int64_t my, int64_t mx, int be) {
    return SearchImpl::allMBe<Indexed>(my, mx, be);
}
std::vector<int32_t> getAllM_Region(int64_t my0, int64_t mx0, int64_t my1, int64_t mx1, int be) {
    const int64_t ms = Sub::m_iMS;
    // A non-positive mesh size or an inverted rectangle gives an empty result.
    if (ms <= 0 || my0 > my1 || mx0 > mx1) return {};
    // Rounds toward negative infinity for b > 0: floorDiv(-5, 4) = -1 - 1 = -2, where plain
    // division would give -1.
    auto floorDiv = [](int64_t a, int64_t b) { return a / b - ((a % b != 0) && (a < 0) ? 1 : 0); };
    // width turns (row, column) into a row-major place, (r - my0) * width + (c - mx0), the order
    // in which a row-by-row scan visits the meshes.
    const int64_t width = mx1 - mx0 + 1;
    // (row-major place of the first mesh it passes, piece): sorted, the
    // row-by-row scan's order, descending numbers within one mesh.
    std::vector<std::pair<int64_t, int32_t>> found;
    // A crossing the exact test finds lies within the rounding of its circle
    // tests (a unit or two) of both the piece and the mesh's edge: a mesh
    // more than 2 kSlack from the piece's bounding box cannot pass and is
    // skipped without the test.
    constexpr int64_t kSlack = 4;
    // The candidates are the pieces bucketed anywhere in the whole mesh rectangle, converted to
    // real units.
    for (int32_t n : Indexed::rect(Match::Rect{my0 * ms, mx0 * ms, (my1 + 1) * ms, (mx1 + 1) * ms})) {
        if (getElevated(n) != be) continue;
        const int64_t fy = m_iFY[n], fx = m_iFX[n], ty = m_iTY[n], tx = m_iTX[n];
        const int64_t ylo = std::min(fy, ty), yhi = std::max(fy, ty);
        const int64_t xlo = std::min(fx, tx), xhi = std::max(fx, tx);
        // Rows run over the piece's y range widened by one mesh each side and clamped to my0..my1.
        const int64_t r0 = std::max(my0, floorDiv(ylo, ms) - 1), r1 = std::min(my1, floorDiv(yhi, ms) + 1);
        bool hit = false;
        // Rows ascend, and columns ascend within a row, so the first mesh passed has the piece's
        // smallest row-major place; stopping there records each piece at most once.
        for (int64_t r = r0; r <= r1 && !hit; ++r) {
            if ((r + 1) * ms < ylo - 2 * kSlack || r * ms > yhi + 2 * kSlack) continue;
            // The piece's x range over the row's band (one mesh either side
            // covers rounding; the exact test decides).
            double xa = double(fx), xb = double(tx);
            // For a non-horizontal piece, x is interpolated at the row's top and bottom y, clamped
            // to the piece. Example: piece (0,0)-(100,50), ms 10, row 2 gives y 20..30 and x
            // 10..15, so columns 0..2 are tried.
            if (fy != ty) {
                const double ya = std::clamp(double(r * ms), double(ylo), double(yhi));
                const double yb = std::clamp(double((r + 1) * ms), double(ylo), double(yhi));
                xa = double(fx) + (ya - double(fy)) * double(tx - fx) / double(ty - fy);
                xb = double(fx) + (yb - double(fy)) * double(tx - fx) / double(ty - fy);
            }
            const int64_t c0 = std::max(mx0, floorDiv(int64_t(std::floor(std::min(xa, xb))), ms) - 1);
            const int64_t c1 = std::min(mx1, floorDiv(int64_t(std::floor(std::max(xa, xb))), ms) + 1);
            for (int64_t c = c0; c <= c1; ++c) {
                if ((c + 1) * ms < xlo - 2 * kSlack || c * ms > xhi + 2 * kSlack) continue;
                if (Match::passesMeshBe(n, r, c, be)) {
                    found.emplace_back((r - my0) * width + (c - mx0), n);
                    hit = true;
                    break;
                }
            }
        }
    }
    // Sorting by place, then by descending piece number, reproduces the scan's order of first
    // meeting.
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first < b.first : a.second > b.second;
    });
    // unique drops identical (place, piece) pairs.
    found.erase(std::unique(found.begin(), found.end()), found.end());
    std::vector<int32_t> out;
    out.reserve(found.size());
    for (const auto& f : found) out.push_back(f.second);
    return out;
}

std::vector<int32_t> getAllR(int64_t y, int64_t x, int be) {
    return SearchImpl::allRPoint<Indexed>(y, x, be);
}
std::vector<int32_t> getAllR(int64_t fy, int64_t fx, int64_t ty, int64_t tx, int be) {
    return SearchImpl::allRRect<Indexed>(fy, fx, ty, tx, be);
}

std::vector<int64_t> getAllDVYX(int64_t z, int64_t y, int64_t x) {
    std::vector<int64_t> out;
    // A linear search over the stored pairs keeps the directions distinct and in first-seen order.
    auto addDir = [&](int64_t dy, int64_t dx) {
        for (size_t i = 0; i < out.size(); i += 2) {
            if (out[i] == dy && out[i + 1] == dx) return;
        }
        out.push_back(dy);
        out.push_back(dx);
    };
    for (int32_t n : getAll_RZYX(z, y, x)) {
        auto v = getVectorYX(n);
        auto d = reduced(v[0], v[1]);
        // At a piece's start only its own direction leaves; at its end only the opposite one; a
        // point inside the piece yields both.
        if (isStart(n, y, x)) {
            addDir(d[0], d[1]);
        } else if (isEnd(n, y, x)) {
            addDir(-d[0], -d[1]);
        } else {
            addDir(d[0], d[1]);
            addDir(-d[0], -d[1]);
        }
    }
    return out;
}

namespace {

int32_t firstByDirection(const std::vector<int32_t>& pieces, int64_t w, int64_t v) {
    // A zero direction matches nothing.
    if (w == 0 && v == 0) return -1;
    auto want = reduced(w, v);
    for (int32_t n : pieces) {
        auto pv = getVectorYX(n);
        auto d = reduced(pv[0], pv[1]);
        // Pieces are tried in the order given, descending from getAll_RYX / getAll_RZYX; the first
        // parallel or antiparallel one decides the answer.
        if (d == want) return RailRef::make(n, true);
        if (d[0] == -want[0] && d[1] == -want[1]) return n;
    }
    return -1;
}

}  // namespace

int32_t getRB_ryxwv(int64_t y, int64_t x, int64_t w, int64_t v) {
    return firstByDirection(getAll_RYX(y, x), w, v);
}

int32_t getRB_rzyxwv(int64_t z, int64_t y, int64_t x, int64_t w, int64_t v) {
    return firstByDirection(getAll_RZYX(z, y, x), w, v);
}

}  // namespace tetsuro::Rail
