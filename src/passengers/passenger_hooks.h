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
};

// A world without road cars.
class NullCarHooks final : public CarHooks {
public:
    bool isUseDestination(int32_t) override { return false; }
    void init() override {}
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
