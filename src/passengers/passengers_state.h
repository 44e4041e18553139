#pragma once
// The travellers' tables of one game: walking routes, legs of trips
// (transfers), trips (destinations) and the groups of people making them
// (travellers), with the waiting lists at the stations and the indexes that
// keep sharing, freeing and movement fast. A world owns one PassengersState;
// the stores (route.h, transfer.h, destination.h, traveler.h) work on the
// current one.
#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "passengers/passenger_hooks.h"
#include "passengers/share_index.h"
#include "support/current_state.h"

namespace tetsuro {

// Route: 5 values per record: from (my, mx), to (my, mx), flag (0 in use,
// 32767 free).
struct RouteTables {
    std::vector<int16_t> m_sw;
    int32_t m_max = 32768;
    // derived
    ShareIndex<4> index;
    FreeSet free;
    std::vector<int32_t> legs;  // route-kind legs listing each route (entries)

    template <class F>
    void forEachColumn(F&& f) {
        f("m_sw", m_sw), f("m_max", m_max);
    }
};

// Transfer: a leg of a trip.
struct TransferTables {
    std::vector<int8_t> m_typ;     // kind; -1 free
    std::vector<int16_t> m_swaP;   // 4 per record
    std::vector<int16_t> m_swaR;   // 8 per record
    std::vector<int16_t> m_swaC;   // packed m_swaR for saving
    int32_t m_max = 32768;
    // derived
    ShareIndex<13> index;  // kind, 4 coordinates, 8 list entries
    FreeSet free;
    std::vector<int32_t> users;  // destinations listing each leg (entries)

    template <class F>
    void forEachColumn(F&& f) {
        f("m_typ", m_typ), f("m_swaP", m_swaP), f("m_swaR", m_swaR), f("m_max", m_max);
    }
};

// Destination: a whole trip.
struct DestinationTables {
    std::vector<int16_t> m_swaP;  // start y, x; goal y, x (meshes)
    std::vector<int16_t> m_swaT;  // 8 per record; entry 0 < 0 free
    std::vector<int16_t> m_swaC;  // packed m_swaT for saving
    int32_t m_max = 32768;
    // derived
    ShareIndex<12> index;
    FreeSet free;
    std::vector<int32_t> followers;  // valid travellers following each trip
    // Legs a planning holds while it evicts: listed by nobody yet, but not
    // to be freed with an evicted trip.
    std::vector<int32_t> held;

    template <class F>
    void forEachColumn(F&& f) {
        f("m_swaP", m_swaP), f("m_swaT", m_swaT), f("m_max", m_max);
    }
};

// A station's waiting list: traveller numbers in no particular order (no
// holes: a group that leaves it gives its place to the last one).
struct WaitingRide {
    std::vector<int16_t> m_swT;
    // Beside each entry: the station the group rides to next (-1 none), fixed
    // while it waits; boarding decides by it without reading the trip.
    std::vector<int16_t> next;
    int64_t people = 0;    // the sum of the listed groups' people
};

// One scheduled mark of a walking group: the tick its leg ends (or it sets
// out, when the set-out is watched).
struct WalkMark {
    int64_t tick = 0;
    int32_t t = 0;
    // min-heap order: earlier tick first, equal ticks from the highest record down
    friend bool operator>(const WalkMark& a, const WalkMark& b) {
        return a.tick != b.tick ? a.tick > b.tick : a.t < b.t;
    }
};

struct TravelerTables {
    // saved
    std::vector<int16_t> m_swDI;   // destination; -1 free; other negatives: merged
    std::vector<int8_t> m_sbDTI;   // current leg
    std::vector<int8_t> m_sbTRI;   // position in the leg
    std::vector<int32_t> m_sdwC;   // progress at the record's base tick
    std::vector<int16_t> m_swNP;   // people
    int32_t m_max = 32768;
    int64_t m_timesc = 120;        // 2^(6-k) x 60
    // derived
    std::vector<int64_t> base;     // traveller clock at which m_sdwC was true
    std::vector<int64_t> due;      // scheduled mark of each walking group (-1 none)
    std::vector<WalkMark> heap;
    int64_t clock = 0;             // ticks the travellers have been advanced
    std::vector<int32_t> pending;  // groups that reached a train leg, not yet placed
    std::vector<int32_t> deferred; // walks to be scheduled from the next call on
    FreeSet free;
    std::vector<WaitingRide> waiting;  // per station record
    std::vector<int32_t> listSlot;     // each group's entry in its station's list (-1 none)
    std::vector<std::vector<int16_t>> riders;  // per train, ascending
    // Each riding group's station to get off at, fixed while it rides (set
    // where it boards; a record that does not ride holds whatever it last had).
    std::vector<int16_t> rideEnd;
    // boarding's reused buffers: the queue, and the trains calling at two
    // stations
    std::vector<int32_t> queue;
    std::vector<int32_t> callingTrains;
    // by next station, whether the boarding train is the first there (the
    // train, or -1), valid where the stamp is this boarding's
    std::vector<int32_t> firstArrive;
    std::vector<uint32_t> firstArriveStamp;
    uint32_t boardingStamp = 0;
    int64_t arrivedGroups = 0;     // statistics of the run (not game state)
    int64_t arrivedPeople = 0;
    bool watchSetOut = false;      // schedule set-out marks for the observer

    template <class F>
    void forEachColumn(F&& f) {
        f("m_swDI", m_swDI), f("m_sbDTI", m_sbDTI), f("m_sbTRI", m_sbTRI), f("m_sdwC", m_sdwC);
        f("m_swNP", m_swNP), f("m_max", m_max), f("m_timesc", m_timesc);
    }
};

// What the last stop of a train did, for the event log (valid only for
// that train and platform at that clock; a test run does nothing).
struct BoardRecord {
    bool done = false;
    int32_t train = -1, form = -1;
    int64_t clock = -1;
    int64_t boarded = 0, fromHouse = 0, fromOffice = 0;
    int32_t pdh = 0, pdo = 0;
};
struct AlightRecord {
    bool done = false;
    int32_t train = -1, form = -1;
    int64_t clock = -1;
    int64_t alighted = 0, toHouse = 0, toOffice = 0;
    double distance = 0;
    int64_t speed = 0, riders = 0, fare = 0;  // its notice: Boarding::fareNotice
};

// The train panel's rider figures for the selected train.
struct RiderPanel {
    int32_t train = -1;
    std::vector<int32_t> takeTrain;  // its riders, ascending
    int64_t takeTrainNum = 0;        // their people
    bool sortValid = false;          // the on-board list by station
    std::vector<std::array<int32_t, 2>> sorted;
    std::string notice;              // the fare notice
    int32_t noticeTime = 0;          // its display time
};

// The literal scans of the rules (the oracles of the indexes), one switch per
// index so that each can be measured alone. Assigning a bool sets them all.
struct LiteralScans {
    bool movement = false;     // every group every tick instead of the walking schedule
    bool sharing = false;      // shared routes, legs and trips found and counted by scans
    bool boarding = false;     // waiting groups, riders and first trains by scans
    bool walkingPath = false;  // the walking flood instead of the path search
    bool routes = false;       // the train path by the plain breadth-first search
    bool depart = false;       // the hourly departures over every block
    bool stations = false;     // the stations near a mesh by a scan of every station
    LiteralScans& operator=(bool on) {
        movement = sharing = boarding = walkingPath = routes = depart = stations = on;
        return *this;
    }
    bool operator==(const LiteralScans&) const = default;
};

struct PassengersState {
    RouteTables route;
    TransferTables transfer;
    DestinationTables destination;
    TravelerTables traveler;
    // The literal scans of the rules (the oracle of the indexes) instead of
    // the indexes and the schedule.
    LiteralScans literal;
    std::vector<uint8_t> work;  // the literal walking flood's grid
    NullCarHooks nullCars;
    CarHooks* cars = &nullCars;
    BoardRecord lastBoard;
    AlightRecord lastAlight;
    RiderPanel panel;
    NullTravellerObserver nullObserver;
    TravellerObserver* observer = &nullObserver;
    NullTripObserver nullTripObserver;
    TripObserver* tripObserver = &nullTripObserver;
    TripHour tripHour;             // this hour's travel so far (statistics)
    TripHour tripTotal;            // the run's (statistics)
    std::vector<int32_t> stationsNearStart, stationsNearGoal;  // the planning's reused buffers
    // The train paths' index: which stations each station's trains connect
    // (a bit row per station), renewed when the connections' version or the
    // station table moves, and the paths found, kept while the rows come out
    // the same (most loop renewals connect the same stations as before).
    struct RouteIndex {
        uint64_t version = UINT64_MAX;
        int32_t stations = -1;
        int32_t words = 0;
        std::vector<uint64_t> rows, fresh;  // fresh: the renewal's buffer
        std::vector<int16_t> loop;          // a loop's stations, while renewing
        std::unordered_map<uint32_t, std::vector<int32_t>> paths;
        std::vector<uint64_t> levels, labelled;  // the search's reused buffers
        std::vector<int32_t> literalPath, none;
    } routeIndex;

    PassengersState() = default;
    PassengersState(const PassengersState&) = delete;
    PassengersState& operator=(const PassengersState&) = delete;

    template <class F>
    void forEachTable(F&& f) {
        f("Route", route), f("Transfer", transfer), f("Destination", destination), f("Traveler", traveler);
    }
};

inline PassengersState& passengersState() { return *currentState().passengers; }
inline RouteTables& routeTables() { return currentState().passengers->route; }
inline TransferTables& transferTables() { return currentState().passengers->transfer; }
inline DestinationTables& destinationTables() { return currentState().passengers->destination; }
inline TravelerTables& travelerTables() { return currentState().passengers->traveler; }

}  // namespace tetsuro
