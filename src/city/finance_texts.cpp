/*
 * Turns the books in the slot arrays into the texts and colours the finance panels draw. The fund
 * window works in two steps: fillFundFigures copies the figures and marks the panel stale, and
 * formatFundFigures writes them into the rows only when the panel is read, so many fund changes
 * cost one formatting. The status and tax panels are formatted at once, from the month-end books
 * and from a tax input and result.
 */
#include "city/finance_texts.h"

#include <algorithm>
#include <array>

#include "city/money_format.h"
#include "city/money_math.h"
#include "support/shift_jis.h"

namespace tetsuro {

// The table is built on the first call only; a band outside 0..4, such as -1 or 5, returns the
// empty text instead of indexing past the array.
const J_String& capitalBandMessage(int band) {
    static const std::array<const J_String*, 5> texts{
        &SJ(u8"自己資本比率30%以上"), &SJ(u8"自己資本比率30%未満"), &SJ(u8"自己資本比率20%未満"),
        &SJ(u8"自己資本比率10%未満"), &SJ(u8"債務超過！！！")};
    static const J_String none;
    return band >= 0 && band < 5 ? *texts[size_t(band)] : none;
}

J_String stageClearMessage(int stage) {
    J_String m = SJ(u8"ステージ");
    m += stage;
    m += SJ(u8"クリア！");
    return m;
}

const J_String& balanceName(int unit, int k) {
    static const std::array<std::array<const J_String*, 4>, 3> names{{
        {&SJ(u8"前日利益           "), &SJ(u8"本日利益           "), &SJ(u8"本日収益           "),
         &SJ(u8"本日費用           ")},
        {&SJ(u8"前月利益           "), &SJ(u8"今月利益           "), &SJ(u8"今月収益           "),
         &SJ(u8"今月費用           ")},
        {&SJ(u8"前期利益           "), &SJ(u8"今期利益           "), &SJ(u8"今期収益           "),
         &SJ(u8"今期費用           ")},
    }};
    // A bad unit falls back to the day captions, and k is clamped, so k = 7 gives the expense
    // caption and k = -1 the previous-profit one.
    if (unit < 0 || unit > 2) unit = 0;
    return *names[size_t(unit)][size_t(std::clamp(k, 0, 3))];
}

J_String rateText(int32_t tenths) {
    J_String t;
    if (tenths < 0) {
        t += SJ(u8"-");
        // Negating INT32_MIN would overflow, so it becomes INT32_MAX; -14 gives "-" and then 14,
        // which makes "-1.4".
        tenths = tenths == INT32_MIN ? INT32_MAX : -tenths;
    }
    t += int(tenths / 10);
    t += SJ(u8".");
    t += int(tenths % 10);
    return t;
}

void fillBalanceNames(FundPanel& p, const GameSlots& s) {
    const int unit = s.m_sba[SBA_BALANCE_UNIT];
    // k = 0..3 writes rows 4, 6, 8 and 10; the figure rows between them are left to
    // formatFundFigures.
    for (int k = 0; k < 4; ++k) p.rows[size_t(4 + 2 * k)] = balanceName(unit, k);
}

namespace {
uint32_t signColour(int64_t v) { return v < 0 ? kFundTextRed : kFundTextWhite; }
}  // namespace

FundFigures fundFigures(const GameSlots& s, int64_t assets) {
    const auto& c = s.m_sdwa;
    int unit = s.m_sba[SBA_BALANCE_UNIT];
    if (unit < 0 || unit > 2) unit = 0;
    // Day, month and term counters sit side by side: index + unit.
    FundFigures f;
    f.revenue = c[size_t(SDWA_INCOME_DAY + unit)];
    f.expense = c[size_t(SDWA_EXPENSE_DAY + unit)];
    // Both counters are widened to 64 bits before subtracting, so two values near the counters'
    // limits cannot overflow; with unit 1 every index here points at a month counter.
    f.prevProfit = int64_t(c[size_t(SDWA_INCOME_PREV_DAY + unit)]) - c[size_t(SDWA_EXPENSE_PREV_DAY + unit)];
    f.cash = s.m_la[LA_FUND];
    f.assets = assets;
    f.profit = f.revenue - f.expense;
    return f;
}

void fillFundFigures(FundPanel& p, const GameSlots& s, int64_t assets) {
    p.figures = fundFigures(s, assets);
    p.stale = true;
}

void formatFundFigures(FundPanel& p) {
    if (!p.stale) return;
    p.stale = false;
    // Rows 0 and 2 are fixed labels, written only while row 0 is still empty, which is the first
    // formatting.
    if (p.rows[0].getBytes().empty()) {
        p.rows[0] = SJ(u8"現金");
        p.rows[2] = SJ(u8"資産");
    }
    const FundFigures& f = p.figures;
    LongToFundJString(p.rows[1], f.cash, 15);
    LongToFundJString(p.rows[3], f.assets, 15);
    LongToFundJString(p.rows[5], f.prevProfit, 15);
    LongToFundJString(p.rows[7], f.profit, 15);
    LongToFundJString(p.rows[9], f.revenue, 15);
    LongToFundJString(p.rows[11], f.expense, 15);
    // All colours are reset to white first, so a row stays red only while its figure is negative;
    // only cash and the two profits can turn red.
    p.colours.fill(kFundTextWhite);
    p.colours[1] = signColour(f.cash);
    p.colours[5] = signColour(f.prevProfit);
    p.colours[7] = signColour(f.profit);
}

void fillStatusPanel(StatusPanel& p, const GameSlots& s) {
    const auto& la = s.m_la;
    LongToFundJString(p.train, la[LA_ASSET_TRAIN], 15);
    LongToFundJString(p.station, la[LA_ASSET_STATION_M], 11);
    LongToFundJString(p.land, la[LA_ASSET_LAND_M], 15);
    LongToFundJString(p.track, la[LA_ASSET_TRACK_M], 15);
    const int64_t total = addMoney(addMoney(la[LA_ASSET_TRAIN], la[LA_ASSET_STATION_M]),
                                   addMoney(la[LA_ASSET_LAND_M], la[LA_ASSET_TRACK_M]));
    LongToFundJString(p.total, total, 15);
    LongToFundJString(p.gain, la[LA_GAIN], 15);
    LongToFundJString(p.loss, la[LA_LOSS], 15);
    const int64_t income = subMoney(la[LA_GAIN], la[LA_LOSS]);
    LongToFundJString(p.income, income, 15);
    p.incomeColour = signColour(income);
    // The carried loss is formatted only when the slot is exactly 1; otherwise p.carried keeps its
    // old text and the panel hides it.
    p.showCarried = s.m_sba[SBA_LOSS_CARRY] == 1;
    if (p.showCarried) LongToFundJString(p.carried, la[LA_LOSS_CARRIED], 9);
}

void fillAccountPanel(AccountPanel& p, const TaxInput& in, const TaxResult& r) {
    // Every row is cleared first, so row 7 stays empty without carry-forward and the caption rows
    // stay blank here.
    for (auto& row : p.rows) row = J_String();
    p.rows[1] = LongToFundString(in.assets, 14);
    p.rows[3] = rateText(in.propertyRate);
    p.rows[4] = LongToFundString(r.propertyTax, 10);
    if (in.carryForward) p.rows[7] = LongToFundString(-r.carriedLoss, 7);
    p.rows[8] = LongToFundString(r.income, 14);
    p.rows[10] = rateText(in.corporateRate);
    p.rows[11] = LongToFundString(r.corporateTax, 10);
    p.rows[13] = LongToFundString(r.taxDue, 14);
}

}  // namespace tetsuro
