/*
 * Checks that text stamps are taken from the last date update rather than the live clock, and that
 * the reusable TimeChars buffer spells each time exactly as the string builders do. The first test
 * moves the clock without a new update and expects the same stamp. The second feeds the same hour,
 * minute, second and millisecond parts to both builders and compares the results.
 */
#include "city/time_texts.h"

#include <gtest/gtest.h>

#include "city/date_texts.h"
#include "city/date_update.h"
#include "finance_fixture.h"

namespace tetsuro::test {
namespace {

// Uploads stamp the game year in four digits; the date is the last putDT's.
TEST(TimeTexts, DateStampsOfTheLastDateUpdateAtTheNewGameClock) {
    FinanceFixture fx;
    fx.dt(kNewGameClock);  // year 1, 1 April, 08:59:59.97
    // The full stamp keeps whole seconds and drops the fraction (59.97 gives 59). The YMDHM stamp
    // also drops the seconds.
    EXPECT_EQ(getDateTime(fx.f.state()).toUtf8(), "00010401085959");
    EXPECT_EQ(getYMDHM(fx.f.state()).toUtf8(), "000104010859");
    fx.la(LA_CLOCK) = kNewGameClock + kTicksPerDay;  // not yet updated: the stamp stays
    EXPECT_EQ(getYMDHM(fx.f.state()).toUtf8(), "000104010859");
}

TEST(TimeTexts, TimeCharsMatchTheTimeStringsAndTheClockText) {
    // One buffer is reused for every case, so each view must show only what the latest fill wrote.
    TimeChars c;
    const struct {
        int h, m, s, ms, parts;
    } cases[] = {{8, 5, 0, 0, 2}, {23, 59, 59, 0, 3}, {0, 0, 7, 999, 4}, {12, 30, 1, 50, 4}};
    for (const auto& k : cases) {
        J_String expect;
        if (k.parts == 2) createTimeChars(c, k.h, k.m), expect = createTimeString(k.h, k.m);
        if (k.parts == 3) createTimeChars(c, k.h, k.m, k.s), expect = createTimeString(k.h, k.m, k.s);
        if (k.parts == 4) createTimeChars(c, k.h, k.m, k.s, k.ms), expect = createTimeString(k.h, k.m, k.s, k.ms);
        const std::u16string_view v = c.view();
        EXPECT_EQ(std::string(v.begin(), v.end()), expect.toUtf8()) << k.h << ":" << k.m;
    }
    EXPECT_EQ(getTimeString(kNewGameClock).toUtf8(), "08:59");
    // A clock one step below zero wraps to the previous day's last minute.
    EXPECT_EQ(getTimeString(-1).toUtf8(), "23:59");
}

}  // namespace
}  // namespace tetsuro::test
