// World files: the shipped examples build into sound worlds, and a bad file
// names the first element at fault. The rolling stock comes from the
// resource environment world_trains_test.cpp installs for this program.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <nlohmann/json.hpp>

#include "game/slots.h"
#include "rail/bunki.h"
#include "rail/rail_search.h"
#include "rail/rail_store.h"
#include "map/land_codes.h"
#include "rail/rail_invariants.h"
#include "trains/dia_rules.h"
#include "trains/platform_store.h"
#include "trains/station_invariants.h"
#include "trains/train_invariants.h"
#include "world/headless_world.h"
#include "map/map.h"
#include "world/world_file.h"
#include "example_files.h"

namespace tetsuro {

namespace {

std::string example(const char* name) { return test_files::readExampleFile(name); }

void expectSound() {
    EXPECT_EQ(checkRailInvariants(), std::vector<std::string>{});
    EXPECT_EQ(checkStationInvariants(), std::vector<std::string>{});
    EXPECT_EQ(Train::checkTrainInvariants(), std::vector<std::string>{});
}

TEST(WorldFile, TheShuttleExampleBuildsWithItsSettingsRulesAndTrain) {
    HeadlessWorld w(HeadlessGameOptions{});
    const WorldBuildResult r = buildWorldFromText(w, example("shuttle.json"));
    ASSERT_TRUE(r.ok) << r.error;
    expectSound();
    const auto& slots = w.canvas().slots();
    EXPECT_EQ(slots.m_sba[SBA_TIME_SCALE], 5);
    EXPECT_EQ(slots.m_sba[SBA_DIA_UNIT], 10);
    EXPECT_EQ(slots.m_swa[SWA_MESH_SIZE], 100);
    EXPECT_EQ(r.summary.stations, 2);
    EXPECT_EQ(r.summary.platforms, 2);
    EXPECT_EQ(r.summary.trainsPlaced, 1);
    EXPECT_EQ(r.summary.fund, slots.m_la[LA_FUND]);
    // The stations, platforms and train were paid for out of the file's fund.
    EXPECT_LT(r.summary.fund, 100000000);
    // With a slot unit of 10 and 144 slots, one day is 1440 minutes. The rules below are therefore
    // read in six-slot hours.
    ASSERT_EQ(Form::diaCount(), 144);
    // Platform A leaves on the hour: the last slot of every hour is marked.
    for (int32_t fi = 0; fi < 2; ++fi) {
        const auto& day = Form::m_DD[size_t(fi)];
        ASSERT_EQ(day.size(), 144u);
        int marks = 0;
        // Every slot must be a stop code, and the departure mark is counted on top of it. 24 marks
        // in 144 slots gives one mark per six-slot hour.
        for (int8_t b : day) {
            EXPECT_EQ(Dia::stopCode(b), Dia::kStop);
            marks += Dia::hasDepartureMark(b);
        }
        EXPECT_EQ(marks, 24);
    }
    // Which platform index got the on-the-hour rules is not fixed here. So slot 5, the last slot
    // of the first hour, picks it out, and the other platform's first mark must then fall at slot
    // 2.
    const bool aFirst = Dia::hasDepartureMark(Form::m_DD[0][5]);
    EXPECT_TRUE(Dia::hasDepartureMark(Form::m_DD[aFirst ? 1 : 0][2]));
}

TEST(WorldFile, HillsRaiseTheVerticesAroundTheirCentres) {
    HeadlessWorld w(HeadlessGameOptions{});
    const char* text = R"({"map": {"rows": 32, "columns": 32, "flat_height": 80, "hills": [
        {"center": [10, 10], "radius": 4, "height": 100},
        {"center": [10, 13], "radius": 2, "height": -40},
        {"center": [30, 30], "radius": 5, "height": 32767}, {"center": [30, 30], "radius": 5, "height": 32767}]}})";
    const WorldBuildResult r = buildWorldFromText(w, text);
    ASSERT_TRUE(r.ok) << r.error;
    // Map's static queries below read the world made active by this scope, which lasts to the end
    // of the test.
    auto scope = w.world().activate();
    const struct {
        int sy, sx, z;
    } cases[] = {
        {10, 10, 180},            // the top
        {10, 8, 80 + 56},         // d 2 of 4: 100 x 0.75^2 = 56.25
        {10, 6, 80},              // d = r: no share
        {10, 12, 80 + 56 - 23},   // both: -40 x (1 - 1/4)^2 = -22.5, rounded away from 0
        {10, 13, 80 - 40 + 19},   // the hollow's bottom, still on the first hill's slope (d 3: 19.1)
        {30, 30, 32767},          // clamped
        {0, 0, 80},
    };
    // The vertex is streamed with the message, so a failing case names its row and column.
    for (const auto& c : cases) EXPECT_EQ(Map::getZ(c.sy, c.sx), c.z) << c.sy << "," << c.sx;
    // A centre off the map is refused with its place.
    HeadlessWorld w2(HeadlessGameOptions{});
    const WorldBuildResult bad = buildWorldFromText(
        w2, R"({"map": {"rows": 8, "columns": 8, "hills": [{"center": [9, 1], "radius": 2, "height": 5}]}})");
    EXPECT_FALSE(bad.ok);
    // rfind(prefix, 0) == 0 is a starts-with test: the error must begin with the path of the
    // offending value. Here the path is row 9 of an 8-row map.
    EXPECT_EQ(bad.error.rfind("map.hills[0].center[0]", 0), 0u) << bad.error;
}

TEST(WorldFile, TheConstructionExampleBuildsEachModeAndPaysExactlyItsCharges) {
    HeadlessWorld w(HeadlessGameOptions{});
    const WorldBuildResult r = buildWorldFromText(w, example("construction.json"));
    ASSERT_TRUE(r.ok) << r.error;
    expectSound();
    // Only the actions run while building are returned here, nine in all.
    ASSERT_EQ(r.actions.size(), 9u);  // the build-time ones
    int64_t paid = 0;
    for (const ActionOutcome& o : r.actions) {
        SCOPED_TRACE(o.index);
        // Action 4 alone is expected to fail, and a failed action's cost is left out of the sum.
        EXPECT_EQ(o.result.ok, o.index != 4);
        if (o.result.ok) paid += o.result.cost;
        if (o.command == "construct_track") {
            EXPECT_EQ(stopName(o.track.stop), "target");
        }
    }
    // The failing action is reported with this exact message text rather than a general error.
    EXPECT_EQ(r.actions[4].result.message.toUtf8(), "資金が足りません");
    EXPECT_EQ(r.actions[8].result.cost, 20);
    // The remaining fund must equal the file's 300000 less the sum of the successful charges, so
    // the build charged nothing else.
    EXPECT_EQ(r.summary.fund, 300000 - paid);
    auto scope = w.world().activate();
    // Along the main line: ground, cutting, tunnel, cutting, elevated, embankment.
    std::string kinds;
    // This samples every 100 units from x 1125 to 11025, which is 100 points. Each point must
    // carry exactly one rail at y 2050, and its type digit is appended only when it differs from
    // the last one. For example, types 0,0,2,2,3 give "023".
    for (int x = 1125; x < 11050; x += 100) {  // between the joints
        const auto on = Rail::getAll_RYX(2050, x);
        ASSERT_EQ(on.size(), 1u) << x;
        const char k = char('0' + Rail::m_typ[size_t(on[0])]);
        if (kinds.empty() || kinds.back() != k) kinds += k;
    }
    EXPECT_EQ(kinds, "023210");
    // Both tunnel ends are marked as mouths, while the column between them keeps its vacant land.
    EXPECT_EQ(Map::getTyp(20, 43), LAND_TUNNEL_MOUTH);
    EXPECT_EQ(Map::getTyp(20, 56), LAND_TUNNEL_MOUTH);
    EXPECT_EQ(Map::getTyp(20, 50), LAND_VACANT);
    // The middle of the three pieces on row 30 is gone, its land the company's.
    EXPECT_TRUE(Rail::getAll_RYX(3050, 2550).empty());
    EXPECT_EQ(Map::getTyp(30, 25), LAND_OWNED);
}

TEST(WorldFile, TheBranchExampleSetsItsSwitchForOneSlot) {
    HeadlessWorld w(HeadlessGameOptions{});
    const WorldBuildResult r = buildWorldFromText(w, example("branch.json"));
    ASSERT_TRUE(r.ok) << r.error;
    expectSound();
    EXPECT_EQ(r.summary.switches, 1);
    EXPECT_EQ(r.summary.stations, 3);
    EXPECT_EQ(r.summary.trainsPlaced, 2);
    // A negative result means no switch was found there, and the later lookups need a valid index.
    const int32_t n = Bunki::searchIndex(0, 5000, 8000);
    ASSERT_GE(n, 0);
    // Across the whole day the switch's rule is 1 at slot 48 only and 0 in every other slot.
    for (int32_t dt = 0; dt < Bunki::diaCount(); ++dt) EXPECT_EQ(Bunki::getDia(n, dt), dt == 48 ? 1 : 0) << dt;
}

TEST(WorldFile, ABadFileNamesTheFirstElementAtFault) {
    using nlohmann::json;
    struct Case {
        const char* what;
        std::function<void(json&)> edit;
        const char* error;
    };
    // Each case breaks one thing in a fresh copy of the shuttle file. The expected text is a
    // prefix, so details after it may vary.
    const std::vector<Case> cases = {
        {"missing map rows", [](json& j) { j["map"].erase("rows"); }, "map: missing field \"rows\""},
        {"illegal mesh", [](json& j) { j["map"]["mesh_size"] = 120; }, "map.mesh_size: 120 is not a mesh size"},
        {"terrain seed", [](json& j) { j["map"]["seed"] = 7; }, "map.seed"},
        {"missing speed", [](json& j) { j["track"][0].erase("speed"); }, "track[0]: missing field \"speed\""},
        {"speed class 0", [](json& j) { j["track"][0]["speed"] = 0; }, "track[0] segment 0 (5000, 10000)-(5000, 30000): speed class 0"},
        {"track off the map", [](json& j) { j["map"]["columns"] = 256; }, "track[0] segment 0 (5000, 10000)-(5000, 30000): off the map"},
        {"station on the sea", [](json& j) { j["map"]["land"] = "sea"; }, "stations[0].buildings[0] at mesh (51, 110): no station building"},
        {"platform off the track",
         [](json& j) { j["stations"][1]["platforms"][0]["from"] = {6000, 28000}; },
         "stations[1].platforms[0] (6000, 28000)-(5000, 30000): from is not on laid track"},
        {"rule string too short",
         [](json& j) { j["stations"][0]["platforms"][0]["rules"] = "2222"; j["stations"][0]["platforms"][0].erase("rules_repeat"); },
         "stations[0].platforms[0] (5000, 10000)-(5000, 12000): the rule string has 4 slots, the day has 144"},
        {"pattern not dividing the day", [](json& j) { j["stations"][1]["platforms"][0]["rules_repeat"] = "22222C2"; },
         "stations[1].platforms[0] (5000, 28000)-(5000, 30000): the repeated pattern of 7 slots"},
        {"bad rule character", [](json& j) { j["stations"][0]["platforms"][0]["rules_repeat"] = "22x"; },
         "stations[0].platforms[0].rules_repeat: character 'x' at 2"},
        {"unknown train type", [](json& j) { j["trains"][0]["type"] = 30000; }, "trains[0] (number 0): unknown train type 30000"},
        {"train off the track", [](json& j) { j["trains"][0]["at"] = {7000, 11500}; }, "trains[0] (number 0): (7000, 11500) is not on laid track"},
        {"train facing off the track", [](json& j) { j["trains"][0]["facing"] = {6000, 11500}; }, "trains[0] (number 0): it cannot be placed"},
        {"train number taken", [](json& j) { j["trains"].push_back(j["trains"][0]); }, "trains[1] (number 0): the train number is taken"},
        {"no switch there",
         [](json& j) { j["switches"] = json::array({json{{"at", {5000, 20000}}, {"rules_repeat", "0"}}}); },
         "switches[0] at (5000, 20000): no switch stands there"},
        {"no money", [](json& j) { j["fund"] = 0; }, "stations[0].buildings[0] at mesh (51, 110): the fund cannot pay"},
    };
    const json base = json::parse(example("shuttle.json"));
    for (const Case& c : cases) {
        // Each case gets its own copy of the base, so one case's edit never leaks into the next.
        json j = base;
        c.edit(j);
        // A new world is used for each case, so no state from an earlier refused build is carried
        // over.
        HeadlessWorld w(HeadlessGameOptions{});
        const WorldBuildResult r = buildWorldFromText(w, j.dump());
        EXPECT_FALSE(r.ok) << c.what;
        EXPECT_EQ(r.error.rfind(c.error, 0), 0u) << c.what << ": " << r.error;
    }
    // Two faults: the earlier one is reported.
    json j = base;
    // A 7-slot pattern does not divide the 144-slot day, and train type 30000 is unknown. The
    // stations fault is the one reported, so stations are checked before trains.
    j["stations"][0]["platforms"][0]["rules_repeat"] = "2222222";
    j["trains"][0]["type"] = 30000;
    HeadlessWorld w(HeadlessGameOptions{});
    EXPECT_EQ(buildWorldFromText(w, j.dump()).error.rfind("stations[0].platforms[0]", 0), 0u);
}

TEST(WorldFile, BrokenJsonAndWrongShapesAreParseErrors) {
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"{\"map\": ", "not valid JSON"},
        {"[]", "the file must hold a JSON object"},
        {"{\"map\": {\"rows\": 10.5, \"columns\": 10}}", "map.rows: must be an integer"},
        {"{\"map\": {\"rows\": 10, \"columns\": 10}, \"track\": [{\"speed\": 24, \"points\": [[1, 2]]}]}",
         "track[0].points: needs at least two points"},
        {"{\"map\": {\"rows\": 10, \"columns\": 10}, \"trains\": [{\"type\": 0, \"cars\": 100}]}", "trains[0].cars: 100 is out of range"},
        {"{\"map\": {\"rows\": 10, \"columns\": 10}, \"trains\": [{\"type\": 0, \"cars\": 1, \"colour\": \"red\", "
         "\"at\": [0, 0], \"facing\": [0, 1]}]}",
         "trains[0].colour: \"red\" is not \"#RRGGBB\""},
        {"{\"map\": {\"rows\": 10, \"columns\": 10}, \"track\": [{\"speed\": 24, \"points\": [[-1, 2], [3, 4]]}]}",
         "track[0].points[0][0]: -1 is out of range"},
    };
    for (const auto& [text, error] : cases) {
        // Only the text is parsed here, with no world built. These shape and type errors are found
        // before any building starts.
        const WorldParseResult r = parseWorldFile(text);
        EXPECT_FALSE(r.ok) << text;
        EXPECT_EQ(r.error.rfind(error, 0), 0u) << text << " -> " << r.error;
    }
}

// Files no player could have built, and files that once crashed a load or
// split its message: each is refused with exactly one line.
TEST(WorldFile, BadInputIsRefusedWithOneExactLine) {
    using nlohmann::json;
    const std::string shuttle = example("shuttle.json");
    // Each edit parses a fresh copy of the shuttle file, applies the change and serialises it
    // again.
    auto edited = [&](const std::function<void(json&)>& edit) {
        json j = json::parse(shuttle);
        edit(j);
        return j.dump();
    };
    // A long array of numbers with one stray byte in the middle.
    std::string huge = "{\"map\": {\"rows\": 10, \"columns\": 10}, \"track\": [";
    // The prefix is 47 characters and each "1, " adds 3. The stray byte is therefore at offset 47
    // + 300000, which is column 300048 counting from 1.
    for (int i = 0; i < 100000; ++i) huge += "1, ";
    huge += "\x8F 1]}";
    // The object is left open so each case can append its own fields and the closing brace.
    const std::string mini = "{\"map\": {\"rows\": 10, \"columns\": 10}";
    std::string nested64;
    // Holds the path of the 64th nesting level: "[0]" repeated 64 times, which names where the
    // depth limit is hit.
    for (int i = 0; i < 64; ++i) nested64 += "[0]";
    // Each expected message is compared whole. Long echoed values are cut to 80 characters with an
    // ellipsis, as in the 400-zero number and the 200-character colour.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"{\"map\": {\"rows\": 10, \"columns\": 1e400}}",
         "map.columns: 1e400 is out of range (a number must stay within ±1.7e308)"},
        {mini + ", \"fund\": -1e309}", "fund: -1e309 is out of range (a number must stay within ±1.7e308)"},
        {mini + ", \"trains\": [{\"cars\": 1" + std::string(400, '0') + "}]}",
         "trains[0].cars: 1" + std::string(79, '0') + "… is out of range (a number must stay within ±1.7e308)"},
        {mini + ", \"fund\": 18446744073709551615}", "fund: 18446744073709551615 is out of range 0..1152921504606846976"},
        {mini + ", \"time_scale\": 1e18}", "time_scale: 1e+18 is out of range 1..6"},
        {edited([](json& j) { j["track"].push_back(j["track"][0]); }),
         "track[1] segment 0 (5000, 10000)-(5000, 30000): runs along track laid before ((5000, 10000)-(5000, "
         "30000)); pieces may share only their ends"},
        {edited([](json& j) { j["track"].push_back(json{{"speed", 24}, {"points", {{5000, 12000}, {5000, 9000}}}}); }),
         "track[1] segment 0 (5000, 12000)-(5000, 9000): runs along track laid before ((5000, 10000)-(5000, "
         "30000)); pieces may share only their ends"},
        {edited([](json& j) { j["trains"][0]["at"] = {5000, 10100}; j["trains"][0]["facing"] = {5000, 10200}; }),
         "trains[0] (number 0): the train (4 cars, 800 long) does not lie whole on the piece at (5000, 10100) "
         "(2000 long)"},
        {edited([](json& j) { j["trains"][0]["cars"] = 99; }),
         "trains[0] (number 0): the train (99 cars, 19800 long) does not lie whole on the piece at (5000, 11500) "
         "(2000 long)"},
        {edited([](json& j) { j["rule_repeat"] = "2"; }),
         "rule_repeat: unknown field (known: map, time_scale, slot_minutes, fund, land_areas, land_values, track, "
         "stations, buildings, switches, trains, trips, actions)"},
        {edited([](json& j) { j["land_areas"] = json::array({{{"from", {0, 0}}, {"to", {1, 1}}, {"land", "lava"}}}); }),
         "land_areas[0].land: must be \"vacant\", \"grass\", \"paddy\", \"forest\", \"water\" or \"sea\""},
        {edited([](json& j) { j["land_areas"] = json::array({{{"from", {300, 0}}, {"to", {400, 9}}, {"land", "sea"}}}); }),
         "land_areas[0]: (300, 0)-(400, 9) lies off the map"},
        {edited([](json& j) { j["land_values"] = {{"blocks", json::array({{{"at", {99, 0}}, {"word", 3}}})}}; }),
         "land_values.blocks[0]: block (99, 0) is off the map (32 x 40 blocks)"},
        {edited([](json& j) { j["buildings"] = json::array({{{"at", {51, 110}}, {"kind", "house"}, {"grade", 2}}}); }),
         "buildings[0] at mesh (51, 110): land code 27 takes no building (vacant lot, grass, paddy or forest only)"},
        {edited([](json& j) { j["buildings"] = json::array({{{"at", {50, 150}}, {"kind", "office"}, {"grade", 2}}}); }),
         "buildings[0] at mesh (50, 150): land code 7 takes no building (vacant lot, grass, paddy or forest only)"},
        {edited([](json& j) { j["buildings"] = json::array({{{"at", {5, 5}}, {"kind", "shop"}, {"grade", 2}}}); }),
         "buildings[0].kind: must be \"house\" or \"office\""},
        {edited([](json& j) { j["stations"][0]["yard"] = true; j["stations"][0]["potential"] = {{"house", 5}}; }),
         "stations[0].potential: a yard has no potential"},
        {edited([](json& j) { j["stations"][0]["platforms"][0]["rule_repeat"] = "2"; }),
         "stations[0].platforms[0].rule_repeat: unknown field (known: from, to, yard, rules, rules_repeat)"},
        {mini + ", \"fund\": 1, \"fund\": 2}", "fund: given twice"},
        {edited([](json& j) { j["stations"][0]["platforms"][0]["rules_repeat"] = "22\n\r2"; }),
         "stations[0].platforms[0].rules_repeat: character '\\n' at 2 is not a platform rule (0-4, or A-E for the "
         "same with the departure mark)"},
        {edited([](json& j) { j["trains"][0]["colour"] = std::string(200, 'r') + "\n"; }),
         "trains[0].colour: \"" + std::string(80, 'r') + "…\" is not \"#RRGGBB\""},
        {mini + ", \"x\": \"a\nb\"}", "not valid JSON at line 2, column 0: invalid string: control character "
                                      "U+000A (LF) must be escaped to \\u000A or \\n"},
        {mini + ", \"x\": \"\x8F\"}", "not valid JSON at line 1, column 44: invalid string: ill-formed UTF-8 byte"},
        {huge, "not valid JSON at line 1, column 300048: invalid literal"},
        {"{\"map\": ", "not valid JSON at line 1, column 9: unexpected end of input; expected '[', '{', or "
                      "a literal"},
        {mini + ", \"trains\": [{\"number\": 1000}]}", "trains[0].number: 1000 is out of range 0..999"},
        {std::string(100, '[') + std::string(100, ']'), nested64 + ": nested deeper than 64"},
    };
    for (const auto& [text, error] : cases) {
        HeadlessWorld w(HeadlessGameOptions{});
        const WorldBuildResult r = buildWorldFromText(w, text);
        EXPECT_FALSE(r.ok) << error;
        // Exact equality means any extra line or trailing text in the error fails the case.
        EXPECT_EQ(r.error, error);
    }
}

// Laid a few thousand times over, one piece once made the build take
// minutes; now the second copy is refused, long before any time bound.
TEST(WorldFile, ManyCopiesOfAPieceAreRefusedAtTheSecond) {
    nlohmann::json j = nlohmann::json::parse(example("shuttle.json"));
    // The first track piece is appended 4000 more times, giving 4001 identical pieces.
    for (int i = 0; i < 4000; ++i) j["track"].push_back(j["track"][0]);
    const auto start = std::chrono::steady_clock::now();
    HeadlessWorld w(HeadlessGameOptions{});
    const WorldBuildResult r = buildWorldFromText(w, j.dump());
    // The error must name the first copy, track[1], showing the duplicate check stops the build
    // there.
    EXPECT_EQ(r.error.rfind("track[1] segment 0", 0), 0u) << r.error;
    // This is measured on the steady clock across both the world's construction and the build. A
    // build that kept laying every copy would exceed this bound.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
}

TEST(WorldFile, RuleStringsDecodeCodesMarksAndSeparators) {
    std::vector<int8_t> out;
    std::string err;
    // Digits 0-4 give codes 0-4, and letters A-E give the same codes plus 32, the departure mark.
    // Spaces and '|' are separators, so 13 characters yield 10 slots.
    ASSERT_TRUE(decodePlatformRules("01234 | ABCDE", out, err));
    EXPECT_EQ(out, (std::vector<int8_t>{0, 1, 2, 3, 4, 32, 33, 34, 35, 36}));
    // '5' lies beyond the 0-4 codes, and lower-case 'a' is not accepted as a marked code.
    EXPECT_FALSE(decodePlatformRules("5", out, err));
    EXPECT_FALSE(decodePlatformRules("a", out, err));
    // Switch rules take only 0 and 1, with the same separators, so "0 1|10" decodes to 0, 1, 1, 0.
    ASSERT_TRUE(decodeSwitchRules("0 1|10", out, err));
    EXPECT_EQ(out, (std::vector<int8_t>{0, 1, 1, 0}));
    // 2 is outside the two switch settings.
    EXPECT_FALSE(decodeSwitchRules("2", out, err));
}

}  // namespace

}  // namespace tetsuro
