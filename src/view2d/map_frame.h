#pragma once
// Everything one picture of the 2D map is drawn from: the view, the mode,
// the display switches, the drawing list, the under-drawing and the
// overlays of track work. The tables themselves (land, track, trains,
// stations, travellers) are read from the current world while drawing;
// nothing in the game changes.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "map/map_view.h"

namespace tetsuro {
class DJFont;
}

namespace tetsuro::view2d {

// The picture and line sketches laid below the map (filled by the
// geospatial import; tests inject them).
struct UnderDrawing {
    bool showBitmap = false;
    std::vector<uint32_t> pixels;  // getColorOfRGB values, rows from the north edge
    int width = 0, height = 0;
    bool showWater = false, showRailway = false;
    // Four values (y0, x0, y1, x1) per segment, real units.
    std::vector<int32_t> water, railway;
    // Any of it shown: land is then outlined (or not drawn), never filled.
    bool shown() const { return showBitmap || showWater || showRailway; }
};

struct DisplaySwitches {
    bool grid = false;         // SBA_SHOW_GRID
    bool block = false;        // SBA_SHOW_BLOCK
    bool trackType = false;    // SBA_SHOW_TRACK_TYPE
    bool stationName = true;   // SBA_SHOW_STATION_NAME
    bool passenger = false;    // SBA_SHOW_PASSENGER
    bool trainNo = false;      // SBA_SHOW_TRAIN_NO
    bool riders = false;       // SBA_SHOW_RIDERS
};

// The direction arrow: a plan vector drawn at the track cursor.
struct ArrowOverlay {
    int64_t vy = 0, vx = 0;
    int64_t cursorY = 0, cursorX = 0;  // track cursor, real units
};

// An outlined real rectangle (selectRegionR) or meshes (selectRegion).
struct RegionOverlay {
    std::optional<std::array<int64_t, 4>> realRect;  // fy, fx, ty, tx
    std::span<const int32_t> meshes;                 // (my, mx) pairs (a query's answer)
};

// The provisional track of a construction preview (putRail): a piece
// between two real points in a colour, with its structure flag.
struct ProvisionalPiece {
    int32_t fz = 0, fy = 0, fx = 0, tz = 0, ty = 0, tx = 0;
    int colour = 0xFFFF00;
    bool elevated = false;
    friend bool operator==(const ProvisionalPiece&, const ProvisionalPiece&) = default;
};

struct MapFrame {
    MapView view;
    int mode = 1;  // 0 track view, 1 2D map
    DisplaySwitches show;
    int32_t rows = 0, cols = 0;  // the map's meshes
    int32_t gridSize = 10;       // SWA_GRID, placement grid in real units
    bool railGrid = false;       // grid marks on track while a track menu is open
    // The drawing list (twelve values a piece, non-elevated first); null:
    // no track is drawn.
    const std::vector<int32_t>* putList = nullptr;
    const UnderDrawing* under = nullptr;
    // Pieces selected for removal or a speed change (piece numbers).
    std::vector<int32_t> selection;
    std::optional<ArrowOverlay> arrow;
    std::optional<RegionOverlay> region;
    // The construction preview, drawn last with its grid marks.
    std::optional<ProvisionalPiece> provisional;
    // The small font of station names and train labels (null: no text).
    const DJFont* smallFont = nullptr;
};

// A car's outline on screen (four y, x corners), for picking with the
// pointer. Cars not drawn have none.
struct PickOutline {
    int32_t train = -1;
    int32_t car = -1;  // car number from the head
    std::array<int64_t, 8> yx{};
};

}  // namespace tetsuro::view2d
