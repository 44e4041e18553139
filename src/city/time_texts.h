#pragma once
// Time texts beside the date line: the clock as "hh:mm", the time line's
// characters without allocating (the panels redraw them every frame), and
// the compact date stamps of the last date update that uploads carry.
#include <array>
#include <cstdint>
#include <string_view>

#include "city/finance_state.h"
#include "support/j_string.h"

namespace tetsuro {

// The time of day of a clock value as "hh:mm" (negative clocks count back
// from midnight of the day before).
J_String getTimeString(int64_t ticks);

// Room for the longest time text, "hh:mm:ss.t".
struct TimeChars {
    std::array<char16_t, 10> c{};
    int n = 0;
    std::u16string_view view() const { return {c.data(), size_t(n)}; }
};
// The same texts as createTimeString, as characters in a fixed buffer.
void createTimeChars(TimeChars& out, int h, int m);
void createTimeChars(TimeChars& out, int h, int m, int s);
void createTimeChars(TimeChars& out, int h, int m, int s, int ms);

// The date of the last putDT as YYYYMMDDhhmmss and YYYYMMDDhhmm, the game
// year in four digits ("0001" in the first year).
J_String getDateTime(const FinanceState& s);
J_String getYMDHM(const FinanceState& s);

}  // namespace tetsuro
