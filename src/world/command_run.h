#pragma once
// What every player command does around its work: its world current for
// the command's duration, and what the fund paid since it started.
#include "game/command_result.h"
#include "game/slots.h"
#include "support/current_state.h"
#include "support/shift_jis.h"
#include "world/world.h"

namespace tetsuro::PlayerCommands {

struct Run {
    explicit Run(World& w) : scope(w.activate()), world(w), fundBefore(w.context().slots.m_la[LA_FUND]) {}
    StateScope scope;
    World& world;
    int64_t fundBefore;
    // What the fund paid since the command started.
    CommandResult done() const { return CommandResult::accepted(fundBefore - world.context().slots.m_la[LA_FUND]); }
};

inline CommandResult refused(const char8_t* text) { return CommandResult::refused(SJ(text)); }

}  // namespace tetsuro::PlayerCommands
