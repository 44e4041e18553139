/*
 * Finds the first status line that starts with the key and turns its kilobyte figure into MB, else
 * -1.
 */
#include "support/process_memory.h"

#include <fstream>
#include <string>

namespace tetsuro {

double processStatusMB(const char* key) {
    std::ifstream in("/proc/self/status");
    const std::string k(key);
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(k, 0) == 0) return std::stod(line.substr(k.size())) / 1024.0;
    return -1;
}

}  // namespace tetsuro
