#include "view2d/map_renderer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

#include "map/map.h"
#include "passengers/traveler.h"
#include "rail/antenna.h"
#include "rail/heisoku.h"
#include "rail/rail_put_list.h"
#include "rail/rail_store.h"
#include "rail/signal.h"
#include "support/vel_jlib_geometry.h"
#include "ui/graphics_soft.h"
#include "trains/platform_store.h"
#include "trains/station_mesh_index.h"
#include "trains/station_store.h"
#include "trains/train_chain.h"
#include "trains/train_dia.h"
#include "trains/train_queries.h"
#include "trains/train_store.h"
#include "view2d/map_colors.h"

namespace tetsuro::view2d {

namespace {

constexpr int kWhite = 0xFFFFFF;
constexpr int kBlack = 0x000000;
// A drawStringEx background taken as a shadow rather than a box.
constexpr int kShadow = 0x1000000;

}  // namespace

struct MapRenderer::Ctx {
    const MapFrame& f;
    Graphics& g;
    VelGrph vg;
    int64_t H, W, bs;
    bool under, gridMode;

    Ctx(const MapFrame& frame, Graphics& surface)
        : f(frame), g(surface), vg(surface, frame.view.height, frame.view.width), H(frame.view.height),
          W(frame.view.width), bs(std::max(frame.view.blockSize, 1)), under(frame.under && frame.under->shown()),
          gridMode(bs > 6 && frame.show.grid && !under) {}

    int64_t px(int64_t rx) const { return f.view.getSXfromRX(rx); }
    int64_t py(int64_t ry) const { return f.view.getPYfromRY(ry); }
    bool inView(int64_t x, int64_t y) const { return x >= 0 && x < W && y >= 0 && y < H; }
};

int holdingColour(int32_t hs) {
    if (hs < 0 || size_t(hs) >= Heisoku::m_ti.size()) return -1;
    const int32_t ti = Heisoku::m_ti[size_t(hs)];
    if (!Train::isValid(ti)) return -1;
    return Train::m_Clr[size_t(ti)] & 0xFFFFFF;
}

void MapRenderer::draw(const MapFrame& f, Graphics& g) {
    m_outlines.clear();
    if (f.view.height <= 0 || f.view.width <= 0) return;
    Ctx c(f, g);
    m_stationV.assign(size_t(std::max(Station::size(), 0)), 0);
    m_stationVSet.assign(m_stationV.size(), 0);

    // Each step's time goes to its layer when timing is on.
    using Clock = std::chrono::steady_clock;
    Clock::time_point t0 = m_timed ? Clock::now() : Clock::time_point{};
    auto lap = [&](double LayerTimes::*layer) {
        if (!m_timed) return;
        const Clock::time_point t1 = Clock::now();
        m_times.*layer += std::chrono::duration<double, std::milli>(t1 - t0).count();
        t0 = t1;
    };
    background(c);
    underDrawing(c);
    lap(&LayerTimes::ground);
    if (f.mode == 0) {
        trackGrid(c);
        platforms(c);
        lap(&LayerTimes::ground);
        trackLayer(c, false);
        lap(&LayerTimes::track);
        trains(c, false);
        lap(&LayerTimes::trains);
        trackLayer(c, true);
        lap(&LayerTimes::track);
        trains(c, true);
        lap(&LayerTimes::trains);
        stationNames(c);
        selection(c);
    } else {
        listedMarkers(c);
        lap(&LayerTimes::signals);
        meshes(c);
        lap(&LayerTimes::ground);
        trackLayer(c, false);
        lap(&LayerTimes::track);
        signalsAndMarkers(c, false);
        lap(&LayerTimes::signals);
        trains(c, false);
        lap(&LayerTimes::trains);
        trackLayer(c, true);
        lap(&LayerTimes::track);
        signalsAndMarkers(c, true);
        lap(&LayerTimes::signals);
        trains(c, true);
        lap(&LayerTimes::trains);
        travellers(c);
        lap(&LayerTimes::travellers);
        stationNames(c);
        selection(c);
    }
    overlays(c);
    lap(&LayerTimes::texts);
}

void MapRenderer::background(Ctx& c) {
    const MapView& v = c.f.view;
    const int64_t y0 = std::max<int64_t>(0, v.getPYfromMY(c.f.rows)), y1 = std::min<int64_t>(c.H, v.getPYfromMY(0));
    const int64_t x0 = std::max<int64_t>(0, v.getSXfromMX(0)), x1 = std::min<int64_t>(c.W, v.getSXfromMX(c.f.cols));
    const bool fill = c.f.mode == 1 && x1 > x0 && y1 > y0 && (c.gridMode || !c.under);
    // Plain squares are drawn as a picture over the whole of their rectangle
    // (what a square without colour shows included): only the rest is filled.
    const MeshPicture m = c.f.mode == 1 && !c.gridMode && !c.under ? meshPicture(c) : MeshPicture{};
    auto fillAround = [&](int64_t fx0, int64_t fy0, int64_t fx1, int64_t fy1, int colour) {
        if (m.x0 >= m.x1 || m.y0 >= m.y1) {
            c.vg.fillRect(fx0, fy0, fx1 - fx0, fy1 - fy0, colour);
            return;
        }
        const int64_t hy0 = std::clamp(m.y0, fy0, fy1), hy1 = std::clamp(m.y1, fy0, fy1);
        const int64_t hx0 = std::clamp(m.x0, fx0, fx1), hx1 = std::clamp(m.x1, fx0, fx1);
        c.vg.fillRect(fx0, fy0, fx1 - fx0, hy0 - fy0, colour);
        c.vg.fillRect(fx0, hy1, fx1 - fx0, fy1 - hy1, colour);
        c.vg.fillRect(fx0, hy0, hx0 - fx0, hy1 - hy0, colour);
        c.vg.fillRect(hx1, hy0, fx1 - hx1, hy1 - hy0, colour);
    };
    // The map's fill covering the whole view hides the background.
    if (!(fill && x0 == 0 && y0 == 0 && x1 == c.W && y1 == c.H))
        fillAround(0, 0, c.W, c.H, c.f.mode == 0 ? kBlack : kMapBackground);
    if (!fill) return;
    if (c.gridMode) c.vg.fillRect(x0, y0, x1 - x0, y1 - y0, kGridFillColour);
    else if (!c.under) fillAround(x0, y0, x1, y1, kPaddyColour);
}

void MapRenderer::underDrawing(Ctx& c) {
    const UnderDrawing* u = c.f.under;
    if (!u || !u->shown()) return;
    const MapView& v = c.f.view;
    const int64_t rows = c.f.rows, cols = c.f.cols;
    if (u->showBitmap && u->width > 0 && u->height > 0 && rows > 0 && cols > 0 &&
        u->pixels.size() >= size_t(u->width) * size_t(u->height)) {
        // The picture covers the map exactly, stretched separately in y and
        // x. Only the source pixels that reach the view are taken (at least
        // one), and the destination follows them in proportion, so a view
        // past the map's edge never reads outside the bitmap.
        const int64_t bw = u->width, bh = u->height;
        const int64_t dW = cols * c.bs, dH = rows * c.bs;
        const int64_t mx0 = int64_t(v.getSXfromMX(0)) + 1, my0 = v.getPYfromMY(c.f.rows);
        const int64_t vx0 = std::max<int64_t>(0, mx0), vx1 = std::min<int64_t>(c.W, mx0 + dW);
        const int64_t vy0 = std::max<int64_t>(0, my0), vy1 = std::min<int64_t>(c.H, my0 + dH);
        if (vx0 < vx1 && vy0 < vy1) {
            auto srcRange = [](int64_t a, int64_t b, int64_t n, int64_t d) {
                const int64_t s0 = std::clamp<int64_t>((__int128(a) * n / d), 0, n - 1);
                const int64_t s1 = std::clamp<int64_t>(int64_t((__int128(b) * n + d - 1) / d), s0 + 1, n);
                return std::array<int64_t, 2>{s0, s1};
            };
            auto dstOf = [](int64_t s, int64_t n, int64_t d) { return int64_t((__int128(s) * d + n - 1) / n); };
            const auto [sx0, sx1] = srcRange(vx0 - mx0, vx1 - mx0, bw, dW);
            const auto [sy0, sy1] = srcRange(vy0 - my0, vy1 - my0, bh, dH);
            const int64_t dx0 = mx0 + dstOf(sx0, bw, dW), dx1 = mx0 + dstOf(sx1, bw, dW);
            const int64_t dy0 = my0 + dstOf(sy0, bh, dH), dy1 = my0 + dstOf(sy1, bh, dH);
            if (dx1 > dx0 && dy1 > dy0) {
                const std::span<const uint32_t> src(u->pixels.data() + sy0 * bw + sx0,
                                                    size_t((sy1 - sy0 - 1) * bw + (sx1 - sx0)));
                c.g.drawImage(src, int(sx1 - sx0), int(sy1 - sy0), int(bw), dx0, dy0, dx1 - dx0, dy1 - dy0);
            }
        }
    }
    // A segment is drawn when its bounding box meets the view grown by the
    // margin (an end in view is not needed: a shoreline may cross it).
    constexpr int64_t kMargin = 300;
    auto sketch = [&](const std::vector<int32_t>& list, int colour) {
        for (size_t i = list.size() / 4; i-- > 0;) {
            const int64_t y0 = c.py(list[4 * i]), x0 = c.px(list[4 * i + 1]);
            const int64_t y1 = c.py(list[4 * i + 2]), x1 = c.px(list[4 * i + 3]);
            if (std::max(x0, x1) <= -kMargin || std::min(x0, x1) >= c.W + kMargin) continue;
            if (std::max(y0, y1) <= -kMargin || std::min(y0, y1) >= c.H + kMargin) continue;
            line(c, double(x0), double(y0), double(x1), double(y1), 5, colour);
        }
    };
    if (u->showWater) sketch(u->water, kWaterSketchColour);
    if (u->showRailway) sketch(u->railway, kRailSketchColour);
}

int MapRenderer::platformMeshColour(Ctx& c, int32_t my, int32_t mx) {
    // Platform land takes its first station's smaller potential, read once
    // per station and frame.
    const int32_t si = Station::searchStIndex_myx_0(my, mx);
    if (!Station::isValid(si)) return kNoColour;
    const size_t i = size_t(si);
    if (i < m_stationV.size() && !m_stationVSet[i]) {
        m_stationV[i] = std::min(Station::m_PDH[i], Station::m_PDO[i]);
        m_stationVSet[i] = 1;
    }
    return landColour(LAND_PLATFORM, c.gridMode, c.under, true, i < m_stationV.size() ? m_stationV[i] : 0);
}

namespace {

// The first and last m with lo < s0 + m * step < hi, within [0, n): an
// empty range when first > last.
std::array<int64_t, 2> visibleRange(int64_t s0, int64_t step, int64_t lo, int64_t hi, int64_t n) {
    auto floorDiv = [](__int128 a, __int128 b) { return a >= 0 ? a / b : -((-a + b - 1) / b); };
    const __int128 first = std::max<__int128>(0, floorDiv(__int128(lo) - s0, step) + 1);
    const __int128 last = std::min<__int128>(n - 1, floorDiv(__int128(hi) - s0 - 1, step));
    if (first > last) return {1, 0};
    return {int64_t(first), int64_t(last)};
}

}  // namespace

MapRenderer::MeshPicture MapRenderer::meshPicture(const Ctx& c) {
    const MapView& v = c.f.view;
    MeshPicture m;
    m.bs = c.bs;
    m.sy0 = v.getSYfromMY(0), m.sx0 = v.getSXfromMX(0);
    const auto [myLo, myHi] = visibleRange(m.sy0, m.bs, -m.bs, c.H, c.f.rows);
    const auto [mxLo, mxHi] = visibleRange(m.sx0, m.bs, -m.bs, c.W, c.f.cols);
    if (myLo > myHi || mxLo > mxHi) return MeshPicture{};
    m.myLo = myLo, m.myHi = myHi, m.mxLo = mxLo, m.mxHi = mxHi;
    // Square (my, mx) covers x from sx0 + 1 + mx bs and y from H - 1 - sy0 -
    // (my + 1) bs, bs pixels each way.
    m.x0 = std::max<int64_t>(0, m.sx0 + 1 + mxLo * m.bs), m.x1 = std::min<int64_t>(c.W, m.sx0 + 1 + (mxHi + 1) * m.bs);
    m.y0 = std::max<int64_t>(0, c.H - 1 - m.sy0 - (myHi + 1) * m.bs), m.y1 = std::min<int64_t>(c.H, c.H - 1 - m.sy0 - myLo * m.bs);
    if (m.x0 >= m.x1 || m.y0 >= m.y1) return MeshPicture{};
    return m;
}

void MapRenderer::meshSpans(Ctx& c) {
    const MapView& v = c.f.view;
    const MeshPicture m = meshPicture(c);
    if (m.x0 >= m.x1) return;
    const int64_t bs = m.bs, sy0 = m.sy0, sx0 = m.sx0;
    const int64_t myLo = m.myLo, myHi = m.myHi, mxLo = m.mxLo, mxHi = m.mxHi;
    // A row of squares is one picture row: each square's pixels in its
    // colour, and where a square has none, what lies under it (the paddy fill
    // over the map, the background past it; the squares sit one pixel right
    // of the fill, so the last column's last pixel is background).
    auto pixelOf = [](int rgb) { return Graphics::getColorOfRGB(rgb >> 16, rgb >> 8, rgb); };
    const int64_t qx0 = m.x0, qx1 = m.x1;
    const int64_t fx0 = std::max<int64_t>(0, sx0), fx1 = std::min<int64_t>(c.W, v.getSXfromMX(c.f.cols));
    const uint32_t paddy = pixelOf(kPaddyColour), background = pixelOf(kMapBackground);
    // Colours by land code (a byte, so any code indexes the table); platform
    // land is marked and goes by station.
    constexpr int kByStation = kNoColour - 1;
    int table[256];
    uint32_t pixels[256];
    for (int t = -128; t < 128; ++t) {
        const uint8_t i = uint8_t(t);
        table[i] = t == LAND_PLATFORM ? kByStation : t >= 0 && t < 64 ? landColour(t, false, false) : kNoColour;
        pixels[i] = table[i] >= 0 ? pixelOf(table[i]) : 0;
    }
    // The land codes are read row by row from the table itself; rows and
    // columns past the map's own size read as outside.
    const int8_t* typ = Map::m_aTyp.data();
    const int64_t mapRows = Map::m_my, mapCols = Map::m_mx;
    const size_t n = size_t(qx1 - qx0);
    m_rowPixels.resize(n);
    m_heldPixels.resize(n);
    int64_t heldRows = 0, heldTop = 0;
    auto flushHeld = [&] {
        if (heldRows > 0)
            c.g.drawImage(m_heldPixels, int(n), 1, int(n), qx0, heldTop, int64_t(n), heldRows * bs);
        heldRows = 0;
    };
    for (int64_t my = myLo; my <= myHi; ++my) {
        const int8_t* row = my < mapRows ? typ + my * mapCols : nullptr;
        uint32_t* out = m_rowPixels.data();  // from screen x qx0
        for (int64_t mx = mxLo; mx <= mxHi; ++mx) {
            const int8_t code = row && mx < mapCols ? row[mx] : int8_t(LAND_OUTSIDE);
            int colour = table[uint8_t(code)];
            uint32_t px = pixels[uint8_t(code)];
            if (colour == kByStation) {
                colour = platformMeshColour(c, int32_t(my), int32_t(mx));
                px = colour >= 0 ? pixelOf(colour) : 0;
            }
            const int64_t x0 = std::max(qx0, sx0 + 1 + mx * bs), x1 = std::min(qx1, sx0 + 1 + (mx + 1) * bs);
            if (colour != kNoColour) {
                std::fill(out + (x0 - qx0), out + (x1 - qx0), px);
                continue;
            }
            for (int64_t x = x0; x < x1; ++x) out[x - qx0] = x >= fx0 && x < fx1 ? paddy : background;
        }
        // Rows run upward on the screen: a row equal to those held grows
        // their rectangle up by one row.
        const int64_t top = c.H - (sy0 + my * bs) - 1 - bs;
        if (heldRows > 0 && m_rowPixels == m_heldPixels) {
            ++heldRows, heldTop = top;
            continue;
        }
        flushHeld();
        std::swap(m_rowPixels, m_heldPixels);
        heldRows = 1, heldTop = top;
    }
    flushHeld();
}

void MapRenderer::meshes(Ctx& c) {
    if (!c.gridMode && !c.under) {
        meshSpans(c);
        return;
    }
    const MapView& v = c.f.view;
    const int64_t bs = c.bs, s = c.gridMode ? bs - 1 : bs;
    const int64_t rows = c.f.rows, cols = c.f.cols;
    // Screen y of row my is my x bs plus that of row 0 (the same for x), so
    // the first visible row and column are found directly.
    const int64_t sy0 = v.getSYfromMY(0), sx0 = v.getSXfromMX(0);
    const int64_t myFirst = std::max<int64_t>(0, (-bs - sy0) / bs - 1);
    const int64_t mxFirst = std::max<int64_t>(0, (-bs - sx0) / bs - 1);
    int table[64];
    for (int t = 0; t < 64; ++t) table[t] = landColour(t, c.gridMode, c.under);
    auto colourOf = [&](int32_t my, int32_t mx) {
        const int32_t t = Map::getTyp(my, mx);
        if (t != LAND_PLATFORM) return uint32_t(t) < 64u ? table[t] : kNoColour;
        return platformMeshColour(c, my, mx);
    };
    for (int64_t my = myFirst; my < rows; ++my) {
        const int64_t sy = sy0 + my * bs;
        if (sy >= c.H) break;
        if (sy <= -bs) continue;
        const int64_t top = c.H - sy - 1 - s;
        for (int64_t mx = mxFirst; mx < cols; ++mx) {
            const int64_t sx = sx0 + mx * bs;
            if (sx >= c.W) break;
            if (sx <= -bs) continue;
            const int colour = colourOf(int32_t(my), int32_t(mx));
            if (colour == kNoColour) continue;
            const int64_t x = sx + 1;
            if (c.gridMode) {
                c.vg.fillRect(x, top, s, s, colour);
                continue;
            }
            // Outlines over the under-drawing, and only with the grid on.
            if (!c.f.show.grid) continue;
            c.vg.setColor(colour);
            int64_t in = bs > 14 ? 1 : 0;
            c.g.drawRect(x + in, top + in, s - 1 - 2 * in, s - 1 - 2 * in);
            if (bs > 10) {
                ++in;
                c.g.drawRect(x + in, top + in, s - 1 - 2 * in, s - 1 - 2 * in);
            }
        }
    }
}

void MapRenderer::line(Ctx& c, double x1, double y1, double x2, double y2, int width, int colour) {
    // Bounding-box cull first: most pieces of a large list lie off screen.
    const double w = width + 2.0;
    if (std::max(x1, x2) + w < 0 || std::min(x1, x2) - w >= double(c.W)) return;
    if (std::max(y1, y2) + w < 0 || std::min(y1, y2) - w >= double(c.H)) return;
    // Under two pixels long and thin: the line's pixels are a fixed shape
    // for its step and width, stamped as spans (the same pixels drawLineD
    // fills). A wide one has as many spans as rows: the polygon is as quick.
    const int64_t ix1 = std::llround(x1), iy1 = std::llround(y1), dx = std::llround(x2) - ix1,
                  dy = std::llround(y2) - iy1;
    if (m_shortcuts && dx >= -1 && dx <= 1 && dy >= -1 && dy <= 1 && width >= 0 && width <= kStencilMaxWidth) {
        c.vg.setColor(colour);
        for (const StencilSpan& s : stencil(int(dy), int(dx), width)) c.g.fillRect(ix1 + s.x, iy1 + s.y, s.w, 1);
        return;
    }
    c.vg.setColor(colour);
    c.vg.drawLineD(x1, y1, x2, y2, width);
}

const std::vector<MapRenderer::StencilSpan>& MapRenderer::stencil(int dy, int dx, int width) {
    std::vector<StencilSpan>& out = m_stencils[size_t(((dy + 1) * 3 + dx + 1) * kStencilWidths + width)];
    if (!out.empty()) return out;
    // Drawn once on a scratch surface round (kC, kC), read back row by row.
    constexpr int kSide = 2 * kStencilWidths + 8, kC = kSide / 2;
    Graphics_Soft scratch{kSide, kSide};
    scratch.setColor(0);
    scratch.fillRect(0, 0, kSide, kSide);
    VelGrph vg(scratch, kSide, kSide);
    vg.setColor(0xFFFFFF);
    vg.drawLineD(kC, kC, kC + dx, kC + dy, width);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide;) {
            if ((scratch.pixel(x, y) & 0xFFFFFF) == 0) {
                ++x;
                continue;
            }
            int x1 = x;
            while (x1 < kSide && (scratch.pixel(x1, y) & 0xFFFFFF) != 0) ++x1;
            out.push_back(StencilSpan{int16_t(x - kC), int16_t(y - kC), int16_t(x1 - x)});
            x = x1;
        }
    return out;
}

MapRenderer::PieceLayers MapRenderer::pieceLayers(int mode, bool structure, int64_t bsIn) {
    const int bs = int(std::min<int64_t>(bsIn, 1 << 20));
    if (mode == 0) {
        if (structure) return {{{{13, 0}, {9, 1}, {7, 0}, {3, 1}}}, 4};
        return {{{{7, 0}, {3, 1}}}, 2};
    }
    const PieceLayer rail{clampWidth(bs * 3 / 6, 3, 20), 1}, centre{clampWidth(bs * 3 / 12, 2, 10), 0};
    if (structure) return {{{{clampWidth(bs * 2 / 3, 5, 24), 2}, rail, centre}}, 3};
    return {{{rail, centre}}, 2};
}

namespace {

// Whether v - o rounds up to the same integer offset from v for every
// integer v of at most 2^30 in size: o exact to a quarter, or its fraction
// well clear of an integer (the rounding of v - o moves it by at most 2^-23).
bool roundsAlike(double o) {
    const double q = o * 4.0;
    if (q == std::floor(q) && std::abs(o) < 1 << 20) return true;
    const double f = -o - std::floor(-o);
    return f > 0x1p-20 && f < 1.0 - 0x1p-20;
}

}  // namespace

const MapRenderer::PieceStencil& MapRenderer::pieceStencil(const PieceLayers& layers, bool structure, int dy, int dx) {
    constexpr int kSteps = 2 * kPieceReach + 1;
    std::vector<PieceStencil>& cache = m_pieceStencils[structure ? 1 : 0];
    if (cache.empty() || !(m_pieceStencilLayers[structure ? 1 : 0] == layers)) {
        cache.assign(size_t(kSteps * kSteps), PieceStencil{});
        m_pieceStencilLayers[structure ? 1 : 0] = layers;
    }
    PieceStencil& st = cache[size_t((dy + kPieceReach) * kSteps + dx + kPieceReach)];
    if (st.built) return st;
    st.built = true;
    // The corners of a wide line are its ends moved by half its width across
    // it and rounded up: the same shape anywhere only when that rounding does
    // not depend on where the ends are.
    const double len = std::sqrt(double(dy) * dy + double(dx) * dx);
    int widest = 1;
    for (int i = 0; i < layers.count; ++i) {
        const int w = std::max(layers.layer[size_t(i)].width, 1);
        widest = std::max(widest, w);
        if (len == 0) continue;
        const double oy = double(dx) * double(w) / len / 2.0, ox = -double(dy) * double(w) / len / 2.0;
        if (!roundsAlike(oy) || !roundsAlike(ox)) return st;
    }
    st.usable = true;
    // Drawn once on a scratch surface round (kC, kC), each line in its role's
    // number, and read back row by row.
    const int side = 2 * (kPieceReach + widest) + 8, kC = side / 2;
    Graphics_Soft scratch{side, side};
    scratch.setColor(0);
    scratch.fillRect(0, 0, side, side);
    VelGrph vg(scratch, side, side);
    for (int i = 0; i < layers.count; ++i) {
        vg.setColor(layers.layer[size_t(i)].role + 1);
        vg.drawLineD(kC, kC, kC + dx, kC + dy, layers.layer[size_t(i)].width);
    }
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side;) {
            const uint32_t v = scratch.pixel(x, y) & 0xFFFFFF;
            if (v == 0) {
                ++x;
                continue;
            }
            int x1 = x;
            while (x1 < side && (scratch.pixel(x1, y) & 0xFFFFFF) == v) ++x1;
            // The role's number is the colour's blue byte, the pixel's third.
            const int role = int((v >> 16) & 0xFF) - 1;
            st.spans.push_back(PieceSpan{int16_t(x - kC), int16_t(y - kC), int16_t(x1 - x), uint8_t(role)});
            if (st.x1 < st.x0) st.x0 = int16_t(x - kC), st.y0 = int16_t(y - kC), st.x1 = int16_t(x1 - 1 - kC), st.y1 = st.y0;
            st.x0 = std::min<int16_t>(st.x0, int16_t(x - kC)), st.x1 = std::max<int16_t>(st.x1, int16_t(x1 - 1 - kC));
            st.y0 = std::min<int16_t>(st.y0, int16_t(y - kC)), st.y1 = std::max<int16_t>(st.y1, int16_t(y - kC));
            x = x1;
        }
    return st;
}

void MapRenderer::listStyle(Ctx& c, const int32_t* e, PieceLines& last) {
    const int32_t type = e[0], cls = e[1], hs = e[2];
    const PieceLines lines{c.py(e[4]), c.px(e[5]), c.py(e[7]), c.px(e[8]), type != 0,
                           c.f.show.trackType ? speedColour(cls) : kWhite, c.f.show.block ? holdingColour(hs) : -1};
    // The same lines as the piece before (double track at a small scale,
    // pieces under a pixel) draw the same pixels again: skipped. Grid marks
    // go by the real points, so not while they are shown.
    if (m_shortcuts && !c.f.railGrid && last == lines) return;
    last = lines;
    const int held = lines.held;
    // Colours by role: the centre line, the rail, the underlay.
    int colours[3];
    if (c.f.mode == 0) {
        colours[0] = kBlack;
        colours[1] = held >= 0 ? held : lines.colour;
    } else {
        colours[0] = held >= 0 ? held : kBlack;
        colours[1] = lines.colour;
    }
    colours[2] = kUnderlayColour;
    const PieceLayers layers = pieceLayers(c.f.mode, lines.structure, c.bs);
    const int64_t dy = lines.ty - lines.fy, dx = lines.tx - lines.fx;
    constexpr int64_t kFar = int64_t(1) << 30;
    if (m_shortcuts && std::abs(dy) <= kPieceReach && std::abs(dx) <= kPieceReach && std::abs(lines.fy) < kFar &&
        std::abs(lines.fx) < kFar) {
        const PieceStencil& st = pieceStencil(layers, lines.structure, int(dy), int(dx));
        if (st.usable) {
            const int64_t x = lines.fx, y = lines.fy;
            if (x + st.x1 >= 0 && x + st.x0 < c.W && y + st.y1 >= 0 && y + st.y0 < c.H) {
                int role = -1;
                for (const PieceSpan& s : st.spans) {
                    if (s.role != role) role = s.role, c.vg.setColor(colours[role]);
                    c.g.fillRect(x + s.x, y + s.y, s.w, 1);
                }
            }
            gridMarks(c, e[4], e[5], e[7], e[8]);
            return;
        }
    }
    const double fy = double(lines.fy), fx = double(lines.fx), ty = double(lines.ty), tx = double(lines.tx);
    for (int i = 0; i < layers.count; ++i)
        line(c, fx, fy, tx, ty, layers.layer[size_t(i)].width, colours[layers.layer[size_t(i)].role]);
    gridMarks(c, e[4], e[5], e[7], e[8]);
}

void MapRenderer::trackLayer(Ctx& c, bool upper) {
    const std::vector<int32_t>* list = c.f.putList;
    if (!list) return;
    const size_t n = list->size() / Rail::kPutListStride;
    const int32_t* d = list->data();
    // The lower layer runs up to the first viaduct; the upper layer is the rest.
    size_t split = n;
    for (size_t i = 0; i < n; ++i)
        if (d[i * Rail::kPutListStride] == 1) {
            split = i;
            break;
        }
    PieceLines last;
    for (size_t i = upper ? split : 0; i < (upper ? n : split); ++i) listStyle(c, d + i * Rail::kPutListStride, last);
}

void MapRenderer::signal(Ctx& c, int32_t s, int64_t sy, int64_t sx, int64_t ey, int64_t ex) {
    if (s < 0 || size_t(s) >= Signal::m_st.size()) return;
    const int state = Signal::m_st[size_t(s)];
    if (state < 0) return;  // a free slot
    const double angle = VelJLib::getAngle(double(ey - sy), double(ex - sx));
    const double a = (360.0 - angle) * M_PI / 180.0, a2 = std::fmod(360.0 - angle + 270.0, 360.0) * M_PI / 180.0;
    int64_t y = c.py(sy), x = c.px(sx);
    const int64_t bs = c.bs;
    y += int64_t(std::sin(a) * double(bs / 8));
    x += int64_t(std::cos(a) * double(bs / 8));
    y += int64_t(std::sin(a2) * double(bs / 5));
    x += int64_t(std::cos(a2) * double(bs / 5));
    const int64_t side = std::max<int64_t>(bs / 6, 1);
    c.vg.fillRect(x - bs / 10, y - bs / 10, side, side, signalColour(state));
}

void MapRenderer::signalsAndMarkers(Ctx& c, bool upper) {
    if (const std::vector<int32_t>* list = c.f.putList) {
        // Pieces in ascending number, as a scan of the store meets them; the
        // list holds each group in descending order.
        const size_t n = list->size() / Rail::kPutListStride;
        for (size_t k = n; k-- > 0;) {
            const int32_t* e = list->data() + k * Rail::kPutListStride;
            if ((e[0] == 1) != upper) continue;
            // The plain reference starts at the From end, the reversed one at
            // the To end: each direction's signal sits on its own side.
            signal(c, e[10], e[4], e[5], e[7], e[8]);
            signal(c, e[11], e[7], e[8], e[4], e[5]);
        }
    }
    const int64_t side = std::clamp<int64_t>(c.bs / 8, 2, 10);
    for (int32_t n : m_markers) {
        if (Antenna::isElevated(n) != upper) continue;
        const int64_t x = c.px(Antenna::m_x[size_t(n)]), y = c.py(Antenna::m_y[size_t(n)]);
        if (!c.inView(x, y)) continue;
        c.vg.fillRect(x - side / 2, y - side / 2, side, side, kMarkerColour);
    }
}

void MapRenderer::listedMarkers(Ctx& c) {
    // Markers stand at piece ends: those of the listed pieces, in marker
    // order (as a scan of the whole table meets them).
    m_markers.clear();
    if (!m_shortcuts) {
        for (int32_t n = 0; n < Antenna::size(); ++n)
            if (Antenna::isValid(n)) m_markers.push_back(n);
        return;
    }
    if (const std::vector<int32_t>* list = c.f.putList) {
        for (size_t k = 0; k + Rail::kPutListStride <= list->size(); k += Rail::kPutListStride) {
            const int32_t* e = list->data() + k;
            for (int end = 0; end < 2; ++end) {
                const int32_t n = Antenna::searchIndex(e[3 + 3 * end], e[4 + 3 * end], e[5 + 3 * end]);
                if (Antenna::isValid(n)) m_markers.push_back(n);
            }
        }
    }
    std::sort(m_markers.begin(), m_markers.end());
    m_markers.erase(std::unique(m_markers.begin(), m_markers.end()), m_markers.end());
}

void MapRenderer::trains(Ctx& c, bool upper) {
    const int64_t bs = c.bs;
    // Every car lies within the train's length of its head car's centre: a
    // train whose head is farther than that from the view is passed over.
    const MapView& view = c.f.view;
    const double ry0 = view.getRYfromPYf(double(c.H) + 2.0), ry1 = view.getRYfromPYf(-2.0);
    const double rx0 = view.getRXfromSXf(-2.0), rx1 = view.getRXfromSXf(double(c.W) + 2.0);
    const double slack = double(view.ms) * 2.0 / double(bs) + 2.0;
    for (int32_t ti = 0; ti < Train::size(); ++ti) {
        if (!Train::isValid(ti) || !Train::isPlaced(ti)) continue;
        {
            const auto head = Train::getRCYX(ti, 0);
            const double reach = double(Train::length_cm(ti)) + slack;
            if (double(head[0]) + reach < ry0 || double(head[0]) - reach > ry1 || double(head[1]) + reach < rx0 ||
                double(head[1]) - reach > rx1)
                continue;
        }
        if (Train::isElevated(ti) != upper) continue;
        const int colour = Train::m_Clr[size_t(ti)] & 0xFFFFFF;
        // The 2D car length takes a 10 m mesh.
        const int64_t half = std::max<int64_t>(2, bs * Train::carLength(ti) / 200 - 1), width = bs * 2 / 3;
        for (int32_t n = 0; n < Train::carCount(ti); ++n) {
            const auto cyx = Train::getRCYX(ti, n);
            const int64_t y = c.py(cyx[0]) + 1, x = c.px(cyx[1]) + 1;
            if (!c.inView(x, y)) continue;
            const auto v = Train::getVectorYX(ti, n);
            const auto poly = VelJLib::getPolygon_CenterVectorLenD(y, x, -v[0], v[1], half, width);
            if (!poly) continue;
            const auto& p = *poly;
            c.vg.setColor(colour);
            c.vg.fillPolygon(p);
            const int64_t ring[10] = {p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7], p[0], p[1]};
            c.vg.setColor(kBlack);
            c.vg.drawPolyline(ring);
            m_outlines.push_back(PickOutline{ti, n, p});
        }
        if (!c.f.smallFont || (!c.f.show.trainNo && !c.f.show.riders)) continue;
        const auto head = Train::getRCYX(ti, 0);
        const int64_t y = c.py(head[0]) + 1, x = c.px(head[1]) + 1;
        if (!c.inView(x, y)) continue;
        c.vg.setFont(c.f.smallFont);
        if (c.f.show.trainNo) {
            char buf[16];
            std::snprintf(buf, sizeof buf, "%02d", ti + 1);
            m_label.mutableBytes().clear();
            appendAscii(m_label, buf);
            c.vg.drawStringEx(m_label, x, y, 0, 0, kBlack, kWhite);
        } else if (Train::isTestRun(ti)) {
            c.vg.drawStringEx(std::u16string_view(u"\u8A66"), x, y, 0, 0, 0x00FFFF, 0x0000FF);
        } else {
            char buf[24];
            std::snprintf(buf, sizeof buf, "%lld", (long long)Train::getTakeP(ti));
            m_label.mutableBytes().clear();
            appendAscii(m_label, buf);
            c.vg.drawStringEx(m_label, x, y, 0, 0, loadColour(Train::getTakeRate(ti)), 0xCCCCCC);
        }
    }
}

void MapRenderer::travellers(Ctx& c) {
    for (int32_t t = 0; t < Traveler::size(); ++t) {
        if (!Traveler::isValid(t) || !Traveler::isStart(t)) continue;
        const auto p = Traveler::getRYX(t);
        if (!p) continue;
        const int64_t y = c.py((*p)[0]), x = c.px((*p)[1]);
        if (!c.inView(x, y)) continue;
        c.vg.fillRect(x - 2, y - 2, 5, 5, kTravellerColour);
    }
}

void MapRenderer::appendAscii(J_String& text, const char* s) {
    std::vector<int8_t>& b = text.mutableBytes();
    for (; *s; ++s) b.push_back(int8_t(*s));
}

void MapRenderer::appendStationName(J_String& text, int32_t si) {
    // The name's bytes up to its first zero (Station::getName without a copy).
    std::vector<int8_t>& b = text.mutableBytes();
    const size_t at = size_t(si) * size_t(Station::kNameBytes);
    for (size_t k = 0; k < size_t(Station::kNameBytes) && at + k < Station::m_sName.size(); ++k) {
        const int8_t ch = Station::m_sName[at + k];
        if (ch == 0) break;
        b.push_back(ch);
    }
}

void MapRenderer::stationNames(Ctx& c) {
    if (!c.f.show.stationName || !c.f.smallFont) return;
    const int64_t b = c.bs > 6 ? c.bs - 1 : c.bs;
    c.vg.setFont(c.f.smallFont);
    for (int32_t si = Station::size(); si-- > 0;) {
        if (!Station::isValid(si)) continue;
        const size_t i = size_t(si);
        const int64_t x = c.f.view.getSXfromMX(Station::m_x[i]) - b;
        const int64_t y = c.f.view.getPYfromMY(Station::m_y[i]) - b * 5 / 2;
        if (!c.inView(x, y)) continue;
        // The label is built in one buffer kept from frame to frame.
        J_String& text = m_label;
        text.mutableBytes().clear();
        if (c.f.mode == 0) {
            appendStationName(text, si);
            c.vg.drawStringEx(text, x, y, 0, 0, kWhite, kShadow | 0x0000FF);
            continue;
        }
        if (c.f.show.passenger && !Station::isYard(si)) {
            char buf[32];
            std::snprintf(buf, sizeof buf, "[%lld]", (long long)Traveler::getWaitingNum(si));
            appendAscii(text, buf);
        }
        appendStationName(text, si);
        const int64_t v = std::min(Station::m_PDH[i], Station::m_PDO[i]);
        if (v >= 0) c.vg.drawStringEx(text, x, y, 0, 0, 0x003355, kShadow | 0xDDEEFF);
        else c.vg.drawStringEx(text, x, y, 0, 0, crowdedColour(v), kShadow | 0x003355);
    }
}

void MapRenderer::trackGrid(Ctx& c) {
    if (!c.f.show.grid || c.bs <= 2) return;
    const MapView& v = c.f.view;
    const int64_t top = v.getPYfromMY(c.f.rows), bottom = std::min<int64_t>(c.H, v.getPYfromMY(0));
    const int64_t left = v.getSXfromMX(0), right = std::min<int64_t>(c.W, v.getSXfromMX(c.f.cols));
    if (top > bottom || left > right) return;
    const int64_t bs = c.bs;
    c.vg.setColor(0x0000FF);
    // From the first line inside the view: the map's edge may lie millions
    // of pixels away.
    const int64_t x0 = std::max<int64_t>(left, 0), y0 = std::max<int64_t>(top, 0);
    for (int64_t y = top < 0 ? top + (-top + bs - 1) / bs * bs : top; y <= bottom && y < c.H; y += bs)
        c.g.fillRect(x0, y, right - x0 + 1, 1);
    for (int64_t x = left < 0 ? left + (-left + bs - 1) / bs * bs : left; x <= right && x < c.W; x += bs)
        c.g.fillRect(x, y0, 1, bottom - y0 + 1);
}

void MapRenderer::platforms(Ctx& c) {
    const int64_t bs = c.bs;
    int64_t w = (bs / 2) & ~int64_t(1);
    if (bs % 2 == 0) ++w;
    w = std::max<int64_t>(std::min(w, bs - 5), 1);
    for (int32_t fb = 0; fb < FoBuild::size(); ++fb) {
        if (!FoBuild::isValid(fb)) continue;
        const size_t i = size_t(fb);
        const bool yard = FoBuild::isYard(fb);
        const double fy = double(c.py(FoBuild::m_fy[i])), fx = double(c.px(FoBuild::m_fx[i]));
        const double ty = double(c.py(FoBuild::m_ty[i])), tx = double(c.px(FoBuild::m_tx[i]));
        const double dy = ty - fy, dx = tx - fx, l = std::sqrt(dy * dy + dx * dx);
        // A piece shorter than a pixel has no direction to be moved by.
        double k = l > 0 ? double(bs * 2 / 6) / l : 0.0;
        if (yard) k /= 3;
        const double ox = -dy * k, oy = dx * k;
        line(c, fx + ox, fy + oy, tx + ox, ty + oy, int(yard ? (w + 1) / 3 : w), kWhite);
    }
}

void MapRenderer::segment(Ctx& c, int64_t fy, int64_t fx, int64_t ty, int64_t tx, int colour, bool el, bool hs) {
    const double y1 = double(c.py(fy)), x1 = double(c.px(fx)), y2 = double(c.py(ty)), x2 = double(c.px(tx));
    const int bs = int(std::min<int64_t>(c.bs, 1 << 20));
    if (hs) {
        if (el) {
            line(c, x1, y1, x2, y2, 13, kBlack);
            line(c, x1, y1, x2, y2, 9, colour);
            line(c, x1, y1, x2, y2, 7, kBlack);
        }
        line(c, x1, y1, x2, y2, 3, colour);
        return;
    }
    if (el) line(c, x1, y1, x2, y2, clampWidth(bs * 2 / 3, 6, 28), kUnderlayColour);
    line(c, x1, y1, x2, y2, clampWidth(bs * 3 / 5, 4, 24), colour);
    line(c, x1, y1, x2, y2, clampWidth(bs * 3 / 10, 3, 12), kBlack);
}

void MapRenderer::highlight(Ctx& c, int32_t n, int colour, bool el, bool hs) {
    if (!Rail::isValid(n)) return;
    const size_t i = size_t(n);
    if (c.f.show.trackType && colour == kWhite) colour = speedColour(Rail::m_spd[i]);
    const int held = c.f.show.block ? holdingColour(Rail::m_iHS[i]) : -1;
    if (hs && held >= 0) colour = held;
    const int64_t fy = Rail::m_iFY[i], fx = Rail::m_iFX[i], ty = Rail::m_iTY[i], tx = Rail::m_iTX[i];
    segment(c, fy, fx, ty, tx, colour, el, hs);
    if (!hs && held >= 0)
        line(c, double(c.px(fx)), double(c.py(fy)), double(c.px(tx)), double(c.py(ty)),
             int(std::max<int64_t>(c.bs * 3 / 10, 2)), held);
    gridMarks(c, fy, fx, ty, tx);
}

void MapRenderer::gridMarks(Ctx& c, int64_t fy, int64_t fx, int64_t ty, int64_t tx) {
    if (!c.f.railGrid) return;
    const int64_t gs = std::max<int32_t>(c.f.gridSize, 1);
    const int64_t dy = ty - fy, dx = tx - fx;
    const int64_t g = VelJLib::getGCD(dy, dx);
    if (g <= 0) return;
    const int64_t sy = dy / g, sx = dx / g;
    // Only the lattice points whose marks can reach the view: the view grown
    // by the marks' size, in real units, bounds k along each axis.
    int64_t k0 = 0, k1 = g;
    auto bound = [&](int64_t from, int64_t step, double lo, double hi) {
        if (step == 0) {
            if (double(from) < lo || double(from) > hi) k1 = -1;
            return;
        }
        double a = (lo - double(from)) / double(step), b = (hi - double(from)) / double(step);
        if (a > b) std::swap(a, b);
        k0 = std::max<int64_t>(k0, int64_t(std::floor(a)) - 1);
        k1 = std::min<int64_t>(k1, int64_t(std::ceil(b)) + 1);
    };
    const MapView& v = c.f.view;
    bound(fx, sx, v.getRXfromSXf(-8.0), v.getRXfromSXf(double(c.W) + 8.0));
    bound(fy, sy, v.getRYfromPYf(double(c.H) + 8.0), v.getRYfromPYf(-8.0));
    c.vg.setColor(kGridMarkColour);
    for (int64_t k = k0; k <= k1; ++k) {
        const int64_t y = fy + k * sy, x = fx + k * sx;
        if (y % gs != 0 || x % gs != 0) continue;
        const int64_t py = c.py(y), px = c.px(x);
        if (px < -3 || px > c.W + 3 || py < -3 || py > c.H + 3) continue;
        c.g.drawRect(px - 2, py - 2, 4, 4);
        c.g.drawRect(px - 1, py - 1, 2, 2);
    }
}

void MapRenderer::selection(Ctx& c) {
    for (int32_t n : c.f.selection) {
        const bool el = Rail::isValid(n) && Rail::m_typ[size_t(n)] == 1;
        if (c.f.mode == 0) highlight(c, n, 0x0099FF, el, true);
        else highlight(c, n, 0x0000FF, el, false);
    }
}

void MapRenderer::provisional(Ctx& c, const ProvisionalPiece& p) {
    // The highlight style's segment form: track-view style in the track view.
    segment(c, p.fy, p.fx, p.ty, p.tx, p.colour, p.elevated, c.f.mode == 0);
    gridMarks(c, p.fy, p.fx, p.ty, p.tx);
}

void MapRenderer::regionMeshes(Ctx& c, std::span<const int32_t> meshes) {
    c.vg.setColor(kRegionColour);
    for (size_t k = 0; k + 1 < meshes.size(); k += 2)
        c.g.drawRect(c.f.view.getSXfromMX(meshes[k + 1]), c.f.view.getPYfromMY(meshes[k]) - c.bs, c.bs, c.bs);
}

void MapRenderer::realRect(Ctx& c, const std::array<int64_t, 4>& q) {
    c.vg.setColor(kRegionColour);
    const int64_t y0 = c.py(q[0]), x0 = c.px(q[1]), y1 = c.py(q[2]), x1 = c.px(q[3]);
    c.g.drawRect(std::min(x0, x1), std::min(y0, y1), std::abs(x1 - x0), std::abs(y1 - y0));
}

void MapRenderer::putRail(const MapFrame& f, Graphics& g, const ProvisionalPiece& p) {
    if (f.mode >= 2 || f.view.height <= 0 || f.view.width <= 0) return;
    Ctx c(f, g);
    provisional(c, p);
}

void MapRenderer::selectRegion(const MapFrame& f, Graphics& g, std::span<const int32_t> meshes) {
    if (f.mode >= 2 || f.view.height <= 0 || f.view.width <= 0) return;
    Ctx c(f, g);
    regionMeshes(c, meshes);
}

void MapRenderer::selectRegionR(const MapFrame& f, Graphics& g, const std::array<int64_t, 4>& rect) {
    if (f.mode >= 2 || f.view.height <= 0 || f.view.width <= 0) return;
    Ctx c(f, g);
    realRect(c, rect);
}

void MapRenderer::overlays(Ctx& c) {
    if (c.f.provisional) provisional(c, *c.f.provisional);
    if (c.f.region) {
        if (c.f.region->realRect) realRect(c, *c.f.region->realRect);
        regionMeshes(c, c.f.region->meshes);
    }
    if (c.f.arrow) {
        const ArrowOverlay& a = *c.f.arrow;
        // A zero vector has no direction: nothing is drawn.
        if (a.vy == 0 && a.vx == 0) return;
        const auto v = VelJLib::getVector_Len(a.vy, a.vx, 100);
        const int64_t k = (c.bs + 1) / 2, ay = v[0] * k / 50, bx = v[1] * k / 50;
        const int64_t x = c.px(a.cursorX), y = c.py(a.cursorY);
        const int64_t cx = x - bx / 4, cy = y + ay / 4;
        const int64_t pyx[6] = {y - 2 * ay, x + 2 * bx, cy + bx / 2, cx + ay / 2, cy - bx / 2, cx - ay / 2};
        c.vg.setColor(kArrowColour);
        c.vg.fillPolygon(pyx);
    }
}

namespace {

// Tenths as "d.d", with a minus sign when negative.
std::string tenths(int64_t v) {
    const int64_t a = v < 0 ? -v : v;
    return (v < 0 ? "-" : "") + std::to_string(a / 10) + "." + std::to_string(a % 10);
}

std::string whole(int64_t v) {
    const int64_t a = v < 0 ? -v : v;
    return (v < 0 ? "-" : "") + std::to_string(a / 10);
}

}  // namespace

std::string coordinateText(int64_t x, int64_t y, int64_t z, int32_t gridSize) {
    const bool fine = gridSize < 10;
    return "[" + (fine ? tenths(x) : whole(x)) + "," + (fine ? tenths(y) : whole(y)) + "," + tenths(z) + "]";
}

std::string distanceText(int64_t dy, int64_t dx) {
    const int64_t d = int64_t(std::floor(std::sqrt(double(dy) * double(dy) + double(dx) * double(dx))));
    return std::to_string(d / 10) + "." + std::to_string(d % 10) + " ";
}

std::string heightText(int64_t h) {
    const int64_t a = h < 0 ? -h : h;
    return std::string(h > 0 ? "+" : h < 0 ? "-" : " ") + std::to_string(a / 10) + "." + std::to_string(a % 10);
}

}  // namespace tetsuro::view2d
