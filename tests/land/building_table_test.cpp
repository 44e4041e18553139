// Building records follow their mesh; the indexes give what the literal
// scans give; the checker finds what is broken.
#include "land_fixture.h"

#include "land/city_invariants.h"
#include "support/split_mix64.h"
#include "trains/station_controller.h"

namespace tetsuro::test {
namespace {

// Records each removal the land reports, in the order reported, and ignores builds; the test below
// reads the entries by position.
struct Removed : LandObserver {
    std::vector<std::tuple<int32_t, int32_t, int32_t, LandCause>> lines;
    void built(int32_t, int32_t, int32_t, int32_t, int32_t) override {}
    void removed(int32_t my, int32_t mx, int32_t code, LandCause c) override { lines.emplace_back(my, mx, code, c); }
};

// Three records are lost three ways: a station on a city house, a station on a company office, and
// a plain code change on the third. Each loss must send exactly one removal and leave no record or
// property behind.
TEST_F(LandTest, ARecordGoesWithItsMeshWhateverChangesTheLand) {
    Removed seen;
    world().setLandObserver(&seen);
    // The last argument is the owner: -1 for a city building and 0 for the company's, so (10, 11)
    // also carries a property record.
    land().constructBuilding(10, 10, LAND_HOUSE_FIRST + 4, -1);
    land().constructBuilding(10, 11, LAND_OFFICE_FIRST, 0);
    land().constructBuilding(12, 12, LAND_HOUSE_FIRST, -1);
    // A station building on each, and a plain land change.
    ASSERT_GE(world().stations().constructStation(false, 10, 10), 0);
    ASSERT_GE(world().stations().constructStation(false, 10, 11), 0);
    map().setMapTyp(12, 12, LAND_GRASS);
    EXPECT_EQ(Building::count(), 0);
    EXPECT_EQ(Property::count(), 0);
    // There is one line per removed record. The first is the house at (10, 10), reported with its
    // code and LandCause::LandChange even though a station replaced it.
    EXPECT_EQ(seen.lines.size(), 3u);
    EXPECT_EQ(seen.lines[0], std::make_tuple(10, 10, LAND_HOUSE_FIRST + 4, LandCause::LandChange));
    // The streamed message is built only when the list is not empty, so front() names the first
    // broken rule.
    EXPECT_TRUE(checkCityInvariants().empty()) << checkCityInvariants().front();
    // Detached before `seen`, a local, goes out of scope.
    world().setLandObserver(nullptr);
}

TEST_F(LandTest, FacingFromTheRoadAndThePaddyRule) {
    // Each row is a neighbour offset (dy, dx) that gets code 16, a road, and the angle m_an3 must
    // then hold: (0, 1) gives 30, (1, 0) 60, (0, -1) 90 and (-1, 0) 0.
    const int32_t cases[4][3] = {{0, 1, 30}, {1, 0, 60}, {0, -1, 90}, {-1, 0, 0}};
    for (const auto& c : cases) {
        map().setMapTyp(20 + c[0], 20 + c[1], 16);
        const int32_t n = land().constructBuilding(20, 20, LAND_HOUSE_FIRST, -1);
        EXPECT_EQ(Building::m_an3[size_t(n)], c[2]) << c[0] << "," << c[1];
        // The road goes back to vacant so the next case sees one road only.
        map().setMapTyp(20 + c[0], 20 + c[1], LAND_VACANT);
    }
    // A building on a paddy turns the paddies of its aligned 2 x 2 square to grass.
    for (int y = 30; y < 32; ++y)
        for (int x = 30; x < 33; ++x) map().setMapTyp(y, x, LAND_PADDY);
    // Paddies fill rows 30..31 and columns 30..32. (31, 31) lies in the square of rows and columns
    // 30..31, so column 32 stays paddy and shows the change stops at the square.
    land().constructBuilding(31, 31, LAND_OFFICE_FIRST, -1);
    EXPECT_EQ(Map::getTyp(30, 30), LAND_GRASS);
    EXPECT_EQ(Map::getTyp(31, 30), LAND_GRASS);
    EXPECT_EQ(Map::getTyp(30, 31), LAND_GRASS);
    EXPECT_EQ(Map::getTyp(30, 32), LAND_PADDY);
}

// Two meshes in three are paddy, those where (x + y) % 3 is not 0. Seeding around (30, 30) must
// place only grades 1 and 2 of either kind, offices within 3 meshes of the centre and houses
// within 5, and at least one of each.
TEST_F(LandTest, SeedingBuildsOfficesThenHousesOfGradeOneOrTwoOnPaddyOnly) {
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            if ((x + y) % 3) map().setMapTyp(y, x, LAND_PADDY);
    land().createMap_building(30, 30);
    int offices = 0, houses = 0;
    // size() counts freed slots too, which isValid skips.
    for (int32_t i = 0; i < Building::size(); ++i) {
        if (!Building::isValid(i)) continue;
        const int32_t t = Building::m_type[size_t(i)], y = Building::m_my[size_t(i)], x = Building::m_mx[size_t(i)];
        EXPECT_TRUE(t == LAND_HOUSE_FIRST || t == LAND_HOUSE_FIRST + 1 || t == LAND_OFFICE_FIRST || t == LAND_OFFICE_FIRST + 1);
        offices += LandCodes::isOffice(t), houses += LandCodes::isHouse(t);
        EXPECT_LE(std::abs(y - 30), LandCodes::isOffice(t) ? 3 : 5);
        EXPECT_LE(std::abs(x - 30), LandCodes::isOffice(t) ? 3 : 5);
    }
    EXPECT_GT(offices, 0);
    EXPECT_GT(houses, 0);
    EXPECT_TRUE(checkCityInvariants().empty());
}

// The same random operations on a literal and an indexed world: every
// answer, the cursor and every column agree.
TEST(BuildingIndexes, GiveWhatTheLiteralScansGive) {
    struct Run {
        std::unique_ptr<HeadlessWorld> w;
        std::vector<int64_t> answers;
    };
    // One world per run, literal or indexed, driven by the same seed. Case 7 draws below
    // Building::size() + 1, so the two runs take the same draws only while their tables agree,
    // which the answers then check.
    auto play = [](bool literal) {
        Run r;
        r.w = std::make_unique<HeadlessWorld>(HeadlessGameOptions{});
        EXPECT_TRUE(r.w->startFreeGame(64, 64));
        r.w->world().makeCurrent();
        r.w->world().map().setMapTypAll(LAND_VACANT);
        landState().literal = literal;
        LandController& land = r.w->world().land();
        SplitMix64 rng(7);
        for (int k = 0; k < 6000; ++k) {
            // Meshes stay within a 24 x 24 corner, so builds, removals and queries keep landing on
            // each other.
            const int32_t y = int32_t(rng.below(24)), x = int32_t(rng.below(24));
            switch (rng.below(8)) {
                case 0:
                case 1: {
                    const int32_t code = int32_t(rng.below(2) ? LAND_HOUSE_FIRST + rng.below(12) : LAND_OFFICE_FIRST + rng.below(12));
                    // One build in four is the company's (owner 0).
                    r.answers.push_back(land.constructBuilding(y, x, code, rng.below(4) == 0 ? 0 : -1));
                    break;
                }
                case 2: r.w->world().map().setMapTyp(y, x, LAND_GRASS); break;
                case 3: r.answers.push_back(Building::searchIndex_myx(y, x)); break;
                case 4: r.answers.push_back(Building::isOwner(y, x)); break;
                case 5: r.answers.push_back(land.rndHouse()); break;
                case 6: r.answers.push_back(land.rndOffice()); break;
                case 7: {
                    // The range runs up to size() inclusive, so an index one past the last slot is
                    // asked too.
                    const int32_t bi = int32_t(rng.below(Building::size() + 1));
                    r.answers.push_back(Property::searchIndex_bi(bi));
                    r.answers.push_back(land.rndHouse(int32_t(rng.below(64))));
                    break;
                }
            }
        }
        EXPECT_TRUE(checkCityInvariants().empty());
        // Reset so the flag does not carry into the second run or later tests.
        landState().literal = false;
        return r;
    };
    Run a = play(true), b = play(false);
    EXPECT_EQ(a.answers, b.answers);
    a.w->world().makeCurrent();
    const uint64_t sa = a.w->checksum();
    b.w->world().makeCurrent();
    EXPECT_EQ(sa, b.w->checksum());
}

TEST_F(LandTest, TheCheckerFindsBrokenRecords) {
    // The company house is building 0, with property 0 pointing at it. The city office is building
    // 1 with owner -1, which the last two breaks rely on.
    land().constructBuilding(5, 5, LAND_HOUSE_FIRST, 0);
    land().constructBuilding(6, 6, LAND_OFFICE_FIRST + 3, -1);
    ASSERT_TRUE(checkCityInvariants().empty());
    struct Break {
        const char* what;
        std::function<void()> apply, undo;
    };
    // Each break damages one table directly and its undo restores the exact value, so every break
    // is checked against an otherwise sound city.
    const Break breaks[] = {
        {"a code under a record", [] { Map::m_aTyp[size_t(Map::meshIndex(6, 6))] = LAND_VACANT; },
         [] { Map::m_aTyp[size_t(Map::meshIndex(6, 6))] = LAND_OFFICE_FIRST + 3; }},
        {"a house without a record", [] { Map::m_aTyp[size_t(Map::meshIndex(7, 7))] = LAND_HOUSE_FIRST; },
         [] { Map::m_aTyp[size_t(Map::meshIndex(7, 7))] = LAND_VACANT; }},
        {"a property lost", [] { Property::m_bi[0] = -1; }, [] { Property::m_bi[0] = 0; }},
        {"an owner flipped", [] { Building::m_owner[1] = 0; }, [] { Building::m_owner[1] = -1; }},
    };
    for (const Break& b : breaks) {
        b.apply();
        EXPECT_FALSE(checkCityInvariants().empty()) << b.what;
        b.undo();
    }
    // The undos left nothing broken.
    EXPECT_TRUE(checkCityInvariants().empty());
}

}  // namespace
}  // namespace tetsuro::test
