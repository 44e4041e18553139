#pragma once
// Rasterising into a 32-bit pixel buffer: the primitives every software
// surface shares. Coordinates are 64-bit and clipped against the buffer
// before any pixel loop runs, so a line from -2^31 to 2^31 costs what its
// visible part costs. Nothing here allocates except the polygon scratch,
// which grows to the largest polygon seen and is then reused.
#include <cstdint>
#include <span>
#include <vector>

namespace tetsuro::raster {

// Every pixel a primitive writes carries this in its fourth byte.
inline constexpr uint32_t kOpaque = 0xFF000000u;

struct Target {
    uint32_t* px = nullptr;
    int width = 0, height = 0;  // stride is width
};

// All pixels of [x, x + w) x [y, y + h) within the target.
void fillRect(const Target& t, int64_t x, int64_t y, int64_t w, int64_t h, uint32_t colour);

// Symmetric Bresenham: both ends set, the same pixels whichever end starts.
// Pixel i along the major axis (from the end with the smaller major
// coordinate) is offset floor((2 i dminor + dmajor) / (2 dmajor)) across.
void line(const Target& t, int64_t x1, int64_t y1, int64_t x2, int64_t y2, uint32_t colour);

// Pixels whose centres lie closer than width / 2 to the segment between the
// two pixel centres (a capsule). Even widths centre on the pixel corner
// below right, so that a width of 2 covers two rows, as wide pens do.
void thickLine(const Target& t, int64_t x1, int64_t y1, int64_t x2, int64_t y2, int64_t width, uint32_t colour);

// Polygon fills sample pixel centres; vertices lie on pixel corners, so a
// 4 x 4 square at (0, 0) covers 16 pixels. Top-left rule: a centre exactly
// on a left or top edge is in, on a right or bottom edge out. Coordinates
// are exact for magnitudes below 2^60.
class PolygonFiller {
public:
    // Even-odd rule, any number of points (fewer than 3 fill nothing).
    void fill(const Target& t, std::span<const int64_t> xs, std::span<const int64_t> ys, uint32_t colour);
    // Only for convex polygons (see isConvex): the same pixels as fill, by
    // walking the left and right chains.
    void fillConvex(const Target& t, std::span<const int64_t> xs, std::span<const int64_t> ys, uint32_t colour);
    // Convex and simple: turns one way only and is monotone in x and in y.
    static bool isConvex(std::span<const int64_t> xs, std::span<const int64_t> ys);

private:
    std::vector<int64_t> m_cross;  // span starts of one row
};

// Nearest-pixel stretch of a w x h image onto [dx, dx + dw) x [dy, dy + dh).
// Source pixels get the opaque byte too.
void stretchImage(const Target& t, std::span<const uint32_t> pixels, int w, int h, int stride, int64_t dx,
                  int64_t dy, int64_t dw, int64_t dh);

// A 1-bit image (rows of pitch bytes, most significant bit first) with its
// top-left pixel at (x, y); set bits get the colour.
void blitBits(const Target& t, const uint8_t* rows, int w, int h, int pitch, int64_t x, int64_t y, uint32_t colour);

}  // namespace tetsuro::raster
