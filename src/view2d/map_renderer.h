#pragma once
// Draws one picture of the 2D map (the land map or the track view) for a
// MapFrame. Drawing only reads the game; the one thing it leaves behind is
// the cars' outlines for picking (outlines()).
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "game/graphics.h"
#include "ui/vel_grph.h"
#include "view2d/map_frame.h"

namespace tetsuro::view2d {

class MapRenderer {
public:
    void draw(const MapFrame& f, Graphics& g);
    // Milliseconds spent in each layer over the draws since timing was
    // turned on (benchmarks): land and grounds (background, under-drawing,
    // meshes, track-view grid and platforms), track, signals and markers,
    // trains, travellers, and texts with the selection and overlays.
    struct LayerTimes {
        double ground = 0, track = 0, signals = 0, trains = 0, travellers = 0, texts = 0;
    };
    void setTimed(bool on) {
        m_timed = on;
        m_times = {};
    }
    const LayerTimes& layerTimes() const { return m_times; }
    // Off: every piece drawn as a polygon, repeated pieces too, and every
    // marker of the table visited (the same pixels, for the benchmark's
    // comparison).
    void setShortcuts(bool on) { m_shortcuts = on; }
    // The cars drawn by the last draw, in drawing order.
    const std::vector<PickOutline>& outlines() const { return m_outlines; }

    // The overlays of track work on their own, over a picture of the frame
    // f already drawn (the cursors draw them after the panels): the
    // provisional track with its grid marks, the qualifying meshes of a
    // region walk ((my, mx) pairs) and the outline of a real rectangle
    // (fy, fx, ty, tx). Nothing in the 3D modes.
    void putRail(const MapFrame& f, Graphics& g, const ProvisionalPiece& p);
    void selectRegion(const MapFrame& f, Graphics& g, std::span<const int32_t> meshes);
    void selectRegionR(const MapFrame& f, Graphics& g, const std::array<int64_t, 4>& rect);

private:
    struct Ctx;
    void background(Ctx& c);
    void underDrawing(Ctx& c);
    void meshes(Ctx& c);
    void trackLayer(Ctx& c, bool upper);
    void signalsAndMarkers(Ctx& c, bool upper);
    void trains(Ctx& c, bool upper);
    void travellers(Ctx& c);
    void stationNames(Ctx& c);
    void platforms(Ctx& c);
    void trackGrid(Ctx& c);
    void selection(Ctx& c);
    void overlays(Ctx& c);
    void provisional(Ctx& c, const ProvisionalPiece& p);
    void regionMeshes(Ctx& c, std::span<const int32_t> meshes);
    void realRect(Ctx& c, const std::array<int64_t, 4>& q);

    // What a list-style piece draws: its end pixels, its structure flag and
    // its colours.
    struct PieceLines {
        int64_t fy = 0, fx = 0, ty = 0, tx = 0;
        bool structure = false;
        int colour = -1, held = -1;  // never -1 for a piece drawn
        friend bool operator==(const PieceLines&, const PieceLines&) = default;
    };
    // A line's pixels relative to its start, for steps of at most one pixel.
    struct StencilSpan {
        int16_t x, y, w;
    };
    static constexpr int kStencilWidths = 32;
    static constexpr int kStencilMaxWidth = 4;  // wider lines are filled as polygons
    const std::vector<StencilSpan>& stencil(int dy, int dx, int width);
    // A list-style piece's lines, widest first: each line's width and the
    // role of its colour (0 the centre line, 1 the rail, 2 the underlay).
    struct PieceLayer {
        int width = 0, role = 0;
        friend bool operator==(const PieceLayer&, const PieceLayer&) = default;
    };
    struct PieceLayers {
        std::array<PieceLayer, 4> layer;  // those past count are zero
        int count = 0;
        friend bool operator==(const PieceLayers&, const PieceLayers&) = default;
    };
    static PieceLayers pieceLayers(int mode, bool structure, int64_t bs);
    // All the lines of a short piece at once: the pixels of its lines from
    // the From end's pixel, each span with the role of the topmost line
    // there. Built on first use by drawing the lines; `usable` is false
    // where the lines' corners could round differently elsewhere on the
    // screen (the piece is then drawn line by line).
    struct PieceSpan {
        int16_t x, y, w;
        uint8_t role;
    };
    struct PieceStencil {
        std::vector<PieceSpan> spans;
        int16_t x0 = 0, y0 = 0, x1 = -1, y1 = -1;  // the spans' bounds
        bool built = false, usable = false;
    };
    static constexpr int kPieceReach = 32;  // pixels each way from the From end
    const PieceStencil& pieceStencil(const PieceLayers& layers, bool structure, int dy, int dx);
    void listedMarkers(Ctx& c);
    // Plain squares (no grid, no under-drawing): each row of meshes as one
    // picture row, and rows alike as one picture.
    void meshSpans(Ctx& c);
    // Where that picture goes: the visible squares' rows and columns and the
    // pixels they cover within the view (x0 >= x1 when none).
    struct MeshPicture {
        int64_t bs = 1, sy0 = 0, sx0 = 0;
        int64_t myLo = 0, myHi = -1, mxLo = 0, mxHi = -1;
        int64_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    };
    static MeshPicture meshPicture(const Ctx& c);
    int platformMeshColour(Ctx& c, int32_t my, int32_t mx);
    // Append to a label in place (its storage kept between frames).
    static void appendAscii(J_String& text, const char* s);
    static void appendStationName(J_String& text, int32_t si);
    void listStyle(Ctx& c, const int32_t* e, PieceLines& last);
    void highlight(Ctx& c, int32_t n, int colour, bool el, bool hs);
    void segment(Ctx& c, int64_t fy, int64_t fx, int64_t ty, int64_t tx, int colour, bool el, bool hs);
    void gridMarks(Ctx& c, int64_t fy, int64_t fx, int64_t ty, int64_t tx);
    void signal(Ctx& c, int32_t s, int64_t sy, int64_t sx, int64_t ey, int64_t ex);
    void line(Ctx& c, double x1, double y1, double x2, double y2, int width, int colour);

    std::vector<PickOutline> m_outlines;
    J_String m_label;  // a label's text, its storage kept between frames
    bool m_timed = false;
    bool m_shortcuts = true;
    LayerTimes m_times;
    std::vector<int32_t> m_markers;  // this frame's markers, at the listed pieces' ends
    std::array<std::vector<StencilSpan>, 9 * kStencilWidths> m_stencils;
    std::vector<int32_t> m_stationV;  // per station: smaller potential, for this frame
    std::vector<uint8_t> m_stationVSet;
    std::array<std::vector<PieceStencil>, 2> m_pieceStencils;  // by structure flag, then step
    std::array<PieceLayers, 2> m_pieceStencilLayers{};         // the lines they were drawn with
    std::vector<uint32_t> m_rowPixels, m_heldPixels;  // this row of squares, and the rows held back
};

// The train colour holding section hs, or -1 when none holds it.
int holdingColour(int32_t hs);

// The track coordinate readout "[x,y,z]" in metres for the cursor at (x, y,
// z) real units: one decimal for x and y under a 1 m grid, whole metres
// otherwise; the height always with one decimal and its sign.
std::string coordinateText(int64_t x, int64_t y, int64_t z, int32_t gridSize);
// The plan distance prefix "d.d " in metres and the height window's text
// ("+1.5", "-0.5", " 0.0") for height h in real units above the ground.
std::string distanceText(int64_t dy, int64_t dx);
std::string heightText(int64_t h);

}  // namespace tetsuro::view2d
