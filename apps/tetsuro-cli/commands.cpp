#include "commands.h"

#include <array>

namespace tetsuro::cli {

extern const Command kSimulateCommand;
extern const Command kBenchCommand;
extern const Command kInfoCommand;
extern const Command kWorldCommand;
extern const Command kTestcardCommand;
extern const Command kTrackCommand;

// Subcommands join this table as their subsystems land.
std::span<const Command> commands() {
    static const std::array<Command, 6> table{kSimulateCommand, kWorldCommand, kTrackCommand, kBenchCommand,
                                               kInfoCommand, kTestcardCommand};
    return table;
}

}  // namespace tetsuro::cli
