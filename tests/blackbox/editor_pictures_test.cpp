// The generated editor pictures of the built runtime folder: the spot and
// arrow bitmaps the map view cuts, and one tileset strip for every set the
// quick load asks for, checked as files from the BMP layout.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/dungeon/bmp24.h"
#include "support/test_support.h"

using bmpfix::Rgb;

namespace {

bmpfix::File Load(const std::string& rel) {
    std::ifstream in(qdltest::RuntimeDir() + "/" + rel, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    bmpfix::File f = bmpfix::Parse(bytes);
    if (bytes.empty()) f.problem = "missing";
    return f;
}

int Grey(Rgb c) { return (c.r + c.g + c.b) / 3; }

}  // namespace

TEST(EditorPictures, SpotAndArrowHoldPictureAndMaskSideBySide) {
    const bmpfix::File spot = Load("qdl/images/spot.bmp");
    ASSERT_TRUE(spot.ok) << spot.problem;
    EXPECT_EQ(spot.width, 16);
    EXPECT_EQ(spot.height, 8);
    EXPECT_EQ(spot.bits, 24);
    // The mask (right half) is opaque in the middle and clear in the corners.
    EXPECT_EQ(Grey(spot.Pixel(8 + 4, 4)), 255);
    EXPECT_EQ(Grey(spot.Pixel(8, 0)), 0);
    EXPECT_EQ(Grey(spot.Pixel(15, 7)), 0);
    EXPECT_GT(Grey(spot.Pixel(3, 3)), 128);  // a light spot that takes its tint

    const bmpfix::File arrow = Load("qdl/images/arrow.bmp");
    ASSERT_TRUE(arrow.ok) << arrow.problem;
    EXPECT_EQ(arrow.width, 32);
    EXPECT_EQ(arrow.height, 16);
    // An upward arrow: the head is wider than the shaft, the corners clear.
    int head = 0, shaft = 0;
    for (int x = 0; x < 16; x++) {
        head += Grey(arrow.Pixel(16 + x, 7)) > 0;
        shaft += Grey(arrow.Pixel(16 + x, 12)) > 0;
    }
    EXPECT_GT(head, shaft);
    EXPECT_GT(shaft, 0);
    EXPECT_EQ(Grey(arrow.Pixel(16, 0)), 0);
    EXPECT_EQ(Grey(arrow.Pixel(31, 15)), 0);
    EXPECT_EQ(Grey(arrow.Pixel(8, 10)), 255);
}

TEST(EditorPictures, OneStripPerTileset) {
    const std::vector<std::pair<const char*, std::vector<const char*>>> sets = {
        {"master", {"stone"}},
        {"skullkeep", {"void", "thicket", "cave", "stone", "stone.roof", "thicket.fog"}},
        {"beholder", {"brick", "blue", "green", "drow", "xanatha"}},
        {"lore",
         {"keep", "forest1", "cave1", "manor", "swamp", "urbish", "mine1", "tower1", "yvel1", "catwalk", "ruin",
          "cimmeria"}},
        {"grimrock", {"prison", "dungeon", "temple"}},
    };
    for (const auto& [folder, names] : sets)
        for (const char* name : names) {
            const std::string rel = std::string("packages/") + folder + "/" + name + ".tileset.bmp";
            const bmpfix::File f = Load(rel);
            ASSERT_TRUE(f.ok) << rel << ": " << f.problem;
            EXPECT_EQ(f.width, 256) << rel;
            EXPECT_EQ(f.height, 16) << rel;
            // Wall (tile 0) darker than floor (tile 1); the teleporter is blue.
            EXPECT_LT(Grey(f.Pixel(5, 5)), Grey(f.Pixel(16 + 5, 5))) << rel;
            const Rgb teleporter = f.Pixel(5 * 16 + 8, 8);
            EXPECT_GT(teleporter.b, teleporter.r) << rel;
        }
}
