#pragma once
// The 2D map's layers as the literal loops draw them: every mesh from row
// and column 0 one square at a time, every piece of the drawing list
// whatever its place, its signals, every marker of the table, grid lines
// from the map's edge. Slow, and kept as the measure of the renderer: the
// tests compare pictures pixel for pixel, the benchmark times both. Draws
// the land, track, signals and markers (no trains, travellers or texts).
#include "game/graphics.h"
#include "view2d/map_frame.h"

namespace tetsuro::view2d {

void drawLiteral(const MapFrame& f, Graphics& g);

}  // namespace tetsuro::view2d
