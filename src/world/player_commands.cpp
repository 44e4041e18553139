/*
 * Carries out the player commands declared in the header, each on the same pattern: a Run is
 * opened on the world before any check, the arguments are checked against the rail, station and
 * train stores and the fund, a Query returns the price with nothing changed, and an Execute makes
 * the change and returns what run.done() reports. Each refusal is a refused() result with a fixed
 * message, and noMoney() is the one used for a cost the finance cannot meet. Platforms are found
 * through findPlatform, and timetable rules pass through rulesFor before they are pasted.
 */
#include "world/player_commands.h"

#include "world/world_file.h"

#include <algorithm>

#include "rail/bunki.h"
#include "rail/heisoku.h"
#include "rail/rail_commands.h"
#include "rail/rail_geometry.h"
#include "rail/rail_search.h"
#include "rail/rail_topology.h"
#include "rail/reconcile.h"
#include "rail/signal.h"
#include "city/money_math.h"
#include "map/land_codes.h"
#include "map/map.h"
#include "support/sub.h"
#include "rail/antenna.h"
#include "support/shift_jis.h"
#include "trains/train_queries.h"
#include "trains/platform_store.h"
#include "trains/station_building.h"
#include "trains/station_store.h"
#include "trains/train_cars.h"
#include "trains/train_placement.h"
#include "trains/train_sections.h"
#include "trains/train_spec.h"
#include "trains/train_store.h"
#include "world/command_run.h"
#include "world/world.h"

namespace tetsuro::PlayerCommands {

namespace {


CommandResult noMoney() { return refused(u8"資金が足りません"); }

// Train numbers outside 0..Train::m_max-1 map to -1, so m_max itself gives -1. Callers read any
// negative result as "no such train".
int32_t trainIndex(int32_t number) { return number >= 0 && number < Train::m_max ? Train::toIndex(number) : -1; }

// The directions track leaves a point in: a piece ending there gives one, a
// piece passing through it two. A signal needs at least two.
int32_t directionsAt(int64_t z, int64_t y, int64_t x) {
    // For example, one piece ending at the point and one passing through it give 1 + 2 = 3.
    int32_t n = 0;
    for (int32_t r : Rail::getAll_RZYX(z, y, x)) n += Rail::isEnd(r, z, y, x) ? 1 : 2;
    return n;
}

// Track laid at ground level stands on railway property: the open land,
// company land and buildings it passes over become track land (free, as
// the track itself is). Water, roads, railway land and tunnel mouths stay.
void markTrackLand(World& w, const WorldPoint& p, const WorldPoint& q) {
    // The LAND_OWNED..LAND_FOREST test relies on those codes lying in one range. The mesh's ground
    // ID is cleared along with its type change.
    auto mark = [&](int32_t my, int32_t mx) {
        const int32_t c = Map::getTyp(my, mx);
        if ((c >= LAND_OWNED && c <= LAND_FOREST) || LandCodes::isHouse(c) || LandCodes::isOffice(c)) {
            w.map().setMapTyp(my, mx, LAND_TRACK);
            w.map().clearGroundID_myx(my, mx);
        }
    };
    // The meshes under the piece, as platforms and the land purchase see them.
    for (const MeshYX& m : Sub::getUseMeshRail(p.y, p.x, q.y, q.x, FoBuild::kMeshWidth)) mark(m.my, m.mx);
}

}  // namespace

// A linear scan over the Form records that returns the first valid one with this station index and
// platform number. An invalid station returns -1 without scanning.
int32_t findPlatform(const PlatformRef& ref) {
    if (!Station::isValid(ref.station)) return -1;
    for (int32_t fi = 0; fi < Form::size(); ++fi) {
        if (Form::isValid(fi) && Form::m_st[size_t(fi)] == ref.station && Form::m_no[size_t(fi)] == ref.platform)
            return fi;
    }
    return -1;
}

// Works in two passes. The first checks every consecutive pair of points, so a bad later segment
// refuses before anything is laid. The second lays them. Fewer than two points is a refusal, and
// the Query price is 0.
CommandResult layTrack(World& w, const LayTrackArgs& a, CommandMode m) {
    Run run(w);
    if (a.points.size() < 2) return refused(u8"線路を敷けません");
    for (size_t k = 0; k + 1 < a.points.size(); ++k) {
        const WorldPoint &p = a.points[k], &q = a.points[k + 1];
        if (!Rail::isValidNewPiece(a.type, a.speed, a.z, p.y, p.x, a.z, q.y, q.x)) return refused(u8"線路を敷けません");
        // Never twice over one stretch, as the construction tool lays track.
        if (pieceRunAlong(a.z, p.y, p.x, a.z, q.y, q.x) >= 0) return refused(u8"線路を敷けません");
    }
    if (!Heisoku::canAdd(1)) return refused(u8"線路を敷けません");
    if (m == CommandMode::Query) return CommandResult::accepted(0);
    for (size_t k = 0; k + 1 < a.points.size(); ++k) {
        const WorldPoint &p = a.points[k], &q = a.points[k + 1];
        const RailPoint f{a.z, int32_t(p.y), int32_t(p.x)}, t{a.z, int32_t(q.y), int32_t(q.x)};
        // The overlap check is repeated here because a piece laid earlier in this same path may
        // now run along a later one.
        if (pieceRunAlong(f.z, f.y, f.x, t.z, t.y, t.x) >= 0 || RailCommands::layPiece(a.type, a.speed, f, t) < 0) {
            CommandResult r = refused(u8"線路を敷けません");
            // A failure part-way still carries run.done()'s cost, so the refusal reports what the
            // pieces already laid came to.
            r.cost = run.done().cost;
            return r;
        }
        // Only track at height 0 turns the land under it into track land.
        if (a.z == 0) markTrackLand(w, p, q);
    }
    return run.done();
}

// Only the first piece found at the point is removed. Heisoku::removeRail can still refuse, and
// that refusal reuses the "no track" message.
CommandResult eraseTrack(World& w, const PointArgs& a, CommandMode m) {
    Run run(w);
    const auto pieces = Rail::getAll_RZYX(a.z, a.at.y, a.at.x);
    if (pieces.empty()) return refused(u8"線路がありません");
    if (m == CommandMode::Query) return CommandResult::accepted(0);
    if (!Heisoku::removeRail(pieces.front())) return refused(u8"線路がありません");
    return run.done();
}

CommandResult setSignal(World& w, const PointArgs& a, CommandMode m) {
    Run run(w);
    // The point is refused if a signal already stands there, if it is the plain end of one piece
    // (fewer than two directions), or if the block or signal tables have no room.
    if (Antenna::getType(a.z, a.at.y, a.at.x) > 0 || directionsAt(a.z, a.at.y, a.at.x) < 2 || !Heisoku::canAdd(1) ||
        !Signal::canAdd(2))
        return refused(u8"信号を置けません");
    if (!w.finance().canAfford(RailCommands::kSignalCost)) return noMoney();
    if (m == CommandMode::Query) return CommandResult::accepted(RailCommands::kSignalCost);
    if (!RailCommands::setSignal(a.z, a.at.y, a.at.x)) return refused(u8"信号を置けません");
    return run.done();
}

CommandResult eraseSignal(World& w, const PointArgs& a, CommandMode m) {
    Run run(w);
    if (Antenna::getType(a.z, a.at.y, a.at.x) <= 0) return refused(u8"信号がありません");
    if (m == CommandMode::Query) return CommandResult::accepted(0);
    if (!RailCommands::eraseSignal(a.z, a.at.y, a.at.x)) return refused(u8"信号を外せません");
    return run.done();
}

namespace {
// Expands the rules into `day` for `count` slots, which is the diaCount of the platform or switch
// tables. The error text from expandRules is dropped in favour of one fixed message. On success
// the result is accepted(0).
CommandResult rulesFor(const std::vector<int8_t>& rules, bool repeat, int32_t count, std::vector<int8_t>& day) {
    std::string error;
    if (!expandRules(rules, repeat, count, day, error)) return refused(u8"ダイヤが合いません");
    return CommandResult::accepted(0);
}
}  // namespace

CommandResult setPlatformRules(World& w, const PlatformRulesArgs& a, CommandMode m) {
    Run run(w);
    const int32_t fi = findPlatform(a.ref);
    if (fi < 0) return refused(u8"ホームがありません");
    std::vector<int8_t> day;
    CommandResult r = rulesFor(a.rules, a.repeat, Form::diaCount(), day);
    // In Query mode this returns rulesFor's accepted(0), so checking rules is free.
    if (!r.ok || m == CommandMode::Query) return r;
    if (!Form::pasteDia(fi, day)) return refused(u8"ダイヤが合いません");
    return run.done();
}

CommandResult setSwitchRules(World& w, const SwitchRulesArgs& a, CommandMode m) {
    Run run(w);
    // Switches are looked up by their point, with the height taken from the PointArgs.
    const int32_t n = Bunki::searchIndex(a.at.z, a.at.at.y, a.at.at.x);
    if (n < 0) return refused(u8"分岐器がありません");
    std::vector<int8_t> day;
    CommandResult r = rulesFor(a.rules, a.repeat, Bunki::diaCount(), day);
    if (!r.ok || m == CommandMode::Query) return r;
    if (!Bunki::pasteDia(n, day)) return refused(u8"ダイヤが合いません");
    return run.done();
}

CommandResult buildStation(World& w, const WorldPoint& mesh, CommandMode m) {
    Run run(w);
    // The bounds are in meshes. A negative stationCost means no station can stand on that mesh.
    if (mesh.y < 0 || mesh.x < 0 || mesh.y >= Map::m_my || mesh.x >= Map::m_mx) return refused(u8"駅を建てられません");
    const int64_t cost = w.stations().stationCost(int32_t(mesh.y), int32_t(mesh.x));
    if (cost < 0) return refused(u8"駅を建てられません");
    if (!w.finance().canAfford(cost)) return noMoney();
    if (m == CommandMode::Query) return CommandResult::accepted(cost);
    if (w.stations().constructStation(false, int32_t(mesh.y), int32_t(mesh.x)) < 0) return refused(u8"駅を建てられません");
    return run.done();
}

CommandResult removeStationBuilding(World& w, const WorldPoint& mesh, CommandMode m) {
    Run run(w);
    if (StBuild::searchIndex_myx(int32_t(mesh.y), int32_t(mesh.x)) < 0) return refused(u8"駅舎がありません");
    // Removing a building is priced at the flat kRemovalCost.
    if (m == CommandMode::Query) return CommandResult::accepted(StationController::kRemovalCost);
    if (!w.stations().removeStBuild(int32_t(mesh.y), int32_t(mesh.x))) return refused(u8"駅舎がありません");
    return run.done();
}

CommandResult buildPlatform(World& w, const BuildPlatformArgs& a, CommandMode m) {
    Run run(w);
    const WorldPlatform& p = a.platform;
    // Each end takes the height of the track found there, and the ends may differ. A negative
    // height means there is no track, which is a refusal.
    const int32_t fz = RailCommands::trackHeightAt(p.from.y, p.from.x);
    const int32_t tz = RailCommands::trackHeightAt(p.to.y, p.to.x);
    if (fz < 0 || tz < 0) return refused(u8"ホームを作れません");
    const RailPoint f{fz, int32_t(p.from.y), int32_t(p.from.x)}, t{tz, int32_t(p.to.y), int32_t(p.to.x)};
    const int64_t cost = w.stations().foBuildCost(p.yard, f, t);
    if (cost < 0) return refused(u8"ホームを作れません");
    if (!w.finance().canAfford(cost)) return noMoney();
    std::vector<int8_t> day;
    // Rules are optional. When given, they are expanded before the Query return, so bad rules
    // refuse in both modes.
    if (!p.rules.empty()) {
        CommandResult r = rulesFor(p.rules, p.repeat, Form::diaCount(), day);
        if (!r.ok) return r;
    }
    if (m == CommandMode::Query) return CommandResult::accepted(cost);
    const int32_t fb = w.stations().constructFoBuild(p.yard, f, t);
    if (fb < 0) return refused(u8"ホームを作れません");
    // The rules go onto the platform record of the new piece. pasteDia's result is not checked
    // here.
    if (!day.empty()) Form::pasteDia(FoBuild::m_fo[size_t(fb)], day);
    return run.done();
}

CommandResult removePlatform(World& w, const PlatformRef& a, CommandMode m) {
    Run run(w);
    const int32_t fi = findPlatform(a);
    if (fi < 0) return refused(u8"ホームがありません");
    // Every piece of the platform goes, each at the removal price.
    std::vector<int32_t> pieces;
    for (int32_t fb = 0; fb < FoBuild::size(); ++fb)
        if (FoBuild::isValid(fb) && FoBuild::m_fo[size_t(fb)] == fi) pieces.push_back(fb);
    // For example, a platform of three pieces prices at 3 × kRemovalCost.
    const int64_t cost = int64_t(pieces.size()) * StationController::kRemovalCost;
    if (m == CommandMode::Query) return CommandResult::accepted(cost);
    // A removal may renumber nothing but can shorten or drop the platform:
    // take its pieces by their points, one after another, while it lasts.
    for (int guard = 0; guard < FoBuild::kMax && findPlatform(a) == fi; ++guard) {
        int32_t fb = -1;
        for (int32_t k = 0; k < FoBuild::size() && fb < 0; ++k)
            if (FoBuild::isValid(k) && FoBuild::m_fo[size_t(k)] == fi) fb = k;
        if (fb < 0) break;
        // A removal that takes nothing away stops the loop rather than retrying the same piece.
        if (w.stations().removeFoBuild(FoBuild::from(fb), FoBuild::to(fb)) <= 0) break;
    }
    return run.done();
}

CommandResult buyTrain(World& w, const BuyTrainArgs& a, CommandMode m) {
    Run run(w);
    // The train number must be in range and not yet purchased, with 1..kMaxCarsPerTrain cars and
    // room in the car table.
    if (a.train < 0 || a.train >= Train::m_max || !Train::isNonPurchaseFromNo(a.train) || !TrainSpec::isValid(a.type) ||
        a.cars < 1 || a.cars > Train::kMaxCarsPerTrain || !Train_rs::canAdd(a.cars))
        return refused(u8"列車を購入できません");
    const int64_t cost = TrainController::price(a.type, a.cars);
    if (cost <= 0) return refused(u8"列車を購入できません");
    if (!w.finance().canAfford(cost)) return noMoney();
    if (m == CommandMode::Query) return CommandResult::accepted(cost);
    if (w.trains().buy(a.train, a.type, a.cars, a.colour) < 0) return refused(u8"列車を購入できません");
    return run.done();
}

CommandResult placeTrain(World& w, const PlaceTrainArgs& a, CommandMode m) {
    Run run(w);
    const int32_t ti = trainIndex(a.train);
    if (ti < 0 || Train::isPlaced(ti)) return refused(u8"列車を配置できません");
    const int32_t z = RailCommands::trackHeightAt(a.at.y, a.at.x);
    // The piece is chosen by the direction from the head point toward `facing`, at the track
    // height found there.
    const int32_t rb = z < 0 ? -1 : Rail::getRB_rzyxwv(z, a.at.y, a.at.x, a.facing.y - a.at.y, a.facing.x - a.at.x);
    if (rb < 0 || !Rail::isPointOnLine(RailRef::index(rb), a.at.y, a.at.x) || !Train::sectionFreeFor(ti, rb))
        return refused(u8"列車を配置できません");
    // The whole train lies on the piece under its head car: from the head's
    // front (toward the facing point) back to the last car's end.
    const int64_t car = TrainSpec::getLength(Train::m_Typ[size_t(ti)]), pos = Rail::getPos_cm_yx(rb, a.at.y, a.at.x);
    // For example, with 200-long cars, pos 1000 and 8 cars: front = 1000 − 99 = 901 and back = 901
    // + 1600 − 2 = 2499. Both must lie within 0..length_cm(rb).
    const int64_t front = pos - (car / 2 - 1), back = front + int64_t(Train::carCount(ti)) * car - 2;
    if (front < 0 || back > Rail::length_cm(rb)) return refused(u8"列車を配置できません");
    if (!w.finance().canAfford(TrainController::kPlacingFee)) return noMoney();
    if (m == CommandMode::Query) return CommandResult::accepted(TrainController::kPlacingFee);
    if (!w.trains().place(a.train, a.at.y, a.at.x, rb)) return refused(u8"列車を配置できません");
    return run.done();
}

CommandResult reverseTrain(World& w, int32_t train, CommandMode m) {
    Run run(w);
    const int32_t ti = trainIndex(train);
    // Only a train standing on the track can be reversed.
    if (ti < 0 || !Train::isPlaced(ti)) return refused(u8"列車を反転できません");
    if (m == CommandMode::Query) return CommandResult::accepted(0);
    if (!w.trains().reverse(train)) return refused(u8"列車を反転できません");
    return run.done();
}

CommandResult sellTrain(World& w, int32_t train, CommandMode m) {
    Run run(w);
    const int32_t ti = trainIndex(train);
    if (ti < 0 || Train::isPlaced(ti)) return refused(u8"列車を売却できません");
    if (m == CommandMode::Query) {
        const int64_t value = Train::getValue(ti, w.trains().yearMonth());
        // The sale price is shown negative, as money coming back: 80% of the current value, so a
        // value of 1000 gives −800. The int128 product avoids overflow, and saturate clamps the
        // result to int64.
        return CommandResult::accepted(-saturate<int64_t>(int128_t(value) * 8 / 10));
    }
    if (!w.trains().sell(train)) return refused(u8"列車を売却できません");
    return run.done();
}

CommandResult renameTrain(World& w, const RenameTrainArgs& a, CommandMode m) {
    Run run(w);
    // Renaming needs only a valid number. The train may be placed or not.
    if (trainIndex(a.train) < 0) return refused(u8"列車がありません");
    if (m == CommandMode::Query) return CommandResult::accepted(0);
    w.trains().rename(a.train, a.name);
    return run.done();
}

CommandResult takeOffTrain(World& w, int32_t train, CommandMode m) {
    Run run(w);
    const int32_t ti = trainIndex(train);
    if (ti < 0 || !Train::isPlaced(ti)) return refused(u8"列車が線路上にありません");
    if (m == CommandMode::Query) return CommandResult::accepted(0);
    // The running hooks are told, with the clock, while the train is still marked placed. Only
    // then is it taken off.
    w.runningHooks().takenOff(ti, w.context().clock());
    Train::setNonPlacement(ti);
    return run.done();
}

}  // namespace tetsuro::PlayerCommands
