#pragma once
// Where the travellers call into subsystems that land later (road cars), and
// what they tell whoever watches them (the event log).
#include <cstdint>

namespace tetsuro {

class CarHooks {
public:
    virtual ~CarHooks() = default;
    // Some road car follows trip d.
    virtual bool isUseDestination(int32_t d) = 0;
    // Every road car gone.
    virtual void init() = 0;
    // A trip by road between two meshes at most 1000 apart: its legs over
    // the road-crossing graph and the destination, or -1 (no road next to
    // either end, no way over the crossings, a table full).
    virtual int32_t planCarTrip(int32_t fmy, int32_t fmx, int32_t tmy, int32_t tmx) = 0;
    // A car of n people on trip d setting out after delay ticks (a negative
    // progress); false when the car table is full.
    virtual bool addCar(int32_t d, int32_t progress, int32_t n) = 0;
};

// A world without road cars: no crossing graph, so no trip goes by car.
class NullCarHooks final : public CarHooks {
public:
    bool isUseDestination(int32_t) override { return false; }
    void init() override {}
    int32_t planCarTrip(int32_t, int32_t, int32_t, int32_t) override { return -1; }
    bool addCar(int32_t, int32_t, int32_t) override { return false; }
};

// One planning of a new trip, for whoever watches (the event log's plan lines).
struct PlanRecord {
    int32_t block = -1;
    int32_t list = 0;       // 0 homes, 1 offices
    int32_t position = 0;   // the list position q
    int32_t fromY = -1, fromX = -1, toY = -1, toX = -1;  // meshes; -1 without a building
    int32_t outcome = -1;   // the destination, or a failure value (-1, -2, -4000)
    int8_t mode = -1;       // 0 on foot, 1 by train, 2 by car, -1 failed
};

// What the city's travel did in one game hour.
struct TripHour {
    int64_t groups[3] = {0, 0, 0};  // sent on foot, by train, by car
    int64_t people[3] = {0, 0, 0};
    int64_t plannedWalk = 0, plannedTrain = 0, plannedCar = 0;
    int64_t failedNoWay = 0, failedTableFull = 0, failedLegLimit = 0;  // -1, -2, -4000
    int64_t reused = 0;     // known trips found for a goal
    int64_t evictions = 0;  // trips evicted (attempts that freed one)
    int64_t declines = 0;   // meshes that declined to vacant lots
};

class TripObserver {
public:
    virtual ~TripObserver() = default;
    // Whether plan() should be called (it costs a record per planning).
    virtual bool wantsPlans() const = 0;
    virtual void plan(const PlanRecord& r) = 0;
    // A house or office of code `code` on (my, mx) declined to a vacant lot.
    virtual void declined(int32_t my, int32_t mx, int32_t code) = 0;
    // The hourly cycle's travel is done: what it did.
    virtual void hour(const TripHour& h) = 0;
};

class NullTripObserver final : public TripObserver {
public:
    bool wantsPlans() const override { return false; }
    void plan(const PlanRecord&) override {}
    void declined(int32_t, int32_t, int32_t) override {}
    void hour(const TripHour&) override {}
};

// Something that happened to a group, at the exact tick of the travellers'
// clock it happened (Traveler::clock()).
struct TravellerEvent {
    enum class Kind : uint8_t { SetOut, Wait, Join, Reach };
    Kind kind = Kind::SetOut;
    int64_t tick = 0;
    int32_t traveller = -1;
    int32_t destination = -1;
    int32_t people = 0;
    int32_t station = -1;     // wait and join
    int32_t mergedInto = -1;  // join
    friend bool operator==(const TravellerEvent&, const TravellerEvent&) = default;
};

// Watches the groups (the event log).
class TravellerObserver {
public:
    virtual ~TravellerObserver() = default;
    virtual void travellerEvent(const TravellerEvent& e) = 0;
    // Whether anyone listens: set-out marks are scheduled only then.
    virtual bool listening() const = 0;
};

class NullTravellerObserver final : public TravellerObserver {
public:
    void travellerEvent(const TravellerEvent&) override {}
    bool listening() const override { return false; }
};

}  // namespace tetsuro
