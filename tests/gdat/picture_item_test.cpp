// The picture item base: palettes and palette sets, settings, validity.
#include "gdat/image_item.h"

#include <gtest/gtest.h>

#include "gdat/img3_codec.h"
#include "picture_fixtures.h"

namespace {

TEST(GDATImagePalette, SetsReplaceEntriesNineAndTen) {
    struct Case {
        int set;
        int e9[3], e10[3];
    } cases[] = {
        {0, {15, 10, 0}, {13, 8, 6}},  {1, {0, 0, 10}, {0, 0, 8}},  {2, {10, 0, 10}, {8, 0, 8}},
        {3, {12, 10, 0}, {0, 6, 0}},   {4, {12, 10, 0}, {8, 6, 0}}, {5, {6, 4, 0}, {8, 6, 0}},
        {6, {14, 10, 0}, {14, 8, 0}},  {7, {8, 0, 0}, {6, 0, 0}},   {8, {15, 10, 0}, {13, 8, 6}},
        {-1, {15, 10, 0}, {13, 8, 6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.set);
        IMG3 item;
        // The set has to be chosen before BuildPalette fills the table. Sets 8 and -1 give the
        // same entries 9 and 10 as set 0, and entries 0, 4 and 15 are checked to stay the same
        // throughout.
        item.SetPaletteSet(c.set);
        item.BuildPalette();
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(item.palette[9][k], c.e9[k]);
            EXPECT_EQ(item.palette[10][k], c.e10[k]);
        }
        EXPECT_EQ(item.palette[0][0], 0);
        EXPECT_EQ(item.palette[4][1], 13);
        EXPECT_EQ(item.palette[15][2], 15);
    }
    // Default entries 9 and 10 drawn in 8 bits.
    EXPECT_EQ(Channel4To8(15), 255u);
    EXPECT_EQ(Channel4To8(10), 170u);
    EXPECT_EQ(Channel4To8(13), 221u);
}

TEST(GDATImageSettings, ValidityAndBackground) {
    IMG3 item;
    EXPECT_FALSE(item.IsValid());  // undecoded
    ASSERT_TRUE(item.AllocatePixels(639, 1));
    EXPECT_TRUE(item.IsValid());
    // One more pixel of width makes the item invalid, though the allocation itself succeeds.
    ASSERT_TRUE(item.AllocatePixels(640, 1));
    EXPECT_FALSE(item.IsValid());
    EXPECT_EQ(item.background[0], 255);
    EXPECT_EQ(item.background[1], 0);
    EXPECT_EQ(item.background[2], 255);
    EXPECT_EQ(item.exportScale, 1);
    // A component above 255 is held at 255 and not cut to its low byte, which would turn 300 into
    // 44. The call also turns hasBackground on.
    item.SetBackgroundColor(300, 12, 255);
    EXPECT_EQ(item.hasBackground, 1);
    EXPECT_EQ(item.background[0], 255);
    EXPECT_EQ(item.background[1], 12);
    EXPECT_EQ(item.background[2], 255);
    GDATImage base;
    EXPECT_FALSE(base.Decode());
    EXPECT_FALSE(base.Encode());
    EXPECT_FALSE(base.Export("x"));
    EXPECT_FALSE(base.FromImage(nullptr));
}

}  // namespace
