/*
 * Draws the map cursor and track cursor marks onto a VelGrph, then hands the readouts and
 * selection previews to the CursorHooks object passed in. Both entry points draw their squares
 * only in the 2D view, and call the hooks after them so that readouts and previews land on top.
 */
#include "ui/cursor_marks.h"

namespace tetsuro::ui {

namespace {

// An outline of size x size pixels with its top-left corner at (x, y), in the given colour.
void frame(VelGrph& g, int64_t x, int64_t y, int64_t size, int colour) {
    g.setColor(colour);
    g.graphics().drawRect(x, y, size, size);
}

// A size x size frame centred on (x, y); size is odd.
void around(VelGrph& g, int64_t x, int64_t y, int64_t size, int colour) {
    // With size 9 at (100, 50), size / 2 is 4, so the frame spans 96..104 and 46..54, centred on
    // the point.
    frame(g, x - size / 2, y - size / 2, size, colour);
}

}  // namespace

// The three frames nest one pixel apart around the mesh: with b = 8 at x = 40 they start at 38 (12
// wide), 39 (10 wide) and 40 (8 wide).
void putCursorM(VelGrph& g, const MapCursorState& s, CursorHooks& hooks) {
    if (s.view2D) {
        frame(g, s.x - 2, s.y - 2, s.b + 4, kMarkBlack);
        frame(g, s.x - 1, s.y - 1, s.b + 2, kMarkWhite);
        frame(g, s.x, s.y, s.b, kMarkBlack);
    }
    // The readout is drawn whether or not a first point exists, and in the non-2D view too.
    hooks.mapReadout(g);
    if (!s.hasFirst) return;
    if (s.view2D) {
        frame(g, s.fx, s.fy, s.b, kMarkYellow);
        frame(g, s.fx - 1, s.fy - 1, s.b + 2, kMarkBlack);
    }
    // Kinds not listed here get no preview.
    switch (s.kind) {
        case 100: case 101: case 200: case 400: hooks.regionPreview(g, s.kind); break;
        case 500: case 501: hooks.roadLinePreview(g, s.kind); break;
        default: break;
    }
}

void putCursorR(VelGrph& g, const TrackCursorState& s, CursorHooks& hooks) {
    // Level 2 returns before the readout as well, so nothing at all is drawn.
    if (s.textLevel == 2) return;
    if (s.view2D) {
        around(g, s.x, s.y, 9, kMarkBlack);
        around(g, s.x, s.y, 7, kMarkWhite);
        around(g, s.x, s.y, 5, kMarkBlack);
        const int c = s.trackView ? kMarkPaleGreen : kMarkWhite;
        g.drawLineColor(0, s.y, int64_t(g.getWidth()) - 1, s.y, c);
        g.drawLineColor(s.x, 0, s.x, int64_t(g.getHeight()) - 1, c);
    }
    if (!s.hasFirst) {
        hooks.trackReadout(g);
        return;
    }
    if (s.view2D) {
        around(g, s.fx, s.fy, 11, kMarkRed);
        around(g, s.fx, s.fy, 9, kMarkBlack);
        around(g, s.fx, s.fy, 7, kMarkRed);
    }
    switch (s.kind) {
        case 0: case 1: case 2: case 210: hooks.trackPreview(g, s.kind); break;
        case 100: case 101: hooks.regionPreview(g, s.kind); break;
        case 300: case 301: hooks.platformPreview(g, s.kind); break;
        default: break;
    }
    // The readout comes after the previews, so it is painted over them.
    hooks.trackReadout(g);
}

}  // namespace tetsuro::ui
