#pragma once
// The travellers' lines of the events file (set_out, wait, join, reach),
// each at the exact tick it happened.
#include <functional>
#include <string>

#include "passengers/passenger_hooks.h"

namespace tetsuro {

class TravellerEventLog final : public TravellerObserver {
public:
    // sink gets each line without its line end.
    explicit TravellerEventLog(std::function<void(const std::string&)> sink) : m_sink(std::move(sink)) {}
    void travellerEvent(const TravellerEvent& e) override;
    bool listening() const override { return true; }
    int64_t lines() const { return m_lines; }

private:
    std::function<void(const std::string&)> m_sink;
    int64_t m_lines = 0;
};

const char* travellerEventName(TravellerEvent::Kind k);

}  // namespace tetsuro
