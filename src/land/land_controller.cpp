/*
 * Prices meshes and buildings, carries out the company's land and building deals through the map
 * controller and finance, and grows the city around stations. The constructBuilding functions
 * write the land code before adding the building record, and landTypeChanged removes the record
 * when a house or office code is overwritten. develop calls develop_main for each station and each
 * station building, and each call makes one house attempt and one office attempt; their offset,
 * grade and potential cost come from rnd, which uses the injected draws when they are set. The
 * block pickers return the building record of the first matching mesh found in a random visiting
 * order.
 */
#include "land/land_controller.h"

#include <algorithm>
#include <cmath>

#include "city/money_math.h"
#include "land/building.h"
#include "map/block.h"
#include "map/land_codes.h"
#include "map/land_price.h"
#include "map/map.h"
#include "support/sub.h"
#include "trains/platform_store.h"
#include "trains/station_building.h"
#include "trains/station_store.h"

namespace tetsuro {

namespace {

bool isBuilding(int32_t c) { return LandCodes::isHouse(c) || LandCodes::isOffice(c); }

// Grade 1 is the first code of each range, so LAND_HOUSE_FIRST + 2 gives grade 3; any other code
// gives 0.
int32_t gradeOf(int32_t c) {
    if (LandCodes::isHouse(c)) return c - (LAND_HOUSE_FIRST - 1);
    if (LandCodes::isOffice(c)) return c - (LAND_OFFICE_FIRST - 1);
    return 0;
}

bool isCompanyBuilding(int32_t my, int32_t mx) {
    const int32_t n = Building::searchIndex_myx(my, mx);
    // A record exists and its owner is not -1; owner 0 is the company.
    return n >= 0 && Building::m_owner[size_t(n)] >= 0;
}

// The four orthogonal neighbour offsets as (dy, dx).
constexpr int32_t kStep4[4][2] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}};

}  // namespace

// The clamp to 1..6 keeps 2048 / ts and the divisor 7 - ts in develop_main above zero.
int32_t LandController::timeScale() const { return std::clamp<int32_t>(m_c.slots.m_sba[SBA_TIME_SCALE], 1, 6); }

// ---- values ----------------------------------------------------------------------------

int64_t LandController::getConstructionCost(int32_t t) {
    const int32_t g = gradeOf(t);
    if (g <= 0) return -1;
    const int64_t k = g - 1;
    // Grade 1 (k = 0) costs 1 x 2 x 5000 = 10000; grade 3 (k = 2) costs 4 x 4 x 5000 = 80000.
    return (int64_t(1) << k) * (k + 2) * 5000;
}

int64_t LandController::getPrice(int32_t my, int32_t mx) const {
    if (!Map::isMYX(my, mx)) return 0;
    const int32_t c = Map::getTyp(my, mx);
    // Land the company already holds costs it nothing.
    if (LandCodes::isCompanyLand(c)) return 0;
    const int64_t v = m_map.getLandValue_myx(my, mx);
    switch (c) {
        case LAND_PADDY: return addMoney(v, 50);
        case LAND_FOREST: return addMoney(v, 100);
        default: break;
    }
    // A house or office adds its construction cost to the land value.
    if (isBuilding(c)) return addMoney(v, getConstructionCost(c));
    return v;
}

int64_t LandController::getBuyCost(std::span<const int32_t> list, bool /*hori*/) const {
    int64_t sum = 0;
    // Entries are (my, mx) pairs; a trailing odd entry is ignored, and hori does not change the
    // sum.
    for (size_t i = 0; i + 1 < list.size(); i += 2)
        if (!Map::isRoad(list[i], list[i + 1])) sum = addMoney(sum, getPrice(list[i], list[i + 1]));
    return sum;
}

int64_t LandController::getCostBuyGround(std::span<const int32_t> list) const {
    int64_t sum = 0;
    for (size_t i = 0; i + 1 < list.size(); i += 2) sum = addMoney(sum, getPrice(list[i], list[i + 1]));
    return sum;
}

int32_t LandController::eviction(int32_t my, int32_t mx) const {
    if (!Map::isMYX(my, mx)) return kNeverReplaced;
    const int32_t c = Map::getTyp(my, mx);
    switch (c) {
        case LAND_VACANT:
        case LAND_GRASS:
        case LAND_PADDY: return 0;
        case LAND_FOREST: return 2;
        default: break;
    }
    // The company's buildings are its property, and a tunnel mouth holds
    // up live track: neither ever gives way.
    if (isBuilding(c)) return isCompanyBuilding(my, mx) ? kNeverReplaced : gradeOf(c) + 1;
    return kNeverReplaced;
}

int32_t LandController::getRoadNeighbor(int32_t my, int32_t mx) const {
    int32_t n = 0;
    // The result ranges from 0 to 4; develop_main turns it into 5 / (n + 1), which is 5 with no
    // road, 2 with one and 1 with two or more.
    for (const auto& s : kStep4) n += Map::isRoad(my + s[0], mx + s[1]);
    return n;
}

bool LandController::isConstruct(int32_t my, int32_t mx) const {
    const int32_t c = Map::getTyp(my, mx);
    return !(c == LAND_SEA || c == LAND_RIVER || c == LAND_OWNED || c == LAND_DUG_TRACK || LandCodes::isTrain(c) ||
             LandCodes::isRoad(c));
}

bool LandController::isBuyable(int32_t my, int32_t mx) const {
    // Land under a platform belongs to the railway, whatever its code.
    if (!Map::isMYX(my, mx) || FoBuild::coverage(my, mx) > 0) return false;
    const int32_t c = Map::getTyp(my, mx);
    // This relies on the codes from vacant lot to forest being contiguous.
    if (c >= LAND_VACANT && c <= LAND_FOREST) return true;
    return isBuilding(c) && !isCompanyBuilding(my, mx);
}

int64_t LandController::getBuildCost(int32_t my, int32_t mx, int32_t t) const {
    const int64_t cost = getConstructionCost(t);
    if (cost < 0 || !Map::isMYX(my, mx)) return 0;
    // Land the company owns already costs only the construction; on land that cannot be bought the
    // result is 0, which buildProp reads as refusal.
    if (Map::getTyp(my, mx) == LAND_OWNED) return cost;
    return isBuyable(my, mx) ? addMoney(cost, getPrice(my, mx)) : 0;
}

int64_t LandController::getRemoveCost(int32_t my, int32_t mx) const {
    if (!Map::isMYX(my, mx) || !isCompanyBuilding(my, mx)) return 0;
    const int64_t cost = getConstructionCost(Map::getTyp(my, mx));
    // A tenth of the construction cost: 1000 for grade 1.
    return cost > 0 ? cost / 10 : 0;
}

// ---- track land ----------------------------------------------------------------------------

std::vector<int32_t> LandController::buyTochi(std::span<const int32_t> list, bool hori) {
    for (size_t i = 0; i + 1 < list.size(); i += 2) {
        const int32_t my = list[i], mx = list[i + 1];
        // Off-map meshes and roads are left untouched and unpaid.
        if (!Map::isMYX(my, mx) || Map::isRoad(my, mx)) continue;
        // The price is read before the code change because it includes the building on the mesh;
        // the land value passed below is read after the change.
        const int64_t price = getPrice(my, mx);
        // The building on the mesh goes with its land code (landTypeChanged).
        m_map.setMapTyp(my, mx, hori ? LAND_DUG_TRACK : LAND_TRACK, true);
        // A zero price, such as for company land, records no purchase.
        if (price != 0) m_finance.buyLand(m_map.getLandValue_myx(my, mx), price);
    }
    // The whole input is returned, including any meshes that were skipped.
    return {list.begin(), list.end()};
}

void LandController::takeOver(int32_t my, int32_t mx) {
    if (!Map::isMYX(my, mx) || Building::isOwner(my, mx)) return;
    const int64_t price = getPrice(my, mx);
    if (price != 0) m_finance.buyLand(m_map.getLandValue_myx(my, mx), price);
}

// ---- deals ---------------------------------------------------------------------------------

int64_t LandController::saleProceeds(int64_t value) { return saturate<int64_t>(int128_t(value) * 95 / 100); }

void LandController::buy(const LandDeal& d) {
    // The deal's value and cost are used as quoted; nothing here prices the meshes again.
    for (size_t i = 0; i + 1 < d.meshes.size(); i += 2) m_map.setMapTyp(d.meshes[i], d.meshes[i + 1], LAND_OWNED, true);
    m_finance.buyLand(d.value, d.cost);
}

void LandController::sell(const LandDeal& d) {
    for (size_t i = 0; i + 1 < d.meshes.size(); i += 2) m_map.setMapTyp(d.meshes[i], d.meshes[i + 1], LAND_VACANT);
    m_finance.sellLand(d.value, d.cost);
}

int32_t LandController::buildProp(int32_t my, int32_t mx, int32_t t) {
    const int64_t cost = getBuildCost(my, mx, t);
    // A cost of 0 means the player may not build here; the slot check fails when the company
    // cannot take another building on this mesh.
    if (cost <= 0 || !Building::companySlotFree(my, mx)) return -1;
    m_finance.addFund(subMoney(0, cost));
    // Owner 0 makes it a company building; the cost is paid by adding its negative to the fund.
    return constructBuilding(my, mx, t, 0);
}

void LandController::removeProp(int32_t my, int32_t mx) {
    const int64_t cost = getRemoveCost(my, mx);
    // Zero when no company building stands here, so nothing is paid or changed.
    if (cost <= 0) return;
    m_finance.addFund(subMoney(0, cost));
    m_map.setMapTyp(my, mx, LAND_VACANT);
}

// ---- construction -----------------------------------------------------------------------------

int32_t LandController::rndID(int32_t /*t*/) const {
    // The list of models of a code holds only the built-in one.
    return 0;
}

int32_t LandController::constructBuilding(int32_t my, int32_t mx, int32_t t, int32_t owner) {
    return constructBuilding2(my, mx, t, rndID(t), owner);
}

int32_t LandController::constructBuilding2(int32_t my, int32_t mx, int32_t t, int32_t id, int32_t owner) {
    if (!Map::isMYX(my, mx)) return -1;
    // Only company buildings (owner >= 0) need a free slot; city buildings (-1) go up regardless.
    if (owner >= 0 && !Building::companySlotFree(my, mx)) return -1;
    // The code is written before the record is added, so a removal keyed on the old code does not
    // take the new record.
    m_map.setMapTyp(my, mx, t, true);
    const int32_t n = Building::add(my, mx, t, id, owner);
    m_map.clearGroundID_myx(my, mx);
    return n;
}

void LandController::constructBuilding_main(int32_t my, int32_t mx, int32_t t, int32_t id, int32_t owner, int32_t a) {
    if (!Map::isMYX(my, mx)) return;
    // Unlike constructBuilding2, this checks no company slot and leaves the ground ID in place.
    m_map.setMapTyp(my, mx, t, true);
    Building::add_main(my, mx, t, id, owner, a);
}

void LandController::landTypeChanged(int32_t my, int32_t mx, int32_t oldCode, int32_t /*newCode*/) {
    // Only the old code matters; any new code is handled by the caller.
    if (isBuilding(oldCode)) Building::remove(my, mx);
}

// ---- growth ---------------------------------------------------------------------------------------

void LandController::develop() {
    {
        // Buildings replaced during the loops are reported with cause Develop; the scope ends
        // before the road extenders run, so they see the previous cause.
        LandCauseScope cause(LandCause::Develop);
        for (int32_t st = Station::size() - 1; st >= 0; --st)
            if (Station::isValid(st) && !Station::isYard(st)) develop_main(st, -1);
        for (int32_t sb = StBuild::size() - 1; sb >= 0; --sb)
            if (StBuild::isValid(sb)) develop_main(-1, sb);
    }
    landState().roads->extendRoads();
}

void LandController::develop_main(int32_t st, int32_t sb) {
    int32_t cy, cx;
    if (sb >= 0) {
        // A station building grows around its own mesh on behalf of its station.
        const StBuild::Record& b = StBuild::obj[size_t(sb)];
        cy = b.m_my, cx = b.m_mx, st = b.m_st;
    } else {
        if (!Station::isValid(st)) return;
        cy = Station::m_y[size_t(st)], cx = Station::m_x[size_t(st)];
    }
    // The station named by a station building may no longer be valid.
    if (!Station::isValid(st)) return;

    // 1. The land value at the station follows its passengers.
    if (rnd(32) == 0) {
        // One draw in 32 moves the value: with m_PLM 1600, passengers is 100 and its square root
        // 10, so a value of 8 rises to 11 and a value of 12 falls to 11.
        const int32_t w = m_map.getMapVal_myx(cy, cx);
        // A yard's -1 counts as nobody.
        const int64_t passengers = std::max<int64_t>(Station::m_PLM[size_t(st)], 0) >> 4;
        if (w >= 0) m_map.setMapVal_myx(cy, cx, double(w) < std::sqrt(double(passengers)) ? w + 3 : w - 1);
    }
    const int32_t ts = timeScale();
    // A time scale of 1 gives 2048 and 6 gives 341; offices use half.
    const int32_t range = 2048 / ts;

    // One attempt of a kind, never retried.
    auto attempt = [&](bool office) {
        const int32_t p0 = office ? Station::m_PDO[size_t(st)] : Station::m_PDH[size_t(st)];
        // A potential below 16 makes no attempt.
        if (p0 < 16) return;
        const int32_t r = office ? range / 2 : range;
        // The product of two draws, divided by 4096, favours small offsets; for r = 2048 it
        // reaches at most 2047 x 2047 / 4096 = 1022.
        int32_t dy = int32_t(int64_t(rnd(r)) * rnd(r) / 4096);
        if (rnd(2) == 0) dy = -dy;
        int32_t dx = int32_t(int64_t(rnd(r)) * rnd(r) / 4096);
        if (rnd(2) == 0) dx = -dx;
        const int32_t ty = cy + dy, tx = cx + dx;
        if (!isConstruct(ty, tx)) return;
        m_map.checkMapVal_myx(ty, tx);
        const int32_t e = eviction(ty, tx);
        const int32_t f = 5 / (getRoadNeighbor(ty, tx) + 1);
        int64_t p = p0;
        int32_t bonus = 0;
        if (office) {
            // An office next to no office loses a grade; each neighbouring office above the first
            // grade doubles the potential, up to 16 times.
            bonus = -1;
            for (const auto& s : kStep4) {
                const int32_t c = Map::getTyp(ty + s[0], tx + s[1]);
                if (LandCodes::isOffice(c)) bonus = 0;
                if (LandCodes::isOffice(c) && c > LAND_OFFICE_FIRST) p *= 2;
            }
        }
        // With the cap, pc x 900 stays below 2^31 (2386092 x 900 = 2147482800), so the draw and
        // its sum below fit in int32.
        const int32_t pc = int32_t(std::min<int64_t>(p, kPotentialCap));
        const int32_t draw = rnd(pc * 500);
        // Example: pc 16, draw 0 and the station's own mesh give the fourth root of 6400, about
        // 8.94, divided by 5, about 1.79; on a vacant lot a house attempt gets grade 1.
        const double x = std::sqrt(std::sqrt(double(draw + pc * 400))) /
                         double((std::abs(dy) + std::abs(dx)) * f / (7 - ts) + 5);
        int64_t g = int64_t(std::trunc(x - double(e) + double(bonus)));
        // A forest may fall to a grade below its resistance; other land needs the grade to reach
        // it.
        if (!(g >= 1 && (g >= e || Map::getTyp(ty, tx) == LAND_FOREST))) return;
        // Grades stop at 12, the number of codes in each range.
        g = std::min<int64_t>(g, 12);
        int32_t& pot = office ? Station::m_PDO[size_t(st)] : Station::m_PDH[size_t(st)];
        // Potential spent is g x g x 128, so grade 3 costs 1152; it never goes below 0.
        pot = int32_t(std::max<int64_t>(int64_t(pot) - g * g * kPotentialPerGrade2, 0));
        // The old code is read before construction so the observer learns what was replaced.
        const int32_t oldCode = Map::getTyp(ty, tx);
        const int32_t code = int32_t((office ? LAND_OFFICE_FIRST - 1 : LAND_HOUSE_FIRST - 1) + g);
        constructBuilding(ty, tx, code, -1);
        m_map.addMapVal_myx(ty, tx, 1);
        landState().observer->built(st, ty, tx, oldCode, code);
    };
    attempt(false);
    attempt(true);
}

void LandController::createMap_building(int32_t my, int32_t mx) {
    for (int32_t i = 0; i < 24; ++i) {
        // The first 8 tries place offices within ±3 meshes (a 7 x 7 square), the other 16 place
        // houses within ±5 (11 x 11).
        const int32_t span = i < 8 ? 7 : 11, half = i < 8 ? 3 : 5;
        const int32_t y = my + rnd(span) - half;
        const int32_t x = mx + rnd(span) - half;
        if (Map::getTyp(y, x) != LAND_PADDY) continue;
        // For draws 0 to 4, rnd(5) / 3 is 0 for 0–2 and 1 for 3–4, giving grade 1 or grade 2.
        const int32_t grade = 1 + rnd(5) / 3;
        constructBuilding(y, x, (i < 8 ? LAND_OFFICE_FIRST - 1 : LAND_HOUSE_FIRST - 1) + grade, -1);
    }
}

void LandController::toKusamura(int32_t my, int32_t mx) {
    if (Map::getTyp(my, mx) != LAND_PADDY) return;
    const int32_t z = Map::getSLv(my, mx);
    // The mesh's level is compared with those of (my, mx + 1), (my + 1, mx) and (my + 1, mx + 1);
    // any difference turns the paddy into grass.
    if (Map::getSLv(my, mx + 1) != z || Map::getSLv(my + 1, mx) != z || Map::getSLv(my + 1, mx + 1) != z)
        m_map.setMapTyp(my, mx, LAND_GRASS);
}

// ---- pickers ---------------------------------------------------------------------------------------

int32_t LandController::rndInBlock(int32_t bi, bool house) {
    if (!Block::isValid(bi) || Block::m_iBX <= 0) return -1;
    const int32_t bms = Map::m_bms;
    // Blocks are numbered row by row: with m_iBX 10 and bms 8, bi 23 is block row 2, column 3,
    // starting at mesh (16, 24).
    const int32_t y0 = bi / Block::m_iBX * bms, x0 = bi % Block::m_iBX * bms;
    // The order buffer is kept in the tables and refilled each call instead of being allocated.
    std::vector<int32_t>& order = buildingTables().shuffle;
    // Literal mode takes its order from Sub::RND_getAry; otherwise the random source permutes
    // 0..bms x bms - 1 in place.
    if (landState().literal) order = Sub::RND_getAry(bms * bms);
    else Sub::randomSource().permutationInto(bms * bms, order);
    for (const int32_t k : order) {
        const int32_t y = y0 + k / bms, x = x0 + k % bms;
        const int32_t c = Map::getTyp(y, x);
        // The result is the record the mesh search finds, which is -1 if the mesh has no record.
        if (house ? LandCodes::isHouse(c) : LandCodes::isOffice(c)) return Building::searchIndex_myx(y, x);
    }
    return -1;
}

int32_t LandController::rndHouse(int32_t bi) { return rndInBlock(bi, true); }
int32_t LandController::rndOffice(int32_t bi) { return rndInBlock(bi, false); }
// Without a block, the choice is left to Building::nextHouse and Building::nextOffice.
int32_t LandController::rndHouse() { return Building::nextHouse(); }
int32_t LandController::rndOffice() { return Building::nextOffice(); }

}  // namespace tetsuro
