#pragma once
// The report's city section: buildings by kind and grade, the company's
// properties and land, the land book and the blocks' points.
#include <nlohmann/json.hpp>

#include "game/slots.h"

namespace tetsuro::cli {

nlohmann::json cityReport(const GameSlots& slots);

}  // namespace tetsuro::cli
