/*
 * Formats clock and date texts: getTimeString through snprintf from the game clock,
 * createTimeChars digit by digit into a fixed buffer with no allocation, and the date stamps from
 * the last date held in FinanceState.
 */
#include "city/time_texts.h"

#include <cstdio>

#include "game/game_clock.h"

namespace tetsuro {

namespace {

J_String ascii(const char* s) { return J_String(s); }

void put2(TimeChars& out, int v) {
    // Wraps any value into 0..99, negatives too: -5 gives 95 and 123 gives 23, so exactly two
    // digits go out and "hh:mm:ss.t" fits the ten characters.
    v = ((v % 100) + 100) % 100;
    out.c[size_t(out.n++)] = char16_t(u'0' + v / 10);
    out.c[size_t(out.n++)] = char16_t(u'0' + v % 10);
}

}  // namespace

J_String getTimeString(int64_t ticks) {
    const GameDateTime t = clockToDateTime(ticks);
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d:%02d", t.hour, t.minute);
    return ascii(buf);
}

void createTimeChars(TimeChars& out, int h, int m) {
    out.n = 0;
    put2(out, h);
    out.c[size_t(out.n++)] = u':';
    put2(out, m);
}

void createTimeChars(TimeChars& out, int h, int m, int s) {
    createTimeChars(out, h, m);
    out.c[size_t(out.n++)] = u':';
    put2(out, s);
}

void createTimeChars(TimeChars& out, int h, int m, int s, int ms) {
    createTimeChars(out, h, m, s);
    out.c[size_t(out.n++)] = u'.';
    // Only the tenths digit is written: 1234 ms gives 2, and -150 wraps to 9.
    out.c[size_t(out.n++)] = char16_t(u'0' + ((ms / 100) % 10 + 10) % 10);
}

J_String getDateTime(const FinanceState& s) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%04lld%02d%02d%02d%02d%02d", static_cast<long long>(s.beforeYear), s.beforeMonth,
                  s.beforeDay, s.beforeHour, s.beforeMinute, s.beforeSecond);
    return ascii(buf);
}

J_String getYMDHM(const FinanceState& s) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%04lld%02d%02d%02d%02d", static_cast<long long>(s.beforeYear), s.beforeMonth,
                  s.beforeDay, s.beforeHour, s.beforeMinute);
    return ascii(buf);
}

}  // namespace tetsuro
