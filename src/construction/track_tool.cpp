/*
 * Turns track requests into proposals, lays them as rail pieces, and settles the land, terrain,
 * trains and fund around each change. A request becomes a ProposalInput whose key is looked up in
 * the proposal cache before a fresh walk reads live rail and land. construct checks the whole
 * proposal, then lays one piece or a run of tunnel parts, buys the land, books the track cost and
 * remembers the end. Removal records each chosen piece by its end points, takes its trains off,
 * splits and removes it, then returns unneeded track land to company land. Class changes price
 * every differing piece before setting any.
 */
#include "construction/track_tool.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>

#include "city/finance.h"
#include "construction/live_queries.h"
#include "land/land_controller.h"
#include "map/land_codes.h"
#include "map/map.h"
#include "map/map_controller.h"
#include "rail/heisoku.h"
#include "rail/rail_commands.h"
#include "rail/rail_geometry.h"
#include "rail/rail_hooks.h"
#include "rail/rail_search.h"
#include "rail/rail_store.h"
#include "rail/rail_topology.h"
#include "rail/reconcile.h"
#include "support/j_string.h"
#include "support/shift_jis.h"
#include "trains/train_placement.h"
#include "trains/train_sections.h"
#include "trains/train_store.h"

namespace tetsuro {

namespace {

// Integer division rounded toward negative infinity, where C++ truncates toward zero: floorDiv(-1,
// 2) gives 0 - 1 = -1, while floorDiv(-4, 2) stays -2 because the remainder is 0. This puts
// negative plan coordinates in the mesh or vertex on their lower side. b must not be 0.
int64_t floorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0); }

// The meshes a remaining piece keeps as track land: its purchase footprint.
std::vector<MeshYX> footprint(int32_t n) {
    const int typ = Rail::m_typ[size_t(n)];
    // Type 3 pieces keep no land. Type 2 pieces are measured with -1, and every other type with
    // 19, the reach that revertLand pads its search for.
    if (typ == 3) return {};
    const RailPoint s = Rail::startPoint(n), e = Rail::endPoint(n);
    return Sub::getUseMeshRail(s.y, s.x, e.y, e.x, typ == 2 ? -1 : 19);
}

}  // namespace

int32_t TrackTool::trackHeightAt(int64_t y, int64_t x) {
    const auto on = Rail::getAll_RYX(y, x);
    if (on.empty()) return -1;
    const int32_t z = Rail::getZ(on[0], y, x);
    // A piece at height 0 gives way to the second piece through the point: heights 0 and 12 give
    // 12, while 8 and 12 give 8.
    if (z == 0 && on.size() > 1) return Rail::getZ(on[1], y, x);
    return z;
}

int32_t TrackTool::pointHeight(int64_t y, int64_t x) {
    const int32_t z = trackHeightAt(y, x);
    if (z >= 0) return z;
    // The ground lookup takes 32-bit coordinates, so negative or wider points count as 0 rather
    // than being narrowed.
    if (y < 0 || x < 0 || y > INT32_MAX || x > INT32_MAX) return 0;
    const double g = Map::getZ_RYX(int32_t(y), int32_t(x));
    // Heights truncate toward zero: 12.7 gives 12 and -0.5 gives 0.
    return g == Map::kOutsideZ ? 0 : int32_t(std::trunc(g));
}

ProposalInput TrackTool::input(const TrackRequest& r) const {
    ProposalInput in;
    in.from = r.from;
    in.cy = r.cy, in.cx = r.cx, in.cz = r.cz;
    in.mode = r.mode;
    // Two Ground requests that differ only in gradient build the same input, so they share a
    // cached proposal.
    in.gradient = r.mode == TrackMode::Ground ? 0 : r.gradient;
    in.cls = r.cls;
    // The map's mesh size and grid values are part of the input, so the key differs once they
    // change.
    in.gs = Map::m_gs, in.ms = Map::m_ms;
    in.gy = Map::m_gy, in.gx = Map::m_gx;
    return in;
}

TrackProposal TrackTool::propose(const TrackRequest& r) const { return proposeRef(r); }

const TrackProposal& TrackTool::proposeRef(const TrackRequest& r) const {
    // On a miss, the walk reads key.in, the same input the key was built from.
    const ProposalKey key = ProposalKey::of(input(r));
    if (const TrackProposal* hit = m_cache.find(key)) return *hit;
    m_cache.store(key, walk(key.in));
    return m_cache.value();
}

TrackProposal TrackTool::proposeUncached(const TrackRequest& r) const { return walk(input(r)); }

TrackProposal TrackTool::walk(const ProposalInput& in) const {
    // Query views are built afresh for each walk, so it reads rail and land as they are at the
    // call.
    const LiveRailQuery live;
    const CorridorRailQuery rail(live, in);
    const LiveLandQuery land(m_land);
    return proposeTrack(in, rail, land);
}

bool TrackTool::construct(const TrackRequest& r, TrackProposal& built, J_String& message) {
    // built is filled before any check, so a refused call still hands back the proposal it
    // refused.
    built = propose(r);
    const TrackProposal& p = built;
    const RailPoint f = r.from, e = p.end;
    if (p.empty()) {
        message = SJ(u8"線路を敷けません");
        return false;
    }
    if (!m_finance.canAfford(p.cost())) {
        message = SJ(u8"資金が足りません");
        return false;
    }
    // Everything the rail core must accept is checked before anything
    // changes, so that a refusal leaves the world as it was.
    if (r.mode == TrackMode::Tunnel) {
        // A tunnel adds one piece per part, so the capacity test counts every part. Each part is
        // also validated at its own ends before the first is laid.
        if (!Heisoku::canAdd(int32_t(p.parts.size()))) {
            message = SJ(u8"線路を敷けません");
            return false;
        }
        for (const ProposalPart& q : p.parts)
            if (!Rail::isValidNewPiece(q.type, r.cls, q.a.z, q.a.y, q.a.x, q.b.z, q.b.y, q.b.x)) {
                message = SJ(u8"線路を敷けません");
                return false;
            }
        // buildTunnel stops at the first part that fails to lay. Parts laid before it stay, with
        // their land bought and their track charged, and it returns true only when every part was
        // laid.
        if (!buildTunnel(p, r.cls)) {
            message = SJ(u8"線路を敷けません");
            return false;
        }
    } else {
        const int typ = trackModeType(r.mode);
        // Other modes lay a single piece straight from the request's start to the proposal's end.
        if (!Heisoku::canAdd(1) || !Rail::isValidNewPiece(typ, r.cls, f.z, f.y, f.x, e.z, e.y, e.x)) {
            message = SJ(u8"線路を敷けません");
            return false;
        }
        const auto flat = flatMeshes(p.meshes);
        if (r.mode == TrackMode::Embankment) {
            // The land is bought at the price shown, before reshaping turns
            // paddy beside the line into grass.
            m_land.buyTochi(flat, false);
            // The reshaping follows the full displacement from f to e, height included.
            constructMorido(f.z, f.y, f.x, int64_t(e.z) - f.z, int64_t(e.y) - f.y, int64_t(e.x) - f.x);
        }
        if (RailCommands::layPiece(typ, r.cls, f, e) < 0) {
            // Not reached after the checks above; charge nothing that was not built.
            message = SJ(u8"線路を敷けません");
            return false;
        }
        // Other modes buy after the lay, so a failed lay buys nothing.
        if (r.mode != TrackMode::Embankment) m_land.buyTochi(flat, false);
        // Only the track share is booked here; the land was paid through buyTochi.
        m_finance.buyAssets(AssetBook::Track, p.trackCost);
    }
    m_last = e;
    m_hasLast = true;
    railHooks().drop3DCache();
    return true;
}

bool TrackTool::buildTunnel(const TrackProposal& p, int32_t cls) {
    RailPoint reached = p.parts.empty() ? p.end : p.parts.front().a;
    // f stays at the start while reached follows the last part laid, so the charge below covers
    // only the distance actually built.
    const RailPoint f = reached;
    std::vector<MeshYX> buy;
    std::vector<const ProposalPart*> mouths;
    size_t built = 0;
    for (size_t k = 0; k < p.parts.size(); ++k) {
        const ProposalPart& q = p.parts[k];
        if (RailCommands::layPiece(q.type, cls, q.a, q.b) < 0) break;
        ++built;
        reached = q.b;
        if (k > 0) {
            const ProposalPart& prev = p.parts[k - 1];
            // A mouth is wherever type 2 meets type 3, in either order; the type 3 part of the
            // pair is recorded in both cases.
            if (q.type == 2 && prev.type == 3) mouths.push_back(&prev);
            if (q.type == 3 && prev.type == 2) mouths.push_back(&q);
        }
    }
    if (built == 0) return false;
    // After a partial lay, the land is recomputed from the laid type 2 parts only, each mesh once.
    if (built == p.parts.size()) {
        buy = p.meshes;
    } else {
        const LiveLandQuery land(m_land);
        for (size_t k = 0; k < built; ++k)
            if (p.parts[k].type == 2)
                for (const MeshYX& m : useMeshRailBuy(land, p.parts[k].a.y, p.parts[k].a.x, p.parts[k].b.y,
                                                      p.parts[k].b.x, -1))
                    if (std::find(buy.begin(), buy.end(), m) == buy.end()) buy.push_back(m);
    }
    m_land.buyTochi(flatMeshes(buy), true);
    for (const ProposalPart* q : mouths) setMouth(*q);
    // The land is paid by the purchase; the track book takes the track only.
    m_finance.buyAssets(AssetBook::Track,
                        railCost(int64_t(reached.z) - f.z, int64_t(reached.y) - f.y, int64_t(reached.x) - f.x, cls));
    return built == p.parts.size();
}

void TrackTool::setMouth(const ProposalPart& part) {
    // The mesh size is floored at 1 so the divisions below cannot divide by zero.
    const int64_t ms = std::max<int32_t>(1, Map::m_ms);
    // sy and sx are twice the midpoint. The floors on either side give the plan points around it:
    // a.y 10 and b.y 20 give 14 and 15, while 10 and 21 give 15 only.
    const int64_t sy = int64_t(part.a.y) + part.b.y, sx = int64_t(part.a.x) + part.b.x;
    std::vector<MeshYX> meshes;
    for (int64_t y : {floorDiv(sy - 1, 2), floorDiv(sy, 2)})
        for (int64_t x : {floorDiv(sx - 1, 2), floorDiv(sx, 2)}) {
            // Up to four distinct meshes result, more than one only at a mesh edge: with ms 10,
            // points 19 and 20 fall in meshes 1 and 2.
            const MeshYX m{int32_t(floorDiv(y, ms)), int32_t(floorDiv(x, ms))};
            if (std::find(meshes.begin(), meshes.end(), m) == meshes.end()) meshes.push_back(m);
        }
    for (const MeshYX& m : meshes) {
        const int32_t c = Map::getTyp(m.my, m.mx);
        // Roads, station buildings, platforms, yards, sea and water stay;
        // houses and offices go with their records.
        if (c < 0 || LandCodes::isRoad(c) || c == LAND_STATION_BUILDING || c == LAND_PLATFORM || c == LAND_YARD ||
            c == LAND_SEA || c == LAND_RIVER)
            continue;
        m_map.setMapTyp(m.my, m.mx, LAND_TUNNEL_MOUTH);
    }
}

// ---- terrain -------------------------------------------------------------------------------

void TrackTool::changeSeaLevel(int64_t z, int64_t y, int64_t x) {
    const int64_t ms = std::max<int32_t>(1, Map::m_ms);
    const int32_t v = int32_t(std::clamp<int64_t>(z, -32767, 32767));
    // Vertices run from the one at or below y while below y + 100: with ms 40 and y 50, rows 40,
    // 80 and 120 are set, but 160 is not.
    for (int64_t sy = floorDiv(y, ms); sy * ms < y + 100; ++sy)
        for (int64_t sx = floorDiv(x, ms); sx * ms < x + 100; ++sx) {
            if (sy < 0 || sx < 0 || !Map::isSYX(int32_t(sy), int32_t(sx))) continue;
            Map::setSLv(int32_t(sy), int32_t(sx), v);
            // The four meshes sharing the vertex on its lower side are rechecked. Paddy left
            // uneven becomes grass, and every mesh's ground ID is cleared.
            for (int64_t my = sy - 1; my <= sy; ++my)
                for (int64_t mx = sx - 1; mx <= sx; ++mx) {
                    if (!Map::isMYX(int32_t(my), int32_t(mx))) continue;
                    if (Map::getTyp(int32_t(my), int32_t(mx)) == LAND_PADDY &&
                        !Map::isHorizontal(int32_t(my), int32_t(mx)))
                        m_map.setMapTyp(int32_t(my), int32_t(mx), LAND_GRASS);
                    m_map.clearGroundID_myx(int32_t(my), int32_t(mx));
                }
        }
}

void TrackTool::constructMorido(int64_t fz, int64_t fy, int64_t fx, int64_t vz, int64_t vy, int64_t vx) {
    // L is the larger plan component; a purely vertical vector reshapes nothing.
    const int64_t L = std::max(std::llabs(vy), std::llabs(vx));
    if (L == 0) return;
    const int64_t ms = std::max<int32_t>(1, Map::m_ms);
    // About 24 dm to the side; lines shorter than that scale the offset
    // instead of dividing by zero.
    const int64_t oy = L >= 24 ? vx / (L / 24) : vx * 24 / L;
    const int64_t ox = L >= 24 ? -vy / (L / 24) : -vy * 24 / L;
    for (int side : {1, -1}) {
        // INT64_MIN makes the first sample of each side always reshape.
        int64_t pmy = INT64_MIN, pmx = INT64_MIN;
        const int64_t last = L / ms;
        // Samples are one mesh apart, with height interpolated linearly. Terrain changes when a
        // sample enters a new mesh, and at the last sample, which lies within one mesh of the end.
        for (int64_t i = 0; i <= last; ++i) {
            const int64_t y = fy + vy * i * ms / L + side * oy, x = fx + vx * i * ms / L + side * ox;
            const int64_t z = fz + vz * i * ms / L;
            const int64_t my = floorDiv(y, ms), mx = floorDiv(x, ms);
            if (my != pmy || mx != pmx || i == last) changeSeaLevel(z, y, x);
            pmy = my, pmx = mx;
        }
    }
}

// ---- selections ------------------------------------------------------------------------------

namespace {
std::vector<int32_t> sortedUnique(std::vector<int32_t> v) {
    // Entries are reduced to their piece index first, so references with the same index collapse
    // into one.
    for (int32_t& r : v) r = RailRef::index(r);
    std::sort(v.begin(), v.end());
    v.erase(std::unique(v.begin(), v.end()), v.end());
    return v;
}
}  // namespace

std::vector<int32_t> TrackTool::piecesAt(int64_t y, int64_t x, int be) { return sortedUnique(Rail::getAllR(y, x, be)); }

std::vector<int32_t> TrackTool::piecesThroughMeshes(int32_t my0, int32_t mx0, int32_t my1, int32_t mx1, int be) {
    // Corners may come in either order; the rectangle is clamped to the map's mesh range.
    const int32_t y0 = std::max(0, std::min(my0, my1)), y1 = std::min<int32_t>(Map::m_my - 1, std::max(my0, my1));
    const int32_t x0 = std::max(0, std::min(mx0, mx1)), x1 = std::min<int32_t>(Map::m_mx - 1, std::max(mx0, mx1));
    // The order of a mesh-by-mesh scan of getAllM, each piece once.
    return Rail::getAllM_Region(y0, x0, y1, x1, be);
}

std::vector<int32_t> TrackTool::piecesTouching(int64_t fy, int64_t fx, int64_t ty, int64_t tx, int be) {
    return sortedUnique(Rail::getAllR(fy, fx, ty, tx, be));
}

int64_t TrackTool::rangePreviewCost(int32_t my0, int32_t mx0, int32_t my1, int32_t mx1) {
    // Meshes off the map are no track land: count row by row over the
    // rectangle's part on the map.
    const int32_t y0 = std::max(0, std::min(my0, my1)), y1 = std::min<int32_t>(Map::m_my - 1, std::max(my0, my1));
    const int32_t x0 = std::max(0, std::min(mx0, mx1)), x1 = std::min<int32_t>(Map::m_mx - 1, std::max(mx0, mx1));
    if (y0 > y1 || x0 > x1) return 0;
    int64_t n = 0;
    for (int32_t my = y0; my <= y1; ++my) {
        // Each row's codes are contiguous from meshIndex(my, 0), so x0..x1 is counted in one pass:
        // three track meshes cost 3 * 20 = 60.
        const int8_t* row = Map::m_aTyp.data() + Map::meshIndex(my, 0);
        n += std::count(row + x0, row + x1 + 1, int8_t(LAND_TRACK));
    }
    return n * kRemovalCost;
}

// ---- removal ---------------------------------------------------------------------------------

std::vector<int32_t> TrackTool::removeRail(const std::vector<int32_t>& pieces,
                                           const std::function<void(int32_t)>& takenOff) {
    // Later steps find each piece again by its ends, not by its number.
    struct Chosen {
        int32_t n;
        RailPoint s, e;
    };
    std::vector<Chosen> chosen;
    std::vector<MeshYX> under;
    for (int32_t n : pieces) {
        if (!Rail::isValid(n)) continue;
        chosen.push_back(Chosen{n, Rail::startPoint(n), Rail::endPoint(n)});
        // Meshes under all chosen pieces are gathered once each, so revertLand can recheck them
        // after every removal.
        for (const MeshYX& m : Sub::getUseMeshRail(chosen.back().s.y, chosen.back().s.x, chosen.back().e.y,
                                                   chosen.back().e.x, 19))
            if (std::find(under.begin(), under.end(), m) == under.end()) under.push_back(m);
    }
    // Trains on the pieces leave the track with their riders first.
    for (const Chosen& c : chosen)
        for (int32_t ti : Train::placedOn(c.n))
            if (Train::isPlaced(ti)) {
                // takenOff sees each train while it is still placed; an empty callback is skipped.
                if (takenOff) takenOff(ti);
                Train::setNonPlacement(ti);
            }
    std::vector<int32_t> removed;
    for (const Chosen& c : chosen) {
        // An earlier removal may have merged this piece with its neighbour:
        // split it back at its own ends so that only the chosen stretch goes.
        int32_t n = Rail::searchIndex(c.s.z, c.s.y, c.s.x, c.e.z, c.e.y, c.e.x);
        if (n < 0) continue;
        if (!Rail::isStartEnd(n, c.s.z, c.s.y, c.s.x)) Rail::division(n, c.s.z, c.s.y, c.s.x);
        // A split may renumber the piece, so it is searched again by its ends before each next
        // step.
        n = Rail::searchIndex(c.s.z, c.s.y, c.s.x, c.e.z, c.e.y, c.e.x);
        if (n >= 0 && !Rail::isStartEnd(n, c.e.z, c.e.y, c.e.x)) Rail::division(n, c.e.z, c.e.y, c.e.x);
        n = Rail::searchIndex(c.s.z, c.s.y, c.s.x, c.e.z, c.e.y, c.e.x);
        // A piece that cannot be found, or that Heisoku refuses, is skipped and not charged.
        // removed lists the numbers the caller passed in.
        if (n < 0 || !Heisoku::removeRail(n)) continue;
        removed.push_back(c.n);
    }
    // Land is rechecked only after all removals, so a mesh under two removed pieces is released
    // once both are gone.
    revertLand(under);
    if (!removed.empty()) m_finance.addFund(-kRemovalCost * int64_t(removed.size()));
    Train::renewHeisoku();
    railHooks().drop3DCache();
    return removed;
}

void TrackTool::revertLand(const std::vector<MeshYX>& meshes) {
    const int64_t ms = std::max<int32_t>(1, Map::m_ms);
    for (const MeshYX& m : meshes) {
        const int32_t c = Map::getTyp(m.my, m.mx);
        if (c != LAND_TRACK && c != LAND_DUG_TRACK) continue;
        // Pieces whose footprint may reach the mesh pass within 19 dm of it.
        const int64_t pad = 40;
        // The mesh's rectangle, widened by 40 on each side, is searched at both be values. Any
        // piece whose footprint contains the mesh keeps it as track land.
        const int64_t fy = m.my * ms - pad, fx = m.mx * ms - pad, ty = (m.my + 1) * ms + pad,
                      tx = (m.mx + 1) * ms + pad;
        bool kept = false;
        for (int be = 0; be <= 1 && !kept; ++be)
            for (int32_t n : sortedUnique(Rail::getAllR(fy, fx, ty, tx, be))) {
                const auto fp = footprint(n);
                if (std::find(fp.begin(), fp.end(), m) != fp.end()) {
                    kept = true;
                    break;
                }
            }
        if (!kept) m_map.setMapTyp(m.my, m.mx, LAND_OWNED);
    }
}

// ---- class --------------------------------------------------------------------------------

int64_t TrackTool::changeCost(const std::vector<int32_t>& pieces, int32_t cls) {
    int64_t sum = 0;
    for (int32_t n : pieces)
        if (Rail::isValid(n) && Rail::getSpd(n) != cls) sum += int64_t(Rail::length_cm(n)) * cls * cls / 100;
    return sum;
}

std::vector<int32_t> TrackTool::changeRail(const std::vector<int32_t>& pieces, int32_t cls) {
    std::vector<int32_t> changed;
    // The cost is taken before any class is set, since afterwards changed pieces would already
    // match cls and price at 0.
    const int64_t cost = changeCost(pieces, cls);
    for (int32_t n : pieces)
        if (Rail::isValid(n) && Rail::getSpd(n) != cls && Rail::setSpd(n, cls)) changed.push_back(n);
    if (cost > 0) m_finance.buyAssets(AssetBook::Track, cost);
    railHooks().drop3DCache();
    return changed;
}

}  // namespace tetsuro
