/*
 * Wraps a Graphics surface with 0xRRGGBB colours, wide lines, rays, polygons given as (y, x)
 * pairs, and text that can be shadowed, boxed or broken into lines. Most methods set the colour
 * and then forward to the surface, so that colour stays set on it afterwards. The font is kept
 * both here and on the surface, because line breaking needs its height. The polygon methods share
 * the scratch buffers filled by unpack, so its spans last only until the next call.
 */
#include "ui/vel_grph.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "support/shift_jis.h"
#include "support/vel_jlib_geometry.h"
#include "ui/dj_font.h"
#include "ui/text_cells.h"

namespace tetsuro {

void VelGrph::setFont(const DJFont* f) {
    m_f = f;
    m_g->setFont(f);
}

// With no font the height is 0, so for any v of zero or more both drawStringML forms draw the text
// as one line.
int VelGrph::fontHeight() const { return m_f ? m_f->getHeight() : 0; }

void VelGrph::drawLineColor(int64_t x1, int64_t y1, int64_t x2, int64_t y2, int colour) {
    setColor(colour);
    m_g->drawLine(x1, y1, x2, y2);
}

void VelGrph::drawLineD(double x1, double y1, double x2, double y2, double width) {
    const auto r = [](double v) { return int64_t(std::llround(v)); };
    // Coordinates are rounded to whole pixels and passed in (y, x) order, with a width of at least
    // 1.
    const auto poly = VelJLib::getPolygon_LineD(r(y1), r(x1), r(y2), r(x2), std::max<int64_t>(1, r(width)));
    if (!poly) {
        m_g->setPixel(r(x1), r(y1));
        return;
    }
    const auto& p = *poly;
    // The four corners come back as (y, x) pairs and are split into the separate x and y arrays
    // the surface takes.
    const int64_t xs[4] = {p[1], p[3], p[5], p[7]}, ys[4] = {p[0], p[2], p[4], p[6]};
    m_g->fillPolygon(xs, ys);
}

void VelGrph::drawLineVXY(int64_t x, int64_t y, int64_t vx, int64_t vy) {
    if (vx == 0 && vy == 0) return;
    // Far enough along the ray to leave the client from any start on it.
    const auto mag = [](int64_t v) { return v < 0 ? -__int128(v) : __int128(v); };
    // 128-bit arithmetic keeps huge coordinates from overflowing. With x 5, y 10, a 100 x 50
    // client and (3, -1): reach 167, step 3, k 56, and the end is (173, -46), off the client.
    const __int128 reach = __int128(m_iSizeX) + m_iSizeY + mag(x) + mag(y) + 2;
    const __int128 step = std::max(mag(vx), mag(vy));
    const __int128 k = reach / step + 1;
    // Clamping to 2^59 keeps the end inside int64 for the surface.
    constexpr __int128 lim = __int128(1) << 59;
    const __int128 ex = std::clamp(__int128(x) + vx * k, -lim, lim), ey = std::clamp(__int128(y) + vy * k, -lim, lim);
    m_g->drawLine(x, y, int64_t(ex), int64_t(ey));
}

void VelGrph::fillRect(int64_t x, int64_t y, int64_t w, int64_t h, int colour) {
    setColor(colour);
    m_g->fillRect(x, y, w, h);
}

void VelGrph::drawString(const J_String& text, int64_t x, int64_t y, int colour) {
    setColor(colour);
    m_g->drawString(text, x, y);
}

void VelGrph::drawString(std::u16string_view text, int64_t x, int64_t y, int colour) {
    setColor(colour);
    m_g->drawString(text, x, y);
}

void VelGrph::drawStringEx(std::u16string_view text, int64_t x, int64_t y, int64_t v, int64_t w, int fc, int bc) {
    const int h = fontHeight();
    // The shadow step grows with the font: h 16 gives 1 pixel, h 40 gives 2.
    if (bc >= 0x1000000) {
        const int d = std::max(1, h / 16);
        setColor(bc & 0xFFFFFF);
        drawStringML(text, 0, int64_t(text.size()), x + d, y + d, v, w);
    } else if (bc != -1) {
        // The box is a full font height per UTF-16 unit, half-width or not.
        fillRect(x, y, int64_t(h) * int64_t(text.size()), h, bc);
    }
    setColor(fc);
    drawStringML(text, 0, int64_t(text.size()), x, y, v, w);
}

void VelGrph::drawStringEx(const J_String& text, int64_t x, int64_t y, int64_t v, int64_t w, int fc, int bc) {
    const int h = fontHeight();
    if (bc >= 0x1000000) {
        const int d = std::max(1, h / 16);
        setColor(bc & 0xFFFFFF);
        drawStringML(text, x + d, y + d, v, w);
    } else if (bc != -1) {
        // For game text the box is half a font height per byte.
        fillRect(x, y, int64_t(text.logicalSize()) * (h / 2), h, bc);
    }
    setColor(fc);
    drawStringML(text, x, y, v, w);
}

void VelGrph::drawStringML(std::u16string_view chars, int64_t offset, int64_t length, int64_t x, int64_t y,
                           int64_t v, int64_t w) {
    const int64_t n = int64_t(chars.size());
    offset = std::clamp<int64_t>(offset, 0, n);
    length = std::clamp<int64_t>(length, 0, n - offset);
    const int64_t h = fontHeight(), half = h / 2;
    // Fast path: no width limit, or every unit fits even at full width.
    if (v == 0 || length * h <= v) {
        m_g->drawChars(chars, x, y, offset, length);
        return;
    }
    int64_t cx = x, cy = y, left = v, hLeft = w;
    bool lineEmpty = true;
    for (int64_t i = offset; i < offset + length; ++i) {
        // A line wraps only once it holds a character, so a character wider than v still gets a
        // line of its own. With h 16 and v 40, five half-width units fill a line and the sixth
        // starts the next.
        if (!lineEmpty && left < half) {
            cx = x, cy += h, hLeft -= h, left = v;
            lineEmpty = true;
        }
        // Stops as soon as less than one row of the height w is left.
        if (hLeft < h) break;
        const int64_t cw = ui::isHalfCell(chars[size_t(i)]) ? half : h;
        m_g->drawChars(chars, cx, cy, i, 1);
        cx += cw, left -= cw;
        lineEmpty = false;
    }
}

void VelGrph::drawStringML(const J_String& text, int64_t x, int64_t y, int64_t v, int64_t w) {
    const int64_t h = fontHeight();
    const int total = int(text.logicalSize());
    // Each byte counts half a font height across.
    if (v == 0 || total * h / 2 <= v) {
        m_g->drawString(text, x, y);
        return;
    }
    // Bytes per line: with v 100 and h 16 this gives 12.
    const int perLine = h > 0 ? int(std::clamp<int64_t>(v * 2 / h, 0, total)) : total;
    const std::span<const int8_t> bytes = text.getBytes();
    int64_t cy = y, hLeft = w;
    for (int at = 0; at < total && hLeft >= h; cy += h, hLeft -= h) {
        int piece = getCountOfByte(text, at, perLine);
        // getCountOfByte returns 0 when the first character is longer than perLine.
        if (piece == 0) piece = int(cp932CharLength(bytes, size_t(at)));  // a whole character at least
        m_g->drawString(J_String(bytes, at, piece), x, cy);
        at += piece;
    }
}

VelGrph::Points VelGrph::unpack(std::span<const int64_t> pyx) {
    const size_t n = pyx.size() / 2;
    // Small outlines (cars, arrows) in fixed storage: nothing is allocated.
    int64_t* xs = m_smallX.data();
    int64_t* ys = m_smallY.data();
    // More than 16 points moves to the vectors, whose capacity is then reused.
    if (n > m_smallX.size()) {
        m_xs.resize(n), m_ys.resize(n);
        xs = m_xs.data(), ys = m_ys.data();
    }
    for (size_t i = 0; i < n; ++i) ys[i] = pyx[2 * i], xs[i] = pyx[2 * i + 1];
    return Points{std::span<const int64_t>(xs, n), std::span<const int64_t>(ys, n)};
}

void VelGrph::drawPolyline(std::span<const int64_t> pyx) {
    const Points p = unpack(pyx);
    m_g->drawPolyline(p.xs, p.ys);
}

void VelGrph::fillPolygon(std::span<const int64_t> pyx) {
    const Points p = unpack(pyx);
    m_g->fillPolygon(p.xs, p.ys);
}

void VelGrph::setPixel(int64_t x, int64_t y, int colour) {
    // The colour goes straight to this pixel, so the surface's current colour is left unchanged.
    m_g->setPixel(x, y, Graphics::getColorOfRGB(colour >> 16, colour >> 8, colour));
}

bool VelGrph::isHankaku(char16_t ch) { return ui::isHalfCell(ch); }

int VelGrph::getCountOfByte(const J_String& text, int start, int bytes) {
    const std::span<const int8_t> b = text.getBytes();
    const int total = int(text.logicalSize());
    int at = std::max(start, 0);
    while (at < total) {
        const int len = int(cp932CharLength(b, size_t(at)));
        // Stops before a character that would cross the limit: for "AあB" from 0 with 2 bytes, A
        // fits (1) and あ would reach 3, so the result is 1.
        if (at + len - start > bytes) break;
        at += len;
    }
    return std::max(at - std::max(start, 0), 0);
}

}  // namespace tetsuro
