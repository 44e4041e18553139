// tetsuro-cli testcard: draws every primitive and Japanese text in the three
// canvas fonts into a PNG, and prints which face and sizes were used.
#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>

#include "cli_args.h"
#include "commands.h"
#include "font_option.h"
#include "ui/canvas_fonts.h"
#include "ui/graphics_soft.h"
#include "ui/png_writer.h"
#include "ui/test_card.h"

namespace tetsuro::cli {

namespace {

// Printed to stdout by --help, which then exits with status 0 before any other option is looked
// at.
const char kUsage[] =
    "Usage: tetsuro-cli testcard [--size WxH] [--font FILE | --box-font] --out FILE.png\n"
    "\n"
    "Draws the test card of the 2D layer: every primitive, and Japanese text in\n"
    "the canvas's three fonts as they are made for the client size. Prints one\n"
    "JSON line: the picture, the font file and family, and the sizes as made.\n"
    "\n"
    "  --size WxH    client size in pixels (default 854x480)\n"
    "  --font FILE   draw text with this font file (default: TETSURO_FONT, else\n"
    "                the installed IPAGothic found through fontconfig)\n"
    "  --box-font    draw every character as a box filling its cell\n"
    "  --out FILE    the PNG to write\n";

// Splits at the first 'x', and both sides must parse as integers in 1..16384. For example
// "854x480" gives w=854 and h=480, while "854" or "0x480" returns false and leaves w and h as they
// were.
bool parseSize(const std::string& s, int64_t& w, int64_t& h) {
    const size_t x = s.find('x');
    if (x == std::string::npos) return false;
    auto pw = parseInt64(std::string_view(s).substr(0, x)), ph = parseInt64(std::string_view(s).substr(x + 1));
    if (!pw || !ph || *pw < 1 || *ph < 1 || *pw > 16384 || *ph > 16384) return false;
    w = *pw, h = *ph;
    return true;
}

// Builds one entry of the "sizes" array. "size" is getHeight() and "made" is createdHeight(), so a
// reader can compare the height asked for with the height made.
nlohmann::json fontJson(const char* cls, const DJFont& f) {
    return {{"class", cls}, {"size", f.getHeight()}, {"made", f.createdHeight()}, {"bold", f.bold()}};
}

// Exit status is 2 for usage errors, 1 when the font cannot be installed or the PNG cannot be
// written, and 0 otherwise. Options may come in any order. A repeated --size or --out keeps the
// last value, and the later of --font and --box-font decides choice.kind.
int runTestcard(std::span<const char* const> args) {
    ArgReader r("testcard", args);
    int64_t w = 854, h = 480;
    std::string out;
    ui::FontChoice choice;
    while (!r.done()) {
        std::string_view a = r.next();
        if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (a == "--size") {
            std::string s;
            if (!r.value(a, s)) return 2;
            if (!parseSize(s, w, h)) {
                r.error("option --size: '" + s + "' is not WxH with sides of 1..16384");
                return 2;
            }
        } else if (a == "--font") {
            if (!r.value(a, choice.file)) return 2;
            choice.kind = ui::FontChoice::Kind::File;
        } else if (a == "--box-font") {
            choice.kind = ui::FontChoice::Kind::Box;
        } else if (a == "--out") {
            if (!r.value(a, out)) return 2;
        } else {
            r.error("unknown option '" + std::string(a) + "' (try --help)");
            return 2;
        }
    }
    // Checked after the loop, so --out may appear anywhere in the arguments.
    if (out.empty()) {
        r.error("--out FILE.png is required");
        return 2;
    }
    std::string err;
    // The font is installed before CanvasFonts is built and initialised below. A failure reports
    // installFont's reason and exits with status 1.
    if (!installFont(choice, err)) {
        r.error(err);
        return 1;
    }
    // Both Graphics_Soft and initFont take the height first. parseSize caps each side at 16384, so
    // the int casts keep the values.
    Graphics_Soft g{int(h), int(w)};
    ui::CanvasFonts fonts;
    fonts.initFont(int(h), int(w));
    ui::drawTestCard(g, fonts);
    // The PNG is written before anything goes to stdout, so a failed write prints no JSON line.
    if (auto res = ui::writePng(out, g.pixels(), g.width(), g.height()); !res) {
        r.error(out + ": " + res.reason);
        return 1;
    }
    // The font file, family and box flag are taken from the medium font's engine only.
    const ui::FontFace& face = fonts.medium().engine().face();
    nlohmann::json line{{"out", out},
                        {"width", w},
                        {"height", h},
                        {"font_file", face.file()},
                        {"family", face.family()},
                        {"box_font", face.isBox()},
                        {"sizes", {fontJson("medium", fonts.medium()), fontJson("small", fonts.small()),
                                   fontJson("tiny", fonts.tiny())}}};
    std::printf("%s\n", line.dump().c_str());
    return 0;
}

}  // namespace

// Const objects at namespace scope have internal linkage, so this extern declaration is what lets
// the command table in other files name kTrackCommand... rather, kTestcardCommand.
extern const Command kTestcardCommand;
const Command kTestcardCommand{"testcard", "draw the 2D layer's test card (primitives, fonts) into a PNG",
                               runTestcard};

}  // namespace tetsuro::cli
