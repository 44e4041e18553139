#pragma once
// The canvas's view hooks of a world: the map's zoom and visible area go to
// the game's MapController, the layout makes the canvas's three fonts for
// the client size, the paint draws the 2D map with the play screen's status
// line on top; the 3D scene and the windows do nothing until they exist.
#include <optional>

#include "construction/track_tool.h"
#include "map/map_view_hooks.h"
#include "ui/canvas_fonts.h"
#include "view2d/cursor_lock.h"
#include "view2d/map_renderer.h"
#include "view2d/region_query.h"
#include "world/play_stand_in.h"

namespace tetsuro {

class World;
class WorldRailHooks;

// The player's work in progress that the map shows before drawing: the
// view locked on a moving object, a track drag's proposal, a region tool's
// rectangle. The input dispatch sets them; the map only reads them, and
// each frame works out what they show.
struct MapTools {
    bool noPutMap = false;  // nothing is drawn (a railway import is running)
    view2d::CursorLock lock;
    // A track drag with its start point set: proposed at every frame.
    std::optional<TrackRequest> trackDrag;
    // A region tool between its first corner and the cursor (meshes, both
    // inclusive) in mode s (see view2d::selectRegion).
    struct Region {
        int32_t y = 0, x = 0, w = 0, v = 0, s = 0;
    };
    std::optional<Region> region;
    // The first point of a two-point command and the kind of selection
    // pending: meshes for the map cursor's commands, real units for the
    // track cursor's (z: the height there). While it is set, the drag's
    // cursor end and the region's far corner follow the active cursor at
    // every frame. The cursors themselves are the game state's
    // (MainCanvas::m_bCursorR / m_bCursorM, SDWA_TRACK_Y/X/Z,
    // SWA_CURSOR_MY/MX).
    struct FirstPoint {
        int32_t y = 0, x = 0, z = 0;
        int kind = 0;
    };
    std::optional<FirstPoint> first;
};

// The kinds of a pending selection.
enum PendingKind : int {
    kPendingGroundTrack = 0,
    kPendingElevatedTrack = 1,
    kPendingTunnel = 2,
    kPendingLandPurchase = 100,
    kPendingLandSale = 101,
    kPendingTrackRange = 200,
    kPendingTrackType = 210,
    kPendingPlatform = 300,
    kPendingPlatformRemoval = 301,
    kPendingTerrain = 400,
    kPendingRoad = 500,
    kPendingRoadRemoval = 501,
};
// The kinds each cursor takes a first point for.
bool isTrackCursorKind(int kind);
bool isMapCursorKind(int kind);

// What the last frame worked out for the tools.
struct MapToolResults {
    TrackProposal proposal;  // of the track drag (its cost for the cost window)
    // The provisional piece handed to the 3D scene (3D modes only).
    std::optional<view2d::ProvisionalPiece> putRail3D;
    // The region's walk (its meshes are the 3D scene's in the 3D modes);
    // null without a region tool.
    const view2d::RegionQuery* region = nullptr;
};

class WorldViewHooks final : public ViewHooks {
public:
    void setController(MapController* controller) {
        m_map.setController(controller);
        m_controller = controller;
    }
    void setWorld(World* world, WorldRailHooks* rail) { m_world = world, m_rail = rail; }
    const ui::CanvasFonts& fonts() const { return m_fonts; }

    bool setPutArea(MainCanvas& c) override { return m_map.setPutArea(c); }
    bool renewPutArea(MainCanvas& c) override { return m_map.renewPutArea(c); }
    bool renewBlockSize(MainCanvas& c, int a) override { return m_map.renewBlockSize(c, a); }
    void layout(MainCanvas& c) override { m_fonts.initFont(c); }
    void put3DCreate(MainCanvas&, int) override {}
    // In play: the map (prepareMapFrame, then the renderer), then the
    // status line, then the cursors: the track cursor if active, else the
    // map cursor, each with its readout and the preview of what is
    // pending; with neither, a track drag's provisional track.
    void execPaintMain(MainCanvas& c, Graphics& g) override;
    // Sets the first point of a selection of this kind at (y, x) for the
    // active cursor (the track cursor when m_bCursorR is set: real units,
    // else meshes), and with it the track drag (kinds 0, 1, 2) or the
    // region walk (100 and 101; 200 and 400 on the map cursor) it starts.
    void setFirstPoint(MainCanvas& c, int kind, int32_t y, int32_t x);
    void clearFirstPoint();
    // Everything drawing needs, before it: a locked view follows its
    // object, the track drag is proposed (through the construction's
    // cache), the region tool's meshes are walked (cached by corners, mode
    // and map versions), the drawing list follows the view. Then the frame
    // of the current view. A proposal puts the track cursor's height at its
    // end. Not called while tools().noPutMap is set.
    view2d::MapFrame prepareMapFrame(MainCanvas& c);
    // The same for another view than the game's (benchmarks, tests).
    view2d::MapFrame prepareMapFrame(MainCanvas& c, const MapView& view);
    const view2d::MapRenderer& renderer() const { return m_renderer; }
    MapTools& tools() { return m_tools; }
    const MapToolResults& toolResults() const { return m_results; }
    const view2d::RegionCache& regionCache() const { return m_regionCache; }
    // The picture and sketches under the map (the import fills them).
    view2d::UnderDrawing& underDrawing() { return m_under; }
    void setScreen(MainCanvas&) override {}
    void createDrawTables(MainCanvas&) override {}
    bool loadResource(MainCanvas&) override { return true; }

private:
    void putCursors(MainCanvas& c, Graphics& g, const view2d::MapFrame& f);
    MapViewHooks m_map;
    ui::CanvasFonts m_fonts;
    MapController* m_controller = nullptr;
    World* m_world = nullptr;
    WorldRailHooks* m_rail = nullptr;
    view2d::MapRenderer m_renderer;
    view2d::UnderDrawing m_under;
    MapTools m_tools;
    MapToolResults m_results;
    view2d::RegionCache m_regionCache;
};

}  // namespace tetsuro
