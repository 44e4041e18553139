/*
 * Turns a WorldSpec into the JSON text of a world file, or into an error when the description
 * holds player actions or a land code that has no name. writeWorldFile builds an ordered document
 * section by section in a fixed order: map, time scale and slot minutes first, then each optional
 * section. Empty lists and unset values, such as a negative fund or default word, are left out.
 * layOut then prints the document with one list element per line. The helpers turn points into [y,
 * x] pairs, land codes into names, and rule lists into one character per rule.
 */
#include "world/world_file_writer.h"

#include <nlohmann/json.hpp>

#include "map/land_codes.h"
#include "trains/dia_rules.h"

namespace tetsuro {

namespace {

using json = nlohmann::ordered_json;

// The y coordinate comes first: a point with x = 3 and y = 7 is written as [7, 3].
json point(const WorldPoint& p) { return json::array({p.y, p.x}); }

// Returns nullptr for any code outside these six; every caller turns that into an error instead of
// writing a null name.
const char* landName(int32_t code) {
    switch (code) {
        case LAND_SEA: return "sea";
        case LAND_RIVER: return "water";
        case LAND_VACANT: return "vacant";
        case LAND_GRASS: return "grass";
        case LAND_PADDY: return "paddy";
        case LAND_FOREST: return "forest";
        default: return nullptr;
    }
}

// Each rule becomes one character. The mark bits are cleared to get the code, which is then offset
// from 'A' when the rule carries the departure mark and from '0' when it does not. A code of 2
// gives 'C' with the mark and '2' without it.
std::string platformRules(const std::vector<int8_t>& rules) {
    std::string s;
    for (const int8_t r : rules) {
        const int code = r & ~Dia::kDepartureMark;
        s += char(Dia::hasDepartureMark(r) ? 'A' + code : '0' + code);
    }
    return s;
}

std::string switchRules(const std::vector<int8_t>& rules) {
    std::string s;
    // Switch rules carry no mark, so code 3 becomes '3'.
    for (const int8_t r : rules) s += char('0' + r);
    return s;
}

void putRules(json& o, const std::string& text, bool repeat) {
    // An empty rule list writes no key at all. The repeat flag only chooses which of the two keys
    // holds the text.
    if (!text.empty()) o[repeat ? "rules_repeat" : "rules"] = text;
}

// One element of a list per line, so that large worlds stay readable.
std::string layOut(const json& doc) {
    // Top-level keys keep insertion order because the document is an ordered_json. A non-empty
    // array is opened with each element on its own line, indented four spaces. Objects, scalars
    // and empty arrays are dumped on one line.
    std::string out = "{\n";
    bool first = true;
    for (const auto& [key, value] : doc.items()) {
        if (!first) out += ",\n";
        first = false;
        // Dumping the key as a JSON string quotes and escapes it.
        out += "  " + json(key).dump() + ": ";
        if (value.is_array() && !value.empty()) {
            out += "[\n";
            // Every element except the last is followed by a comma.
            for (size_t i = 0; i < value.size(); ++i) out += "    " + value[i].dump() + (i + 1 < value.size() ? ",\n" : "\n");
            out += "  ]";
        } else {
            out += value.dump();
        }
    }
    return out + "\n}\n";
}

}  // namespace

WorldWriteResult writeWorldFile(const WorldSpec& w) {
    WorldWriteResult r;
    // Any action at all fails the whole write, and no text is produced.
    if (!w.actions.empty()) {
        r.error = "the world holds player actions, which are not written back";
        return r;
    }
    const char* mapLand = landName(w.land);
    // The map's own land may only be sea, vacant, grass or forest. Paddy and river have names but
    // are refused here, while land_areas below accepts all six named codes.
    if (!mapLand || w.land == LAND_PADDY || w.land == LAND_RIVER) {
        r.error = "map.land: land code " + std::to_string(w.land) + " has no name in a world file";
        return r;
    }
    json doc = json::object();
    json map = {{"rows", w.rows}, {"columns", w.columns}, {"mesh_size", w.meshSize}, {"grid", w.grid}, {"land", mapLand}};
    if (!w.hills.empty()) {
        json hills = json::array();
        for (const WorldHill& h : w.hills)
            hills.push_back({{"center", json::array({h.cy, h.cx})}, {"radius", h.radius}, {"height", h.height}});
        map["hills"] = hills;
    }
    doc["map"] = map;
    doc["time_scale"] = w.timeScale;
    doc["slot_minutes"] = w.slotMinutes;
    // A negative fund means none is set, so the key is left out.
    if (w.fund >= 0) doc["fund"] = w.fund;
    if (!w.landAreas.empty()) {
        json a = json::array();
        for (const WorldLandArea& e : w.landAreas) {
            const char* name = landName(e.land);
            if (!name) {
                r.error = "land_areas: land code " + std::to_string(e.land) + " has no name in a world file";
                return r;
            }
            a.push_back({{"from", point(e.from)}, {"to", point(e.to)}, {"land", name}});
        }
        doc["land_areas"] = a;
    }
    // The section is written when either the default word or any block is set; each of the two is
    // included only if present.
    if (w.landValues.defaultWord >= 0 || !w.landValues.blocks.empty()) {
        json v = json::object();
        if (w.landValues.defaultWord >= 0) v["default"] = w.landValues.defaultWord;
        if (!w.landValues.blocks.empty()) {
            json b = json::array();
            for (const auto& [at, word] : w.landValues.blocks) b.push_back({{"at", point(at)}, {"word", word}});
            v["blocks"] = b;
        }
        doc["land_values"] = v;
    }
    if (!w.track.empty()) {
        json a = json::array();
        for (const WorldTrack& t : w.track) {
            json pts = json::array();
            for (const WorldPoint& p : t.points) pts.push_back(point(p));
            a.push_back({{"type", t.type}, {"speed", t.speed}, {"z", t.z}, {"points", pts}});
        }
        doc["track"] = a;
    }
    if (!w.stations.empty()) {
        json a = json::array();
        for (const WorldStation& s : w.stations) {
            json o = json::object();
            // "yard" is written only when true.
            if (s.yard) o["yard"] = true;
            json b = json::array();
            for (const WorldPoint& p : s.buildings) b.push_back(point(p));
            o["buildings"] = b;
            if (!s.platforms.empty()) {
                json f = json::array();
                for (const WorldPlatform& p : s.platforms) {
                    json q = {{"from", point(p.from)}, {"to", point(p.to)}};
                    // A platform states its yard flag only when it differs from its station's
                    // flag.
                    if (p.yard != s.yard) q["yard"] = p.yard;
                    putRules(q, platformRules(p.rules), p.repeat);
                    f.push_back(q);
                }
                o["platforms"] = f;
            }
            if (s.potential.given)
                o["potential"] = {{"house", s.potential.house}, {"office", s.potential.office}, {"last_month", s.potential.lastMonth}};
            a.push_back(o);
        }
        doc["stations"] = a;
    }
    if (!w.buildings.empty()) {
        json a = json::array();
        for (const WorldBuildings& b : w.buildings) {
            // A scattered entry fills a rectangle with a grade range, density and seed. Any other
            // entry is a single building at one point with one grade.
            const char* kind = b.office ? "office" : "house";
            if (b.scattered)
                a.push_back({{"from", point(b.from)}, {"to", point(b.to)}, {"kind", kind},
                             {"grades", json::array({b.gradeLo, b.gradeHi})}, {"density", b.density}, {"seed", b.seed}});
            else
                a.push_back({{"at", point(b.at)}, {"kind", kind}, {"grade", b.grade}});
        }
        doc["buildings"] = a;
    }
    if (!w.switches.empty()) {
        json a = json::array();
        for (const WorldSwitch& s : w.switches) {
            json o = {{"z", s.z}, {"at", point(s.at)}};
            putRules(o, switchRules(s.rules), s.repeat);
            a.push_back(o);
        }
        doc["switches"] = a;
    }
    if (!w.trains.empty()) {
        json a = json::array();
        for (const WorldTrain& t : w.trains)
            a.push_back({{"number", t.number}, {"type", t.type}, {"cars", t.cars}, {"colour", t.colour},
                         {"at", point(t.at)}, {"facing", point(t.facing)}});
        doc["trains"] = a;
    }
    if (!w.trips.empty()) {
        json a = json::array();
        for (const WorldTrip& t : w.trips) {
            json o = {{"from", point(t.from)}, {"to", point(t.to)}};
            // "via" is written only for trips that go by train.
            if (!t.via.empty()) o["via"] = t.via;
            o["people"] = t.people;
            o["delay_minutes"] = t.delayMinutes;
            o["count"] = t.count;
            o["every_minutes"] = t.everyMinutes;
            a.push_back(o);
        }
        doc["trips"] = a;
    }
    // ok is set only after every section has been written; every earlier return leaves it false
    // with error set.
    r.text = layOut(doc);
    r.ok = true;
    return r;
}

}  // namespace tetsuro
