#pragma once
// The checker of the city's tables: buildings agree with the land codes,
// properties with company buildings, block points with a recount, and every
// index with a fresh scan. Empty when all is well; otherwise one line per
// finding (the first ones).
#include <string>
#include <vector>

namespace tetsuro {

std::vector<std::string> checkCityInvariants();

}  // namespace tetsuro
