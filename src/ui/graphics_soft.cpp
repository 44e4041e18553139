/*
 * Implements Graphics in software. It draws through raster helpers into a 32-bit pixel buffer of
 * the client size, which is allocated on the first draw after a resize. Text is drawn cell by cell
 * from the current DJFont's glyphs, and each character advances by half the font height per CP932
 * byte it takes.
 */
#include "ui/graphics_soft.h"

#include <algorithm>

#include "ui/dj_font.h"
#include "ui/text_cells.h"

namespace tetsuro {

void Graphics_Soft::_wm_size(int height, int width) {
    // Negative sizes are treated as 0.
    height = std::max(height, 0), width = std::max(width, 0);
    // An unchanged size keeps the buffer and its contents, so a paint may redraw only what
    // changed.
    if (height == m_height && width == m_width) return;
    m_height = height, m_width = width;
    // Assigning a fresh vector releases the memory; buffer() allocates a zeroed buffer on the next
    // draw.
    m_px = std::vector<uint32_t>();
}

raster::Target Graphics_Soft::buffer() {
    // An empty client leaves the buffer empty, and the target is 0 x 0.
    if (m_px.empty() && m_width > 0 && m_height > 0) m_px.assign(size_t(m_width) * m_height, 0);
    return {m_px.data(), m_px.empty() ? 0 : m_width, m_px.empty() ? 0 : m_height};
}

void Graphics_Soft::clear() { std::fill(m_px.begin(), m_px.end(), 0u); }

void Graphics_Soft::drawLine(int64_t x1, int64_t y1, int64_t x2, int64_t y2, int64_t width) {
    raster::thickLine(buffer(), x1, y1, x2, y2, width, m_colour);
}

void Graphics_Soft::drawRect(int64_t x, int64_t y, int64_t w, int64_t h) {
    if (w <= 0 || h <= 0) return;
    const raster::Target t = buffer();
    // The far edges are computed in 128 bits so that x + w - 1 cannot overflow, then clamped to
    // INT64_MAX.
    const __int128 r = __int128(x) + w - 1, b = __int128(y) + h - 1;
    const int64_t right = int64_t(std::min<__int128>(r, INT64_MAX)), bottom = int64_t(std::min<__int128>(b, INT64_MAX));
    raster::fillRect(t, x, y, w, 1, m_colour);
    // With h == 1 (or w == 1 below) the opposite edge is the same line, so it is not drawn twice.
    if (h > 1) raster::fillRect(t, x, bottom, w, 1, m_colour);
    raster::fillRect(t, x, y, 1, h, m_colour);
    if (w > 1) raster::fillRect(t, right, y, 1, h, m_colour);
}

void Graphics_Soft::fillRect(int64_t x, int64_t y, int64_t w, int64_t h) {
    raster::fillRect(buffer(), x, y, w, h, m_colour);
}

void Graphics_Soft::setPixel(int64_t x, int64_t y, uint32_t colour) {
    // Masked to 24 bits, as setColor does.
    raster::fillRect(buffer(), x, y, 1, 1, colour & 0xFFFFFF);
}

void Graphics_Soft::drawCell(const raster::Target& t, char32_t cp, int cells, int64_t x, int64_t y) {
    const int h = m_font->getHeight();
    // cp 0 gets the default view, which is marked missing, so it draws as a box.
    const ui::GlyphView g = cp != 0 ? m_font->glyph(cp) : ui::GlyphView{};
    if (g.missing) {
        // A hollow box one pixel inside the cell, so that neighbours stay apart.
        const int64_t w = int64_t(cells) * (h / 2);
        const uint32_t c = m_colour;
        raster::fillRect(t, x + 1, y + 1, w - 2, 1, c);
        raster::fillRect(t, x + 1, y + h - 2, w - 2, 1, c);
        raster::fillRect(t, x + 1, y + 1, 1, h - 2, c);
        raster::fillRect(t, x + w - 2, y + 1, 1, h - 2, c);
        return;
    }
    // The glyph is placed at its left and top offsets within the cell.
    raster::blitBits(t, g.bits, g.width, g.height, g.pitch, x + g.left, y + g.top, m_colour);
}

void Graphics_Soft::drawString(const J_String& text, int64_t x, int64_t y) {
    if (!m_font) return;
    const raster::Target t = buffer();
    const std::span<const int8_t> bytes = text.getBytes();
    const int64_t half = m_font->getHeight() / 2;
    // Stops at the end of the bytes or at the first 0 byte; decodeCp932 yields a code point and
    // the number of bytes it used.
    for (size_t i = 0; i < bytes.size() && bytes[i] != 0;) {
        const ui::DecodedChar d = ui::decodeCp932(bytes, i);
        drawCell(t, d.cp, d.bytes, x, y);
        // With height 16, a one-byte character advances 8 pixels and a two-byte one 16.
        x += d.bytes * half;
        i += size_t(d.bytes);
    }
}

void Graphics_Soft::drawString(std::u16string_view text, int64_t x, int64_t y) {
    drawChars(text, x, y, 0, int64_t(text.size()));
}

void Graphics_Soft::drawChars(std::u16string_view chars, int64_t x, int64_t y, int64_t offset, int64_t length) {
    if (!m_font) return;
    const int64_t n = int64_t(chars.size());
    // Both are clamped into the string: with n = 5 and offset 7, offset becomes 5 and length 0, so
    // nothing is drawn.
    offset = std::clamp<int64_t>(offset, 0, n);
    length = std::clamp<int64_t>(length, 0, n - offset);
    const raster::Target t = buffer();
    const int64_t half = m_font->getHeight() / 2;
    for (int64_t i = offset; i < offset + length; ++i) {
        // Each UTF-16 character gets its CP932 byte count, so it advances by the same widths as
        // the byte version.
        const ui::DecodedChar d = ui::decodeChar(chars[size_t(i)]);
        drawCell(t, d.cp, d.bytes, x, y);
        x += d.bytes * half;
    }
}

void Graphics_Soft::drawPolyline(std::span<const int64_t> xs, std::span<const int64_t> ys) {
    const size_t n = std::min(xs.size(), ys.size());
    const raster::Target t = buffer();
    // A single point draws as a one-pixel line; zero points draw nothing.
    if (n == 1) raster::line(t, xs[0], ys[0], xs[0], ys[0], m_colour);
    for (size_t i = 1; i < n; ++i) raster::line(t, xs[i - 1], ys[i - 1], xs[i], ys[i], m_colour);
}

void Graphics_Soft::fillPolygon(std::span<const int64_t> xs, std::span<const int64_t> ys) {
    const raster::Target t = buffer();
    // Convex polygons take the faster convex fill; all others go through the general filler.
    if (raster::PolygonFiller::isConvex(xs, ys))
        m_filler.fillConvex(t, xs, ys, m_colour);
    else
        m_filler.fill(t, xs, ys, m_colour);
}

void Graphics_Soft::drawImage(std::span<const uint32_t> pixels, int w, int h, int stride, int64_t dx, int64_t dy,
                              int64_t dw, int64_t dh) {
    raster::stretchImage(buffer(), pixels, w, h, stride, dx, dy, dw, dh);
}

}  // namespace tetsuro
