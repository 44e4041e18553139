#pragma once
// The drawing surface a paint goes to. The frame cycle only locks the surface
// before drawing and unlocks it (copy or swap to the window) after; the 2D
// layer (src/ui) implements the drawing operations. Coordinates are 64-bit so
// callers never have to pre-clip: every surface clips before rasterising.
//
// Pixels are getColorOfRGB values: bytes R, G, B and a fourth byte that a
// surface sets to 0xFF on every pixel it draws (the 3D overlay alpha-tests
// on it); a new or cleared buffer is 0 in all four bytes.
#include <cstdint>
#include <span>
#include <string_view>

#include "support/j_string.h"

namespace tetsuro {

class DJFont;

class Graphics {
public:
    virtual ~Graphics() = default;
    virtual void lock() {}
    virtual void unlock() {}

    // r | g << 8 | b << 16, each as an unsigned byte.
    static constexpr uint32_t getColorOfRGB(int r, int g, int b) {
        return uint32_t(uint8_t(r)) | uint32_t(uint8_t(g)) << 8 | uint32_t(uint8_t(b)) << 16;
    }

    // The current colour, a getColorOfRGB value.
    virtual void setColor(uint32_t /*colour*/) {}
    // The current font (null: no text is drawn). The surface does not own it.
    virtual void setFont(const DJFont* /*f*/) {}
    // Both ends are set; width > 1 draws a capsule of that diameter.
    virtual void drawLine(int64_t /*x1*/, int64_t /*y1*/, int64_t /*x2*/, int64_t /*y2*/, int64_t /*width*/ = 1) {}
    // The frame of x..x+w, y..y+h (both edges drawn).
    virtual void drawRect(int64_t /*x*/, int64_t /*y*/, int64_t /*w*/, int64_t /*h*/) {}
    // x..x+w-1, y..y+h-1; w or h <= 0 draws nothing.
    virtual void fillRect(int64_t /*x*/, int64_t /*y*/, int64_t /*w*/, int64_t /*h*/) {}
    // Text placed by its top edge: game text (CP932 bytes) or characters.
    virtual void drawString(const J_String& /*text*/, int64_t /*x*/, int64_t /*y*/) {}
    virtual void drawString(std::u16string_view /*text*/, int64_t /*x*/, int64_t /*y*/) {}
    // Characters offset..offset+length of chars, clamped to the text.
    virtual void drawChars(std::u16string_view /*chars*/, int64_t /*x*/, int64_t /*y*/, int64_t /*offset*/,
                           int64_t /*length*/) {}
    virtual void drawPolyline(std::span<const int64_t> /*xs*/, std::span<const int64_t> /*ys*/) {}
    // Even-odd fill of pixel centres, no outline; any number of points.
    virtual void fillPolygon(std::span<const int64_t> /*xs*/, std::span<const int64_t> /*ys*/) {}
    virtual void setPixel(int64_t /*x*/, int64_t /*y*/) {}
    virtual void setPixel(int64_t /*x*/, int64_t /*y*/, uint32_t /*colour*/) {}
    // Nearest-pixel stretch of a w x h image (stride pixels a row, pixels as
    // getColorOfRGB values) onto dw x dh pixels at (dx, dy).
    virtual void drawImage(std::span<const uint32_t> /*pixels*/, int /*w*/, int /*h*/, int /*stride*/,
                           int64_t /*dx*/, int64_t /*dy*/, int64_t /*dw*/, int64_t /*dh*/) {}
    // A new client size; a surface with a back buffer drops it.
    virtual void _wm_size(int /*height*/, int /*width*/) {}
};

// Counts what the frame cycle did with it; enough for tests of the paint
// handshake and for runs that need no picture (its drawing does nothing).
class RecordingGraphics final : public Graphics {
public:
    void lock() override { ++locks; }
    void unlock() override { ++unlocks; }
    int64_t locks = 0, unlocks = 0;
};

}  // namespace tetsuro
