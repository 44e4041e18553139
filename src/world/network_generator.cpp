#include "world/network_generator.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <string>
#include <vector>

#include "support/split_mix64.h"
#include "trains/train_spec.h"
#include "trains/train_store.h"
#include "world/world_actions.h"
#include "world/world_file.h"

namespace tetsuro {

namespace {

constexpr int32_t kMesh = 100;
// Across a line: the two tracks 30 m apart with the station buildings
// between them, a passing loop 20 m outside the north track, the branch's
// two tracks 40 m and 70 m outside it, and 70 m to the next line.
constexpr int64_t kTrackGap = 300;
constexpr int64_t kLoopOffset = 200;
constexpr int64_t kLoopRun = 400;
constexpr int64_t kBranchIn = 400;
constexpr int64_t kBranchOut = 700;
constexpr int64_t kLinePitchY = 1400;
constexpr int64_t kLineGapX = 3000;
constexpr int64_t kMargin = 1000;
constexpr int64_t kSway = 20;
// Plain pieces 210..240 m, so that a 10-car train (200 m) starts on any;
// the platforms of minor stations 175..195 m, too short for it.
constexpr int64_t kPlainLength = 2100;
constexpr int64_t kPlainSteps = 7;
constexpr int64_t kMinorLength = 1750;
constexpr int64_t kMinorSteps = 5;
constexpr int64_t kLengthStep = 50;
constexpr int32_t kLinePieces = 202;
// Stations 5..20 pieces apart (about 1 to 4.5 km); a block signal at least
// every 6 pieces between them.
constexpr int32_t kMinSpacing = 5;
constexpr int32_t kSpacingSteps = 16;
constexpr int32_t kBlockPieces = 6;
constexpr int64_t kFund = int64_t(1) << 50;
// A branch: 6..9 pieces of double track beside the line, a station halfway
// and a terminus at its end, beyond which trains turn back at a buffer stop.
constexpr int32_t kBranchMinPieces = 6;
constexpr int32_t kBranchSteps = 4;
constexpr int64_t kStubLength = 3200;
// Lines shorter than this have no branch.
constexpr int32_t kBranchLineSides = 40;

struct StationPlan {
    int32_t piece = 0;  // the side piece both platforms stand on
    bool minor = false;
    bool loop = false;
    char dwell = '3';
};

// The branch leaves the north track at joint `from` (a switch with slot
// rules: trains take it in every other slot), runs out beside the line on
// its outer track, turns back at the buffer stop of a stub beyond its
// terminus and comes back on its inner track to join the north track
// again, running the same way, at joint `to`.
struct BranchPlan {
    int32_t from = -1, to = -1;
    std::vector<int64_t> xs;  // the branch's point x offsets, east from `from`
    int32_t back = 1;          // the inner track comes down at xs[back]
    int32_t station = 0;       // the piece of the halfway station
};

int32_t branchPieces(int32_t m) { return 2 * m + 6; }

struct LinePlan {
    int32_t side = 0;
    BranchPlan branch;
    int32_t speed = 20;
    std::vector<int64_t> xs;  // the side's point x offsets
    std::vector<StationPlan> stations;
    std::vector<int32_t> signals;  // joints (side point numbers) with a block signal
    std::vector<int32_t> starts;   // side pieces a train may start on, one per block
};

struct NetworkPlan {
    std::vector<LinePlan> lines;
    int32_t starts = 0;
};

// Where the branch leaves and rejoins the north track: a stretch of plain
// joints clear of every station and passing loop (whose track runs where
// the branch's first and last pieces cross), far enough from the line's
// end for the branch to lie beside it. No branch when none is found.
void planBranch(LinePlan& l, int32_t m, SplitMix64& rng) {
    const int32_t n = l.side;
    BranchPlan b;
    b.xs.resize(size_t(m) + 1);
    auto clear = [&](int32_t from, int32_t to) {
        for (const StationPlan& s : l.stations) {
            const int32_t lo = s.loop ? s.piece - 1 : s.piece, hi = s.loop ? s.piece + 2 : s.piece + 1;
            if (from <= hi + 1 && lo - 1 <= to) return false;
        }
        return true;
    };
    const int32_t first = 3, last = n - 6 - 2 * m;
    if (last < first) return;
    const int32_t start = first + int32_t(rng.below(uint64_t(last - first + 1)));
    for (int32_t k = 0; k <= last - first; ++k) {
        const int32_t a = first + (start - first + k) % (last - first + 1);
        // The inner track comes down at least one piece east of where the
        // outer one goes up, 40 m short of the joint it joins at.
        for (int32_t c = a + 2; c <= std::min(n - 3, a + 6); ++c) {
            const int64_t x0 = l.xs[size_t(a)] + kLoopRun;
            b.xs[0] = x0;
            for (int32_t j = 0; j < m; ++j) b.xs[size_t(j) + 1] = b.xs[size_t(j)] + kPlainLength + kLengthStep * int64_t(j % kPlainSteps);
            int32_t back = 0;
            while (back + 1 <= m && b.xs[size_t(back) + 1] + kLoopRun <= l.xs[size_t(c)]) ++back;
            if (back < 1 || back >= m / 2 || !clear(a, c)) continue;
            b.from = a;
            b.to = c;
            b.back = back;
            b.station = m / 2;
            l.branch = std::move(b);
            return;
        }
    }
}

NetworkPlan plan(int32_t pieces, uint64_t seed) {
    NetworkPlan np;
    const int32_t lines = std::max(1, (pieces + kLinePieces / 2) / kLinePieces);
    SplitMix64 rng(seed);
    for (int32_t i = 0; i < lines; ++i) {
        LinePlan l;
        const int32_t p = pieces / lines + (i < pieces % lines ? 1 : 0);
        const int32_t bm = kBranchMinPieces + int32_t(rng.below(kBranchSteps));
        const bool branched = (p - 2 - branchPieces(bm)) / 2 >= kBranchLineSides;
        l.side = std::max(12, (p - 2 - (branched ? branchPieces(bm) : 0)) / 2);
        l.speed = int32_t(20 + 2 * rng.below(3));
        const int32_t n = l.side;
        std::vector<char> station(size_t(n), 0);
        for (int32_t k = 2 + int32_t(rng.below(3)); k <= n - 3; k += kMinSpacing + int32_t(rng.below(kSpacingSteps))) {
            StationPlan s;
            s.piece = k;
            s.minor = rng.below(3) == 0;
            s.loop = !s.minor && rng.below(3) == 0 && k >= 3 && k + 3 <= n;
            s.dwell = "3324"[rng.below(4)];
            l.stations.push_back(s);
            station[size_t(k)] = 1;
        }
        l.xs.push_back(0);
        for (int32_t k = 0; k < n; ++k) {
            bool minor = false;
            for (const StationPlan& s : l.stations) minor = minor || (s.piece == k && s.minor);
            const int64_t len = minor ? kMinorLength + kLengthStep * int64_t(rng.below(kMinorSteps))
                                      : kPlainLength + kLengthStep * int64_t(rng.below(kPlainSteps));
            l.xs.push_back(l.xs.back() + len);
        }
        // Boundaries: the platform ends (joints k and k + 1 of a station on
        // piece k), then signals between them; a block is the run of
        // pieces between two boundaries. The blocks at the two ends of a
        // side run on round the line's end, so no train starts there.
        std::vector<char> boundary(size_t(n) + 1, 0);
        for (const StationPlan& s : l.stations) boundary[size_t(s.piece)] = boundary[size_t(s.piece) + 1] = 1;
        if (branched) planBranch(l, bm, rng);
        // The branch's switches are section boundaries of their own.
        if (l.branch.from >= 0) boundary[size_t(l.branch.from)] = boundary[size_t(l.branch.to)] = 1;
        int32_t last = 0;
        for (int32_t k = 1; k < n; ++k) {
            if (boundary[size_t(k)]) {
                last = k;
                continue;
            }
            const bool nearStation = boundary[size_t(k) + 1] || (k + 2 <= n && boundary[size_t(k) + 2]);
            if (last > 0 && k - last >= kBlockPieces && !nearStation) {
                l.signals.push_back(k);
                boundary[size_t(k)] = 1;
                last = k;
            }
        }
        // A loop joins the blocks on either side of its station into one
        // section: no train starts next to one.
        std::vector<char> nearLoop(size_t(n) + 1, 0);
        for (const StationPlan& s : l.stations) {
            if (s.loop) nearLoop[size_t(s.piece)] = nearLoop[size_t(s.piece) + 1] = 1;
        }
        int32_t first = -1;
        for (int32_t k = 0; k <= n; ++k) {
            if (!boundary[size_t(k)]) continue;
            // A block from joint `first` to joint k, of plain pieces.
            if (first >= 0 && k > first && !station[size_t(first)] && !nearLoop[size_t(first)] && !nearLoop[size_t(k)])
                l.starts.push_back((first + k - 1) / 2);
            first = k;
        }
        np.starts += 2 * int32_t(l.starts.size());
        np.lines.push_back(std::move(l));
    }
    return np;
}

std::string pointJson(const WorldPoint& p) {
    return "[" + std::to_string(p.y) + ", " + std::to_string(p.x) + "]";
}

bool addAction(WorldSpec& w, const std::string& json, std::string& error) {
    WorldAction a;
    if (!parseWorldAction(json, int32_t(w.actions.size()), a, error)) return false;
    w.actions.push_back(std::move(a));
    return true;
}

}  // namespace

int32_t maxNetworkTrains(int32_t pieces, uint64_t seed) {
    if (pieces < kMinRailwayPieces) return 0;
    return std::min(Train::m_max, plan(pieces, seed).starts);
}

GeneratedRailway generateNetwork(const RailwayRequest& q) {
    GeneratedRailway g;
    if (q.pieces < kMinRailwayPieces) {
        g.error = "a railway needs at least " + std::to_string(kMinRailwayPieces) + " pieces";
        return g;
    }
    const NetworkPlan np = plan(q.pieces, q.seed);
    const int32_t maxTrains = std::min(Train::m_max, np.starts);
    if (q.trains < 0 || q.trains > maxTrains) {
        g.error = std::to_string(q.trains) + " trains do not fit on a network of " + std::to_string(q.pieces) +
                  " pieces (at most " + std::to_string(maxTrains) + ", one for every block of plain track)";
        return g;
    }
    const size_t lines = np.lines.size();
    int64_t widest = 0;
    for (const LinePlan& l : np.lines) widest = std::max(widest, l.xs.back());
    const int64_t pitchX = widest + kTrackGap / 2 + kLineGapX;
    const int64_t columns =
        std::max<int64_t>(1, std::llround(std::sqrt(double(lines) * double(kLinePitchY) / double(pitchX))));
    const int64_t rows = (int64_t(lines) + columns - 1) / columns;
    WorldSpec& w = g.world;
    const int64_t mapRows = (2 * kMargin + rows * kLinePitchY + kMesh - 1) / kMesh;
    const int64_t mapColumns = (2 * kMargin + columns * pitchX + kMesh - 1) / kMesh;
    if (mapRows > 32767 || mapColumns > 32767) {
        g.error = std::to_string(q.pieces) + " pieces do not fit on the largest map";
        return g;
    }
    w.rows = int32_t(mapRows);
    w.columns = int32_t(mapColumns);
    w.meshSize = kMesh;
    w.fund = kFund;

    // Trains share out over the lines by their blocks, and over a line's
    // blocks evenly in running order (north side eastwards, then south
    // side westwards).
    std::vector<int32_t> room;
    for (const LinePlan& l : np.lines) room.push_back(2 * int32_t(l.starts.size()));
    std::vector<int32_t> lineTrains(lines, 0);
    {
        int64_t total = std::accumulate(room.begin(), room.end(), int64_t{0}), given = 0;
        for (size_t i = 0; i < lines && total > 0; ++i) {
            lineTrains[i] = int32_t(int64_t(q.trains) * room[i] / total);
            given += lineTrains[i];
        }
        for (size_t i = 0; given < q.trains; i = (i + 1) % lines) {
            if (lineTrains[i] < room[i]) ++lineTrains[i], ++given;
        }
    }

    SplitMix64 rng(q.seed ^ 0x9e3779b97f4a7c15ull);
    std::string err;
    int32_t number = 0, stations = 0, branches = 0;
    std::vector<std::string> signalActions, trainActions;
    for (size_t i = 0; i < lines; ++i) {
        const LinePlan& l = np.lines[i];
        const int64_t y0 = kMargin + kLoopOffset + int64_t(i) % rows * kLinePitchY;
        const int64_t x0 = kMargin + int64_t(i) / rows * pitchX;
        const int32_t n = l.side;
        auto north = [&](int32_t k) { return WorldPoint{y0 + (k % 2) * kSway, x0 + l.xs[size_t(k)]}; };
        auto south = [&](int32_t k) {
            return WorldPoint{y0 + kTrackGap + (k % 2) * kSway, x0 + l.xs[size_t(k)]};
        };

        WorldTrack t;
        t.type = 0;
        t.speed = l.speed;
        for (int32_t k = 0; k <= n; ++k) t.points.push_back(north(k));
        for (int32_t k = n; k >= 0; --k) t.points.push_back(south(k));
        t.points.push_back(north(0));
        w.track.push_back(std::move(t));

        for (const StationPlan& s : l.stations) {
            const int32_t p = s.piece;
            std::vector<int8_t> rules;
            decodePlatformRules(std::string(1, s.dwell), rules, err);
            WorldStation st;
            st.buildings.push_back(WorldPoint{(y0 + kTrackGap / 2) / kMesh,
                                              (2 * x0 + l.xs[size_t(p)] + l.xs[size_t(p + 1)]) / 2 / kMesh});
            st.platforms = {WorldPlatform{false, north(p), north(p + 1), rules, true},
                            WorldPlatform{false, south(p + 1), south(p), rules, true}};
            w.stations.push_back(std::move(st));
            ++stations;
            if (!s.loop) continue;
            // A loop round the north platform and the pieces either side
            // of it (a platform cannot end at a switch): trains switched
            // onto it run by the station without stopping.
            const WorldPoint a = north(p - 1), b = north(p + 2);
            WorldTrack loop;
            loop.type = 0;
            loop.speed = l.speed;
            loop.points = {a, WorldPoint{y0 - kLoopOffset, a.x + kLoopRun}, WorldPoint{y0 - kLoopOffset, b.x - kLoopRun}, b};
            w.track.push_back(std::move(loop));
            WorldSwitch sw;
            sw.at = a;
            decodeSwitchRules("01", sw.rules, err);
            sw.repeat = true;
            w.switches.push_back(std::move(sw));
        }
        if (l.branch.from >= 0) {
            // The branch: out on the outer track, the stub with the buffer
            // stop, back on the inner track (laid after, so the joint where
            // it leaves the stub's end gets its switch, all straight: a
            // train coming off the stub takes the inner track).
            const BranchPlan& b = l.branch;
            const int32_t m = int32_t(b.xs.size()) - 1;
            auto outer = [&](int32_t j) {
                return WorldPoint{y0 - kBranchOut + (j % 2) * kSway, x0 + b.xs[size_t(j)]};
            };
            auto inner = [&](int32_t j) {
                return WorldPoint{y0 - kBranchIn + (j % 2) * kSway, x0 + b.xs[size_t(j)]};
            };
            const WorldPoint end{y0 - kBranchIn, x0 + b.xs[size_t(m)] + kLoopRun};
            WorldTrack out;
            out.type = 0;
            out.speed = l.speed;
            out.points = {north(b.from), WorldPoint{y0 - kLoopOffset, x0 + b.xs[0]}, WorldPoint{y0 - kBranchOut, x0 + b.xs[0]}};
            for (int32_t j = 1; j <= m; ++j) out.points.push_back(outer(j));
            out.points.push_back(end);
            out.points.push_back(WorldPoint{end.y, end.x + kStubLength});
            w.track.push_back(std::move(out));
            WorldTrack back;
            back.type = 0;
            back.speed = l.speed;
            back.points = {end};
            for (int32_t j = m; j >= b.back; --j) back.points.push_back(inner(j));
            back.points.push_back(WorldPoint{y0 - kLoopOffset, x0 + b.xs[size_t(b.back)]});
            back.points.push_back(north(b.to));
            w.track.push_back(std::move(back));
            // A station halfway and the terminus on the last piece before
            // the stub, both with platforms on both tracks.
            std::vector<int8_t> rules;
            // Short stops only: a branch train held to the end of its slot
            // would block the single stub behind it.
            decodePlatformRules("3", rules, err);
            for (const int32_t j : {b.station, m - 1}) {
                WorldStation st;
                st.buildings.push_back(WorldPoint{(y0 - (kBranchIn + kBranchOut) / 2) / kMesh,
                                                  (2 * x0 + b.xs[size_t(j)] + b.xs[size_t(j) + 1]) / 2 / kMesh});
                st.platforms = {WorldPlatform{false, outer(j), outer(j + 1), rules, true},
                                WorldPlatform{false, inner(j + 1), inner(j), rules, true}};
                w.stations.push_back(std::move(st));
                ++stations;
            }
            WorldSwitch sw;
            sw.at = north(b.from);
            decodeSwitchRules("01", sw.rules, err);
            sw.repeat = true;
            w.switches.push_back(std::move(sw));
            // The south track gets block signals opposite the two switches,
            // so that both tracks have the same blocks (one train to each).
            signalActions.push_back(R"({"command": "set_signal", "at": )" + pointJson(south(b.from)) + "}");
            signalActions.push_back(R"({"command": "set_signal", "at": )" + pointJson(south(b.to)) + "}");
            ++branches;
        }
        for (int32_t k : l.signals) {
            signalActions.push_back(R"({"command": "set_signal", "at": )" + pointJson(north(k)) + "}");
            signalActions.push_back(R"({"command": "set_signal", "at": )" + pointJson(south(k)) + "}");
        }

        const int32_t c = 2 * int32_t(l.starts.size());
        for (int32_t j = 0; j < lineTrains[i]; ++j) {
            const int32_t at = int32_t(int64_t(j) * c / lineTrains[i]);
            const bool onNorth = at < c / 2;
            const int32_t p = onNorth ? l.starts[size_t(at)] : l.starts[size_t(c - 1 - at)];
            const WorldPoint from = onNorth ? north(p) : south(p + 1);
            const WorldPoint to = onNorth ? north(p + 1) : south(p);
            // Six locals of 8 cars, two expresses of 10 and two short sets
            // of 4 in every ten trains.
            const int32_t kind = number % 10;
            const int32_t cars = kind < 6 ? 8 : kind < 8 ? 10 : 4;
            const int64_t car = std::max<int64_t>(TrainSpec::getLength(0), 200);
            const int64_t dy = to.y - from.y, dx = to.x - from.x, gcd = std::gcd(std::abs(dy), std::abs(dx));
            const double len = std::hypot(double(dy), double(dx));
            const double frac = std::clamp((len + double((cars - 1) * car)) / (2 * len), 0.0, 1.0);
            const int64_t k = std::llround(frac * double(gcd));
            const WorldPoint head{from.y + dy / gcd * k, from.x + dx / gcd * k};
            const std::string num = std::to_string(number++);
            trainActions.push_back(R"({"command": "buy_train", "train": )" + num + R"(, "type": 0, "cars": )" +
                                   std::to_string(cars) + R"(, "colour": )" + std::to_string(rng.below(0x1000000)) +
                                   "}");
            trainActions.push_back(R"({"command": "place_train", "train": )" + num + R"(, "at": )" + pointJson(head) +
                                   R"(, "facing": )" + pointJson(to) + "}");
        }
    }
    for (const std::string& a : signalActions) {
        if (!addAction(w, a, err)) {
            g.error = err;
            return g;
        }
    }
    for (const std::string& a : trainActions) {
        if (!addAction(w, a, err)) {
            g.error = err;
            return g;
        }
    }
    g.ok = true;
    g.rings = int32_t(lines);
    g.stations = stations;
    g.platforms = 2 * stations;
    g.branches = branches;
    return g;
}

}  // namespace tetsuro
