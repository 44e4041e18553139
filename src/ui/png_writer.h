#pragma once
// Pictures as PNG files (8-bit RGB), written atomically: readers see the old
// file or the whole new one. The pixels' fourth byte is not written.
#include <cstdint>
#include <span>
#include <string>

#include "support/atomic_file.h"

namespace tetsuro::ui {

// w x h pixels (getColorOfRGB values), rows top to bottom.
CommitResult writePng(const std::string& path, std::span<const uint32_t> pixels, int w, int h);

}  // namespace tetsuro::ui
