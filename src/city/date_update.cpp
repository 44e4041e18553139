/*
 * putDT compares the clock's date with the one FinanceState saved at the last call. It rebuilds
 * the date line on a date change, books day and month changes, and saves the new date.
 */
#include "city/date_update.h"

#include "city/accounting_calendar.h"
#include "city/date_texts.h"
#include "city/finance.h"
#include "game/game_clock.h"
#include "game/game_context.h"

namespace tetsuro {

bool putDT(Finance& f) {
    GameContext& c = f.context();
    FinanceState& s = f.state();
    const GameDateTime t = clockToDateTime(c.clock());
    const int month = t.month + 1;
    const int64_t year = t.gameYear();

    if (t.day != s.beforeDay || month != s.beforeMonth || year != s.beforeYear || s.dateLine.length() == 0)
        s.dateLine = dateLine(t);
    if (t.hour != s.beforeHour) c.requestPaint();

    // A saved day or month of 0 means no earlier call, so the first call books nothing.
    if (s.beforeDay != 0 && t.day != s.beforeDay) bookDayChange(f);
    bool closed = false;
    if (s.beforeMonth != 0 && month != s.beforeMonth) closed = bookMonthChange(f, s.beforeMonth, s.beforeYear);

    s.beforeSecond = t.second;
    s.beforeMinute = t.minute;
    s.beforeHour = t.hour;
    s.beforeDay = t.day;
    s.beforeMonth = month;
    s.beforeYear = year;
    return closed;
}

// beforeMonth is 1-based: year 2, month 1 gives 24.
int64_t getYM(const FinanceState& s) { return s.beforeYear * 12 + s.beforeMonth - 1; }

}  // namespace tetsuro
