#include "world/world_view_hooks.h"

#include <algorithm>

#include "game/main_canvas.h"
#include "map/map.h"
#include "map/map_controller.h"
#include "rail/rail_put_list.h"
#include "world/world.h"
#include "world/world_rail_hooks.h"

namespace tetsuro {

namespace {

// The real rectangle a 2D view shows, grown by one mesh and 32 pixels so
// that wide lines of pieces just outside still reach in.
RailViewRect viewRectOf(const MapView& v) {
    const int64_t ms = std::max(v.ms, 1), bs = std::max(v.blockSize, 1);
    const int64_t margin = ms + 32 * ms / bs + 1;
    const int64_t y0 = v.getRYfromPY(v.height), y1 = v.getRYfromPY(-1);
    const int64_t x0 = v.getRXfromSX(-1), x1 = v.getRXfromSX(v.width);
    return RailViewRect{std::min(y0, y1) - margin, std::min(x0, x1) - margin, std::max(y0, y1) + margin,
                        std::max(x0, x1) + margin};
}

}  // namespace

view2d::MapFrame WorldViewHooks::prepareMapFrame(MainCanvas& c) {
    // The locked view moves first: the frame is that of the new centre.
    view2d::followCursorLock(c.slots(), m_tools.lock, Map::m_ms);
    view2d::MapFrame f = prepareMapFrame(c, m_controller ? m_controller->view() : MapView{});
    m_results.putRail3D.reset();
    m_results.region = nullptr;
    if (m_tools.trackDrag && m_world) {
        const TrackRequest& r = *m_tools.trackDrag;
        m_results.proposal = m_world->trackTool().proposeRef(r);
        if (!m_results.proposal.empty()) {
            const RailPoint& e = m_results.proposal.end;
            const view2d::ProvisionalPiece p{r.from.z, r.from.y, r.from.x, e.z, e.y, e.x, 0xFFFF00,
                                             r.mode != TrackMode::Ground};
            if (f.mode < 2) f.provisional = p;
            else m_results.putRail3D = p;
        }
    } else if (!m_results.proposal.empty()) {
        m_results.proposal = TrackProposal{};
    }
    if (m_tools.region && m_world) {
        const MapTools::Region& r = *m_tools.region;
        m_results.region = &m_regionCache.query(m_world->land(), m_world->map(), r.y, r.x, r.w, r.v, r.s);
        if (f.mode < 2) f.region = view2d::RegionOverlay{std::nullopt, m_results.region->meshes};
    }
    return f;
}

view2d::MapFrame WorldViewHooks::prepareMapFrame(MainCanvas& c, const MapView& view) {
    const auto& sba = c.slots().m_sba;
    const int mode = sba[SBA_VIEW_MODE] & 7;
    view2d::MapFrame f;
    f.view = view;
    f.mode = mode;
    if (m_rail) {
        if (mode < 2) m_rail->setViewRect(viewRectOf(f.view));
        else m_rail->setViewRect(RailViewRect{Map::m_rfy, Map::m_rfx, Map::m_rty, Map::m_rtx});
    }
    f.putList = &Rail::getPutList();
    f.rows = Map::m_my;
    f.cols = Map::m_mx;
    f.gridSize = c.slots().m_swa[SWA_GRID];
    f.show.grid = sba[SBA_SHOW_GRID] == 1;
    f.show.block = sba[SBA_SHOW_BLOCK] != 0;
    f.show.trackType = sba[SBA_SHOW_TRACK_TYPE] != 0;
    f.show.stationName = sba[SBA_SHOW_STATION_NAME] == 1;
    f.show.passenger = sba[SBA_SHOW_PASSENGER] != 0;
    f.show.trainNo = sba[SBA_SHOW_TRAIN_NO] != 0;
    f.show.riders = sba[SBA_SHOW_RIDERS] != 0;
    f.under = &m_under;
    if (m_fonts.ready()) f.smallFont = &m_fonts.getDJFontSmall(c);
    return f;
}

void WorldViewHooks::execPaintMain(MainCanvas& c, Graphics& g) {
    if (c.state() == STATE_PLAY && m_world) {
        // While the map must not be drawn the last picture stays.
        if (m_tools.noPutMap) {
            drawPlayStatus(c, g, m_fonts, false);
            return;
        }
        auto scope = m_world->activate();
        const view2d::MapFrame f = prepareMapFrame(c);
        if (f.mode < 2) {
            m_renderer.draw(f, g);
            drawPlayStatus(c, g, m_fonts, false);
            return;
        }
    }
    drawPlayStatus(c, g, m_fonts, true);
}

}  // namespace tetsuro
