#include "host/sdl_host.h"

#include <SDL.h>
#include <SDL_opengl.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>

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
        error = kNoDisplay;
        shutdown();
        return false;
    }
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

bool SdlHost::forwardRequests(RecordingHost& r) {
    for (const std::string& m : r.messages)
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, kCaption, m.c_str(), m_window);
    r.messages.clear();
    for (const std::string& u : r.urls)
        if (isOpenableUrl(u)) SDL_OpenURL(u.c_str());
    r.urls.clear();
    return !r.terminated;
}

int SdlHost::run(MainCanvas& canvas, RecordingHost& requests, VirtualClock& clock) {
    RawInput& in = canvas.input();
    Graphics_Soft soft;
    const int64_t base = clock.nowMs();
    const Uint64 start = SDL_GetTicks64();
    auto now = [&] { return int64_t(SDL_GetTicks64() - start); };

    int sizeW = 0, sizeH = 0;
    auto deliverSize = [&] {
        const int w = clientWidth(), h = clientHeight();
        if (w <= 0 || h <= 0 || (w == sizeW && h == sizeH)) return;
        sizeW = w, sizeH = h;
        glViewport(0, 0, w, h);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        soft._wm_size(h, w);
        canvas.resize(h, w);
    };
    deliverSize();

    bool minimised = false, exposed = true, quit = false;
    int exitCode = kExitOk;
    int64_t deadline = now();
    auto modifiers = [&] {
        const SDL_Keymod m = SDL_GetModState();
        in.ctrl = requests.ctrl = (m & KMOD_CTRL) != 0;
        in.shift = requests.shift = (m & KMOD_SHIFT) != 0;
    };
    auto handle = [&](const SDL_Event& e) {
        switch (e.type) {
            case SDL_QUIT:
                // A signal: end at once, writing nothing.
                quit = true;
                break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_CLOSE:
                        if (canvas.wm_destroy()) quit = true;
                        break;
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                    case SDL_WINDOWEVENT_RESIZED: deliverSize(); break;
                    case SDL_WINDOWEVENT_EXPOSED: exposed = true; break;
                    case SDL_WINDOWEVENT_MINIMIZED: minimised = true; break;
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_MAXIMIZED:
                    case SDL_WINDOWEVENT_SHOWN:
                        minimised = false;
                        exposed = true;
                        break;
                    case SDL_WINDOWEVENT_FOCUS_LOST: in.releaseAll(); break;
                    default: break;
                }
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                modifiers();
                if (canvas.m_b3DView) break;  // the viewer mode reads no keys
                const int code = keyCodeFromUsage(int(e.key.keysym.scancode));
                if (code < 0) break;
                if (e.type == SDL_KEYUP) {
                    in.keyUp(code);
                    break;
                }
                const bool alt = (e.key.keysym.mod & KMOD_ALT) != 0;
                in.keyDown(code, alt);
                if (!alt) canvas.directKey(code, in.ctrl);
                break;
            }
            case SDL_MOUSEMOTION:
                in.mouseMove(e.motion.y, e.motion.x, (e.motion.state & SDL_BUTTON_LMASK) != 0,
                             (e.motion.state & SDL_BUTTON_RMASK) != 0);
                canvas.wm_MouseMove();
                break;
            case SDL_MOUSEBUTTONDOWN:
                modifiers();
                if (e.button.button == SDL_BUTTON_LEFT) {
                    in.buttonDown(0, e.button.y, e.button.x);
                    canvas.wm_LButtonDown();
                } else if (e.button.button == SDL_BUTTON_RIGHT) {
                    in.buttonDown(1, e.button.y, e.button.x);
                    canvas.wm_RButtonDown();
                } else if (e.button.button == SDL_BUTTON_MIDDLE) {
                    in.buttonDown(2, e.button.y, e.button.x);
                }
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT) {
                    canvas.wm_LButtonUp();
                    in.buttonUp(0, e.button.y, e.button.x);
                } else if (e.button.button == SDL_BUTTON_RIGHT) {
                    in.buttonUp(1, e.button.y, e.button.x);
                } else if (e.button.button == SDL_BUTTON_MIDDLE) {
                    in.buttonUp(2, e.button.y, e.button.x);
                }
                break;
            case SDL_MOUSEWHEEL: {
                modifiers();
                int dy = e.wheel.y;
                if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) dy = -dy;
                // One step per event, whatever the notches.
                if (dy > 0) canvas.wm_MouseWheelUp();
                else if (dy < 0) canvas.wm_MouseWheelDown();
                break;
            }
            default: break;
        }
    };

    while (!quit) {
        SDL_Event e;
        const int64_t wait = std::max<int64_t>(deadline - now(), 0);
        if (SDL_WaitEventTimeout(&e, int(std::min<int64_t>(wait, 1000)))) {
            handle(e);
            while (!quit && SDL_PollEvent(&e)) handle(e);
        }
        if (quit) break;
        if (now() >= deadline) {
            clock.setMs(base + now());
            const int w = canvas.wm_timer();
            deadline = now() + (int64_t(std::max(w, 0)) + 2) / 3;
        }
        if (!forwardRequests(requests)) break;
        const bool wanted = requests.takePendingPaint();
        if (wanted || exposed) {
            exposed = false;
            clock.setMs(base + now());
            const PaintSurface surface = chooseSurface(canvas.state(), canvas.slots().m_sba[SBA_VIEW_MODE],
                                                       kListScreens, kGLSurface);
            if (surface == PaintSurface::Software) {
                canvas.paint(soft);
                // Minimised: the paint runs (the game's handshake needs it),
                // nothing is shown.
                if (!minimised && soft.width() > 0) present(soft);
            }
        }
        if (!forwardRequests(requests)) break;
    }
    shutdown();
    return exitCode;
}

}  // namespace tetsuro::host
