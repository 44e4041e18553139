#pragma once
// tetsuro-cli bench city: a generated city (railway, buildings, trips) run
// at the top speed; CPU per game hour with where it goes, against the same
// railway without trips.
#include <span>

namespace tetsuro::cli {

int benchCity(std::span<const char* const> args);

}  // namespace tetsuro::cli
