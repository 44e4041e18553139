#pragma once
// The city's lines of the events file: "build" when development puts up a
// building near a station, "remove" when a building goes (and why).
#include <functional>
#include <string>

#include "game/game_context.h"
#include "land/land_hooks.h"

namespace tetsuro {

class LandEventLog final : public LandObserver {
public:
    // sink gets each line without its line end; the tick is the game's clock.
    LandEventLog(const GameContext& context, std::function<void(const std::string&)> sink)
        : m_context(context), m_sink(std::move(sink)) {}
    void built(int32_t st, int32_t my, int32_t mx, int32_t oldCode, int32_t newCode) override;
    void removed(int32_t my, int32_t mx, int32_t code, LandCause cause) override;
    int64_t builds() const { return m_builds; }
    int64_t removals() const { return m_removals; }

private:
    const GameContext& m_context;
    std::function<void(const std::string&)> m_sink;
    int64_t m_builds = 0, m_removals = 0;
};

}  // namespace tetsuro
