#pragma once
// tetsuro-cli bench map2d: one picture of the 2D map on a generated city.
#include <span>

#include "bench_output.h"

namespace tetsuro::cli {

int benchMap2d(std::span<const char* const> args, const FigurePrinter& print);

}  // namespace tetsuro::cli
