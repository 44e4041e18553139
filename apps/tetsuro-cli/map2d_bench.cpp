#include "map2d_bench.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "cli_args.h"
#include "game/main_canvas.h"
#include "game/slots.h"
#include "map/map.h"
#include "map/map_controller.h"
#include "rail/rail_store.h"
#include "ui/graphics_soft.h"
#include "world/city_generator.h"
#include "world/headless_world.h"
#include "world/world_file.h"

namespace tetsuro::cli {

namespace {

const char kUsage[] =
    "Usage: tetsuro-cli bench map2d [--quick] [--pieces N]\n"
    "\n"
    "Draws the 2D map of a generated city (rings of double track with stations,\n"
    "trains, houses and offices) at 1920x1080 on the software surface, centred\n"
    "on the railway, at 1, 3, 8, 24 and 64 pixels a mesh in the track view\n"
    "(mode 0) and the map (mode 1), for 20000 and 100000 track pieces: the\n"
    "median milliseconds a frame of 60. --quick: 1000 pieces, bs 1, 8 and 64,\n"
    "5 frames. --pieces N: only a city of N pieces (100..200000).\n";

}  // namespace

int benchMap2d(std::span<const char* const> args, const FigurePrinter& print) {
    bool quick = false;
    int32_t only = 0;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string_view a = args[i];
        if (a == "--quick") quick = true;
        else if (a == "--pieces") {
            const auto n = i + 1 < args.size() ? parseInt64(args[i + 1]) : std::nullopt;
            if (!n || *n < 100 || *n > 200000) {
                std::fprintf(stderr, "tetsuro-cli bench map2d: --pieces takes 100..200000\n");
                return 2;
            }
            only = int32_t(*n);
            ++i;
        } else if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        } else {
            std::fprintf(stderr, "tetsuro-cli bench map2d: unknown option '%s' (try --help)\n",
                         std::string(a).c_str());
            return 2;
        }
    }
    const std::vector<int32_t> pieceCounts = only > 0 ? std::vector<int32_t>{only}
                                             : quick  ? std::vector<int32_t>{1000}
                                                      : std::vector<int32_t>{20000, 100000};
    const std::vector<int32_t> sizes = quick ? std::vector<int32_t>{1, 8, 64} : std::vector<int32_t>{1, 3, 8, 24, 64};
    const int frames = quick ? 5 : 60;
    constexpr int kW = 1920, kH = 1080;
    for (int32_t pieces : pieceCounts) {
        CityRequest req;
        req.pieces = pieces;
        req.trains = quick ? 50 : 1000;
        req.buildings = quick ? 2000 : 20000;
        const GeneratedCity city = generateCity(req);
        if (!city.ok) {
            std::fprintf(stderr, "tetsuro-cli bench map2d: the city could not be generated: %s\n", city.error.c_str());
            return 1;
        }
        HeadlessGameOptions opt;
        opt.width = kW, opt.height = kH;
        opt.speed = 22;
        auto hw = std::make_unique<HeadlessWorld>(opt);
        const WorldBuildResult built = buildWorld(*hw, city.world);
        if (!built.ok) {
            std::fprintf(stderr, "tetsuro-cli bench map2d: the city could not be built: %s\n", built.error.c_str());
            return 1;
        }
        World& world = hw->world();
        world.makeCurrent();
        MainCanvas& c = hw->canvas();
        world.stateHooks().enterPlay(c);
        const MapView home = world.map().view();
        Graphics_Soft g{kH, kW};
        for (int mode : {0, 1}) {
            c.slots().m_sba[SBA_VIEW_MODE] = int8_t(mode);
            for (int32_t bs : sizes) {
                MapView v = home;
                v.blockSize = bs;
                v.height = kH, v.width = kW;
                const view2d::MapFrame f = world.view().prepareMapFrame(c, v);
                view2d::MapRenderer r;
                std::vector<double> ms;
                for (int i = 0; i < frames; ++i) {
                    const auto t0 = std::chrono::steady_clock::now();
                    r.draw(f, g);
                    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
                }
                std::sort(ms.begin(), ms.end());
                const nlohmann::json work{{"pieces", Rail::count()},     {"listed", f.putList->size() / 12},
                                          {"trains", req.trains},        {"stations", city.stations},
                                          {"meshes", {Map::m_my.get(), Map::m_mx.get()}},
                                          {"frames", frames},            {"width", kW},
                                          {"height", kH}};
                print("map2d." + std::to_string(pieces) + ".mode" + std::to_string(mode) + ".bs" + std::to_string(bs) +
                          ".ms_per_frame",
                      ms[ms.size() / 2], "ms", work);
            }
        }
    }
    return 0;
}

}  // namespace tetsuro::cli
