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

}  // namespace
}  // namespace tetsuro::view2d
