#pragma once
// Checks of the travellers' tables: the invariants the game keeps (for tests
// and `simulate --check`), and the validation of tables read from a file
// before they replace a game's.
#include <optional>
#include <string>
#include <vector>

namespace tetsuro {

// Every broken invariant, one line each; empty when all hold.
std::vector<std::string> checkTravellerInvariants();

// The current tables as a load leaves them (columns written, indexes not
// yet made): the first fault as one line naming the table, the record and
// the reason; nothing when they can be taken. Changes nothing.
std::optional<std::string> validateTravellerTables();

}  // namespace tetsuro
