// The 2D map's colour tables and the overlay texts.
#include <gtest/gtest.h>

#include <climits>

#include "view2d/map_colors.h"
#include "view2d/map_renderer.h"
#include "view2d/map_texts.h"

namespace tetsuro::view2d {
namespace {

TEST(MapColours, LandTypes) {
    struct Case {
        int type;
        bool grid, under;
        int colour;
    };
    const Case cases[] = {
        {0, false, false, 0x000099},  {1, false, false, 0x99FFFF},  {2, false, false, 0xDDCC66},
        {3, false, false, 0xAA9933},  {4, false, false, 0x55BB44},  {6, false, false, 0x449955},
        {9, false, false, 0xAACCCC},  {11, false, false, 0xAAAAAA}, {26, false, false, 0xAAAAAA},
        {27, false, false, 0xFFFFFF}, {28, false, false, 0xBBBBFF}, {39, false, false, 0xBBBBFF - 11 * 0x111100},
        {40, false, false, 0xFFBBBB}, {51, false, false, 0xFFBBBB - 11 * 0x1111},
        // Paddy only where the background fill does not already show it.
        {5, false, false, kNoColour}, {5, true, false, 0x66DD33},   {5, false, true, 0x66DD33},
        // Track land is hidden under an under-drawing.
        {7, false, false, 0xC0B890},  {7, false, true, kNoColour},
        {10, false, false, kNoColour}, {52, false, false, kNoColour}, {-1, false, false, kNoColour},
        {60, false, false, kNoColour},
    };
    for (const Case& c : cases)
        EXPECT_EQ(landColour(c.type, c.grid, c.under), c.colour) << "type " << c.type << " grid " << c.grid
                                                                 << " under " << c.under;
}

TEST(MapColours, PlatformLandFollowsTheStationsCrowding) {
    EXPECT_EQ(landColour(8, false, false), kNoColour);  // no station registered
    EXPECT_EQ(landColour(8, false, false, true, 0), 0xCCCCCC);
    EXPECT_EQ(landColour(8, false, false, true, 100), 0xCCCCCC);
    EXPECT_EQ(landColour(8, false, false, true, -1), 0xFFFD7F);
    // Every value the game produces keeps its shading.
    EXPECT_EQ(crowdedColour(-510), 0xFFFF80 - 513 * 510);
    // A saved value far below never turns into "none" or flag bits.
    for (int64_t v : {int64_t(-32703), int64_t(-40000), int64_t(INT32_MIN)}) {
        EXPECT_GE(crowdedColour(v), 0) << v;
        EXPECT_LE(crowdedColour(v), 0xFFFFFF) << v;
        EXPECT_EQ(crowdedColour(v), crowdedColour(-32703)) << v;
    }
}

TEST(MapColours, SpeedSignalAndLoad) {
    const std::pair<int, int> speeds[] = {{3, 0x3333FF},  {9, 0x33BB55},  {12, 0x33FF00},
                                          {21, 0x557755}, {40, 0x77BB00}, {100, 0xFF7700}};
    for (auto [k, c] : speeds) EXPECT_EQ(speedColour(k), c) << "class " << k;
    EXPECT_EQ(signalColour(0), 0xFF0000);
    EXPECT_EQ(signalColour(1), 0xFFFF00);
    EXPECT_EQ(signalColour(5), 0x00FF00);
    for (int corrupt : {2, 7, -3, 127}) EXPECT_EQ(signalColour(corrupt), 0xFF0000) << corrupt;
    // Blue to white, white to yellow, yellow to red; a load past 255 a car
    // (a save may hold one) stays red instead of going negative.
    EXPECT_EQ(loadColour(0), 0x0000FF);
    EXPECT_EQ(loadColour(63), 0xFCFCFF);
    EXPECT_EQ(loadColour(64), 0xFFFFFF);
    EXPECT_EQ(loadColour(127), 0xFFFF03);
    EXPECT_EQ(loadColour(128), 0xFFFE00);
    EXPECT_EQ(loadColour(255), 0xFF0000);
    EXPECT_EQ(loadColour(1000), 0xFF0000);
    EXPECT_EQ(loadColour(-5), 0x0000FF);
}

TEST(MapTexts, CoordinateReadoutDistanceAndHeight) {
    EXPECT_EQ(coordinateText(1234, 567, -5, 5), "[123.4,56.7,-0.5]");
    EXPECT_EQ(coordinateText(1234, 567, -5, 10), "[123,56,-0.5]");
    EXPECT_EQ(coordinateText(1234, 567, -15, 50), "[123,56,-1.5]");
    EXPECT_EQ(coordinateText(-12, 0, 25, 1), "[-1.2,0.0,2.5]");
    EXPECT_EQ(distanceText(30, 40), "5.0 ");
    EXPECT_EQ(distanceText(0, 7), "0.7 ");
    EXPECT_EQ(heightText(15), "+1.5");
    EXPECT_EQ(heightText(-5), "-0.5");
    EXPECT_EQ(heightText(0), " 0.0");
}

TEST(MapTexts, ReadoutRowAndWindows) {
    // 16-pixel font: 18 fit across 288 pixels, not across 287.
    struct Case {
        int width, fundPanel, y;
    };
    for (const Case c : {Case{854, 3, 480 - 16}, Case{287, 0, 480 - 16}, Case{287, 2, 480 - 16 * 32 / 6},
                         Case{287, 4, 480 - 16 * 19 / 6}, Case{287, 7, 480 - 16 * 45 / 6}, Case{288, 2, 480 - 16}})
        EXPECT_EQ(getCoordinateY(getMapHeight(480), c.width, 16, c.fundPanel), c.y) << c.width << " " << c.fundPanel;

    CoordinateReadout r{1234, 567, 25, 10, std::nullopt, 0};
    CoordinateWindows w = layoutCoordinateR(r, 854, 16, 400);
    EXPECT_EQ(w.text, "[123,56,2.5]");
    EXPECT_EQ(w.left, 854 - 16 * 12 / 2);
    EXPECT_EQ(w.top, 400);
    EXPECT_EQ(w.height, "");
    // With a first point 5 m away the distance goes in front, and the
    // height above the ground (-1.2 truncated down to -2) shows one line up.
    r.first = std::array<int64_t, 2>{567 + 30, 1234 + 40};
    r.groundZ = -1.2;
    w = layoutCoordinateR(r, 854, 16, 400);
    EXPECT_EQ(w.text, "5.0 [123,56,2.5]");
    EXPECT_EQ(w.left, 854 - 16 * 16 / 2);
    EXPECT_EQ(w.height, "+2.7");
    EXPECT_EQ(w.heightLeft, 854 - 5 * 16 / 2);
    EXPECT_EQ(w.heightTop, 400 - 16);
    // Too narrow for the distance: the readout alone.
    EXPECT_EQ(layoutCoordinateR(r, 100, 16, 400).text, "[123,56,2.5]");
}

TEST(MapTexts, TrackTypeWindow) {
    struct Case {
        int cls;
        const char* price;
        const char* speed;
    };
    for (const Case& c : {Case{3, "\\9", " 15"}, Case{24, "\\576", "120"}, Case{100, "\\10,000", "500"}}) {
        const RailTypeLines l = railTypeLines(c.cls);
        EXPECT_EQ(l.price, J_String(c.price)) << c.cls;
        EXPECT_EQ(l.speed, J_String(c.speed)) << c.cls;
    }
}

}  // namespace
}  // namespace tetsuro::view2d
