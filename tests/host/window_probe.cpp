// The window test's eyes and hands on the X server: reads a window's client
// area back, reports what it holds and saves it as a PNG; sends the window
// manager's close request.
//   window_probe size WINDOW            -> "W H"
//   window_probe grab WINDOW FILE.png   -> "colours N away F hash H map M"
//   window_probe close WINDOW           -> sends WM_DELETE_WINDOW
// WINDOW is the decimal id xdotool prints. Exit 0 on success, 1 otherwise.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unordered_map>
#include <vector>

#include "ui/png_writer.h"

namespace {

int fail(const char* what) {
    std::fprintf(stderr, "window_probe: %s\n", what);
    return 1;
}

// The lowest set bit's position, for unpacking a visual's colour masks.
int shiftOf(unsigned long mask) {
    int s = 0;
    while (mask && !(mask & 1)) mask >>= 1, ++s;
    return s;
}

int grab(Display* d, Window w, const char* file) {
    XWindowAttributes a;
    if (!XGetWindowAttributes(d, w, &a)) return fail("no such window");
    XImage* img = XGetImage(d, w, 0, 0, unsigned(a.width), unsigned(a.height), AllPlanes, ZPixmap);
    if (!img) return fail("XGetImage failed");
    std::vector<uint32_t> px(size_t(a.width) * size_t(a.height));
    const int rs = shiftOf(img->red_mask), gs = shiftOf(img->green_mask), bs = shiftOf(img->blue_mask);
    std::unordered_map<uint32_t, size_t> counts;
    uint64_t hash = 1469598103934665603ull;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            const unsigned long p = XGetPixel(img, x, y);
            const uint32_t r = uint32_t((p & img->red_mask) >> rs) & 0xFF;
            const uint32_t g = uint32_t((p & img->green_mask) >> gs) & 0xFF;
            const uint32_t b = uint32_t((p & img->blue_mask) >> bs) & 0xFF;
            const uint32_t c = r | g << 8 | b << 16;
            px[size_t(y) * size_t(a.width) + size_t(x)] = c;
            ++counts[c];
            hash = (hash ^ c) * 1099511628211ull;
        }
    XDestroyImage(img);
    size_t most = 0;
    for (const auto& [c, n] : counts) most = std::max(most, n);
    const double away = px.empty() ? 0.0 : double(px.size() - most) / double(px.size());
    if (!tetsuro::ui::writePng(file, px, a.width, a.height).ok) return fail("cannot write the picture");
    // The map shows: the vacant lots, the track's white and the shuttle's train.
    auto has = [&](uint32_t rgb) { return counts.count((rgb >> 16) | (rgb & 0xFF00) | (rgb & 0xFF) << 16) > 0; };
    const int map = has(0xAA9933) && has(0xFFFFFF) && has(0x336699);
    std::printf("colours %zu away %.5f hash %016llx map %d\n", counts.size(), away,
                static_cast<unsigned long long>(hash), map);
    return 0;
}

int closeRequest(Display* d, Window w) {
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = w;
    e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = long(XInternAtom(d, "WM_DELETE_WINDOW", False));
    e.xclient.data.l[1] = CurrentTime;
    if (!XSendEvent(d, w, False, NoEventMask, &e)) return fail("XSendEvent failed");
    XSync(d, False);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return fail("usage: window_probe size|grab|close WINDOW [FILE]");
    Display* d = XOpenDisplay(nullptr);
    if (!d) return fail("cannot open the display");
    const Window w = Window(std::strtoull(argv[2], nullptr, 10));
    const std::string cmd = argv[1];
    int rc = 1;
    if (cmd == "size") {
        XWindowAttributes a;
        if (XGetWindowAttributes(d, w, &a)) {
            std::printf("%d %d\n", a.width, a.height);
            rc = 0;
        } else {
            rc = fail("no such window");
        }
    } else if (cmd == "grab" && argc >= 4) {
        rc = grab(d, w, argv[3]);
    } else if (cmd == "close") {
        rc = closeRequest(d, w);
    } else {
        rc = fail("unknown command");
    }
    XCloseDisplay(d);
    return rc;
}
