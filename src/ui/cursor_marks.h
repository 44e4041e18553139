#pragma once
// The marks of the map cursor and the track cursor: squares, cross-hairs and
// first-point marks. The readouts and previews they show with them belong to
// the map view, the panels and input dispatch, which plug them in here.
#include <cstdint>

#include "ui/vel_grph.h"

namespace tetsuro::ui {

class CursorHooks {
public:
    virtual ~CursorHooks() = default;
    virtual void mapReadout(VelGrph&) {}
    virtual void trackReadout(VelGrph&) {}
    // Land and track regions (selection kinds 100, 101, 200, 400 on the map,
    // 100 and 101 on track), the track previews (0, 1, 2 and 210), the road
    // line (500, 501) and the platform previews (300, 301).
    virtual void regionPreview(VelGrph&, int /*kind*/) {}
    virtual void trackPreview(VelGrph&, int /*kind*/) {}
    virtual void roadLinePreview(VelGrph&, int /*kind*/) {}
    virtual void platformPreview(VelGrph&, int /*kind*/) {}
};

inline constexpr int kMarkBlack = 0x000000, kMarkWhite = 0xFFFFFF, kMarkYellow = 0xFFFF00, kMarkRed = 0xFF0000,
                     kMarkPaleGreen = 0x99FF99;

struct MapCursorState {
    bool view2D = true;
    int64_t x = 0, y = 0;  // top-left pixel of the cursor's mesh
    int64_t b = 1;         // pixels per mesh
    bool hasFirst = false;
    int64_t fx = 0, fy = 0;  // top-left pixel of the first point's mesh
    int kind = 0;            // the pending selection
};

struct TrackCursorState {
    bool view2D = true;
    bool trackView = false;  // the 2D track view draws pale green cross-hairs
    int textLevel = 0;       // at 2 nothing is drawn
    int64_t x = 0, y = 0;    // the cursor point in pixels
    bool hasFirst = false;
    int64_t fx = 0, fy = 0;
    int kind = 0;
};

void putCursorM(VelGrph& g, const MapCursorState& s, CursorHooks& hooks);
void putCursorR(VelGrph& g, const TrackCursorState& s, CursorHooks& hooks);

}  // namespace tetsuro::ui
