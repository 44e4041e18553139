#pragma once
// tetsuro-cli bench travellers: moving 32768 groups (literal scan and
// schedule), sharing adds on full tables, deleting trips, walking paths.
#include "bench_output.h"

namespace tetsuro::cli {

int benchTravellers(const FigurePrinter& print);

}  // namespace tetsuro::cli
