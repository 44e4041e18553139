#pragma once
// The city's travel in the events file: an "hour" line per game hour (what
// was sent and planned, evictions, declines, where the travellers are),
// "decline" lines, and with plan lines switched on a "plan" line per
// planning of a new trip.
#include <functional>
#include <string>

#include "game/game_context.h"
#include "passengers/passenger_hooks.h"

namespace tetsuro {

class TripEventLog final : public TripObserver {
public:
    TripEventLog(const GameContext& context, bool plans, std::function<void(const std::string&)> sink)
        : m_context(context), m_plans(plans), m_sink(std::move(sink)) {}
    bool wantsPlans() const override { return m_plans; }
    void plan(const PlanRecord& r) override;
    void declined(int32_t my, int32_t mx, int32_t code) override;
    void hour(const TripHour& h) override;

private:
    const GameContext& m_context;
    bool m_plans;
    std::function<void(const std::string&)> m_sink;
};

}  // namespace tetsuro
