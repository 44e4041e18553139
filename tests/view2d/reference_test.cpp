// The renderer against the literal loops: every mesh from row and column 0
// one square at a time, every piece of the list drawn whatever its place,
// grid lines from the map's edge. Random maps, track and views, both views,
// every switch: the pictures are equal pixel for pixel.
#include <gtest/gtest.h>

#include <random>

#include "map/map.h"
#include "map/map_controller.h"
#include "rail/antenna.h"
#include "rail/rail_put_list.h"
#include "rail/signal.h"
#include "support/vel_jlib_geometry.h"
#include "ui/graphics_soft.h"
#include "ui/vel_grph.h"
#include "view2d/map_colors.h"
#include "view2d/literal_renderer.h"
#include "view2d/map_renderer.h"
#include "world/world.h"

namespace tetsuro::view2d {
namespace {

TEST(MapReference, RandomMapsTrackAndViewsDrawAsTheLiteralLoops) {
    World w;
    constexpr int kRows = 24, kCols = 30, kMs = 100;
    ASSERT_TRUE(w.map().setMapSize(kRows, kCols));
    std::mt19937 rng(22);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    const int32_t landTypes[] = {0, 1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 20, 27, 28, 35, 40, 51, 52};
    for (int my = 0; my < kRows; ++my)
        for (int mx = 0; mx < kCols; ++mx) Map::setTyp(my, mx, landTypes[pick(0, 17)]);
    std::vector<int32_t> signals;
    for (int i = 0; i < 6; ++i) {
        signals.push_back(Signal::add());
        Signal::m_st[size_t(signals.back())] = int8_t(std::array{0, 1, 5}[size_t(pick(0, 2))]);
    }
    for (int round = 0; round < 120; ++round) {
        // Track: lower pieces first, viaducts after, ends on a 50 grid,
        // some far beyond the map.
        std::vector<int32_t> list;
        const int pieces = pick(0, 8);
        std::vector<int> types;
        for (int i = 0; i < pieces; ++i) types.push_back(pick(0, 3));
        std::stable_sort(types.begin(), types.end(), [](int a, int b) { return (a == 1) < (b == 1); });
        // Some pieces repeat the one before (double track seen from afar),
        // some are a few metres long (under two pixels at small scales),
        // some ends carry markers, on the ground or raised.
        Antenna::reset();
        for (int t : types) {
            const int reach = pick(0, 3) == 0 ? 2000000 : 3000;
            const int32_t fy = pick(-reach, reach) / 50 * 50, fx = pick(-reach, reach) / 50 * 50;
            int32_t ty = pick(-reach, reach) / 50 * 50, tx = pick(-reach, reach) / 50 * 50;
            if (pick(0, 2) == 0) ty = fy + pick(-2, 2) * 50, tx = fx + pick(-2, 2) * 50;
            const int32_t fz = pick(0, 3) == 0 ? 40 : 0, tz = pick(0, 3) == 0 ? 40 : 0;
            const int32_t ss = pick(0, 2) == 0 ? signals[size_t(pick(0, 5))] : -1;
            const int32_t se = pick(0, 2) == 0 ? signals[size_t(pick(0, 5))] : -1;
            const size_t at = list.size();
            list.insert(list.end(), {t, pick(3, 100), -1, fz, fy, fx, tz, ty, tx, 0, ss, se});
            if (at > 0 && list[at - 12] == t && pick(0, 2) == 0) std::copy_n(list.begin() + ptrdiff_t(at) - 12, 12, list.begin() + ptrdiff_t(at));
            if (pick(0, 2) == 0) Antenna::add(pick(0, 3), list[at + 3], list[at + 4], list[at + 5]);
            if (pick(0, 2) == 0) Antenna::add(pick(0, 3), list[at + 6], list[at + 7], list[at + 8]);
        }
        MapFrame f;
        f.view = MapView{pick(8, 90), pick(8, 120), pick(1, 64), pick(-800, 3200), pick(-800, 3800), kMs};
        if (pick(0, 9) == 0) f.view.cx = pick(-3000000, 3000000);
        if (pick(0, 3) == 0) f.view.blockSize = pick(1, 2);
        f.mode = pick(0, 1);
        f.rows = kRows, f.cols = kCols;
        f.gridSize = std::array{1, 5, 10, 50}[size_t(pick(0, 3))];
        f.railGrid = pick(0, 3) == 0;
        f.show.grid = pick(0, 1);
        f.show.trackType = pick(0, 1);
        f.show.block = pick(0, 1);
        f.putList = &list;
        Graphics_Soft a{f.view.height, f.view.width}, b{f.view.height, f.view.width};
        MapRenderer r;
        r.draw(f, a);
        drawLiteral(f, b);
        ASSERT_TRUE(std::equal(a.pixels().begin(), a.pixels().end(), b.pixels().begin()))
            << "round " << round << " mode " << f.mode << " bs " << f.view.blockSize << " view " << f.view.height
            << "x" << f.view.width << " at " << f.view.cy << "," << f.view.cx;
    }
}

// At the closest zooms the ground goes by runs of equal squares and rows,
// and a short piece's lines are stamped at once: land in patches (rows
// repeat, runs break at patch edges and at the map's edges), and short
// pieces of every step, each way, both kinds, both views, some across the
// screen's edges.
TEST(MapReference, BlockyLandAndShortPiecesAtTheClosestZoomsDrawAsTheLiteralLoops) {
    World w;
    constexpr int kRows = 90, kCols = 120, kMs = 100;
    ASSERT_TRUE(w.map().setMapSize(kRows, kCols));
    std::mt19937 rng(1);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    const int32_t landTypes[] = {0, 1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 20, 27, 28, 35, 40, 51, 52};
    for (int py = 0; py < kRows; py += 5)
        for (int px = 0; px < kCols; px += 3) {
            const int32_t t = landTypes[pick(0, 17)];
            for (int my = py; my < std::min(py + 5, kRows); ++my)
                for (int mx = px; mx < std::min(px + 3, kCols); ++mx) Map::setTyp(my, mx, t);
        }
    // A lone odd square breaks one row of its patch.
    Map::setTyp(42, 61, 27);
    for (int round = 0; round < 16; ++round) {
        const int bs = 1 + round % 2;
        MapFrame f;
        // The map fills the view, or its corner lies inside it.
        const bool corner = round % 4 >= 2;
        f.view = MapView{70, 90, bs, corner ? 1000 : 4500, corner ? 1500 : 6000, kMs};
        f.mode = round / 4 % 2;
        f.rows = kRows, f.cols = kCols;
        f.show.trackType = round / 8 % 2;
        // From ends on a lattice over the view and past its edges; the other
        // end up to 36 pixels away each way.
        std::vector<int32_t> list;
        const int reach = 36 * kMs / bs;
        for (int type : {0, 2, 1})
            for (int k = 0; k < 300; ++k) {
                const int32_t fy = f.view.cy + pick(-45, 45) * kMs / bs + pick(0, kMs);
                const int32_t fx = f.view.cx + pick(-55, 55) * kMs / bs + pick(0, kMs);
                list.insert(list.end(),
                            {type, pick(3, 100), -1, 0, fy, fx, 0, fy + pick(-reach, reach), fx + pick(-reach, reach), 0, -1, -1});
            }
        f.putList = &list;
        Graphics_Soft a{f.view.height, f.view.width}, b{f.view.height, f.view.width};
        MapRenderer r;
        r.draw(f, a);
        drawLiteral(f, b);
        ASSERT_TRUE(std::equal(a.pixels().begin(), a.pixels().end(), b.pixels().begin()))
            << "round " << round << " mode " << f.mode << " bs " << bs;
    }
}

}  // namespace
}  // namespace tetsuro::view2d
