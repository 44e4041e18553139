#pragma once
// A world description written back as a world file: what the reader reads,
// so reading the text gives the same description and the same world. Used
// to keep generated worlds (benchmark cities) for a look or a run of their
// own.
#include <string>

#include "world/world_file.h"

namespace tetsuro {

struct WorldWriteResult {
    bool ok = false;
    std::string error;
    std::string text;  // the JSON document, one element per line
};

// Refuses a description holding player actions (they are kept as the file
// gave them, not as a description) and land codes a file cannot name.
WorldWriteResult writeWorldFile(const WorldSpec& world);

}  // namespace tetsuro
