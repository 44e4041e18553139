#include "ui/test_card.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "support/shift_jis.h"
#include "ui/vel_grph.h"

namespace tetsuro::ui {

void drawTestCard(Graphics_Soft& g, const CanvasFonts& fonts) {
    const int W = g.width(), H = g.height();
    if (W <= 0 || H <= 0) return;
    VelGrph v(g, H, W);
    g.lock();
    v.fillRect(0, 0, W, H, 0x202830);

    // Text first, so that the primitives below share what room is left.
    const DJFont* faces[] = {&fonts.medium(), &fonts.small(), &fonts.tiny()};
    int64_t y = 4;
    for (const DJFont* f : faces) {
        v.setFont(f);
        v.drawStringEx(SJ(u8"鉄路都市構想　駅と線路　ｶﾀｶﾅ ABC 123 \\500"), 4, y, 0, 0, 0xFFFFFF, 0x1000000);
        y += f->getHeight() + 2;
    }
    v.setFont(&fonts.small());
    const int h = fonts.small().getHeight();
    v.drawStringEx(u"× ° ± ￥ ￠ ￡ 全角記号", 4, y, 0, 0, 0xFFFF00, 0x404040);
    y += h + 2;
    // An unmapped pair and a lone lead byte: a hollow box and a '?'.
    const std::vector<int8_t> broken{'[', int8_t(0x85), int8_t(0x40), ']', '[', int8_t(0x82)};
    v.drawString(J_String(broken), 4, y, 0xFF8080);
    v.drawStringML(u"改行される長い文章の例です。", 0, 14, W / 2, y, W / 4, h * 3);
    y += h * 3 + 4;

    // Primitives in the remaining band.
    const int64_t top = std::min<int64_t>(y, H - 1), band = std::max<int64_t>(H - top - 4, 1);
    const int64_t cell = std::max<int64_t>(W / 6, 8);
    // 1. thin lines fanning out
    for (int k = 0; k <= 8; ++k) {
        const double a = k * 3.14159265 / 16;
        v.drawLineColor(4, top, 4 + int64_t((cell - 8) * std::cos(a)), top + int64_t((band - 1) * std::sin(a)),
                        0x80FF80);
    }
    // 2. thick lines of the map's three widths
    const int widths[] = {13, 9, 5};
    const int colours[] = {0x606060, 0xA0A0A0, 0xFFFFFF};
    for (int k = 0; k < 3; ++k) {
        v.setColor(colours[k]);
        g.drawLine(cell + 10, top + 10, 2 * cell - 10, top + band - 10, widths[k]);
    }
    // 3. rectangles, frames and pixels
    v.fillRect(2 * cell + 4, top + 4, cell / 2, band / 2, 0x3060FF);
    v.setColor(0xFF3030);
    g.drawRect(2 * cell + 4 + cell / 4, top + 4 + band / 4, cell / 2, band / 2);
    for (int64_t k = 0; k < cell - 8; k += 3) v.setPixel(2 * cell + 4 + k, top + band - 3, 0xFFFFFF);
    // 4. a convex and a self-crossing polygon (even-odd leaves the star's middle)
    const int64_t cx = 3 * cell + cell / 2, cy = top + band / 2, r = std::min(cell, band) / 2 - 2;
    std::vector<int64_t> star;
    for (int k = 0; k < 5; ++k) {
        const double a = -3.14159265 / 2 + k * 4 * 3.14159265 / 5;
        star.push_back(cy + int64_t(r * std::sin(a)));
        star.push_back(cx + int64_t(r * std::cos(a)));
    }
    v.setColor(0xFFC000);
    v.fillPolygon(star);
    // 5. wide lines as polygons, and rays to the client edge
    v.setColor(0x00C0C0);
    v.drawLineD(4 * cell + 6, top + 6, 5 * cell - 6, top + band - 6, 4.5);
    v.setColor(0x808080);
    v.drawLineVXY(5 * cell, top + band / 2, 3, -1);
    // 6. a stretched image: a 2 x 2 checker
    const uint32_t img[] = {Graphics::getColorOfRGB(255, 255, 255), 0, 0, Graphics::getColorOfRGB(255, 0, 255)};
    g.drawImage(img, 2, 2, 2, 5 * cell + 4, top + 4, std::min(cell - 8, band - 8), std::min(cell - 8, band - 8));
    g.unlock();
}

}  // namespace tetsuro::ui
