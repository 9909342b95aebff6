// Click-zone hit tests, the seeded random source and the geometry helpers.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/world/vrk_click_zones.h"
#include "engine/world/vrk_geometry.h"
#include "engine/world/vrk_rand.h"

namespace {

// Zones live in one table shared by the whole process, so the fixture empties it before and after
// each test. A test writes entries with ClickZone_Define and then asks ClickZone_HitTest which
// index wins at a point; 0 means no hit. The random tests restart the shared generator from a
// fixed seed and check its numbers and the ranges of the helpers built on it. The geometry helpers
// are checked by plain values, with no setup.
class ClickZones : public ::testing::Test {
protected:
    void SetUp() override { ClickZone_ResetAll(); }
    void TearDown() override { ClickZone_ResetAll(); }
};

TEST_F(ClickZones, HighestPriorityWinsThenLowestIndexEdgesIncluded) {
    ASSERT_TRUE(ClickZone_Define(3, 10, 10, 20, 20, 3, 1));  // 10..30 both ways
    ASSERT_TRUE(ClickZone_Define(7, 20, 20, 20, 20, 5, 1));  // 20..40
    ASSERT_TRUE(ClickZone_Define(9, 20, 20, 20, 20, 5, 1));  // same priority, higher index
    struct Case {
        int x, y, zone;
    };
    const Case cases[] = {
        {25, 25, 7},               // overlap: priority 5 beats 3; 7 beats 9 by index
        {15, 15, 3}, {30, 30, 7},  // right and bottom edges of zone 3 still inside, but 7 wins
        {10, 10, 3},               // top-left corner
        {40, 40, 7},               // bottom-right corner of 7 and 9
        {41, 40, 0},               // one pixel beyond
        {9, 15, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(ClickZone_HitTest(c.x, c.y, 0), c.zone) << c.x << "," << c.y;

    // Zones 7, 9 and 3 all cover (25, 25). Taking away the winner each time uncovers the next one
    // in order.
    ClickZone_Disable(7);
    EXPECT_EQ(ClickZone_HitTest(25, 25, 0), 9);
    ClickZone_Disable(9);
    EXPECT_EQ(ClickZone_HitTest(25, 25, 0), 3);
    EXPECT_EQ(ClickZone_HitTest(30, 30, 0), 3);  // the edge of zone 3 itself
}

TEST_F(ClickZones, ButtonDisabledFlagAndLowPriorityNeverWin) {
    ClickZone_Define(4, 0, 0, 50, 50, 1, 1);
    ClickZone_SetButton(4, 2);  // right button only
    EXPECT_EQ(ClickZone_HitTest(5, 5, 0), 0);
    EXPECT_EQ(ClickZone_HitTest(5, 5, 2), 4);
    EXPECT_EQ(ClickZone_HitTestAnyButton(5, 5), 4);

    ClickZone_Define(4, 0, 0, 50, 50, 1, 1);  // a new definition resets the button to left
    EXPECT_EQ(ClickZone_HitTest(5, 5, 0), 4);

    ClickZone_Define(5, 0, 0, 50, 50, 9, 2);  // enabled must be exactly 1
    EXPECT_EQ(ClickZone_HitTest(5, 5, 0), 4);
    // IsEnabled and the hit test differ on this value. Zone 5 counts as enabled with 2, yet
    // despite its priority of 9 it loses to zone 4 with priority 1.
    EXPECT_TRUE(ClickZone_IsEnabled(5));

    ClickZone_Define(6, 0, 0, 50, 50, -9999, 1);
    // Zone 4 has to go first, as it would win anyway and hide what zone 6 does.
    ClickZone_Disable(4);
    EXPECT_EQ(ClickZone_HitTest(5, 5, 0), 0);  // priority -9999 never beats the start value
}

TEST_F(ClickZones, IndicesOutsideTheTableAreRefused) {
    // 110 is the highest index the table accepts.
    ClickZone_Define(110, 1, 2, 3, 4, 5, 1);
    EXPECT_FALSE(ClickZone_Define(111, 0, 0, 9, 9, 1, 1));
    EXPECT_FALSE(ClickZone_Define(-1, 0, 0, 9, 9, 1, 1));
    EXPECT_FALSE(ClickZone_SetButton(111, 2));
    EXPECT_FALSE(ClickZone_Enable(111));
    EXPECT_FALSE(ClickZone_Disable(-5));
    EXPECT_FALSE(ClickZone_IsEnabled(111));
    ClickZone z;
    ClickZone_Get(&z, 111);
    // The fields are joined bit by bit, so the result is 0 only if each of them is 0. A refused
    // index thus clears the caller's struct.
    EXPECT_EQ(z.iButton | z.iX | z.iY | z.iWidth | z.iHeight | z.iPriority | z.bEnabled, 0);
    ClickZone_Get(&z, 110);
    EXPECT_EQ(z.iX, 1);
    EXPECT_EQ(z.iHeight, 4);
    EXPECT_EQ(z.bEnabled, 1);
    EXPECT_EQ(ClickZone_HitTest(2, 3, 0), 110);
}

// The sequence of a seed is fixed (SplitMix64: seed 0 starts with the
// generator's published outputs, shifted to 31 bits).
TEST(VRKRand, FixedSeedGivesFixedSequence) {
    VRK_SeedRand(0);
    EXPECT_EQ(VRK_Rand(), 0x7110541C);
    EXPECT_EQ(VRK_Rand(), 0x373C4F35);
    EXPECT_EQ(VRK_Rand(), 0x03622E8C);
    VRK_SeedRand(1234);
    // Braces evaluate their entries from left to right, so the five draws land in the list in
    // sequence.
    const std::vector<int> first = {VRK_Rand(), VRK_Rand(), VRK_Rand(), VRK_Rand(), VRK_Rand()};
    EXPECT_EQ(first, (std::vector<int>{1569094413, 1273221275, 434077042, 657531129, 1552511487}));
    VRK_SeedRand(1234);
    EXPECT_EQ(VRK_Rand(), 1569094413);  // reseeding restarts
    VRK_SeedRand(1235);
    EXPECT_NE(VRK_Rand(), 1569094413);
}

TEST(VRKRand, HelpersStayInTheirRanges) {
    VRK_SeedRand(99);
    std::set<int> below;
    for (int i = 0; i < 2000; ++i) {
        const float u = Random_UnitFraction();
        ASSERT_GE(u, 0.0f);
        ASSERT_LE(u, 1.0f);
        const float s = Random_Symmetric(4.0f);
        ASSERT_GE(s, -4.0f);
        ASSERT_LE(s, 4.0f);
        const int b = Random_Below(5);
        ASSERT_GE(b, 0);
        ASSERT_LT(b, 5);
        below.insert(b);
        ASSERT_GE(VRK_Rand(), 0);
    }
    // All five values from 0 to 4 must have come up, which a range check alone would not show.
    EXPECT_EQ(below.size(), 5u);
    // A bound of 0 or less gives 0.
    EXPECT_EQ(Random_Below(0), 0);
    EXPECT_EQ(VRK_RandBelow(-3), 0);
}

TEST(Geometry, OffsetsDirectionsDistancesAndFalloff) {
    struct Angle {
        float degrees;
        int dx, dy;
    };
    for (const Angle& a :
         {Angle{90, 1, 0}, Angle{45, 0, 0}, Angle{0, 0, 1}, Angle{180, 0, -1}, Angle{270, -1, 0}, Angle{-90, -1, 0}}) {
        // The start value of 7 shows that a result of 0 was really written.
        int dx = 7, dy = 7;
        // Angle 0 points along +y and 90 along +x. At 45 degrees neither axis gets a step, and -90
        // equals 270.
        EXPECT_TRUE(Geometry_AngleToOffset(a.degrees, &dx, &dy));
        EXPECT_EQ(dx, a.dx) << a.degrees;
        EXPECT_EQ(dy, a.dy) << a.degrees;
    }
    // Directions count differently from angles: direction 0 is a step along -y, while angle 0 goes
    // along +y.
    const int steps[4][2] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
    for (int d = 0; d < 4; ++d) {
        int dx = 9, dy = 9;
        EXPECT_TRUE(Geometry_OffsetFromDirection(d, &dx, &dy));
        EXPECT_EQ(dx, steps[d][0]);
        EXPECT_EQ(dy, steps[d][1]);
        EXPECT_EQ(Geometry_DirectionFromOffset(dx, dy), d);
    }
    int dx = 9, dy = 9;
    EXPECT_FALSE(Geometry_OffsetFromDirection(4, &dx, &dy));
    EXPECT_FALSE(Geometry_OffsetFromDirection(-1, &dx, &dy));
    // A refused direction leaves the outputs as they were.
    EXPECT_EQ(dx, 9);
    // A diagonal or empty offset gives 0, which is also a real direction, so the caller cannot
    // tell them apart.
    EXPECT_EQ(Geometry_DirectionFromOffset(1, 1), 0);
    EXPECT_EQ(Geometry_DirectionFromOffset(0, 0), 0);
    EXPECT_EQ(Geometry_LightFalloff(0), 255);
    EXPECT_EQ(Geometry_LightFalloff(5), 93);
    EXPECT_FLOAT_EQ(Geometry_Distance(1, 1, 4, 5), 5.0f);
    const float a[2] = {0, 0}, b[2] = {3, 4};
    EXPECT_FLOAT_EQ(Geometry_PointDistance(a, b), 5.0f);
}

}  // namespace
