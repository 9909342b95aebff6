// The tileset collection, and the map and world images written
// as BMP files and checked field by field from the file layout.
#include "mapview/map_images.h"
#include "mapview/tileset_collection.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/gimage.h"
#include "core/zfile.h"
#include "core/zmem.h"
#include "dungeon/dungeon.h"
#include "support/dungeon/bmp24.h"
#include "support/dungeon/loaded_fixture.h"
#include "support/test_support.h"

using bmpfix::Rgb;

namespace {

// Red climbs and green falls by 10 per tile, so a cut that is off by one tile shows at once. Tile
// 5 is {50, 200, 105} and tile 15 is {150, 100, 115}; the channels stay within a byte for the 16
// tiles of a strip.
Rgb TileColour(int i) { return {10 * i, 250 - 10 * i, 100 + i}; }

// A strip whose tile i is TileColour(i), with rows below 16 in another
// colour so that a cut reaching past the top 16 rows would show.
std::vector<uint8_t> Strip(int width, int height = 16) {
    return bmpfix::Build(width, height, [](int x, int y) { return y < 16 ? TileColour(x / 16) : Rgb{77, 77, 77}; });
}

// Write is skipped for an empty vector but Finish still runs, so a stream without bytes is closed
// off like a filled one. The tests load straight after this call; a repeated load from the same
// stream rewinds it first.
void Fill(ZFile& f, const std::vector<uint8_t>& bytes) {
    if (!bytes.empty()) f.Write(bytes.data(), uint32_t(bytes.size()));
    f.Finish();
}

// The square type goes into the top three bits and the attributes into the low four, with bit 4
// left clear: type 5 with attributes 8 gives 0xA8. A type above 7 would lose its high bits in the
// cast.
uint8_t TileByte(int type, int attributes = 0) { return uint8_t((type << 5) | (attributes & 0x0F)); }

// Colours expected from the built-in pictures, which are drawn where no tileset strip is found.
const Rgb kWall{64, 64, 64};
const Rgb kFloor{192, 192, 192};
const Rgb kBlack{0, 0, 0};

// EXPECT is used because ASSERT can't stand in a function that returns a value. A missing file is
// therefore reported and parsing still goes on, which leaves it to the caller to check ok.
bmpfix::File ReadBack(const qdltest::TempDir& dir, const std::string& rel) {
    EXPECT_TRUE(dir.Exists(rel)) << rel;
    return bmpfix::Parse(dir.ReadBytes(rel));
}

// A failed ASSERT leaves this helper only, not the calling test, which carries on with its own
// pixel checks.
void ExpectPictureFile(const bmpfix::File& f, int side) {
    ASSERT_TRUE(f.ok) << f.problem;
    EXPECT_EQ(f.width, side);
    EXPECT_EQ(f.height, side);
    EXPECT_EQ(f.bits, 24);
    EXPECT_EQ(f.planes, 1);
    EXPECT_EQ(f.compression, 0u);
    EXPECT_EQ(f.dataOffset, 54u);
    EXPECT_EQ(f.infoSize, 40u);
    // 54 is the 14-byte file header plus the 40-byte info header. The sum has no row padding
    // because 512 * 3 = 1536 and 4096 * 3 = 12288 both divide by four; a side of 10 would need
    // padding. A side of 512 gives 786486 bytes.
    EXPECT_EQ(f.fileSize, 54u + uint32_t(side) * uint32_t(side) * 3u);
}

}  // namespace

// ------------------------------------------------------------------ TilesetCollection

TEST(TilesetCollection, SlotsStayEmptyUntilLoaded) {
    TilesetCollection p;
    EXPECT_EQ(p.dungeon, nullptr);
    EXPECT_EQ(p.tilesetCount, 0);
    EXPECT_EQ(p.GetTileset(0), nullptr);
    EXPECT_TRUE(p.SetTilesetCount(2));
    EXPECT_EQ(p.tilesetCount, 2);
    EXPECT_EQ(p.GetTileset(0), nullptr);
    EXPECT_EQ(p.GetTileset(1), nullptr);

    ZFile strip;
    Fill(strip, Strip(256));
    // With two slots, 2 is the first number past the end, and 1 << 30 is so large that scaling it
    // by a pointer's size would overflow an int.
    for (int n : {2, 3, -1, 1 << 30}) {
        // Rewound each time so that a refusal comes from the slot number and not from a stream
        // already read to its end.
        strip.Rewind();
        EXPECT_FALSE(p.LoadTileset(&strip, n)) << n;
    }
    EXPECT_EQ(p.GetTileset(0), nullptr);
    EXPECT_EQ(p.GetTileset(-1), nullptr);
    EXPECT_EQ(p.GetTileset(2), nullptr);

    strip.Rewind();
    ASSERT_TRUE(p.LoadTileset(&strip, 0));
    EXPECT_NE(p.GetTileset(0), nullptr);
    EXPECT_EQ(p.GetTileset(1), nullptr);

    // A new count drops what was loaded.
    EXPECT_TRUE(p.SetTilesetCount(1));
    EXPECT_EQ(p.GetTileset(0), nullptr);
    // Slot 1 existed under the old count and is now out of range; null stands for both an empty
    // slot and a number outside the count.
    EXPECT_EQ(p.GetTileset(1), nullptr);
    EXPECT_TRUE(p.SetTilesetCount(0));
    EXPECT_EQ(p.GetTileset(0), nullptr);
}

// The collection is handed a plain pointer and ownership stays with the unique_ptr. A dungeon with
// nothing loaded into it already counts as valid; only null is refused here.
TEST(TilesetCollection, SetDungeonKeepsThePointerAndTellsWhetherItIsValid) {
    TilesetCollection p;
    EXPECT_FALSE(p.SetDungeon(nullptr));
    auto d = std::make_unique<Dungeon>();
    EXPECT_TRUE(p.SetDungeon(d.get()));
    EXPECT_EQ(p.dungeon, d.get());
}

TEST(TilesetCollection, TilesAreCutFromTheTopRowsOfTheStrip) {
    struct Case {
        const char* name;
        int width, height;
        // Width divided by 16, rounded down: 100 / 16 = 6, with four columns left over for tile 6.
        int fullTiles;  // tiles entirely inside the strip
    } cases[] = {
        {"256 x 16", 256, 16, 16},
        {"taller strip", 256, 40, 16},
        {"narrow strip", 100, 16, 6},
    };
    for (const Case& c : cases) {
        TilesetCollection p;
        p.SetTilesetCount(1);
        ZFile f;
        Fill(f, Strip(c.width, c.height));
        ASSERT_TRUE(p.LoadTileset(&f, 0)) << c.name;
        GImage** set = p.GetTileset(0);
        ASSERT_NE(set, nullptr) << c.name;
        // All 16 tiles must exist at full size even when the strip is too narrow to fill them, so
        // drawing code can index the set without knowing the strip's width.
        for (int i = 0; i < 16; i++) {
            ASSERT_NE(set[i], nullptr) << c.name << " tile " << i;
            EXPECT_EQ(set[i]->GetWidth(), 16u) << c.name << " tile " << i;
            EXPECT_EQ(set[i]->GetHeight(), 16u) << c.name << " tile " << i;
            if (i < c.fullTiles) {
                EXPECT_EQ(media::At(*set[i], 0, 0), TileColour(i)) << c.name << " tile " << i;
                // Opposite corners catch a cut shifted in either direction. Row 15 is the last one
                // before the grey rows of the 40-high strip, so a cut one row too low would read
                // 77, 77, 77 here.
                EXPECT_EQ(media::At(*set[i], 15, 15), TileColour(i)) << c.name << " tile " << i;
            }
        }
        if (c.fullTiles == 6) {
            // Tile 6 covers columns 96..111 of a 100-pixel strip: four columns
            // come from the strip, the rest (and all of tile 7) stay white.
            EXPECT_EQ(media::At(*set[6], 3, 8), TileColour(6));
            EXPECT_EQ(media::At(*set[6], 4, 8), Rgb({255, 255, 255}));
            EXPECT_EQ(media::At(*set[7], 0, 0), Rgb({255, 255, 255}));
        }
    }
}

// A load without a usable picture still succeeds and fills the slot with 16 image objects, none of
// them valid. A non-null set is thus no proof of pictures; IsValid has to be asked for the tile
// itself.
TEST(TilesetCollection, StreamWithoutAPictureGivesEmptyTiles) {
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        bool nullStream;
    } cases[] = {
        {"empty stream", {}, false},
        {"not a picture", {'h', 'e', 'l', 'l', 'o', ' ', 't', 'i', 'l', 'e', 's'}, false},
        {"cut header", {'B', 'M', 0x36, 0, 0, 0}, false},
        {"no stream", {}, true},
    };
    for (const Case& c : cases) {
        TilesetCollection p;
        p.SetTilesetCount(3);
        ZFile f;
        Fill(f, c.bytes);
        EXPECT_TRUE(p.LoadTileset(c.nullStream ? nullptr : &f, 2)) << c.name;
        GImage** set = p.GetTileset(2);
        ASSERT_NE(set, nullptr) << c.name;
        for (int i = 0; i < 16; i++) {
            ASSERT_NE(set[i], nullptr) << c.name;
            EXPECT_FALSE(set[i]->IsValid()) << c.name << " tile " << i;
        }
    }
}

TEST(TilesetCollection, ReloadedAndDroppedSlotsGiveTheirMemoryBack) {
    // Read before the inner block opens, so that the collection and the streams are destroyed
    // before the second reading and anything still allocated shows as a difference.
    const int64_t before = ZCurrentAlloc();
    {
        TilesetCollection p;
        p.SetTilesetCount(4);
        // Twelve loads go into four slots, so the last eight each replace a set that is already
        // there and must free it.
        for (int round = 0; round < 3; round++)
            for (int n = 0; n < 4; n++) {
                ZFile f;
                Fill(f, Strip(256));
                p.LoadTileset(&f, n);
            }
        EXPECT_EQ(media::At(*p.GetTileset(3)[15], 2, 2), TileColour(15));
        // Shrinking the count drops four loaded sets at once. The load into slot 1 afterwards
        // leaves one set for the destructor to free.
        p.SetTilesetCount(2);
        ZFile f;
        Fill(f, Strip(256));
        p.LoadTileset(&f, 1);
    }
    EXPECT_EQ(ZCurrentAlloc(), before);
}

// ------------------------------------------------------------------- images

TEST(MapImages, OneMapAsA512PixelPicture) {
    qdltest::TempDir dir;
    auto d = std::make_unique<Dungeon>();
    // The arguments are map number, width, height, level, world x, world y, the square that fills
    // the map, and the graphics set.
    d->SetMapHeader(0, 10, 8, 0, 0, 0, kSquareWall, 0);
    // Tiles are indexed [x][y]. The loops fill columns 1 to 8 and rows 1 to 6, which leaves a wall
    // border one tile thick around the 10 x 8 map.
    for (int x = 1; x < 9; x++)
        for (int y = 1; y < 7; y++) d->maps[0].tiles[x][y] = TileByte(kSquareFloor);
    d->maps[0].tiles[4][3] = TileByte(kSquareTeleporter);
    d->SetMapHeader(1, 4, 4, 1, 0, 0, kSquareFloor, 0);

    const auto log = qdltest::Capture([&] {
        // The name is given without an extension and the picture is read back as .bmp. The output
        // folder doesn't exist yet, so the call has to create it.
        EXPECT_TRUE(DungeonImage_Map(0, d.get(), "output/map_00"));
        EXPECT_TRUE(DungeonImage_Map(1, d.get(), "map_01"));
    });
    EXPECT_NE(log.out.find("Generating image for map 00 ... done\n"), std::string::npos) << log.out;
    EXPECT_NE(log.out.find("Generating image for map 01 ... done\n"), std::string::npos) << log.out;

    const bmpfix::File f = ReadBack(dir, "output/map_00.bmp");
    ExpectPictureFile(f, 512);
    EXPECT_EQ(f.Pixel(8, 8), kWall);
    EXPECT_EQ(f.Pixel(16 + 8, 16 + 8), kFloor);
    // A tile is 16 pixels wide, so the centre of tile (4, 3) is pixel (72, 56).
    EXPECT_EQ(f.Pixel(4 * 16 + 8, 3 * 16 + 8), Rgb({0, 48, 240}));
    EXPECT_EQ(f.Pixel(10 * 16 + 1, 8), Rgb({32, 32, 32}));  // right of the map: darkened
    EXPECT_EQ(f.Pixel(511, 511), Rgb({32, 32, 32}));

    const bmpfix::File g = ReadBack(dir, "map_01.bmp");
    ExpectPictureFile(g, 512);
    // Pixel 63 is the last one of the 4 x 4 map and pixel 64 below is the first outside it, so the
    // two checks pin the map's edge exactly.
    EXPECT_EQ(g.Pixel(3 * 16 + 15, 3 * 16 + 15), kFloor);
    EXPECT_EQ(g.Pixel(4 * 16, 0), Rgb({32, 32, 32}));
}

TEST(MapImages, RefusedWithoutADungeonOrWithAMapOutsideTheModel) {
    qdltest::TempDir dir;
    auto d = std::make_unique<Dungeon>();
    qdltest::Capture([&] {
        EXPECT_FALSE(DungeonImage_Map(0, nullptr, "none"));
        EXPECT_FALSE(DungeonImage_Map(-1, d.get(), "negative"));
        EXPECT_FALSE(DungeonImage_Map(256, d.get(), "beyond"));
        EXPECT_FALSE(DungeonImage_World(0, nullptr, "world"));
    });
    // The refusals must come before any output is opened: not even an empty file may be left
    // behind.
    for (const char* name : {"none.bmp", "negative.bmp", "beyond.bmp", "world.bmp"})
        EXPECT_FALSE(dir.Exists(name)) << name;
}

TEST(MapImages, WorldImageOfTheDungeonFilesFixture) {
    qdltest::TempDir dir;  // no tileset strips here: the built-in pictures are used
    auto d = qdlfix::LoadDm1(qdlfix::SmallDungeon());
    const auto log = qdltest::Capture([&] {
        EXPECT_TRUE(DungeonImage_World(0, d.get(), "world_0"));
        EXPECT_TRUE(DungeonImage_World(1, d.get(), "world_1"));
    });
    // rfind with position 0 matches only at the start, so nothing may be printed ahead of this
    // message.
    EXPECT_EQ(log.out.rfind("Generating image for world map 00 ... ", 0), 0u) << log.out;
    EXPECT_NE(log.out.find("Generating image for world map 01 ... "), std::string::npos);

    // Level 0: the 8 x 6 room of map 0 at world tile (10, 12).
    const bmpfix::File w0 = ReadBack(dir, "world_0.bmp");
    ExpectPictureFile(w0, 4096);
    // World tile is map origin plus map tile, times 16 for pixels: the room's corner (0, 0) lies
    // at tile (10, 12), with its centre at pixel (168, 200).
    EXPECT_EQ(w0.Pixel(10 * 16 + 8, 12 * 16 + 8), kWall);
    EXPECT_EQ(w0.Pixel(11 * 16 + 8, 13 * 16 + 8), kFloor);
    EXPECT_EQ(w0.Pixel(13 * 16 + 1, 14 * 16 + 8), Rgb({128, 128, 128}));  // the door at (3, 2)
    // The teleporter at (2, 4), off its thing spot (the map view tests of
    // this program load the spot pictures).
    EXPECT_EQ(w0.Pixel(12 * 16 + 1, 16 * 16 + 1), Rgb({0, 48, 240}));
    EXPECT_EQ(w0.Pixel(14 * 16 + 8, 15 * 16 + 8), kFloor);  // under map 1's pit, which is on level 1
    // The room covers columns 10 to 17, so 18 is the first one past it. The single-map picture
    // darkens that area; the world picture leaves it black.
    EXPECT_EQ(w0.Pixel(18 * 16 + 1, 12 * 16 + 1), kBlack);  // right of the room: only its own size is drawn
    EXPECT_EQ(w0.Pixel(0, 0), kBlack);
    EXPECT_EQ(w0.Pixel(4095, 4095), kBlack);

    // Level 1: the 5 x 7 map 1 at (11, 12), its pit at (3, 3).
    const bmpfix::File w1 = ReadBack(dir, "world_1.bmp");
    ExpectPictureFile(w1, 4096);
    EXPECT_EQ(w1.Pixel(11 * 16 + 8, 12 * 16 + 8), kWall);
    // Map tile (3, 3) plus the origin (11, 12) is world tile (14, 15), the same square that showed
    // floor on level 0.
    EXPECT_EQ(w1.Pixel(14 * 16 + 8, 15 * 16 + 8), kBlack);
    EXPECT_EQ(w1.Pixel(14 * 16, 15 * 16), kFloor);          // the pit's outline
    EXPECT_EQ(w1.Pixel(10 * 16 + 8, 12 * 16 + 8), kBlack);  // map 0 is not on this level
}

TEST(MapImages, WorldImageLeavesTheBlockCeilingAsItFoundIt) {
    qdltest::TempDir dir;
    auto d = std::make_unique<Dungeon>();
    const int before = ZGetMaxAlloc();
    qdltest::Capture([&] { EXPECT_TRUE(DungeonImage_World(0, d.get(), "world")); });
    EXPECT_EQ(ZGetMaxAlloc(), before);
    // A second run with another ceiling shows that the value found on entry is put back, not a
    // fixed one. The picture's rows alone take 4096 * 4096 * 3 = 50331648 bytes.
    ZSetMaxAlloc(0x8000000);
    qdltest::Capture([&] { EXPECT_TRUE(DungeonImage_World(0, d.get(), "world")); });
    EXPECT_EQ(ZGetMaxAlloc(), 0x8000000);
    // The ceiling outlives this test, so the value set above must not stay in force for the tests
    // that follow.
    ZSetMaxAlloc(-1);
}

TEST(MapImages, WorldImageOfALevelWithoutMapsIsBlack) {
    qdltest::TempDir dir;
    auto d = qdlfix::LoadDm1(qdlfix::SmallDungeon());
    qdltest::Capture([&] { EXPECT_TRUE(DungeonImage_World(9, d.get(), "empty")); });
    const bmpfix::File f = ReadBack(dir, "empty.bmp");
    ExpectPictureFile(f, 4096);
    // Repeated here because the helper's ASSERT can't stop this test, and the loop below relies on
    // dataOffset.
    ASSERT_TRUE(f.ok);
    // Every byte of the rows is zero.
    size_t nonZero = 0;
    // Each comparison adds 0 or 1. One total is checked at the end, since an EXPECT per byte could
    // report some fifty million failures.
    for (size_t i = f.dataOffset; i < f.bytes.size(); i++) nonZero += f.bytes[i] != 0;
    EXPECT_EQ(nonZero, 0u);
}

TEST(MapImages, WorldImageDrawsEachMapWithTheTilesetOfItsGraphicsSet) {
    qdltest::TempDir dir;
    // Only the cave strip exists; its floor tile is green.
    dir.Write("packages/skullkeep/cave.tileset.bmp", bmpfix::Build(256, 16, [](int x, int) {
                  // Tile 1 is the floor picture; the other tiles are brown, so drawing the wrong
                  // tile of the right strip would show too.
                  return x / 16 == 1 ? Rgb{10, 200, 30} : Rgb{90, 60, 40};
              }));
    auto d = std::make_unique<Dungeon>();
    // The maps are four tiles wide and start at columns 2, 8, 14 and 20, so none overlaps another
    // and each can be probed alone.
    d->SetMapHeader(0, 4, 4, 2, 2, 2, kSquareFloor, 2);   // cave
    d->SetMapHeader(1, 4, 4, 2, 8, 2, kSquareFloor, 0);   // void: no strip
    d->SetMapHeader(2, 4, 4, 2, 14, 2, kSquareFloor, 9);  // no such slot
    d->SetMapHeader(3, 4, 4, 3, 20, 2, kSquareFloor, 2);  // another level
    qdltest::Capture([&] { EXPECT_TRUE(DungeonImage_World(2, d.get(), "levels/two")); });
    const bmpfix::File f = ReadBack(dir, "levels/two.bmp");
    ExpectPictureFile(f, 4096);
    EXPECT_EQ(f.Pixel(2 * 16 + 5, 2 * 16 + 5), Rgb({10, 200, 30}));
    EXPECT_EQ(f.Pixel(5 * 16 + 5, 5 * 16 + 5), Rgb({10, 200, 30}));
    // Sets without a strip fall back to the built-in floor and must not take over the cave strip
    // of the map drawn before.
    EXPECT_EQ(f.Pixel(8 * 16 + 5, 2 * 16 + 5), kFloor);
    EXPECT_EQ(f.Pixel(14 * 16 + 5, 2 * 16 + 5), kFloor);
    EXPECT_EQ(f.Pixel(20 * 16 + 5, 2 * 16 + 5), kBlack);
}
