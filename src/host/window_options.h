#pragma once
// The game's command line as a plan for its window: a pure function of the
// words after the program name, so every case can be tested without a
// display. Single-letter options keep their traditional spelling (-w854,
// -a200, -Cfile); a value may also be the next word ("-C my file.csv").
#include <string>
#include <vector>

namespace tetsuro::host {

struct WindowPlan {
    int width = 854, height = 480;  // client size (the whole window with -p)
    int x = -1, y = -1;             // -1: centred (see placeWindow)
    bool borderless = false;        // -p
    bool utility = false;           // -t, lost with -a or -c
    bool alpha = false;             // -a
    int alphaValue = 128;
    bool colourKey = false;         // -c (not supported: warned)
    std::string csv, dxf, xml;      // -C, -D, -X start-up files
    std::string world;              // --world (empty: the default world)
    std::string dataDir, resourceDir, font;
    bool resizable() const { return !borderless; }
    // -X puts the game into the 3D viewer mode.
    bool viewer() const { return !xml.empty(); }
};

struct ParsedOptions {
    enum Action { Run, Help, Version, PrintConfig, Fail };
    Action action = Run;
    WindowPlan plan;
    std::vector<std::string> warnings;  // one line each, without the program name
    std::string error;                  // for Fail
};

// Exit codes of the game program.
inline constexpr int kExitOk = 0, kExitNoWindow = 1, kExitUsage = 2;

ParsedOptions parseOptions(const std::vector<std::string>& args);

// Where the window goes on a screen: a left edge of -1 centres it across,
// a top edge of -1 puts it a quarter of the free height down, both from the
// requested size before any frame is added.
struct Placement {
    int x, y, width, height;
};
Placement placeWindow(const WindowPlan& plan, int screenWidth, int screenHeight);

// The plan as one JSON object (--print-config).
std::string planJson(const WindowPlan& plan, const std::vector<std::string>& warnings);

std::string usageText();

}  // namespace tetsuro::host
