#pragma once
// The train-operation tables of one game: the rolling-stock catalogue in
// use, trains and their cars, stations, station buildings, platforms and
// platform pieces, with their indexes. A world owns one TrainsState; the
// stores' names (Train::m_SP, Station::m_y, ...) name the columns of the
// current one. Column meanings are documented with each store's operations
// (train_store.h, train_cars.h, station_store.h, station_building.h,
// platform_store.h).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "rail/slot_pool.h"
#include "support/current_state.h"
#include "support/j_string.h"
#include "support/sub.h"
#include "trains/platform_index.h"
#include "trains/station_mesh_index.h"
#include "trains/train_hooks.h"
#include "trains/train_path.h"
#include "trains/train_spec.h"

namespace tetsuro {

struct TrainObj {
    int8_t m_rc = 0;    // number of cars
    int16_t m_rs = -1;  // car record of the head car
    friend bool operator==(const TrainObj&, const TrainObj&) = default;
};

struct StBuildRecord {
    int16_t m_my = 0;
    int16_t m_mx = 0;
    int16_t m_st = -1;   // its station; -1 removed
    int16_t m_gym = 0;   // year-month built
    friend bool operator==(const StBuildRecord&, const StBuildRecord&) = default;
};

struct TrainTables {
    // time-scale factors
    int32_t m_diamax = 2048;
    int64_t m_timesc = 120;
    int64_t s_iTSDenominator = 16;
    // saved
    std::vector<int16_t> m_n;
    std::vector<TrainObj> obj;
    std::vector<int16_t> m_re;
    std::vector<int8_t> m_Typ;
    std::vector<int32_t> m_Clr;
    std::vector<int8_t> m_sName;
    std::vector<int16_t> m_NF;
    std::vector<int64_t> m_NP;
    std::vector<int16_t> m_di;
    std::vector<int32_t> m_SP;
    std::vector<int8_t> m_ac;
    std::vector<int8_t> m_Signal;
    std::vector<int32_t> m_iNextCount;
    std::vector<int64_t> m_lLastMS;
    std::vector<int64_t> m_IncomeD, m_IncomeM, m_IncomeY;
    std::vector<int16_t> m_DiaIdx;
    std::vector<int16_t> m_aDiaFo;
    std::vector<int32_t> m_aDiaAr;
    std::vector<int32_t> m_aDiaLe;
    std::vector<int32_t> m_iPassenger;
    // derived
    std::vector<TrainPath> m_path;
    std::vector<std::vector<int16_t>> m_held;
    // scratch of the section claims (empty between calls)
    std::vector<uint8_t> sectionMark;
    std::vector<int16_t> sectionNeed;
    std::vector<int16_t> sectionWas;
    // Per train, the timetable record's entries linked by platform: where
    // each platform first and last stands among entries 0..count-1 and
    // each entry's next one at the same platform, so that closing a loop
    // looks only at the entries at the platform it needs. Emptied whenever
    // a linked entry's platform is written.
    struct DiaLoopIndex {
        int32_t count = 0;
        std::unordered_map<int16_t, std::pair<int32_t, int32_t>> ends;
        std::vector<int32_t> next;
        void forget() {
            count = 0;
            ends.clear();
        }
    };
    std::vector<DiaLoopIndex> diaLoop;
    // Sections a train gave up, logged for running while it has trains
    // waiting for sections (it wakes them); empty otherwise.
    std::vector<int16_t> sectionFreed;
    bool logFreed = false;
    // Set by running for the length of a call (train_chain.h): a chain's
    // forward moves then move only the head's front end and the last car's
    // rear end, and the ends between follow when read. Per train whether
    // its ends between wait (empty or all 0 between calls), and per car end
    // its distance ahead of the rear end along the path while they wait.
    bool deferMiddleEnds = false;
    std::vector<uint8_t> middleDeferred;
    std::vector<int64_t> endOffset;
    // Scratch of a chain's moves: path entries' lengths, and their sums
    // ahead of the rear end.
    std::vector<int64_t> pathLengths;
    std::vector<int64_t> endsAhead;

    static constexpr int32_t kNameBytes = 18;
    static constexpr int16_t kNotPlaced = -3;
    static constexpr int8_t kNoSignalLimit = 100;

    // The saved columns with the value of a free record and the entries a
    // record takes: growing, the load repair and the checksum go through
    // this list.
    template <class F>
    void forEachSaved(F&& f) {
        const size_t dia = size_t(m_diamax);
        f("m_n", m_n, int16_t(-1), 1), f("obj", obj, TrainObj{}, 1), f("m_re", m_re, int16_t(-1), 1);
        f("m_Typ", m_Typ, int8_t(0), 1), f("m_Clr", m_Clr, 0, 1), f("m_sName", m_sName, int8_t(0), kNameBytes);
        f("m_NF", m_NF, kNotPlaced, 1), f("m_NP", m_NP, int64_t(0), 1), f("m_di", m_di, int16_t(0), 1);
        f("m_SP", m_SP, 0, 1), f("m_ac", m_ac, int8_t(0), 1), f("m_Signal", m_Signal, kNoSignalLimit, 1);
        f("m_iNextCount", m_iNextCount, 0, 1), f("m_lLastMS", m_lLastMS, int64_t(0), 1);
        f("m_IncomeD", m_IncomeD, int64_t(0), 1), f("m_IncomeM", m_IncomeM, int64_t(0), 1);
        f("m_IncomeY", m_IncomeY, int64_t(0), 1), f("m_DiaIdx", m_DiaIdx, int16_t(-1), 1);
        f("m_aDiaFo", m_aDiaFo, int16_t(-1), dia), f("m_aDiaAr", m_aDiaAr, -2, dia), f("m_aDiaLe", m_aDiaLe, -2, dia);
        f("m_iPassenger", m_iPassenger, 0, 1);
    }
    template <class F>
    void forEachColumn(F&& f) {
        f("m_diamax", m_diamax), f("m_timesc", m_timesc), f("s_iTSDenominator", s_iTSDenominator);
        forEachSaved([&](const char* name, auto& v, const auto&, size_t) { f(name, v); });
        f("m_path", m_path), f("m_held", m_held);
    }
};

struct CarTables {
    std::vector<int16_t> m_ac;
    std::vector<int32_t> m_ari;
    std::vector<int64_t> m_arp;
    std::vector<int16_t> m_gym;
    std::vector<int32_t> m_az, m_ay, m_ax;
    std::vector<int64_t> m_aseq;
    SlotPool pool;

    // The saved columns (value of a free record, entries per record), then
    // the derived ones: growing, the load repair and the checksum go
    // through these lists.
    template <class F>
    void forEachSaved(F&& f) {
        f("m_ac", m_ac, int16_t(-2), 2), f("m_ari", m_ari, -1, 2), f("m_arp", m_arp, int64_t(0), 2);
        f("m_gym", m_gym, int16_t(0), 1);
    }
    template <class F>
    void forEachDerived(F&& f) {
        f("m_az", m_az, 0, 2), f("m_ay", m_ay, 0, 2), f("m_ax", m_ax, 0, 2);
        f("m_aseq", m_aseq, int64_t(0), 2);
    }
    template <class F>
    void forEachColumn(F&& f) {
        forEachSaved([&](const char* name, auto& v, const auto&, size_t) { f(name, v); });
        f("m_az", m_az), f("m_ay", m_ay), f("m_ax", m_ax), f("m_aseq", m_aseq);
    }
};

struct StationTables {
    std::vector<int16_t> m_y, m_x;
    std::vector<int32_t> m_PDH, m_PDO, m_PLM, m_PTM;
    std::vector<int8_t> m_sName;
    SlotPool pool;
    // UTF-16 names, built on first use and dropped when a name changes.
    std::vector<std::u16string> nameCA;
    std::vector<int8_t> nameCAValid;
    StationMeshIndex mesh;
    // Moves whenever a station's mesh changes (added, moved, removed, loaded).
    uint64_t placeVersion = 0;
    // Derived: the stations by squares of 2^kNearShift meshes, row by row
    // (items of square q at start[q] .. start[q + 1]), built for placeVersion.
    struct NearIndex {
        static constexpr int32_t kNearShift = 5;
        uint64_t builtFor = UINT64_MAX;
        int32_t mapRows = -1, mapColumns = -1;  // the map's size it was built for
        int32_t rows = 0, columns = 0;
        std::vector<int32_t> start, items;
    } near;
    static constexpr int32_t kNameBytes = 18;

    // The saved columns (value of a free record, entries per record).
    template <class F>
    void forEachSaved(F&& f) {
        f("m_y", m_y, int16_t(-1), 1), f("m_x", m_x, int16_t(-1), 1), f("m_PDH", m_PDH, 0, 1);
        f("m_PDO", m_PDO, 0, 1), f("m_PLM", m_PLM, 0, 1), f("m_PTM", m_PTM, 0, 1);
        f("m_sName", m_sName, int8_t(0), kNameBytes);
    }
    template <class F>
    void forEachColumn(F&& f) {
        forEachSaved([&](const char* name, auto& v, const auto&, size_t) { f(name, v); });
    }
};

struct StBuildTables {
    std::vector<StBuildRecord> obj;

    template <class F>
    void forEachColumn(F&& f) {
        f("obj", obj);
    }
};

// The mesh and map size the platform pieces' meshes were worked out for.
struct PlatformMeshKey {
    int32_t ms = -1, my = -1, mx = -1;
    friend bool operator==(const PlatformMeshKey&, const PlatformMeshKey&) = default;
};

struct PlatformTables {
    // pieces (FoBuild)
    std::vector<int8_t> m_typ;
    std::vector<int16_t> m_fo;
    std::vector<int32_t> m_ri;
    std::vector<int16_t> m_fz;
    std::vector<int32_t> m_fy, m_fx;
    std::vector<int16_t> m_tz;
    std::vector<int32_t> m_ty, m_tx;
    std::vector<int16_t> m_gym;
    // platforms (Form)
    std::vector<int16_t> m_st;
    std::vector<int8_t> m_no;
    std::vector<std::vector<int8_t>> m_DD;
    std::vector<int16_t> m_afb;
    // indexes
    PlatformIndex index;
    SlotPool pieces;
    SlotPool forms;
    std::vector<std::vector<MeshYX>> meshes;  // meshes under each piece
    PlatformMeshKey meshKey;

    // Saved columns of the pieces and of the platforms; reset, the load
    // repair and the checksum go through these lists.
    template <class F>
    void forEachPieceColumn(F&& f) {
        f("FoBuild::m_typ", m_typ), f("FoBuild::m_fo", m_fo), f("FoBuild::m_ri", m_ri), f("FoBuild::m_fz", m_fz);
        f("FoBuild::m_fy", m_fy), f("FoBuild::m_fx", m_fx), f("FoBuild::m_tz", m_tz), f("FoBuild::m_ty", m_ty);
        f("FoBuild::m_tx", m_tx), f("FoBuild::m_gym", m_gym);
    }
    template <class F>
    void forEachFormColumn(F&& f) {
        f("Form::m_st", m_st), f("Form::m_no", m_no), f("Form::m_DD", m_DD), f("Form::m_afb", m_afb);
    }
    template <class F>
    void forEachColumn(F&& f) {
        forEachPieceColumn(f);
        forEachFormColumn(f);
    }
};

// Which stations the trains in service connect (derived from the trains'
// loops, renewed lazily; see dia_connect.h).
struct DiaConnectIndex {
    bool built = false;
    bool all = true;
    std::vector<uint16_t> pairs;             // station x station loop counts
    std::vector<uint64_t> trainsAt;          // a bit per train, per station
    std::vector<std::vector<int16_t>> sets;  // what each train is counted with
    std::vector<std::vector<int16_t>> seq;   // each train's loop, the station of every entry
    std::vector<int32_t> dirty;
    std::vector<uint8_t> isDirty;
    uint64_t version = 0;                    // moves at every touch
};

struct TrainsState {
    std::vector<TrainSpec> catalogue;
    TrainSpec::Reporter catalogueReporter;
    std::shared_ptr<TrainGraphicsBuilder> graphicsBuilder;
    TrainTables train;
    CarTables cars;
    StationTables station;
    StBuildTables stBuild;
    PlatformTables platform;
    DiaConnectIndex connect;
    // The hooks trains call: the defaults until a world installs its own.
    NullTrainHooks nullHooks;
    TrainHooks* hooks = &nullHooks;

    TrainsState() = default;
    TrainsState(const TrainsState&) = delete;
    TrainsState& operator=(const TrainsState&) = delete;

    template <class F>
    void forEachTable(F&& f) {
        f("Train", train), f("Train_rs", cars), f("Station", station), f("StBuild", stBuild), f("Platform", platform);
    }
};

inline TrainsState& trainsState() { return *currentState().trains; }
inline TrainTables& trainTables() { return currentState().trains->train; }
inline CarTables& carTables() { return currentState().trains->cars; }
inline StationTables& stationTables() { return currentState().trains->station; }
inline StBuildTables& stBuildTables() { return currentState().trains->stBuild; }
inline PlatformTables& platformTables() { return currentState().trains->platform; }

}  // namespace tetsuro
