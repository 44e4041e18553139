#pragma once
// The train records: parallel arrays indexed by record index ti. A record is
// in use when m_n[ti] != -1; its number m_n is the row of the train list it
// occupies. A train is a chain of car records (train_cars.h) of one
// catalogue type, placed on the track or not (m_NF == kNotPlaced).
//
// The path and the held sections are derived state for running (not saved);
// they are rebuilt after a load (afterLoad).
#include <cstdint>
#include <vector>

#include "support/j_string.h"
#include "trains/train_path.h"
#include "trains/trains_state.h"
#include "support/state_column.h"

namespace tetsuro::Train {

// Rows of the train list, and the limit on records.
inline constexpr int32_t m_max = 1000;
inline constexpr int32_t kMaxCarsPerTrain = 99;
inline constexpr int32_t kNameBytes = TrainTables::kNameBytes;
// m_NF values.
inline constexpr int16_t kNoPlatform = -1;
inline constexpr int16_t kPullingOut = -2;
inline constexpr int16_t kNotPlaced = TrainTables::kNotPlaced;
// m_Signal without a limit.
inline constexpr int8_t kNoSignalLimit = TrainTables::kNoSignalLimit;

// Time-scale factors (set with setTimeScale): track speed = speed in
// 0.1 km/h x m_timesc / 4; the catalogue's acceleration and braking are
// divided by s_iTSDenominator; m_diamax entries per timetable record.
inline constexpr StateValue<&trainTables, &TrainTables::m_diamax> m_diamax{};
inline constexpr StateValue<&trainTables, &TrainTables::m_timesc> m_timesc{};
inline constexpr StateValue<&trainTables, &TrainTables::s_iTSDenominator> s_iTSDenominator{};

using Obj = TrainObj;

// ---- saved ----
inline constexpr StateVector<&trainTables, &TrainTables::m_n> m_n{};
inline constexpr StateVector<&trainTables, &TrainTables::obj> obj{};
inline constexpr StateVector<&trainTables, &TrainTables::m_re> m_re{};   // car record of the last car
inline constexpr StateVector<&trainTables, &TrainTables::m_Typ> m_Typ{};
inline constexpr StateVector<&trainTables, &TrainTables::m_Clr> m_Clr{};  // 0xRRGGBB
inline constexpr StateVector<&trainTables, &TrainTables::m_sName> m_sName{};  // kNameBytes per record, zero-filled
inline constexpr StateVector<&trainTables, &TrainTables::m_NF> m_NF{};
// Track units to the next decision point; saved in 32 bits, 64-bit here
// because stop points add a platform and a train length.
inline constexpr StateVector<&trainTables, &TrainTables::m_NP> m_NP{};
inline constexpr StateVector<&trainTables, &TrainTables::m_di> m_di{};
inline constexpr StateVector<&trainTables, &TrainTables::m_SP> m_SP{};
inline constexpr StateVector<&trainTables, &TrainTables::m_ac> m_ac{};
inline constexpr StateVector<&trainTables, &TrainTables::m_Signal> m_Signal{};
inline constexpr StateVector<&trainTables, &TrainTables::m_iNextCount> m_iNextCount{};
inline constexpr StateVector<&trainTables, &TrainTables::m_lLastMS> m_lLastMS{};
inline constexpr StateVector<&trainTables, &TrainTables::m_IncomeD> m_IncomeD{}; inline constexpr StateVector<&trainTables, &TrainTables::m_IncomeM> m_IncomeM{}; inline constexpr StateVector<&trainTables, &TrainTables::m_IncomeY> m_IncomeY{};
inline constexpr StateVector<&trainTables, &TrainTables::m_DiaIdx> m_DiaIdx{};
inline constexpr StateVector<&trainTables, &TrainTables::m_aDiaFo> m_aDiaFo{};  // m_diamax per record
inline constexpr StateVector<&trainTables, &TrainTables::m_aDiaAr> m_aDiaAr{};
inline constexpr StateVector<&trainTables, &TrainTables::m_aDiaLe> m_aDiaLe{};
inline constexpr StateVector<&trainTables, &TrainTables::m_iPassenger> m_iPassenger{};

// ---- derived ----
inline constexpr StateVector<&trainTables, &TrainTables::m_path> m_path{};
// Sections the train holds (at most 2 x cars + 1), so that releasing them
// never scans the section table.
inline constexpr StateVector<&trainTables, &TrainTables::m_held> m_held{};

// Records (in use or free). Asked at every step of running, hence inline.
inline int32_t size() { return static_cast<int32_t>(m_n.size()); }
int32_t count();
// ti is a record in use.
inline bool isValid(int32_t ti) { return ti >= 0 && ti < size() && m_n[static_cast<size_t>(ti)] != -1; }
inline bool isPlaced(int32_t ti) { return isValid(ti) && m_NF[static_cast<size_t>(ti)] != kNotPlaced; }

// Creates train number tn of type tp with rc cars bought in year-month gym,
// not placed, in the lowest free record (the arrays grow by one when none
// is free). -1, with nothing changed, when the record index would reach
// m_max, tn is not a free row 0..m_max-1, tp is not a catalogue type, rc is
// not 1..99 or the car records would run out.
int32_t add(int32_t tn, int32_t tp, int32_t rc, int32_t gym);
// Frees a train that is not placed and its cars; false otherwise.
bool sell(int32_t ti);
// The record of train number tn, -1 when none.
int32_t toIndex(int32_t tn);
bool isNonPurchaseFromNo(int32_t tn);
bool isNonPlacementFromNo(int32_t tn);

// Name as stored (zero bytes after the text dropped).
J_String getName(int32_t ti);
// Trims the text and stores at most 18 bytes of it, cut before a
// double-byte character that would not fit; the rest zero-filled.
void setName(int32_t ti, const J_String& name);
// The text cut to at most n bytes on a character boundary.
J_String cutName(const J_String& name, int n = kNameBytes);

// Empties the timetable record (m_DiaIdx -1, arrivals and departures -2).
void clearDia(int32_t ti);
// Time-scale factors; a new record length empties every record.
void setTimeScale(int64_t timesc, int64_t tsDenominator, int32_t diamax);

// Car counts and chain ends.
inline int32_t carCount(int32_t ti) { return obj[static_cast<size_t>(ti)].m_rc; }
inline int32_t headCar(int32_t ti) { return obj[static_cast<size_t>(ti)].m_rs; }
inline int32_t lastCar(int32_t ti) { return m_re[static_cast<size_t>(ti)]; }

// The empty table (and no car records).
void reset();
// After the saved arrays were replaced: arrays cut to the shortest and the
// derived state made empty (Train::afterLoad in train_load.h does the rest).
void resizeDerived();

}  // namespace tetsuro::Train
