/*
 * Builds the texts and screen positions of the track tools' readouts beside the 2D map: the
 * track-type window's price and speed lines, the row the cursor readouts sit on, and the
 * right-aligned readout windows. The layout functions only compute windows from a readout and the
 * client's size; putCoordinateR draws their result, so a caller lays out first and then draws.
 * Text width is taken as half the font size per character.
 */
#include "view2d/map_texts.h"

#include <cstdio>

#include "city/money_format.h"

namespace tetsuro::view2d {

RailTypeLines railTypeLines(int32_t cls) {
    RailTypeLines out;
    out.price = J_String("\\");
    // The factor is squared in 64 bits, so cls 12 gives 144 after the backslash byte.
    out.price += LongToFundString(int64_t(cls) * cls, 0);
    char buf[16];
    // Right-aligned in three places, so cls 8 gives " 40".
    std::snprintf(buf, sizeof buf, "%3d", cls * 5);
    out.speed = J_String(buf);
    return out;
}

}  // namespace tetsuro::view2d

#include <cmath>

#include "ui/vel_grph.h"
#include "view2d/map_renderer.h"

namespace tetsuro::view2d {

int getCoordinateY(int mapHeight, int clientWidth, int fontSize, int fundPanel) {
    // fundPanel 6 gives 2 rows, and 4 gives 1.
    const int rows = fundPanel == 4 ? 1 : (fundPanel & 3);
    const bool narrow = fontSize > 0 && clientWidth / fontSize < 18;
    const int lines = 6 + (narrow ? 13 * rows : 0);
    // With font size 12, a 200-pixel client (16 fonts across) and 2 rows, lines is 32, so the row
    // is 64 pixels above the map's bottom; with a wide client it is only 12.
    return mapHeight - fontSize * lines / 6;
}

CoordinateWindows layoutCoordinateR(const CoordinateReadout& r, int clientWidth, int fontSize, int rowY) {
    CoordinateWindows w;
    w.text = coordinateText(r.x, r.y, r.z, r.gridSize);
    w.left = clientWidth - int64_t(fontSize) * int64_t(w.text.size()) / 2;
    w.top = rowY;
    if (!r.first) return w;
    const std::string d = distanceText((*r.first)[0] - r.y, (*r.first)[1] - r.x);
    const int64_t dw = int64_t(fontSize) * int64_t(d.size()) / 2;
    // The prefix goes in front only while the joined text still starts right of the client's left
    // edge; moving left back by its width keeps the right edge fixed.
    if (dw < w.left) w.text = d + w.text, w.left -= dw;
    w.height = heightText(r.z - int64_t(std::floor(r.groundZ)));
    // Sits one half-character further in than a flush right edge, one font size above the readout
    // row.
    w.heightLeft = clientWidth - (int64_t(w.height.size()) + 1) * fontSize / 2;
    w.heightTop = rowY - fontSize;
    return w;
}

CoordinateWindows layoutCoordinateM(int64_t my, int64_t mx, int clientWidth, int fontSize, int rowY) {
    CoordinateWindows w;
    w.text = "(" + std::to_string(mx) + "," + std::to_string(my) + ")";
    w.left = clientWidth - int64_t(fontSize) * int64_t(w.text.size()) / 2;
    w.top = rowY;
    return w;
}

void putCoordinateR(VelGrph& g, const DJFont& font, const CoordinateWindows& w) {
    g.setFont(&font);
    g.drawStringEx(J_String(w.text.c_str()), w.left, w.top, 0, 0, 0xFFFFFF, 0x000000);
    if (!w.height.empty()) g.drawStringEx(J_String(w.height.c_str()), w.heightLeft, w.heightTop, 0, 0, 0xFFFFFF, 0x000000);
}

}  // namespace tetsuro::view2d
