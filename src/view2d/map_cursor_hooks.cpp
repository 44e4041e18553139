/*
 * Draws the cursor marks' coordinate readouts and selection previews from a CursorPreviews worked
 * out before drawing; each hook draws nothing when its part is unset, and previews are handed to
 * the map renderer with the frame.
 */
#include "view2d/map_cursor_hooks.h"

#include "ui/vel_grph.h"

namespace tetsuro::view2d {

void MapCursorHooks::mapReadout(VelGrph& g) {
    if (!m_p.font) return;
    putCoordinateR(g, *m_p.font, layoutCoordinateM(m_p.mapY, m_p.mapX, m_p.clientWidth, m_p.fontSize, m_p.rowY));
}

void MapCursorHooks::trackReadout(VelGrph& g) {
    if (!m_p.font) return;
    putCoordinateR(g, *m_p.font, layoutCoordinateR(m_p.track, m_p.clientWidth, m_p.fontSize, m_p.rowY));
}

void MapCursorHooks::regionPreview(VelGrph& g, int) {
    if (m_p.region) m_renderer.selectRegion(m_f, g.graphics(), *m_p.region);
}

void MapCursorHooks::trackPreview(VelGrph& g, int kind) {
    // Kind 210 outlines the real rectangle; any other kind draws the provisional piece.
    if (kind == 210) {
        if (m_p.realRect) m_renderer.selectRegionR(m_f, g.graphics(), *m_p.realRect);
    } else if (m_p.rail) {
        m_renderer.putRail(m_f, g.graphics(), *m_p.rail);
    }
}

}  // namespace tetsuro::view2d
