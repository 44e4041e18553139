#pragma once
// tetsuro-cli bench develop: the city's hourly growth on a large city, the
// building table's add, remove and mesh lookup, and the office picker
// indexed against the literal walk.
#include "bench_output.h"

namespace tetsuro::cli {

int benchDevelop(const FigurePrinter& print);

}  // namespace tetsuro::cli
