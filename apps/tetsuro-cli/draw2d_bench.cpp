/*
 * Times the software renderer: three layers of thick segments, full frames of already cached text,
 * and rendering glyphs the first time. benchDraw2d reads the --font and --box-font options,
 * installs the chosen font, then runs the three benchmarks in order. Each repeated timing runs at
 * least a minimum number of frames and for at least a second.
 */
#include "draw2d_bench.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "cli_args.h"
#include "font_option.h"
#include "support/shift_jis.h"
#include "support/split_mix64.h"
#include "ui/canvas_fonts.h"
#include "ui/graphics_soft.h"

namespace tetsuro::cli {

namespace {

// Elapsed wall time in seconds as a double.
double seconds(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

struct Segment {
    int64_t x1, y1, x2, y2;
};

// The 2D map draws track as three layers of thick lines (13, 9 and 5 px).
void benchSegments(const FigurePrinter& print) {
    constexpr int W = 1920, H = 1080, N = 5000;
    SplitMix64 rng(20240601);
    std::vector<Segment> segs;
    for (int i = 0; i < N; ++i) {
        // Lengths run from 20 to 120 px; the angle is taken in hundredths of a degree (0 to 35999)
        // and turned into radians by multiplying by pi/18000.
        const double len = 20 + double(rng.next() % 101), a = double(rng.next() % 36000) * 3.14159265358979 / 18000;
        const int64_t x = int64_t(rng.next() % W), y = int64_t(rng.next() % H);
        // The end point is the start plus the rounded polar offset, so segments may run past the
        // canvas edges.
        segs.push_back({x, y, x + int64_t(std::lround(len * std::cos(a))), y + int64_t(std::lround(len * std::sin(a)))});
    }
    // The constructor takes height, then width.
    Graphics_Soft g(H, W);
    // The canvas is locked once for this whole benchmark, while the text frame locks and unlocks
    // on every frame.
    g.lock();
    const int widths[] = {13, 9, 5};
    const uint32_t colours[] = {0x404040, 0x909090, 0xFFFFFF};
    auto frame = [&] {
        for (int k = 0; k < 3; ++k) {
            g.setColor(colours[k]);
            for (const Segment& s : segs) g.drawLine(s.x1, s.y1, s.x2, s.y2, widths[k]);
        }
    };
    frame();  // warm up
    int frames = 0;
    const auto t0 = std::chrono::steady_clock::now();
    while (frames < 20 || seconds(t0) < 1.0) frame(), ++frames;
    const double s = seconds(t0);
    print("draw2d.thick_segments.ms_per_frame", s * 1000 / frames, "ms",
          {{"segments", N}, {"layers", {13, 9, 5}}, {"length_px", {20, 120}}, {"size", {W, H}}, {"frames", frames}});
    // Divided by frames times three layers times N segments.
    print("draw2d.thick_segments.ns_per_segment", s * 1e9 / (double(frames) * 3 * N), "ns",
          {{"segments", 3 * N}, {"frames", frames}});
}

// A text-heavy screen: clear, then 1500 glyphs already in the cache.
void benchText(const FigurePrinter& print) {
    constexpr int W = 854, H = 480, Glyphs = 1500;
    Graphics_Soft g(H, W);
    ui::CanvasFonts fonts;
    fonts.initFont(H, W);
    // drawn advances by line.size(), which counts UTF-16 units.
    const std::u16string line = u"鉄路都市構想　駅前の線路と時刻表 12:34 ABCDｶﾅ";  // 30 characters
    const DJFont* faces[] = {&fonts.medium(), &fonts.small(), &fonts.tiny()};
    auto frame = [&] {
        g.lock();
        g.clear();
        g.setColor(0xFFFFFF);
        int drawn = 0, row = 0;
        while (drawn < Glyphs) {
            const DJFont* f = faces[row % 3];
            g.setFont(f);
            // Rows step 16 px down and wrap at H - 40 = 440.
            g.drawString(line, 0, (row * 16) % (H - 40));
            drawn += int(line.size());
            ++row;
        }
        g.unlock();
    };
    frame();  // fills the cache
    // The render count is read after the warm-up, so renders_during_run counts only glyphs
    // rendered during the timed frames.
    const int64_t rendered = fonts.medium().engine().rendered();
    int frames = 0;
    const auto t0 = std::chrono::steady_clock::now();
    while (frames < 200 || seconds(t0) < 1.0) frame(), ++frames;
    const double s = seconds(t0);
    print("draw2d.clear_and_cached_glyphs.ms_per_frame", s * 1000 / frames, "ms",
          {{"glyphs", Glyphs},
           {"size", {W, H}},
           {"fonts", {fonts.medium().getHeight(), fonts.small().getHeight(), fonts.tiny().getHeight()}},
           {"frames", frames},
           {"renders_during_run", fonts.medium().engine().rendered() - rendered}});
}

// What a glyph costs the first time: rendering it into the cache.
void benchFirstUse(const FigurePrinter& print) {
    ui::FontEngine& e = ui::defaultFontEngine();
    // Kanji of the first JIS level, in CP932 order.
    std::vector<char32_t> cps;
    const auto& table = cp932DecodeTable();
    // Lead bytes 0x88 to 0x98 with trail bytes 0x40 to 0xFC; table entries that are zero are
    // skipped. The size test runs only once per lead byte, so the last lead byte can push the
    // count past 2000.
    for (int lead = 0x88; lead <= 0x98 && cps.size() < 2000; ++lead)
        for (int trail = 0x40; trail <= 0xFC; ++trail)
            if (char32_t c = table[size_t(lead * 256 + trail)]; c != 0) cps.push_back(c);
    const int64_t before = e.rendered();
    const auto t0 = std::chrono::steady_clock::now();
    for (char32_t c : cps) e.glyph(25, 25, false, c);  // a size no canvas font has, so every glyph is new
    const double s = seconds(t0);
    print("draw2d.glyph_first_use.us_per_glyph", s * 1e6 / double(cps.size()), "us",
          {{"glyphs", cps.size()}, {"rendered", e.rendered() - before}, {"pixel_size", 25},
           {"font", e.face().family()}});
}

}  // namespace

int benchDraw2d(std::span<const char* const> args, const FigurePrinter& print) {
    ArgReader r("bench draw2d", args);
    ui::FontChoice choice;
    while (!r.done()) {
        std::string_view a = r.next();
        if (a == "--font") {
            // A missing option value or an unknown option returns 2; a font that fails to install
            // returns 1.
            if (!r.value(a, choice.file)) return 2;
            choice.kind = ui::FontChoice::Kind::File;
        } else if (a == "--box-font") {
            choice.kind = ui::FontChoice::Kind::Box;
        } else {
            r.error("unknown option '" + std::string(a) + "'");
            return 2;
        }
    }
    std::string err;
    // The font is installed before the benchmarks, so all three use it.
    if (!installFont(choice, err)) {
        r.error(err);
        return 1;
    }
    benchSegments(print);
    benchText(print);
    benchFirstUse(print);
    return 0;
}

}  // namespace tetsuro::cli
