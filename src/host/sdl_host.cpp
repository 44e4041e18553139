#include "host/sdl_host.h"

#include <SDL.h>
#include <SDL_opengl.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>

#if __has_include(<X11/Xlib.h>)
#include <X11/Xlib.h>
#include <X11/Xproto.h>
#define TETSURO_HOST_X11 1
#endif

#include "game/application.h"
#include "host/surface_choice.h"

namespace tetsuro::host {

namespace {

constexpr const char* kCaption = "鉄路都市構想７";
constexpr const char* kWindowClass = "kvr4q6";
constexpr const char* kNoDisplay =
    "tetsuro: no display to open the game window on (DISPLAY is not set); the headless tools are in tetsuro-cli";

// Neither the list screens nor the 3D engine's GL surface exist yet: every
// paint goes to the software surface.
constexpr bool kListScreens = false, kGLSurface = false;

bool envSet(const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
}

int nextPowerOfTwo(int v) {
    int p = 1;
    while (p < v) p <<= 1;
    return p;
}

#ifdef TETSURO_HOST_X11
// SDL wakes its event wait by sending an event to the window over a second
// connection to the X server. One sent just before the window closes can be
// read by the server after the window is gone; the error it earns would
// otherwise end the program through Xlib's default handler (exit status 1
// after a clean close). That one error is harmless and ignored; every other
// goes to the handler that was there before.
XErrorHandler g_previousXHandler = nullptr;

int xErrorHandler(Display* d, XErrorEvent* e) {
    if (e->error_code == BadWindow && e->request_code == X_SendEvent) return 0;
    return g_previousXHandler ? g_previousXHandler(d, e) : 0;
}

void guardLateWakeups(const char* driver) {
    if (!driver || std::strcmp(driver, "x11") != 0) return;
    XErrorHandler previous = XSetErrorHandler(xErrorHandler);
    if (previous != xErrorHandler) g_previousXHandler = previous;
}
#else
void guardLateWakeups(const char*) {}
#endif

}  // namespace

std::optional<std::string> noDisplayReason() {
    if (envSet("SDL_VIDEODRIVER")) return std::nullopt;
    if (envSet("DISPLAY") || envSet("WAYLAND_DISPLAY")) return std::nullopt;
    return std::string(kNoDisplay);
}

bool isOpenableUrl(const std::string& url) {
    auto starts = [&](const char* p) {
        const size_t n = std::strlen(p);
        if (url.size() <= n) return false;
        for (size_t i = 0; i < n; ++i)
            if (std::tolower(static_cast<unsigned char>(url[i])) != p[i]) return false;
        return true;
    };
    return starts("http://") || starts("https://");
}

SdlHost::~SdlHost() { shutdown(); }

void SdlHost::close() { shutdown(); }

void SdlHost::shutdown() {
    if (m_gl) {
        if (m_texture) glDeleteTextures(1, &m_texture);
        m_texture = 0;
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(m_gl));
        m_gl = nullptr;
    }
    if (m_window) SDL_DestroyWindow(m_window);
    m_window = nullptr;
    if (m_sdl) SDL_Quit();
    m_sdl = false;
}

bool SdlHost::open(const WindowPlan& plan, std::string& error, std::vector<std::string>& warnings) {
    if (auto reason = noDisplayReason()) {
        error = *reason;
        return false;
    }
    const bool driverAsked = envSet("SDL_VIDEODRIVER");
    // The window manager finds the game by its class.
    SDL_setenv("SDL_VIDEO_X11_WMCLASS", kWindowClass, 1);
    // The close button goes to the game's own question, never straight to quit.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        error = std::string("tetsuro: cannot start the video system: ") + SDL_GetError();
        return false;
    }
    m_sdl = true;
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driverAsked && driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
        // SDL fell back to a driver that shows nothing: the display named
        // could not be reached.
        const char* display = std::getenv(envSet("DISPLAY") ? "DISPLAY" : "WAYLAND_DISPLAY");
        error = std::string("tetsuro: no display to open the game window on (cannot reach ") +
                (envSet("DISPLAY") ? "DISPLAY=" : "WAYLAND_DISPLAY=") + (display ? display : "") +
                "); the headless tools are in tetsuro-cli";
        shutdown();
        return false;
    }
    guardLateWakeups(driver);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 1);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

    SDL_Rect bounds{0, 0, 1920, 1080};
    SDL_GetDisplayBounds(0, &bounds);
    const Placement pl = placeWindow(plan, bounds.w, bounds.h);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN;
    flags |= plan.borderless ? SDL_WINDOW_BORDERLESS : SDL_WINDOW_RESIZABLE;
    if (plan.utility && !plan.alpha && !plan.colourKey) flags |= SDL_WINDOW_UTILITY;
    m_window = SDL_CreateWindow(kCaption, bounds.x + pl.x, bounds.y + pl.y, pl.width, pl.height, flags);
    if (!m_window) {
        error = std::string("tetsuro: cannot open the game window: ") + SDL_GetError();
        shutdown();
        return false;
    }
    m_gl = SDL_GL_CreateContext(m_window);
    if (!m_gl) {
        error = std::string("tetsuro: cannot create the OpenGL context: ") + SDL_GetError();
        shutdown();
        return false;
    }
    SDL_GL_SetSwapInterval(0);
    if (plan.alpha && SDL_SetWindowOpacity(m_window, float(plan.alphaValue) / 255.0f) != 0)
        warnings.push_back(std::string("-a: the window cannot be made translucent: ") + SDL_GetError());
    SDL_ShowWindow(m_window);
    return true;
}

int SdlHost::clientWidth() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(m_window, &w, &h);
    return w;
}

int SdlHost::clientHeight() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(m_window, &w, &h);
    return h;
}

void SdlHost::present(const Graphics_Soft& g) {
    const int w = g.width(), h = g.height();
    if (w <= 0 || h <= 0 || g.pixels().size() < size_t(w) * size_t(h)) return;
    if (!m_texture) glGenTextures(1, &m_texture);
    glBindTexture(GL_TEXTURE_2D, m_texture);
    if (w > m_texW || h > m_texH) {
        // One power-of-two texture, grown only when the surface outgrows it.
        m_texW = nextPowerOfTwo(std::max(w, m_texW));
        m_texH = nextPowerOfTwo(std::max(h, m_texH));
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, m_texW, m_texH, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, g.pixels().data());

    const int cw = clientWidth(), ch = clientHeight();
    glViewport(0, 0, cw, ch);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, cw, ch, 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glEnable(GL_TEXTURE_2D);
    glColor4f(1, 1, 1, 1);
    const float u = float(w) / float(m_texW), v = float(h) / float(m_texH);
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0);
    glVertex2i(0, 0);
    glTexCoord2f(u, 0);
    glVertex2i(w, 0);
    glTexCoord2f(u, v);
    glVertex2i(w, h);
    glTexCoord2f(0, v);
    glVertex2i(0, h);
    glEnd();
    glDisable(GL_TEXTURE_2D);
    SDL_GL_SwapWindow(m_window);
}

// One run of the game in the window: the event handling, the timer tick
// and the paint, shared by the main loop and the pump of long work.
class SdlHost::Loop {
public:
    Loop(SdlHost& w, MainCanvas& canvas, RecordingHost& requests, VirtualClock& clock)
        : m_w(w), m_canvas(canvas), m_in(canvas.input()), m_requests(requests), m_clock(clock),
          m_base(clock.nowMs()), m_start(SDL_GetTicks64()) {
        m_app.pushCurrent(&canvas);
        // Message boxes are modal where the game asks for them.
        m_requests.onMessageBox = [this](const std::string& text) {
            SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, kCaption, text.c_str(), m_w.m_window);
        };
        // Long work keeps the window alive: input, size and close requests
        // are taken, paints run, no frame step.
        m_requests.onPump = [this] {
            SDL_Event e;
            while (!m_quit && SDL_PollEvent(&e)) handle(e);
            paintIfWanted();
        };
    }
    ~Loop() {
        m_requests.onMessageBox = nullptr;
        m_requests.onPump = nullptr;
    }
    Loop(const Loop&) = delete;
    Loop& operator=(const Loop&) = delete;

    int run() {
        deliverSize();
        int64_t deadline = now();
        while (!m_quit) {
            SDL_Event e;
            const int64_t wait = std::clamp<int64_t>(deadline - now(), 0, 1000);
            if (SDL_WaitEventTimeout(&e, int(wait))) {
                handle(e);
                while (!m_quit && SDL_PollEvent(&e)) handle(e);
            }
            if (m_quit) break;
            if (now() >= deadline) {
                m_clock.setMs(m_base + now());
                const int w = m_app.wm_timer();
                // The next tick at now + (w + 2) / 3 ms.
                deadline = now() + (int64_t(std::max(w, 0)) + 2) / 3;
            }
            if (!forwardRequests()) break;
            paintIfWanted();
            if (!forwardRequests()) break;
        }
        return kExitOk;
    }

private:
    int64_t now() const { return int64_t(SDL_GetTicks64() - m_start); }

    bool forwardRequests() {
        for (const std::string& u : m_requests.urls)
            if (isOpenableUrl(u)) SDL_OpenURL(u.c_str());
        m_requests.urls.clear();
        if (m_requests.terminated) m_quit = true;
        return !m_quit;
    }

    void deliverSize() {
        const int w = m_w.clientWidth(), h = m_w.clientHeight();
        if (w <= 0 || h <= 0 || (w == m_sizeW && h == m_sizeH)) return;
        m_sizeW = w, m_sizeH = h;
        glViewport(0, 0, w, h);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        m_soft._wm_size(h, w);
        m_canvas.resize(h, w);
    }

    void paintIfWanted() {
        const bool wanted = m_requests.takePendingPaint();
        if (!wanted && !m_exposed) return;
        m_exposed = false;
        m_clock.setMs(m_base + now());
        const PaintSurface surface =
            chooseSurface(m_canvas.state(), m_canvas.slots().m_sba[SBA_VIEW_MODE], kListScreens, kGLSurface);
        if (surface != PaintSurface::Software) return;
        m_app.paint(m_soft);
        // Minimised: the paint runs (the game's handshake needs it), nothing
        // is shown.
        if (!m_minimised && m_soft.width() > 0) m_w.present(m_soft);
    }

    void modifiers() {
        const SDL_Keymod m = SDL_GetModState();
        m_in.ctrl = m_requests.ctrl = (m & KMOD_CTRL) != 0;
        m_in.shift = m_requests.shift = (m & KMOD_SHIFT) != 0;
    }

    void handle(const SDL_Event& e) {
        switch (e.type) {
            case SDL_QUIT:
                // A signal: end at once, writing nothing.
                m_quit = true;
                break;
            case SDL_WINDOWEVENT: window(e.window); break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: key(e.key); break;
            case SDL_MOUSEMOTION:
                m_in.mouseMove(e.motion.y, e.motion.x, (e.motion.state & SDL_BUTTON_LMASK) != 0,
                               (e.motion.state & SDL_BUTTON_RMASK) != 0);
                m_app.wm_MouseMove();
                break;
            case SDL_MOUSEBUTTONDOWN:
                modifiers();
                if (e.button.button == SDL_BUTTON_LEFT) {
                    m_in.buttonDown(0, e.button.y, e.button.x);
                    m_app.wm_LButtonDown();
                } else if (e.button.button == SDL_BUTTON_RIGHT) {
                    m_in.buttonDown(1, e.button.y, e.button.x);
                    m_app.wm_RButtonDown();
                } else if (e.button.button == SDL_BUTTON_MIDDLE) {
                    m_in.buttonDown(2, e.button.y, e.button.x);
                }
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT) {
                    m_app.wm_LButtonUp();
                    m_in.buttonUp(0, e.button.y, e.button.x);
                } else if (e.button.button == SDL_BUTTON_RIGHT) {
                    m_in.buttonUp(1, e.button.y, e.button.x);
                } else if (e.button.button == SDL_BUTTON_MIDDLE) {
                    m_in.buttonUp(2, e.button.y, e.button.x);
                }
                break;
            case SDL_MOUSEWHEEL: {
                modifiers();
                int dy = e.wheel.y;
                if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) dy = -dy;
                // One step per event, whatever the notches.
                if (dy > 0) m_app.wm_MouseWheelUp();
                else if (dy < 0) m_app.wm_MouseWheelDown();
                break;
            }
            default: break;
        }
    }

    void window(const SDL_WindowEvent& w) {
        switch (w.event) {
            case SDL_WINDOWEVENT_CLOSE:
                // The canvas asks to save first when a game is in play.
                if (m_canvas.wm_destroy()) m_quit = true;
                break;
            case SDL_WINDOWEVENT_SIZE_CHANGED:
            case SDL_WINDOWEVENT_RESIZED: deliverSize(); break;
            case SDL_WINDOWEVENT_EXPOSED: m_exposed = true; break;
            case SDL_WINDOWEVENT_MINIMIZED: m_minimised = true; break;
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_MAXIMIZED:
            case SDL_WINDOWEVENT_SHOWN:
                m_minimised = false;
                m_exposed = true;
                break;
            case SDL_WINDOWEVENT_FOCUS_LOST: m_in.releaseAll(); break;
            default: break;
        }
    }

    void key(const SDL_KeyboardEvent& k) {
        modifiers();
        if (m_canvas.m_b3DView) return;  // the viewer mode reads no keys
        const int code = keyCodeFromUsage(int(k.keysym.scancode));
        if (code < 0) return;
        if (k.type == SDL_KEYUP) {
            m_in.keyUp(code);
            return;
        }
        const bool alt = (k.keysym.mod & KMOD_ALT) != 0;
        m_in.keyDown(code, alt);
        if (!alt) m_canvas.directKey(code, m_in.ctrl);
    }

    SdlHost& m_w;
    MainCanvas& m_canvas;
    RawInput& m_in;
    RecordingHost& m_requests;
    VirtualClock& m_clock;
    kvr4q6 m_app;
    Graphics_Soft m_soft;
    const int64_t m_base;
    const Uint64 m_start;
    int m_sizeW = 0, m_sizeH = 0;
    bool m_minimised = false, m_exposed = true, m_quit = false;
};

int SdlHost::run(MainCanvas& canvas, RecordingHost& requests, VirtualClock& clock) {
    int rc;
    {
        Loop loop(*this, canvas, requests, clock);
        // Messages from before the window (the world's build) come first.
        for (const std::string& m : requests.messages)
            SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, kCaption, m.c_str(), m_window);
        requests.messages.clear();
        rc = loop.run();
    }
    // The caller drops the canvas next; the GL context, the window and SDL
    // go after it (close()).
    return rc;
}

}  // namespace tetsuro::host
