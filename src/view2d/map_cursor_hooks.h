#pragma once
// The map view's side of the cursors: the coordinate readouts and the
// previews of the pending selection that the cursor marks show with them.
#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "ui/cursor_marks.h"
#include "view2d/map_frame.h"
#include "view2d/map_renderer.h"
#include "view2d/map_texts.h"

namespace tetsuro::view2d {

// What the cursors show with this frame, worked out before drawing.
struct CursorPreviews {
    // The readouts, in this font (none: no readout is drawn) on the row
    // getCoordinateY gives.
    const DJFont* font = nullptr;
    int clientWidth = 0, fontSize = 0, rowY = 0;
    int64_t mapY = 0, mapX = 0;  // the map cursor's mesh
    CoordinateReadout track;     // the track cursor (with the first point while one is set)
    // The previews: the proposal's provisional track (track kinds), the
    // qualifying meshes of the region walk (region kinds, (my, mx) pairs),
    // the real rectangle between the first point and the track cursor
    // (track type change: fy, fx, ty, tx).
    std::optional<ProvisionalPiece> rail;
    std::optional<std::span<const int32_t>> region;
    std::optional<std::array<int64_t, 4>> realRect;
};

// Plugs the previews into the cursor marks. Road lines draw nothing until
// roads exist; platform spans nothing until the platform tool computes
// them.
class MapCursorHooks final : public ui::CursorHooks {
public:
    MapCursorHooks(const MapFrame& f, MapRenderer& renderer, const CursorPreviews& p)
        : m_f(f), m_renderer(renderer), m_p(p) {}
    void mapReadout(VelGrph& g) override;
    void trackReadout(VelGrph& g) override;
    void regionPreview(VelGrph& g, int kind) override;
    void trackPreview(VelGrph& g, int kind) override;

private:
    const MapFrame& m_f;
    MapRenderer& m_renderer;
    const CursorPreviews& m_p;
};

}  // namespace tetsuro::view2d
