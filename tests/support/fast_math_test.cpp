/*
 * Pins down FastMath's degree-based trigonometry and a few Math helpers. Multiples of 30 and 45
 * degrees must come back as exact constants, however many whole turns are added or removed. Other
 * angles must stay within 1e-15 of the library sine and cosine and flip sign exactly across half a
 * turn, and the inverse functions return degrees. Math's integer square roots add one half, so
 * truncating the result rounds to the nearest root. roundHalfAway must equal llround even where
 * adding 0.5 and flooring would go wrong.
 */
#include "support/fast_math.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tetsuro {
namespace {

// These are compared with EXPECT_EQ, so they must be exactly the doubles FastMath returns for
// these angles.
constexpr double kH2 = 0.70710678118654757;  // sqrt(2)/2
constexpr double kH3 = 0.86602540378443865;  // sqrt(3)/2

// Multiples of 30 and 45 degrees must be exact: callers truncate products
// such as 100 * sin(30) and a plain library sine of pi/6 is 0.49999999999999994.
TEST(FastMath, SpecialAnglesAreExact) {
    struct Case {
        double deg, sin, cos;
    };
    const Case cases[] = {
        {0, 0, 1},        {30, 0.5, kH3},    {45, kH2, kH2},     {60, kH3, 0.5},
        {90, 1, 0},       {120, kH3, -0.5},  {135, kH2, -kH2},   {150, 0.5, -kH3},
        {180, 0, -1},     {210, -0.5, -kH3}, {225, -kH2, -kH2},  {240, -kH3, -0.5},
        {270, -1, 0},     {300, -kH3, 0.5},  {315, -kH2, kH2},   {330, -0.5, kH3},
        {360, 0, 1},      {-30, -0.5, kH3},  {-90, -1, 0},       {390, 0.5, kH3},
        {-720 + 60, kH3, 0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.deg);
        EXPECT_EQ(FastMath::sin(c.deg), c.sin);
        EXPECT_EQ(FastMath::cos(c.deg), c.cos);
    }
    // Truncation shows the exactness: an answer a hair below 0.5 would give 49.
    EXPECT_EQ(static_cast<int>(100 * FastMath::sin(30)), 50);
    EXPECT_EQ(static_cast<int>(100 * FastMath::cos(60)), 50);
    EXPECT_FALSE(std::signbit(FastMath::sin(180)));  // 0, not -0
}

TEST(FastMath, OtherAnglesFollowTheLibraryAndKeepSymmetry) {
    for (double d : {1.0, 10.0, 22.5, 77.7, 89.9, 123.4, 200.5, 359.5, -45.5}) {
        SCOPED_TRACE(d);
        EXPECT_NEAR(FastMath::sin(d), std::sin(d * Math::PI / 180), 1e-15);
        EXPECT_NEAR(FastMath::cos(d), std::cos(d * Math::PI / 180), 1e-15);
    }
    // Exactly half a turn apart (the sums are exact): exactly opposite.
    for (double d : {1.0, 10.0, 22.5, 200.5, 359.5, -45.5, 1000.25}) {
        // Because d + 180 is exact for these d, any mismatch here would come from FastMath itself
        // and not from rounding the argument.
        EXPECT_EQ(FastMath::sin(d + 180), -FastMath::sin(d)) << d;
        EXPECT_EQ(FastMath::cos(d + 180), -FastMath::cos(d)) << d;
    }
    // An infinite angle gives NaN rather than any special-angle value.
    EXPECT_TRUE(std::isnan(FastMath::sin(INFINITY)));
}

TEST(FastMath, ArcFunctionsInDegrees) {
    // Special inputs must map to exact whole degrees, not to values a rounding step away.
    EXPECT_EQ(FastMath::asin(0.5), 30.0);
    EXPECT_EQ(FastMath::asin(-1.0), -90.0);
    EXPECT_EQ(FastMath::acos(0.0), 90.0);
    EXPECT_EQ(FastMath::acos(0.5), 60.0);
    EXPECT_EQ(FastMath::acos(-1.0), 180.0);
    EXPECT_EQ(FastMath::acos(kH2), 45.0);
    EXPECT_NEAR(FastMath::asin(0.3), std::asin(0.3) * 180 / Math::PI, 1e-12);
    EXPECT_NEAR(FastMath::acos(-0.7), std::acos(-0.7) * 180 / Math::PI, 1e-12);
}

// atan2(a, b) takes x first, and converts with pi = 3.14159265.
TEST(FastMath, Atan2TakesXFirstAndTheShortPi) {
    // With x first, atan2(1, 0) is the positive x axis, which is 0 degrees.
    EXPECT_EQ(FastMath::atan2(1, 0), 0.0);
    // The radians are scaled by 180 over the short pi. Because 3.14159265 is below Math::PI, a
    // right angle comes out slightly above 90.
    EXPECT_DOUBLE_EQ(FastMath::atan2(0, 1), 90.0 * Math::PI / 3.14159265);
    EXPECT_GT(FastMath::atan2(0, 1), 90.0);
    EXPECT_LT(FastMath::atan2(0, -1), -90.0);
    // The negative x axis gives about 180; the loose tolerance absorbs the short pi.
    EXPECT_NEAR(FastMath::atan2(-1, 0), 180.0, 1e-6);
}

TEST(Math, IntegerRootsRoundByTruncation) {
    // Integer roots carry an extra 0.5: sqrt(25) is 5.5, so a truncating cast gives the nearest
    // integer root, with 5.48 going down to 5 and 5.57 up to 6.
    EXPECT_EQ(Math::sqrt(int32_t{25}), 5.5);
    EXPECT_EQ(static_cast<int>(Math::sqrt(int32_t{30})), 5);  // 5.48
    EXPECT_EQ(static_cast<int>(Math::sqrt(int32_t{31})), 6);  // 5.57
    EXPECT_EQ(static_cast<int64_t>(Math::sqrt(int64_t{10000000000})), 100000);
    // A negative integer yields only the 0.5, so truncation gives 0.
    EXPECT_EQ(Math::sqrt(int32_t{-4}), 0.5);
    // Floating-point arguments get the plain root with no offset.
    EXPECT_EQ(Math::sqrt(2.25), 1.5);
    EXPECT_EQ(Math::sqrt(2.25f), 1.5f);
}

TEST(Math, RoundingHalfAwayIsTheLibrarysRounding) {
    const double halfBelow = 0.49999999999999994;  // the largest double below 0.5
    const double two52 = 4503599627370496.0;
    // halfBelow must round to 0. Adding 0.5 and flooring gets this wrong, because
    // 0.49999999999999994 + 0.5 rounds to 1. Values near 2^52 probe the point where a double has
    // no fraction bits left.
    const double cases[] = {0.0, -0.0, 0.5, -0.5, 1.5, -1.5, 2.5, -2.5, halfBelow, -halfBelow, 1 - halfBelow / 2,
                            0.5 + 1e-16, 2147483647.5, -2147483648.5, 123456789.49999999, two52 - 0.5, -(two52 - 0.5),
                            two52, -two52, two52 + 2, 1e18, -1e18, 3.0e-300, -7.25, 1234.75};
    for (double v : cases) EXPECT_EQ(Math::roundHalfAway(v), std::llround(v)) << v;
    // And over the fractions a position along a piece gives.
    for (int32_t len : {1, 3, 7, 29, 1000, 12345}) {
        for (int32_t l = 0; l <= len; ++l) {
            for (int32_t d : {-40000, -3, -1, 1, 2, 5, 999, 160001}) {
                // This gives fractions such as thirds and sevenths, along with exact halves. For
                // example d = 1, l = 500, len = 1000 gives 1000.5, which must round away to 1001.
                const double v = 1000.0 + static_cast<double>(d) * l / len;
                ASSERT_EQ(Math::roundHalfAway(v), std::llround(v)) << d << " * " << l << " / " << len;
            }
        }
    }
}

}  // namespace
}  // namespace tetsuro
