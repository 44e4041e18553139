/*
 * Exercises the block table through its static interface, each fixture starting from a 3 x 4 table
 * of 12 blocks. Hourly decay under restore() is checked case by case, then against a mirror that
 * applies the literal rule to every block while saves and loads are mixed in. The walk over blocks
 * with points is matched to a descending scan as points rise, fall to zero and the table grows.
 * Further tests cover saturation of counters and points, the per-block destination rings with
 * their read and write positions, and a compress/decompress round trip. That round trip must
 * reject packed counters one value short without leaving a half-loaded table.
 */
#include <algorithm>
#include <random>

#include "map_fixture.h"
#include "support/run_length.h"

namespace tetsuro {
namespace {

using test::MapStateTest;

// Maps a counter index to its adder in the order setCounter and m_sw use per block: 0 and 1 are
// the house in and out counters, 2 and 3 the office ones.
void addCounter(int32_t n, int32_t which, int32_t v) {
    switch (which) {
        case 0: Block::addHIn(n, v); break;
        case 1: Block::addHOut(n, v); break;
        case 2: Block::addOIn(n, v); break;
        default: Block::addOOut(n, v); break;
    }
}

class BlockTest : public MapStateTest {
protected:
    void SetUp() override {
        MapStateTest::SetUp();
        // 3 x 4 gives the 12 blocks, 0..11, that the later tests index.
        ASSERT_TRUE(Block::init(3, 4));
    }
};

// Each hour applies c - (c >> 5) - (points >> 5) - 1, floored at -1, and -1 stays -1. 100 with 64
// points gives 100 - 3 - 2 - 1 = 94. 3 with 640 points falls to -18 and is held at -1. -5 gives -5
// - (-1) - 0 - 1 = -5, which is raised to -1.
TEST_F(BlockTest, HourlyDecay) {
    struct Case {
        const char* what;
        int32_t counter, points, expected;
    };
    const Case cases[] = {
        {"100 with 64 points", 100, 64, 94},
        {"0 with no points", 0, 0, -1},
        {"spent stays spent", -1, 64, -1},
        {"never below -1", 3, 640, -1},
        {"a full counter", 32767, 0, 32767 - 1023 - 1},
        {"below -1 (added by hand) comes back to -1", -5, 0, -1},
    };
    for (const auto& c : cases) {
        // A fresh 1 x 1 table per case, so no points or counters carry over.
        ASSERT_TRUE(Block::init(1, 1));
        Block::addHP(0, c.points);
        Block::addOP(0, 2 * c.points);
        for (int w = 0; w < 4; ++w) Block::setCounter(0, w, c.counter);
        Block::restore();
        EXPECT_EQ(Block::getHIn(0), c.expected) << c.what;
        EXPECT_EQ(Block::getHOut(0), c.expected) << c.what;
        // The office counters decay with the office points.
        int32_t office = c.counter;
        // The office counters use the doubled points: 100 with 128 office points ends at 100 - 3 -
        // 4 - 1 = 92.
        if (office != -1) office = std::max(office - (office >> 5) - ((2 * c.points) >> 5) - 1, -1);
        EXPECT_EQ(Block::getOIn(0), office) << c.what;
        EXPECT_EQ(Block::getOOut(0), office) << c.what;
    }
}

// The active-block list (and the whole-table pass after a new map or a
// load) against the literal rule applied to every block.
TEST_F(BlockTest, DecayOverActiveBlocksEqualsTheFullScan) {
    // A fixed seed makes any failure repeat. sw mirrors m_sw with four counters per block at block
    // * 4 + counter, and pts holds the two points per block.
    std::mt19937 rng(11);
    for (int round = 0; round < 20; ++round) {
        const int32_t by = 1 + int32_t(rng() % 20), bx = 1 + int32_t(rng() % 20), n = by * bx;
        ASSERT_TRUE(Block::init(by, bx));
        std::vector<int32_t> sw(std::size_t(n) * 4, 0), pts(std::size_t(n) * 2, 0);
        for (int step = 0; step < 400; ++step) {
            const int32_t b = int32_t(rng() % uint32_t(n)), w = int32_t(rng() % 4);
            const auto idx = std::size_t(b) * 4 + std::size_t(w);
            switch (rng() % 8) {
                case 0:
                case 1:
                case 2:
                case 3: {
                    // Values run from -3 to 196, so counters also step down and can reach -1.
                    const int32_t v = int32_t(rng() % 200) - 3;
                    addCounter(b, w, v);
                    // The mirror saturates to the 16-bit range, as the table does.
                    sw[idx] = std::clamp(sw[idx] + v, -32768, 32767);
                    break;
                }
                case 4: {
                    const int32_t p = int32_t(rng() % 400);
                    Block::addHP(b, p);
                    Block::addOP(b, p / 2);
                    // Points only rise here, saturating at 32767.
                    pts[std::size_t(b) * 2] = std::min(pts[std::size_t(b) * 2] + p, 32767);
                    pts[std::size_t(b) * 2 + 1] = std::min(pts[std::size_t(b) * 2 + 1] + p / 2, 32767);
                    break;
                }
                case 5:
                    // A save and load: the next hour visits every block again.
                    Block::compress();
                    Block::decompress();
                    break;
                default: {
                    Block::restore();
                    for (int32_t i = 0; i < n * 4; ++i) {
                        int32_t& c = sw[std::size_t(i)];
                        if (c == -1) continue;
                        // Counters 2 and 3 of a block decay with its office points, 0 and 1 with
                        // its house points.
                        const int32_t p = pts[std::size_t(i / 4) * 2 + (i % 4 >= 2 ? 1 : 0)];
                        c = c - (c >> 5);
                        c = c - (p >> 5);
                        c = c - 1;
                        c = std::max(c, -1);
                    }
                    // The comparison runs after every hour, so a block the active list missed, or
                    // one lost by compress and decompress, fails at the step where it happened.
                    ASSERT_TRUE(std::equal(sw.begin(), sw.end(), Block::m_sw.begin())) << round << " " << step;
                    break;
                }
            }
        }
        // The active list never holds more than the table's blocks.
        EXPECT_LE(Block::activeCount(), n);
    }
}

// forEachBlockWithPointsDescending must visit exactly the blocks with house or office points, from
// the highest index down, as a full backward scan does, after every change.
TEST_F(BlockTest, BlocksWithPointsAreWalkedInTheOrderOfTheScanThatSkipsTheOthers) {
    std::mt19937 rng(5);
    for (int round = 0; round < 10; ++round) {
        ASSERT_TRUE(Block::init(1 + int32_t(rng() % 9), 1 + int32_t(rng() % 30)));
        for (int step = 0; step < 300; ++step) {
            const int32_t n = Block::size(), b = int32_t(rng() % uint32_t(n));
            switch (rng() % 6) {
                case 0: Block::addHP(b, int32_t(rng() % 20)); break;
                case 1: Block::addOP(b, int32_t(rng() % 20)); break;
                // Buildings removed: points fall, often to zero.
                case 2: Block::addHP(b, -Block::getHP(b) + int32_t(rng() % 2)); break;
                case 3: Block::addOP(b, -Block::getOP(b)); break;
                case 4:
                    if (rng() % 8 == 0) {
                        Block::Grown g;
                        // About one step in 48 grows the table by a row and up to two columns.
                        // prepareGrow fills g, commitGrow applies it, and the walk is then checked
                        // against the grown table.
                        ASSERT_TRUE(Block::prepareGrow(Block::m_iBY + 1, Block::m_iBX + int32_t(rng() % 3), g));
                        Block::commitGrow(g);
                    }
                    break;
                default: break;
            }
            std::vector<int32_t> walked, scanned;
            Block::forEachBlockWithPointsDescending([&](int32_t i) { walked.push_back(i); });
            for (int32_t i = Block::size() - 1; i >= 0; --i)
                if (Block::getHP(i) != 0 || Block::getOP(i) != 0) scanned.push_back(i);
            ASSERT_EQ(walked, scanned) << round << " " << step;
            // This is the table's own check that its points bits agree with the points.
            ASSERT_TRUE(Block::pointsBitsAgree());
        }
    }
}

TEST_F(BlockTest, CountersAndPointsSaturate) {
    // 40000 saturates at 32767, and a further add leaves it there.
    Block::addHIn(0, 40000);
    EXPECT_EQ(Block::getHIn(0), 32767);
    Block::addHIn(0, 5);
    EXPECT_EQ(Block::getHIn(0), 32767);
    // With 12288 house points and counter 0 at -1, resHInRest returns 12288 * 16 + 1 = 196 609.
    Block::addHP(1, 12288);  // 1024 meshes of grade-12 houses
    Block::setCounter(1, 0, -1);
    EXPECT_EQ(Block::resHInRest(1), 12288 * 16 + 1);
    // Two adds of 30000 saturate at 32767.
    Block::addOP(2, 30000);
    Block::addOP(2, 30000);
    EXPECT_EQ(Block::getOP(2), 32767);
    // Block 99 is past the 12 blocks: reads give 0 and the add must be harmless.
    EXPECT_EQ(Block::getHIn(99), 0);  // no such block
    Block::addHIn(99, 1);
}

TEST_F(BlockTest, DestinationLists) {
    // Eight fit: 100..107 in slots 0..7.
    for (int d = 0; d < 9; ++d) Block::addDestinationH(1, 2, 100 + d);  // the ninth does not fit
    // With 4 columns the block number is row * 4 + column: 1 * 4 + 2 = 6.
    const int32_t n = Block::getNumber(1, 2);
    ASSERT_EQ(n, 6);
    EXPECT_EQ(Block::peekDestination(n, 0, 7), 107);
    EXPECT_EQ(Block::peekDestination(n, 1, 0), -1);

    // Reading walks the ring; an empty entry holds the position.
    Block::delDestination(n, 101);
    // The read position starts at 0, returns 100 and moves to 1. There the cleared slot gives -1
    // and the position stays until incDIH steps past it to 102.
    EXPECT_EQ(Block::getDestinationH(n), 100);
    EXPECT_EQ(Block::getDestinationH(n), -1);
    EXPECT_EQ(Block::getDestinationIdxH(n), 1);
    Block::incDIH(n);
    EXPECT_EQ(Block::getDestinationH(n), 102);

    // Writing: at the rotating position, which then moves two further for a
    // destination and one for a clear.
    ASSERT_TRUE(Block::init(3, 4));
    // From write position 0, the 7 lands in slot 0 and the position moves to 2. The clear at slot
    // 2 moves it to 3, and three more 8s go to slots 3, 5 and 7.
    Block::setDestinationO(5, 7);
    EXPECT_EQ(Block::peekDestination(5, 1, 0), 7);
    EXPECT_EQ(Block::getDestinationIdxO(5), 2);
    Block::setDestinationO(5, -1);
    EXPECT_EQ(Block::getDestinationIdxO(5), 3);
    for (int i = 0; i < 3; ++i) Block::setDestinationO(5, 8);
    EXPECT_EQ(Block::getDestinationIdxO(5), 1);  // 3 + 6, mod 8
    EXPECT_EQ(Block::peekDestination(5, 1, 3), 8);
    EXPECT_EQ(Block::peekDestination(5, 1, 5), 8);
    EXPECT_EQ(Block::peekDestination(5, 1, 7), 8);

    // The one-argument delDestination clears 8 from every list, here slots 3, 5 and 7 of block 5
    // and slot 0 of block 0, and leaves the 7.
    Block::addDestinationO(0, 0, 8);
    Block::delDestination(8);
    EXPECT_EQ(Block::peekDestination(5, 1, 3), -1);
    EXPECT_EQ(Block::peekDestination(0, 1, 0), -1);
    EXPECT_EQ(Block::peekDestination(5, 1, 0), 7);
    // Block 99 does not exist and reads -1.
    EXPECT_EQ(Block::getDestination(99, 0), -1);
}

// Land values 0..699 and counters -1..48 fill every block, and read positions are moved so their
// restore can be checked.
TEST_F(BlockTest, PackingRoundTripsAndRefusesDamagedData) {
    std::mt19937 rng(3);
    std::vector<int32_t> posH, posO;
    for (int32_t n = 0; n < Block::size(); ++n) {
        Block::setLandValue(n, int32_t(rng() % 700));
        for (int w = 0; w < 4; ++w) Block::setCounter(n, w, int32_t(rng() % 50) - 1);
        for (uint32_t i = rng() % 4; i > 0; --i) Block::incDIH(n);
        for (uint32_t i = rng() % 9; i > 0; --i) Block::incDIO(n);
        posH.push_back(Block::getDestinationIdxH(n));
        posO.push_back(Block::getDestinationIdxO(n));
    }
    Block::addDestinationH(1, 3, 9);
    const auto lv = Block::m_swLV.vec();
    const auto sw = Block::m_sw.vec();
    // compress() fills the packed vectors m_sbC, m_swC and m_swLVC, copied here to feed a fresh
    // table.
    Block::compress();
    const auto sbC = Block::m_sbC.vec();
    const auto swC = Block::m_swC.vec();
    const auto lvC = Block::m_swLVC.vec();

    // A fresh init wipes the table before the packed copies are loaded.
    ASSERT_TRUE(Block::init(3, 4));
    Block::m_sbC = sbC;
    Block::m_swC = swC;
    Block::m_swLVC = lvC;
    Block::decompress();
    EXPECT_EQ(Block::m_swLV, lv);
    EXPECT_EQ(Block::m_sw, sw);
    for (int32_t n = 0; n < Block::size(); ++n) {
        EXPECT_EQ(Block::getDestinationIdxH(n), posH[std::size_t(n)]) << n;
        EXPECT_EQ(Block::getDestinationIdxO(n), posO[std::size_t(n)]) << n;
    }
    // Destination lists come back empty: the 9 added at (1, 3), block 7, is gone.
    EXPECT_EQ(Block::peekDestination(7, 0, 0), -1);  // lists are not saved
    EXPECT_TRUE(Block::m_swC.empty());
    // Every block is active after a load.
    EXPECT_EQ(Block::activeCount(), Block::size());  // the next hour looks at every block

    // Counters one value short: nothing half loaded.
    Block::compress();
    Block::m_swC = VelJLib::compressSW(std::vector<int16_t>(sw.begin(), sw.end() - 1));
    EXPECT_THROW(Block::decompress(), PackedDataException);
    // After the throw the table keeps its 12 blocks, with values zeroed, block 0's read position
    // at 0 and no packed bytes.
    EXPECT_EQ(Block::size(), 12);
    EXPECT_TRUE(std::all_of(Block::m_swLV.begin(), Block::m_swLV.end(), [](int16_t v) { return v == 0; }));
    EXPECT_TRUE(std::all_of(Block::m_sw.begin(), Block::m_sw.end(), [](int16_t v) { return v == 0; }));
    EXPECT_EQ(Block::getDestinationIdxH(0), 0);
    EXPECT_TRUE(Block::m_sbC.empty());
}

}  // namespace
}  // namespace tetsuro
