// The command line as a window plan, and the surface a paint goes to.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "host/sdl_host.h"
#include "host/surface_choice.h"
#include "host/window_options.h"

namespace tetsuro::host {
namespace {

// Unless a case sets otherwise, the expected plan is 854×480 at (−1, −1) with alpha 128 and no
// files. The JSON test shows that an x of −1 prints as "centred".
TEST(WindowOptions, Cases) {
    struct Case {
        std::vector<std::string> args;
        ParsedOptions::Action action;
        int width, height, x, y;
        bool borderless, utility, alpha;
        int alphaValue;
        std::string csv, dxf, xml;
        size_t warnings;
    };
    // Widths out of range clamp to 64 or 8192, and alpha clamps to 255, each with one warning.
    // Adding `-t` to `-a200` gives one warning. An unknown short letter like `-c` only warns,
    // while `-q`, unknown long options, `--world` or `-C` with nothing after, and a bare word all
    // fail.
    const Case cases[] = {
        {{}, ParsedOptions::Run, 854, 480, -1, -1, false, false, false, 128, "", "", "", 0},
        {{"-p", "-w800", "-h600"}, ParsedOptions::Run, 800, 600, -1, -1, true, false, false, 128, "", "", "", 0},
        {{"-a"}, ParsedOptions::Run, 854, 480, -1, -1, false, false, true, 128, "", "", "", 0},
        {{"-a200", "-t"}, ParsedOptions::Run, 854, 480, -1, -1, false, true, true, 200, "", "", "", 1},
        // Start-up files as the last words; without -X each warns.
        {{"-X", "t.xml", "-C", "a.csv", "-Db.dxf"}, ParsedOptions::Run, 854, 480, -1, -1, false, false, false, 128,
         "a.csv", "b.dxf", "t.xml", 0},
        {{"-C", "a.csv", "-D", "b.dxf"}, ParsedOptions::Run, 854, 480, -1, -1, false, false, false, 128, "a.csv",
         "b.dxf", "", 2},
        // A path holding option letters sets nothing.
        {{"-Cdir-w100/x-X.csv"}, ParsedOptions::Run, 854, 480, -1, -1, false, false, false, 128,
         "dir-w100/x-X.csv", "", "", 1},
        {{"-C", "my file.csv"}, ParsedOptions::Run, 854, 480, -1, -1, false, false, false, 128, "my file.csv", "",
         "", 1},
        // Numbers: malformed keeps the default, out of range clamps; both warn.
        {{"-wabc"}, ParsedOptions::Run, 854, 480, -1, -1, false, false, false, 128, "", "", "", 1},
        {{"-w0"}, ParsedOptions::Run, 64, 480, -1, -1, false, false, false, 128, "", "", "", 1},
        {{"-w99999", "-h", "300"}, ParsedOptions::Run, 8192, 300, -1, -1, false, false, false, 128, "", "", "", 1},
        {{"-w99999999999999999999"}, ParsedOptions::Run, 8192, 480, -1, -1, false, false, false, 128, "", "", "",
         1},
        {{"-x-100", "-y20"}, ParsedOptions::Run, 854, 480, -100, 20, false, false, false, 128, "", "", "", 0},
        {{"-a999"}, ParsedOptions::Run, 854, 480, -1, -1, false, false, true, 255, "", "", "", 1},
        {{"-c"}, ParsedOptions::Run, 854, 480, -1, -1, false, false, false, 128, "", "", "", 1},
        {{"--help"}, ParsedOptions::Help, 854, 480, -1, -1, false, false, false, 128, "", "", "", 0},
        {{"--print-config", "--version"}, ParsedOptions::Version, 854, 480, -1, -1, false, false, false, 128, "",
         "", "", 0},
        {{"--bogus"}, ParsedOptions::Fail, 854, 480, -1, -1, false, false, false, 128, "", "", "", 0},
        {{"--world"}, ParsedOptions::Fail, 854, 480, -1, -1, false, false, false, 128, "", "", "", 0},
        {{"-C"}, ParsedOptions::Fail, 854, 480, -1, -1, false, false, false, 128, "", "", "", 0},
        {{"-q"}, ParsedOptions::Fail, 854, 480, -1, -1, false, false, false, 128, "", "", "", 0},
        {{"world.json"}, ParsedOptions::Fail, 854, 480, -1, -1, false, false, false, 128, "", "", "", 0},
    };
    for (const Case& c : cases) {
        std::string name;
        // The bracketed arguments name the case in `SCOPED_TRACE`, so an empty argument list still
        // shows which case failed.
        for (const auto& a : c.args) name += "[" + a + "]";
        SCOPED_TRACE(name);
        const ParsedOptions o = parseOptions(c.args);
        // Streaming `o.error` shows the parser's reason when the action differs from the expected
        // one.
        ASSERT_EQ(o.action, c.action) << o.error;
        // For failing parses, only a non-empty error is required; the plan is not compared.
        if (c.action == ParsedOptions::Fail) {
            EXPECT_FALSE(o.error.empty());
            continue;
        }
        const WindowPlan& p = o.plan;
        EXPECT_EQ(p.width, c.width);
        EXPECT_EQ(p.height, c.height);
        EXPECT_EQ(p.x, c.x);
        EXPECT_EQ(p.y, c.y);
        EXPECT_EQ(p.borderless, c.borderless);
        // `resizable()` is always the opposite of `borderless`.
        EXPECT_EQ(p.resizable(), !c.borderless);
        EXPECT_EQ(p.utility, c.utility);
        EXPECT_EQ(p.alpha, c.alpha);
        EXPECT_EQ(p.alphaValue, c.alphaValue);
        EXPECT_EQ(p.csv, c.csv);
        EXPECT_EQ(p.dxf, c.dxf);
        EXPECT_EQ(p.xml, c.xml);
        // The viewer mode is on exactly when an XML file was given.
        EXPECT_EQ(p.viewer(), !c.xml.empty());
        // Only the number of warnings is checked, not their text.
        EXPECT_EQ(o.warnings.size(), c.warnings);
    }
}

TEST(WindowOptions, PlacementAndPrintedPlan) {
    // On a 1920×1080 screen the default window is centred across, (1920 − 854) / 2 = 533. The y of
    // 150 equals (1080 − 480) / 4.
    const Placement d = placeWindow(WindowPlan{}, 1920, 1080);
    EXPECT_EQ(d.x, 533);
    EXPECT_EQ(d.y, 150);
    EXPECT_EQ(d.width, 854);
    EXPECT_EQ(d.height, 480);
    WindowPlan at;
    at.x = -100, at.y = 7;
    // An explicit position is kept as given, even a negative x that puts the window partly off
    // screen.
    const Placement p = placeWindow(at, 1920, 1080);
    EXPECT_EQ(p.x, -100);
    EXPECT_EQ(p.y, 7);

    // Here `-t` is dropped because of `-a200`, which gives the one warning. `--world` takes the
    // next word as its file.
    const ParsedOptions o = parseOptions({"-p", "-w800", "-h600", "-a200", "-t", "--world", "w.json"});
    const auto j = nlohmann::json::parse(planJson(o.plan, o.warnings));
    EXPECT_EQ(j["width"], 800);
    EXPECT_EQ(j["height"], 600);
    EXPECT_EQ(j["x"], "centred");
    EXPECT_EQ(j["borderless"], true);
    EXPECT_EQ(j["resizable"], false);
    EXPECT_EQ(j["utility"], false);  // lost with -a
    EXPECT_EQ(j["opacity"], 200);
    EXPECT_EQ(j["world"], "w.json");
    EXPECT_EQ(j["warnings"].size(), 1u);
}

// In this table, GL is chosen only for states 21 to 23 with a mode of 2 to 4 once the 8 bit is
// ignored, no list, and a GL surface ready. Every other row gets Software.
TEST(SurfaceChoice, Table) {
    struct Case {
        int state, mode;
        bool list, gl;
        PaintSurface expected;
    };
    const Case cases[] = {
        {21, 2, false, true, PaintSurface::GL},       {21, 4, false, true, PaintSurface::GL},
        {22, 3, false, true, PaintSurface::GL},       {23, 2, false, true, PaintSurface::GL},
        {21, 1, false, true, PaintSurface::Software}, {21, 0, false, true, PaintSurface::Software},
        {21, 8 | 1, false, true, PaintSurface::Software},  // the marker bit alone is no 3D view
        {21, 8 | 2, false, true, PaintSurface::GL},   {21, 2, true, true, PaintSurface::Software},
        {3, 2, false, true, PaintSurface::Software},  {24, 2, false, true, PaintSurface::Software},
        {21, 2, false, false, PaintSurface::Software},  // no GL surface yet
    };
    for (const Case& c : cases)
        EXPECT_EQ(chooseSurface(c.state, c.mode, c.list, c.gl), c.expected)
            << c.state << " " << c.mode << " " << c.list << " " << c.gl;
}

// Only http and https addresses pass, with the scheme matched case-insensitively. A scheme with
// nothing after it, file URLs, bare paths and `javascript:` are refused.
TEST(Launch, OnlyWebAddressesOpen) {
    EXPECT_TRUE(isOpenableUrl("http://example.org/"));
    EXPECT_TRUE(isOpenableUrl("HTTPS://example.org/x"));
    EXPECT_FALSE(isOpenableUrl("file:///etc/passwd"));
    EXPECT_FALSE(isOpenableUrl("/usr/bin/xterm"));
    EXPECT_FALSE(isOpenableUrl("https://"));
    EXPECT_FALSE(isOpenableUrl("javascript:alert(1)"));
}

}  // namespace
}  // namespace tetsuro::host
