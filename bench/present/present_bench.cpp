// The window's present (upload of the software surface, the textured quad,
// the swap) in milliseconds per frame. Needs a display; bench/present.sh
// runs it on a virtual X server at 854 x 480 and 1920 x 1080.
//   present_bench WIDTH HEIGHT FRAMES
#include <SDL.h>
#include <SDL_opengl.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "host/sdl_host.h"
#include "ui/graphics_soft.h"

int main(int argc, char** argv) {
    using namespace tetsuro;
    if (argc < 4) {
        std::fprintf(stderr, "usage: present_bench WIDTH HEIGHT FRAMES\n");
        return 2;
    }
    host::WindowPlan plan;
    plan.width = std::atoi(argv[1]);
    plan.height = std::atoi(argv[2]);
    plan.x = plan.y = 0;
    const int frames = std::max(1, std::atoi(argv[3]));
    host::SdlHost window;
    std::string error;
    std::vector<std::string> warnings;
    if (!window.open(plan, error, warnings)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    Graphics_Soft g(plan.height, plan.width);
    g.lock();
    // Warm-up: the texture is made at the first present.
    window.present(g);
    glFinish();
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i) {
        // Something changes every frame, as the clock does in the game.
        g.setColor(Graphics::getColorOfRGB(i * 7, i * 13, i * 29));
        g.fillRect(0, (i * 3) % plan.height, plan.width, 2);
        window.present(g);
        SDL_PumpEvents();
    }
    glFinish();
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    std::printf("{\"name\":\"present\",\"width\":%d,\"height\":%d,\"value\":%.3f,\"unit\":\"ms/frame\","
                "\"frames\":%d}\n",
                plan.width, plan.height, ms / frames, frames);
    return 0;
}
