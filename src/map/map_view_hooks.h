#pragma once
// The canvas's view hooks of a world: the map's zoom and visible area go to
// the game's MapController; the drawing, the 3D scene and the windows do
// nothing until they exist.
#include "game/canvas_hooks.h"

namespace tetsuro {

class MapController;

class MapViewHooks final : public ViewHooks {
public:
    explicit MapViewHooks(MapController* controller = nullptr) : m_controller(controller) {}
    void setController(MapController* controller) { m_controller = controller; }

    bool setPutArea(MainCanvas&) override;
    bool renewPutArea(MainCanvas&) override;
    bool renewBlockSize(MainCanvas&, int a) override;
    void put3DCreate(MainCanvas&, int) override {}
    void execPaintMain(MainCanvas&, Graphics&) override {}
    void layout(MainCanvas&) override {}
    void setScreen(MainCanvas&) override {}
    void createDrawTables(MainCanvas&) override {}
    bool loadResource(MainCanvas&) override { return true; }

private:
    MapController* m_controller;
};

}  // namespace tetsuro
