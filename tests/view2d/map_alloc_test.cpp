// Preparing and drawing the map allocates nothing once the first frame has
// sized every buffer: the frame, the locked view, the drawing list, the
// proposal preview and the region walk, the renderer's per-frame tables, the
// cars' outlines and the labels. (The play screen's status line on top is
// not the map's.)
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "construction/track_tool.h"
#include "game/main_canvas.h"
#include "game/slots.h"
#include "support/connector.h"
#include "trains/train_store.h"
#include "ui/graphics_soft.h"
#include "view2d/map_renderer.h"
#include "world/headless_world.h"
#include "world/world.h"
#include "world/world_file.h"

#include "../common/count_allocations.h"

namespace tetsuro::view2d {
namespace {

TEST(MapAllocation, FramesAfterTheFirstAllocateNothing) {
    Connector::setResourceDir(TETSURO_RESOURCE_DIR);
    std::ifstream in(std::string(TETSURO_SOURCE_DIR) + "/examples/shuttle.json");
    std::stringstream ss;
    ss << in.rdbuf();
    const WorldParseResult p = parseWorldFile(ss.str());
    ASSERT_TRUE(p.ok) << p.error;
    WorldBuildResult built;
    HeadlessGameOptions opt;
    opt.width = 854, opt.height = 480;
    auto w = buildWorldStaged(p.desc, opt, built);
    ASSERT_TRUE(w) << built.error;
    w->world().makeCurrent();
    MainCanvas& c = w->canvas();
    w->world().stateHooks().enterPlay(c);
    auto& sba = c.slots().m_sba;
    sba[SBA_SHOW_RIDERS] = 1, sba[SBA_SHOW_PASSENGER] = 1, sba[SBA_SHOW_STATION_NAME] = 1;
    sba[SBA_SHOW_BLOCK] = 1, sba[SBA_SHOW_TRACK_TYPE] = 1;
    WorldViewHooks& view = w->world().view();
    MapTools& tools = view.tools();
    tools.lock.lockTrain(Train::toIndex(0));
    TrackRequest r;
    r.from = RailPoint{TrackTool::pointHeight(3000, 12000), 3000, 12000};
    r.cy = 3000, r.cx = 16000, r.cz = TrackTool::pointHeight(3000, 16000);
    tools.trackDrag = r;
    tools.region = MapTools::Region{40, 100, 60, 120, -1};
    ASSERT_TRUE(w->runTicks(216000, 1 << 20));
    MapRenderer renderer;
    for (int mode : {1, 0}) {
        sba[SBA_VIEW_MODE] = int8_t(mode);
        Graphics_Soft g{480, 854};
        auto frame = [&] {
            const MapFrame f = view.prepareMapFrame(c);
            ASSERT_TRUE(f.smallFont);  // the labels are drawn
            renderer.draw(f, g);
        };
        frame();
        frame();
        ASSERT_EQ(renderer.outlines().size(), 4u);
        ASSERT_TRUE(view.toolResults().region && !view.toolResults().proposal.empty());
        const int64_t before = g_allocations.load();
        frame();
        EXPECT_EQ(g_allocations.load() - before, 0) << "mode " << mode;
    }
}

}  // namespace
}  // namespace tetsuro::view2d
