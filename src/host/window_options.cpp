/*
 * Turns the words after the program name into a ParsedOptions in one left-to-right pass. Parser
 * reads the words in order and each option writes its own field of the plan. The first hard error
 * stops the pass with Fail, while a bad number only warns and keeps or clamps the value. After the
 * pass, run() adds warnings about options that do nothing together. placeWindow resolves the -1
 * positions against a screen size, and planJson renders the finished plan for --print-config.
 */
#include "host/window_options.h"

#include <charconv>
#include <climits>
#include <nlohmann/json.hpp>

namespace tetsuro::host {

namespace {

// Bounds of -w and -h. A value outside them is clamped with a warning, so -w10 gives 64 and -w9000
// gives 8192.
constexpr int kMinSide = 64, kMaxSide = 8192;

// A whole decimal number (optionally signed); nothing else in the text.
bool readInt(const std::string& text, long long& out) {
    if (text.empty()) return false;
    const char* b = text.data();
    const char* e = b + text.size();
    // The leading '+' is skipped by hand because from_chars accepts only '-'. A lone "+" leaves
    // nothing to read and is refused.
    if (*b == '+') ++b;
    auto [p, ec] = std::from_chars(b, e, out);
    // Only overflow is rescued. For "99999999999999999999" every character is a digit, so out
    // becomes LLONG_MAX and number() clamps it to the upper bound with a warning instead of
    // reporting it as not a number.
    if (ec == std::errc::result_out_of_range) {
        // All digits, just too large: saturate so the clamp below warns.
        bool digits = b != e;
        for (const char* q = (*b == '-' ? b + 1 : b); q != e; ++q) digits = digits && *q >= '0' && *q <= '9';
        if (!digits) return false;
        out = *b == '-' ? LLONG_MIN : LLONG_MAX;
        return true;
    }
    // Trailing text, as in "12px", fails here because p stops before e.
    return ec == std::errc() && p == e;
}

class Parser {
public:
    explicit Parser(const std::vector<std::string>& args) : m_args(args) {}

    // Parsing stops at the first word that fails and later words are not read, so the result
    // carries only that first error.
    ParsedOptions run() {
        // value() may advance m_i past the next word it consumed, and the loop's ++m_i then moves
        // beyond that word.
        for (m_i = 0; m_i < m_args.size() && r.action != ParsedOptions::Fail; ++m_i) word(m_args[m_i]);
        if (r.action == ParsedOptions::Fail) return r;
        WindowPlan& p = r.plan;
        // These warnings come after the whole line is read, so option order does not matter; a
        // Fail returns above without them.
        if (p.utility && (p.alpha || p.colourKey)) warn("-t has no effect together with -a or -c");
        if (p.colourKey) warn("-c: colour-key transparency is not supported; the window stays opaque");
        if (!p.viewer()) {
            if (!p.csv.empty()) warn("-C is read only in the viewer mode (-X); ignored");
            if (!p.dxf.empty()) warn("-D is read only in the viewer mode (-X); ignored");
        }
        return r;
    }

private:
    void fail(const std::string& e) {
        r.action = ParsedOptions::Fail;
        r.error = e;
    }
    void warn(const std::string& w) { r.warnings.push_back(w); }
    // For example, "--print-config --help" ends as Help, "--help --print-config" stays Help and
    // "--version --help" stays Version.
    void setAction(ParsedOptions::Action a) {
        // --help and --version win over --print-config; the first of them holds.
        if (r.action == ParsedOptions::Run || (r.action == ParsedOptions::PrintConfig && a != ParsedOptions::Run))
            r.action = a;
    }

    // The value of an option: the rest of its word, else the next word.
    bool value(const std::string& opt, const std::string& rest, std::string& out) {
        if (!rest.empty()) {
            out = rest;
            return true;
        }
        // An option at the end with nothing after it fails the whole parse, for example a final
        // "-C".
        if (m_i + 1 >= m_args.size()) {
            fail(opt + " needs a value");
            return false;
        }
        // The next word is taken even if it starts with '-', so "-C -w" makes "-w" the file name.
        out = m_args[++m_i];
        return true;
    }

    // A non-number only warns and leaves field at its previous value, which is the default or an
    // earlier option; an in-range or clamped value replaces it.
    void number(const std::string& opt, const std::string& rest, int& field, long long lo, long long hi) {
        std::string text;
        if (!value(opt, rest, text)) return;
        long long v = 0;
        if (!readInt(text, v)) {
            warn(opt + ": '" + text + "' is not a number; keeping " + std::to_string(field));
            return;
        }
        if (v < lo || v > hi) {
            const long long c = v < lo ? lo : hi;
            warn(opt + ": " + text + " is out of range " + std::to_string(lo) + ".." + std::to_string(hi) +
                 "; using " + std::to_string(c));
            v = c;
        }
        field = int(v);
    }

    void word(const std::string& w) {
        if (w.rfind("--", 0) == 0) return longOption(w);
        // A lone "-" or any word not starting with '-' stops the parse.
        if (w.size() < 2 || w[0] != '-') return fail("unexpected argument '" + w + "'");
        const char letter = w[1];
        // Only the second character picks the option; the rest of the word is its attached value,
        // as in -w854.
        const std::string opt = w.substr(0, 2), rest = w.substr(2);
        WindowPlan& p = r.plan;
        switch (letter) {
            case 'w': return number(opt, rest, p.width, kMinSide, kMaxSide);
            case 'h': return number(opt, rest, p.height, kMinSide, kMaxSide);
            case 'x': return number(opt, rest, p.x, -32768, 32767);
            case 'y': return number(opt, rest, p.y, -32768, 32767);
            case 'p':
            case 't':
            case 'c':
                // Flag letters take no attached text, so "-px" fails instead of being read as -p
                // and -x.
                if (!rest.empty()) return fail("unknown option '" + w + "'");
                if (letter == 'p') p.borderless = true;
                else if (letter == 't') p.utility = true;
                else p.colourKey = true;
                return;
            // -a never reads the next word, so "-a 200" keeps 128 and the stray "200" then fails
            // the parse.
            case 'a':
                p.alpha = true;
                if (!rest.empty()) {
                    // The value only in the same word: -a alone is 128.
                    long long v = 0;
                    if (!readInt(rest, v)) {
                        warn("-a: '" + rest + "' is not a number; keeping " + std::to_string(p.alphaValue));
                    } else if (v < 0 || v > 255) {
                        p.alphaValue = v < 0 ? 0 : 255;
                        warn("-a: " + rest + " is out of range 0..255; using " + std::to_string(p.alphaValue));
                    } else {
                        p.alphaValue = int(v);
                    }
                }
                return;
            case 'C': value(opt, rest, p.csv); return;
            case 'D': value(opt, rest, p.dxf); return;
            case 'X': value(opt, rest, p.xml); return;
            default: return fail("unknown option '" + w + "'");
        }
    }

    void longOption(const std::string& w) {
        std::string name = w, inlineValue;
        // The name ends at the first '=', so "--world=a=b.json" names the file "a=b.json".
        const bool hasInline = w.find('=') != std::string::npos;
        if (hasInline) {
            name = w.substr(0, w.find('='));
            inlineValue = w.substr(w.find('=') + 1);
        }
        auto path = [&](std::string& field) {
            if (hasInline) {
                // "--world=" with nothing after the '=' fails instead of leaving the path empty.
                if (inlineValue.empty()) return fail(name + " needs a value");
                field = inlineValue;
                return;
            }
            value(name, "", field);
        };
        WindowPlan& p = r.plan;
        if (name == "--world") return path(p.world);
        if (name == "--data-dir") return path(p.dataDir);
        if (name == "--resource-dir") return path(p.resourceDir);
        if (name == "--font") return path(p.font);
        // The remaining options take no value, so "--help=x" and an unknown "--foo=x" both fail
        // here.
        if (hasInline) return fail("unknown option '" + w + "'");
        if (name == "--help") return setAction(ParsedOptions::Help);
        if (name == "--version") return setAction(ParsedOptions::Version);
        if (name == "--print-config") return setAction(ParsedOptions::PrintConfig);
        fail("unknown option '" + w + "'");
    }

    const std::vector<std::string>& m_args;
    size_t m_i = 0;
    ParsedOptions r;
};

}  // namespace

ParsedOptions parseOptions(const std::vector<std::string>& args) { return Parser(args).run(); }

// For example, an 854 x 480 plan on a 1920 x 1080 screen goes to x = (1920 - 854) / 2 = 533 and y
// = (1080 - 480) / 4 = 150. An explicit -x-1 or -y-1 is treated the same as no position.
Placement placeWindow(const WindowPlan& plan, int screenWidth, int screenHeight) {
    Placement pl{plan.x, plan.y, plan.width, plan.height};
    if (pl.x == -1) pl.x = (screenWidth - plan.width) / 2;
    if (pl.y == -1) pl.y = (screenHeight - plan.height) / 4;
    return pl;
}

// Shows the plan as it takes effect. utility is false when -a or -c is also given, opacity is null
// without -a, a -1 position is the string "centred" and an empty path is null.
std::string planJson(const WindowPlan& p, const std::vector<std::string>& warnings) {
    using nlohmann::json;
    auto orCentre = [](int v) { return v == -1 ? json("centred") : json(v); };
    auto orNull = [](const std::string& s) { return s.empty() ? json(nullptr) : json(s); };
    json j = {
        {"width", p.width},
        {"height", p.height},
        {"x", orCentre(p.x)},
        {"y", orCentre(p.y)},
        {"borderless", p.borderless},
        {"resizable", p.resizable()},
        {"utility", p.utility && !p.alpha && !p.colourKey},
        {"opacity", p.alpha ? json(p.alphaValue) : json(nullptr)},
        {"colour_key", p.colourKey},
        {"viewer", p.viewer()},
        {"csv", orNull(p.csv)},
        {"dxf", orNull(p.dxf)},
        {"xml", orNull(p.xml)},
        {"world", orNull(p.world)},
        {"data_dir", orNull(p.dataDir)},
        {"resource_dir", orNull(p.resourceDir)},
        {"font", orNull(p.font)},
        {"warnings", warnings},
    };
    return j.dump();
}

std::string usageText() {
    return "Usage: tetsuro [OPTIONS]\n"
           "\n"
           "Opens the game window and plays a world (until the title screen lands).\n"
           "\n"
           "Window:\n"
           "  -wN, -hN            client width and height in pixels (64..8192; 854 x 480)\n"
           "  -xN, -yN            window position (default: centred across, a quarter\n"
           "                      of the free height down)\n"
           "  -p                  borderless window (the size is the whole window)\n"
           "  -t                  utility window (not together with -a or -c)\n"
           "  -a[N]               window opacity N of 255 (128 without N)\n"
           "  -c                  colour-key transparency (not supported; warns)\n"
           "  -C FILE, -D FILE    station and track exchange files for the viewer mode\n"
           "  -X FILE             terrain file: starts the 3D viewer mode\n"
           "\n"
           "Game:\n"
           "  --world FILE.json   the world to play (default: examples/shuttle.json\n"
           "                      next to the program)\n"
           "  --data-dir DIR      saves (default: $XDG_DATA_HOME/tetsuro)\n"
           "  --resource-dir DIR  resources (default: 'resource' next to the program)\n"
           "  --font FILE         the Japanese font (also TETSURO_FONT)\n"
           "  --print-config      print the window plan as JSON and exit\n"
           "  --help, --version\n"
           "\n"
           "Keys in play: F1 pause, F2 / F3 slower / faster, F4 / F5 zoom in / out,\n"
           "F6 map view on / off, arrows scroll, wheel zooms (Shift: speed),\n"
           "Shift + middle button pauses, '.' runs to the next hour, F12 function bar,\n"
           "keypad + or the close button asks to save and a second one quits\n"
           "(Enter: yes, Esc: no).\n"
           "\n"
           "Exit status: 0 done; 1 no window (no display) or a bad world file;\n"
           "2 a bad command line. The headless tools are in tetsuro-cli.\n";
}

}  // namespace tetsuro::host
