/*
 * Keeps the train records as rows across the parallel arrays of trainTables(). add fills the
 * lowest free record, growing every saved column and the derived arrays by one when none is free,
 * and sell frees a record and its car chain, leaving a -1 gap for add to reuse. The name,
 * timetable and time-scale helpers write into the same shared columns. Each change to a timetable
 * record or to its length calls DiaConnect::touch or touchAll so the station connection index is
 * renewed. resizeDerived must run after the saved arrays are replaced, before running reads them.
 */
#include "trains/train_store.h"

#include <algorithm>

#include "support/shift_jis.h"
#include "trains/dia_connect.h"
#include "trains/train_cars.h"
#include "trains/train_spec.h"

namespace tetsuro::Train {

namespace {

size_t idx(int32_t ti) { return static_cast<size_t>(ti); }

// Grows or cuts every saved column to n records, filling new entries with the free-record value,
// so a grown record reads as free until add writes it; diaLoop is only ever cut, never grown, and
// clearDia checks its size before using it.
void resizeArrays(size_t n) {
    TrainTables& t = trainTables();
    t.forEachSaved([n](const char*, auto& v, const auto& fill, size_t per) { v.resize(n * per, fill); });
    t.m_path.resize(n);
    t.m_held.resize(n);
    if (t.diaLoop.size() > n) t.diaLoop.resize(n);
}

}  // namespace

// Counts records in use, not the array size: sold records stay as -1 gaps, so count() can be below
// size().
int32_t count() {
    return static_cast<int32_t>(std::count_if(m_n.begin(), m_n.end(), [](int16_t n) { return n != -1; }));
}

int32_t add(int32_t tn, int32_t tp, int32_t rc, int32_t gym) {
    // Every check up to the chain check runs before addChain and resizeArrays, so these refusals
    // leave the tables untouched.
    if (tn < 0 || tn >= m_max || toIndex(tn) >= 0) return -1;
    // m_Typ stores the type in an int8_t, so a larger catalogue index is refused.
    if (!TrainSpec::isValid(tp) || tp > INT8_MAX) return -1;
    if (rc < 1 || rc > kMaxCarsPerTrain || !Train_rs::canAdd(rc)) return -1;
    int32_t ti = 0;
    while (ti < size() && m_n[idx(ti)] != -1) ++ti;
    if (ti >= m_max) return -1;
    const Train_rs::Chain chain = Train_rs::addChain(rc, gym);
    if (chain.head < 0) return -1;
    // ti equals size() here, so this grows every array by exactly one record.
    if (ti == size()) resizeArrays(idx(ti) + 1);
    const size_t i = idx(ti);
    m_n[i] = static_cast<int16_t>(tn);
    obj[i] = Obj{static_cast<int8_t>(rc), static_cast<int16_t>(chain.head)};
    m_re[i] = static_cast<int16_t>(chain.last);
    m_Typ[i] = static_cast<int8_t>(tp);
    m_Clr[i] = TrainSpec::getColor(tp);
    setName(ti, TrainSpec::getName(tp));
    m_NF[i] = kNotPlaced;
    m_NP[i] = 0;
    m_di[i] = 0;
    m_SP[i] = 0;
    m_ac[i] = 0;
    m_Signal[i] = kNoSignalLimit;
    m_iNextCount[i] = 0;
    m_lLastMS[i] = 0;
    m_IncomeD[i] = m_IncomeM[i] = m_IncomeY[i] = 0;
    m_iPassenger[i] = 0;
    // Runs after the resize, since clearDia ignores a record beyond size().
    clearDia(ti);
    m_path[i].clear();
    m_held[i].clear();
    // Room for every section the train can hold, so claiming never allocates.
    m_held[i].reserve(2 * static_cast<size_t>(rc) + 1);
    return ti;
}

bool sell(int32_t ti) {
    // Only an unplaced train can be sold; the other columns of the freed record keep their values
    // until add rewrites them.
    if (!isValid(ti) || isPlaced(ti)) return false;
    Train_rs::removeChain(headCar(ti));
    const size_t i = idx(ti);
    m_n[i] = -1;
    obj[i] = Obj{};
    m_re[i] = -1;
    m_path[i].clear();
    m_held[i].clear();
    return true;
}

int32_t toIndex(int32_t tn) {
    if (tn < 0) return -1;
    for (int32_t ti = 0; ti < size(); ++ti) {
        if (m_n[idx(ti)] == tn) return ti;
    }
    return -1;
}

// Also true for a negative tn, which toIndex never finds.
bool isNonPurchaseFromNo(int32_t tn) { return toIndex(tn) < 0; }

// False both when tn is placed and when no record has number tn.
bool isNonPlacementFromNo(int32_t tn) {
    const int32_t ti = toIndex(tn);
    return ti >= 0 && !isPlaced(ti);
}

J_String getName(int32_t ti) {
    if (!isValid(ti)) return J_String();
    const auto first = m_sName.begin() + static_cast<ptrdiff_t>(idx(ti) * kNameBytes);
    // The name ends at its first zero byte, or after all kNameBytes when the record is full.
    const auto end = std::find(first, first + kNameBytes, int8_t{0});
    return J_String(std::vector<int8_t>(first, end));
}

J_String cutName(const J_String& name, int n) {
    std::vector<int8_t> bytes;
    const std::vector<int8_t>& b = name.getBytes();
    // Only the bytes before the first zero byte count as text.
    const std::span<const int8_t> text(b.data(), std::find(b.begin(), b.end(), int8_t{0}) - b.begin());
    for (size_t at = 0; at < text.size();) {
        const size_t len = cp932CharLength(text, at);
        // Stops before a character that would overflow: with n = 18, 17 bytes taken and a two-byte
        // character next, 19 > 18 ends the name at 17 bytes.
        if (bytes.size() + len > static_cast<size_t>(n)) break;
        bytes.insert(bytes.end(), text.begin() + static_cast<ptrdiff_t>(at),
                     text.begin() + static_cast<ptrdiff_t>(at + len));
        at += len;
    }
    return J_String(std::move(bytes));
}

void setName(int32_t ti, const J_String& name) {
    if (!isValid(ti)) return;
    const J_String cut = cutName(name.trim());
    const auto first = m_sName.begin() + static_cast<ptrdiff_t>(idx(ti) * kNameBytes);
    // Zero-filling first keeps a shorter new name from leaving bytes of the old one; cutName keeps
    // the copy within the record.
    std::fill_n(first, kNameBytes, int8_t{0});
    std::copy(cut.getBytes().begin(), cut.getBytes().end(), first);
}

void clearDia(int32_t ti) {
    // Checks the array size rather than isValid, so a free record can be emptied too.
    if (ti < 0 || ti >= size()) return;
    const size_t i = idx(ti);
    m_DiaIdx[i] = -1;
    // Record i's entries start at i x m_diamax: with m_diamax 2048, record 3 holds entries
    // 6144..8191.
    const auto from = static_cast<ptrdiff_t>(i * static_cast<size_t>(m_diamax));
    std::fill_n(m_aDiaFo.begin() + from, m_diamax.get(), int16_t{-1});
    std::fill_n(m_aDiaAr.begin() + from, m_diamax.get(), -2);
    std::fill_n(m_aDiaLe.begin() + from, m_diamax.get(), -2);
    if (i < trainTables().diaLoop.size()) trainTables().diaLoop[i].forget();
    DiaConnect::touch(ti);
}

void setTimeScale(int64_t timesc, int64_t tsDenominator, int32_t diamax) {
    m_timesc = timesc;
    // The catalogue's acceleration and braking are divided by this, so it is kept at least 1.
    s_iTSDenominator = std::max<int64_t>(1, tsDenominator);
    diamax = std::max(diamax, 2);
    if (diamax == m_diamax) return;
    // Times recorded under another scale mean nothing now.
    m_diamax = diamax;
    const size_t n = idx(size());
    // assign rewrites every record with empty entries rather than reshaping the old ones.
    m_aDiaFo.assign(n * static_cast<size_t>(m_diamax), -1);
    m_aDiaAr.assign(n * static_cast<size_t>(m_diamax), -2);
    m_aDiaLe.assign(n * static_cast<size_t>(m_diamax), -2);
    std::fill(m_DiaIdx.begin(), m_DiaIdx.end(), int16_t{-1});
    trainTables().diaLoop.clear();
    DiaConnect::touchAll();
}

void reset() {
    resizeArrays(0);
    DiaConnect::touchAll();
    Train_rs::reset();
}

void resizeDerived() {
    DiaConnect::touchAll();
    TrainTables& t = trainTables();
    size_t n = static_cast<size_t>(m_max);
    // n is the fewest records any saved column holds, capped at m_max: m_n with 10 entries and
    // m_aDiaFo with 9 x m_diamax give n = 9.
    t.forEachSaved([&n](const char*, const auto& v, const auto&, size_t per) { n = std::min(n, v.size() / per); });
    // Cut every array to n records first, then size the derived ones.
    t.forEachSaved([n](const char*, auto& v, const auto&, size_t per) { v.resize(n * per); });
    m_path.assign(n, TrainPath{});
    m_held.assign(n, std::vector<int16_t>{});
    t.diaLoop.clear();
    for (size_t i = 0; i < n; ++i) {
        // A record in use with m_rc below 1 still reserves room as for one car.
        if (m_n[i] != -1) m_held[i].reserve(2 * static_cast<size_t>(std::max<int8_t>(obj[i].m_rc, 1)) + 1);
    }
}

}  // namespace tetsuro::Train
