// One world, one state: worlds that live side by side, the checksum over
// every column, the hooks a world installs, commands that ask before they
// act, and world files that are adopted only whole.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "game/game_clock.h"
#include "rail/rail_invariants.h"
#include "support/connector.h"
#include "trains/dia_connect.h"
#include "trains/station_store.h"
#include "trains/train_store.h"
#include "example_files.h"
#include "world/headless_world.h"
#include "world/player_commands.h"
#include "running_fixture.h"
#include "world/timed_actions.h"
#include "world/world_file.h"
#include "world/world_state.h"

namespace tetsuro {
namespace {

using test_files::readExampleFile;
using testing_running::EventRecorder;
using testing_running::RunEvent;

// Speed and frame rate default to the values most tests use; only the speed, frame-rate and
// timed-action tests pass others, to show that the outcome does not depend on them.
HeadlessGameOptions options(int speed = 22, int fps = 60) {
    HeadlessGameOptions o;
    o.speed = speed;
    o.fps = fps;
    return o;
}

// The world keeps a pointer to the recorder, so both live in one heap object: returning the
// unique_ptr moves only the pointer, and the recorder's address stays fixed.
struct Built {
    std::unique_ptr<HeadlessWorld> world;
    EventRecorder recorder;
};

// The resource directory is set before the world is constructed. A failed build is only an EXPECT,
// so the test goes on. The observer joins after the build, so the recorder sees only what happens
// from then on.
std::unique_ptr<Built> build(const std::string& json, int speed = 22, int fps = 60) {
    Connector::setResourceDir(TETSURO_RESOURCE_DIR);
    auto b = std::make_unique<Built>();
    b->world = std::make_unique<HeadlessWorld>(options(speed, fps));
    const WorldBuildResult r = buildWorldFromText(*b->world, json);
    EXPECT_TRUE(r.ok) << r.error;
    b->world->world().addRunningObserver(&b->recorder);
    return b;
}

// Step bound passed to every runTicks call; each test asserts that the run returns true within it.
constexpr int64_t kMaxSteps = 10'000'000;

// Each example is first run alone for 30 hours, keeping its checksum and event list. Then two
// worlds advance in turn, one hour each, and each must end exactly as it did alone.
TEST(WorldState, TwoWorldsRunInterleavedEndAsEachAlone) {
    const std::string a = readExampleFile("shuttle.json"), b = readExampleFile("two_trains.json");
    constexpr int kHours = 30;
    auto alone = [&](const std::string& json) {
        auto w = build(json);
        for (int h = 0; h < kHours; ++h) EXPECT_TRUE(w->world->runTicks(kTicksPerHour, kMaxSteps));
        return std::pair{w->world->checksum(), w->recorder.events};
    };
    const auto soloA = alone(a), soloB = alone(b);
    // These preconditions keep the comparison from passing trivially: the worlds differ, and the
    // shuttle does produce events.
    ASSERT_NE(soloA.first, soloB.first);
    ASSERT_FALSE(soloA.second.empty());

    auto wa = build(a);
    auto wb = build(b);
    // Hour-by-hour alternation means each world resumes after the other has run.
    for (int h = 0; h < kHours; ++h) {
        ASSERT_TRUE(wa->world->runTicks(kTicksPerHour, kMaxSteps));
        ASSERT_TRUE(wb->world->runTicks(kTicksPerHour, kMaxSteps));
    }
    EXPECT_EQ(wa->world->checksum(), soloA.first);
    EXPECT_EQ(wb->world->checksum(), soloB.first);
    EXPECT_EQ(wa->recorder.events, soloA.second);
    EXPECT_EQ(wb->recorder.events, soloB.second);
}

// Which stations the trains connect is derived per world: a world whose
// shuttle has closed its loop and one whose shuttle has not, asked in turn.
TEST(WorldState, EachWorldKnowsWhichStationsItsOwnTrainsConnect) {
    const std::string json = readExampleFile("shuttle.json");
    auto ran = build(json);
    bool closed = false;
    // The loop stops at the first hour in which the loop is closed, or after 30 hours. makeCurrent
    // comes before the query because the DiaConnect calls are static and answer for whichever
    // world is current.
    for (int h = 0; h < 30 && !closed; ++h) {
        ASSERT_TRUE(ran->world->runTicks(kTicksPerHour, kMaxSteps));
        ran->world->world().makeCurrent();
        closed = DiaConnect::anyLoopCalls(0, 1);
    }
    ASSERT_TRUE(closed) << "the shuttle never closed its loop";
    auto fresh = build(json);
    // Two rounds of switching back and forth show that an answer derived for one world is not
    // carried over when the other becomes current.
    for (int round = 0; round < 2; ++round) {
        fresh->world->world().makeCurrent();
        EXPECT_FALSE(DiaConnect::anyLoopCalls(0, 1)) << round;
        EXPECT_TRUE(DiaConnect::trainsCallingAt(0, 1).empty()) << round;
        ran->world->world().makeCurrent();
        EXPECT_TRUE(DiaConnect::anyLoopCalls(0, 1)) << round;
    }
}

// Three six-hour runs of the same file: a baseline at (22, 60), then the speed alone changed to 5,
// then the frame rate alone changed to 15. All three checksums must match.
TEST(WorldState, ChecksumIgnoresSpeedAndFrameRate) {
    const std::string json = readExampleFile("branch.json");
    std::vector<uint64_t> sums;
    for (auto [speed, fps] : {std::pair{22, 60}, std::pair{5, 60}, std::pair{22, 15}}) {
        auto w = build(json, speed, fps);
        ASSERT_TRUE(w->world->runTicks(6 * kTicksPerHour, kMaxSteps));
        sums.push_back(w->world->checksum());
    }
    EXPECT_EQ(sums[0], sums[1]) << "speed";
    EXPECT_EQ(sums[0], sums[2]) << "frame rate";
}

// Changes one column a little: the first value of a non-empty vector (or
// one more element of an empty one), a scalar by one.
template <class T>
void nudge(T& v) {
    // The first matching branch wins. bool comes before the integral case because bool is integral
    // too and is simply negated.
    if constexpr (std::is_same_v<T, bool>) {
        v = !v;
    } else if constexpr (std::is_integral_v<T>) {
        // XOR with 1 flips the lowest bit, so the value always changes (4 becomes 5, 5 becomes 4)
        // and never overflows.
        v = T(v ^ 1);
    } else if constexpr (requires { v.seed(0, 0); }) {
        // Anything that can be reseeded is seeded again with its type plus one and the same count.
        v.seed(v.type() + 1, v.count());
    } else if constexpr (requires { v.m_sba; }) {
        // For a type with m_sba, only the LA_CLOCK entry of its m_la array is flipped.
        v.m_la[LA_CLOCK] ^= 1;
    } else if constexpr (requires { v.push_back(typename T::value_type{}); }) {
        using E = typename T::value_type;
        if constexpr (std::is_integral_v<E>) {
            // An empty integral vector gains the element 1; a non-empty one has its first
            // element's low bit flipped.
            if (v.empty()) v.push_back(E{1});
            else v[0] = E(v[0] ^ 1);
        } else {
            // Vectors of other elements grow by one default element. A type matching no branch is
            // left unchanged, so its column shows up in the missed list.
            v.push_back(E{});
        }
    }
}

// The world first runs three hours so its columns hold live values. Each column is nudged, the
// checksum is compared with the base, and the saved copy is put back. Any column whose change
// leaves the checksum unchanged is reported as table.column.
TEST(WorldState, ChecksumSeesEveryColumn) {
    auto w = build(readExampleFile("branch.json"));
    ASSERT_TRUE(w->world->runTicks(3 * kTicksPerHour, kMaxSteps));
    World& world = w->world->world();
    WorldState& st = world.state();
    // The scope returned by activate must stay alive while the columns are visited and
    // checksummed.
    auto scope = world.activate();
    const uint64_t base = st.checksum();
    std::vector<std::string> missed;
    int columns = 0;
    st.forEachColumn([&](const char* table, const char* column, auto& v) {
        ++columns;
        auto saved = v;
        nudge(v);
        if (st.checksum() == base) missed.push_back(std::string(table) + "." + column);
        v = saved;
    });
    // The final equality check shows that putting every saved copy back restores the base, and
    // requiring more than 60 columns guards against a visit that skips most of the state.
    EXPECT_TRUE(missed.empty()) << ::testing::PrintToString(missed);
    EXPECT_EQ(st.checksum(), base);
    EXPECT_GT(columns, 60);
}

TEST(WorldState, EveryHookSlotHoldsTheWorldsImplementation) {
    auto w = build(readExampleFile("shuttle.json"));
    World& world = w->world->world();
    auto scope = world.activate();
    const CanvasHooks c = world.hooks();
    // Each dynamic_cast is non-null only if the slot holds that world's derived hook type.
    EXPECT_NE(dynamic_cast<AccountingSimulation*>(c.simulation), nullptr);
    EXPECT_NE(dynamic_cast<WorldViewHooks*>(c.view), nullptr);
    // Boot ran the layout: the canvas has its fonts.
    EXPECT_TRUE(world.fonts().ready());
    EXPECT_NE(dynamic_cast<WorldStateHooks*>(c.state), nullptr);
    // railHooks, mapHooks and trainHooks are free functions, read here under the scope taken
    // above.
    EXPECT_NE(dynamic_cast<WorldRailHooks*>(&railHooks()), nullptr);
    EXPECT_NE(dynamic_cast<WorldMapHooks*>(&mapHooks()), nullptr);
    EXPECT_NE(dynamic_cast<WorldTrainHooks*>(&trainHooks()), nullptr);
    EXPECT_NE(dynamic_cast<WorldFinanceHooks*>(&world.finance().hooks()), nullptr);
    EXPECT_NE(dynamic_cast<WorldStationHooks*>(&world.stations().hooks()), nullptr);
    // The test's recorder joined as an observer; it did not replace them.
    EXPECT_NE(dynamic_cast<WorldRunningHooks*>(&world.runner().hooks()), nullptr);
}

// Train 0 stands on platform 0 of station 0. Removing that platform costs kRemovalCost, takes the
// train off the track and records exactly one 'O' event.
TEST(WorldState, RemovingThePlatformUnderAStandingTrainTakesItOff) {
    auto w = build(readExampleFile("shuttle.json"));
    World& world = w->world->world();
    auto scope = world.activate();
    const int32_t ti = Train::toIndex(0);
    ASSERT_TRUE(Train::isPlaced(ti));
    const CommandResult r = PlayerCommands::removePlatform(world, PlatformRef{0, 0}, CommandMode::Execute);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.cost, StationController::kRemovalCost);
    EXPECT_FALSE(Train::isPlaced(ti));
    ASSERT_EQ(w->recorder.events.size(), 1u);
    EXPECT_EQ(w->recorder.events[0].kind, 'O');
    // Off the track it can be sold.
    EXPECT_TRUE(PlayerCommands::sellTrain(world, 0, CommandMode::Execute).ok);
}

// Removing the track at (5000, 11000) under the standing train reports one piece at cost 20, takes
// the train off with one 'O' event, and must leave the rail invariants intact.
TEST(WorldState, RemovingTrackUnderAStandingTrainTakesItOff) {
    auto w = build(readExampleFile("shuttle.json"));
    World& world = w->world->world();
    auto scope = world.activate();
    const int32_t ti = Train::toIndex(0);
    ASSERT_TRUE(Train::isPlaced(ti));
    TrackReport report;
    const CommandResult r =
        PlayerCommands::removeTrack(world, RemoveTrackArgs{{5000, 11000}, false}, CommandMode::Execute, &report);
    ASSERT_TRUE(r.ok);
    ASSERT_EQ(report.pieces.size(), 1u);
    EXPECT_EQ(r.cost, 20);
    EXPECT_FALSE(Train::isPlaced(ti));
    ASSERT_EQ(w->recorder.events.size(), 1u);
    EXPECT_EQ(w->recorder.events[0].kind, 'O');
    const auto problems = checkRailInvariants();
    EXPECT_TRUE(problems.empty()) << problems.front();
}

// Every case is queried against the same freshly built shuttle world. Cases that succeed are never
// executed, so their order in the table does not matter.
TEST(WorldState, QueriesChangeNothingAndRefusalsChangeNothing) {
    auto w = build(readExampleFile("shuttle.json"));
    World& world = w->world->world();
    namespace P = PlayerCommands;
    using Q = std::function<CommandResult(CommandMode)>;
    struct Case {
        const char* name;
        Q run;
        bool ok;
    };
    // Each case pairs a name, a call that takes the mode, and whether the query is expected to
    // succeed. Refusing and accepting variants sit side by side, e.g. track to y 20000 on the map
    // but to y 99999 off it.
    const Case cases[] = {
        {"lay track", [&](CommandMode m) { return P::layTrack(world, {0, 24, 0, {{6000, 10000}, {6000, 20000}}}, m); }, true},
        {"lay track off the map", [&](CommandMode m) { return P::layTrack(world, {0, 24, 0, {{6000, 10000}, {6000, 99999}}}, m); }, false},
        {"erase track", [&](CommandMode m) { return P::eraseTrack(world, {0, {5000, 20000}}, m); }, true},
        {"erase nothing", [&](CommandMode m) { return P::eraseTrack(world, {0, {100, 100}}, m); }, false},
        {"signal", [&](CommandMode m) { return P::setSignal(world, {0, {5000, 20000}}, m); }, true},
        {"signal at a dead end", [&](CommandMode m) { return P::setSignal(world, {0, {5000, 30000}}, m); }, false},
        {"platform rules", [&](CommandMode m) { return P::setPlatformRules(world, {{0, 0}, {3}, true}, m); }, true},
        {"rules of no platform", [&](CommandMode m) { return P::setPlatformRules(world, {{5, 0}, {3}, true}, m); }, false},
        {"station", [&](CommandMode m) { return P::buildStation(world, {150, 200}, m); }, true},
        {"station off the map", [&](CommandMode m) { return P::buildStation(world, {900, 200}, m); }, false},
        {"remove building", [&](CommandMode m) { return P::removeStationBuilding(world, {51, 290}, m); }, true},
        {"platform", [&](CommandMode m) { return P::buildPlatform(world, {{false, {5000, 18000}, {5000, 19000}, {}, false}}, m); }, true},
        {"remove platform", [&](CommandMode m) { return P::removePlatform(world, {1, 0}, m); }, true},
        {"buy", [&](CommandMode m) { return P::buyTrain(world, {5, 0, 2, 0}, m); }, true},
        {"buy a taken number", [&](CommandMode m) { return P::buyTrain(world, {0, 0, 2, 0}, m); }, false},
        {"buy a long train", [&](CommandMode m) { return P::buyTrain(world, {6, 0, 99, 0}, m); }, true},
        {"buy an unknown type", [&](CommandMode m) { return P::buyTrain(world, {6, 999, 2, 0}, m); }, false},
        {"place a placed train", [&](CommandMode m) { return P::placeTrain(world, {0, {5000, 20000}, {5000, 21000}}, m); }, false},
        {"reverse", [&](CommandMode m) { return P::reverseTrain(world, 0, m); }, true},
        {"sell a placed train", [&](CommandMode m) { return P::sellTrain(world, 0, m); }, false},
        {"rename", [&](CommandMode m) { return P::renameTrain(world, {0, J_String::fromUtf8("急行")}, m); }, true},
        {"take off", [&](CommandMode m) { return P::takeOffTrain(world, 0, m); }, true},
        {"take off no train", [&](CommandMode m) { return P::takeOffTrain(world, 7, m); }, false},
        {"construct", [&](CommandMode m) { return P::constructTrack(world, {TrackMode::Ground, 0, 9, false, {6050, 10050}, {6050, 12050}}, m); }, true},
        {"construct from no last end", [&](CommandMode m) { return P::constructTrack(world, {TrackMode::Ground, 0, 9, true, {}, {6050, 12050}}, m); }, false},
        {"construct nothing", [&](CommandMode m) { return P::constructTrack(world, {TrackMode::Elevated, 0, 100, false, {6050, 10050}, {6050, 10060}}, m); }, false},
        {"remove track", [&](CommandMode m) { return P::removeTrack(world, {{5000, 20000}, false}, m); }, true},
        {"remove no track", [&](CommandMode m) { return P::removeTrack(world, {{100, 100}, false}, m); }, false},
        {"remove elevated track", [&](CommandMode m) { return P::removeTrack(world, {{5000, 20000}, true}, m); }, false},
        {"remove a range", [&](CommandMode m) { return P::removeTrackRange(world, {{49, 190}, {51, 210}, false}, m); }, true},
        {"change class", [&](CommandMode m) { return P::changeTrackClass(world, {{50, 150}, {50, 160}, 30, false}, m); }, true},
        {"change class of nothing", [&](CommandMode m) { return P::changeTrackClass(world, {{10, 10}, {11, 11}, 30, false}, m); }, false},
    };
    // A query must leave the checksum untouched and give the expected verdict. A refusal must
    // carry a message, and executing the same command must also be refused without changing the
    // checksum.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const uint64_t before = w->world->checksum();
        const CommandResult q = c.run(CommandMode::Query);
        EXPECT_EQ(w->world->checksum(), before) << "the query changed the game";
        EXPECT_EQ(q.ok, c.ok);
        if (!q.ok) {
            EXPECT_GT(q.message.length(), 0);
            const CommandResult e = c.run(CommandMode::Execute);
            EXPECT_FALSE(e.ok);
            EXPECT_EQ(w->world->checksum(), before) << "a refused command changed the game";
        }
    }
}

TEST(WorldState, ExecuteDoesWhatTheQueryPromised) {
    auto w = build(readExampleFile("shuttle.json"));
    World& world = w->world->world();
    // Train number 5, a number not otherwise used in the shuttle world.
    const BuyTrainArgs buy{5, 0, 3, 0};
    const CommandResult q = PlayerCommands::buyTrain(world, buy, CommandMode::Query);
    // The fund is read after the query and before the execute, so the drop that follows comes from
    // the execute alone.
    const int64_t cash = world.context().slots.m_la[LA_FUND];
    const CommandResult e = PlayerCommands::buyTrain(world, buy, CommandMode::Execute);
    ASSERT_TRUE(q.ok && e.ok);
    EXPECT_EQ(q.cost, e.cost);
    EXPECT_EQ(world.context().slots.m_la[LA_FUND], cash - e.cost);
    // Train::isValid answers for the active world, hence the scope.
    auto scope = world.activate();
    EXPECT_TRUE(Train::isValid(Train::toIndex(5)));
}

// A control world runs alongside the live one. Both run two hours, the staged build fails, and
// then both run four more hours; the live world must match the control, which never saw the
// attempt.
TEST(WorldState, AFailedWorldFileLeavesTheLiveWorldAsItWas) {
    auto live = build(readExampleFile("shuttle.json"));
    auto control = build(readExampleFile("shuttle.json"));
    ASSERT_TRUE(live->world->runTicks(2 * kTicksPerHour, kMaxSteps));
    ASSERT_TRUE(control->world->runTicks(2 * kTicksPerHour, kMaxSteps));
    live->world->world().makeCurrent();
    const uint64_t before = live->world->checksum();

    // Parses, but its second train cannot be bought (the number is taken).
    std::string bad = readExampleFile("shuttle.json");
    // Eleven is the length of the text "trains": [. The inserted train is placed first and takes
    // number 0, so the file's own train 0 becomes the one that cannot be bought.
    bad.replace(bad.find("\"trains\": ["), 11,
                "\"trains\": [{\"number\": 0, \"type\": 0, \"cars\": 1, \"at\": [5000, 29000], \"facing\": [5000, 30000]},");
    const WorldParseResult parsed = parseWorldFile(bad);
    ASSERT_TRUE(parsed.ok) << parsed.error;
    WorldBuildResult result;
    // buildWorldStaged returns null and fills in the error, and the live world must still be
    // current with the same checksum afterwards.
    EXPECT_EQ(buildWorldStaged(parsed.desc, options(), result), nullptr);
    EXPECT_FALSE(result.error.empty());

    EXPECT_TRUE(live->world->world().isCurrent());
    EXPECT_EQ(live->world->checksum(), before);
    ASSERT_TRUE(live->world->runTicks(4 * kTicksPerHour, kMaxSteps));
    ASSERT_TRUE(control->world->runTicks(4 * kTicksPerHour, kMaxSteps));
    EXPECT_EQ(live->world->checksum(), control->world->checksum());
}

TEST(WorldState, TimedActionsRunOnTheirTickAtAnySpeedAndFrameRate) {
    const std::string json = readExampleFile("actions.json");
    const WorldParseResult parsed = parseWorldFile(json);
    ASSERT_TRUE(parsed.ok) << parsed.error;
    std::vector<std::vector<std::string>> logs;
    // Two settings are compared, changing speed and frame rate together.
    for (auto [speed, fps] : {std::pair{22, 60}, std::pair{5, 15}}) {
        auto w = build(json, speed, fps);
        std::vector<std::string> lines;
        // Events recorded between the build and the first action start the log.
        for (const RunEvent& e : w->recorder.events) lines.push_back("run " + std::to_string(e.clock));
        // The timed actions get the parsed actions and a span of eight hours of ticks, and are run
        // in steps of one hour.
        TimedActions timed(parsed.desc.actions, 8 * kTicksPerHour);
        const int64_t start = w->world->world().context().clock();
        ASSERT_TRUE(timed.run(*w->world, kTicksPerHour, kMaxSteps, [&](const ActionOutcome& o) {
            // Each outcome must land on the world's starting clock plus its action's atTick,
            // whatever the speed.
            EXPECT_EQ(o.tick, start + parsed.desc.actions[size_t(o.index)].atTick);
            lines.push_back(actionJsonLine(o));
        }));
        // The complete event list, each event's kind followed by its clock, then the final
        // checksum. The two logs must match line for line.
        for (const RunEvent& e : w->recorder.events) lines.push_back(std::string(1, e.kind) + std::to_string(e.clock));
        lines.push_back(std::to_string(w->world->checksum()));
        logs.push_back(lines);
    }
    EXPECT_EQ(logs[0], logs[1]);
    // The refused purchase of a train the fund cannot pay for is in the log.
    bool refused = false;
    // The log line for the refused purchase carries the fund-shortage message.
    for (const std::string& l : logs[0]) refused = refused || l.find("資金が足りません") != std::string::npos;
    EXPECT_TRUE(refused);
}

// Each bad action is paired with text its error must contain, usually the path to the offending
// key, such as actions[0].gradient.
TEST(WorldState, BadActionsAreRefusedWithTheirPlace) {
    const struct {
        const char* action;
        const char* error;
    } cases[] = {
        {R"({"command": "fly"})", "actions[0].command"},
        {R"({"command": "sell_train"})", "\"train\" is missing"},
        {R"({"command": "sell_train", "train": 1, "colour": 3})", "actions[0].colour"},
        {R"({"command": "sell_train", "train": 1, "at_hour": -1})", "actions[0].at_hour"},
        {R"({"command": "set_platform_rules", "station": 0, "platform": 0, "rules_repeat": ""})", "actions[0]"},
        {R"({"command": "construct_track", "mode": "ground", "gradient": 10, "from": [0, 0], "to": [0, 100]})", "actions[0].gradient"},
        {R"({"command": "construct_track", "mode": "tunnel", "gradient": 15, "from": [0, 0], "to": [0, 100]})", "multiple of 10"},
        {R"({"command": "construct_track", "mode": "tunnel", "gradient": 60, "from": [0, 0], "to": [0, 100]})", "actions[0].gradient"},
        {R"({"command": "construct_track", "mode": "bridge", "from": [0, 0], "to": [0, 100]})", "actions[0].mode"},
        {R"({"command": "construct_track", "mode": "ground", "from": "first", "to": [0, 100]})", "actions[0].from"},
        {R"({"command": "change_track_class", "from": [0, 0], "to": [1, 1], "class": 2})", "actions[0].class"},
        {R"({"command": "remove_track", "at": [0, 0], "elevated": 1})", "actions[0].elevated"},
    };
    // Parsing is done at index 0, so every expected path begins with actions[0]; parseWorldAction
    // must return false and the error must contain the expected text.
    for (const auto& c : cases) {
        WorldAction a;
        std::string error;
        EXPECT_FALSE(parseWorldAction(c.action, 0, a, error)) << c.action;
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace tetsuro
