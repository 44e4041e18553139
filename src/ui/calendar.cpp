/*
 * Splits the stored milliseconds into a day count and the milliseconds within that day, then reads
 * the asked field from one of them.
 */
#include "ui/calendar.h"

#include "game/game_clock.h"

namespace tetsuro {

int64_t Calendar::get(int field) const {
    constexpr int64_t msPerDay = 86400000;
    int64_t days = m_i64MS / msPerDay, ms = m_i64MS % msPerDay;
    // Floors a negative time: -1 ms gives day -1 and 86399999 ms, which is 23:59:59.999 of the day
    // before.
    if (ms < 0) ms += msPerDay, --days;
    switch (field) {
        case YEAR:
        case MONTH:
        case DATE: {
            int64_t y = 0;
            int m = 0, d = 0;
            civilFromDays(days, y, m, d);
            return field == YEAR ? y : field == MONTH ? m - 1 : d;
        }
        case HOUR_OF_DAY: return ms / 3600000;
        case MINUTE: return ms / 60000 % 60;
        case SECOND: return ms / 1000 % 60;
        case MILLISECOND: return ms % 1000;
        default: return 0;
    }
}

}  // namespace tetsuro
