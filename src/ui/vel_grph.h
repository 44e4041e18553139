#pragma once
// VelGrph: the drawing object panels and the 2D map use over a surface:
// 0xRRGGBB colours, coloured primitives, wide lines, rays to the client
// edge, and text with shadows, boxes and line breaking.
#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "game/graphics.h"
#include "support/j_string.h"

namespace tetsuro {

class VelGrph {
public:
    VelGrph(Graphics& g, int height, int width) : m_g(&g), m_iSizeY(height), m_iSizeX(width) {}

    void setGraphics(Graphics& g) { m_g = &g; }
    void setClientSize(int height, int width) { m_iSizeY = height, m_iSizeX = width; }
    Graphics& graphics() { return *m_g; }

    // 0xRRGGBB; bits above 24 (drawing flags) are ignored here.
    void setColor(int rgb) { m_g->setColor(Graphics::getColorOfRGB(rgb >> 16, rgb >> 8, rgb)); }
    void setFont(const DJFont* f);
    const DJFont* font() const { return m_f; }
    int fontHeight() const;

    void drawLineColor(int64_t x1, int64_t y1, int64_t x2, int64_t y2, int colour);
    // A filled parallelogram width wide along the segment.
    void drawLineD(double x1, double y1, double x2, double y2, double width);
    // The ray from (x, y) along (vx, vy) to the client edge; a zero vector
    // draws nothing.
    void drawLineVXY(int64_t x, int64_t y, int64_t vx, int64_t vy);
    void fillRect(int64_t x, int64_t y, int64_t w, int64_t h, int colour);
    void drawString(const J_String& text, int64_t x, int64_t y, int colour);
    void drawString(std::u16string_view text, int64_t x, int64_t y, int colour);

    // Text in fc within v pixels across and w down (see drawStringML). A bc
    // of 0x1000000 or more first draws the text in bc's colour one shadow
    // step (font height / 16, at least 1) right and down; another bc except
    // -1 first fills the text box with it: a font height per character, or
    // half one per byte.
    void drawStringEx(std::u16string_view text, int64_t x, int64_t y, int64_t v, int64_t w, int fc, int bc);
    void drawStringEx(const J_String& text, int64_t x, int64_t y, int64_t v, int64_t w, int fc, int bc);

    // Characters offset..offset+length (clamped to the text), broken into
    // lines v pixels wide while a font height of w is left; v of 0, or text
    // that fits, is one line. Every line takes at least one character.
    void drawStringML(std::u16string_view chars, int64_t offset, int64_t length, int64_t x, int64_t y, int64_t v,
                      int64_t w);
    // Game text broken into pieces of v x 2 / font height bytes, whole
    // characters only, at least one character a line.
    void drawStringML(const J_String& text, int64_t x, int64_t y, int64_t v, int64_t w);

    // Points as (y, x) pairs, one after the other.
    void drawPolyline(std::span<const int64_t> pyx);
    void fillPolygon(std::span<const int64_t> pyx);
    void setPixel(int64_t x, int64_t y, int colour);

    int getWidth() const { return m_iSizeX; }
    int getHeight() const { return m_iSizeY; }

    static bool isHankaku(char16_t ch);
    // Bytes of whole characters from start that fit in bytes bytes.
    static int getCountOfByte(const J_String& text, int start, int bytes);

    static constexpr int m_iAscent = 0;

private:
    struct Points {
        std::span<const int64_t> xs, ys;
    };
    Points unpack(std::span<const int64_t> pyx);

    Graphics* m_g;
    int m_iSizeY, m_iSizeX;
    const DJFont* m_f = nullptr;
    std::vector<int64_t> m_xs, m_ys;  // polygon scratch, reused
    std::array<int64_t, 16> m_smallX{}, m_smallY{};
};

}  // namespace tetsuro
