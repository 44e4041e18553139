#pragma once
// Texts of the track tools shown beside the 2D map.
#include <array>
#include <cstdint>

#include "support/j_string.h"

namespace tetsuro::view2d {

// The track-type window's two lines for speed class cls: the price factor
// (cls x cls) after a backslash byte, which the game's font draws as the
// yen sign, and the speed (cls x 5 km/h) in three characters.
struct RailTypeLines {
    J_String price, speed;
};
RailTypeLines railTypeLines(int32_t cls);

}  // namespace tetsuro::view2d

#include <optional>
#include <string>

namespace tetsuro {
class DJFont;
class VelGrph;
}  // namespace tetsuro

namespace tetsuro::view2d {

// The height of the map on screen: the client height (a function-key bar
// of the toolkit would take its rows off).
inline int getMapHeight(int clientHeight) { return clientHeight; }

// The row of the cursor readouts: the map height less one font line and a
// half (font size x 6 / 6), and, when fewer than 18 font heights fit across
// the client, less the fund panel's rows too (13 / 6 of a font size each).
// fundPanel is SBA_FUND_PANEL: its two low bits are the rows, 4 alone
// counts as one.
int getCoordinateY(int mapHeight, int clientWidth, int fontSize, int fundPanel);

// The track cursor's readout windows (putCoordinateR).
struct CoordinateReadout {
    int64_t x = 0, y = 0, z = 0;  // the track cursor, real units
    int32_t gridSize = 10;        // SWA_GRID
    // The first point of a track drag (y, x), and the ground's height at
    // the cursor (for the height window).
    std::optional<std::array<int64_t, 2>> first;
    double groundZ = 0;
};
struct CoordinateWindows {
    std::string text;  // "[x,y,z]", with the distance in front when it fits
    int64_t left = 0, top = 0;
    std::string height;  // the height window ("" without a first point)
    int64_t heightLeft = 0, heightTop = 0;
};
CoordinateWindows layoutCoordinateR(const CoordinateReadout& r, int clientWidth, int fontSize, int rowY);
// Draws them: white on a black box, in the given font.
void putCoordinateR(VelGrph& g, const DJFont& font, const CoordinateWindows& w);

// The map cursor's readout "(column,row)" of its mesh, right-aligned on
// the readout row as the track cursor's is.
CoordinateWindows layoutCoordinateM(int64_t my, int64_t mx, int clientWidth, int fontSize, int rowY);

}  // namespace tetsuro::view2d
