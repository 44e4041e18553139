/*
 * Keeps the static terrain grid, the city blocks, the game's slots and the hooks in step. Sizing
 * allocates Block and Map together and falls back to an empty 0 x 0 map when either fails. Each
 * land-type write takes the old code's house and office points off its block, stores the new code,
 * adds the new code's points back, then tells the hooks. Block land-value words feed the land
 * asset book through their price. The view half rebuilds a MapView from the slots on each call,
 * zooms while keeping the track point fixed on screen, and derives the patch range to draw.
 */
#include "map/map_controller.h"

#include <algorithm>
#include <array>
#include <vector>

#include "game/canvas_text.h"
#include "game/slot_validator.h"
#include "map/block.h"
#include "map/land_price.h"
#include "map/map.h"
#include "map/map_hooks.h"
#include "support/int_math.h"
#include "support/sub.h"

namespace tetsuro {

namespace {

// Meshes per block side are 800 / ms, at least 1: a 10 m mesh (ms 100) gives 8. ceilDiv then turns
// the mesh count into a block count.
int32_t blocksPerSide(int32_t meshes, int32_t ms) {
    const int32_t bms = std::max(1, 800 / std::max(ms, 1));
    return ceilDiv(meshes, bms);
}

}  // namespace

// Clamped to at least 1, so the divisions by the mesh size below never divide by zero.
int32_t MapController::meshSize() const { return std::max<int32_t>(m_c.slots.m_swa[SWA_MESH_SIZE], 1); }

// Only the low three bits of the view mode count; values 0 and 1 are the 2D views.
bool MapController::is3DMode() const { return (m_c.slots.m_sba[SBA_VIEW_MODE] & 7) > 1; }

// ---- sizes -------------------------------------------------------------------------

void MapController::dropMap() {
    auto& swa = m_c.slots.m_swa;
    // Blocks are emptied first, so no block outlives a map that has no meshes.
    Block::reset();
    (void)Map::init(0, 0, meshSize(), std::max<int32_t>(swa[SWA_GRID], 1));
    m_c.setMapSize(0, 0);
    mapHooks().initRoadCross();
    mapHooks().initCrossing();
}

// Sides outside 0..kMaxSide are refused before anything changes.
bool MapController::setMapSize(int32_t my, int32_t mx) {
    if (my < 0 || mx < 0 || my > Map::kMaxSide || mx > Map::kMaxSide) return false;
    const int32_t ms = meshSize();
    const int32_t gs = std::max<int32_t>(m_c.slots.m_swa[SWA_GRID], 1);
    // The slots are written before the allocation; on failure dropMap writes them back to 0 x 0.
    m_c.setMapSize(my, mx);  // the slots and Sub
    mapHooks().initRoadCross();
    // Block is allocated first, and Map::init is not reached when Block fails. Either failure ends
    // in the empty map, never in a half-sized one.
    if (!Block::init(blocksPerSide(my, ms), blocksPerSide(mx, ms)) || !Map::init(my, mx, ms, gs)) {
        dropMap();
        return false;
    }
    // The crossing table is rebuilt only after the grid has its new size.
    mapHooks().initCrossing();
    return true;
}

bool MapController::startGameMap(int32_t my, int32_t mx) {
    if (setMapSize(my, mx)) return true;
    // Any refusal, including a side out of range, sends the player back to the title with the
    // out-of-memory message.
    m_c.view->returnToTitle(kOutOfMemoryMessage);
    return false;
}

bool MapController::setMeshSize(int32_t ms) {
    if (!isLegalMeshSize(ms)) return false;
    // init_gs must run after this, because this call may have lowered the stored grid size.
    m_c.setMeshSize(ms);  // stores it, clamps the grid, re-runs Sub::init
    Map::init_gs(m_c.slots.m_swa[SWA_GRID]);
    mapHooks().meshSizeChanged(ms);
    return true;
}

bool MapController::setGridSize(int32_t gs) {
    if (!isLegalGrid(gs)) return false;
    auto& swa = m_c.slots.m_swa;
    // The grid never exceeds the mesh: gs 200 with ms 100 stores 100.
    swa[SWA_GRID] = int16_t(std::min(gs, meshSize()));
    Map::init_gs(swa[SWA_GRID]);
    return true;
}

bool MapController::extendMap(int32_t dy, int32_t dx) {
    if (dy < 0 || dx < 0) return false;
    // The sums are taken in 64 bits so that two large sides cannot overflow before the kMaxSide
    // check.
    const int64_t ny = int64_t(Map::m_my) + dy, nx = int64_t(Map::m_mx) + dx;
    if (ny > Map::kMaxSide || nx > Map::kMaxSide) return false;
    // Everything that can fail is allocated before anything changes.
    Block::Grown grown;
    // prepareGrow only allocates into grown; when Map::extend then fails, grown is never committed
    // and the blocks keep their old layout.
    if (!Block::prepareGrow(blocksPerSide(int32_t(ny), Map::m_ms), blocksPerSide(int32_t(nx), Map::m_ms), grown))
        return false;
    if (!Map::extend(dy, dx)) return false;
    Block::commitGrow(grown);
    auto& swa = m_c.slots.m_swa;
    swa[SWA_MAP_MY] = int16_t(Map::m_my);
    swa[SWA_MAP_MX] = int16_t(Map::m_mx);
    // Sub is re-run with the new size and the time scale clamped to 1..6.
    Sub::init(Map::m_my, Map::m_mx, meshSize(), std::clamp<int>(m_c.slots.m_sba[SBA_TIME_SCALE], 1, 6));
    // The block count per side may have changed, so every block's points are summed again.
    Block::recomputePoints();
    mapHooks().initRoadCross();
    // Patch numbers depend on the patch columns.
    clearGroundIDAll();
    mapHooks().deleteObjectAll();
    return true;
}

// ---- land types -------------------------------------------------------------------------

int32_t MapController::getMapTyp(int32_t my, int32_t mx) const { return Map::getTyp(my, mx); }

// A sign of -1 removes the code's points from the block and +1 adds them; codes worth no points
// and blocks off the grid are left alone.
void MapController::addBlockP(int32_t by, int32_t bx, int32_t t, int32_t sign) {
    const int32_t n = Block::getNumber(by, bx);
    if (n < 0) return;
    if (const int32_t hp = LandCodes::housePoints(t)) Block::addHP(n, sign * hp);
    if (const int32_t op = LandCodes::officePoints(t)) Block::addOP(n, sign * op);
}

void MapController::setMapTyp(int32_t my, int32_t mx, int32_t t) {
    if (!Map::isMYX(my, mx)) return;
    const int32_t by = my / Map::m_bms, bx = mx / Map::m_bms;
    // The old code is read first so that its points can come off before the write.
    const int32_t old = Map::getTyp(my, mx);
    addBlockP(by, bx, old, -1);
    Map::setTyp(my, mx, t);
    // The code is read back rather than taken from t, because setTyp stores it as a byte; the
    // points and the hooks then match what is stored.
    addBlockP(by, bx, Map::getTyp(my, mx), 1);
    mapHooks().deleteObject_myx(my, mx);
    mapHooks().landTypeChanged(my, mx, old, Map::getTyp(my, mx));
}

void MapController::setMapTyp(int32_t my, int32_t mx, int32_t t, bool tanbo) {
    // Runs before the write, so paddy elsewhere in the mesh's 2 x 2 group turns to grass first.
    if (tanbo) checkTanbo(my, mx);
    setMapTyp(my, mx, t);
}

void MapController::setMapTyp(std::span<const int32_t> list, int32_t t, bool tanbo) {
    // Pairs (my, mx) are read in order; an odd last value is ignored.
    for (std::size_t i = 0; i + 1 < list.size(); i += 2) setMapTyp(list[i], list[i + 1], t, tanbo);
}

// Only meshes whose code equals f become t. The rectangle is clipped to the map first: my -2 with
// h 5 covers rows 0 to 2.
void MapController::setMapTyp(int32_t my, int32_t mx, int32_t h, int32_t w, int32_t t, int32_t f) {
    const int32_t y0 = std::max(my, 0), x0 = std::max(mx, 0);
    const int32_t y1 = int32_t(std::min<int64_t>(int64_t(my) + h, Map::m_my));
    const int32_t x1 = int32_t(std::min<int64_t>(int64_t(mx) + w, Map::m_mx));
    if (y0 >= y1 || x0 >= x1) return;
    bool changed = false;
    for (int32_t y = y0; y < y1; ++y) {
        int8_t* row = Map::m_aTyp.data() + Map::meshIndex(y, 0);
        for (int32_t x = x0; x < x1; ++x) {
            if (row[x] != f) continue;
            addBlockP(y / Map::m_bms, x / Map::m_bms, f, -1);
            row[x] = int8_t(t);
            Map::typChanged();
            addBlockP(y / Map::m_bms, x / Map::m_bms, row[x], 1);
            changed = true;
            mapHooks().landTypeChanged(y, x, f, row[x]);
        }
    }
    // One object deletion covers the whole clipped rectangle, and only when at least one mesh
    // changed.
    if (changed) mapHooks().deleteObjectRect(y0, x0, y1 - y0, x1 - x0);
}

// The hooks are told about each changed mesh before the fill, while the old codes can still be
// read. Block points are then rebuilt from scratch rather than mesh by mesh.
void MapController::setMapTypAll(int32_t t) {
    const int8_t code = int8_t(t);
    for (int32_t y = 0; y < Map::m_my; ++y) {
        const int8_t* row = Map::m_aTyp.data() + Map::meshIndex(y, 0);
        for (int32_t x = 0; x < Map::m_mx; ++x)
            if (row[x] != code) mapHooks().landTypeChanged(y, x, row[x], code);
    }
    std::fill(Map::m_aTyp.begin(), Map::m_aTyp.end(), code);
    Map::typChanged();
    Block::recomputePoints();
    mapHooks().deleteObjectAll();
}

// Acts only when the mesh itself is paddy. It then turns every paddy mesh of the 2 x 2 group
// aligned on even indices to grass: mesh (5, 6) covers rows 4..5 and columns 6..7. Each write goes
// through setMapTyp, so block points and hooks follow.
void MapController::checkTanbo(int32_t my, int32_t mx) {
    if (Map::getTyp(my, mx) != LAND_PADDY) return;
    const int32_t y0 = my - my % 2, x0 = mx - mx % 2;
    for (int32_t y = y0; y < y0 + 2; ++y)
        for (int32_t x = x0; x < x0 + 2; ++x)
            if (Map::getTyp(y, x) == LAND_PADDY) setMapTyp(y, x, LAND_GRASS);
}

int64_t MapController::checkTypSea() {
    // The meshes that go under water, to be told after the check.
    std::vector<std::array<int32_t, 3>> drowned;
    // This test repeats the one in Map::checkTypSea but leaves out meshes that are already sea.
    // Running it first keeps each drowned mesh's old code for the hooks.
    for (int32_t y = 0; y < Map::m_my; ++y)
        for (int32_t x = 0; x < Map::m_mx; ++x) {
            const int32_t c = Map::getTyp(y, x);
            if (c != LAND_SEA && Map::getZ(y, x) == Map::kNoLand && Map::getZ(y, x + 1) == Map::kNoLand &&
                Map::getZ(y + 1, x) == Map::kNoLand && Map::getZ(y + 1, x + 1) == Map::kNoLand)
                drowned.push_back({y, x, c});
        }
    const int64_t changed = Map::checkTypSea();
    // The new code is read after the conversion, so the hooks receive old and new codes.
    for (const auto& d : drowned) mapHooks().landTypeChanged(d[0], d[1], d[2], Map::getTyp(d[0], d[1]));
    // Block points, ground patches and objects are reset only when some mesh actually changed.
    if (changed > 0) {
        Block::recomputePoints();
        clearGroundIDAll();
        mapHooks().deleteObjectAll();
    }
    return changed;
}

// ---- land value words ----------------------------------------------------------------------

int32_t MapController::getMapVal_byx(int32_t by, int32_t bx) const {
    return Block::getLandValue(Block::getNumber(by, bx));
}

int32_t MapController::getMapVal_myx(int32_t my, int32_t mx) const {
    // -1 off the map, the value the word callers below test for.
    if (!Map::isMYX(my, mx)) return -1;
    return getMapVal_byx(my / Map::m_bms, mx / Map::m_bms);
}

void MapController::setMapVal_byx(int32_t by, int32_t bx, int32_t v) {
    const int32_t n = Block::getNumber(by, bx);
    // A negative word is ignored, and a larger one is capped at kCounterMax.
    if (n < 0 || v < 0) return;
    v = std::min(v, Block::kCounterMax);
    const int32_t old = Block::getLandValue(n);
    const int64_t before = LandPrice::getLandValue(old), after = LandPrice::getLandValue(v);
    // The asset book moves only when the price changes, by the count of company meshes in the
    // block times the price difference.
    if (before != after) {
        const int32_t bms = Map::m_bms;
        // The block is clipped at the map edge: with bms 8 and m_my 30, block row 3 covers rows 24
        // to 29.
        const int32_t y1 = std::min(Map::m_my.get(), (by + 1) * bms), x1 = std::min(Map::m_mx.get(), (bx + 1) * bms);
        int64_t company = 0;
        for (int32_t y = by * bms; y < y1; ++y) {
            const int8_t* row = Map::m_aTyp.data() + Map::meshIndex(y, 0);
            for (int32_t x = bx * bms; x < x1; ++x) company += LandCodes::isCompanyLand(row[x]);
        }
        if (company > 0) {
            // Saturated prices times a block of meshes pass the int64 range.
            int64_t& book = m_c.slots.m_la[LA_ASSET_LAND];
            // The sum is taken in 128 bits and saturated back to 64.
            book = saturate<int64_t>(int128_t(book) + int128_t(company) * (int128_t(after) - before));
        }
    }
    Block::setLandValue(n, v);
}

void MapController::setMapVal_myx(int32_t my, int32_t mx, int32_t v) {
    if (Map::isMYX(my, mx)) setMapVal_byx(my / Map::m_bms, mx / Map::m_bms, v);
}

void MapController::addMapVal_byx(int32_t by, int32_t bx, int32_t v) {
    const int32_t w = getMapVal_byx(by, bx);
    // The sum is saturated to 32 bits; setMapVal_byx then caps it at kCounterMax and ignores a
    // negative result.
    if (w >= 0) setMapVal_byx(by, bx, saturate<int32_t>(int64_t(w) + v));
}

void MapController::addMapVal_myx(int32_t my, int32_t mx, int32_t v) {
    if (Map::isMYX(my, mx)) addMapVal_byx(my / Map::m_bms, mx / Map::m_bms, v);
}

void MapController::setMapValBit_byx(int32_t by, int32_t bx, int32_t v) {
    const int32_t w = getMapVal_byx(by, bx);
    // The OR is truncated to 16 bits before it is stored.
    if (w >= 0) setMapVal_byx(by, bx, int32_t(int16_t(w | v)));
}

void MapController::checkMapVal_byx(int32_t by, int32_t bx) {
    const int32_t w = getMapVal_byx(by, bx);
    // Only words with bit 0 set move.
    if (w < 0 || (w & 1) == 0) return;
    const int32_t step = m_c.slots.m_sba[SBA_TIME_SCALE];
    // The highest word cannot rise further; it settles like a lower one.
    const bool rise = getNeiMapValMax_byx(by, bx) > w + step && w < Block::kCounterMax;
    // Either way an odd word becomes even, so the block waits until a neighbour sets bit 0 again.
    // For example, w 5, step 2 and a neighbour at 8 (above 7) give 6.
    setMapVal_byx(by, bx, rise ? w + 1 : w - 1);
    static constexpr int32_t kStep[4][2] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}};
    // Each of the four neighbours gets bit 0 set; blocks off the grid are skipped because their
    // word is negative.
    for (const auto& s : kStep) setMapValBit_byx(by + s[0], bx + s[1], 1);
}

void MapController::checkMapVal_myx(int32_t my, int32_t mx) {
    if (Map::isMYX(my, mx)) checkMapVal_byx(my / Map::m_bms, mx / Map::m_bms);
}

void MapController::checkMapVal(int32_t n) {
    // Block numbers run row by row, m_iBX blocks to a row.
    if (Block::isValid(n) && Block::m_iBX > 0) checkMapVal_byx(n / Block::m_iBX, n % Block::m_iBX);
}

float MapController::getNeiMapValAvg_byx(int32_t by, int32_t bx) const {
    int32_t sum = 0, count = 0;
    for (const auto& s : {std::pair{0, 1}, std::pair{1, 0}, std::pair{0, -1}, std::pair{-1, 0}}) {
        const int32_t w = getMapVal_byx(by + s.first, bx + s.second);
        if (w < 0) continue;
        sum += w;
        ++count;
    }
    // Only neighbours on the grid count; with none the average is 0.
    return count ? float(sum) / float(count) : 0.0f;
}

int32_t MapController::getNeiMapValMax_byx(int32_t by, int32_t bx) const {
    // Starting at 0 keeps the -1 of neighbours off the grid out of the maximum.
    int32_t high = 0;
    for (const auto& s : {std::pair{0, 1}, std::pair{1, 0}, std::pair{0, -1}, std::pair{-1, 0}})
        high = std::max(high, getMapVal_byx(by + s.first, bx + s.second));
    return high;
}

int64_t MapController::getLandValue(int32_t word) { return LandPrice::getLandValue(word); }

int64_t MapController::getLandValue_byx(int32_t by, int32_t bx) const {
    return LandPrice::getLandValue(getMapVal_byx(by, bx));
}

int64_t MapController::getLandValue_myx(int32_t my, int32_t mx) const {
    return LandPrice::getLandValue(getMapVal_myx(my, mx));
}

// ---- 3D ground cache --------------------------------------------------------------------------

void MapController::clearGroundID(int32_t py8, int32_t px8) {
    // Patches are numbered row by row, m_pux to a row; patch coordinates out of range are ignored.
    if (uint32_t(py8) < uint32_t(Map::m_puy) && uint32_t(px8) < uint32_t(Map::m_pux))
        mapHooks().clearGroundID(py8 * Map::m_pux + px8);
}

void MapController::clearGroundID_myx(int32_t my, int32_t mx) {
    // A draw patch is 8 x 8 meshes.
    if (Map::isMYX(my, mx)) clearGroundID(my / 8, mx / 8);
}

void MapController::clearGroundID(std::span<const int32_t> meshList) {
    for (std::size_t i = 0; i + 1 < meshList.size(); i += 2) clearGroundID_myx(meshList[i], meshList[i + 1]);
}

void MapController::clearGroundIDAll() { mapHooks().clearGroundIDAll(); }

// ---- view conversions --------------------------------------------------------------------------

MapView MapController::view() const {
    const auto& s = m_c.slots;
    return MapView{m_c.view->clientHeight(), m_c.view->clientWidth(), m_iBlockSize, s.m_sdwa[SDWA_VIEW_Y], s.m_sdwa[SDWA_VIEW_X],
                   meshSize()};
}

int32_t MapController::getPYfromMY_AY() const { return view().getPYfromMY(m_c.slots.m_swa[SWA_CURSOR_MY]); }

int32_t MapController::getSXfromMX_AX() const { return view().getSXfromMX(m_c.slots.m_swa[SWA_CURSOR_MX]); }

double MapController::getBYfromPY(double y, double bitmapHeight) const {
    return view().getBYfromPY(y, bitmapHeight, Map::m_my);
}

double MapController::getBXfromSX(double x, double bitmapWidth) const {
    return view().getBXfromSX(x, bitmapWidth, Map::m_mx);
}

double MapController::getBHfromSH(double h, double bitmapHeight) const {
    return view().getBHfromSH(h, bitmapHeight, Map::m_my);
}

double MapController::getBWfromSW(double w, double bitmapWidth) const {
    return view().getBWfromSW(w, bitmapWidth, Map::m_mx);
}

GeoOrigin MapController::geoOrigin() const {
    const auto& s = m_c.slots;
    return GeoOrigin{s.m_sdwa[SDWA_GEO_LAT0], s.m_sdwa[SDWA_GEO_LON0]};
}

// ---- zoom and visible area ---------------------------------------------------------------------

bool MapController::renewBlockSize(int32_t a) {
    // Resizes arrive before any game exists.
    if (Map::m_my <= 0) return false;
    const int32_t h = m_c.view->clientHeight(), w = m_c.view->clientWidth();
    // The diagram is resized even when the block size stays the same.
    mapHooks().renewDiaSize(h, w);
    const int32_t l = std::min(w, h);
    if (l <= 0) return false;

    auto& slots = m_c.slots;
    // The scale step is saturated to 16 bits and kept at least 1; the 3D views also cap it at
    // kMaxScale3D.
    int32_t scale = std::max<int32_t>(saturate<int16_t>(int64_t(slots.m_swa[SWA_VIEW_SCALE]) + a), 1);
    if (is3DMode()) scale = std::min(scale, kMaxScale3D);
    slots.m_swa[SWA_VIEW_SCALE] = int16_t(scale);

    const int32_t ty = slots.m_sdwa[SDWA_TRACK_Y], tx = slots.m_sdwa[SDWA_TRACK_X];
    const MapView before = view();
    const int32_t oldBs = m_iBlockSize;
    const int32_t fit = std::max(1, l / Map::m_my.get());
    // The block is 80 % of the shorter side divided by the scale, but never below the size that
    // fits the map's rows. For example, l 800 and scale 4 give 160, and with 100 rows the fit is
    // 8.
    m_iBlockSize = std::max((l * 8 / scale) / 10, fit);
    const MapView after = view();

    // Keep the track cursor where it was on the screen.
    const int32_t ms = meshSize();
    auto& cy = slots.m_sdwa[SDWA_VIEW_Y];
    auto& cx = slots.m_sdwa[SDWA_VIEW_X];
    // The track point's shift on screen, converted to real units through ms / block size, moves
    // the view centre so that the point stays put.
    cy = saturate<int32_t>(int64_t(cy) +
                           int64_t(after.getSYfromRY(ty) - before.getSYfromRY(ty)) * ms / m_iBlockSize);
    cx = saturate<int32_t>(int64_t(cx) +
                           int64_t(after.getSXfromRX(tx) - before.getSXfromRX(tx)) * ms / m_iBlockSize);
    // The 3D centre is held in thousandths of a real unit.
    slots.m_la[LA_VIEW3D_Y] = int64_t(cy) * 1000;
    slots.m_la[LA_VIEW3D_X] = int64_t(cx) * 1000;

    if (a > 0) clearGroundIDAll();
    // True when the block size changed, when it is pinned at the fit size while zooming in, or
    // when a 3D view sits at the cap. zoom stops on true.
    return m_iBlockSize != oldBs || (m_iBlockSize == fit && a > 0) || (is3DMode() && scale == kMaxScale3D);
}

void MapController::zoom(int32_t a) {
    if (a == 0) return;
    if (is3DMode()) {
        renewBlockSize(a);
        return;
    }
    // In 2D the scale is stepped again until the block size moves, so steps lost to integer
    // division are passed over.
    while (!renewBlockSize(a)) {
        const int32_t scale = m_c.slots.m_swa[SWA_VIEW_SCALE];
        // Nothing more to gain: the smallest scale, or (out of a degenerate
        // window) the largest one.
        if ((a < 0 && scale <= 1) || (a > 0 && scale >= 32767)) break;
        if (Map::m_my.get() <= 0 || std::min(m_c.view->clientHeight(), m_c.view->clientWidth()) <= 0) break;
    }
}

bool MapController::setPutArea() {
    const int64_t h = m_c.view->clientHeight(), w = m_c.view->clientWidth();
    if (h <= 0 || w <= 0) return false;
    const auto& slots = m_c.slots;
    const int32_t mode = slots.m_sba[SBA_VIEW_MODE] & 7;
    const int64_t ms = meshSize();
    // The half-extent is the scale times 90 on the shorter side, stretched by the aspect ratio on
    // the longer. For example, scale 10 at 1600 x 900 gives 900 by 1600; with ms 100, n is 17.
    int64_t ry = int64_t(slots.m_swa[SWA_VIEW_SCALE]) * 90, rx = ry;
    if (w < h) ry = ry * h / w;
    else rx = rx * w / h;
    int64_t n = std::max(ry, rx) / ms + 1;
    // View mode 4 widens the range by half, and the 2D views narrow it by a quarter. The range is
    // never under 8 meshes.
    if (mode == 4) n = n * 3 / 2;
    else if (mode < 2) n = n * 3 / 4;
    n = std::max<int64_t>(n, 8);

    int64_t cy, cx;
    if (mode < 2) {
        cy = slots.m_sdwa[SDWA_VIEW_Y];
        cx = slots.m_sdwa[SDWA_VIEW_X];
    } else {
        cy = slots.m_la[LA_VIEW3D_Y] / 1000;
        cx = slots.m_la[LA_VIEW3D_X] / 1000;
    }
    mapHooks().setCYX(saturate<int32_t>(cy), saturate<int32_t>(cx));

    // The patch range is the centre mesh ± n meshes, in patches of 8.
    const PatchRange r{saturate<int32_t>((cy / ms - n) / 8), saturate<int32_t>((cx / ms - n) / 8),
                       saturate<int32_t>((cy / ms + n) / 8), saturate<int32_t>((cx / ms + n) / 8)};
    const bool changed = !(r == m_putArea);
    m_putArea = r;
    Map::m_rfy = saturate<int32_t>(int64_t(r.fy8) * 8 * ms);
    Map::m_rfx = saturate<int32_t>(int64_t(r.fx8) * 8 * ms);
    // The rectangle is inclusive: it ends on the last real unit of the last patch.
    Map::m_rty = saturate<int32_t>((int64_t(r.ty8) * 8 + 8) * ms - 1);
    Map::m_rtx = saturate<int32_t>((int64_t(r.tx8) * 8 + 8) * ms - 1);
    // The scope is n in patches, rounded up.
    mapHooks().setScope(saturate<int32_t>((n + 7) / 8));
    return changed;
}

bool MapController::renewPutArea() {
    // Nothing is rebuilt while the view is painting; the false result reports that.
    if (m_c.view->isPainting()) return false;
    mapHooks().renewPutList();
    return true;
}

}  // namespace tetsuro
