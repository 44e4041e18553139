/*
 * Books the calendar's period changes into Finance. putDT calls bookDayChange when the day moves
 * and bookMonthChange when the month moves. The month step depreciates assets, takes month-end
 * snapshots, rolls counters and charges interest. It calls closeBusinessYear when month 3 ends and
 * payTaxDue when month 5 ends. rollCounters shifts the per-period revenue and expense counters in
 * m_sdwa.
 */
#include "city/accounting_calendar.h"

#include <algorithm>

#include "city/capital_band.h"
#include "city/finance.h"
#include "city/money_math.h"
#include "game/game_context.h"

namespace tetsuro {

namespace {

// Previous := current and current := 0 for the revenue and the expense
// counter of one period (0 day, 1 month, 2 term).
void rollCounters(GameSlots& s, int period) {
    // For each base, slot base+period holds the current value and base+3+period the previous one;
    // e.g. period 1 copies base+1 into base+4.
    auto& c = s.m_sdwa;
    for (int base : {SDWA_INCOME_DAY, SDWA_EXPENSE_DAY}) {
        c[size_t(base + 3 + period)] = c[size_t(base + period)];
        c[size_t(base + period)] = 0;
    }
}

constexpr int kYearEndPanelMs = 20000;

}  // namespace

void bookDayChange(Finance& f) {
    rollCounters(f.slots(), 0);
    FinanceHooks& h = f.hooks();
    h.resetTrainIncome(IncomePeriod::Day);
    // Daily fees are 20 per non-yard station, 2 per yard and 30 per station building. Negative
    // counts are clamped to 0, and each fee is booked as a loss.
    f.payDeductible(20 * std::max<int64_t>(h.nonYardStationCount(), 0));
    f.payDeductible(2 * std::max<int64_t>(h.yardCount(), 0));
    f.payDeductible(30 * std::max<int64_t>(h.stationBuildingCount(), 0));
}

bool bookMonthChange(Finance& f, int endedMonth, int64_t endedGameYear) {
    GameSlots& s = f.slots();
    auto& la = s.m_la;
    FinanceHooks& h = f.hooks();
    FinanceState& st = f.state();

    // 1. Depreciation, before the snapshots so the month-end books show it.
    const int64_t ym = endedGameYear * 12 + endedMonth - 1;
    const int64_t trainDrop = subMoney(h.trainsValueAt(ym), h.trainsValueAt(ym + 1));
    st.assetsT = subMoney(st.assetsT, trainDrop);
    la[LA_LOSS] = addMoney(la[LA_LOSS], trainDrop);
    const int64_t stationDrop = subMoney(h.stationsValueAt(ym), h.stationsValueAt(ym + 1));
    la[LA_ASSET_STATION] = subMoney(la[LA_ASSET_STATION], stationDrop);
    la[LA_LOSS] = addMoney(la[LA_LOSS], stationDrop);

    // 2. Month-end snapshots: the assets every judgement uses.
    la[LA_ASSET_TRAIN] = st.assetsT;
    la[LA_ASSET_STATION_M] = la[LA_ASSET_STATION];
    la[LA_ASSET_LAND_M] = la[LA_ASSET_LAND];
    la[LA_ASSET_TRACK_M] = la[LA_ASSET_TRACK];

    // 3.
    rollCounters(s, 1);
    h.resetTrainIncome(IncomePeriod::Month);

    // 4. Interest of 1 % on a debt, truncated (a debt below 100 costs none).
    if (la[LA_FUND] < 0) f.payDeductible(-(la[LA_FUND] / 100));

    // 5.
    h.rollStationPassengers();

    bool closed = false;
    // Months here are 1-based, as putDT passes them.
    if (endedMonth == 3) {
        closeBusinessYear(f);
        closed = true;
    }
    if (endedMonth == 5) payTaxDue(f);
    return closed;
}

void closeBusinessYear(Finance& f) {
    GameSlots& s = f.slots();
    GameContext& c = f.context();
    rollCounters(s, 2);
    f.hooks().resetTrainIncome(IncomePeriod::Year);
    // Income is read before gain and loss are zeroed below; it decides the bankruptcy test at the
    // end.
    const int64_t income = f.putStatus();
    f.putAccount();
    s.m_la[LA_GAIN] = 0;
    s.m_la[LA_LOSS] = 0;
    c.cStatus = 1;
    c.account = 0;
    // The year-end panel stays up for 20000 ms.
    c.accountWait = kYearEndPanelMs;
    c.requestPaint();
    // An insolvent company goes bankrupt only when the closed year's gain minus loss is negative.
    if (c.capitalState == CAPITAL_INSOLVENT && income < 0) c.capitalState = CAPITAL_BANKRUPTCY_DECIDED;
}

void payTaxDue(Finance& f) {
    // The tax due is paid as a negative addFund, so it lands in the expense counters and lowers
    // the fund.
    f.addFund(subMoney(0, f.slots().m_la[LA_TAX_DUE]));
    f.setFund();
}

}  // namespace tetsuro
