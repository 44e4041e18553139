/*
 * Exercises Sub, a set of static helpers whose grid state is set by init and cleared by reset. The
 * fixture resets before and after each test, so one test's grid never reaches the next. After
 * checks of init's derived block counts, the power functions, book value and direction steps, most
 * tests turn coordinates into lists of meshes: the meshes of a point, the nine around a mesh,
 * those along a segment or raster line, and those under a track outline. Two tests compare against
 * brute-force references on pseudo-random input, one checks integer square roots exactly, and the
 * last lists where a 3D segment crosses mesh lines.
 */
#include "support/sub.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "support/int_math.h"
#include "support/int_root.h"
#include "support/vel_jlib_geometry.h"
#include "support/vel_jlib_lines.h"

namespace tetsuro {
namespace {

using Meshes = std::vector<MeshYX>;

class SubTest : public testing::Test {
protected:
    void SetUp() override { Sub::reset(); }
    void TearDown() override { Sub::reset(); }
};

// Gathers meshes into an ordered set of pairs so tests can compare contents regardless of order.
// Repeats collapse, so checking for duplicates needs the original vector's size.
std::set<std::pair<int, int>> asSet(const Meshes& m) {
    std::set<std::pair<int, int>> s;
    for (const MeshYX& e : m) s.insert({e.my, e.mx});
    return s;
}

TEST_F(SubTest, InitDerivesCityBlocks) {
    // With mesh size 100, m_iBM is expected to be 8, and the block counts round up from the first
    // two arguments.
    ASSERT_TRUE(Sub::init(100, 50, 100, 3));
    EXPECT_EQ(Sub::m_iBM, 8);
    EXPECT_EQ(Sub::m_iBY, 13);  // ceil(100 / 8)
    // Columns round up the same way: ceil(50 / 8) = 7.
    EXPECT_EQ(Sub::m_iBX, 7);
    EXPECT_EQ(Sub::getTSP2(), 4);
    // A bad mesh size changes nothing and cannot divide by zero later.
    EXPECT_FALSE(Sub::init(10, 10, 0, 1));
    // The failed call kept the mesh size from the earlier init.
    EXPECT_EQ(Sub::m_iMS, 100);
    ASSERT_TRUE(Sub::init(10, 10, 1000, 1));  // a mesh bigger than a block
    // m_iBM is held at 1 here, so m_iBY equals the 10 rows.
    EXPECT_EQ(Sub::m_iBM, 1);
    EXPECT_EQ(Sub::m_iBY, 10);
}

TEST_F(SubTest, Powers) {
    struct Case {
        int n;
        int64_t p2, p28;
    };
    // pow_2 gives 2^n. pow_2_8 gives 256 * 2^(n / 8) truncated, so it doubles every 8 steps; for
    // example 256 * 2^(1/8) = 279.2 becomes 279. A negative n acts as 0 in both.
    for (Case c : {Case{0, 1, 256}, {1, 2, 279}, {2, 4, 304}, {7, 128, 469}, {8, 256, 512},
                   {9, 512, 558}, {16, 65536, 1024}, {-3, 1, 256}}) {
        EXPECT_EQ(Sub::pow_2(c.n), c.p2) << c.n;
        EXPECT_EQ(Sub::pow_2_8(c.n), c.p28) << c.n;
    }
    // Exponents too large for int64 saturate at INT64_MAX instead of overflowing.
    EXPECT_EQ(Sub::pow_2(70), INT64_MAX);
    EXPECT_EQ(Sub::pow_2_8(1000), INT64_MAX);
    // pow_2f accepts negative exponents and returns the fraction.
    EXPECT_EQ(Sub::pow_2f(-2), 0.25);
    EXPECT_EQ(Sub::pow_2f(10), 1024.0);
    // The rolling-stock price rule built on it doubles every 40 km/h.
    struct Price {
        int kmh;
        int64_t price;
    };
    for (Price p : {Price{100, 140000}, {120, 200000}, {130, 237500}, {200, 800000}}) {
        // Trace for 100 km/h: 100 / 5 = 20 steps, pow_2_8(20) = 1448, and 1448 * 10000 / 256000 =
        // 56 by integer division, times 2500 = 140000. For 200 km/h the steps give 8192, then 320,
        // then 800000.
        EXPECT_EQ(Sub::pow_2_8(p.kmh / 5) * 10000 / 256000 * 2500, p.price) << p.kmh;
    }
}

TEST_F(SubTest, BookValue) {
    struct Case {
        int64_t v, l, m, value;
    };
    // Value falls linearly over l * 12 months and stops at 0, so 1000 after 60 of 120 months is
    // 500. The amount written off is truncated: 13 years and one month leave 1000 - 1000 / 156 =
    // 1000 - 6 = 994. With l = 0 any month past 0 gives 0. The large case needs 10^15 * 100 to fit
    // in 64 bits, and 10^15 - 641025641025641 = 358974358974359.
    for (Case c : {Case{1000, 10, 60, 500}, {1000, 10, 121, 0}, {1000, 10, 120, 0}, {1000, 10, 0, 1000},
                   {1000, 13, 1, 994}, {1000, 0, 0, 1000}, {1000, 0, 1, 0},
                   {1000000000000000, 13, 100, 358974358974359}}) {
        EXPECT_EQ(Sub::getAssets(c.v, c.l, c.m), c.value) << c.v << "," << c.l << "," << c.m;
    }
}

TEST_F(SubTest, DirectionStepsAndLengthUnit) {
    // Direction d steps by (y[d], x[d]). An out-of-range d wraps, so -1 acts as 3 and 4 as 0.
    const int y[] = {0, 1, 0, -1}, x[] = {1, 0, -1, 0};
    for (int d = 0; d < 4; ++d) {
        EXPECT_EQ(Sub::getVY4(d), y[d]);
        EXPECT_EQ(Sub::getVX4(d), x[d]);
    }
    EXPECT_EQ(Sub::getVY4(-1), -1);  // south
    EXPECT_EQ(Sub::getVX4(4), 1);    // east
    EXPECT_EQ(Sub::getLength_um(0, 0, 3, 4), 200000);  // 5.5 -> 5
    // Both lengths are the truncated root times 40000: 5 * 40000 and, from sqrt(49) = 7.5, 7 *
    // 40000.
    EXPECT_EQ(Sub::getLength_um(0, 0, 0, 7), 280000);
}

// ---- Grid ------------------------------------------------------------------

TEST_F(SubTest, RealPointToMeshes) {
    ASSERT_TRUE(Sub::init(10, 10, 100, 1));
    // Coordinates come y first. With mesh size 100, the point (150, 250) lies inside the single
    // mesh (1, 2).
    EXPECT_EQ(Sub::RtoM(150, 250), (Meshes{{1, 2}}));
    // A point on a mesh line belongs to the meshes on both sides, with the higher index listed
    // first. A point on two lines is in four meshes.
    EXPECT_EQ(Sub::RtoM(200, 250), (Meshes{{2, 2}, {1, 2}}));
    EXPECT_EQ(Sub::RtoM(150, 300), (Meshes{{1, 3}, {1, 2}}));
    EXPECT_EQ(Sub::RtoM(200, 300), (Meshes{{2, 3}, {1, 3}, {2, 2}, {1, 2}}));
    // On the map's edge y = 0, only the meshes inside the map are listed.
    EXPECT_EQ(Sub::RtoM(0, 300), (Meshes{{0, 3}, {0, 2}}));
    EXPECT_EQ(Sub::RtoM(-50, 50), (Meshes{{-1, 0}}));  // south of the map, not mesh 0
}

TEST_F(SubTest, NineMeshesAround) {
    ASSERT_TRUE(Sub::init(3, 3, 100, 1));
    // The centre mesh comes first, then its neighbours row by row.
    EXPECT_EQ(Sub::extendMesh9(1, 1),
              (Meshes{{1, 1}, {0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 2}, {2, 0}, {2, 1}, {2, 2}}));
    // At a corner, the neighbours outside the 3 by 3 map are dropped.
    EXPECT_EQ(Sub::extendMesh9(0, 0), (Meshes{{0, 0}, {0, 1}, {1, 0}, {1, 1}}));
    // For a list, each mesh's neighbourhood is added in turn, skipping meshes already present.
    EXPECT_EQ(Sub::extendMesh9(Meshes{{0, 0}, {0, 1}}),
              (Meshes{{0, 0}, {0, 1}, {1, 0}, {1, 1}, {0, 2}, {1, 2}}));
    // A centre outside the map has no neighbours on it either, so nothing is returned.
    EXPECT_TRUE(Sub::extendMesh9(5, 5).empty());
}

TEST_F(SubTest, MeshesAlongARealSegment) {
    ASSERT_TRUE(Sub::init(10, 10, 100, 1));
    // Going east 300 units from x 50 crosses into columns 1, 2 and 3.
    EXPECT_EQ(Sub::getUseMeshLine(50, 50, 50, 350), (Meshes{{0, 0}, {0, 1}, {0, 2}, {0, 3}}));
    // A diagonal through mesh corners steps straight from one diagonal mesh to the next, without
    // the side meshes.
    EXPECT_EQ(Sub::getUseMeshLine(50, 50, 250, 250), (Meshes{{0, 0}, {1, 1}, {2, 2}}));
    // The end point itself is left out.
    EXPECT_EQ(Sub::getUseMeshLine(50, 50, 50, 300), (Meshes{{0, 0}, {0, 1}, {0, 2}}));
    // A zero-length segment covers no mesh.
    EXPECT_TRUE(Sub::getUseMeshLine(50, 50, 50, 50).empty());
    // Running just west of the map touches no mesh of it.
    EXPECT_TRUE(Sub::getUseMeshLine(50, -50, 250, -50).empty());
    // Only the part of the segment inside the map contributes meshes.
    EXPECT_EQ(Sub::getUseMeshLine(50, -150, 50, 150), (Meshes{{0, 0}, {0, 1}}));
}

// The meshes along a segment are found without dividing at each point:
// the same list as the point-by-point formula, for segments of every slope
// and sign, across the map's edges, and for several mesh sizes.
TEST_F(SubTest, MeshesAlongASegmentEqualThePointByPointFormula) {
    // Reference: sample n = max(|dy|, |dx|) points, putting point i at from + d * i / n with
    // truncating 128-bit division. Each point is floored by the mesh size, and meshes off the map
    // and consecutive repeats are dropped. Since i stops before n, the end point is never sampled.
    auto literal = [](int64_t fy, int64_t fx, int64_t ty, int64_t tx) {
        Meshes out;
        const int128_t dy = int128_t{ty} - fy, dx = int128_t{tx} - fx;
        const int128_t n = std::max(dy < 0 ? -dy : dy, dx < 0 ? -dx : dx);
        // Floor division, since C++ division truncates toward zero: fl(-50, 100) is 0 - 1 = -1,
        // not 0.
        auto fl = [](int64_t a, int64_t b) { return a / b - ((a % b != 0) && (a < 0) ? 1 : 0); };
        for (int128_t i = 0; i < n; ++i) {
            const int64_t y = int64_t(fy + dy * i / n), x = int64_t(fx + dx * i / n);
            const MeshYX m{int32_t(fl(y, Sub::m_iMS)), int32_t(fl(x, Sub::m_iMS))};
            if (m.my < 0 || m.my >= Sub::s_iMY || m.mx < 0 || m.mx >= Sub::s_iMX) continue;
            if (!out.empty() && out.back() == m) continue;
            out.push_back(m);
        }
        return out;
    };
    uint64_t s = 12345;
    auto next = [&](int64_t lo, int64_t hi) {
        // A fixed-seed linear congruential generator keeps every run identical. Taking bits from
        // 33 up uses its high bits for the range.
        s = s * 6364136223846793005ull + 1442695040888963407ull;
        return lo + int64_t((s >> 33) % uint64_t(hi - lo + 1));
    };
    for (int32_t ms : {1, 7, 25, 100}) {
        ASSERT_TRUE(Sub::init(12, 12, ms, 1));
        const int64_t side = 12 * int64_t(ms);
        for (int k = 0; k < 3000; ++k) {
            // Ends range from half a map side before the map to half a side past it, so many
            // segments cross or miss the edges.
            const int64_t fy = next(-side / 2, side * 3 / 2), fx = next(-side / 2, side * 3 / 2);
            // Every fourth segment is axis-parallel or diagonal.
            int64_t ty = next(-side / 2, side * 3 / 2), tx = next(-side / 2, side * 3 / 2);
            // Every eighth segment is made horizontal by copying fy. The other multiples of four
            // are made diagonal by setting tx - fx equal to ty - fy.
            if (k % 4 == 0) (k % 8 == 0) ? (void)(ty = fy) : (void)(tx = fx + (ty - fy));
            ASSERT_EQ(Sub::getUseMeshLine(fy, fx, ty, tx), literal(fy, fx, ty, tx))
                << ms << ": " << fy << "," << fx << " -> " << ty << "," << tx;
        }
    }
}

// Integer roots: exact floors and roundings below and above the 2^52 limit
// of the 64-bit path, at perfect squares and their neighbours.
TEST(IntRoot, FloorAndRoundedRootsAreExact) {
    // r must be the floor root: r^2 <= s < (r + 1)^2. Rounding goes up only when s - r^2 > r. For
    // example, s = 30 gives r = 5 with remainder 5, so the result stays 5, while s = 31 has
    // remainder 6 and gives 6.
    auto check = [](uint128_t s) {
        const uint128_t r = isqrtFloor(s);
        ASSERT_LE(r * r, s);
        ASSERT_GT((r + 1) * (r + 1), s);
        ASSERT_EQ(isqrtRound(s), (s - r * r > r) ? r + 1 : r);
    };
    // Roots near edges: 46340 squared sits just below 2^31, 67108864 is 2^26 whose square is the
    // 2^52 limit, and 4294967295 is 2^32 - 1. For r = 0 and 1, offsets that would go below zero
    // are skipped.
    for (uint128_t r : {uint128_t(0), uint128_t(1), uint128_t(3), uint128_t(46340), uint128_t(67108863),
                        uint128_t(67108864), uint128_t(67108865), uint128_t(4294967295u), uint128_t(1) << 40})
        for (int d = -2; d <= 2; ++d)
            if (d >= 0 || r * r >= uint128_t(-d)) check(r * r + uint128_t(int128_t(d)));
    uint64_t x = 5;
    for (int k = 0; k < 20000; ++k) {
        x = x * 6364136223846793005ull + 1442695040888963407ull;
        // Random values shifted down by 0 to 39 bits cover small inputs; the product on the next
        // line reaches about 108 bits, far past 2^52.
        check(uint128_t(x >> (k % 40)));
        check(uint128_t(x) * (x >> 20));
    }
}

TEST_F(SubTest, RasterLineInMeshes) {
    ASSERT_TRUE(Sub::init(20, 20, 100, 1));
    // In mesh coordinates the line includes both ends and moves one mesh at a time, here changing
    // the second coordinate before the first.
    EXPECT_EQ(Sub::getUseMeshLine_m(0, 0, 2, 2),
              (Meshes{{0, 0}, {0, 1}, {1, 1}, {1, 2}, {2, 2}}));
    EXPECT_EQ(Sub::getUseMeshLine_m(3, 3, 3, 0), (Meshes{{3, 3}, {3, 2}, {3, 1}, {3, 0}}));
    // Identical ends give an empty result.
    EXPECT_TRUE(Sub::getUseMeshLine_m(4, 4, 4, 4).empty());
    // Steps outside the map are dropped, so this line starts at row 0.
    EXPECT_EQ(Sub::getUseMeshLine_m(-2, 0, 1, 0), (Meshes{{0, 0}, {1, 0}}));
    const int lines[][4] = {{0, 0, 7, 3}, {10, 2, 1, 15}, {5, 5, 0, 19}, {19, 19, 0, 0}};
    for (const auto& l : lines) {
        Meshes m = Sub::getUseMeshLine_m(l[0], l[1], l[2], l[3]);
        ASSERT_FALSE(m.empty());
        // For lines inside the map, both ends are included and each mesh shares a side with the
        // one before.
        EXPECT_EQ(m.front(), (MeshYX{l[0], l[1]}));
        EXPECT_EQ(m.back(), (MeshYX{l[2], l[3]}));
        for (size_t i = 1; i < m.size(); ++i) {  // 4-connected
            EXPECT_EQ(std::abs(m[i].my - m[i - 1].my) + std::abs(m[i].mx - m[i - 1].mx), 1);
        }
    }
}

TEST_F(SubTest, MeshesAroundATrackPoint) {
    ASSERT_TRUE(Sub::init(10, 10, 100, 1));
    // A zero-length track at a mesh corner touches the four meshes meeting there, starting from
    // the higher indices.
    EXPECT_EQ(Sub::getUseMeshRail(200, 300, 200, 300, 19),
              (Meshes{{2, 3}, {2, 2}, {1, 3}, {1, 2}}));
    // At a mesh centre the outline stays inside one mesh.
    EXPECT_EQ(Sub::getUseMeshRail(250, 250, 250, 250, 19), (Meshes{{2, 2}}));
    // At the map's corner only the mesh on the map remains.
    EXPECT_EQ(Sub::getUseMeshRail(0, 0, 0, 0, 19), (Meshes{{0, 0}}));
}

// With meshes narrower than the track outline the rows between its two long
// edges lie under the track too.
TEST_F(SubTest, TrackMeshesIncludeTheRowsUnderTheTrack) {
    ASSERT_TRUE(Sub::init(100, 100, 10, 1));
    // Lengthened to x 181..819 and 38 wide: y 481..519.
    Meshes m = Sub::getUseMeshRail(500, 200, 500, 800, 19);
    std::set<std::pair<int, int>> want;
    // Rows run from 481 / 10 = 48 to 519 / 10 = 51 and columns from 181 / 10 = 18 to 819 / 10 =
    // 81, interior rows included.
    for (int my = 48; my <= 51; ++my) {
        for (int mx = 18; mx <= 81; ++mx) want.insert({my, mx});
    }
    EXPECT_EQ(asSet(m), want);
    // Equal sizes with equal sets mean the vector has no duplicates.
    EXPECT_EQ(m.size(), want.size());  // no repeats
}

// Every mesh holding a point of the outline is returned, and nothing further
// than one unit from it.
TEST_F(SubTest, TrackMeshesCoverTheOutline) {
    struct Case {
        int ms;
        int64_t fy, fx, ty, tx, len;
    };
    for (Case c : {Case{10, 100, 100, 700, 400, 19}, {7, 55, 555, 333, 111, 19}, {10, 300, 50, 320, 900, -1},
                   {25, 40, 40, 900, 905, 19}}) {
        SCOPED_TRACE(testing::Message() << c.fy << "," << c.fx << " -> " << c.ty << "," << c.tx);
        ASSERT_TRUE(Sub::init(40, 40, c.ms, 1));
        // The outline is rebuilt here as a four-cornered polygon. The segment is lengthened by len
        // along its own direction at both ends, then passed to getPolygon_LineD with len + 19.
        const auto u = VelJLib::getVector_Len(c.ty - c.fy, c.tx - c.fx, c.len);
        const auto o = VelJLib::getPolygon_LineD(c.fy - u[0], c.fx - u[1], c.ty + u[0],
                                                 c.tx + u[1], c.len + 19);
        ASSERT_TRUE(o.has_value());
        const std::vector<int64_t> poly(o->begin(), o->end());
        auto anyInside = [&](int64_t y0, int64_t y1, int64_t x0, int64_t x1) {
            for (int64_t y = y0; y <= y1; ++y) {
                for (int64_t x = x0; x <= x1; ++x) {
                    if (VelJLib::isPointInPolygon(y, x, poly, 0, 4)) return true;
                }
            }
            return false;
        };
        const auto got = asSet(Sub::getUseMeshRail(c.fy, c.fx, c.ty, c.tx, c.len));
        for (int my = 0; my < 40; ++my) {
            for (int mx = 0; mx < 40; ++mx) {
                const int64_t y0 = int64_t{my} * c.ms, x0 = int64_t{mx} * c.ms;
                // holds asks whether some integer point of the mesh lies in the outline, and near
                // asks the same of the mesh grown by one unit on each side.
                const bool holds = anyInside(y0, y0 + c.ms - 1, x0, x0 + c.ms - 1);
                const bool near = anyInside(y0 - 1, y0 + c.ms, x0 - 1, x0 + c.ms);
                const bool in = got.count({my, mx}) > 0;
                // Every mesh that holds part of the outline must be returned, and every returned
                // mesh must at least be near it.
                if (holds) {
                    EXPECT_TRUE(in) << "missing " << my << "," << mx;
                }
                if (in) {
                    EXPECT_TRUE(near) << "stray " << my << "," << mx;
                }
            }
        }
    }
}

// ---- Mesh-line points of a 3D segment --------------------------------------

TEST_F(SubTest, DivisionAtMeshLines) {
    ASSERT_TRUE(Sub::init(10, 10, 100, 1));
    using P = std::vector<PointZYX>;
    struct Case {
        const char* what;
        int64_t fz, fy, fx, tz, ty, tx;
        P want;
    };
    // Each case lists the mesh-line crossings in order from the start, then the end point. The
    // start itself never appears, even when it lies on a line, and a corner appears once.
    // Crossings off the grid and below 0 are kept.
    const Case cases[] = {
        {"east", 0, 50, 50, 0, 50, 350, {{0, 50, 100}, {0, 50, 200}, {0, 50, 300}, {0, 50, 350}}},
        {"south from off the grid", 0, 250, 50, 0, 50, 50, {{0, 200, 50}, {0, 100, 50}, {0, 50, 50}}},
        {"west from off the grid", 0, 50, 250, 0, 50, 50, {{0, 50, 200}, {0, 50, 100}, {0, 50, 50}}},
        {"south from a line", 0, 200, 50, 0, 50, 50, {{0, 100, 50}, {0, 50, 50}}},
        {"along a y line", 0, 100, 50, 0, 100, 250, {{0, 100, 100}, {0, 100, 200}, {0, 100, 250}}},
        {"along an x line", 0, 50, 200, 0, 250, 200, {{0, 100, 200}, {0, 200, 200}, {0, 250, 200}}},
        {"ends on a line", 0, 50, 50, 0, 50, 300, {{0, 50, 100}, {0, 50, 200}, {0, 50, 300}}},
        {"through corners", 0, 50, 50, 0, 250, 250, {{0, 100, 100}, {0, 200, 200}, {0, 250, 250}}},
        {"climbing", 0, 50, 50, 300, 50, 350, {{50, 50, 100}, {150, 50, 200}, {250, 50, 300}, {300, 50, 350}}},
        {"south-west below 0", 0, -50, -50, 0, -250, -150,
         {{0, -100, -75}, {0, -150, -100}, {0, -200, -125}, {0, -250, -150}}},
        {"mixed", 0, 0, 0, 30, 150, 250, {{12, 60, 100}, {20, 100, 166}, {24, 120, 200}, {30, 150, 250}}},
        {"zero length", 5, 50, 50, 7, 50, 50, {{7, 50, 50}}},
        {"inside one mesh", 0, 10, 10, 0, 90, 20, {{0, 90, 20}}},
    };
    // In the mixed case from (0,0,0) to (30,150,250), x = 100 is reached at 0.4 of the way (y 60,
    // z 12). y = 100 is reached at two thirds (x 166.67 truncated to 166, z 20), and x = 200 at
    // 0.8 (y 120, z 24). A zero-length segment returns only its end, carrying tz = 7.
    for (const Case& c : cases) {
        EXPECT_EQ(Sub::divisionMesh(c.fz, c.fy, c.fx, c.tz, c.ty, c.tx), c.want) << c.what;
    }
}

}  // namespace
}  // namespace tetsuro
