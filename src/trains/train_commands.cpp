/*
 * Game-side commands for trains, working on train numbers that are turned into record indices.
 * Each command checks its conditions first and charges or credits the finance book only after the
 * Train call succeeds. The bound game context supplies the clock for year-months and the
 * time-scale factors, which are pushed to the trains on bind, on a new game and before each
 * purchase. Income is kept per train in three running totals, for the day, the month and the year.
 */
#include "trains/train_commands.h"

#include "city/money_math.h"

#include "game/game_clock.h"
#include "game/game_context.h"
#include "trains/train_chain.h"
#include "trains/train_hooks.h"
#include "trains/train_placement.h"
#include "trains/train_queries.h"
#include "trains/train_rail_hooks.h"
#include "trains/train_sections.h"
#include "trains/train_spec.h"
#include "trains/train_store.h"

namespace tetsuro {

void TrainController::bind(GameContext& context) {
    m_canvas = &context;
    syncTimeScale();
}

void TrainController::newGame() {
    Train::reset();
    syncTimeScale();
}

// Does nothing before bind, since there is no context to read.
void TrainController::syncTimeScale() {
    if (m_canvas == nullptr) return;
    const TimeScaleFactors& f = m_canvas->timeScale;
    Train::setTimeScale(f.timeFactor, f.tsDenominator, f.diaMax);
}

// The year-month is gameYear x 12 + month: year 3, month 5 gives 41. Without a context it is 0.
int64_t TrainController::yearMonth() const {
    if (m_canvas == nullptr) return 0;
    const GameDateTime t = clockToDateTime(m_canvas->clock());
    return t.gameYear() * 12 + t.month;
}

// The price is 0 for an unknown type or a car count outside 1..kMaxCarsPerTrain; otherwise it is
// the unit price times the cars, so 1000 x 3 gives 3000.
int64_t TrainController::price(int32_t type, int32_t cars) {
    if (!TrainSpec::isValid(type) || cars < 1 || cars > Train::kMaxCarsPerTrain) return 0;
    return TrainSpec::getPrice(type) * cars;
}

// Returns -1, with no charge, if the number is taken or out of range, the price is 0, funds fall
// short or the record cannot be made.
int32_t TrainController::buy(int32_t number, int32_t type, int32_t cars, int32_t colour) {
    if (number < 0 || number >= Train::m_max || !Train::isNonPurchaseFromNo(number)) return -1;
    const int64_t cost = price(type, cars);
    if (cost <= 0) return -1;
    if (!m_finance.checkCost(cost)) return -1;
    syncTimeScale();
    const int32_t ti = Train::add(number, type, cars, static_cast<int32_t>(yearMonth()));
    if (ti < 0) return -1;
    // Only the low 24 bits of the colour are kept for the train; the type's colour is also set.
    Train::m_Clr[static_cast<size_t>(ti)] = colour & 0xFFFFFF;
    TrainSpec::setColor(type, colour);
    m_finance.buyAssets(AssetBook::Train, cost);
    return ti;
}

// The placing fee is taken only from an unplaced train that setRail has put down.
bool TrainController::place(int32_t number, int64_t y, int64_t x, int32_t rb) {
    const int32_t ti = Train::toIndex(number);
    if (ti < 0 || Train::isPlaced(ti) || !Train::setRail(ti, y, x, rb)) return false;
    m_finance.addFund(-kPlacingFee);
    return true;
}

bool TrainController::place(int32_t number, int64_t z, int64_t y, int64_t x, int64_t w, int64_t v) {
    const int32_t ti = Train::toIndex(number);
    if (ti < 0 || Train::isPlaced(ti) || !Train::setRail(ti, z, y, x, w, v)) return false;
    m_finance.addFund(-kPlacingFee);
    return true;
}

// The train is turned without a search; the next platform is cleared first so that the search
// starts afresh.
bool TrainController::reverse(int32_t number) {
    const int32_t ti = Train::toIndex(number);
    if (!Train::isPlaced(ti) || !Train::reverse(ti, false)) return false;
    const size_t i = static_cast<size_t>(ti);
    Train::m_NF[i] = Train::kNoPlatform;
    Train::m_NP[i] = 0;
    trainHooks().searchForm(ti);
    return true;
}

bool TrainController::sell(int32_t number) {
    const int32_t ti = Train::toIndex(number);
    if (ti < 0 || Train::isPlaced(ti)) return false;
    // The value is read before sell, while the record still holds its purchase data.
    const int64_t value = Train::getValue(ti, yearMonth());
    if (!Train::sell(ti)) return false;
    m_finance.sellTrain(value);
    return true;
}

bool TrainController::rename(int32_t number, const J_String& name) {
    const int32_t ti = Train::toIndex(number);
    if (ti < 0) return false;
    Train::setName(ti, name);
    return true;
}

void TrainController::topologyEdited(const RailEdit& e) { Train::topologyEdited(e); }

void TrainController::renewTrainSections() { Train::renewHeisoku(); }

int64_t TrainController::trainsValueAt(int64_t ym) const {
    int64_t sum = 0;
    for (int32_t ti = 0; ti < Train::size(); ++ti) sum += Train::getValue(ti, ym);
    return sum;
}

// Subtracts from all three totals with plain arithmetic, whereas addTrainIncome goes through
// addMoney.
void TrainController::chargeTrainIncome(int32_t ti, int64_t a) {
    if (!Train::isValid(ti)) return;
    const size_t i = static_cast<size_t>(ti);
    Train::m_IncomeD[i] -= a;
    Train::m_IncomeM[i] -= a;
    Train::m_IncomeY[i] -= a;
}

void TrainController::addTrainIncome(int32_t ti, int64_t a) {
    if (!Train::isValid(ti)) return;
    const size_t i = static_cast<size_t>(ti);
    for (auto* v : {&Train::m_IncomeD.vec(), &Train::m_IncomeM.vec(), &Train::m_IncomeY.vec()})
        (*v)[i] = addMoney((*v)[i], a);
}

// Zeroes the chosen period's total for every train; the other two periods stay as they are.
void TrainController::resetTrainIncome(IncomePeriod period) {
    TrainTables& t = trainTables();
    auto& v = period == IncomePeriod::Day ? t.m_IncomeD : period == IncomePeriod::Month ? t.m_IncomeM : t.m_IncomeY;
    std::fill(v.begin(), v.end(), 0);
}

}  // namespace tetsuro
