#pragma once
// tetsuro-cli bench construct: the construction tool among generated railways.
#include "bench_output.h"

namespace tetsuro::cli {

// Full-length proposals at grid 5 m and 0.1 m among 1k, 20k and 100k pieces,
// one commit at 20k and 100k, and the range-removal selection and preview
// over 1000 x 1000 meshes at 100k pieces.
int benchConstruct(const FigurePrinter& print);

}  // namespace tetsuro::cli
