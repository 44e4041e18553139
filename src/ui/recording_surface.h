#pragma once
// A surface for tests that keeps every drawing call as one JSON line (the
// operation, its arguments, the colour and font size in force, and for text
// the code points as they would be drawn: 0 stands for a hollow box). Lets a
// test state what a panel drew without comparing pixels.
#include <string>
#include <vector>

#include "game/graphics.h"

namespace tetsuro::ui {

class RecordingSurface final : public Graphics {
public:
    void lock() override { m_lines.push_back(R"({"op":"lock"})"); }
    void unlock() override { m_lines.push_back(R"({"op":"unlock"})"); }
    void _wm_size(int height, int width) override;
    void setColor(uint32_t colour) override;
    void setFont(const DJFont* f) override;
    void drawLine(int64_t x1, int64_t y1, int64_t x2, int64_t y2, int64_t width = 1) override;
    void drawRect(int64_t x, int64_t y, int64_t w, int64_t h) override;
    void fillRect(int64_t x, int64_t y, int64_t w, int64_t h) override;
    void drawString(const J_String& text, int64_t x, int64_t y) override;
    void drawString(std::u16string_view text, int64_t x, int64_t y) override;
    void drawChars(std::u16string_view chars, int64_t x, int64_t y, int64_t offset, int64_t length) override;
    void drawPolyline(std::span<const int64_t> xs, std::span<const int64_t> ys) override;
    void fillPolygon(std::span<const int64_t> xs, std::span<const int64_t> ys) override;
    void setPixel(int64_t x, int64_t y) override;
    void setPixel(int64_t x, int64_t y, uint32_t colour) override;
    void drawImage(std::span<const uint32_t> pixels, int w, int h, int stride, int64_t dx, int64_t dy, int64_t dw,
                   int64_t dh) override;

    const std::vector<std::string>& lines() const { return m_lines; }
    void clear() { m_lines.clear(); }

private:
    void text(const char* op, const std::vector<char32_t>& cps, int64_t x, int64_t y);

    std::vector<std::string> m_lines;
    uint32_t m_colour = 0;
    int m_fontSize = 0;
};

}  // namespace tetsuro::ui
