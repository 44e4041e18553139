// The lists the panels show: who waits at a station and where for, the
// groups near a point, and the information menu's traveller list.
#include <algorithm>
#include <map>

#include "passengers/traveler.h"
#include "support/j_string.h"

namespace tetsuro::Traveler {

// Sums people per leg-end station over groups at station si and drops zero sums, capping each at
// INT32_MAX. The std::map yields ascending station order, and stable_sort then orders by people
// descending, so ties keep ascending station order.
std::vector<std::array<int32_t, 2>> getStationWaitingList(int32_t si) {
    std::map<int32_t, int64_t> byEnd;
    for (int32_t t = 0; t < size(); ++t) {
        if (isStation(t, si)) byEnd[getStationIndexEnd(t)] += getNP(t);
    }
    std::vector<std::array<int32_t, 2>> out;
    for (const auto& [s, n] : byEnd) {
        if (n > 0) out.push_back({s, int32_t(std::min<int64_t>(n, INT32_MAX))});
    }
    std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a[1] > b[1]; });
    return out;
}

// Scans from the highest record down and returns the first group at si whose leg ends at s, or -1.
int32_t searchIndex_st(int32_t si, int32_t s) {
    for (int32_t t = size() - 1; t >= 0; --t) {
        if (isStation(t, si) && getStationIndexEnd(t) == s) return t;
    }
    return -1;
}

// Keeps groups passing isLeave whose position lies within s of (y, x) on both axes, a square
// rather than a circle, highest record first. The int64 differences keep the subtraction from
// overflowing.
std::vector<int32_t> searchIndex(int32_t y, int32_t x, int32_t s) {
    std::vector<int32_t> out;
    for (int32_t t = size() - 1; t >= 0; --t) {
        if (!isLeave(t)) continue;
        const auto p = getRYX(t);
        if (p && std::abs(int64_t((*p)[0]) - y) <= s && std::abs(int64_t((*p)[1]) - x) <= s) out.push_back(t);
    }
    return out;
}

std::vector<J_String> getTravellerListText() {
    std::vector<J_String> out;
    // Stops at 11 entries. Each line shows x / 10, then y / 10, by integer division.
    for (int32_t t = size() - 1; t >= 0 && out.size() < 11; --t) {
        if (!isLeave(t)) continue;
        const auto p = getRYX(t);
        if (!p) continue;
        J_String line(u8"旅人(");
        line += (*p)[1] / 10;
        line += ",";
        line += (*p)[0] / 10;
        line += ")";
        out.push_back(std::move(line));
    }
    if (out.empty()) out.push_back(J_String(u8"なし"));
    return out;
}

}  // namespace tetsuro::Traveler
