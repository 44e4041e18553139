// The 2D map drawn on the software surface (pixel probes) and on the
// recording surface (what is drawn, in which order).
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "game/main_canvas.h"
#include "game/slots.h"
#include "map/map.h"
#include "map/map_controller.h"
#include "rail/rail_invariants.h"
#include "rail/rail_put_list.h"
#include "rail/signal.h"
#include "support/connector.h"
#include "trains/platform_store.h"
#include "trains/train_placement.h"
#include "trains/train_store.h"
#include "ui/graphics_soft.h"
#include "ui/recording_surface.h"
#include "view2d/map_colors.h"
#include "view2d/map_renderer.h"
#include "construction/track_tool.h"
#include "trains/train_queries.h"
#include "world/headless_world.h"
#include "world/world.h"
#include "world/world_file.h"

namespace tetsuro::view2d {
namespace {

// 0xRRGGBB of a surface pixel.
int rgb(const Graphics_Soft& g, int x, int y) {
    const uint32_t p = g.pixel(x, y);
    return int((p & 0xFF) << 16 | (p & 0xFF00) | ((p >> 16) & 0xFF));
}

int count(const Graphics_Soft& g, int colour, int x0 = 0, int y0 = 0, int x1 = -1, int y1 = -1) {
    if (x1 < 0) x1 = g.width();
    if (y1 < 0) y1 = g.height();
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) n += rgb(g, x, y) == colour;
    return n;
}

MapFrame frameOf(int h, int w, int bs, int cy, int cx, int mode = 1) {
    MapFrame f;
    f.view = MapView{h, w, bs, cy, cx, 100};
    f.mode = mode;
    return f;
}

Graphics_Soft drawn(const MapFrame& f) {
    Graphics_Soft g{f.view.height, f.view.width};
    MapRenderer r;
    r.draw(f, g);
    return g;
}

// One drawing-list entry: type, class, section, from and to (z 0), two signals.
std::vector<int32_t> entry(int type, int32_t fy, int32_t fx, int32_t ty, int32_t tx, int32_t ss = -1,
                           int32_t se = -1) {
    return {type, 24, -1, 0, fy, fx, 0, ty, tx, 0, ss, se};
}

// A world with an all-vacant map of rows x cols meshes of 10 m.
struct LandWorld {
    World w;
    LandWorld(int rows, int cols) {
        EXPECT_TRUE(w.map().setMapSize(rows, cols));
        w.map().setMapTypAll(LAND_VACANT);
    }
};

TEST(MapRenderer, GridNeedsMoreThanSixPixelsAMesh) {
    LandWorld lw(16, 16);
    for (int bs : {6, 7}) {
        MapFrame f = frameOf(64, 64, bs, 800, 800);
        f.rows = f.cols = 16;
        f.show.grid = true;
        const Graphics_Soft g = drawn(f);
        if (bs == 6) {
            EXPECT_EQ(count(g, kGridFillColour), 0);
            EXPECT_EQ(count(g, 0xAA9933), 64 * 64);
            continue;
        }
        // Mesh (8, 8) has its south-west corner at screen (32, 32): a 6 x 6
        // square at columns 33..38 and rows 25..30, the grid fill around it.
        for (int y = 25; y <= 30; ++y)
            for (int x = 33; x <= 38; ++x) ASSERT_EQ(rgb(g, x, y), 0xAA9933) << x << "," << y;
        EXPECT_EQ(rgb(g, 39, 28), kGridFillColour);
        EXPECT_EQ(rgb(g, 35, 31), kGridFillColour);
        // One line of fill in every 7 rows and columns.
        EXPECT_GT(count(g, kGridFillColour), 64 * 8 * 2 - 64);
    }
}

TEST(MapRenderer, BothSignalsOfAPieceSitOnOppositeSides) {
    World w;
    const int32_t s0 = Signal::add(), s1 = Signal::add();
    ASSERT_GE(s1, 0);
    Signal::m_st[size_t(s1)] = Signal::kCaution;
    const std::vector<int32_t> list = entry(0, 500, 400, 500, 600, s0, s1);
    MapFrame f = frameOf(100, 100, 40, 500, 500);
    f.putList = &list;
    const Graphics_Soft g = drawn(f);
    // The line runs along row 49 from column 10 to 90 (west to east). The
    // From end's signal (proceed) stands north of it near the west end, the
    // To end's (caution) south of it near the east end.
    EXPECT_GT(count(g, 0x00FF00, 0, 0, 50, 49), 0);
    EXPECT_EQ(count(g, 0x00FF00, 0, 50, 100, 100), 0);
    EXPECT_EQ(count(g, 0x00FF00, 50, 0, 100, 100), 0);
    EXPECT_GT(count(g, 0xFFFF00, 50, 50, 100, 100), 0);
    EXPECT_EQ(count(g, 0xFFFF00, 0, 0, 100, 49), 0);
    // A corrupt state draws stop, not some earlier colour.
    Signal::m_st[size_t(s1)] = 9;
    const Graphics_Soft g2 = drawn(f);
    EXPECT_GT(count(g2, 0xFF0000, 50, 50, 100, 100), 0);
    EXPECT_EQ(count(g2, 0xFFFF00), 0);
}

TEST(MapRenderer, CuttingUnderlayLiesBelowAViaduct) {
    World w;
    std::vector<int32_t> list = entry(2, 500, 400, 500, 600);  // cutting, west to east
    const std::vector<int32_t> viaduct = entry(1, 400, 500, 600, 500);
    list.insert(list.end(), viaduct.begin(), viaduct.end());
    MapFrame f = frameOf(100, 100, 40, 500, 500);
    f.putList = &list;
    const Graphics_Soft g = drawn(f);
    EXPECT_GE(count(g, kUnderlayColour, 20, 0, 21, 100), 2);  // the cutting's underlay shows beside it
    EXPECT_EQ(rgb(g, 20, 49), 0x000000);                       // its centre line
    EXPECT_EQ(rgb(g, 42, 49), 0xFFFFFF);                       // the viaduct's rail over it
    EXPECT_EQ(rgb(g, 50, 49), 0x000000);                       // the viaduct's centre line on top
    // The track view: lower layer first too.
    f.mode = 0;
    const Graphics_Soft t = drawn(f);
    EXPECT_EQ(rgb(t, 50, 20), 0xFFFFFF);
    EXPECT_EQ(rgb(t, 20, 49), 0xFFFFFF);
}

TEST(MapRenderer, APieceFromMillionsOfPixelsAwayFillsLikeAShortOne) {
    World w;
    const std::vector<int32_t> far = entry(1, 500, -100000000, 500, 100000000);
    const std::vector<int32_t> near = entry(1, 500, -1000, 500, 2000);
    MapFrame f = frameOf(100, 100, 40, 500, 500);
    f.putList = &far;
    const Graphics_Soft a = drawn(f);
    f.putList = &near;
    const Graphics_Soft b = drawn(f);
    EXPECT_GT(count(a, 0xFFFFFF), 0);
    EXPECT_TRUE(std::equal(a.pixels().begin(), a.pixels().end(), b.pixels().begin()));
}

TEST(MapRenderer, TrackViewPlatformUnderOnePixelIsADot) {
    World w;
    // 1 m of platform at 1 pixel a 10 m mesh: no direction on screen, so no
    // sideways offset (it would be 0 / 0).
    ASSERT_GE(FoBuild::add(false, 0, 0, RailPoint{0, 500, 500}, RailPoint{0, 500, 510}, 0), 0);
    MapFrame f = frameOf(20, 20, 1, 500, 500, 0);
    const Graphics_Soft g = drawn(f);
    const int white = count(g, 0xFFFFFF);
    EXPECT_GE(white, 1);
    EXPECT_LE(white, 2);
    EXPECT_EQ(count(g, 0xFFFFFF, 8, 8, 12, 12), white);
}

TEST(MapRenderer, UnderDrawingBitmapCoversTheMapAtAnyView) {
    LandWorld lw(256, 256);
    UnderDrawing u;
    u.showBitmap = true;
    u.width = u.height = 8;
    for (int i = 0; i < 64; ++i) u.pixels.push_back(Graphics::getColorOfRGB(i + 1, 0x40, 0x80));
    auto colourAt = [](int row, int col) { return (row * 8 + col + 1) << 16 | 0x4080; };
    struct Case {
        int cy, cx;
        int x, y, colour;  // a probe
    };
    // 8 pixels over 256 rows at 64 pixels a mesh: one bitmap pixel spans
    // 2048 screen pixels. Views at the south-west and north-east corners and
    // far beyond the map.
    const Case cases[] = {
        {0, 0, 100, 30, colourAt(7, 0)},         {0, 0, 30, 100, kMapBackground},
        {25600, 25600, 30, 100, colourAt(0, 7)}, {25600, 25600, 100, 30, kMapBackground},
        {12800, 12800, 64, 64, colourAt(4, 3)},  {-1000000, -1000000, 64, 64, kMapBackground},
    };
    for (const Case& c : cases) {
        MapFrame f = frameOf(128, 128, 64, c.cy, c.cx);
        f.rows = f.cols = 256;
        f.under = &u;
        const Graphics_Soft g = drawn(f);
        EXPECT_EQ(rgb(g, c.x, c.y), c.colour) << "centre " << c.cy << "," << c.cx;
    }
}

TEST(MapRenderer, SketchCrossingTheViewIsDrawnWithItsEndsFarOutside) {
    World w;
    UnderDrawing u;
    u.showWater = true;
    u.water = {500, -1000000, 500, 1000000};
    MapFrame f = frameOf(100, 100, 40, 500, 500);
    f.under = &u;
    EXPECT_EQ(rgb(drawn(f), 50, 49), kWaterSketchColour);
}

TEST(MapRenderer, ArrowWithoutDirectionDrawsNothing) {
    World w;
    MapFrame f = frameOf(100, 100, 40, 500, 500);
    auto log = [&] {
        ui::RecordingSurface rec;
        MapRenderer r;
        r.draw(f, rec);
        return rec.lines();
    };
    const auto plain = log();
    f.arrow = ArrowOverlay{0, 0, 500, 500};
    EXPECT_EQ(log(), plain);
    f.arrow = ArrowOverlay{10, 0, 500, 500};
    const auto arrow = log();
    ASSERT_EQ(arrow.size(), plain.size() + 1);
    EXPECT_NE(arrow.back().find("fillPolygon"), std::string::npos);
}

// The shuttle example as the window shows it.
struct Shuttle {
    std::unique_ptr<HeadlessWorld> w;
    explicit Shuttle(const std::string& json) {
        Connector::setResourceDir(TETSURO_RESOURCE_DIR);
        const WorldParseResult p = parseWorldFile(json);
        EXPECT_TRUE(p.ok) << p.error;
        WorldBuildResult built;
        HeadlessGameOptions opt;
        opt.width = 854, opt.height = 480;
        w = buildWorldStaged(p.desc, opt, built);
        EXPECT_TRUE(w) << built.error;
        w->world().makeCurrent();
        w->world().stateHooks().enterPlay(canvas());
    }
    MainCanvas& canvas() { return w->canvas(); }
    void paint(Graphics& g) { w->world().view().execPaintMain(canvas(), g); }
};

std::string example(const char* name) {
    std::ifstream f(std::string(TETSURO_SOURCE_DIR) + "/examples/" + name);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

TEST(MapRenderer, ShuttleShowsLandTrackAndTrainInBothViews) {
    Shuttle s(example("shuttle.json"));
    Graphics_Soft g{480, 854};
    s.paint(g);
    EXPECT_GT(count(g, 0xAA9933), 1000);
    EXPECT_GT(count(g, 0xFFFFFF), 100);
    EXPECT_GT(count(g, 0x336699), 4);
    EXPECT_EQ(s.w->world().view().renderer().outlines().size(), 4u);  // one per car
    s.canvas().slots().m_sba[SBA_VIEW_MODE] = 0;
    s.paint(g);
    EXPECT_EQ(count(g, 0xAA9933), 0);
    EXPECT_GT(count(g, 0xFFFFFF), 100);
    EXPECT_GT(count(g, 0x336699), 4);
}

TEST(MapRenderer, PickOutlinesAreTheCarsOfTheLastFrame) {
    Shuttle s(example("shuttle.json"));
    Graphics_Soft g{480, 854};
    s.paint(g);
    const auto& out = s.w->world().view().renderer().outlines();
    const int32_t ti = Train::toIndex(0);
    ASSERT_EQ(out.size(), 4u);
    for (int32_t n = 0; n < 4; ++n) {
        EXPECT_EQ(out[size_t(n)].train, ti);
        EXPECT_EQ(out[size_t(n)].car, n);
        for (size_t k = 0; k < 8; k += 2) {
            EXPECT_GE(out[size_t(n)].yx[k], 0);
            EXPECT_LT(out[size_t(n)].yx[k], 480);
        }
    }
    Train::setNonPlacement(ti);
    s.paint(g);
    EXPECT_TRUE(out.empty());
}

TEST(MapRenderer, ALockedViewFollowsTheTrainAndALostTravellerEndsItsLock) {
    Shuttle s(example("shuttle.json"));
    auto& slots = s.canvas().slots();
    MapTools& tools = s.w->world().view().tools();
    const int32_t ti = Train::toIndex(0);
    ASSERT_TRUE(s.w->runTicks(216000, 1 << 20));
    tools.lock.lockTrain(ti);
    Graphics_Soft g{480, 854};
    s.paint(g);
    const auto c = Train::getRCYX(ti, 0);
    EXPECT_EQ(slots.m_sdwa[SDWA_VIEW_Y], c[0]);
    EXPECT_EQ(slots.m_sdwa[SDWA_VIEW_X], c[1]);
    EXPECT_EQ(slots.m_sdwa[SDWA_TRACK_X], c[1]);
    EXPECT_EQ(slots.m_la[LA_CURSOR3D_X], int64_t(c[1]) * 1000);
    EXPECT_EQ(slots.m_swa[SWA_CURSOR_MX], c[1] / 100);
    EXPECT_EQ(tools.lock.cursorZ, int64_t(Train::getRCZ(ti, 0)) * 1000);
    // The picture is centred on the head car (drawn one pixel down and right).
    const auto& head = s.w->world().view().renderer().outlines().at(0);
    EXPECT_NEAR((head.yx[0] + head.yx[2] + head.yx[4] + head.yx[6]) / 4.0, 480 / 2 + 1, 1.0);
    EXPECT_NEAR((head.yx[1] + head.yx[3] + head.yx[5] + head.yx[7]) / 4.0, 854 / 2 + 1, 1.0);
    // A traveller record with no position (none is under way): the lock
    // ends and the map cursor is back.
    tools.lock.lockTraveler(0);
    s.paint(g);
    EXPECT_EQ(tools.lock.kind, CursorLock::Kind::None);
    EXPECT_TRUE(tools.lock.mapCursor);
    EXPECT_EQ(s.canvas().m_bCursorM, 1);
    EXPECT_EQ(slots.m_sdwa[SDWA_VIEW_X], c[1]);
}

TEST(MapRenderer, TheTrackDragIsProposedThroughTheCacheAndDrawnOrHandedTo3D) {
    Shuttle s(example("shuttle.json"));
    MapTools& tools = s.w->world().view().tools();
    TrackTool& tool = s.w->world().trackTool();
    TrackRequest r;
    r.from = RailPoint{TrackTool::pointHeight(3000, 12000), 3000, 12000};
    r.cy = 3000, r.cx = 16000, r.cz = TrackTool::pointHeight(3000, 16000);
    tools.trackDrag = r;
    const TrackProposal expected = tool.proposeUncached(r);
    ASSERT_FALSE(expected.empty());
    const int64_t hits = tool.cacheHits();
    Graphics_Soft g{480, 854};
    s.paint(g);
    s.paint(g);
    EXPECT_EQ(s.w->world().view().toolResults().proposal, expected);
    EXPECT_EQ(tool.cacheHits(), hits + 1);
    // Yellow beside the black centre line along the proposal, none past its end.
    const MapView v = s.w->world().map().view();
    const int row = v.getPYfromRY(3000), mid = v.getSXfromRX((12000 + expected.end.x) / 2);
    EXPECT_GE(count(g, 0xFFFF00, mid, row - 12, mid + 1, row + 12), 1);
    EXPECT_EQ(count(g, 0xFFFF00, v.getSXfromRX(expected.end.x) + 20, row - 12, 854, row + 12), 0);
    EXPECT_FALSE(s.w->world().view().toolResults().putRail3D);
    // In a 3D mode the piece goes to the scene instead.
    s.canvas().slots().m_sba[SBA_VIEW_MODE] = 2;
    const MapFrame f = s.w->world().view().prepareMapFrame(s.canvas());
    EXPECT_FALSE(f.provisional);
    const auto& p3 = s.w->world().view().toolResults().putRail3D;
    ASSERT_TRUE(p3);
    EXPECT_EQ(p3->tx, expected.end.x);
    EXPECT_EQ(p3->colour, 0xFFFF00);
}

TEST(MapRenderer, NothingIsDrawnOrPreparedWhileTheMapIsHeldBack) {
    Shuttle s(example("shuttle.json"));
    MapTools& tools = s.w->world().view().tools();
    tools.noPutMap = true;
    tools.lock.lockTrain(Train::toIndex(0));
    const int32_t x0 = s.canvas().slots().m_sdwa[SDWA_VIEW_X];
    ASSERT_TRUE(s.w->runTicks(216000, 1 << 20));
    ui::RecordingSurface rec;
    s.paint(rec);
    for (const std::string& l : rec.lines()) EXPECT_EQ(l.find("fillPolygon"), std::string::npos) << l;
    EXPECT_EQ(s.canvas().slots().m_sdwa[SDWA_VIEW_X], x0);
    EXPECT_TRUE(s.w->world().view().renderer().outlines().empty());
}

TEST(MapRenderer, DrawingChangesNothingAndRepeatsExactly) {
    Shuttle s(example("shuttle.json"));
    s.canvas().slots().m_sba[SBA_SHOW_RIDERS] = 1;
    s.canvas().slots().m_sba[SBA_SHOW_PASSENGER] = 1;
    const uint64_t before = s.w->checksum();
    ui::RecordingSurface a, b;
    s.paint(a);
    s.paint(b);
    EXPECT_EQ(a.lines(), b.lines());
    EXPECT_GT(a.lines().size(), 20u);
    EXPECT_EQ(s.w->checksum(), before);
}

// Track 40 m meshes: a long line across the whole map and a short one in
// its south-west corner.
const char kWideMeshes[] = R"({
  "map": {"rows": 64, "columns": 64, "mesh_size": 400, "grid": 50, "flat_height": 80},
  "time_scale": 5, "slot_minutes": 10, "fund": 100000000,
  "track": [
    {"type": 0, "speed": 24, "points": [[12800, 2000], [12800, 12000], [12800, 24000]]},
    {"type": 0, "speed": 24, "points": [[2000, 2000], [2000, 6000]]}
  ]
})";

TEST(MapRenderer, DrawingListFollowsTheViewToTheScreenEdges) {
    Shuttle s(kWideMeshes);
    auto& slots = s.canvas().slots();
    MapController& map = s.w->world().map();
    slots.m_swa[SWA_VIEW_SCALE] = 10;  // 38 pixels a mesh
    map.renewBlockSize(0);
    slots.m_sdwa[SDWA_VIEW_Y] = 12800;
    slots.m_sdwa[SDWA_VIEW_X] = 12800;
    const MapView v = map.view();
    ASSERT_GT(v.blockSize, 0);
    // The long piece crosses the whole screen; the short one is far off it.
    ASSERT_LT(v.getSXfromRX(2000), 0);
    ASSERT_GT(v.getPYfromRY(2000), 480 + v.blockSize + 40);
    Graphics_Soft g{480, 854};
    s.paint(g);
    // The rail's white beside its black centre line, at both edges.
    const int row = v.getPYfromRY(12800) - 6;
    EXPECT_EQ(rgb(g, 1, row), 0xFFFFFF);
    EXPECT_EQ(rgb(g, 852, row), 0xFFFFFF);
    EXPECT_EQ(Rail::getPutList().size(), size_t(2 * Rail::kPutListStride));
    EXPECT_TRUE(checkRailInvariants().empty());
    // Moved over the short piece, the list holds it alone.
    slots.m_sdwa[SDWA_VIEW_Y] = 2000;
    slots.m_sdwa[SDWA_VIEW_X] = 4000;
    s.paint(g);
    ASSERT_EQ(Rail::getPutList().size(), size_t(Rail::kPutListStride));
    EXPECT_EQ(Rail::getPutList()[4], 2000);
    EXPECT_TRUE(checkRailInvariants().empty());
}

// The drawing calls' position of the first text line that starts with s
// (ASCII), or -1.
long textAt(const std::vector<std::string>& lines, const std::string& s) {
    std::string cps;
    for (char ch : s) cps += (cps.empty() ? "" : ",") + std::to_string(int(ch));
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i].find("\"text\":[" + cps) != std::string::npos) return long(i);
    return -1;
}

// The shuttle with a cursor at (y, x) real units: the track cursor, or the
// map cursor on the mesh there.
struct CursorShuttle : Shuttle {
    CursorShuttle(bool track, int32_t y, int32_t x) : Shuttle(example("shuttle.json")) {
        canvas().m_bCursorR = track;
        canvas().m_bCursorM = !track;
        auto& slots = canvas().slots();
        slots.m_sdwa[SDWA_TRACK_Y] = y;
        slots.m_sdwa[SDWA_TRACK_X] = x;
        slots.m_swa[SWA_CURSOR_MY] = int16_t(y / 100);
        slots.m_swa[SWA_CURSOR_MX] = int16_t(x / 100);
    }
    WorldViewHooks& view() { return w->world().view(); }
    MapView mapView() { return w->world().map().view(); }
};

TEST(MapCursors, ATrackDragShowsItsMarksProvisionalTrackAndDistanceOverTheStatusLine) {
    CursorShuttle s(true, 3000, 16000);
    s.view().setFirstPoint(s.canvas(), kPendingGroundTrack, 3000, 12000);
    Graphics_Soft g{480, 854};
    s.paint(g);
    const TrackProposal& p = s.view().toolResults().proposal;
    ASSERT_FALSE(p.empty());
    EXPECT_EQ(p.end.x, 16000);
    EXPECT_EQ(s.canvas().slots().m_sdwa[SDWA_TRACK_Z], p.end.z);  // the cursor height is E's
    const MapView v = s.mapView();
    const int x = v.getSXfromRX(16000), y = v.getPYfromRY(3000), fx = v.getSXfromRX(12000);
    // The cursor's squares of 9 and 7 (its 5 lies under the provisional
    // track, drawn after the marks) and the first point's 11, 9, 7, probed
    // at their top-left corners.
    struct Mark {
        int centre, half, colour;
    };
    const Mark marks[] = {{x, 4, 0x000000}, {x, 3, 0xFFFFFF},
                          {fx, 5, 0xFF0000}, {fx, 4, 0x000000}, {fx, 3, 0xFF0000}};
    for (const Mark& m : marks) EXPECT_EQ(rgb(g, m.centre - m.half, y - m.half), m.colour) << m.centre << " " << m.half;
    // Cross-hairs across the screen; the provisional track from the first point on.
    EXPECT_EQ(rgb(g, 20, y), 0xFFFFFF);
    EXPECT_EQ(rgb(g, x, y + 30), 0xFFFFFF);
    EXPECT_GE(count(g, 0xFFFF00, fx + 8, y - 12, x - 8, y + 12), 1);
    EXPECT_EQ(count(g, 0xFFFF00, 0, y - 12, fx - 8, y + 12), 0);
    // The readout with the 400 m distance in front, drawn after the status line.
    ui::RecordingSurface rec;
    s.paint(rec);
    const long readout = textAt(rec.lines(), "400.0 [1600,300,");
    EXPECT_GT(readout, 0);
    long status = -1;  // the status line's speed ("ゲームスピード")
    for (size_t i = 0; i < rec.lines().size() && status < 0; ++i)
        if (rec.lines()[i].find("\"text\":[12466,") != std::string::npos) status = long(i);
    EXPECT_GT(status, 0);
    EXPECT_LT(status, readout);
    // Without the first point: no distance, no provisional track.
    s.view().clearFirstPoint();
    s.paint(g);
    rec.clear();
    s.paint(rec);
    EXPECT_EQ(textAt(rec.lines(), "400.0"), -1);
    EXPECT_GT(textAt(rec.lines(), "[1600,300,"), 0);
    EXPECT_EQ(count(g, 0xFFFF00, fx + 8, y - 12, x - 8, y + 12), 0);
}

TEST(MapCursors, TheMapCursorFramesItsMeshAndOutlinesAPurchaseRegion) {
    CursorShuttle s(false, 4550, 19550);  // mesh (45, 195)
    auto& slots = s.canvas().slots();
    for (int scale = 1; scale < 200 && s.mapView().blockSize != 8; ++scale) {
        slots.m_swa[SWA_VIEW_SCALE] = int16_t(scale);
        s.w->world().map().renewBlockSize(0);
    }
    slots.m_sdwa[SDWA_VIEW_Y] = 4500;
    slots.m_sdwa[SDWA_VIEW_X] = 19500;
    const MapView v = s.mapView();
    ASSERT_EQ(v.blockSize, 8);
    Graphics_Soft g{480, 854};
    s.paint(g);
    // Black 2 pixels outside, white 1 outside, black on the mesh edge.
    const int x = v.getSXfromMX(195), y = v.getPYfromMY(45) - 8;
    const int expected[] = {0x000000, 0xFFFFFF, 0x000000};
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(rgb(g, x - 2 + k, y - 2 + k), expected[k]) << k;
        EXPECT_EQ(rgb(g, x + 9 - k, y + 9 - k), expected[k]) << k;
    }
    EXPECT_NE(rgb(g, x + 3, y + 3), 0x000000);  // the mesh itself is not filled
    // The first point two meshes up and left: the purchasable meshes
    // between it and the cursor are outlined.
    s.view().setFirstPoint(s.canvas(), kPendingLandPurchase, 43, 193);
    ui::RecordingSurface rec;
    s.paint(rec);
    const RegionQuery* q = s.view().toolResults().region;
    ASSERT_TRUE(q);
    EXPECT_EQ(q->meshes.size(), size_t(2 * 9));  // vacant land all round
    size_t outlines = 0;
    for (const std::string& l : rec.lines())
        outlines += l.find("\"op\":\"drawRect\"") != std::string::npos &&
                    l.find("\"w\":8,\"h\":8") != std::string::npos &&
                    l.find("\"colour\":" + std::to_string(0x666666)) != std::string::npos;
    EXPECT_EQ(outlines, 9u);
    EXPECT_GT(textAt(rec.lines(), "(195,45)"), 0);
    s.paint(g);
    EXPECT_EQ(rgb(g, v.getSXfromMX(194) + 4, v.getPYfromMY(44) - 8), 0x666666);
}

TEST(MapCursors, ATrackTypeChangeOutlinesTheRectangleBetweenItsPoints) {
    CursorShuttle s(true, 3000, 16000);
    s.view().setFirstPoint(s.canvas(), kPendingTrackType, 2000, 12000);
    Graphics_Soft g{480, 854};
    s.paint(g);
    const MapView v = s.mapView();
    const int x = v.getSXfromRX(16000), y = v.getPYfromRY(3000), fx = v.getSXfromRX(12000),
              fy = v.getPYfromRY(2000);
    EXPECT_EQ(rgb(g, (x + fx) / 2, y), 0x666666);   // over the cross-hair
    EXPECT_EQ(rgb(g, fx, (y + fy) / 2), 0x666666);
    EXPECT_EQ(count(g, 0xFFFF00), 0);  // nothing proposed
}

TEST(MapCursors, TextLevelTwoHidesTheTrackCursor) {
    CursorShuttle s(true, 3000, 16000);
    ui::RecordingSurface shown, hidden, none;
    s.paint(shown);
    s.canvas().m_iPutChar = 2;
    s.paint(hidden);
    s.canvas().m_bCursorR = 0;
    s.paint(none);
    EXPECT_EQ(hidden.lines(), none.lines());
    EXPECT_NE(shown.lines(), none.lines());
}

}  // namespace
}  // namespace tetsuro::view2d
