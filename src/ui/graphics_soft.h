#pragma once
// Graphics_Soft: the software surface. A back buffer of the client size
// that survives between paints (a paint may redraw only what changed) and
// is dropped when the client size changes; a new one starts black, with 0 in
// every byte. Presenting it is the host's business.
#include <cstdint>
#include <span>
#include <vector>

#include "game/graphics.h"
#include "ui/raster.h"

namespace tetsuro {

class Graphics_Soft final : public Graphics {
public:
    Graphics_Soft() = default;
    Graphics_Soft(int height, int width) { _wm_size(height, width); }

    void lock() override { buffer(); }
    void unlock() override {}
    void _wm_size(int height, int width) override;

    void setColor(uint32_t colour) override { m_colour = colour & 0xFFFFFF; }
    void setFont(const DJFont* f) override { m_font = f; }
    void drawLine(int64_t x1, int64_t y1, int64_t x2, int64_t y2, int64_t width = 1) override;
    void drawRect(int64_t x, int64_t y, int64_t w, int64_t h) override;
    void fillRect(int64_t x, int64_t y, int64_t w, int64_t h) override;
    void drawString(const J_String& text, int64_t x, int64_t y) override;
    void drawString(std::u16string_view text, int64_t x, int64_t y) override;
    void drawChars(std::u16string_view chars, int64_t x, int64_t y, int64_t offset, int64_t length) override;
    void drawPolyline(std::span<const int64_t> xs, std::span<const int64_t> ys) override;
    void fillPolygon(std::span<const int64_t> xs, std::span<const int64_t> ys) override;
    void setPixel(int64_t x, int64_t y) override { setPixel(x, y, m_colour); }
    void setPixel(int64_t x, int64_t y, uint32_t colour) override;
    void drawImage(std::span<const uint32_t> pixels, int w, int h, int stride, int64_t dx, int64_t dy, int64_t dw,
                   int64_t dh) override;

    // Every pixel back to 0.
    void clear();
    int width() const { return m_width; }
    int height() const { return m_height; }
    // The buffer, rows top to bottom (empty before the first lock or draw).
    std::span<const uint32_t> pixels() const { return m_px; }
    uint32_t pixel(int x, int y) const { return m_px[size_t(y) * m_width + x]; }
    const DJFont* font() const { return m_font; }
    uint32_t colour() const { return m_colour; }

private:
    raster::Target buffer();
    // One character cell: its glyph, or a hollow box when the font has none.
    void drawCell(const raster::Target& t, char32_t cp, int cells, int64_t x, int64_t y);

    int m_width = 0, m_height = 0;
    std::vector<uint32_t> m_px;
    uint32_t m_colour = 0;
    const DJFont* m_font = nullptr;
    raster::PolygonFiller m_filler;
};

}  // namespace tetsuro
