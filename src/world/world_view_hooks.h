#pragma once
// The canvas's view hooks of a world: the map's zoom and visible area go to
// the game's MapController, the layout makes the canvas's three fonts for
// the client size, the paint draws the 2D map with the play screen's status
// line on top; the 3D scene and the windows do nothing until they exist.
#include "map/map_view_hooks.h"
#include "ui/canvas_fonts.h"
#include "view2d/map_renderer.h"
#include "world/play_stand_in.h"

namespace tetsuro {

class World;
class WorldRailHooks;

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
    // status line.
    void execPaintMain(MainCanvas& c, Graphics& g) override;
    // Everything drawing needs that may change the game's caches: the
    // drawing list follows the view. Then the frame of the current view.
    view2d::MapFrame prepareMapFrame(MainCanvas& c);
    // The same for another view than the game's (benchmarks, tests).
    view2d::MapFrame prepareMapFrame(MainCanvas& c, const MapView& view);
    const view2d::MapRenderer& renderer() const { return m_renderer; }
    // The picture and sketches under the map (the import fills them).
    view2d::UnderDrawing& underDrawing() { return m_under; }
    void setScreen(MainCanvas&) override {}
    void createDrawTables(MainCanvas&) override {}
    bool loadResource(MainCanvas&) override { return true; }

private:
    MapViewHooks m_map;
    ui::CanvasFonts m_fonts;
    MapController* m_controller = nullptr;
    World* m_world = nullptr;
    WorldRailHooks* m_rail = nullptr;
    view2d::MapRenderer m_renderer;
    view2d::UnderDrawing m_under;
};

}  // namespace tetsuro
