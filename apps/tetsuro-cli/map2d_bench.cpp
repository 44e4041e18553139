/*
 * Times the 2D map renderer on generated worlds. makeWorld generates a railway, builds it into a
 * headless world at least the requested meshes a side, then fills vacant land with patches and
 * adds walking traveller groups. benchMap2d reads the options, then for each piece count, view
 * mode and pixels per mesh prepares one map frame, draws it once to warm the renderer, and times
 * repeated draws with layer timing, draws without the shortcuts, and the literal loops. Each
 * combination is printed as one figure, the median milliseconds a frame, with the counts and the
 * other medians attached.
 */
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
#include "map/land_codes.h"
#include "map/map.h"
#include "map/map_controller.h"
#include "passengers/destination.h"
#include "passengers/traveler.h"
#include "passengers/walking_path.h"
#include "rail/rail_store.h"
#include "rail/signal.h"
#include "support/split_mix64.h"
#include "trains/station_store.h"
#include "ui/graphics_soft.h"
#include "view2d/literal_renderer.h"
#include "world/headless_world.h"
#include "world/railway_generator.h"
#include "world/world_file.h"

namespace tetsuro::cli {

namespace {

const char kUsage[] =
    "Usage: tetsuro-cli bench map2d [--quick] [--pieces N] [--bs N] [--mode 0|1]\n"
    "\n"
    "Draws the 2D map at 1920x1080 on the software surface, centred on the\n"
    "railway, at 1, 3, 8, 24 and 64 pixels a mesh in the track view (mode 0)\n"
    "and the map (mode 1). The world: 2048 x 2048 meshes of 10 m in patches of\n"
    "every kind of land, a generated railway of 20000 and of 100000 pieces\n"
    "(double-track rings with stations, 1000 trains, signals at every section\n"
    "boundary), 32768 traveller groups under way on foot round the\n"
    "stations. Prints the median milliseconds a frame of 60 and each layer's\n"
    "share, with the literal loops' figure for the same view and the\n"
    "renderer's own without its short-piece stencils, repeated-piece skip and\n"
    "listed markers beside.\n"
    "--quick: 256 x 256 meshes, 1000 pieces, 50 trains, 1024 groups, bs 1, 8\n"
    "and 64, 5 frames. --pieces N: only a railway of N pieces (100..200000).\n"
    "--bs N: only N pixels a mesh (1..864). --mode M: only that view.\n";

// The full run's world: at least 2048 meshes a side, up to 1000 trains and 32768 traveller groups;
// --quick uses 256, 50 and 1024.
struct BenchSize {
    int32_t meshes = 2048;
    int32_t trains = 1000;
    int32_t groups = 32768;
};

// Land in patches of 8 x 8 meshes: paddy, forest, grass, vacant lots,
// water, roads, houses and offices of every grade. Track land, platforms
// and station buildings stay.
void landPatches(MapController& map, SplitMix64& rng) {
    // Paddy is listed three times among the 14 entries, so a patch draws it with chance 3/14.
    const int32_t kinds[] = {LAND_PADDY, LAND_PADDY,  LAND_PADDY,  LAND_FOREST, LAND_GRASS, LAND_VACANT,
                             LAND_RIVER, 11,          28,          31,          35,         40,
                             44,         LAND_OWNED};
    // Steps over blocks of 8 x 8 meshes; the min in the inner loops cuts the last blocks short
    // when a map side is not a multiple of 8.
    for (int32_t by = 0; by < Map::m_my; by += 8)
        for (int32_t bx = 0; bx < Map::m_mx; bx += 8) {
            // One kind per patch, drawn before the inner loops so every changed mesh of the patch
            // starts from it.
            const int32_t base = kinds[rng.next() % std::size(kinds)];
            for (int32_t my = by; my < std::min(by + 8, int32_t(Map::m_my)); ++my)
                for (int32_t mx = bx; mx < std::min(bx + 8, int32_t(Map::m_mx)); ++mx) {
                    // Only vacant meshes change, which leaves track land, platforms and station
                    // buildings laid by the railway as they are.
                    if (Map::getTyp(my, mx) != LAND_VACANT) continue;
                    // A house or an office patch mixes grades.
                    const int32_t t = base >= 28 ? base + int32_t(rng.next() % 4) : base;
                    // Any base code of 28 or more gets 0..3 added per mesh, e.g. 40 becomes one of
                    // 40..43; smaller codes are set as drawn.
                    map.setMapTyp(my, mx, t);
                }
        }
}

// Groups walking between points near the stations, each some way along.
int32_t walkers(int32_t groups, SplitMix64& rng) {
    // Only valid station indices are sampled; with none there can be no trips and the function
    // returns 0.
    std::vector<int32_t> stations;
    for (int32_t si = 0; si < Station::size(); ++si)
        if (Station::isValid(si)) stations.push_back(si);
    if (stations.empty()) return 0;
    const int32_t ms = Map::m_ms;
    std::vector<int32_t> trips;
    // 600 attempts at trips; an attempt without a walking path, or whose Destination::add returns
    // below 0, is skipped, so fewer trips may result.
    for (int i = 0; i < 600; ++i) {
        const size_t si = size_t(stations[rng.next() % stations.size()]);
        auto near = [&](int32_t v, int32_t n) {
            // Offsets by -20..+20 meshes (rng % 41 is 0..40, minus 20) and clamps into 0..n-1;
            // e.g. 5 with offset -20 gives 0.
            return std::clamp<int32_t>(v + int32_t(rng.next() % 41) - 20, 0, n - 1);
        };
        const int32_t fy = near(Station::m_y[si], Map::m_my), fx = near(Station::m_x[si], Map::m_mx);
        // The end lies within 20 meshes of the start, which lies within 20 of the station, so an
        // end can be up to 40 meshes from it.
        const int32_t ty = near(fy, Map::m_my), tx = near(fx, Map::m_mx);
        // The path is asked for with mesh coordinates multiplied by m_ms; only its first leg is
        // stored with the destination.
        const auto leg = Walking::createTransferW(0, fy * ms, fx * ms, ty * ms, tx * ms, true);
        if (!leg || leg->empty()) continue;
        if (const int32_t d = Destination::add(fy, fx, ty, tx, {(*leg)[0]}); d >= 0) trips.push_back(d);
    }
    if (trips.empty()) return 0;
    int32_t made = 0;
    // Each group takes a random trip, an ft drawn in 0..19999 and a count of 1..30; made counts
    // only the adds that returned an index of 0 or more.
    for (int32_t i = 0; i < groups; ++i) {
        const int32_t ft = int32_t(rng.next() % 20000);
        made += Traveler::add(trips[rng.next() % trips.size()], ft, 1 + int32_t(rng.next() % 30)) >= 0;
    }
    return made;
}

// A built world with its counts, or the reason it could not be made; when error is not empty the
// other fields are not to be used.
struct BenchWorld {
    std::unique_ptr<HeadlessWorld> hw;
    int32_t stations = 0, trains = 0, signals = 0, groups = 0;
    std::string error;
};

BenchWorld makeWorld(int32_t pieces, const BenchSize& size, int width, int height) {
    BenchWorld out;
    RailwayRequest req;
    req.pieces = pieces;
    // Caps the trains at what maxRailwayTrains allows for this many pieces.
    req.trains = std::min(size.trains, maxRailwayTrains(pieces));
    GeneratedRailway rail = generateRailway(req);
    if (!rail.ok) {
        out.error = "the railway could not be generated: " + rail.error;
        return out;
    }
    // The map grows to at least the requested meshes a side but never below what the generated
    // railway needs.
    rail.world.rows = std::max(rail.world.rows, size.meshes);
    rail.world.columns = std::max(rail.world.columns, size.meshes);
    rail.world.meshSize = 100;
    HeadlessGameOptions opt;
    opt.width = width, opt.height = height;
    opt.speed = 22;
    out.hw = std::make_unique<HeadlessWorld>(opt);
    const WorldBuildResult built = buildWorld(*out.hw, rail.world);
    if (!built.ok) {
        out.error = "the railway could not be built: " + built.error;
        return out;
    }
    World& world = out.hw->world();
    // Made current before the signal count, the land patches and the travellers, so the static
    // calls below work on this world.
    world.makeCurrent();
    // Every section boundary (the platform ends) carries its signals; a
    // signal placed where a boundary stands adds nothing.
    out.signals = Signal::count();
    // A fixed seed: every run lays the same land and travellers, so figures compare between runs.
    SplitMix64 rng(22);
    landPatches(world.map(), rng);
    out.groups = walkers(size.groups, rng);
    out.stations = rail.stations;
    // Reports the capped request, not a count of trains placed.
    out.trains = req.trains;
    return out;
}

// Sorts in place and takes the upper middle; e.g. 60 samples give element 30 of 0..59. v must not
// be empty; every caller passes at least one sample.
double median(std::vector<double>& v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

// Returns 0 after printing every figure, 1 when a world cannot be made, 2 on a bad option.
int benchMap2d(std::span<const char* const> args, const FigurePrinter& print) {
    bool quick = false;
    int32_t only = 0, onlyBs = 0, onlyMode = -1;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string_view a = args[i];
        if (a == "--quick") quick = true;
        else if (a == "--pieces") {
            // A missing value and a non-number both give nullopt and so the range error.
            const auto n = i + 1 < args.size() ? parseInt64(args[i + 1]) : std::nullopt;
            if (!n || *n < 100 || *n > 200000) {
                std::fprintf(stderr, "tetsuro-cli bench map2d: --pieces takes 100..200000\n");
                return 2;
            }
            only = int32_t(*n);
            ++i;
        } else if (a == "--bs" || a == "--mode") {
            const bool bs = a == "--bs";
            const auto n = i + 1 < args.size() ? parseInt64(args[i + 1]) : std::nullopt;
            // The allowed range is 1..864 for --bs and 0..1 for --mode.
            if (!n || *n < (bs ? 1 : 0) || *n > (bs ? 864 : 1)) {
                std::fprintf(stderr, "tetsuro-cli bench map2d: %s\n", bs ? "--bs takes 1..864" : "--mode takes 0 or 1");
                return 2;
            }
            (bs ? onlyBs : onlyMode) = int32_t(*n);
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
    // --pieces overrides --quick, which overrides the full pair of railways; --bs chooses the
    // scales the same way.
    const std::vector<int32_t> pieceCounts = only > 0 ? std::vector<int32_t>{only}
                                             : quick  ? std::vector<int32_t>{1000}
                                                      : std::vector<int32_t>{20000, 100000};
    const std::vector<int32_t> sizes = onlyBs > 0 ? std::vector<int32_t>{onlyBs}
                                       : quick    ? std::vector<int32_t>{1, 8, 64}
                                                  : std::vector<int32_t>{1, 3, 8, 24, 64};
    const int frames = quick ? 5 : 60;
    // Frames and world size follow --quick alone, so --quick --pieces 5000 builds a 5000-piece
    // railway on the 256-mesh world.
    const BenchSize size = quick ? BenchSize{256, 50, 1024} : BenchSize{};
    constexpr int kW = 1920, kH = 1080;
    for (int32_t pieces : pieceCounts) {
        BenchWorld bw = makeWorld(pieces, size, kW, kH);
        if (!bw.error.empty()) {
            std::fprintf(stderr, "tetsuro-cli bench map2d: %s\n", bw.error.c_str());
            return 1;
        }
        World& world = bw.hw->world();
        MainCanvas& c = bw.hw->canvas();
        // Entering play gives the view the game's start position, which becomes home for every
        // scale of both modes.
        world.stateHooks().enterPlay(c);
        const MapView home = world.map().view();
        // One surface, height first, is drawn over by every draw of this world.
        Graphics_Soft g{kH, kW};
        for (int mode : {0, 1}) {
            if (onlyMode >= 0 && mode != onlyMode) continue;
            // Slot value 0 prepares the track view and 1 the map for the frames below.
            c.slots().m_sba[SBA_VIEW_MODE] = int8_t(mode);
            for (int32_t bs : sizes) {
                MapView v = home;
                v.blockSize = bs;
                v.height = kH, v.width = kW;
                // Prepared once per mode and scale; every timed draw of all three variants uses
                // this same frame.
                const view2d::MapFrame f = world.view().prepareMapFrame(c, v);
                view2d::MapRenderer r;
                r.draw(f, g);  // the first frame builds what the others reuse
                // Timing is switched on only after the warm-up draw, so layerTimes covers exactly
                // the timed frames and dividing by frames gives each layer's per-frame share.
                r.setTimed(true);
                std::vector<double> ms, literal;
                for (int i = 0; i < frames; ++i) {
                    const auto t0 = std::chrono::steady_clock::now();
                    r.draw(f, g);
                    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
                }
                // The same without the short-piece stencils, the repeated-piece
                // skip and the listed markers: what these save.
                const view2d::MapRenderer::LayerTimes t = r.layerTimes();
                std::vector<double> plain;
                // The layer times were read before this, and timing is off, so these draws do not
                // enter the layer figures.
                r.setShortcuts(false);
                r.setTimed(false);
                // A third of the frames, at least one, so median always has a sample.
                for (int i = 0; i < std::max(1, frames / 3); ++i) {
                    const auto t0 = std::chrono::steady_clock::now();
                    r.draw(f, g);
                    plain.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
                }
                // The literal loops are slow at small scales: a third of the frames.
                for (int i = 0; i < std::max(1, frames / 3); ++i) {
                    const auto t0 = std::chrono::steady_clock::now();
                    view2d::drawLiteral(f, g);
                    literal.push_back(
                        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
                }
                const double n = frames;
                const nlohmann::json work{{"pieces", Rail::count()},
                                          {"listed", f.putList->size() / 12},
                                          {"trains", bw.trains},
                                          {"stations", bw.stations},
                                          {"signals", bw.signals},
                                          {"travellers", bw.groups},
                                          {"meshes", {Map::m_my.get(), Map::m_mx.get()}},
                                          {"frames", frames},
                                          {"width", kW},
                                          {"height", kH},
                                          {"literal_ms", median(literal)},
                                          {"without_shortcuts_ms", median(plain)},
                                          {"layers_ms",
                                           {{"ground", t.ground / n},
                                            {"track", t.track / n},
                                            {"signals", t.signals / n},
                                            {"trains", t.trains / n},
                                            {"travellers", t.travellers / n},
                                            {"texts", t.texts / n}}}};
                // The figure's name joins pieces, mode and scale, e.g.
                // map2d.20000.mode1.bs8.ms_per_frame.
                print("map2d." + std::to_string(pieces) + ".mode" + std::to_string(mode) + ".bs" + std::to_string(bs) +
                          ".ms_per_frame",
                      median(ms), "ms", work);
            }
        }
    }
    return 0;
}

}  // namespace tetsuro::cli
