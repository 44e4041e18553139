#pragma once
// Calendar: date fields of milliseconds since 1970-01-01 00:00, on the game
// clock's calendar (proleptic Gregorian, no time zone), so every machine
// reads the same date. Times before 1970 count back into 1969.
#include <cstdint>

namespace tetsuro {

class Calendar {
public:
    static constexpr int YEAR = 1, MONTH = 2, DATE = 3, HOUR_OF_DAY = 4, MINUTE = 5, SECOND = 6, MILLISECOND = 7;

    static Calendar getInstance() { return Calendar(); }
    void setTimeInMillis(int64_t ms) { m_i64MS = ms; }
    int64_t getTimeInMillis() const { return m_i64MS; }
    // The year, the month - 1 (0..11), the day, the time fields; 0 for any
    // other field number.
    int64_t get(int field) const;

private:
    int64_t m_i64MS = 0;
};

}  // namespace tetsuro
