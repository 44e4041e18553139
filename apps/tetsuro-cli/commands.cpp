/*
 * Collects the subcommand descriptors defined in other files into one table and returns it as a
 * span, in a fixed order.
 */
#include "commands.h"

#include <array>

namespace tetsuro::cli {

extern const Command kSimulateCommand;
extern const Command kBenchCommand;
extern const Command kInfoCommand;
extern const Command kWorldCommand;
extern const Command kTestcardCommand;
extern const Command kTrackCommand;
extern const Command kScreenshotCommand;

// Subcommands join this table as their subsystems land.
std::span<const Command> commands() {
    // A function-local static is built on the first call rather than at static initialisation, so
    // the extern descriptors are already constructed when copied.
    static const std::array<Command, 7> table{kSimulateCommand, kWorldCommand, kTrackCommand, kScreenshotCommand,
                                               kBenchCommand, kInfoCommand, kTestcardCommand};
    return table;
}

}  // namespace tetsuro::cli
