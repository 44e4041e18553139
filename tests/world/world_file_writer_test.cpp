// World descriptions written back as files: reading the text gives the same
// description (written again, the same text) and the same world.
#include <gtest/gtest.h>

#include <string>

#include "example_files.h"
#include "map/land_codes.h"
#include "world/city_generator.h"
#include "world/headless_world.h"
#include "world/world_file.h"
#include "world/world_file_writer.h"

namespace tetsuro {
namespace {

uint64_t builtChecksum(const WorldSpec& s) {
    HeadlessWorld w{HeadlessGameOptions{}};
    const WorldBuildResult r = buildWorld(w, s);
    EXPECT_TRUE(r.ok) << r.error;
    return w.checksum();
}

// Written, read back, written again: the same text; and the world built
// from what was read is the world built from the description.
void expectRoundTrip(const WorldSpec& s) {
    const WorldWriteResult first = writeWorldFile(s);
    ASSERT_TRUE(first.ok) << first.error;
    const WorldParseResult read = parseWorldFile(first.text);
    ASSERT_TRUE(read.ok) << read.error << "\n" << first.text.substr(0, 2000);
    const WorldWriteResult second = writeWorldFile(read.desc);
    ASSERT_TRUE(second.ok) << second.error;
    EXPECT_EQ(second.text, first.text);
    EXPECT_EQ(builtChecksum(read.desc), builtChecksum(s));
}

TEST(WorldFileWriter, AGeneratedCityComesBackAsTheSameWorld) {
    CityRequest q;
    q.pieces = 300, q.trains = 6, q.buildings = 300, q.seed = 3;
    const GeneratedCity city = generateCity(q);
    ASSERT_TRUE(city.ok) << city.error;
    expectRoundTrip(city.world);
}

TEST(WorldFileWriter, TheExamplesComeBackAsTheSameWorlds) {
    // Every key the examples use: hills, land areas and values, platforms
    // with whole-day and repeated rules and departure marks, switches,
    // potentials, scattered and single buildings, trains and trips.
    // Actions are not written: the worlds are compared without them.
    for (const char* name : {"shuttle.json", "branch.json", "city.json", "commuters.json", "daily_shuttle.json",
                             "town.json", "two_trains.json", "walkers.json", "construction.json", "actions.json"}) {
        SCOPED_TRACE(name);
        WorldParseResult p = parseWorldFile(test_files::readExampleFile(name));
        ASSERT_TRUE(p.ok) << p.error;
        p.desc.actions.clear();
        expectRoundTrip(p.desc);
    }
}

TEST(WorldFileWriter, RefusesWhatAFileCannotSay) {
    WorldSpec actions;
    actions.actions.emplace_back();
    EXPECT_FALSE(writeWorldFile(actions).ok);
    WorldSpec paddyMap;
    paddyMap.land = LAND_PADDY;
    const WorldWriteResult r = writeWorldFile(paddyMap);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("map.land"), std::string::npos) << r.error;
    WorldSpec badArea;
    badArea.landAreas.push_back(WorldLandArea{{0, 0}, {100, 100}, 9});
    EXPECT_FALSE(writeWorldFile(badArea).ok);
}

}  // namespace
}  // namespace tetsuro
