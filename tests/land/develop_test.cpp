// Hourly growth around a station, with the draws scripted: what is asked
// for, in which order, and what goes up where.
#include "land_fixture.h"

#include "map/block.h"
#include "trains/station_controller.h"
#include "trains/station_store.h"

namespace tetsuro::test {
namespace {

// 2048 / 5 is 409 in integer division. House offsets are drawn below kR, and the office test
// expects half of it.
constexpr int32_t kR = 2048 / 5;  // the house range at time scale 5

// Sets up a station at (20, 20) with both potentials zeroed; from then on the land's draws are
// answered by the fixture's script.
class DevelopTest : public LandTest {
protected:
    void SetUp() override {
        LandTest::SetUp();
        st = world().stations().constructStation(false, 20, 20);
        ASSERT_GE(st, 0);
        // m_PDH is read as the house potential and m_PDO as the office one: the last draw asked is
        // below potential * 500, and each test sets the one it needs.
        Station::m_PDH[size_t(st)] = 0;
        Station::m_PDO[size_t(st)] = 0;
        script();
    }
    // The draws of an offset (dy, dx): a * b / 4096 for each, then the sign.
    static std::vector<int32_t> offset(int32_t dy, int32_t dx) {
        auto pair = [](int32_t d) -> std::vector<int32_t> {
            switch (d) {
                case 1: return {64, 64};
                case 4: return {128, 128};
                case 5: return {128, 160};
                default: return {0, 0};
            }
        };
        std::vector<int32_t> v;
        for (int32_t d : {dy, dx}) {
            auto p = pair(std::abs(d));
            v.insert(v.end(), p.begin(), p.end());
            v.push_back(d < 0 ? 0 : 1);
        }
        return v;
    }
    void answers(std::vector<int32_t> v) { draws.answers.assign(v.begin(), v.end()); }
    int32_t st = -1;
};

// 400 * 20000 = 8 000 000, plus the draw 1 834 496, gives 9 834 496 = 56^4, so the fourth root is
// 56 and 56 / 7 = 8 (1 * 5 / 2 is 2 in integers). One less gives a root just under 56 and X below
// 8, so the grade-3 house stays.
TEST_F(DevelopTest, AGrade3HouseGivesWayOnlyToXOfEightOrMore) {
    // X = sqrt(sqrt(draw + 400 P)) / (1 * 5 / 2 + 5); 56^4 = 9 834 496 gives X = 8.
    for (auto [draw, code] : {std::pair<int, int>{1834496, LAND_HOUSE_FIRST + 3}, {1834495, LAND_HOUSE_FIRST + 2}}) {
        SCOPED_TRACE(draw);
        land().constructBuilding(21, 20, LAND_HOUSE_FIRST + 2, -1);
        Station::m_PDH[size_t(st)] = 20000;
        // The first answer, 1, goes to the draw below 32. The land-value test answers 0 there to
        // move the value, so 1 leaves it alone and the growth draws follow.
        std::vector<int32_t> a{1};
        for (int32_t v : offset(1, 0)) a.push_back(v);
        a.push_back(draw);
        answers(a);
        draws.asked.clear();
        land().develop_main(st, -1);
        // Seven draws cover the one-in-32 check and the offset, then one comes below 20000 * 500.
        EXPECT_EQ(draws.asked, (std::vector<int32_t>{32, kR, kR, 2, kR, kR, 2, 20000 * 500}));
        EXPECT_EQ(Map::getTyp(21, 20), code);
        // Building takes 16 * 128 = 2048 from the house potential; a refusal takes nothing.
        EXPECT_EQ(Station::m_PDH[size_t(st)], code == LAND_HOUSE_FIRST + 3 ? 20000 - 16 * 128 : 20000);
        EXPECT_EQ(Building::getType(21, 20), code);
    }
}

// At the same X, forest becomes a grade-1 house, a vacant lot becomes grade 3, and a grade-1 house
// stays grade 1.
TEST_F(DevelopTest, ForestGivesWayToGradeOneButAGradeOneHouseDoesNot) {
    // P = 1000, draw 0: X = sqrt(sqrt(400 000)) / 7 = 3.59.
    for (auto [before, after] : {std::pair<int, int>{LAND_FOREST, LAND_HOUSE_FIRST}, {LAND_VACANT, LAND_HOUSE_FIRST + 2},
                                 {LAND_HOUSE_FIRST, LAND_HOUSE_FIRST}}) {
        SCOPED_TRACE(before);
        // Houses go through constructBuilding so they carry a record; plain codes are written
        // directly.
        if (LandCodes::isHouse(before)) land().constructBuilding(21, 20, before, -1);
        else map().setMapTyp(21, 20, before);
        Station::m_PDH[size_t(st)] = 1000;
        std::vector<int32_t> a{1};
        for (int32_t v : offset(1, 0)) a.push_back(v);
        a.push_back(0);
        answers(a);
        land().develop_main(st, -1);
        EXPECT_EQ(Map::getTyp(21, 20), after);
    }
}

TEST_F(DevelopTest, RoadsNextToTheTargetShortenTheDistanceFiveTwoOneOne) {
    // Four rows down; X = 105 / (4 f / 2 + 5): f = 5, 2, 1, 1 gives 7, 11, 15 (12), 15 (12).
    const int32_t roads[3][2] = {{24, 21}, {25, 20}, {24, 19}};
    for (int n = 0; n <= 3; ++n) {
        SCOPED_TRACE(n);
        map().setMapTyp(24, 20, LAND_VACANT);
        // Case n puts roads on the first n of the three other neighbours of (24, 20) and vacant on
        // the rest, so each case starts from a clean ring.
        for (int k = 0; k < 3; ++k) map().setMapTyp(roads[k][0], roads[k][1], k < n ? 16 : LAND_VACANT);
        Station::m_PDH[size_t(st)] = 200000;
        std::vector<int32_t> a{1};
        for (int32_t v : offset(4, 0)) a.push_back(v);
        // Chosen so that draw + 400 * 200000 is 121 550 625 = 105^4, the 105 of the formula above.
        a.push_back(121550625 - 200000 * 400);
        answers(a);
        land().develop_main(st, -1);
        // An X of 15 builds grade 12.
        const int grade[4] = {7, 11, 12, 12};
        EXPECT_EQ(Map::getTyp(24, 20), LAND_HOUSE_FIRST - 1 + grade[n]);
    }
}

// Each case lists the office grades placed beside the target, the office potential, the bound of
// the last draw and the code expected, or -1 where the code is not checked.
TEST_F(DevelopTest, OfficeNeighboursLiftThePenaltyAndDoubleThePotential) {
    struct Case {
        std::vector<std::pair<int, int>> offices;  // mesh, code
        int32_t potential;
        int32_t asked;
        int32_t built;
    };
    const int32_t cap = LandController::kPotentialCap;
    // In the third case two grade-2 offices beside the target double 1000 twice, so the bound is
    // 4000 * 500. The last two cases reach kPotentialCap, one from 3 000 000 and one from 2 000
    // 000 000, whose two doublings exceed 32 bits.
    const Case cases[] = {
        {{}, 1000, 1000 * 500, LAND_OFFICE_FIRST + 1},                  // B = -1: X 3.59 -> 2
        {{{0, LAND_OFFICE_FIRST}}, 1000, 1000 * 500, LAND_OFFICE_FIRST + 2},  // grade 1 beside: B = 0
        {{{0, LAND_OFFICE_FIRST + 1}, {1, LAND_OFFICE_FIRST + 1}}, 1000, 4000 * 500, LAND_OFFICE_FIRST + 4},
        {{}, 3000000, cap * 500, -1},
        // Doubled past 32 bits before the cap.
        {{{0, LAND_OFFICE_FIRST + 1}, {1, LAND_OFFICE_FIRST + 1}}, 2000000000, cap * 500, -1},
    };
    // These are the two neighbours of the target (21, 20) that may get offices.
    const int32_t beside[2][2] = {{21, 21}, {22, 20}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asked);
        for (const auto& m : beside) map().setMapTyp(m[0], m[1], LAND_VACANT);
        map().setMapTyp(21, 20, LAND_VACANT);
        for (const auto& [k, code] : c.offices) land().constructBuilding(beside[k][0], beside[k][1], code, -1);
        Station::m_PDO[size_t(st)] = c.potential;
        std::vector<int32_t> a{1};
        for (int32_t v : offset(1, 0)) a.push_back(v);
        a.push_back(0);
        answers(a);
        draws.asked.clear();
        land().develop_main(st, -1);
        ASSERT_EQ(draws.asked.size(), 8u);
        // The office range is half the house one.
        EXPECT_EQ(draws.asked[1], kR / 2);
        EXPECT_EQ(draws.asked.back(), c.asked);
        if (c.built > 0) {
            EXPECT_EQ(Map::getTyp(21, 20), c.built);
        }
    }
}

// Offset (-5, 0) from (2, 2) targets row -3, off the map. The draws asked stay the same as for an
// on-map target, no block land value changes, and no building is added.
TEST_F(DevelopTest, ATargetOffTheMapBuildsNothingTouchesNoBlockAndKeepsTheDraws) {
    const int32_t edge = world().stations().constructStation(false, 2, 2);
    ASSERT_GE(edge, 0);
    Station::m_PDH[size_t(edge)] = 1000;
    Station::m_PDO[size_t(edge)] = 0;
    const std::vector<int16_t> words = Block::m_swLV.vec();
    const int32_t count = Building::count();
    std::vector<int32_t> a{1};
    for (int32_t v : offset(-5, 0)) a.push_back(v);
    a.push_back(7999);
    answers(a);
    draws.asked.clear();
    land().develop_main(edge, -1);
    EXPECT_EQ(draws.asked, (std::vector<int32_t>{32, kR, kR, 2, kR, kR, 2, 1000 * 500}));
    EXPECT_EQ(Block::m_swLV.vec(), words);
    EXPECT_EQ(Building::count(), count);
}

// -2 stands for a company house (owner 0). With the potential at the cap and the last draw one
// below its bound, X is as large as these draws allow, and still nothing is replaced.
TEST_F(DevelopTest, CompanyBuildingsAndTunnelMouthsNeverGiveWay) {
    for (int code : std::initializer_list<int>{-2, LAND_TUNNEL_MOUTH}) {
        SCOPED_TRACE(code);
        if (code == -2) land().constructBuilding(21, 20, LAND_HOUSE_FIRST, 0);
        else map().setMapTyp(21, 20, code);
        const int32_t before = Map::getTyp(21, 20);
        Station::m_PDH[size_t(st)] = LandController::kPotentialCap;
        std::vector<int32_t> a{1};
        for (int32_t v : offset(1, 0)) a.push_back(v);
        a.push_back(LandController::kPotentialCap * 500 - 1);
        answers(a);
        land().develop_main(st, -1);
        EXPECT_EQ(Map::getTyp(21, 20), before);
        map().setMapTyp(21, 20, LAND_VACANT);
    }
    // Setting the mesh vacant after the first case removed the company house's property record
    // too.
    EXPECT_EQ(Property::count(), 0);
}

// 1600 / 16 = 100, whose root is 10. 8 climbs to 11, 11 falls to 10, 10 is not below 10 and falls
// to 9, and 9 climbs to 12.
TEST_F(DevelopTest, TheStationsLandValueFollowsItsPassengers) {
    // One in 32: below sqrt(PLM / 16) the word climbs by 3, else falls by 1.
    Station::m_PLM[size_t(st)] = 1600;  // sqrt(100) = 10
    map().setMapVal_myx(20, 20, 8);
    for (int32_t expected : {11, 10, 9, 12}) {
        // A single answer of 0 to the draw below 32 takes the land-value step; later draws get 0
        // from the empty script.
        answers({0});
        land().develop_main(st, -1);
        EXPECT_EQ(map().getMapVal_myx(20, 20), expected);
    }
}

}  // namespace
}  // namespace tetsuro::test
