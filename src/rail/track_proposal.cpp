/*
 * Proposes a straight piece from F toward the cursor by stepping along the smallest grid vector.
 * Each step is tested in turn against track ends, switches, pieces running along the line, station
 * buildings, height and the map edge. The first failing test sets the stop reason and the last
 * accepted step. Heights are carried in units of 1/m dm, so a fractional rise per step builds up
 * without drift. The track cost comes from the 3D length and speed class, and the land cost from
 * the meshes under the strip (in tunnel mode, only under cutting sub-pieces).
 */
#include "rail/track_proposal.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "support/int_root.h"
#include "support/vel_jlib_geometry.h"

namespace tetsuro {

namespace {

constexpr int64_t kMaxReach = 14000;  // 1400 m in y or in x
constexpr int64_t kLowestCutting = -19;
constexpr int64_t kTunnelCover = 50;
constexpr double kJoinAngle = 30.0;
constexpr double kBranchAngle = 27.0;

// A grid line index is valid in 0..lines-1.
bool insideGrid(int64_t g, int64_t lines) { return g >= 0 && g <= lines - 1; }

}  // namespace

std::string_view stopName(ProposalStop s) {
    switch (s) {
        case ProposalStop::Empty: return "empty";
        case ProposalStop::Target: return "target";
        case ProposalStop::Length: return "length";
        case ProposalStop::Junction: return "junction";
        case ProposalStop::EndAngle: return "end_angle";
        case ProposalStop::Joined: return "joined";
        case ProposalStop::NoSwitch: return "no_switch";
        case ProposalStop::Crossing: return "crossing";
        case ProposalStop::StationBuilding: return "station_building";
        case ProposalStop::Height: return "height";
        case ProposalStop::MapEdge: return "map_edge";
    }
    // Reached only for a value outside the listed enumerators.
    return "empty";
}

int trackModeType(TrackMode m) {
    switch (m) {
        case TrackMode::Elevated: return 1;
        case TrackMode::Tunnel: return 2;
        default: return 0;
    }
}

// Examples: gs 50, ms 100 gives m 2, ms 100; gs 30, ms 100 gives m 3, ms 90; gs 10, ms 25 gives m
// 10, ms 100.
HeightScale heightScale(int64_t gs, int64_t ms) {
    HeightScale h;
    if (gs < 1) gs = 1;
    h.m = (ms == 25 && gs == 10) ? 10 : std::max<int64_t>(1, ms / gs);
    h.ms = gs * h.m;
    return h;
}

int64_t railCost(int64_t dz, int64_t dy, int64_t dx, int64_t cls) {
    // Example: dz 0, dy 30, dx 40, cls 9 gives len 50 and 50*81/100 = 40, truncated.
    const int64_t len = int64_t(isqrtRound(square(dz) + square(dy) + square(dx)));
    return len * cls * cls / 100;
}

bool isBuyableTrackLand(int32_t typ) {
    return !(typ == 7 || typ == 8 || typ == 9 || typ == 27 || typ == 1 || typ == 10 || typ == 0 || typ < 0);
}

std::vector<MeshYX> useMeshRailBuy(const ProposalLandQuery& land, int64_t fy, int64_t fx, int64_t ty, int64_t tx,
                                   int64_t len) {
    std::vector<MeshYX> out;
    for (const MeshYX& m : Sub::getUseMeshRail(fy, fx, ty, tx, len))
        if (isBuyableTrackLand(land.landType(m.my, m.mx))) out.push_back(m);
    return out;
}

std::vector<ProposalPart> tunnelParts(const ProposalLandQuery& land, const RailPoint& f, const RailPoint& e) {
    std::vector<ProposalPart> parts;
    RailPoint a = f;
    for (const PointZYX& p : Sub::divisionMesh(f.z, f.y, f.x, e.z, e.y, e.x)) {
        const RailPoint b{int32_t(p.z), int32_t(p.y), int32_t(p.x)};
        // A point with the same plan position as the previous one would make a part of zero plan
        // length.
        if (b.y == a.y && b.x == a.x) continue;
        const bool deep = a.z + kTunnelCover <= land.ground(a.y, a.x) && b.z + kTunnelCover <= land.ground(b.y, b.x);
        parts.push_back(ProposalPart{deep ? 3 : 2, a, b});
        a = b;
    }
    return parts;
}

namespace {
bool stationBuildingUnder(const ProposalLandQuery& land, int64_t fy, int64_t fx, int64_t ty, int64_t tx) {
    for (const MeshYX& q : Sub::getUseMeshRail(fy, fx, ty, tx, 19))
        if (land.landType(q.my, q.mx) == 27) return true;
    return false;
}
}  // namespace

TrackProposal proposeTrack(const ProposalInput& in, const ProposalRailQuery& rail, const ProposalLandQuery& land,
                           ProposalPath path) {
    TrackProposal out;
    out.end = in.from;
    const RailPoint& f = in.from;
    const int64_t gs = std::max<int64_t>(1, in.gs);
    const HeightScale hs = heightScale(gs, in.ms);
    const int64_t m = hs.m;

    // 1-2. Grid positions and the smallest step toward the cursor. After a
    // grid change F and C can share a cell: nothing to walk then.
    if (f.y == in.cy && f.x == in.cx) return out;
    // Integer division gives the cell: f.y 120 on gs 50 is row 2.
    const int64_t gy0 = f.y / gs, gx0 = f.x / gs;
    const int64_t dgy = in.cy / gs - gy0, dgx = in.cx / gs - gx0;
    if (dgy == 0 && dgx == 0) return out;
    // Dividing by the GCD gives the smallest step: dgy 4, dgx 6 make g 2 and a step of (2, 3),
    // reaching the cursor's cell after 2 steps.
    const int64_t g = VelJLib::getGCD(std::llabs(dgy), std::llabs(dgx));
    const int64_t uy = dgy / g, ux = dgx / g;
    const int64_t targetStep = g;  // P_g is the target
    const double a = VelJLib::getAngleYX360f(uy, ux);

    // 3. Leaving a single piece: only along it or within 27 degrees of it.
    const double d = rail.diffAngle(f.z, f.y, f.x, uy, ux);
    // A negative d (no piece or several) allows any direction; otherwise only within 27 degrees of
    // the piece or its reverse, so d 20 and 160 pass and 90 returns Empty.
    if (d >= 0 && d > kBranchAngle && d < 180.0 - kBranchAngle) return out;

    // 4. Rise per step in height steps of 1/m dm.
    int64_t h = 0;
    if (in.mode == TrackMode::Ground) {
        const int64_t dy = in.cy - f.y, dx = in.cx - f.x;
        const uint128_t step = isqrtRound(square(int128_t(hs.ms) * uy) + square(int128_t(hs.ms) * ux));
        const uint128_t whole = isqrtRound(square(dy) + square(dx));
        // Rise per step is the height gap scaled by step length over distance. With gs 50, m 2,
        // step (0, 1), dx 200 and a rise of 8 dm: step 100, whole 200, h 4 units, which is 2 dm
        // per step.
        if (whole > 0) h = int64_t(int128_t(in.cz - f.z) * int128_t(step) / int128_t(whole));
    } else {
        const double len = std::sqrt(double(uy * uy + ux * ux));
        // Example: gradient 2, step (0, 1), gs 50, m 2 gives h 2 units, which is 1 dm per 50 dm
        // step (20 per mille).
        h = int64_t(std::trunc(double(in.gradient) * len * double(hs.ms) / 100.0));
    }

    // 5. The first step on the grid, and a start height the mode accepts.
    if (!insideGrid(gy0 + uy, in.gy) || !insideGrid(gx0 + ux, in.gx)) {
        out.stop = ProposalStop::MapEdge;
        return out;
    }
    {
        // The start height must suit the mode against the ground at the first step: a tunnel from
        // kLowestCutting up to the ground, ground and elevated track not below it, and an
        // embankment anywhere.
        const double g1 = land.ground((gy0 + uy) * gs, (gx0 + ux) * gs);
        bool fits = true;
        switch (in.mode) {
            case TrackMode::Tunnel: fits = f.z >= kLowestCutting && double(f.z) <= g1; break;
            case TrackMode::Ground:
            case TrackMode::Elevated: fits = double(f.z) >= g1; break;
            case TrackMode::Embankment: break;
        }
        if (!fits) {
            out.stop = ProposalStop::Height;
            return out;
        }
    }

    // 6. The walk.
    auto py = [&](int64_t i) { return (gy0 + i * uy) * gs; };
    auto px = [&](int64_t i) { return (gx0 + i * ux) * gs; };
    // The strips F..P_i grow with i: when the longest one the walk can reach
    // (the target, or 1400 m) holds no station building, no step's strip does.
    bool buildingsNear = true;
    if (path == ProposalPath::Fast) {
        // The walk never passes the 1400 m reach: with step (0, 1) and gs 50, the last step
        // checked is min(target, 281).
        const int64_t stride = std::max(std::llabs(uy), std::llabs(ux)) * gs;
        const int64_t last = std::min(targetStep, kMaxReach / stride + 1);
        buildingsNear = stationBuildingUnder(land, f.y, f.x, py(last), px(last));
    }
    // Z is the height in 1/m dm, and z = Z/m is its truncated value in dm.
    int64_t i = 0, Z = int64_t(f.z) * m, stopAt = 0, stopZ = Z;
    ProposalStop why = ProposalStop::Empty;
    auto shortOf = [&](int64_t at, int64_t zPrev, ProposalStop s) {
        // A blocking point ends the walk one step before it, at the previous height; points that
        // accept the walk set stopAt = i directly.
        stopAt = at > 0 ? at - 1 : 0;
        stopZ = zPrev;
        why = s;
    };
    int64_t zPrev = Z;
    for (;; ++i) {
        const int64_t y = py(i), x = px(i), z = Z / m;
        const bool atTarget = i == targetStep;
        // 6.1 reach
        if (std::llabs(py(i + 1) - f.y) >= kMaxReach || std::llabs(px(i + 1) - f.x) >= kMaxReach) {
            stopAt = i, stopZ = Z, why = ProposalStop::Length;
            break;
        }
        // 6.2 ends of track at the point
        const auto ends = rail.endsAt(z, y, x);
        if (!ends.empty()) {
            bool platform = false;
            for (const auto& e : ends) platform = platform || e.platform;
            // Three or more ends, or two where one has a platform, make a junction the new piece
            // may not reach.
            if (ends.size() >= 3 || (ends.size() == 2 && platform)) {
                shortOf(i, zPrev, ProposalStop::Junction);
                break;
            }
            bool stopped = false;
            for (const auto& e : ends) {
                const double off = VelJLib::diffAngle90(a, e.angle);
                if (off > kJoinAngle) {
                    shortOf(i, zPrev, ProposalStop::EndAngle);
                    stopped = true;
                    break;
                }
                // An exactly aligned end past F joins at the point.
                if (i > 0 && off == 0.0) {
                    stopAt = i, stopZ = Z, why = ProposalStop::Joined, stopped = true;
                    break;
                }
            }
            if (stopped) break;
            // Any other end within 30 degrees joins there; at F itself the walk continues.
            if (i > 0) {
                stopAt = i, stopZ = Z, why = ProposalStop::Joined;
                break;
            }
        }
        // 6.3 a switch where the line starts on or meets track
        if ((i == 0 && ends.empty()) || atTarget) {
            if (rail.anyOn(z, y, x)) {
                // The direction the new piece leaves this point in.
                const int64_t sy = i == 0 ? uy : -uy, sx = i == 0 ? ux : -ux;
                const double dir = VelJLib::getAngleYX360f(sy, sx);
                if (!rail.switchPossible(z, y, x, dir, y + 4 * sy, x + 4 * sx)) {
                    shortOf(i, zPrev, ProposalStop::NoSwitch);
                    break;
                }
            }
        }
        // 6.4 a piece running along the line through an intermediate point
        if (i > 0 && !atTarget && rail.runsAlong(z, y, x, uy, ux)) {
            shortOf(i, zPrev, ProposalStop::Crossing);
            break;
        }
        // 6.5 the cursor; a station building under the strip
        if (i > 0) {
            if (atTarget) {
                stopAt = i, stopZ = Z, why = ProposalStop::Target;
                break;
            }
            // On the Fast path this is skipped when the longest strip held no station building.
            if (buildingsNear && stationBuildingUnder(land, f.y, f.x, y, x)) {
                shortOf(i, zPrev, ProposalStop::StationBuilding);
                break;
            }
        }
        // 6.6 the next height against the ground there; it must stay 16-bit
        const int64_t zn = (Z + h) / m;
        const double gn = land.ground(py(i + 1), px(i + 1));
        // Heights must fit the 16-bit store. A tunnel must stay between kLowestCutting and the
        // ground, ground track within 1 dm of the terrain, and elevated track at most 1 dm below
        // it.
        bool bad = zn < -32767 || zn > 32767;
        switch (in.mode) {
            case TrackMode::Tunnel: bad = bad || zn < kLowestCutting || double(zn) > gn; break;
            case TrackMode::Ground: bad = bad || std::fabs(double(zn) - gn) > 1.0; break;
            case TrackMode::Elevated: bad = bad || double(zn + 1) < gn; break;
            case TrackMode::Embankment: break;
        }
        if (bad) {
            stopAt = i, stopZ = Z, why = ProposalStop::Height;
            break;
        }
        // 6.7 the map edge
        if (!insideGrid(gy0 + (i + 1) * uy, in.gy) || !insideGrid(gx0 + (i + 1) * ux, in.gx)) {
            stopAt = i, stopZ = Z, why = ProposalStop::MapEdge;
            break;
        }
        // The previous height is kept for shortOf, which stops one step back.
        zPrev = Z;
        Z += h;
    }

    // 7. The end point.
    out.stop = why;
    out.steps = stopAt;
    // With no steps, E stays F and both costs stay 0.
    if (stopAt == 0) return out;
    int64_t ez = stopZ / m;
    const int64_t ey = py(stopAt), ex = px(stopAt);
    if (in.mode == TrackMode::Elevated) {
        const double gr = land.ground(ey, ex);
        // Elevated track is raised to the truncated ground height when the end would be below it.
        if (double(ez) < gr) ez = int64_t(std::trunc(gr));
    }
    out.end = RailPoint{int32_t(ez), int32_t(ey), int32_t(ex)};

    // 8. Costs: the track, and the land the commit buys.
    out.trackCost = railCost(out.end.z - f.z, out.end.y - f.y, out.end.x - f.x, in.cls);
    if (in.mode == TrackMode::Tunnel) {
        out.parts = tunnelParts(land, f, out.end);
        for (const ProposalPart& p : out.parts) {
            if (p.type != 2) continue;
            // Only cutting parts buy land; neighbouring parts can share meshes, hence the
            // duplicate check.
            for (const MeshYX& q : useMeshRailBuy(land, p.a.y, p.a.x, p.b.y, p.b.x, -1))
                if (std::find(out.meshes.begin(), out.meshes.end(), q) == out.meshes.end()) out.meshes.push_back(q);
        }
    } else {
        out.meshes = useMeshRailBuy(land, f.y, f.x, out.end.y, out.end.x, 19);
    }
    out.landCost = land.landPrice(out.meshes);
    return out;
}

}  // namespace tetsuro
