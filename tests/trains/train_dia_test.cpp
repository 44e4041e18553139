// Train timetable records: arrivals and departures, loop closure, the
// queries travelers use, and the station index against the literal scans.
#include "trains/train_dia.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <random>
#include <vector>

#include "support/shift_jis.h"
#include "support/sub.h"
#include "trains/dia_clipboards.h"
#include "trains/dia_connect.h"
#include "trains/dia_rules.h"
#include "trains/platform_store.h"
#include "trains/station_store.h"
#include "trains/train_cars.h"
#include "trains/train_spec.h"
#include "trains/train_store.h"
#include "train_fixture.h"

namespace tetsuro::testing {

namespace {

// kMin counts the ticks in a minute as these tests use them: 60 * kMin is 1:00, and 1430 * kMin is
// 23:50.
constexpr int32_t kDay = Train::kDiaDayTicks;
constexpr int32_t kMin = 3600;

// Trains with records, platforms p belonging to station p / 2 (set straight
// into the platform table: no track needed for the records).
class TrainDiaTest : public ::testing::Test {
protected:
    void SetUp() override {
        Train::reset();
        TrainSpec::reset();
        addTestTrainType(u8"試験車", 100, 200);
        // The last argument sets how many entries each train's record holds: 64 here, 8 in the
        // full-record test, and fill and copy stride by m_diamax.
        Train::setTimeScale(Train::m_timesc, Train::s_iTSDenominator, 64);
        PlatformStore::reset();
        // Platform p belongs to station p / 2: platforms 0 and 1 are station 0, platform 2 is
        // station 1, and platform 4 is station 2.
        platforms(64);
    }
    void TearDown() override {
        Train::reset();
        TrainSpec::reset();
        PlatformStore::reset();
        // Puts the record length back to 2048 for the other suites.
        Train::setTimeScale(Train::m_timesc, Train::s_iTSDenominator, 2048);
    }
    static void platforms(int32_t n) {
        Form::m_st.resize(size_t(n));
        for (int32_t p = 0; p < n; ++p) Form::m_st[size_t(p)] = int16_t(p / 2);
        // The platform table was written directly, so the connection index is told that everything
        // changed.
        DiaConnect::touchAll();
    }
    // A placed train (placement marks the index exactly like this).
    static int32_t train(int32_t tn) {
        const int32_t ti = Train::add(tn, 0, 1, 24000);
        // kNoPlatform marks the train as placed. The touch makes the index see the change, as
        // unplace does for kNotPlaced.
        Train::m_NF[size_t(ti)] = Train::kNoPlatform;
        DiaConnect::touch(ti);
        return ti;
    }
    static void unplace(int32_t ti) {
        Train::m_NF[size_t(ti)] = Train::kNotPlaced;
        DiaConnect::touch(ti);
    }
    static void stop(int32_t ti, int32_t fi, int32_t ar, int32_t le) {
        Train::arrive(ti, ar, fi);
        Train::leave(ti, le);
    }
    // Shuttles between platforms a and b for `days` days: a at 1:00-1:10,
    // b at 2:00-2:10. Closes its loop on the second departure from b.
    static void shuttle(int32_t ti, int32_t a, int32_t b, int32_t days = 2, int32_t shift = 0) {
        // With days = 2, the second departure from b repeats the first at the same time of day,
        // and that closes the loop.
        for (int32_t d = 0; d < days; ++d) {
            stop(ti, a, d * kDay + 60 * kMin + shift, d * kDay + 70 * kMin + shift);
            stop(ti, b, d * kDay + 120 * kMin + shift, d * kDay + 130 * kMin + shift);
        }
    }
    static std::vector<int32_t> fos(int32_t ti, int32_t n) {
        std::vector<int32_t> v;
        for (int32_t i = 0; i < n; ++i) v.push_back(Train::getDiaFo(ti, i));
        return v;
    }
};

// After one day it is still a test run. The second day closes the loop as B, A, B: entry 2 is the
// closing copy of entry 0, the size is 2, and -1 ends the leave column. The train waits at B,
// entry 0.
TEST_F(TrainDiaTest, ShuttleClosesItsLoopAndChecksEveryLaterArrival) {
    const int32_t ti = train(1);
    const int32_t A = 0, B = 2;
    shuttle(ti, A, B, 1);
    EXPECT_TRUE(Train::isTestRun(ti));
    stop(ti, A, kDay + 60 * kMin, kDay + 70 * kMin);
    EXPECT_TRUE(Train::isTestRun(ti)) << "leaving A again is not yet a pass from the same platform";
    stop(ti, B, kDay + 120 * kMin, kDay + 130 * kMin);
    ASSERT_TRUE(Train::isService(ti));
    EXPECT_EQ(fos(ti, 3), (std::vector<int32_t>{B, A, B}));
    EXPECT_EQ(Train::getDiaSize(ti), 2);
    EXPECT_EQ(Train::getDiaLe(ti, 2), -1);
    EXPECT_EQ(Train::getDiaLe(ti, 3), -1);
    EXPECT_EQ(Train::getDiaAr(ti, 0), kDay + 120 * kMin) << "the latest arrival at B";
    EXPECT_EQ(Train::m_DiaIdx[0], 0);
    EXPECT_EQ(Train::getRotationDay(ti), 1);
    // The next day repeats: A is compared with entry 1, B with entry 0.
    EXPECT_TRUE(Train::arrive(ti, 2 * kDay + 60 * kMin, A));
    EXPECT_EQ(Train::m_DiaIdx[0], 1);
    EXPECT_EQ(Train::getStartStation(ti), Form::getSt(B));
    Train::leave(ti, 2 * kDay + 75 * kMin);  // in service: nothing recorded
    EXPECT_EQ(Train::getDiaLe(ti, 1), kDay + 70 * kMin);
    // Arriving at B brings the index back to 0. The start entry is the one before it, which wraps
    // to entry 1.
    EXPECT_TRUE(Train::arrive(ti, 2 * kDay + 120 * kMin, B));
    EXPECT_EQ(Train::m_DiaIdx[0], 0);
    EXPECT_TRUE(Train::isService(ti));
    EXPECT_EQ(Train::getStartDiaIdx(ti), 1) << "wraps to the loop's last entry";
}

TEST_F(TrainDiaTest, AMismatchRevertsToATestRunStartingWithThatArrival) {
    const int32_t A = 0, B = 2, C = 4;
    struct Case {
        const char* what;
        int32_t fi, ar;
    };
    // Each case runs on a fresh Train::reset, so the shuttle is train index 0. The first case uses
    // a platform off the loop, and the other two miss A's 1:00 by a single tick.
    for (const Case& c :
         {Case{"another platform", C, 3 * kDay + 60 * kMin}, Case{"one tick late", A, 3 * kDay + 60 * kMin + 1},
          Case{"one tick early", A, 3 * kDay + 60 * kMin - 1}}) {
        Train::reset();
        const int32_t ti = train(1);
        shuttle(ti, A, B);
        ASSERT_TRUE(Train::isService(ti));
        // The arrival is still accepted, but the record starts over with it as entry 0. Entry 1 is
        // empty (-2), the size is 0, and stations 0 and 1 no longer connect.
        EXPECT_TRUE(Train::arrive(ti, c.ar, c.fi)) << c.what;
        EXPECT_TRUE(Train::isTestRun(ti)) << c.what;
        EXPECT_EQ(Train::m_DiaIdx[0], 0) << c.what;
        EXPECT_EQ(Train::getDiaFo(ti, 0), c.fi) << c.what;
        EXPECT_EQ(Train::getDiaAr(ti, 0), c.ar) << c.what;
        EXPECT_EQ(Train::getDiaLe(ti, 1), -2) << c.what;
        EXPECT_EQ(Train::getDiaSize(ti), 0) << c.what;
        EXPECT_FALSE(Train::isConnect(0, 1)) << c.what;
    }
}

TEST_F(TrainDiaTest, TheWeekWrapStillComparesByTimeOfDay) {
    const int32_t ti = train(1);
    const int32_t A = 0, B = 2;
    const int32_t sun = 6 * kDay;
    // Sunday A 23:50-23:59, Monday B 00:05-00:10, then the same a day later.
    stop(ti, A, sun + 1430 * kMin, sun + 1439 * kMin);
    stop(ti, B, 5 * kMin, 10 * kMin);
    // Monday's departure is stored a whole week on, so the loop's times still increase across the
    // wrap.
    EXPECT_EQ(Train::getDiaLe(ti, 1), Train::kDiaWeekTicks + 10 * kMin) << "counted past the week's end";
    stop(ti, A, 1430 * kMin, 1439 * kMin);
    stop(ti, B, kDay + 5 * kMin, kDay + 10 * kMin);
    ASSERT_TRUE(Train::isService(ti));
    EXPECT_EQ(Train::getDiaSize(ti), 2);
    EXPECT_EQ(Train::getRotationDay(ti), 1);
    // Monday 23:50 at A matches Sunday's 23:50 by time of day, so service goes on.
    EXPECT_TRUE(Train::arrive(ti, kDay + 1430 * kMin, A));
    EXPECT_TRUE(Train::isService(ti));
}

TEST_F(TrainDiaTest, AFullRecordStartsOverWithoutAStaleLoop) {
    // Eight entries per train: 7 stops fit and the 8th arrival overflows.
    Train::setTimeScale(Train::m_timesc, Train::s_iTSDenominator, 8);
    const int32_t ti = train(1);
    // Leaving empty records nothing.
    Train::leave(ti, 500);
    EXPECT_EQ(Train::getDiaLe(ti, 0), -2);
    EXPECT_EQ(Train::m_DiaIdx[0], -1);
    int32_t i = 0;
    for (; i < 7; ++i) {
        EXPECT_TRUE(Train::arrive(ti, i * 1000, i % 2)) << i;
        // Adding i to each leave time means no departure repeats an earlier time of day, so no
        // loop ever closes.
        Train::leave(ti, i * 1000 + 500 + i);  // never the same time of day
    }
    EXPECT_EQ(Train::m_DiaIdx[0], 6);
    // The overflowing arrival is refused, yet the record restarts with it as entry 0. Every leave
    // slot is cleared, so no closed loop from before survives.
    EXPECT_FALSE(Train::arrive(ti, i * 1000, 4));
    EXPECT_EQ(Train::m_DiaIdx[0], 0);
    EXPECT_EQ(Train::getDiaFo(ti, 0), 4);
    EXPECT_EQ(Train::getDiaAr(ti, 0), i * 1000);
    for (int32_t k = 0; k < 8; ++k) EXPECT_EQ(Train::getDiaLe(ti, k), -2) << k;
    EXPECT_TRUE(Train::isTestRun(ti));
    EXPECT_TRUE(Train::arrive(ti, i * 1000 + 900, 1));
    EXPECT_TRUE(Train::isTestRun(ti));
}

TEST_F(TrainDiaTest, IsConnectNeedsALoopInServiceOnAPlacedTrain) {
    const int32_t ti = train(1);
    shuttle(ti, 0, 2, 1);
    stop(ti, 0, kDay + 60 * kMin, kDay + 70 * kMin);
    // B is left at 1:25 instead of 1:10, so the second day does not repeat the first and the train
    // stays on a test run.
    stop(ti, 2, kDay + 120 * kMin,
         kDay + 125 * kMin);  // not the time of day it left before
    EXPECT_TRUE(Train::isTestRun(ti));
    EXPECT_FALSE(Train::isConnect(ti, 0, 1));
    EXPECT_FALSE(Train::isConnect(0, 1)) << "calls at both, but on a test run";
    Train::clearDia(ti);
    // clearDia first, so the full two-day shuttle closes a loop on an empty record.
    shuttle(ti, 0, 2);
    EXPECT_TRUE(Train::isConnect(ti, 0, 1));
    // The connection holds both ways, never from a station to itself, and not to station 2, where
    // the train never calls. Taking the train off ends it.
    EXPECT_TRUE(Train::isConnect(0, 1));
    EXPECT_TRUE(Train::isConnect(1, 0));
    EXPECT_FALSE(Train::isConnect(0, 0));
    EXPECT_FALSE(Train::isConnect(0, 2));
    unplace(ti);
    EXPECT_FALSE(Train::isConnect(0, 1));
}

TEST_F(TrainDiaTest, SearchArriveCountsFromTheLastStop) {
    const int32_t ti = train(1);
    shuttle(ti, 0, 2);  // waits at B (entry 0), A next
    const int64_t T = 1'000'000'000;
    // With the last stop, at B at 2:00, put at tick T, A's 1:00 lies 23 hours on, and B again lies
    // a full day on.
    Train::m_lLastMS[0] = T;
    EXPECT_EQ(Train::searchArrive(ti, 1, 0), T + kDay - 60 * kMin) << "B 2:00 -> A 1:00 the next day";
    EXPECT_EQ(Train::searchArrive(ti, 0, 1), T + kDay) << "A then B again after a full rotation";
    // The train calls at no platform of station 5, so the search returns 0.
    EXPECT_EQ(Train::searchArrive(ti, 0, 5), 0);
    // Moving: the stop at B is behind it, and the search ends when it comes
    // back to the current entry.
    Train::m_SP[0] = 10;
    // A moving train has left B behind, so it cannot reach A from B on this rotation. From A it
    // still reaches B after a full day.
    EXPECT_EQ(Train::searchArrive(ti, 1, 0), 0);
    EXPECT_EQ(Train::searchArrive(ti, 0, 1), T + kDay);
}

TEST_F(TrainDiaTest, SearchFirstArrivePrefersTheEarliestThenTheHighestNumber) {
    const int32_t t0 = train(1), t1 = train(2), t2 = train(3);
    shuttle(t0, 0, 2);
    shuttle(t1, 0, 2);
    shuttle(t2, 0, 2);
    // Three identical shuttles: t0 and t1 arrive at the same tick, and t2 one tick later. The tie
    // goes to the higher number, t1, in both the indexed search and the scan.
    for (int32_t ti : {t0, t1}) Train::m_lLastMS[size_t(ti)] = 0;
    Train::m_lLastMS[size_t(t2)] = 1;  // one tick later
    EXPECT_EQ(Train::searchFirstArrive(1, 0), t1);
    EXPECT_EQ(Train::searchFirstArriveScan(1, 0), t1);
    // Moving t0 one tick earlier makes it the earliest. No train calls at station 3, so that
    // search returns -1.
    Train::m_lLastMS[size_t(t0)] = -1;
    EXPECT_EQ(Train::searchFirstArrive(1, 0), t0);
    EXPECT_EQ(Train::searchFirstArrive(1, 3), -1);
}

TEST_F(TrainDiaTest, AFreedPlatformClearsTheRecordsThatUseIt) {
    const int32_t t0 = train(1), t1 = train(2), t2 = train(3);
    shuttle(t0, 0, 2);
    shuttle(t1, 4, 6);
    stop(t2, 3, 1000, 2000);  // test run through it
    ASSERT_TRUE(Train::isConnect(0, 1));
    // Only records that stop at platform 2 are cleared. t0 drops back to a test run with no
    // current entry, and t1, on platforms 4 and 6, keeps its service. Test runs are cleared too,
    // as t2 on platform 3 shows.
    Train::clearDiaUsingPlatform(2);
    EXPECT_TRUE(Train::isTestRun(t0));
    EXPECT_EQ(Train::m_DiaIdx[size_t(t0)], -1);
    EXPECT_FALSE(Train::isConnect(0, 1));
    EXPECT_TRUE(Train::isService(t1));
    Train::clearDiaUsingPlatform(3);
    EXPECT_EQ(Train::m_DiaIdx[size_t(t2)], -1);
}

// Real stations and platforms: a yard never connects, a platform removed
// and made again in the same record is no train's stop, and the platform
// clipboard carries sanitised rules.
TEST_F(TrainDiaTest, PlatformsOfRealStations) {
    Sub::reset();
    Sub::init(256, 256, 100, 1);
    Sub::s_sbDiaUnit = 30;  // as MainCanvas::setDiaUnit(30) leaves it
    DiaClipboards clip;
    // The clipboard fits only after renew.
    EXPECT_FALSE(clip.fits());
    clip.renew();
    EXPECT_TRUE(clip.fits());
    Station::reset();
    PlatformStore::reset();
    const int32_t s0 = Station::add(false, 10, 10), s1 = Station::add(false, 40, 40), yard = Station::add(true, 80, 80);
    ASSERT_TRUE(Station::isYard(yard));
    const int32_t f0 = Form::add(s0), f1 = Form::add(s1), fy = Form::add(yard);
    ASSERT_GE(std::min({f0, f1, fy}), 0);
    const int32_t t0 = train(1), t1 = train(2);
    shuttle(t0, f0, f1);
    shuttle(t1, f0, fy);
    EXPECT_TRUE(Train::isConnect(s0, s1));
    // The only train between s0 and the yard is in service, yet the index, the scan and the
    // per-train query all refuse the yard.
    EXPECT_FALSE(Train::isConnect(s0, yard));
    EXPECT_FALSE(Train::isConnectScan(s0, yard));
    EXPECT_FALSE(Train::isConnect(t1, s0, yard));

    Form::remove(f1);
    // Removing f1 and adding a platform to s0 hands back the same index, so t0's loop through f1
    // must drop to a test run. t1 does not use f1 and stays in service.
    EXPECT_EQ(Form::add(s0), f1) << "the record is reused";
    EXPECT_TRUE(Train::isTestRun(t0));
    EXPECT_FALSE(Train::isConnect(s0, s1));
    EXPECT_TRUE(Train::isService(t1));

    EXPECT_EQ(clip.platform, std::vector<int8_t>(48, 0));
    EXPECT_EQ(clip.sw, std::vector<int8_t>(48, 0));
    EXPECT_EQ(Form::m_DD[size_t(f0)], Dia::defaultPlatformRules(48, 30));
    clip.platform[0] = int8_t(0x7F);  // a byte from a file
    clip.platform[1] = int8_t(34);
    // Paste rewrites 0x7F as kStop10s and keeps 34. A pattern of the wrong length is refused, and
    // so is a platform index that does not exist.
    EXPECT_TRUE(Form::pasteDia(f0, clip.platform));
    std::vector<int8_t> back;
    EXPECT_TRUE(Form::copyDia(f0, back));
    EXPECT_EQ(back[0], Dia::kStop10s);
    EXPECT_EQ(back[1], 34);
    EXPECT_FALSE(Form::pasteDia(f0, std::vector<int8_t>(47, 0))) << "another day length";
    EXPECT_FALSE(Form::copyDia(99, back));
    Station::reset();
    Sub::reset();
}

// Random closed loops, test runs and trains off the track, compared with
// the literal scans before and after random changes. Some trains are copies
// of others, so that two arrive at the same tick (the higher number wins).
TEST_F(TrainDiaTest, IndexedQueriesEqualTheLiteralScans) {
    constexpr int32_t kPlatforms = 60, kTrains = 80;
    // 60 platforms make stations 0 to 29. The queries pick up to 31, so stations 30 and 31 have no
    // platforms and must never connect.
    platforms(kPlatforms);
    std::mt19937 rng(7);
    auto pick = [&](int32_t n) { return int32_t(rng() % uint32_t(n)); };
    std::vector<int32_t> tis;
    for (int32_t tn = 0; tn < kTrains; ++tn) tis.push_back(train(tn));
    // Writes a closed loop straight into the arrays: n stops between 1 and 12 with rising times, a
    // closing copy of entry 0 at n, and -1 leave marks at n and n + 1. That leaves n + 1 well
    // inside the 64 entries.
    auto fill = [&](int32_t ti) {
        Train::clearDia(ti);
        const size_t at = size_t(ti) * size_t(Train::m_diamax);
        const int32_t n = 1 + pick(12);
        int32_t t = pick(kDay);
        for (int32_t k = 0; k < n; ++k) {
            Train::m_aDiaFo[at + size_t(k)] = int16_t(pick(kPlatforms));
            Train::m_aDiaAr[at + size_t(k)] = t;
            t += 1 + pick(3 * kMin);
            Train::m_aDiaLe[at + size_t(k)] = t;
            t += 1 + pick(60 * kMin);
        }
        Train::m_aDiaFo[at + size_t(n)] = Train::m_aDiaFo[at];
        Train::m_aDiaAr[at + size_t(n)] = Train::m_aDiaAr[at];
        Train::m_aDiaLe[at + size_t(n)] = Train::m_aDiaLe[at + size_t(n) + 1] = -1;
        Train::m_DiaIdx[size_t(ti)] = int16_t(pick(n));
        Train::m_lLastMS[size_t(ti)] = 1 + pick(1000);
        Train::m_SP[size_t(ti)] = pick(2);
        // One in four becomes a test run: every entry after the current one is cleared to platform
        // -1 and times -2.
        if (pick(4) == 0) {  // a test run: nothing recorded after the current entry
            for (int32_t k = Train::m_DiaIdx[size_t(ti)] + 1; k <= n + 1; ++k) {
                Train::m_aDiaFo[at + size_t(k)] = -1;
                Train::m_aDiaAr[at + size_t(k)] = Train::m_aDiaLe[at + size_t(k)] = -2;
            }
        }
        // The arrays were written directly, so the index must be told; without the touch, the
        // indexed queries would answer from the old record.
        DiaConnect::touch(ti);
    };
    // Copies the whole record, the current entry, the last stop time and the speed, so two trains
    // arrive at exactly the same tick.
    auto copy = [&](int32_t from, int32_t to) {
        const size_t n = size_t(Train::m_diamax);
        for (size_t k = 0; k < n; ++k) {
            Train::m_aDiaFo[size_t(to) * n + k] = Train::m_aDiaFo[size_t(from) * n + k];
            Train::m_aDiaAr[size_t(to) * n + k] = Train::m_aDiaAr[size_t(from) * n + k];
            Train::m_aDiaLe[size_t(to) * n + k] = Train::m_aDiaLe[size_t(from) * n + k];
        }
        Train::m_DiaIdx[size_t(to)] = Train::m_DiaIdx[size_t(from)];
        Train::m_lLastMS[size_t(to)] = Train::m_lLastMS[size_t(from)];
        Train::m_SP[size_t(to)] = Train::m_SP[size_t(from)];
        DiaConnect::touch(to);
    };
    for (int32_t ti : tis) fill(ti);
    // The 20 copies pick their source and target at random, and the two may be the same train.
    for (int c = 0; c < 20; ++c) copy(tis[size_t(pick(kTrains))], tis[size_t(pick(kTrains))]);
    int ties = 0;
    std::vector<int32_t> scratch;
    auto compare = [&](int round) {
        // Each query checks every indexed answer against its scan: connection, first arrival, each
        // train's arrival, and whether each train is the first.
        for (int q = 0; q < 3000; ++q) {
            const int32_t a = pick(kPlatforms / 2 + 2), b = pick(kPlatforms / 2 + 2);
            ASSERT_EQ(Train::isConnect(a, b), Train::isConnectScan(a, b)) << round << " " << a << " " << b;
            const int32_t first = Train::searchFirstArriveScan(a, b);
            ASSERT_EQ(Train::searchFirstArrive(a, b), first) << round << " " << a << " " << b;
            for (int32_t ti : tis)
                ASSERT_EQ(Train::searchArriveIndexed(ti, a, b), Train::searchArrive(ti, a, b))
                    << round << " " << a << " " << b << " train " << ti;
            // Whether a given train is the first: every train calling at both.
            for (int32_t ti : Train::isConnect(a, b) ? tis : std::vector<int32_t>{}) {
                const bool is = Train::isFirstArrive(ti, a, b, scratch);
                ASSERT_EQ(is, ti == first) << round << " " << a << " " << b << " train " << ti;
                // Counts the cases where a lower-numbered train arrives at the same tick as the
                // first and loses the tie. The final check needs at least one.
                if (!is && ti < first &&
                    Train::searchArrive(ti, a, b) == Train::searchArrive(first, a, b))
                    ++ties;
            }
        }
    };
    compare(0);
    int hits = 0;
    for (int round = 1; round <= 20; ++round) {
        for (int c = 0; c < 10; ++c) {
            const int32_t ti = tis[size_t(pick(kTrains))];
            // Each change clears a record, takes a train off, refills a loop, or lands an arrival
            // at a random platform. Half of the trains left off are placed again.
            switch (pick(4)) {
                case 0:
                    Train::clearDia(ti);
                    break;
                case 1:
                    unplace(ti);
                    break;
                case 2:
                    fill(ti);
                    break;
                default:
                    Train::arrive(ti, pick(kDay), pick(kPlatforms));
                    break;
            }
            if (!Train::isPlaced(ti) && pick(2) == 0) {
                Train::m_NF[size_t(ti)] = Train::kNoPlatform;
                DiaConnect::touch(ti);
            }
        }
        // Counts, by scan, how often neighbouring stations connect, so the test fails if the
        // random layout leaves too little to compare.
        for (int32_t a = 0; a < 10; ++a) hits += Train::isConnectScan(a, a + 1) ? 1 : 0;
        compare(round);
    }
    EXPECT_GT(hits, 20) << "the layout should connect stations often enough to test something";
    EXPECT_GT(ties, 0) << "the copies should arrive together somewhere";
}

}  // namespace

}  // namespace tetsuro::testing
