/*
 * Runs a headless world for a set number of ticks and fires timed actions exactly on their ticks.
 * The constructor picks the actions and orders them once; run() then advances the world in pieces,
 * and each piece ends at the next action's tick.
 */
#include "world/timed_actions.h"

#include <algorithm>

#include "world/headless_world.h"

namespace tetsuro {

// m_timed holds pointers into `actions`, so that vector must outlive this object and must not
// reallocate. Actions with a negative atTick (no at_hour) or one past `ticks` are dropped.
TimedActions::TimedActions(const std::vector<WorldAction>& actions, int64_t ticks) : m_ticks(ticks) {
    for (const WorldAction& a : actions)
        if (a.atTick >= 0 && a.atTick <= ticks) m_timed.push_back(&a);
    // A stable sort keeps list order among actions that share a tick.
    std::stable_sort(m_timed.begin(), m_timed.end(),
                     [](const WorldAction* a, const WorldAction* b) { return a->atTick < b->atTick; });
}

bool TimedActions::run(HeadlessWorld& w, int64_t slice, int64_t maxSteps,
                       const std::function<void(const ActionOutcome&)>& sink,
                       const std::function<bool(int64_t)>& progress) {
    size_t next = 0;
    auto due = [&](int64_t done) {
        // Runs every action whose tick equals `done`, then moves `next` past it, so each action
        // runs once.
        for (; next < m_timed.size() && m_timed[next]->atTick == done; ++next) {
            const ActionOutcome o = runWorldAction(w.world(), *m_timed[next]);
            if (sink) sink(o);
        }
    };
    due(0);
    for (int64_t done = 0; done < m_ticks;) {
        int64_t n = std::min(slice, m_ticks - done);
        // Cuts the piece short at the next action's tick. With slice 100, 250 ticks and an action
        // at 130, the pieces are 100, 30, 100 and 20.
        if (next < m_timed.size()) n = std::min(n, m_timed[next]->atTick - done);
        if (!w.runTicks(n, maxSteps)) return false;
        done += n;
        due(done);
        if (progress && !progress(done)) return false;
    }
    return true;
}

}  // namespace tetsuro
