/*
 * Reads world actions from JSON elements, checks every key and value, and runs the actions against
 * a World. parseWorldAction turns one element into a WorldAction: the command name, its tick from
 * at_hour, the typed arguments from convert and the arguments' JSON text. Every failed check
 * throws Bad with a path-prefixed message, and parseWorldAction catches it and returns it as the
 * error. runWorldAction queries a command before executing it, and actionJsonLine writes the
 * outcome as one events-file line.
 */
#include "world/world_actions.h"

#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "game/game_clock.h"
#include "world/event_log.h"
#include "support/shift_jis.h"
#include "world/world.h"
#include "world/world_file.h"

namespace tetsuro {

namespace {

using json = nlohmann::json;

// Thrown only through fail and caught in parseWorldAction, where its message becomes the returned
// error.
struct Bad {
    std::string message;
};

// Messages read "path: reason", for example "actions[2].speed: 200 is not in -128..127".
[[noreturn]] void fail(const std::string& where, const std::string& why) { throw Bad{where + ": " + why}; }

// Fails with a message naming the missing key, such as "actions[0]: \"points\" is missing".
const json& need(const json& o, const std::string& p, const char* key) {
    if (!o.contains(key)) fail(p, std::string("\"") + key + "\" is missing");
    return o[key];
}

// Values are checked in this order. Integers above INT64_MAX parse as unsigned and are reported
// with their value. Whole-valued doubles out of range are reported with their full value, so 1e20
// against 0..3 gives "1e+20 is not in 0..3". Everything else that is not an integer, including
// 2.5, 3.0 and strings, gets "must be a whole number".
int64_t intIn(const json& v, const std::string& p, int64_t lo, int64_t hi) {
    const std::string range = std::to_string(lo) + ".." + std::to_string(hi);
    // Whole numbers beyond int64 come as unsigned or as doubles.
    if (v.is_number_unsigned() && v.get<uint64_t>() > uint64_t(INT64_MAX))
        fail(p, std::to_string(v.get<uint64_t>()) + " is not in " + range);
    if (v.is_number_float() && std::isfinite(v.get<double>()) && v.get<double>() == std::floor(v.get<double>()) &&
        (v.get<double>() < double(lo) || v.get<double>() > double(hi))) {
        char buf[40];
        std::snprintf(buf, sizeof buf, "%.17g", v.get<double>());
        fail(p, std::string(buf) + " is not in " + range);
    }
    if (!v.is_number_integer()) fail(p, "must be a whole number");
    const int64_t n = v.get<int64_t>();
    if (n < lo || n > hi) fail(p, std::to_string(n) + " is not in " + range);
    return n;
}

// A required integer key; its path gains the key, as in "actions[1].cars".
int64_t intField(const json& o, const std::string& p, const char* key, int64_t lo, int64_t hi) {
    return intIn(need(o, p, key), p + "." + key, lo, hi);
}

// A missing key yields def, which is not checked against lo..hi.
int64_t intOr(const json& o, const std::string& p, const char* key, int64_t lo, int64_t hi, int64_t def) {
    return o.contains(key) ? intIn(o[key], p + "." + key, lo, hi) : def;
}

// A point is exactly two non-negative int32 values, in [y, x] order.
WorldPoint pair(const json& v, const std::string& p) {
    if (!v.is_array() || v.size() != 2) fail(p, "must be [y, x]");
    return WorldPoint{intIn(v[0], p + "[0]", 0, INT32_MAX), intIn(v[1], p + "[1]", 0, INT32_MAX)};
}

// Exactly one of the two keys must be present; using rules_repeat sets repeat to true. forSwitch
// picks the switch or the platform decoder. Text that decodes to no rules is refused.
void rules(const json& o, const std::string& p, bool forSwitch, std::vector<int8_t>& out, bool& repeat) {
    const bool has = o.contains("rules"), hasRepeat = o.contains("rules_repeat");
    if (has == hasRepeat) fail(p, "needs exactly one of \"rules\" and \"rules_repeat\"");
    const json& v = has ? o["rules"] : o["rules_repeat"];
    if (!v.is_string()) fail(p, "the rules must be a string");
    std::string error;
    const bool ok = forSwitch ? decodeSwitchRules(v.get<std::string>(), out, error)
                              : decodePlatformRules(v.get<std::string>(), out, error);
    if (!ok) fail(p, error);
    if (out.empty()) fail(p, "the rules are empty");
    repeat = hasRepeat;
}

// Takes either "#RRGGBB" read as hex ("#FF8000" gives 16744448) or a plain integer from 0 to
// 0xFFFFFF.
int32_t colourOf(const json& v, const std::string& p) {
    if (v.is_string()) {
        const std::string s = v.get<std::string>();
        if (s.size() == 7 && s[0] == '#' && s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos)
            return int32_t(std::stol(s.substr(1), nullptr, 16));
        fail(p, "must be \"#RRGGBB\"");
    }
    return int32_t(intIn(v, p, 0, 0xFFFFFF));
}

// The keys each command takes (besides "command" and "at_hour").
void onlyKeys(const json& o, const std::string& p, std::initializer_list<const char*> keys) {
    // command and at_hour are always allowed. Any other key outside `keys` fails, and its path
    // names the quoted key.
    for (const auto& [k, v] : o.items()) {
        if (k == "command" || k == "at_hour") continue;
        bool known = false;
        for (const char* w : keys) known = known || k == w;
        if (!known) fail(p + "." + quoteForMessage(k), "is not an argument of this command");
    }
}

// Maps a command name to its ActionArgs alternative. dispatch reads the value back with std::get,
// so the alternative built here for a name must match the one dispatch expects. onlyKeys runs
// first, so an unknown key is reported before a missing one.
ActionArgs convert(const std::string& c, const json& o, const std::string& p) {
    if (c == "lay_track") {
        onlyKeys(o, p, {"type", "speed", "z", "points"});
        LayTrackArgs a;
        // type defaults to 0 and z to 0; speed has no default.
        a.type = int32_t(intOr(o, p, "type", 0, 3, 0));
        a.speed = int32_t(intField(o, p, "speed", -128, 127));
        a.z = int32_t(intOr(o, p, "z", 0, 32767, 0));
        const json& pts = need(o, p, "points");
        if (!pts.is_array() || pts.size() < 2) fail(p + ".points", "needs at least two points");
        for (size_t k = 0; k < pts.size(); ++k) a.points.push_back(pair(pts[k], p + ".points[" + std::to_string(k) + "]"));
        return a;
    }
    // These three commands share PointArgs: a z (default 0) and one point.
    if (c == "erase_track" || c == "set_signal" || c == "erase_signal") {
        onlyKeys(o, p, {"at", "z"});
        return PointArgs{int32_t(intOr(o, p, "z", 0, 32767, 0)), pair(need(o, p, "at"), p + ".at")};
    }
    if (c == "set_platform_rules") {
        onlyKeys(o, p, {"station", "platform", "rules", "rules_repeat"});
        PlatformRulesArgs a;
        a.ref = PlatformRef{int32_t(intField(o, p, "station", 0, 32767)), int32_t(intField(o, p, "platform", 0, 127))};
        rules(o, p, false, a.rules, a.repeat);
        return a;
    }
    if (c == "set_switch_rules") {
        onlyKeys(o, p, {"at", "z", "rules", "rules_repeat"});
        SwitchRulesArgs a;
        a.at = PointArgs{int32_t(intOr(o, p, "z", 0, 32767, 0)), pair(need(o, p, "at"), p + ".at")};
        rules(o, p, true, a.rules, a.repeat);
        return a;
    }
    if (c == "build_station" || c == "remove_station_building") {
        onlyKeys(o, p, {"at"});
        return pair(need(o, p, "at"), p + ".at");
    }
    if (c == "build_platform") {
        onlyKeys(o, p, {"from", "to", "yard", "rules", "rules_repeat"});
        BuildPlatformArgs a;
        a.platform.from = pair(need(o, p, "from"), p + ".from");
        a.platform.to = pair(need(o, p, "to"), p + ".to");
        // yard is optional, but when present it must be a JSON boolean.
        if (o.contains("yard")) {
            if (!o["yard"].is_boolean()) fail(p + ".yard", "must be true or false");
            a.platform.yard = o["yard"].get<bool>();
        }
        // Unlike set_platform_rules, the rules here are optional. Once either key appears, rules()
        // still requires exactly one of them.
        if (o.contains("rules") || o.contains("rules_repeat")) rules(o, p, false, a.platform.rules, a.platform.repeat);
        return a;
    }
    if (c == "remove_platform") {
        onlyKeys(o, p, {"station", "platform"});
        return PlatformRef{int32_t(intField(o, p, "station", 0, 32767)), int32_t(intField(o, p, "platform", 0, 127))};
    }
    if (c == "buy_train") {
        onlyKeys(o, p, {"train", "type", "cars", "colour"});
        BuyTrainArgs a;
        a.train = int32_t(intField(o, p, "train", 0, 32767));
        a.type = int32_t(intField(o, p, "type", 0, 32767));
        a.cars = int32_t(intField(o, p, "cars", 1, 99));
        // With no colour given, the train gets 0x336699.
        a.colour = o.contains("colour") ? colourOf(o["colour"], p + ".colour") : 0x336699;
        return a;
    }
    if (c == "place_train") {
        onlyKeys(o, p, {"train", "at", "facing"});
        PlaceTrainArgs a;
        a.train = int32_t(intField(o, p, "train", 0, 32767));
        a.at = pair(need(o, p, "at"), p + ".at");
        a.facing = pair(need(o, p, "facing"), p + ".facing");
        // The facing point gives the direction, so it must differ from at in y or x.
        if (a.at.y == a.facing.y && a.at.x == a.facing.x) fail(p + ".facing", "must differ from \"at\"");
        return a;
    }
    if (c == "reverse_train" || c == "sell_train" || c == "take_off_train") {
        onlyKeys(o, p, {"train"});
        return TrainArg{int32_t(intField(o, p, "train", 0, 32767))};
    }
    if (c == "rename_train") {
        onlyKeys(o, p, {"train", "name"});
        RenameTrainArgs a;
        a.train = int32_t(intField(o, p, "train", 0, 32767));
        const json& n = need(o, p, "name");
        if (!n.is_string()) fail(p + ".name", "must be a string");
        // The name is taken as UTF-8 and converted to J_String.
        a.name = J_String::fromUtf8(n.get<std::string>());
        return a;
    }
    if (c == "buy_land" || c == "sell_land") {
        onlyKeys(o, p, {"from", "to"});
        return LandRectArgs{pair(need(o, p, "from"), p + ".from"), pair(need(o, p, "to"), p + ".to")};
    }
    if (c == "build_building") {
        onlyKeys(o, p, {"kind", "grade", "at"});
        BuildBuildingArgs a;
        const json& k = need(o, p, "kind");
        if (!k.is_string() || (k.get<std::string>() != "house" && k.get<std::string>() != "office"))
            fail(p + ".kind", "must be \"house\" or \"office\"");
        // Only house and office get past the check above, so this flag picks between them.
        a.office = k.get<std::string>() == "office";
        a.grade = int32_t(intField(o, p, "grade", 1, 8));
        a.at = pair(need(o, p, "at"), p + ".at");
        return a;
    }
    if (c == "remove_building") {
        onlyKeys(o, p, {"at"});
        return pair(need(o, p, "at"), p + ".at");
    }
    if (c == "construct_track") {
        onlyKeys(o, p, {"mode", "gradient", "class", "from", "to"});
        ConstructTrackArgs a;
        const json& mode = need(o, p, "mode");
        // A mode that is not a string becomes "", which falls through to the mode error.
        const std::string ms = mode.is_string() ? mode.get<std::string>() : "";
        if (ms == "ground") a.mode = TrackMode::Ground;
        else if (ms == "elevated") a.mode = TrackMode::Elevated;
        else if (ms == "embankment") a.mode = TrackMode::Embankment;
        else if (ms == "tunnel") a.mode = TrackMode::Tunnel;
        else fail(p + ".mode", "must be \"ground\", \"elevated\", \"embankment\" or \"tunnel\"");
        // Ground track follows the terrain and takes no gradient. Other modes take -50 to 50 in
        // steps of 10, stored divided by ten: 30 becomes 3 and -20 becomes -2, while 25 fails.
        if (o.contains("gradient")) {
            if (a.mode == TrackMode::Ground) fail(p + ".gradient", "is not taken by \"ground\" (it follows the ground)");
            const int64_t g = intIn(o["gradient"], p + ".gradient", -50, 50);
            if (g % 10 != 0) fail(p + ".gradient", "must be a multiple of 10");
            a.gradient = int32_t(g / 10);
        }
        // class ranges from 3 to 100 and defaults to 9.
        a.cls = int32_t(intOr(o, p, "class", 3, 100, 9));
        const json& from = need(o, p, "from");
        // The string "last" sets fromLast and leaves from unset; any other string fails.
        if (from.is_string()) {
            if (from.get<std::string>() != "last") fail(p + ".from", "must be [y, x] or \"last\"");
            a.fromLast = true;
        } else {
            a.from = pair(from, p + ".from");
        }
        a.to = pair(need(o, p, "to"), p + ".to");
        return a;
    }
    // A missing elevated key means false.
    auto elevated = [&](const json& obj) {
        if (!obj.contains("elevated")) return false;
        if (!obj["elevated"].is_boolean()) fail(p + ".elevated", "must be true or false");
        return obj["elevated"].get<bool>();
    };
    if (c == "remove_track") {
        onlyKeys(o, p, {"at", "elevated"});
        return RemoveTrackArgs{pair(need(o, p, "at"), p + ".at"), elevated(o)};
    }
    if (c == "remove_track_range") {
        onlyKeys(o, p, {"from", "to", "elevated"});
        return RemoveTrackRangeArgs{pair(need(o, p, "from"), p + ".from"), pair(need(o, p, "to"), p + ".to"), elevated(o)};
    }
    if (c == "change_track_class") {
        onlyKeys(o, p, {"from", "to", "class", "elevated"});
        ChangeTrackClassArgs a;
        a.from = pair(need(o, p, "from"), p + ".from");
        a.to = pair(need(o, p, "to"), p + ".to");
        a.cls = int32_t(intField(o, p, "class", 3, 100));
        a.elevated = elevated(o);
        return a;
    }
    // Any name not matched above fails here, with the name quoted for the message.
    fail(p + ".command", "\"" + quoteForMessage(c) + "\" is not a command (see docs/world-files.md)");
}

// Tests the same names as convert, in the same order, and reads the alternative convert built.
// Only the four track-construction commands receive the TrackReport.
CommandResult dispatch(World& w, const WorldAction& a, CommandMode m, TrackReport* t = nullptr) {
    namespace P = PlayerCommands;
    const std::string& c = a.command;
    const ActionArgs& v = a.args;
    if (c == "lay_track") return P::layTrack(w, std::get<LayTrackArgs>(v), m);
    if (c == "erase_track") return P::eraseTrack(w, std::get<PointArgs>(v), m);
    if (c == "set_signal") return P::setSignal(w, std::get<PointArgs>(v), m);
    if (c == "erase_signal") return P::eraseSignal(w, std::get<PointArgs>(v), m);
    if (c == "set_platform_rules") return P::setPlatformRules(w, std::get<PlatformRulesArgs>(v), m);
    if (c == "set_switch_rules") return P::setSwitchRules(w, std::get<SwitchRulesArgs>(v), m);
    if (c == "build_station") return P::buildStation(w, std::get<WorldPoint>(v), m);
    if (c == "remove_station_building") return P::removeStationBuilding(w, std::get<WorldPoint>(v), m);
    if (c == "build_platform") return P::buildPlatform(w, std::get<BuildPlatformArgs>(v), m);
    if (c == "remove_platform") return P::removePlatform(w, std::get<PlatformRef>(v), m);
    if (c == "buy_train") return P::buyTrain(w, std::get<BuyTrainArgs>(v), m);
    if (c == "place_train") return P::placeTrain(w, std::get<PlaceTrainArgs>(v), m);
    if (c == "reverse_train") return P::reverseTrain(w, std::get<TrainArg>(v).train, m);
    if (c == "sell_train") return P::sellTrain(w, std::get<TrainArg>(v).train, m);
    if (c == "rename_train") return P::renameTrain(w, std::get<RenameTrainArgs>(v), m);
    if (c == "take_off_train") return P::takeOffTrain(w, std::get<TrainArg>(v).train, m);
    if (c == "buy_land") return P::buyLand(w, std::get<LandRectArgs>(v), m);
    if (c == "sell_land") return P::sellLand(w, std::get<LandRectArgs>(v), m);
    if (c == "build_building") return P::buildBuilding(w, std::get<BuildBuildingArgs>(v), m);
    if (c == "remove_building") return P::removeBuilding(w, std::get<WorldPoint>(v), m);
    if (c == "construct_track") return P::constructTrack(w, std::get<ConstructTrackArgs>(v), m, t);
    if (c == "remove_track") return P::removeTrack(w, std::get<RemoveTrackArgs>(v), m, t);
    if (c == "remove_track_range") return P::removeTrackRange(w, std::get<RemoveTrackRangeArgs>(v), m, t);
    if (c == "change_track_class") return P::changeTrackClass(w, std::get<ChangeTrackClassArgs>(v), m, t);
    // Reached only by a command that convert does not accept; the refusal then has an empty
    // message.
    return CommandResult::refused(J_String());
}

}  // namespace

// The 24 names accepted by convert and dispatch, built once on first call.
const std::vector<std::string>& actionCommandNames() {
    static const std::vector<std::string> names{
        "lay_track",     "erase_track",    "set_signal",  "erase_signal",  "set_platform_rules", "set_switch_rules",
        "build_station", "remove_station_building",       "build_platform", "remove_platform",   "buy_train",
        "place_train",   "reverse_train",  "sell_train",  "rename_train",  "take_off_train", "buy_land",
        "sell_land",     "build_building", "remove_building", "construct_track", "remove_track",
        "remove_track_range", "change_track_class"};
    return names;
}

bool parseWorldAction(const std::string& elementJson, int32_t index, WorldAction& out, std::string& error) {
    // Every error message of this element starts with this path.
    const std::string p = "actions[" + std::to_string(index) + "]";
    try {
        const json o = json::parse(elementJson);
        if (!o.is_object()) fail(p, "must be an object");
        const json& c = need(o, p, "command");
        if (!c.is_string()) fail(p + ".command", "must be a string");
        out.index = index;
        out.command = c.get<std::string>();
        // -1 marks an untimed action; TimedActions skips negative ticks.
        out.atTick = -1;
        if (o.contains("at_hour")) {
            const json& h = o["at_hour"];
            if (!h.is_number()) fail(p + ".at_hour", "must be a number of game hours");
            const double v = h.get<double>();
            // Written negated, so any value outside 0 to 1000000 hours fails.
            if (!(v >= 0 && v <= 1e6)) fail(p + ".at_hour", "must be in 0..1000000");
            // Whole hours are multiplied as integers and so stay exact; fractional hours are
            // rounded to the nearest tick.
            out.atTick = h.is_number_integer() ? h.get<int64_t>() * kTicksPerHour : std::llround(v * kTicksPerHour);
        }
        // convert may throw after index, command and atTick are set, so on failure out is left
        // partly filled.
        out.args = convert(out.command, o, p);
        // The element without command and at_hour is kept as text, for actionJsonLine to copy into
        // the action line.
        json args = o;
        args.erase("command");
        args.erase("at_hour");
        out.argsJson = args.dump();
        return true;
    } catch (const Bad& b) {
        error = b.message;
    } catch (const std::exception& e) {
        // The element came from a document already read; this is a last guard.
        error = oneLineMessage(p + ": cannot be read (" + std::string(e.what()) + ")");
    }
    return false;
}

ActionOutcome runWorldAction(World& w, const WorldAction& a) {
    // The world is made current for the command, since the commands reach its tables through the
    // stores.
    auto scope = w.activate();
    ActionOutcome o;
    o.index = a.index;
    // The tick is the clock at run time, which may differ from atTick.
    o.tick = w.context().clock();
    o.command = a.command;
    o.argsJson = a.argsJson;
    // The query checks the command without running it. A refusal becomes the result and nothing
    // executes; on success the execute result replaces the query result, and both passes write
    // into o.track.
    o.result = dispatch(w, a, CommandMode::Query, &o.track);
    if (o.result.ok) o.result = dispatch(w, a, CommandMode::Execute, &o.track);
    return o;
}

std::string actionJsonLine(const ActionOutcome& o) {
    nlohmann::ordered_json j;
    j["tick"] = o.tick;
    j["time"] = clockText(o.tick);
    j["event"] = "action";
    j["index"] = o.index;
    j["command"] = o.command;
    j["result"] = o.result.ok ? "ok" : "refused";
    j["message"] = o.result.message.toUtf8();
    // A refused command reports a cost of 0, whatever the query worked out.
    j["cost"] = o.result.ok ? o.result.cost : 0;
    // Parsed without exceptions; text that fails to parse gives a discarded value, not an object,
    // so no arguments are copied.
    const json args = json::parse(o.argsJson, nullptr, false);
    if (args.is_object())
        for (const auto& [k, v] : args.items()) j[k] = v;
    // end and stop are written only when the track report has an end point.
    if (o.track.hasEnd) {
        j["end"] = {o.track.end.z, o.track.end.y, o.track.end.x};
        j["stop"] = std::string(stopName(o.track.stop));
    }
    if (o.track.hasPieces) j["pieces"] = o.track.pieces;
    // One line with no indentation; bad UTF-8 in the message or arguments is replaced instead of
    // throwing.
    return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace tetsuro
