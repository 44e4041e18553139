#pragma once
// The desktop window: SDL2 window and event pump, one OpenGL context, the
// software surface presented as a texture. The only code that includes SDL.
//
// The game is driven through the same pieces the headless driver uses: its
// RecordingHost carries the game's requests (paint, message boxes, URLs,
// terminate) out to the window after each tick, and its VirtualClock is set
// from the system's monotonic clock before each tick.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/host.h"
#include "game/main_canvas.h"
#include "host/window_options.h"
#include "ui/graphics_soft.h"

struct SDL_Window;

namespace tetsuro::host {

// Before SDL starts: the no-display line when neither DISPLAY nor
// WAYLAND_DISPLAY is set (unless SDL_VIDEODRIVER names a driver).
std::optional<std::string> noDisplayReason();

// Only http and https addresses are opened.
bool isOpenableUrl(const std::string& url);

class SdlHost {
public:
    SdlHost() = default;
    ~SdlHost();
    SdlHost(const SdlHost&) = delete;
    SdlHost& operator=(const SdlHost&) = delete;

    // Starts SDL video, opens the window and its GL context. False with the
    // reason (one line) when any of it fails or the only driver is one that
    // shows nothing.
    bool open(const WindowPlan& plan, std::string& error, std::vector<std::string>& warnings);

    // Runs the game until it ends; the exit code. The window stays until
    // close(), so the canvas can go first.
    int run(MainCanvas& canvas, RecordingHost& requests, VirtualClock& clock);
    // The GL context, the window, then SDL (also done when the host goes).
    void close();

    // The present alone (for the benchmark): uploads the surface, draws the
    // quad and swaps.
    void present(const Graphics_Soft& g);
    int clientWidth() const;
    int clientHeight() const;

private:
    class Loop;
    void shutdown();

    SDL_Window* m_window = nullptr;
    void* m_gl = nullptr;
    bool m_sdl = false;
    unsigned m_texture = 0;
    int m_texW = 0, m_texH = 0;
};

}  // namespace tetsuro::host
