/*
 * The canvas's view hooks for a world. At each paint, prepareMapFrame first moves a locked view
 * and stretches any pending track drag or region to the active cursor. It then proposes the drag
 * through the world's track tool, walks the region through m_regionCache, and builds a MapFrame
 * from the view and the display switches. execPaintMain draws the map with the previews taken out,
 * then the status line, then putCursors draws the active cursor with the previews over both.
 * setFirstPoint and clearFirstPoint start and end a two-point selection in m_tools. m_results
 * holds what the last frame worked out.
 */
#include "world/world_view_hooks.h"

#include <algorithm>
#include <utility>

#include "game/main_canvas.h"
#include "map/map.h"
#include "map/map_controller.h"
#include "rail/rail_put_list.h"
#include "ui/cursor_marks.h"
#include "view2d/map_cursor_hooks.h"
#include "view2d/map_texts.h"
#include "world/world.h"
#include "world/world_rail_hooks.h"

namespace tetsuro {

namespace {

// The real rectangle a 2D view shows, grown by one mesh and 32 pixels so
// that wide lines of pieces just outside still reach in.
RailViewRect viewRectOf(const MapView& v) {
    // Both sizes are floored at 1 so the division below cannot divide by zero. ms real units span
    // bs pixels, so 32 * ms / bs turns 32 pixels into real units: with ms 100 and bs 20 the margin
    // is 100 + 160 + 1 = 261.
    const int64_t ms = std::max(v.ms, 1), bs = std::max(v.blockSize, 1);
    const int64_t margin = ms + 32 * ms / bs + 1;
    // The corners come from one pixel past each edge. Because min and max are taken below, the
    // rectangle comes out right whichever way each axis runs.
    const int64_t y0 = v.getRYfromPY(v.height), y1 = v.getRYfromPY(-1);
    const int64_t x0 = v.getRXfromSX(-1), x1 = v.getRXfromSX(v.width);
    return RailViewRect{std::min(y0, y1) - margin, std::min(x0, x1) - margin, std::max(y0, y1) + margin,
                        std::max(x0, x1) + margin};
}

// The region walk's mode for a region kind.
int32_t regionMode(int kind) {
    // Kinds without a mode of their own walk as terrain; kPendingTerrain falls to the default too.
    switch (kind) {
        case kPendingLandPurchase: return view2d::kRegionBuyPreview;
        case kPendingLandSale: return view2d::kRegionSellPreview;
        case kPendingTrackRange: return view2d::kRegionTrack;
        default: return view2d::kRegionTerrain;
    }
}

}  // namespace

// Land purchase and sale are on both lists, so either cursor can take their first point.
bool isTrackCursorKind(int kind) {
    switch (kind) {
        case kPendingGroundTrack: case kPendingElevatedTrack: case kPendingTunnel: case kPendingLandPurchase:
        case kPendingLandSale: case kPendingTrackType: case kPendingPlatform: case kPendingPlatformRemoval:
            return true;
        default: return false;
    }
}

bool isMapCursorKind(int kind) {
    switch (kind) {
        case kPendingLandPurchase: case kPendingLandSale: case kPendingTrackRange: case kPendingTerrain:
        case kPendingRoad: case kPendingRoadRemoval:
            return true;
        default: return false;
    }
}

void WorldViewHooks::setFirstPoint(MainCanvas& c, int kind, int32_t y, int32_t x) {
    // Clearing first drops any earlier drag or region, so a new selection never keeps parts of an
    // old one, even when the world is missing below.
    clearFirstPoint();
    if (!m_world) return;
    // The scope makes this world current for TrackTool::pointHeight and the rest of this call.
    auto scope = m_world->activate();
    // The track cursor gives real units and the map cursor gives meshes; this flag decides how y
    // and x are read.
    const bool track = c.m_bCursorR != 0;
    const int32_t ms = std::max<int32_t>(Map::m_ms, 1);
    MapTools::FirstPoint p{y, x, 0, kind};
    if (track) {
        p.z = TrackTool::pointHeight(y, x);
        if (kind == kPendingGroundTrack || kind == kPendingElevatedTrack || kind == kPendingTunnel) {
            TrackRequest r;
            r.mode = kind == kPendingGroundTrack     ? TrackMode::Ground
                     : kind == kPendingElevatedTrack ? TrackMode::Elevated
                                                     : TrackMode::Tunnel;
            // The drag's start stays fixed at the first point; its cursor end starts there too and
            // is moved by prepareMapFrame at every frame.
            r.from = RailPoint{p.z, y, x};
            r.cy = y, r.cx = x, r.cz = p.z;
            m_tools.trackDrag = r;
        } else if (kind == kPendingLandPurchase || kind == kPendingLandSale) {
            // Real units become meshes here: with ms 100, y 250 gives mesh row 2. Both corners
            // start on the same mesh.
            m_tools.region = MapTools::Region{y / ms, x / ms, y / ms, x / ms, regionMode(kind)};
        }
    } else if (kind == kPendingLandPurchase || kind == kPendingLandSale || kind == kPendingTrackRange ||
               kind == kPendingTerrain) {
        // The map cursor already gives meshes. Its track-drag kinds set only the first point, with
        // no drag.
        m_tools.region = MapTools::Region{y, x, y, x, regionMode(kind)};
    }
    // The first point is set last, so it is stored even for kinds that start neither a drag nor a
    // region.
    m_tools.first = p;
}

void WorldViewHooks::clearFirstPoint() {
    m_tools.first.reset();
    m_tools.trackDrag.reset();
    m_tools.region.reset();
}

view2d::MapFrame WorldViewHooks::prepareMapFrame(MainCanvas& c) {
    // The locked view moves first: the frame is that of the new centre. A
    // lock that ends brings the map cursor back.
    const bool locked = m_tools.lock.kind != view2d::CursorLock::Kind::None;
    view2d::followCursorLock(c.slots(), m_tools.lock, Map::m_ms);
    // The map cursor comes back only when a lock that was active before this call ended during it,
    // and that lock asks for the map cursor.
    if (locked && m_tools.lock.kind == view2d::CursorLock::Kind::None && m_tools.lock.mapCursor) c.m_bCursorM = 1;
    auto& sdwa = c.slots().m_sdwa;
    if (m_tools.first) {
        // What is pending reaches to the active cursor.
        const int32_t ms = std::max<int32_t>(Map::m_ms, 1);
        const int32_t ty = sdwa[SDWA_TRACK_Y], tx = sdwa[SDWA_TRACK_X];
        if (m_tools.trackDrag) {
            TrackRequest& r = *m_tools.trackDrag;
            // The height is worked out again each frame, so the drag's end follows the ground
            // under the moving cursor.
            r.cy = ty, r.cx = tx, r.cz = TrackTool::pointHeight(ty, tx);
        }
        if (m_tools.region) {
            MapTools::Region& r = *m_tools.region;
            // The track cursor's real units are divided by ms to give meshes, the same as the
            // first corner in setFirstPoint; the map cursor's position is already in meshes.
            if (c.m_bCursorR) r.w = ty / ms, r.v = tx / ms;
            else r.w = c.slots().m_swa[SWA_CURSOR_MY], r.v = c.slots().m_swa[SWA_CURSOR_MX];
        }
    }
    // Without a controller the frame uses a default-constructed MapView.
    view2d::MapFrame f = prepareMapFrame(c, m_controller ? m_controller->view() : MapView{});
    // Both results are cleared each frame, so a 3D piece or a region pointer from an earlier frame
    // never outlives it.
    m_results.putRail3D.reset();
    m_results.region = nullptr;
    if (m_tools.trackDrag && m_world) {
        const TrackRequest& r = *m_tools.trackDrag;
        // An empty proposal means nothing can be proposed for this drag; then no piece is drawn
        // and the cursor height is kept.
        m_results.proposal = m_world->trackTool().proposeRef(r);
        if (!m_results.proposal.empty()) {
            const RailPoint& e = m_results.proposal.end;
            sdwa[SDWA_TRACK_Z] = e.z;
            // The last field is true for elevated and tunnel drags, the only modes besides Ground.
            const view2d::ProvisionalPiece p{r.from.z, r.from.y, r.from.x, e.z, e.y, e.x, 0xFFFF00,
                                             r.mode != TrackMode::Ground};
            // Modes 0 and 1 are the 2D views: the frame carries the piece. Other modes hand it to
            // the 3D scene through m_results.
            if (f.mode < 2) f.provisional = p;
            else m_results.putRail3D = p;
        }
    } else if (!m_results.proposal.empty()) {
        // Once the drag ends, its last proposal is dropped, so the cost window no longer shows it.
        m_results.proposal = TrackProposal{};
    }
    if (m_tools.region && m_world) {
        const MapTools::Region& r = *m_tools.region;
        // The pointer refers into the cache and is replaced at the next frame's query.
        m_results.region = &m_regionCache.query(m_world->land(), m_world->map(), r.y, r.x, r.w, r.v, r.s);
        if (f.mode < 2) f.region = view2d::RegionOverlay{std::nullopt, m_results.region->meshes};
    }
    return f;
}

view2d::MapFrame WorldViewHooks::prepareMapFrame(MainCanvas& c, const MapView& view) {
    const auto& sba = c.slots().m_sba;
    // Only the low three bits pick the mode; a value of 10 gives mode 2, a 3D view.
    const int mode = sba[SBA_VIEW_MODE] & 7;
    view2d::MapFrame f;
    f.view = view;
    f.mode = mode;
    if (m_rail) {
        // In 2D the rail drawing list is limited to what the view shows plus its margin; the 3D
        // modes take the whole rail area of the map.
        if (mode < 2) m_rail->setViewRect(viewRectOf(f.view));
        else m_rail->setViewRect(RailViewRect{Map::m_rfy, Map::m_rfx, Map::m_rty, Map::m_rtx});
    }
    f.putList = &Rail::getPutList();
    f.rows = Map::m_my;
    f.cols = Map::m_mx;
    f.gridSize = c.slots().m_swa[SWA_GRID];
    // The grid and station names are shown only for the value 1; the other switches are on for any
    // nonzero value.
    f.show.grid = sba[SBA_SHOW_GRID] == 1;
    f.show.block = sba[SBA_SHOW_BLOCK] != 0;
    f.show.trackType = sba[SBA_SHOW_TRACK_TYPE] != 0;
    f.show.stationName = sba[SBA_SHOW_STATION_NAME] == 1;
    f.show.passenger = sba[SBA_SHOW_PASSENGER] != 0;
    f.show.trainNo = sba[SBA_SHOW_TRAIN_NO] != 0;
    f.show.riders = sba[SBA_SHOW_RIDERS] != 0;
    f.under = &m_under;
    // The small font exists only once layout has made the fonts; before that the frame has none.
    if (m_fonts.ready()) f.smallFont = &m_fonts.getDJFontSmall(c);
    return f;
}

void WorldViewHooks::execPaintMain(MainCanvas& c, Graphics& g) {
    if (c.state() == STATE_PLAY && m_world) {
        // While the map must not be drawn the last picture stays.
        if (m_tools.noPutMap) {
            // Only the status line is drawn; the map area keeps what was last painted there.
            drawPlayStatus(c, g, m_fonts, false);
            return;
        }
        auto scope = m_world->activate();
        view2d::MapFrame f = prepareMapFrame(c);
        if (f.mode < 2) {
            // The previews are drawn with the cursors, over the panels.
            const auto rail = std::exchange(f.provisional, std::nullopt);
            const auto region = std::exchange(f.region, std::nullopt);
            m_renderer.draw(f, g);
            f.provisional = rail;
            f.region = region;
            drawPlayStatus(c, g, m_fonts, false);
        } else {
            drawPlayStatus(c, g, m_fonts, true);
        }
        putCursors(c, g, f);
        return;
    }
    // Outside play, or without a world, only the status line is drawn.
    drawPlayStatus(c, g, m_fonts, true);
}

void WorldViewHooks::putCursors(MainCanvas& c, Graphics& g, const view2d::MapFrame& f) {
    // The track cursor wins when both flags are set.
    const bool track = c.m_bCursorR != 0, map = !track && c.m_bCursorM != 0;
    if (!track && !map) {
        // With no cursor, only a drag's 2D piece is drawn; in the 3D modes provisional is empty,
        // so nothing is drawn here.
        if (m_tools.trackDrag && f.provisional) m_renderer.putRail(f, g, *f.provisional);
        return;
    }
    const auto& slots = c.slots();
    const auto& sdwa = slots.m_sdwa;
    const MapTools::FirstPoint* first = m_tools.first ? &*m_tools.first : nullptr;
    view2d::CursorPreviews p;
    // The readout's font and its row are filled only once the fonts exist; otherwise the defaults
    // of CursorPreviews stay.
    if (m_fonts.ready()) {
        p.font = &m_fonts.getDJFont(c);
        p.fontSize = m_fonts.getFontSize(c);
        p.clientWidth = c.getWidth();
        p.rowY = view2d::getCoordinateY(view2d::getMapHeight(c.getHeight()), c.getWidth(), p.fontSize,
                                        slots.m_sba[SBA_FUND_PANEL]);
    }
    p.mapY = slots.m_swa[SWA_CURSOR_MY];
    p.mapX = slots.m_swa[SWA_CURSOR_MX];
    p.track.x = sdwa[SDWA_TRACK_X];
    p.track.y = sdwa[SDWA_TRACK_Y];
    p.track.z = sdwa[SDWA_TRACK_Z];
    p.track.gridSize = slots.m_swa[SWA_GRID];
    // With a first point on the track cursor, realRect spans from the first point to the cursor in
    // real units, and groundZ is the ground height under the cursor.
    if (track && first) {
        p.track.first = std::array<int64_t, 2>{first->y, first->x};
        p.track.groundZ = Map::getZ_RYX(sdwa[SDWA_TRACK_Y], sdwa[SDWA_TRACK_X]);
        p.realRect = std::array<int64_t, 4>{first->y, first->x, sdwa[SDWA_TRACK_Y], sdwa[SDWA_TRACK_X]};
    }
    // The rail preview is passed only while a drag is under way; the region's meshes are passed
    // whenever the frame has an overlay.
    if (m_tools.trackDrag) p.rail = f.provisional;
    if (f.region) p.region = f.region->meshes;
    view2d::MapCursorHooks hooks(f, m_renderer, p);
    VelGrph vg(g, c.getHeight(), c.getWidth());
    const MapView& v = f.view;
    // The block size is floored at 1, like in viewRectOf.
    const int64_t bs = std::max(v.blockSize, 1);
    if (track) {
        ui::TrackCursorState s;
        s.view2D = f.mode < 2;
        s.trackView = f.mode == 0;
        s.textLevel = c.m_iPutChar;
        s.x = v.getSXfromRX(sdwa[SDWA_TRACK_X]);
        s.y = v.getPYfromRY(sdwa[SDWA_TRACK_Y]);
        if (first) {
            s.hasFirst = true;
            s.fx = v.getSXfromRX(first->x);
            s.fy = v.getPYfromRY(first->y);
            s.kind = first->kind;
        }
        ui::putCursorR(vg, s, hooks);
    } else {
        // A mesh's square: its left column and its top row.
        ui::MapCursorState s;
        s.view2D = f.mode < 2;
        s.b = bs;
        s.x = v.getSXfromMX(p.mapX);
        s.y = v.getPYfromMY(p.mapY) - bs;
        if (first) {
            s.hasFirst = true;
            s.fx = v.getSXfromMX(first->x);
            s.fy = v.getPYfromMY(first->y) - bs;
            s.kind = first->kind;
        }
        ui::putCursorM(vg, s, hooks);
    }
}

}  // namespace tetsuro
