#pragma once
// The canvas's three fonts, made for the client size whenever the layout
// runs (boot reaches it through wm_size once the client is not empty, and
// every resize runs it again): medium, small and tiny, all made with
// wi / he = 4 / 5. SBA_FONT picks which the panels use in play.
#include <optional>

#include "game/main_canvas.h"
#include "ui/dj_font.h"

namespace tetsuro::ui {

class CanvasFonts {
public:
    explicit CanvasFonts(FontEngine* engine = nullptr) : m_engine(engine) {}

    // Remakes the fonts for a height x width client; false (and no fonts
    // change) while the client is empty.
    bool initFont(int height, int width);
    bool initFont(const MainCanvas& c) { return initFont(c.getHeight(), c.getWidth()); }
    bool ready() const { return m_fontM.has_value(); }

    // Require ready().
    const DJFont& medium() const { return *m_fontM; }
    const DJFont& small() const { return *m_fontS; }
    const DJFont& tiny() const { return *m_fontT; }

    // The standard (and big) font: medium outside play or with SBA_FONT 0,
    // small with 1, tiny with 2. The small font: small with SBA_FONT 0,
    // else tiny.
    const DJFont& getDJFont(const MainCanvas& c) const;
    const DJFont& getDJFontBig(const MainCanvas& c) const { return getDJFont(c); }
    const DJFont& getDJFontSmall(const MainCanvas& c) const;
    int getFontSize(const MainCanvas& c) const { return getDJFont(c).getHeight(); }
    int getFontSizeBig(const MainCanvas& c) const { return getDJFontBig(c).getHeight(); }
    int getFontSizeSmall(const MainCanvas& c) const { return getDJFontSmall(c).getHeight(); }
    // Half-width characters across the client in the standard font.
    int getTextWidth(const MainCanvas& c) const { return c.getWidth() * 2 / getFontSize(c); }

private:
    FontEngine* m_engine;
    std::optional<DJFont> m_fontM, m_fontS, m_fontT;
};

}  // namespace tetsuro::ui
