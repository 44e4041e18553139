/*
 * Draws the 2D map with plain loops: the background, then land meshes or a blue grid, then track
 * pieces from the drawing list with their signals and antenna markers, lower pieces before upper
 * ones. Mode 0 is a dark view with track outlined in black and drawn white or in speed colours;
 * mode 1 fills the land by type and scales track widths from the block size. Each list entry is 12
 * int32 values: e[0] of 1 marks an upper piece, e[1] is the speed class, e[2] goes to
 * holdingColour, (e[4], e[5]) and (e[7], e[8]) are the ends in real (y, x), and e[10] and e[11]
 * are the signals at those ends.
 */
#include "view2d/literal_renderer.h"

#include <algorithm>
#include <cmath>

#include "map/map.h"
#include "rail/antenna.h"
#include "rail/signal.h"
#include "support/vel_jlib_geometry.h"
#include "ui/vel_grph.h"
#include "view2d/map_colors.h"
#include "view2d/map_renderer.h"

namespace tetsuro::view2d {

namespace {

void refLine(VelGrph& vg, double x1, double y1, double x2, double y2, int w, int colour) {
    vg.setColor(colour);
    vg.drawLineD(x1, y1, x2, y2, w);
}

void refGridMarks(VelGrph& vg, Graphics& g, const MapFrame& f, int64_t fy, int64_t fx, int64_t ty, int64_t tx) {
    if (!f.railGrid) return;
    // Stepping by the GCD visits every whole-number point of the segment: (0,0) to (6,9) gives 3
    // steps through (2,3) and (4,6). Only points on the grid get the two nested squares.
    const int64_t dy = ty - fy, dx = tx - fx, n = VelJLib::getGCD(dy, dx);
    vg.setColor(kGridMarkColour);
    for (int64_t k = 0; k <= n; ++k) {
        const int64_t y = fy + k * dy / n, x = fx + k * dx / n;
        if (y % f.gridSize != 0 || x % f.gridSize != 0) continue;
        const int64_t py = f.view.getPYfromRY(y), px = f.view.getSXfromRX(x);
        g.drawRect(px - 2, py - 2, 4, 4);
        g.drawRect(px - 1, py - 1, 2, 2);
    }
}

}  // namespace

void drawLiteral(const MapFrame& f, Graphics& g) {
    const MapView& v = f.view;
    const int64_t H = v.height, W = v.width, bs = std::max(v.blockSize, 1);
    VelGrph vg(g, int(H), int(W));
    // Grid shading only once blocks are wider than 6 pixels.
    const bool grid = bs > 6 && f.show.grid;
    vg.fillRect(0, 0, W, H, f.mode == 0 ? 0 : kMapBackground);
    // The map's on-screen extent, clipped; row f.rows lies at the top, since screen y runs
    // downward.
    const int64_t y0 = std::max<int64_t>(0, v.getPYfromMY(f.rows)), y1 = std::min<int64_t>(H, v.getPYfromMY(0));
    const int64_t x0 = std::max<int64_t>(0, v.getSXfromMX(0)), x1 = std::min<int64_t>(W, v.getSXfromMX(f.cols));
    if (f.mode == 1 && x1 > x0 && y1 > y0) vg.fillRect(x0, y0, x1 - x0, y1 - y0, grid ? kGridFillColour : kPaddyColour);
    // Blue lines every block from the map's edge, each clipped to the screen and to the map.
    if (f.mode == 0 && f.show.grid && bs > 2) {
        const int64_t top = v.getPYfromMY(f.rows), left = v.getSXfromMX(0);
        vg.setColor(0x0000FF);
        for (int64_t y = top; y <= y1; y += bs)
            if (y >= 0 && y < H && left <= x1) g.fillRect(std::max<int64_t>(left, 0), y, x1 - std::max<int64_t>(left, 0) + 1, 1);
        for (int64_t x = left; x <= x1; x += bs)
            if (x >= 0 && x < W && top <= y1) g.fillRect(x, std::max<int64_t>(top, 0), 1, y1 - std::max<int64_t>(top, 0) + 1);
    }
    if (f.mode == 1) {
        // In grid mode each mesh is one pixel smaller, which leaves the gap as a grid line.
        const int64_t s = grid ? bs - 1 : bs;
        for (int32_t my = 0; my < f.rows && v.getSYfromMY(my) < H; ++my) {
            if (v.getSYfromMY(my) <= -bs) continue;
            for (int32_t mx = 0; mx < f.cols && v.getSXfromMX(mx) < W; ++mx) {
                if (v.getSXfromMX(mx) <= -bs) continue;
                const int c = landColour(Map::getTyp(my, mx), grid, false);
                if (c == kNoColour) continue;
                // The mesh's y is flipped into screen rows, counting up from the bottom.
                vg.fillRect(v.getSXfromMX(mx) + 1, H - v.getSYfromMY(my) - 1 - s, s, s, c);
            }
        }
    }
    const std::vector<int32_t>& list = *f.putList;
    const size_t n = list.size() / 12;
    auto piece = [&](const int32_t* e) {
        const double fy = v.getPYfromRY(e[4]), fx = v.getSXfromRX(e[5]), ty = v.getPYfromRY(e[7]),
                     tx = v.getSXfromRX(e[8]);
        const int b = int(bs);
        const int held = f.show.block ? holdingColour(e[2]) : -1;
        if (f.mode == 0) {
            int c = f.show.trackType ? speedColour(e[1]) : 0xFFFFFF;
            // In mode 0 a holding colour replaces the speed colour.
            if (held >= 0) c = held;
            if (e[0] != 0) {
                refLine(vg, fx, fy, tx, ty, 13, 0);
                refLine(vg, fx, fy, tx, ty, 9, c);
            }
            refLine(vg, fx, fy, tx, ty, 7, 0);
            refLine(vg, fx, fy, tx, ty, 3, c);
        } else {
            if (e[0] != 0) refLine(vg, fx, fy, tx, ty, clampWidth(b * 2 / 3, 5, 24), kUnderlayColour);
            refLine(vg, fx, fy, tx, ty, clampWidth(b * 3 / 6, 3, 20), f.show.trackType ? speedColour(e[1]) : 0xFFFFFF);
            refLine(vg, fx, fy, tx, ty, clampWidth(b * 3 / 12, 2, 10), held >= 0 ? held : 0);
        }
        refGridMarks(vg, g, f, e[4], e[5], e[7], e[8]);
    };
    // The square is put bs/8 along the piece toward the other end and bs/5 at a right angle to it;
    // its side is bs/6 (at least 1) and its corner sits bs/10 up and left of that point.
    auto signal = [&](int32_t s, int64_t sy, int64_t sx, int64_t ey, int64_t ex) {
        if (s < 0) return;
        const double ang = VelJLib::getAngle(double(ey - sy), double(ex - sx));
        const double a = (360.0 - ang) * M_PI / 180.0, a2 = std::fmod(360.0 - ang + 270.0, 360.0) * M_PI / 180.0;
        int64_t y = v.getPYfromRY(sy), x = v.getSXfromRX(sx);
        y += int64_t(std::sin(a) * double(bs / 8));
        x += int64_t(std::cos(a) * double(bs / 8));
        y += int64_t(std::sin(a2) * double(bs / 5));
        x += int64_t(std::cos(a2) * double(bs / 5));
        vg.fillRect(x - bs / 10, y - bs / 10, std::max<int64_t>(bs / 6, 1), std::max<int64_t>(bs / 6, 1),
                    signalColour(Signal::m_st[size_t(s)]));
    };
    for (int upper = 0; upper < 2; ++upper) {
        // Pass 0 draws the entries before the first upper one, pass 1 draws the rest.
        size_t split = n;
        for (size_t i = 0; i < n; ++i)
            if (list[i * 12] == 1) {
                split = i;
                break;
            }
        for (size_t i = upper ? split : 0; i < (upper ? n : split); ++i) piece(&list[i * 12]);
        // Mode 0 draws no signals or markers.
        if (f.mode == 0) continue;
        // Signals go through the list from the end, and each pass keeps only the pieces of its own
        // level.
        for (size_t k = n; k-- > 0;) {
            const int32_t* e = &list[k * 12];
            if ((e[0] == 1) != bool(upper)) continue;
            signal(e[10], e[4], e[5], e[7], e[8]);
            signal(e[11], e[7], e[8], e[4], e[5]);
        }
        // Marker side is bs/8 held to 2..10; markers whose centre lies off screen are skipped.
        const int64_t side = std::clamp<int64_t>(bs / 8, 2, 10);
        for (int32_t m = 0; m < Antenna::size(); ++m) {
            if (!Antenna::isValid(m) || Antenna::isElevated(m) != bool(upper)) continue;
            const int64_t x = v.getSXfromRX(Antenna::m_x[size_t(m)]), y = v.getPYfromRY(Antenna::m_y[size_t(m)]);
            if (x < 0 || x >= W || y < 0 || y >= H) continue;
            vg.fillRect(x - side / 2, y - side / 2, side, side, kMarkerColour);
        }
    }
}

}  // namespace tetsuro::view2d
