/*
 * Reads a world file (JSON text) into a WorldSpec and builds it into a headless game.
 * parseWorldFile feeds the text through PathSax, which builds the JSON tree while it tracks each
 * element's path; parseDescription then checks every key and throws ParseFault naming the first
 * bad element, which is caught and turned into a one-line message. buildWorld starts the game,
 * shapes the map, and lays track, stations, city, switches, trains, trips and build-time actions
 * in that order, each stage relying on the ones before it. On the first failure it returns the
 * message with a summary of what already stands, and the guarded entry points turn any exception
 * into such a message as well.
 */
#include "world/world_file.h"
#include "world/world_city.h"
#include "world/world_trips.h"

#include "world/player_commands.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <set>

#include "game/slot_validator.h"
#include "game/slots.h"
#include "map/land_codes.h"
#include "map/map.h"
#include "rail/bunki.h"
#include "support/errors.h"
#include "support/vel_jlib_geometry.h"
#include "support/file_bytes.h"
#include "rail/heisoku.h"
#include "rail/rail_commands.h"
#include "rail/rail_geometry.h"
#include "rail/rail_search.h"
#include "rail/rail_store.h"
#include "trains/dia_clipboards.h"
#include "trains/dia_rules.h"
#include "trains/platform_store.h"
#include "trains/station_store.h"
#include "trains/train_cars.h"
#include "trains/train_spec.h"
#include "trains/train_store.h"
#include "world/headless_world.h"

namespace tetsuro {

namespace {

using nlohmann::json;

// Thrown inside the parser only, caught in parseWorldFile: carries the path
// of the element at fault.
struct ParseFault {
    // The full text, already "path: why", or only the reason when the fault concerns the whole
    // document.
    std::string message;
};

// Paths are written one way: "time_scale", "map.rows", "trains[3].cars".
std::string sub(const std::string& path, const std::string& key) { return path.empty() ? key : path + "." + key; }

// An empty path means the document itself is at fault, so the message is only the reason.
[[noreturn]] void fail(const std::string& path, const std::string& why) {
    throw ParseFault{path.empty() ? why : path + ": " + why};
}

const json& need(const json& o, const std::string& path, const char* key) {
    // Checked first, so an element that is not an object gets a clear message rather than a
    // missing-field one.
    if (!o.is_object()) fail(path, "must be an object");
    auto it = o.find(key);
    if (it == o.end()) fail(path, std::string("missing field \"") + key + "\"");
    return *it;
}

// A misspelt key would silently leave its default in force.
void onlyKeys(const json& o, const std::string& path, std::initializer_list<const char*> keys) {
    if (!o.is_object()) fail(path, "must be an object");
    // The first unknown key stops the parse. Its name is escaped because a key may hold any bytes,
    // and every known key is listed, e.g. "map.colums: unknown field (known: rows, columns, ...)".
    for (const auto& [k, v] : o.items()) {
        bool known = false;
        for (const char* w : keys) known = known || k == w;
        if (known) continue;
        std::string list;
        for (const char* w : keys) list += std::string(list.empty() ? "" : ", ") + w;
        fail(sub(path, quoteForMessage(k)), "unknown field (known: " + list + ")");
    }
}

std::string rangeText(int64_t lo, int64_t hi) { return std::to_string(lo) + ".." + std::to_string(hi); }

int64_t intIn(const json& v, const std::string& path, int64_t lo, int64_t hi) {
    // Whole numbers beyond int64 arrive as unsigned or as doubles; they are
    // out of range all the same, and the message says which range.
    if (v.is_number_unsigned() && v.get<uint64_t>() > uint64_t(INT64_MAX))
        fail(path, std::to_string(v.get<uint64_t>()) + " is out of range " + rangeText(lo, hi));
    // Only whole out-of-range floats get a range message here; 2.5, and even 2.0 within range,
    // fall through to "must be an integer".
    if (v.is_number_float()) {
        const double d = v.get<double>();
        if (std::isfinite(d) && d == std::floor(d) && (d < double(lo) || d > double(hi))) {
            char buf[40];
            // %.17g prints enough digits to show the double as it was read.
            std::snprintf(buf, sizeof buf, "%.17g", d);
            fail(path, std::string(buf) + " is out of range " + rangeText(lo, hi));
        }
    }
    // Strings, booleans, null, arrays and objects all end here too.
    if (!v.is_number_integer()) fail(path, "must be an integer");
    const int64_t n = v.get<int64_t>();
    if (n < lo || n > hi) fail(path, std::to_string(n) + " is out of range " + rangeText(lo, hi));
    return n;
}

int64_t intField(const json& o, const std::string& path, const char* key, int64_t lo, int64_t hi) {
    return intIn(need(o, path, key), sub(path, key), lo, hi);
}

int64_t intOr(const json& o, const std::string& path, const char* key, int64_t lo, int64_t hi, int64_t def) {
    // The default is returned unchecked, so it may lie outside lo..hi; "fund" uses -1 this way to
    // mean not given.
    if (!o.contains(key)) return def;
    return intIn(o[key], sub(path, key), lo, hi);
}

bool boolOr(const json& o, const std::string& path, const char* key, bool def) {
    if (!o.contains(key)) return def;
    // Only a JSON boolean passes; 0, 1 or "true" are refused.
    if (!o[key].is_boolean()) fail(sub(path, key), "must be true or false");
    return o[key].get<bool>();
}

const json& arrayField(const json& o, const std::string& path, const char* key) {
    const json& a = need(o, path, key);
    if (!a.is_array()) fail(sub(path, key), "must be an array");
    return a;
}

// Coordinates stay far inside int32 so products and sums cannot overflow.
constexpr int64_t kMaxCoord = 1'000'000'000;

WorldPoint point(const json& v, const std::string& path) {
    // The order is [y, x]; each part is checked against 0..kMaxCoord with its own path, "...[0]"
    // or "...[1]".
    if (!v.is_array() || v.size() != 2) fail(path, "must be a point [y, x]");
    return WorldPoint{intIn(v[0], path + "[0]", 0, kMaxCoord), intIn(v[1], path + "[1]", 0, kMaxCoord)};
}

// "rules" (a whole day) or "rules_repeat" (a pattern repeated over the day).
template <class Decode>
void readRules(const json& o, const std::string& path, Decode decode, std::vector<int8_t>& rules, bool& repeat) {
    // Exactly one of the two keys may be given. With neither, rules and repeat are left untouched,
    // so callers that need rules check for emptiness themselves.
    const bool whole = o.contains("rules"), pattern = o.contains("rules_repeat");
    if (whole && pattern) fail(path, "give \"rules\" or \"rules_repeat\", not both");
    if (!whole && !pattern) return;
    const char* key = whole ? "rules" : "rules_repeat";
    if (!o[key].is_string()) fail(sub(path, key), "must be a string");
    std::string err;
    if (!decode(o[key].get<std::string>(), rules, err)) fail(sub(path, key), err);
    // A text of only spaces and bars decodes to nothing and is refused here.
    if (rules.empty()) fail(sub(path, key), "is empty");
    repeat = pattern;
}

int32_t colour(const json& v, const std::string& path) {
    // An integer is taken as the packed value, 0..0xFFFFFF.
    if (v.is_number_integer()) return int32_t(intIn(v, path, 0, 0xFFFFFF));
    if (!v.is_string()) fail(path, "must be \"#RRGGBB\" or an integer");
    const std::string s = v.get<std::string>();
    // The isxdigit check makes sure stol sees exactly six hex digits and cannot throw; "#336699"
    // gives 0x336699, 3368601.
    if (s.size() != 7 || s[0] != '#' ||
        !std::all_of(s.begin() + 1, s.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); }))
        fail(path, "\"" + quoteForMessage(s) + "\" is not \"#RRGGBB\"");
    return int32_t(std::stol(s.substr(1), nullptr, 16));
}

// Every vertex: flat height plus each hill's share, clamped to 16 bits
// (-32768 would mark sea).
void applyHills(const WorldSpec& s) {
    if (s.hills.empty()) return;
    // Vertices run 0..rows and 0..columns inclusive, one more each way than there are meshes.
    for (int32_t sy = 0; sy <= s.rows; ++sy)
        for (int32_t sx = 0; sx <= s.columns; ++sx) {
            // 80 is the only flat height the parser accepts, so hills rise or sink from it.
            double z = 80;
            for (const WorldHill& h : s.hills) {
                const double dy = sy - h.cy, dx = sx - h.cx, r2 = double(h.radius) * h.radius;
                const double d2 = dy * dy + dx * dx;
                if (d2 >= r2) continue;
                const double f = 1.0 - d2 / r2;
                // A hill adds height × (1 − d²/r²)², rounded, and nothing at or past its radius;
                // height 100, radius 10, a vertex 5 away: f = 0.75, f² = 0.5625, adding 56, so z =
                // 136 with that hill alone.
                z += std::round(double(h.height) * f * f);
            }
            // The clamp stops at -32767, so no sum of hills can produce -32768.
            Map::setSLv(sy, sx, int32_t(std::clamp(z, -32767.0, 32767.0)));
        }
}

// Keys are read in this fixed order, not file order, so with several faults the one reported is
// the first in this order.
WorldSpec parseDescription(const json& j) {
    WorldSpec s;
    if (!j.is_object()) fail("", "the file must hold a JSON object");
    onlyKeys(j, "", {"map", "time_scale", "slot_minutes", "fund", "land_areas", "land_values", "track", "stations", "buildings",
                     "switches", "trains", "trips", "actions"});
    const json& map = need(j, "", "map");
    onlyKeys(map, "map", {"rows", "columns", "mesh_size", "grid", "land", "flat_height", "hills", "seed"});
    s.rows = int32_t(intField(map, "map", "rows", 1, 32767));
    s.columns = int32_t(intField(map, "map", "columns", 1, 32767));
    s.meshSize = int32_t(intOr(map, "map", "mesh_size", 1, 32767, 100));
    if (!isLegalMeshSize(s.meshSize)) fail("map.mesh_size", std::to_string(s.meshSize) + " is not a mesh size the game offers (400, 200, 100, 50, 25)");
    // The grid defaults to the mesh size when that is under 50; mesh size 25 gives grid 25, mesh
    // size 100 gives 50.
    s.grid = int32_t(intOr(map, "map", "grid", 1, 32767, std::min(50, s.meshSize)));
    if (!isLegalGrid(s.grid)) fail("map.grid", std::to_string(s.grid) + " is not a grid size the game offers (50, 25, 10, 5, 1)");
    if (s.grid > s.meshSize) fail("map.grid", "must not exceed the mesh size");
    // flat_height is accepted only when it equals 80, the height applyHills starts from.
    if (map.contains("flat_height") &&
        intIn(map["flat_height"], "map.flat_height", 0, 32767) != 80)
        fail("map.flat_height", "only the new-map height 80 can be built (no terrain tool yet)");
    if (map.contains("hills")) {
        const json& h = map["hills"];
        if (!h.is_array()) fail("map.hills", "must be a list");
        for (size_t i = 0; i < h.size(); ++i) {
            const std::string p = "map.hills[" + std::to_string(i) + "]";
            onlyKeys(h[i], p, {"center", "radius", "height"});
            const json& c = need(h[i], p, "center");
            if (!c.is_array() || c.size() != 2) fail(p + ".center", "must be a vertex [my, mx]");
            WorldHill hill;
            // A hill's centre is a vertex, so its range runs up to rows and columns inclusive.
            hill.cy = int32_t(intIn(c[0], p + ".center[0]", 0, s.rows));
            hill.cx = int32_t(intIn(c[1], p + ".center[1]", 0, s.columns));
            hill.radius = int32_t(intField(h[i], p, "radius", 1, 32767));
            hill.height = int32_t(intField(h[i], p, "height", -32767, 32767));
            s.hills.push_back(hill);
        }
    }
    if (map.contains("land")) {
        static const std::pair<const char*, int32_t> kLand[] = {
            {"sea", LAND_SEA}, {"vacant", LAND_VACANT}, {"grass", LAND_GRASS}, {"forest", LAND_FOREST}};
        const json& v = map["land"];
        auto it = std::find_if(std::begin(kLand), std::end(kLand),
                               [&](const auto& e) { return v.is_string() && v.get<std::string>() == e.first; });
        if (it == std::end(kLand)) fail("map.land", "must be \"vacant\", \"grass\", \"forest\" or \"sea\"");
        s.land = it->second;
    }
    if (map.contains("seed")) fail("map.seed", "generated terrain is not supported yet; leave the map flat");
    // Defaults: time scale 5, slot length 10 minutes; the fund keeps -1 when absent so buildWorld
    // leaves the game's fund alone.
    s.timeScale = int32_t(intOr(j, "", "time_scale", 1, 6, 5));
    s.slotMinutes = int32_t(intOr(j, "", "slot_minutes", 1, 1440, 10));
    if (!isLegalDiaUnit(s.slotMinutes)) fail("slot_minutes", std::to_string(s.slotMinutes) + " is not a slot length the game offers (30, 10, 1)");
    s.fund = intOr(j, "", "fund", 0, int64_t(1) << 60, -1);

    if (j.contains("land_areas")) {
        static const std::pair<const char*, int32_t> kLand[] = {{"vacant", LAND_VACANT}, {"grass", LAND_GRASS},
                                                                 {"paddy", LAND_PADDY},   {"forest", LAND_FOREST},
                                                                 {"water", LAND_RIVER},   {"sea", LAND_SEA}};
        const json& a = arrayField(j, "", "land_areas");
        for (size_t i = 0; i < a.size(); ++i) {
            const std::string p = "land_areas[" + std::to_string(i) + "]";
            onlyKeys(a[i], p, {"from", "to", "land"});
            WorldLandArea area;
            area.from = point(need(a[i], p, "from"), p + ".from");
            area.to = point(need(a[i], p, "to"), p + ".to");
            const json& v = need(a[i], p, "land");
            auto it = std::find_if(std::begin(kLand), std::end(kLand),
                                   [&](const auto& e) { return v.is_string() && v.get<std::string>() == e.first; });
            if (it == std::end(kLand))
                fail(p + ".land", "must be \"vacant\", \"grass\", \"paddy\", \"forest\", \"water\" or \"sea\"");
            area.land = it->second;
            s.landAreas.push_back(area);
        }
    }
    if (j.contains("land_values")) {
        const json& v = j["land_values"];
        if (!v.is_object()) fail("land_values", "must be an object");
        onlyKeys(v, "land_values", {"default", "blocks"});
        s.landValues.defaultWord = int32_t(intOr(v, "land_values", "default", 0, 32767, -1));
        if (v.contains("blocks")) {
            const json& a = arrayField(v, "land_values", "blocks");
            for (size_t i = 0; i < a.size(); ++i) {
                const std::string p = "land_values.blocks[" + std::to_string(i) + "]";
                onlyKeys(a[i], p, {"at", "word"});
                s.landValues.blocks.push_back(
                    {point(need(a[i], p, "at"), p + ".at"), int32_t(intField(a[i], p, "word", 0, 32767))});
            }
        }
    }
    if (j.contains("buildings")) {
        const json& a = arrayField(j, "", "buildings");
        for (size_t i = 0; i < a.size(); ++i) {
            const std::string p = "buildings[" + std::to_string(i) + "]";
            WorldBuildings b;
            // The form is chosen by whether "at" is present; the key check that follows then
            // refuses keys of the other form.
            b.scattered = !a[i].contains("at");
            if (b.scattered) onlyKeys(a[i], p, {"from", "to", "kind", "grades", "density", "seed"});
            else onlyKeys(a[i], p, {"at", "kind", "grade"});
            const json& k = need(a[i], p, "kind");
            if (!k.is_string() || (k.get<std::string>() != "house" && k.get<std::string>() != "office"))
                fail(p + ".kind", "must be \"house\" or \"office\"");
            b.office = k.get<std::string>() == "office";
            if (!b.scattered) {
                b.at = point(need(a[i], p, "at"), p + ".at");
                b.grade = int32_t(intField(a[i], p, "grade", 1, 12));
            } else {
                b.from = point(need(a[i], p, "from"), p + ".from");
                b.to = point(need(a[i], p, "to"), p + ".to");
                const json& g = need(a[i], p, "grades");
                if (!g.is_array() || g.size() != 2) fail(p + ".grades", "must be [lo, hi]");
                b.gradeLo = int32_t(intIn(g[0], p + ".grades[0]", 1, 12));
                // The high grade's lower bound is the low grade, so [5, 3] fails at grades[1].
                b.gradeHi = int32_t(intIn(g[1], p + ".grades[1]", b.gradeLo, 12));
                const json& d = need(a[i], p, "density");
                if (!d.is_number() || !(d.get<double>() >= 0 && d.get<double>() <= 1))
                    fail(p + ".density", "must be a probability per mesh, 0..1");
                // An integer density such as 0 or 1 is read as a double.
                b.density = d.get<double>();
                b.seed = uint64_t(intOr(a[i], p, "seed", 0, INT64_MAX, 1));
            }
            s.buildings.push_back(b);
        }
    }
    if (j.contains("track")) {
        const json& a = arrayField(j, "", "track");
        for (size_t i = 0; i < a.size(); ++i) {
            const std::string p = "track[" + std::to_string(i) + "]";
            WorldTrack t;
            onlyKeys(a[i], p, {"type", "speed", "z", "points"});
            // Type defaults to 0 while speed is required; both are range-checked only as bytes
            // here and again against the rail limits in buildWorld.
            t.type = int32_t(intOr(a[i], p, "type", -128, 127, 0));
            t.speed = int32_t(intField(a[i], p, "speed", -128, 127));
            t.z = int32_t(intOr(a[i], p, "z", 0, 32767, 0));
            const json& pts = arrayField(a[i], p, "points");
            if (pts.size() < 2) fail(p + ".points", "needs at least two points");
            for (size_t k = 0; k < pts.size(); ++k) t.points.push_back(point(pts[k], p + ".points[" + std::to_string(k) + "]"));
            s.track.push_back(std::move(t));
        }
    }
    if (j.contains("stations")) {
        const json& a = arrayField(j, "", "stations");
        for (size_t i = 0; i < a.size(); ++i) {
            const std::string p = "stations[" + std::to_string(i) + "]";
            WorldStation st;
            onlyKeys(a[i], p, {"yard", "buildings", "platforms", "potential"});
            st.yard = boolOr(a[i], p, "yard", false);
            if (a[i].contains("potential")) {
                const json& v = a[i]["potential"];
                const std::string q = p + ".potential";
                if (!v.is_object()) fail(q, "must be an object");
                // A yard station is refused a potential, and the defaults otherwise are house 100,
                // office 0, last month 0.
                if (st.yard) fail(q, "a yard has no potential");
                onlyKeys(v, q, {"house", "office", "last_month"});
                st.potential.given = true;
                st.potential.house = int32_t(intOr(v, q, "house", 0, INT32_MAX, 100));
                st.potential.office = int32_t(intOr(v, q, "office", 0, INT32_MAX, 0));
                st.potential.lastMonth = int32_t(intOr(v, q, "last_month", 0, INT32_MAX, 0));
            }
            const json& b = arrayField(a[i], p, "buildings");
            if (b.empty()) fail(p + ".buildings", "needs at least one building");
            for (size_t k = 0; k < b.size(); ++k)
                st.buildings.push_back(point(b[k], p + ".buildings[" + std::to_string(k) + "]"));
            if (a[i].contains("platforms")) {
                const json& f = arrayField(a[i], p, "platforms");
                for (size_t k = 0; k < f.size(); ++k) {
                    const std::string q = p + ".platforms[" + std::to_string(k) + "]";
                    WorldPlatform pf;
                    onlyKeys(f[k], q, {"from", "to", "yard", "rules", "rules_repeat"});
                    // A platform takes the station's yard flag unless it gives its own.
                    pf.yard = boolOr(f[k], q, "yard", st.yard);
                    pf.from = point(need(f[k], q, "from"), q + ".from");
                    pf.to = point(need(f[k], q, "to"), q + ".to");
                    readRules(f[k], q, decodePlatformRules, pf.rules, pf.repeat);
                    st.platforms.push_back(std::move(pf));
                }
            }
            s.stations.push_back(std::move(st));
        }
    }
    if (j.contains("switches")) {
        const json& a = arrayField(j, "", "switches");
        for (size_t i = 0; i < a.size(); ++i) {
            const std::string p = "switches[" + std::to_string(i) + "]";
            WorldSwitch sw;
            onlyKeys(a[i], p, {"z", "at", "rules", "rules_repeat"});
            sw.z = int32_t(intOr(a[i], p, "z", 0, 32767, 0));
            sw.at = point(need(a[i], p, "at"), p + ".at");
            readRules(a[i], p, decodeSwitchRules, sw.rules, sw.repeat);
            // Unlike platforms, a switch must give rules.
            if (sw.rules.empty()) fail(p, "missing field \"rules\" or \"rules_repeat\"");
            s.switches.push_back(std::move(sw));
        }
    }
    if (j.contains("trains")) {
        const json& a = arrayField(j, "", "trains");
        for (size_t i = 0; i < a.size(); ++i) {
            const std::string p = "trains[" + std::to_string(i) + "]";
            WorldTrain t;
            onlyKeys(a[i], p, {"number", "type", "cars", "colour", "at", "facing"});
            // Without "number" the train takes its list index as its number. That default is not
            // range-checked, so the check below catches lists longer than Train::m_max.
            t.number = int32_t(intOr(a[i], p, "number", 0, Train::m_max - 1, int64_t(i)));
            if (t.number >= Train::m_max) fail(p, "the train list holds " + std::to_string(Train::m_max) + " trains");
            t.type = int32_t(intField(a[i], p, "type", 0, 32767));
            t.cars = int32_t(intField(a[i], p, "cars", 1, 99));
            t.colour = a[i].contains("colour") ? colour(a[i]["colour"], p + ".colour") : 0x336699;
            t.at = point(need(a[i], p, "at"), p + ".at");
            t.facing = point(need(a[i], p, "facing"), p + ".facing");
            // The facing point only sets the heading, so it must be a different point.
            if (t.at.y == t.facing.y && t.at.x == t.facing.x) fail(p + ".facing", "must differ from \"at\"");
            s.trains.push_back(t);
        }
    }
    if (j.contains("trips")) {
        const json& a = arrayField(j, "", "trips");
        for (size_t i = 0; i < a.size(); ++i) {
            const std::string p = "trips[" + std::to_string(i) + "]";
            WorldTrip t;
            onlyKeys(a[i], p, {"from", "to", "via", "people", "delay_minutes", "count", "every_minutes"});
            t.from = point(need(a[i], p, "from"), p + ".from");
            t.to = point(need(a[i], p, "to"), p + ".to");
            if (a[i].contains("via")) {
                const json& v = arrayField(a[i], p, "via");
                if (v.size() < 2 || v.size() > 8) fail(p + ".via", "lists 2..8 stations");
                for (size_t k = 0; k < v.size(); ++k)
                    t.via.push_back(int32_t(intIn(v[k], p + ".via[" + std::to_string(k) + "]", 0, 999)));
            }
            t.people = int32_t(intOr(a[i], p, "people", 1, 32767, 1));
            t.delayMinutes = intOr(a[i], p, "delay_minutes", 0, 100000, 0);
            t.count = intOr(a[i], p, "count", 1, 32768, 1);
            t.everyMinutes = intOr(a[i], p, "every_minutes", 0, 100000, 0);
            s.trips.push_back(std::move(t));
        }
    }
    if (j.contains("actions")) {
        const json& a = arrayField(j, "", "actions");
        for (size_t i = 0; i < a.size(); ++i) {
            WorldAction action;
            std::string error;
            // Each element is written back to text and checked by the action parser; its message
            // is thrown as it stands.
            if (!parseWorldAction(a[i].dump(), int32_t(i), action, error)) throw ParseFault{error};
            s.actions.push_back(std::move(action));
        }
    }
    return s;
}


// Builds the document while it keeps the path of the value being read, so
// that a number no double can hold, a key given twice or nesting too deep
// is refused with the element's path. Nothing from the parser escapes.
class PathSax {
public:
    // The refusal comes when a 65th container would open, before the parser recurses further into
    // the tree.
    static constexpr size_t kMaxDepth = 64;

    json root;
    // Holds the first refusal only; later ones never overwrite it.
    std::string error;

    bool null() { return put(json(nullptr)); }
    bool boolean(bool v) { return put(json(v)); }
    bool number_integer(json::number_integer_t v) { return put(json(v)); }
    bool number_unsigned(json::number_unsigned_t v) { return put(json(v)); }
    bool number_float(json::number_float_t v, const std::string&) { return put(json(v)); }
    bool string(json::string_t& v) { return put(json(std::move(v))); }
    // The refuse helpers return false, which stops sax_parse at once.
    bool binary(json::binary_t&) { return refuse(path(), "binary values are not JSON"); }
    bool start_object(std::size_t) { return open(json::object()); }
    bool start_array(std::size_t) { return open(json::array()); }
    bool end_object() { return close(); }
    bool end_array() { return close(); }
    bool key(json::string_t& k) {
        Frame& f = m_stack.back();
        // In an object at "map", a second "rows" gives "map.rows: given twice".
        if (f.node->contains(k)) return refuse(sub(f.path, quoteForMessage(k)), "given twice");
        f.key = std::move(k);
        return true;
    }
    bool parse_error(std::size_t byte, const std::string& token, const nlohmann::detail::exception& e) {
        // An earlier refusal already explains the stop, so the parser's own error that follows is
        // dropped.
        if (!error.empty()) return false;
        if (e.id == 406)  // a number beyond what a double holds
            return refuse(path(), quoteForMessage(token) + " is out of range (a number must stay within ±1.7e308)");
        error = "not valid JSON" + where(e.what(), byte);
        return false;
    }

private:
    // node points at a container of the tree under construction. The pointer stays valid because
    // only the innermost open container grows while its frame is on the stack; its ancestors gain
    // no new elements until it closes.
    struct Frame {
        json* node;
        std::string path;
        // The last key read, where the next value in this object goes.
        std::string key;
    };

    // The path of the value about to be stored.
    std::string path() const {
        if (m_stack.empty()) return "";
        const Frame& f = m_stack.back();
        // The index is the current size, i.e. the index the next element will get; an array
        // "trains" holding 3 elements gives "trains[3]".
        if (f.node->is_array()) return f.path + "[" + std::to_string(f.node->size()) + "]";
        return sub(f.path, quoteForMessage(f.key));
    }
    bool refuse(const std::string& at, const std::string& why) {
        if (error.empty()) error = at.empty() ? why : at + ": " + why;
        return false;
    }
    json* place(json v) {
        // The first value becomes the root, whatever its type.
        if (m_stack.empty()) {
            root = std::move(v);
            return &root;
        }
        json& parent = *m_stack.back().node;
        if (parent.is_array()) {
            parent.push_back(std::move(v));
            return &parent.back();
        }
        // The duplicate check in key() ensures this slot is new.
        json& slot = parent[m_stack.back().key];
        slot = std::move(v);
        return &slot;
    }
    bool put(json v) {
        place(std::move(v));
        return true;
    }
    bool open(json v) {
        if (m_stack.size() >= kMaxDepth) return refuse(path(), "nested deeper than " + std::to_string(kMaxDepth));
        // The path is taken before place(), which would grow a parent array and move its index on
        // by one.
        std::string p = path();
        json* node = place(std::move(v));
        m_stack.push_back(Frame{node, std::move(p), {}});
        return true;
    }
    bool close() {
        m_stack.pop_back();
        return true;
    }
    // " at line 3, column 14: what was wrong", without the parser's prefix
    // and without the text it last read (which may be any length or bytes).
    static std::string where(const std::string& what, std::size_t byte) {
        std::string w = what;
        const size_t at = w.find(" at line ");
        // Messages without a line position fall back to the byte offset the parser gave.
        if (at == std::string::npos) return " at byte " + std::to_string(byte);
        w = w.substr(at);
        const size_t last = w.find("; last read: '");
        if (last != std::string::npos) {
            const size_t expected = w.find("'; expected", last);
            // Cuts "; last read: '...'" up to and including its closing quote, or to the end when
            // no "; expected" follows.
            w.erase(last, expected == std::string::npos ? std::string::npos : expected + 1 - last);
        }
        // "syntax error while parsing value - invalid literal": the last part
        // says what was wrong.
        const size_t l = w.find("syntax error while parsing ");
        const size_t dash = l == std::string::npos ? l : w.find(" - ", l);
        if (dash != std::string::npos) w.erase(l, dash + 3 - l);
        // The remaining text is escaped, so no newline or control byte from the input reaches the
        // message.
        return oneLineMessage(w);
    }

    std::vector<Frame> m_stack;
};

std::string pt(const WorldPoint& p) { return "(" + std::to_string(p.y) + ", " + std::to_string(p.x) + ")"; }

// Builds the error text only when checkCost refuses, naming the element and the cost.
bool afford(Finance& f, int64_t cost, const std::string& what, std::string& error) {
    if (f.checkCost(cost)) return true;
    error = what + ": the fund cannot pay " + std::to_string(cost);
    return false;
}

// Counts what the stores hold at this moment, so after a failed build it describes the partly
// built world.
WorldSummary summarise(HeadlessWorld& w) {
    WorldSummary s;
    s.pieces = Rail::count();
    s.sections = Heisoku::count();
    s.switches = Bunki::count();
    s.stations = Station::count();
    s.platforms = Form::count();
    for (int32_t ti = 0; ti < Train::size(); ++ti)
        if (Train::isValid(ti) && Train::isPlaced(ti)) ++s.trainsPlaced;
    // The fund is read from the canvas slot LA_FUND.
    s.fund = w.canvas().slots().m_la[LA_FUND];
    return s;
}

}  // namespace


namespace {

// The length of the UTF-8 sequence at s[i], 0 when it is not one.
size_t utf8Length(std::string_view s, size_t i) {
    const auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = b(i);
    // Lead bytes 0xxxxxxx, 110xxxxx, 1110xxxx and 11110xxx start sequences of 1 to 4 bytes; a
    // continuation byte or 11111xxx gives 0.
    size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    // A sequence cut short by the end of the text gives 0.
    if (n == 0 || i + n > s.size()) return 0;
    for (size_t k = 1; k < n; ++k)
        if ((b(i + k) & 0xC0) != 0x80) return 0;
    // Overlong forms and surrogates are not characters either.
    if (n == 2 && c < 0xC2) return 0;
    // E0 with a second byte under A0 is an overlong form; ED with A0 or above encodes a surrogate.
    if (n == 3 && ((c == 0xE0 && b(i + 1) < 0xA0) || (c == 0xED && b(i + 1) >= 0xA0))) return 0;
    // F0 under 90 is overlong; above F4, or F4 with 90 or above, lies past U+10FFFF.
    if (n == 4 && ((c == 0xF0 && b(i + 1) < 0x90) || c > 0xF4 || (c == 0xF4 && b(i + 1) >= 0x90))) return 0;
    return n;
}

// maxChars counts output characters: each escape and each valid UTF-8 sequence counts as one. When
// the limit is reached with input left, "…" is appended, so an 85-character text at limit 80 keeps
// 80 and gains the ellipsis.
std::string escaped(std::string_view s, size_t maxChars) {
    std::string out;
    size_t chars = 0;
    for (size_t i = 0; i < s.size();) {
        if (chars == maxChars) {
            out += "…";
            break;
        }
        const unsigned char c = static_cast<unsigned char>(s[i]);
        const size_t n = utf8Length(s, i);
        char buf[8];
        if (c == '\n') out += "\\n";
        else if (c == '\r') out += "\\r";
        else if (c == '\t') out += "\\t";
        else if (n == 0 || c < 0x20 || c == 0x7F) {
            std::snprintf(buf, sizeof buf, "\\x%02X", c);
            out += buf;
        } else {
            out.append(s.substr(i, n));
            i += n;
            ++chars;
            continue;
        }
        ++i;
        ++chars;
    }
    return out;
}

}  // namespace

// Capped at 80 characters, for values quoted inside messages.
std::string quoteForMessage(std::string_view value) { return escaped(value, 80); }

// No cap, so the whole message stays but always on one line.
std::string oneLineMessage(std::string_view message) { return escaped(message, std::string_view::npos); }

// Returns a laid piece that shares more than a point with the segment f→t, or -1. Collinearity
// uses exact integer cross products, and with coordinates at most 1e9 each product stays within
// int64.
int32_t pieceRunAlong(int32_t fz, int64_t fy, int64_t fx, int32_t tz, int64_t ty, int64_t tx) {
    const int64_t dz = tz - fz, dy = ty - fy, dx = tx - fx;
    // On the line through f and t (all three cross products zero), and where
    // along it: the projection onto the direction.
    auto onLine = [&](int64_t z, int64_t y, int64_t x) {
        const int64_t pz = z - fz, py = y - fy, px = x - fx;
        return dy * pz == dz * py && dx * pz == dz * px && dx * py == dy * px;
    };
    // Projection scaled by |t − f|², so f gives 0 and t gives len2, with no division.
    auto along = [&](int64_t z, int64_t y, int64_t x) { return dz * (z - fz) + dy * (y - fy) + dx * (x - fx); };
    const int64_t len2 = along(tz, ty, tx);
    // Every piece that can share a stretch with the segment holds one of its
    // ends or has an end within its bounding rectangle.
    std::vector<int32_t> near = Rail::getAllR(fy, fx, ty, tx, 0);
    for (int32_t n : Rail::getAllR(fy, fx, ty, tx, 1)) near.push_back(n);
    for (int32_t n : Rail::getAll_RZYX(fz, fy, fx)) near.push_back(n);
    for (int32_t n : Rail::getAll_RZYX(tz, ty, tx)) near.push_back(n);
    // A piece found by more than one lookup is just tested again.
    for (int32_t n : near) {
        const RailPoint a = Rail::startPoint(n), b = Rail::endPoint(n);
        if (!onLine(a.z, a.y, a.x) || !onLine(b.z, b.y, b.x)) continue;
        const int64_t pa = along(a.z, a.y, a.x), pb = along(b.z, b.y, b.x);
        // Overlap longer than a point: the intervals share an inner stretch.
        if (std::max<int64_t>(0, std::min(pa, pb)) < std::min(len2, std::max(pa, pb))) return n;
    }
    return -1;
}

// The day of rules for `count` slots; false when the length does not fit.
bool expandRules(const std::vector<int8_t>& rules, bool repeat, int32_t count, std::vector<int8_t>& out,
                 std::string& error) {
    const size_t n = size_t(count);
    // A whole-day string must match the slot count exactly.
    if (!repeat) {
        if (rules.size() != n) {
            error = "the rule string has " + std::to_string(rules.size()) + " slots, the day has " + std::to_string(n);
            return false;
        }
        out = rules;
        return true;
    }
    if (rules.empty()) {
        error = "the repeated pattern is empty";
        return false;
    }
    // A day of 12 slots takes a pattern of 3, repeated four times, but refuses a pattern of 5.
    if (n % rules.size() != 0) {
        error = "the repeated pattern of " + std::to_string(rules.size()) + " slots does not divide the day's " +
                std::to_string(n);
        return false;
    }
    out.clear();
    for (size_t i = 0; i < n; ++i) out.push_back(rules[i % rules.size()]);
    return true;
}

bool decodePlatformRules(std::string_view text, std::vector<int8_t>& out, std::string& error) {
    out.clear();
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // Spaces and bars only separate groups and are skipped; any other position in the message
        // is a byte offset into the text.
        if (c == ' ' || c == '|') continue;
        if (c >= '0' && c <= '4') out.push_back(int8_t(c - '0'));
        else if (c >= 'A' && c <= 'E') out.push_back(int8_t((c - 'A') | Dia::kDepartureMark));
        else {
            // The offending character is quoted whole when it is valid UTF-8, otherwise as its one
            // byte.
            error = "character '" + quoteForMessage(text.substr(i, std::max<size_t>(1, utf8Length(text, i)))) + "' at " + std::to_string(i) +
                    " is not a platform rule (0-4, or A-E for the same with the departure mark)";
            return false;
        }
    }
    // Runs only after every character has decoded.
    Dia::sanitizePlatformRules(out);
    return true;
}

bool decodeSwitchRules(std::string_view text, std::vector<int8_t>& out, std::string& error) {
    out.clear();
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == ' ' || c == '|') continue;
        if (c == '0' || c == '1') out.push_back(int8_t(c - '0'));
        else {
            error = "character '" + quoteForMessage(text.substr(i, std::max<size_t>(1, utf8Length(text, i)))) + "' at " + std::to_string(i) +
                    " is not a switch rule (0 straight, 1 curve)";
            return false;
        }
    }
    // The decoded values are passed through the switch rule sanitiser before use.
    Dia::sanitizeSwitchRules(out);
    return true;
}

WorldParseResult parseWorldFile(std::string_view text) {
    WorldParseResult r;
    // Whatever goes wrong in here is the file's fault and becomes its message.
    try {
        PathSax sax;
        // A false return with no refusal recorded is the parser's own failure, reported as plain
        // "not valid JSON".
        if (!json::sax_parse(text.begin(), text.end(), &sax) || !sax.error.empty()) {
            r.error = oneLineMessage(sax.error.empty() ? "not valid JSON" : sax.error);
            return r;
        }
        r.desc = parseDescription(sax.root);
        // ok is set only after the description passed every check.
        r.ok = true;
    } catch (const ParseFault& f) {
        r.error = oneLineMessage(f.message);
    } catch (const std::bad_alloc&) {
        r.error = "too large to read";
    } catch (const std::exception& e) {
        // Any other exception, from the JSON library or a helper, also becomes the file's message.
        r.error = oneLineMessage(std::string("cannot be read: ") + e.what());
    }
    return r;
}

WorldBuildResult buildWorld(HeadlessWorld& w, const WorldSpec& s) {
    WorldBuildResult r;
    // Records what was built so far in the summary and returns a copy of r; nothing built before
    // the failure is undone.
    auto bad = [&](std::string e) {
        r.error = std::move(e);
        r.summary = summarise(w);
        return r;
    };
    World& world = w.world();
    MainCanvas& canvas = w.canvas();
    // The first start boots the canvas; the sizes and the slot length are
    // then set as the settings screen would, and the second start builds
    // the stores and the map with them.
    if (!w.startFreeGame(s.rows, s.columns)) return bad("map: the game could not start");
    if (!world.map().setMeshSize(s.meshSize)) return bad("map.mesh_size: refused");
    if (!world.map().setGridSize(s.grid)) return bad("map.grid: refused");
    canvas.setDiaUnit(s.slotMinutes);
    // This second start uses the mesh size, grid and slot length set between the two calls.
    if (!w.startFreeGame(s.rows, s.columns))
        return bad("map: a " + std::to_string(s.rows) + " x " + std::to_string(s.columns) + " map could not be made");
    // A flat map: the map editor's fill, all of one land.
    world.map().setMapTypAll(s.land);
    applyHills(s);
    if (std::string e = buildWorldLand(world, s); !e.empty()) return bad(e);
    auto& slots = canvas.slots();
    slots.m_sba[SBA_TIME_SCALE] = int8_t(s.timeScale);
    // The game speed is raised to the least the time scale allows, never lowered.
    slots.m_sba[SBA_GAME_SPEED] = int8_t(std::max<int>(slots.m_sba[SBA_GAME_SPEED], minGameSpeed(s.timeScale)));
    canvas.initTimeScale();
    canvas.setMeshSize(s.meshSize);  // Sub::init again, now with the time scale
    world.syncTimeScale();
    // Only a fund given in the file replaces the game's own.
    if (s.fund >= 0) world.finance().setFund(s.fund);

    // Track comes first: platforms and trains read their height from it, and the city keeps
    // buildings off it.
    for (size_t i = 0; i < s.track.size(); ++i) {
        const WorldTrack& t = s.track[i];
        for (size_t k = 0; k + 1 < t.points.size(); ++k) {
            const WorldPoint &a = t.points[k], &b = t.points[k + 1];
            const RailPoint f{t.z, int32_t(a.y), int32_t(a.x)}, to{t.z, int32_t(b.y), int32_t(b.x)};
            const std::string q = "track[" + std::to_string(i) + "] segment " + std::to_string(k) + " " + pt(a) + "-" + pt(b);
            // The reasons the rail core refuses a piece, spelt out.
            if (t.type < 0 || t.type > 3) return bad(q + ": track type " + std::to_string(t.type) + " is not 0..3");
            if (t.speed < kMinSpeedClass || t.speed > kMaxSpeedClass)
                return bad(q + ": speed class " + std::to_string(t.speed) + " is not " + std::to_string(kMinSpeedClass) +
                           ".." + std::to_string(kMaxSpeedClass));
            // Track points are in map units, rows × mesh size; with 10 rows of mesh size 100, y
            // may run up to 1000, the far edge itself included.
            const int64_t ymax = int64_t(s.rows) * s.meshSize, xmax = int64_t(s.columns) * s.meshSize;
            if (a.y > ymax || b.y > ymax || a.x > xmax || b.x > xmax)
                return bad(q + ": off the map (" + std::to_string(ymax) + " x " + std::to_string(xmax) + ")");
            // The length is measured in three dimensions, including the height.
            if (VelJLib::getLength(f.z, f.y, f.x, to.z, to.y, to.x) > kMaxPieceLength)
                return bad(q + ": longer than a piece may be (" + std::to_string(kMaxPieceLength) + "); add a point between");
            // Track laid twice over one stretch also made every later build
            // step slower and slower; the construction tool never lays it.
            if (const int32_t n = pieceRunAlong(f.z, f.y, f.x, to.z, to.y, to.x); n >= 0) {
                const RailPoint ps = Rail::startPoint(n), pe = Rail::endPoint(n);
                return bad(q + ": runs along track laid before (" + pt(WorldPoint{ps.y, ps.x}) + "-" +
                           pt(WorldPoint{pe.y, pe.x}) + "); pieces may share only their ends");
            }
            // The player's command lays it (its query checks the same again).
            if (!PlayerCommands::layTrack(world, LayTrackArgs{t.type, t.speed, t.z, {a, b}}, CommandMode::Execute).ok)
                return bad("track[" + std::to_string(i) + "] segment " + std::to_string(k) + " " + pt(a) + "-" + pt(b) +
                           ": the piece could not be laid");
        }
    }

    StationController& sc = world.stations();
    Finance& fin = world.finance();
    std::vector<int32_t> stationOf(s.stations.size(), -1);
    for (size_t i = 0; i < s.stations.size(); ++i) {
        const WorldStation& st = s.stations[i];
        const std::string p = "stations[" + std::to_string(i) + "]";
        // si stays -1 until the first building creates the station; each later building is passed
        // si and joins it.
        int32_t si = -1;
        for (size_t k = 0; k < st.buildings.size(); ++k) {
            const WorldPoint& m = st.buildings[k];
            const std::string q = p + ".buildings[" + std::to_string(k) + "] at mesh " + pt(m);
            if (m.y >= s.rows || m.x >= s.columns) return bad(q + ": off the map");
            // A negative cost means the land takes no station; the fund is checked before
            // construction so a refusal names its cause.
            const int64_t cost = sc.stationCost(int32_t(m.y), int32_t(m.x));
            if (cost < 0) return bad(q + ": no station building can go on that land");
            std::string err;
            if (!afford(fin, cost, q, err)) return bad(err);
            // Comparing the station count before and after shows whether the first building made a
            // new station.
            const int32_t before = Station::count();
            const int32_t got = sc.constructStation(st.yard, int32_t(m.y), int32_t(m.x), si);
            if (got < 0) return bad(q + ": the building was refused");
            // A first building next to another station would silently join it.
            if (si < 0 && Station::count() == before) return bad(q + ": it joins a station built earlier in the file");
            si = got;
        }
        // Recorded after all buildings, so the city and trip stages see each station's index.
        stationOf[i] = si;
        for (size_t k = 0; k < st.platforms.size(); ++k) {
            const WorldPlatform& pf = st.platforms[k];
            const std::string q = p + ".platforms[" + std::to_string(k) + "] " + pt(pf.from) + "-" + pt(pf.to);
            // Each platform end takes its height from the track laid at that point; a negative
            // value means none is there.
            const int32_t fz = RailCommands::trackHeightAt(pf.from.y, pf.from.x);
            const int32_t tz = RailCommands::trackHeightAt(pf.to.y, pf.to.x);
            if (fz < 0 || tz < 0) return bad(q + ": " + (fz < 0 ? "from" : "to") + " is not on laid track");
            const RailPoint f{fz, int32_t(pf.from.y), int32_t(pf.from.x)}, t{tz, int32_t(pf.to.y), int32_t(pf.to.x)};
            const int64_t cost = sc.foBuildCost(pf.yard, f, t);
            if (cost < 0) return bad(q + ": refused (both ends must lie on one straight stretch of track, clear of other platforms)");
            std::string err;
            if (!afford(fin, cost, q, err)) return bad(err);
            const int32_t fb = sc.constructFoBuild(pf.yard, f, t, si, -1);
            if (fb < 0) return bad(q + ": refused");
            // The build index is turned into the platform index the rules are pasted to.
            const int32_t fi = FoBuild::m_fo[size_t(fb)];
            if (!pf.rules.empty()) {
                std::vector<int8_t> day;
                // The rules are expanded to the platform day's slot count, Form::diaCount().
                if (!expandRules(pf.rules, pf.repeat, Form::diaCount(), day, err)) return bad(q + ": " + err);
                if (!Form::pasteDia(fi, day)) return bad(q + ": the rules were refused");
            }
        }
    }

    if (std::string e = buildWorldCity(world, s, stationOf); !e.empty()) return bad(e);

    for (size_t i = 0; i < s.switches.size(); ++i) {
        const WorldSwitch& sw = s.switches[i];
        const std::string q = "switches[" + std::to_string(i) + "] at " + pt(sw.at);
        const int32_t n = Bunki::searchIndex(sw.z, sw.at.y, sw.at.x);
        // The index is used only to confirm a switch stands there.
        if (n < 0) return bad(q + ": no switch stands there");
        std::vector<int8_t> day;
        std::string err;
        // Here the length is only checked against Bunki::diaCount(); the command below receives
        // the unexpanded rules with the repeat flag.
        if (!expandRules(sw.rules, sw.repeat, Bunki::diaCount(), day, err)) return bad(q + ": " + err);
        if (!PlayerCommands::setSwitchRules(world, SwitchRulesArgs{{sw.z, sw.at}, sw.rules, sw.repeat},
                                            CommandMode::Execute).ok)
            return bad(q + ": the rules were refused");
    }

    for (size_t i = 0; i < s.trains.size(); ++i) {
        const WorldTrain& t = s.trains[i];
        const std::string q = "trains[" + std::to_string(i) + "] (number " + std::to_string(t.number) + ")";
        if (t.type >= TrainSpec::size())
            return bad(q + ": unknown train type " + std::to_string(t.type) + " (the catalogue has " +
                       std::to_string(TrainSpec::size()) + ")");
        std::string err;
        // Each cost is checked before its step: the price before buying, the placing fee before
        // placing.
        if (!afford(fin, TrainController::price(t.type, t.cars), q, err)) return bad(err);
        if (!Train::isNonPurchaseFromNo(t.number)) return bad(q + ": the train number is taken");
        if (!Train_rs::canAdd(t.cars)) return bad(q + ": no room for " + std::to_string(t.cars) + " more cars");
        if (!PlayerCommands::buyTrain(world, BuyTrainArgs{t.number, t.type, t.cars, t.colour}, CommandMode::Execute).ok)
            return bad(q + ": the purchase was refused");
        const int32_t z = RailCommands::trackHeightAt(t.at.y, t.at.x);
        if (z < 0) return bad(q + ": " + pt(t.at) + " is not on laid track");
        // The whole train lies on the piece under its head car: from the
        // head's front (toward the facing point) back to the last car's end.
        const int32_t rb = Rail::getRB_rzyxwv(z, t.at.y, t.at.x, t.facing.y - t.at.y, t.facing.x - t.at.x);
        if (rb >= 0 && Rail::isPointOnLine(RailRef::index(rb), t.at.y, t.at.x)) {
            const int64_t car = TrainSpec::getLength(t.type), pos = Rail::getPos_cm_yx(rb, t.at.y, t.at.x);
            // With car length 2000, 3 cars and the head at 5000 cm: front = 5000 − 999 = 4001,
            // back = 4001 + 6000 − 2 = 9999, so the piece must be at least 9999 long.
            const int64_t front = pos - (car / 2 - 1), back = front + int64_t(t.cars) * car - 2;
            if (front < 0 || back > Rail::length_cm(rb))
                return bad(q + ": the train (" + std::to_string(t.cars) + " cars, " + std::to_string(int64_t(t.cars) * car) +
                           " long) does not lie whole on the piece at " + pt(t.at) + " (" +
                           std::to_string(Rail::length_cm(rb)) + " long)");
        }
        if (!afford(fin, TrainController::kPlacingFee, q, err)) return bad(err);
        if (!PlayerCommands::placeTrain(world, PlaceTrainArgs{t.number, t.at, t.facing}, CommandMode::Execute).ok)
            return bad(q + ": it cannot be placed at " + pt(t.at) + " facing " + pt(t.facing) +
                       " (the train is centred on the point and must lie whole on that piece, heading for the facing point)");
    }

    for (size_t i = 0; i < s.trips.size(); ++i) {
        const std::string err = buildWorldTrip(s.trips[i], stationOf);
        // The trip's message is appended with no separator after the index.
        if (!err.empty()) return bad("trips[" + std::to_string(i) + "]" + err);
    }

    // Build-time actions, in list order, through the player's commands.
    for (const WorldAction& a : s.actions)
        if (a.atTick < 0) r.actions.push_back(runWorldAction(world, a));

    r.ok = true;
    r.summary = summarise(w);
    return r;
}

namespace {
// Nothing a builder step throws escapes a load: it becomes the file's message.
WorldBuildResult buildGuarded(HeadlessWorld& w, const WorldSpec& desc) {
    WorldBuildResult r;
    try {
        r = buildWorld(w, desc);
    } catch (const std::bad_alloc&) {
        // After an exception r is reset, so the result carries no summary.
        r = WorldBuildResult{};
        r.error = "the world is too large to build";
    } catch (const std::exception& e) {
        r = WorldBuildResult{};
        r.error = oneLineMessage(std::string("the build failed: ") + e.what());
    }
    // Also flattens messages from buildWorld itself, whose paths or e.what() text may hold line
    // breaks.
    r.error = oneLineMessage(r.error);
    return r;
}
}  // namespace

WorldBuildResult buildWorldFromText(HeadlessWorld& w, std::string_view json) {
    WorldParseResult p = parseWorldFile(json);
    // A file that fails to parse leaves w untouched.
    if (!p.ok) {
        WorldBuildResult r;
        r.error = p.error;
        return r;
    }
    return buildGuarded(w, p.desc);
}

std::unique_ptr<HeadlessWorld> buildWorldStaged(const WorldSpec& desc, const HeadlessGameOptions& options,
                                                WorldBuildResult& result) {
    // The new world makes itself current while it is built; the one that
    // was current before is current again afterwards, whatever happened.
    StateScope keep(currentState());
    auto w = std::make_unique<HeadlessWorld>(options);
    result = buildGuarded(*w, desc);
    // On failure the partly built world is dropped, and result keeps its message and summary.
    if (!result.ok) return nullptr;
    return w;
}

WorldParseResult parseWorldFileAt(const std::string& path) {
    std::vector<int8_t> bytes;
    try {
        // Reading errors are caught here, before parsing begins.
        bytes = VelJLib::readFileBytes(path);
    } catch (const std::exception& e) {
        // A folder, a file too large for memory, a read error.
        WorldParseResult r;
        r.error = oneLineMessage("cannot be read: " + std::string(e.what()));
        return r;
    }
    // The bytes are viewed as characters in place, with no copy.
    return parseWorldFile(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

WorldBuildResult buildWorldFromFile(HeadlessWorld& w, const std::string& path) {
    WorldParseResult p = parseWorldFileAt(path);
    // Like buildWorldFromText, but the text comes from a file; a read or parse failure leaves w
    // untouched.
    if (!p.ok) {
        WorldBuildResult r;
        r.error = p.error;
        return r;
    }
    return buildGuarded(w, p.desc);
}

}  // namespace tetsuro
