#pragma once
// tetsuro-cli bench boarding: a stop's boarding and alighting on a
// generated railway of 100 trains, indexed and literal.
#include "bench_output.h"

namespace tetsuro::cli {

int benchBoarding(const FigurePrinter& print);

}  // namespace tetsuro::cli
