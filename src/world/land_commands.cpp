// The player's land and building deals as commands.
#include <algorithm>
#include <climits>

#include "city/money_format.h"
#include "land/building.h"
#include "land/land_controller.h"
#include "map/land_codes.h"
#include "map/map.h"
#include "support/shift_jis.h"
#include "view2d/region_query.h"
#include "world/command_run.h"
#include "world/player_commands.h"
#include "world/world.h"

namespace tetsuro::PlayerCommands {

namespace {


// The region tool's walk over the rectangle in mode s: the same query the
// map's preview shows.
view2d::RegionQuery regionOf(World& w, const LandRectArgs& a, int32_t s) {
    // Sides are clamped to the int32 range so that far points stay at the extreme instead of
    // wrapping; meshes off the map are never visited.
    auto side = [](int64_t v) { return int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); };
    return view2d::selectRegion(w.land(), w.map(), side(a.from.y), side(a.from.x), side(a.to.y), side(a.to.x), s);
}

bool onMap(const WorldPoint& m) { return m.y < Map::m_my && m.x < Map::m_mx && m.y >= 0 && m.x >= 0; }

// The message is the caption followed by the amount as fund text.
CommandResult withText(int64_t cost, const char8_t* caption, int64_t amount) {
    CommandResult r = CommandResult::accepted(cost);
    r.message = SJ(caption);
    r.message += LongToFundString(amount, 0);
    return r;
}

}  // namespace

CommandResult buyLand(World& w, const LandRectArgs& a, CommandMode m) {
    auto scope = w.activate();
    LandController& land = w.land();
    view2d::RegionQuery q = regionOf(w, a, view2d::kRegionBuyPreview);
    // The meshes are moved out of the query into the deal.
    const LandDeal d{q.cost, q.value, std::move(q.meshes)};
    // Meshes whose prices sum to zero are refused as well.
    if (d.meshes.empty() || d.cost <= 0) return refused(u8"購入できる土地がありません");
    if (!w.finance().canAfford(d.cost)) return refused(u8"資金不足です");
    // Query and execute return the same cost and text; only an execute changes the land, under the
    // command cause.
    if (m == CommandMode::Execute) {
        LandCauseScope cause(LandCause::Command);
        land.buy(d);
    }
    return withText(d.cost, u8" 購入費用:", d.cost);
}

CommandResult sellLand(World& w, const LandRectArgs& a, CommandMode m) {
    auto scope = w.activate();
    LandController& land = w.land();
    view2d::RegionQuery q = regionOf(w, a, view2d::kRegionSellPreview);
    // In sale mode the query's cost holds the land values. The deal's cost is the proceeds
    // computed from them, and its value is the land values.
    const LandDeal d{LandController::saleProceeds(q.cost), q.cost, std::move(q.meshes)};
    if (d.meshes.empty()) return refused(u8"売却できる土地がありません");
    if (m == CommandMode::Execute) land.sell(d);
    // The cost is negative because a sale adds money to the fund; there is no funds check.
    return withText(-d.cost, u8" 売却価格:", d.cost);
}

CommandResult buildBuilding(World& w, const BuildBuildingArgs& a, CommandMode m) {
    auto scope = w.activate();
    if (a.grade < 1 || a.grade > 8 || !onMap(a.at)) return refused(u8"ここには建設できません");
    const int32_t my = int32_t(a.at.y), mx = int32_t(a.at.x);
    // Grade picks the land code: an office of grade 3 is LAND_OFFICE_FIRST + 2.
    const int32_t t = (a.office ? LAND_OFFICE_FIRST : LAND_HOUSE_FIRST) + a.grade - 1;
    LandController& land = w.land();
    const int64_t cost = land.getBuildCost(my, mx, t);
    // A cost of zero or less marks the mesh as unbuildable for this code.
    if (cost <= 0) return refused(u8"ここには建設できません");
    if (!Building::companySlotFree(my, mx)) return refused(u8"建物数の上限です");
    if (m == CommandMode::Execute) {
        LandCauseScope cause(LandCause::Command);
        land.buildProp(my, mx, t);
    }
    return CommandResult::accepted(cost);
}

CommandResult removeBuilding(World& w, const WorldPoint& mesh, CommandMode m) {
    auto scope = w.activate();
    if (!onMap(mesh)) return refused(u8"撤去できる建物がありません");
    const int32_t my = int32_t(mesh.y), mx = int32_t(mesh.x);
    LandController& land = w.land();
    const int64_t cost = land.getRemoveCost(my, mx);
    // A cost of zero or less means there is nothing here to remove.
    if (cost <= 0) return refused(u8"撤去できる建物がありません");
    if (m == CommandMode::Execute) {
        LandCauseScope cause(LandCause::Command);
        land.removeProp(my, mx);
    }
    return CommandResult::accepted(cost);
}

}  // namespace tetsuro::PlayerCommands
