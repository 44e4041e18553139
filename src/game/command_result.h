#pragma once
// What a player's command answers, asked (query: nothing changes) or done
// (execute: exactly what the query promised). The caller shows the message:
// a panel on screen, the command line in the events file.
#include <cstdint>

#include "support/j_string.h"

namespace tetsuro {

struct CommandResult {
    bool ok = false;
    // What the fund pays (negative: what it receives, as for a sale).
    int64_t cost = 0;
    J_String message;  // the text the player sees; empty for none

    static CommandResult refused(const J_String& message) { return CommandResult{false, 0, message}; }
    static CommandResult accepted(int64_t cost) { return CommandResult{true, cost, J_String()}; }
};

enum class CommandMode { Query, Execute };

}  // namespace tetsuro
