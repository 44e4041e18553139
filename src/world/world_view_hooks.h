#pragma once
// The canvas's view hooks of a world: the map's zoom and visible area go to
// the game's MapController, the layout makes the canvas's three fonts for
// the client size, the paint draws the play screen's status line; the map
// drawing, the 3D scene and the windows do nothing until they exist.
#include "map/map_view_hooks.h"
#include "ui/canvas_fonts.h"
#include "world/play_stand_in.h"

namespace tetsuro {

class WorldViewHooks final : public ViewHooks {
public:
    void setController(MapController* controller) { m_map.setController(controller); }
    const ui::CanvasFonts& fonts() const { return m_fonts; }

    bool setPutArea(MainCanvas& c) override { return m_map.setPutArea(c); }
    bool renewPutArea(MainCanvas& c) override { return m_map.renewPutArea(c); }
    bool renewBlockSize(MainCanvas& c, int a) override { return m_map.renewBlockSize(c, a); }
    void layout(MainCanvas& c) override { m_fonts.initFont(c); }
    void put3DCreate(MainCanvas&, int) override {}
    // The status line until the 2D map draws under it.
    void execPaintMain(MainCanvas& c, Graphics& g) override { drawPlayStatus(c, g, m_fonts); }
    void setScreen(MainCanvas&) override {}
    void createDrawTables(MainCanvas&) override {}
    bool loadResource(MainCanvas&) override { return true; }

private:
    MapViewHooks m_map;
    ui::CanvasFonts m_fonts;
};

}  // namespace tetsuro
