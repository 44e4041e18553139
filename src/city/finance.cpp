/*
 * Keeps the company's money in the canvas slots: the fund, four asset books, the year's gain and
 * loss, and the income and expense counters in m_sdwa. Each fund change goes through addFund.
 * addFund adds to the day, month and term counters on the income or the expense side, then calls
 * setFund, which refreshes the shown figures and tests stage clear and the capital band. Purchases
 * and sales split an amount between an asset book and the year's gain or loss, so the later tax
 * computation in putAccount sees them. Sums of fund and assets are taken in int128_t before
 * comparing.
 */
#include "city/finance.h"

#include <algorithm>

#include "city/capital_band.h"
#include "city/finance_texts.h"
#include "city/money_math.h"
#include "city/taxes.h"
#include "game/game_clock.h"
#include "game/game_state.h"
#include "game/game_context.h"
#include "game/game_state.h"
#include "support/int_math.h"
#include "support/shift_jis.h"

namespace tetsuro {

GameSlots& Finance::slots() { return m_canvas->slots; }
const GameSlots& Finance::slots() const { return m_canvas->slots; }

void Finance::addFund(int64_t l) {
    auto& c = slots().m_sdwa;
    const int first = l < 0 ? SDWA_EXPENSE_DAY : SDWA_INCOME_DAY;
    // The magnitude is widened so that negating the smallest int64_t cannot overflow; l = -500
    // adds 500 to each of the three expense counters.
    const int128_t amount = l < 0 ? -int128_t(l) : int128_t(l);
    for (int i = first; i < first + 3; ++i) c[size_t(i)] = addCounter(c[size_t(i)], amount);
    setFund(addMoney(slots().m_la[LA_FUND], l));
}

void Finance::setFund(int64_t l) {
    slots().m_la[LA_FUND] = l;
    setFund();
}

void Finance::setFund() {
    fillFundFigures(state().fund, slots(), getAssets());
    // No band message in the call that clears the stage: the clear message
    // stays on screen.
    if (!testStageClear()) testCapitalBand();
}

bool Finance::testStageClear() {
    GameContext& c = *m_canvas;
    auto& sba = slots().m_sba;
    const int stage = sba[SBA_STAGE];
    // Only during play and on a positive stage.
    if (c.view->flowState() != STATE_PLAY || stage <= 0) return false;
    if (int128_t(slots().m_la[LA_FUND]) + getAssets() < kStageClearWorth) return false;
    c.putMsg(stageClearMessage(stage), -1);
    // The reached stage only ever rises.
    sba[SBA_STAGE_REACHED] = int8_t(std::max<int>(sba[SBA_STAGE_REACHED], stage));
    m_hooks->writeStatusRecord(c);
    c.view->setFlowState(STATE_STAGE_CLEAR);
    return true;
}

void Finance::testCapitalBand() {
    GameContext& c = *m_canvas;
    // A decided bankruptcy stands until a game is started or loaded: a
    // purchase in the frame before the frame cycle announces it must not
    // lift it.
    if (c.capitalState >= CAPITAL_BANKRUPTCY_DECIDED) return;
    const int band = capitalBand(slots().m_la[LA_FUND], getAssets());
    // A band message is shown only when the band changes, for 3000 ms.
    if (band == c.capitalState) return;
    c.capitalState = band;
    c.putMsg(capitalBandMessage(band), 3000);
}

void Finance::addExpense(int32_t train, int64_t a) {
    auto& acc = slots().m_la[LA_RUN_COST];
    acc = addMoney(acc, a);
    m_hooks->chargeTrainIncome(train, a);
}

void Finance::chargeRunningCost() {
    auto& acc = slots().m_la[LA_RUN_COST];
    // Running cost builds up in units of 1/10000; only whole units are paid and the rest is kept,
    // so 25300 pays 2 and keeps 5300. Division truncates toward zero, so -25300 pays -2 and keeps
    // -5300.
    const int64_t whole = acc / 10000;
    if (whole == 0) return;
    acc -= whole * 10000;
    payDeductible(whole);
}

void Finance::buyAssetsL(int64_t l) { buyAssets(AssetBook::Land, l); }

void Finance::buyAssets(AssetBook book, int64_t cost) {
    auto& la = slots().m_la;
    switch (book) {
        case AssetBook::Train: state().assetsT = addMoney(state().assetsT, cost); break;
        case AssetBook::Station: la[LA_ASSET_STATION] = addMoney(la[LA_ASSET_STATION], cost); break;
        case AssetBook::Land: la[LA_ASSET_LAND] = addMoney(la[LA_ASSET_LAND], cost); break;
        case AssetBook::Track: la[LA_ASSET_TRACK] = addMoney(la[LA_ASSET_TRACK], cost); break;
    }
    addFund(subMoney(0, cost));
}

void Finance::buyLand(int64_t value, int64_t price) {
    auto& la = slots().m_la;
    la[LA_ASSET_LAND] = addMoney(la[LA_ASSET_LAND], value);
    // Paying above value books the excess as loss: value 800 at price 1000 adds 800 to land, 200
    // to loss and takes 1000 from the fund.
    la[LA_LOSS] = addMoney(la[LA_LOSS], subMoney(price, value));
    addFund(subMoney(0, price));
}

void Finance::sellLand(int64_t value, int64_t proceeds) {
    auto& la = slots().m_la;
    la[LA_ASSET_LAND] = subMoney(la[LA_ASSET_LAND], value);
    la[LA_LOSS] = addMoney(la[LA_LOSS], subMoney(value, proceeds));
    addFund(proceeds);
}

void Finance::sellTrain(int64_t value) {
    // A train sells for 80 % of its value, truncated: value 1001 brings 800, and 201 goes to loss.
    const int64_t proceeds = saturate<int64_t>(int128_t(value) * 8 / 10);
    state().assetsT = subMoney(state().assetsT, value);
    auto& loss = slots().m_la[LA_LOSS];
    loss = addMoney(loss, subMoney(value, proceeds));
    addFund(proceeds);
}

void Finance::payDeductible(int64_t amount) {
    auto& loss = slots().m_la[LA_LOSS];
    loss = addMoney(loss, amount);
    addFund(subMoney(0, amount));
}

void Finance::receiveTaxable(int64_t amount) {
    auto& gain = slots().m_la[LA_GAIN];
    gain = addMoney(gain, amount);
    addFund(amount);
}

bool Finance::canAfford(int64_t cost) const {
    // Assets count toward the cost, so a negative fund can still afford it when the assets cover
    // it.
    return int128_t(slots().m_la[LA_FUND]) + getAssets() >= cost;
}

bool Finance::checkCost(int64_t cost) {
    if (canAfford(cost)) return true;
    m_canvas->putMsg(SJ(u8"資金が足りません"), 2000);
    return false;
}

// Sums the month-end snapshots, not the live books, so a purchase counts here only after the next
// month change.
int64_t Finance::getAssets() const {
    const auto& la = slots().m_la;
    return addMoney(addMoney(la[LA_ASSET_TRAIN], la[LA_ASSET_STATION_M]),
                    addMoney(la[LA_ASSET_LAND_M], la[LA_ASSET_TRACK_M]));
}

int32_t Finance::getEquityRatio() const { return equityRatio(slots().m_la[LA_FUND], getAssets()); }

int Finance::getCapitalState() const { return capitalBand(slots().m_la[LA_FUND], getAssets()); }

int64_t Finance::putStatus() {
    fillStatusPanel(state().status, slots());
    // The year's result: gain minus loss.
    return subMoney(slots().m_la[LA_GAIN], slots().m_la[LA_LOSS]);
}

void Finance::putAccount() {
    auto& s = slots();
    TaxInput in;
    in.assets = getAssets();
    in.gain = s.m_la[LA_GAIN];
    in.loss = s.m_la[LA_LOSS];
    in.propertyRate = s.m_sba[SBA_PROPERTY_TAX];
    in.corporateRate = s.m_swa[SWA_CORP_TAX];
    in.carryForward = s.m_sba[SBA_LOSS_CARRY] == 1;
    in.carriedLoss = s.m_la[LA_LOSS_CARRIED];
    const TaxResult r = computeTaxes(in);
    s.m_la[LA_TAX_DUE] = r.taxDue;
    // The carried loss changes only while carry forward is on.
    if (in.carryForward) s.m_la[LA_LOSS_CARRIED] = r.carriedLoss;
    fillAccountPanel(state().account, in, r);
}

void Finance::putBalanceName() { fillBalanceNames(state().fund, slots()); }

void Finance::newGame() {
    auto& s = slots();
    // Clears every m_la slot whose index lies between LA_ASSET_TRAIN and LA_TAX_DUE, inclusive.
    for (int i = LA_ASSET_TRAIN; i <= LA_TAX_DUE; ++i) s.m_la[size_t(i)] = 0;
    s.m_la[LA_RUN_COST] = 0;
    // A loss carried over from another game would lower this game's taxes.
    s.m_la[LA_LOSS_CARRIED] = 0;
    for (int i = SDWA_INCOME_DAY; i <= SDWA_EXPENSE_PREV_YEAR; ++i) s.m_sdwa[size_t(i)] = 0;
    s.m_sba[SBA_BALANCE_UNIT] = 0;
    m_canvas->capitalState = 0;
    state().assetsT = 0;
    state().resetForGame();
}

void Finance::gameStarted() {
    state().resetForGame();
    const GameDateTime t = clockToDateTime(slots().m_la[LA_CLOCK]);
    // t.month is 0-based here, so this is the same month index that getYM gives.
    state().assetsT = m_hooks->trainsValueAt(t.gameYear() * 12 + t.month);
    putBalanceName();
}

void Finance::gameLoaded() {
    // testCapitalBand never lifts a decided bankruptcy, so loading a game does it here.
    if (m_canvas->capitalState >= CAPITAL_BANKRUPTCY_DECIDED) m_canvas->capitalState = 0;
    gameStarted();
    // Adding 0 changes no counter but runs setFund, which refreshes the figures and the band for
    // the loaded books.
    addFund(0);
}

}  // namespace tetsuro
