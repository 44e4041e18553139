// The indexes against the literal scans they replace, on random layouts
// built and torn down through the rail core's own operations.
#include "rail/rail_put_list.h"
#include "rail/rail_scan.h"
#include "rail_fixture.h"

#include <algorithm>

namespace tetsuro::test {
namespace {

// Recording hooks whose view rectangle a test can move; at first it covers 0..25600 on both axes.
struct ViewHooks : RecordingHooks {
    RailViewRect rect{0, 0, 25600, 25600};
    RailViewRect viewRect() override { return rect; }
};

class IndexTest : public RailTest {
protected:
    void SetUp() override {
        RailTest::SetUp();
        // With these hooks in place, the drawing list follows the rectangle set in view.rect.
        setRailHooks(&view);
    }

    // A point on a coarse grid (steps of 100, or 128 to meet the borders of
    // the index cells), now and then anywhere.
    RailPoint randomPoint(TestRandom& rnd) {
        // One point in four is at height 30, the rest at 0.
        int32_t z = rnd.below(4) == 0 ? 30 : 0;
        // One in five falls anywhere in 0..3199; the rest lie on a grid of 26 steps, reaching 2500
        // with steps of 100 or 3200 with steps of 128.
        if (rnd.below(5) == 0) return {z, int32_t(rnd.below(3200)), int32_t(rnd.below(3200))};
        const int32_t step = rnd.below(2) == 0 ? 100 : 128;
        return {z, step * int32_t(rnd.below(26)), step * int32_t(rnd.below(26))};
    }

    // One random edit through the game's operations.
    void randomEdit(TestRandom& rnd) {
        // what is 0..9: below 6 lays a piece, 6 and 7 remove one, 8 sets a signal and 9 erases
        // one; with no pieces there is always a lay.
        const int64_t what = rnd.below(10);
        if (what < 6 || Rail::count() == 0) {
            RailPoint f = randomPoint(rnd);
            RailPoint t = randomPoint(rnd);
            // Half the time the far end is moved by -300..300 on each axis from the start, at the
            // same height; with both offsets 0 the two ends are the same point.
            if (rnd.below(2) == 0) t = {f.z, f.y + int32_t(100 * (rnd.below(7) - 3)), f.x + int32_t(100 * (rnd.below(7) - 3))};
            const int spd = rnd.below(3) == 0 ? 9 : 21;
            RailCommands::layPiece(int(rnd.below(2)), spd, f, t);
            return;
        }
        // A random slot that may be free; free slots make no edit.
        int32_t n = int32_t(rnd.below(Rail::size()));
        if (!Rail::isValid(n)) return;
        // The sums are taken in 64 bits, so adding two large coordinates cannot overflow.
        RailPoint mid{0, int32_t((int64_t{Rail::m_iFY[n]} + Rail::m_iTY[n]) / 2),
                      int32_t((int64_t{Rail::m_iFX[n]} + Rail::m_iTX[n]) / 2)};
        mid.z = Rail::getZ(n, mid.y, mid.x);
        if (what < 8) {
            Heisoku::removeRail(n);
        } else if (what < 9) {
            RailCommands::setSignal(mid.z, mid.y, mid.x);
        } else {
            RailPoint e = Rail::startPoint(n);
            RailCommands::eraseSignal(e.z, e.y, e.x);
        }
    }

    // Points worth asking about: piece ends, points inside pieces, and
    // random ones.
    RailPoint queryPoint(TestRandom& rnd) {
        // max keeps the bound at least 1 when there are no pieces yet.
        int32_t n = int32_t(rnd.below(std::max(1, Rail::size())));
        if (Rail::isValid(n) && rnd.below(3) != 0) {
            // For a valid piece, two times in three: half of these give an end of the piece,
            // either direction; the others a point k/4 of the way along, k = 0..4, so from y 1000
            // to 2000 k = 1 gives 1250.
            if (rnd.below(2) == 0) return Rail::startPoint(RailRef::make(n, rnd.below(2) == 0));
            int64_t k = rnd.below(5);
            int32_t y = int32_t(Rail::m_iFY[n] + (int64_t{Rail::m_iTY[n]} - Rail::m_iFY[n]) * k / 4);
            int32_t x = int32_t(Rail::m_iFX[n] + (int64_t{Rail::m_iTX[n]} - Rail::m_iFX[n]) * k / 4);
            return {Rail::getZ(n, y, x), y, x};
        }
        return randomPoint(rnd);
    }

    void compareSearches(TestRandom& rnd) {
        // Each query compares an indexed search with the Rail::Scan search of the same name, and
        // the first difference stops the helper.
        for (int q = 0; q < 12; ++q) {
            RailPoint p = queryPoint(rnd);
            ASSERT_EQ(Rail::getAll_RZYX(p.z, p.y, p.x), Rail::Scan::getAll_RZYX(p.z, p.y, p.x));
            ASSERT_EQ(Rail::getAll_RYX(p.y, p.x), Rail::Scan::getAll_RYX(p.y, p.x));
            ASSERT_EQ(Rail::getAll_StartEnd(p.z, p.y, p.x), Rail::Scan::getAll_StartEnd(p.z, p.y, p.x));
            ASSERT_EQ(Rail::getAll_StartEnd(p.y, p.x), Rail::Scan::getAll_StartEnd(p.y, p.x));
            ASSERT_EQ(Rail::searchRailEnd(p.z, p.y, p.x), Rail::Scan::searchRailEnd(p.z, p.y, p.x));
            for (int be = 0; be < 2; ++be) {
                ASSERT_EQ(Rail::getAllR(p.y, p.x, be), Rail::Scan::getAllR(p.y, p.x, be));
            }
            RailPoint o = queryPoint(rnd);
            ASSERT_EQ(Rail::getAll_Cross(p.y, p.x, o.y, o.x, 0, 20), Rail::Scan::getAll_Cross(p.y, p.x, o.y, o.x, 0, 20));
            for (bool point : {false, true}) {
                ASSERT_EQ(Rail::getAll_Cross(p.y, p.x, o.y, o.x, point), Rail::Scan::getAll_Cross(p.y, p.x, o.y, o.x, point));
            }
            ASSERT_EQ(Rail::getAll_CrossZYX(p.z, p.y, p.x, p.z, o.y, o.x),
                      Rail::Scan::getAll_CrossZYX(p.z, p.y, p.x, p.z, o.y, o.x));
            ASSERT_EQ(Rail::getAll_Region(p.y, p.x, o.y, o.x, -10, 40), Rail::Scan::getAll_Region(p.y, p.x, o.y, o.x, -10, 40));
            ASSERT_EQ(Rail::getAllR(p.y, p.x, o.y, o.x, 1), Rail::Scan::getAllR(p.y, p.x, o.y, o.x, 1));
            // Mesh coordinates are the point's coordinates divided by 100.
            const int64_t my = p.y / 100, mx = p.x / 100;
            ASSERT_EQ(Rail::getAllM(my, mx, 0, 15), Rail::Scan::getAllM(my, mx, 0, 15));
            ASSERT_EQ(Rail::getAllM(my, mx, 0), Rail::Scan::getAllM(my, mx, 0));
        }
        // The drawing list, after an edit and after the view moved.
        ASSERT_EQ(Rail::getPutList(), Rail::buildPutList(true));
        RailPoint a = randomPoint(rnd), b = randomPoint(rnd);
        view.rect = {a.y, a.x, b.y, b.x};
        Rail::renewPutList();
        ASSERT_EQ(Rail::getPutList(), Rail::buildPutList(true));
        // Section end references from one pass over the pieces.
        ASSERT_EQ(Heisoku::buildRI(), Heisoku::buildRILiteral());
        // Routing through the point -> switch hash.
        for (int q = 0; q < 8 && Rail::size() > 0; ++q) {
            // Expected connection: -1 when nothing connects, c[0] when there is one choice;
            // otherwise c[0] if a valid switch at the end point is straight, else c[1]. When
            // several switches match, the last one found decides.
            int32_t r = RailRef::make(int32_t(rnd.below(Rail::size())), rnd.below(2) == 0);
            if (!Rail::isValidRef(r)) continue;
            auto c = Rail::computeConnect(r);
            RailPoint e = Rail::endPoint(r);
            int32_t sw = -1;
            for (int32_t b2 = 0; b2 < Bunki::size(); ++b2) {
                if (Bunki::isValid(b2) && Bunki::m_z[b2] == e.z && Bunki::m_y[b2] == e.y && Bunki::m_x[b2] == e.x) sw = b2;
            }
            int32_t want = c[0] < 0 ? -1 : (c[1] < 0 ? c[0] : (sw >= 0 && Bunki::isStraight(sw) ? c[0] : c[1]));
            ASSERT_EQ(Bunki::getRailConnect(r), want);
        }
    }

    ViewHooks view;
};

// Twelve seeds, each of 120 edits from an empty core, with searches and invariants checked after
// every tenth edit.
TEST_F(IndexTest, SearchesEqualTheLiteralScans) {
    for (uint64_t seed = 1; seed <= 12; ++seed) {
        RailCore::reset();
        view.rect = {0, 0, 25600, 25600};
        TestRandom rnd(seed);
        for (int step = 0; step < 120; ++step) {
            randomEdit(rnd);
            if (step % 10 == 9) {
                compareSearches(rnd);
                // A failed ASSERT inside compareSearches leaves only that helper, so the test
                // stops here.
                if (HasFatalFailure()) return;
                auto problems = checkRailInvariants(checks);
                ASSERT_TRUE(problems.empty()) << "seed " << seed << " step " << step << "\n" << joinLines(problems);
            }
        }
        // More than ten pieces must be left, so the edits have built something to search.
        EXPECT_GT(Rail::count(), 10) << "seed " << seed;
    }
}

// The range selection rasterises each candidate piece; the literal asks
// every mesh of the rectangle in turn. Same pieces, same order.
TEST_F(IndexTest, RangeSelectionEqualsTheMeshByMeshScan) {
    // Seeds 101..106 build 150 edits each; rectangles start in meshes 0..35 and reach up to 11
    // meshes further.
    for (uint64_t seed = 1; seed <= 6; ++seed) {
        RailCore::reset();
        view.rect = {0, 0, 25600, 25600};
        TestRandom rnd(seed + 100);
        for (int step = 0; step < 150; ++step) randomEdit(rnd);
        int selected = 0;
        for (int k = 0; k < 40; ++k) {
            const int64_t my0 = rnd.below(36), mx0 = rnd.below(36);
            const int64_t my1 = my0 + rnd.below(12), mx1 = mx0 + rnd.below(12);
            for (int be = 0; be <= 1; ++be) {
                std::vector<int32_t> literal;
                // The literal result is mesh by mesh, row by row, keeping each piece where it is
                // first seen.
                for (int64_t my = my0; my <= my1; ++my)
                    for (int64_t mx = mx0; mx <= mx1; ++mx)
                        for (int32_t n : Rail::getAllM(my, mx, be))
                            if (std::find(literal.begin(), literal.end(), n) == literal.end()) literal.push_back(n);
                EXPECT_EQ(Rail::getAllM_Region(my0, mx0, my1, mx1, be), literal)
                    << "seed " << seed << " rect " << my0 << "," << mx0 << ".." << my1 << "," << mx1 << " be " << be;
                selected += int(literal.size());
            }
        }
        // More than 40 listings over all rectangles shows they hit pieces.
        EXPECT_GT(selected, 40) << "seed " << seed;
    }
}

// A wide rectangle gathers a long list (a piece once per cell it crosses):
// the ascending, unique list all the same, every piece listed in a cell of
// the rectangle, and over the whole map every piece.
TEST_F(IndexTest, WideRectanglesListEachPieceOnceInOrder) {
    // 1200 pieces with random ends over the whole map.
    TestRandom rnd(77);
    for (int k = 0; k < 1200; ++k) {
        const RailPoint f{0, int32_t(rnd.below(25600)), int32_t(rnd.below(25600))};
        const RailPoint t{0, int32_t(rnd.below(25600)), int32_t(rnd.below(25600))};
        RailCommands::layPiece(0, 9, f, t);
    }
    const RailIndex& ix = Rail::index();
    std::vector<int32_t> all;
    for (int32_t n = 0; n < Rail::size(); ++n)
        if (Rail::isValid(n)) all.push_back(n);
    ASSERT_GT(all.size(), 600u);
    // The whole map's rectangle lists every valid piece in ascending order.
    EXPECT_EQ(ix.piecesInRect(0, 0, 25600, 25600, 1), all);
    for (int k = 0; k < 20; ++k) {
        const int64_t fy = rnd.below(25600), fx = rnd.below(25600), ty = rnd.below(25600), tx = rnd.below(25600);
        std::vector<int32_t> listed;
        const int64_t K = RailIndex::kCell;
        // The expected list takes each cell from one below to one above the rectangle's cell
        // range, then sorts it and keeps each piece once.
        for (int64_t cy = std::min(fy, ty) / K - 1; cy <= std::max(fy, ty) / K + 1; ++cy)
            for (int64_t cx = std::min(fx, tx) / K - 1; cx <= std::max(fx, tx) / K + 1; ++cx)
                for (int32_t n : ix.cell(cy, cx)) listed.push_back(n);
        std::sort(listed.begin(), listed.end());
        listed.erase(std::unique(listed.begin(), listed.end()), listed.end());
        EXPECT_EQ(ix.piecesInRect(fy, fx, ty, tx, 1), listed) << k;
    }
}

TEST_F(IndexTest, SearchOrders) {
    // Pieces 0, 1 and 2 in laying order; three of their ends meet at (1000, 1000).
    lay(21, 1000, 0, 1000, 1000);
    lay(9, 1000, 1000, 1000, 2000);
    lay(21, 0, 1000, 1000, 1000);
    // Three ends meet at (1000, 1000): leaving ascending, arriving descending.
    EXPECT_EQ(Rail::getAll_StartEnd(0, 1000, 1000), (std::vector<int32_t>{rev(0), 1, rev(2)}));
    EXPECT_EQ(Rail::searchRailEnd(0, 1000, 1000), (std::vector<int32_t>{2, rev(1), 0}));
    EXPECT_EQ(Rail::getAll_RZYX(0, 1000, 1000), (std::vector<int32_t>{2, 1, 0}));
    // At a point where three ends meet there is no single next piece (-1); an end where nothing
    // meets, or an invalid reference, gives -2.
    EXPECT_EQ(Rail::searchNext(0), -1);        // a junction
    EXPECT_EQ(Rail::searchNext(rev(0)), -2);   // a dead end
    EXPECT_EQ(Rail::searchNext(-1), -2);
    EXPECT_TRUE(Rail::getAll_StartEnd(0, 1000, 500).empty());
    // The span 100..900 at y 1000 lies on piece 0; reaching 1100 passes its end, and nothing is
    // found.
    EXPECT_EQ(Rail::searchIndex(0, 1000, 100, 0, 1000, 900), 0);
    EXPECT_EQ(Rail::searchIndex(0, 1000, 100, 0, 1000, 1100), -1);
    auto dirs = Rail::getAllDVYX(0, 1000, 500);
    EXPECT_EQ(dirs, (std::vector<int64_t>{0, 1, 0, -1}));
}

}  // namespace
}  // namespace tetsuro::test
