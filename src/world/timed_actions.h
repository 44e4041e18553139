#pragma once
// Runs a headless world for a number of ticks while its timed actions fall
// due: the run stops exactly on each action's tick (whatever the frame rate
// and game speed), the actions due run in list order, and the run goes on.
#include <cstdint>
#include <functional>
#include <vector>

#include "world/world_actions.h"

namespace tetsuro {

class HeadlessWorld;

class TimedActions {
public:
    // Actions with an at_hour within `ticks`, taken in tick then list order.
    TimedActions(const std::vector<WorldAction>& actions, int64_t ticks);

    // Runs from the current clock (tick 0 of the actions) for `ticks` in
    // pieces of at most `slice`; each action's result goes to `sink`, and
    // `progress(done)` after every piece. False when the clock could not
    // reach a target within maxSteps frame steps of a piece.
    bool run(HeadlessWorld& w, int64_t slice, int64_t maxSteps, const std::function<void(const ActionOutcome&)>& sink,
             const std::function<bool(int64_t)>& progress = {});

private:
    std::vector<const WorldAction*> m_timed;
    int64_t m_ticks;
};

}  // namespace tetsuro
