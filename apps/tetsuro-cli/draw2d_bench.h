#pragma once
// tetsuro-cli bench draw2d: the software surface's costs per frame.
#include <span>

#include "bench_output.h"

namespace tetsuro::cli {

// Thick map lines at 1920 x 1080, a cleared 854 x 480 screen of cached
// text, and the first-use cost of a glyph. Takes --font FILE / --box-font.
int benchDraw2d(std::span<const char* const> args, const FigurePrinter& print);

}  // namespace tetsuro::cli
