// Dungeon script import: the line kinds and their limits, the word splitting,
// the map hook, the dungeon made when none is current, and a round trip of
// an exported dungeon.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/zfile.h"
#include "dungeon/dm1_dungeon.h"
#include "dungeon/dungeon_script_import.h"
#include "dungeon/open_dungeon.h"
#include "support/dungeon/loaded_fixture.h"
#include "support/test_support.h"

namespace {

void LoadText(ZFile& f, const std::string& text) {
    qdlfix::LoadStream(f, std::vector<uint8_t>(text.begin(), text.end()));
}

class ScriptImport : public ::testing::Test {
protected:
    void SetUp() override {
        CloseDungeon();
        d = NewDungeon();
        ASSERT_NE(nullptr, d);
    }
    void TearDown() override {
        SetScriptImportMapHook(nullptr);
        CloseDungeon();
    }
    void Import(const std::string& text) {
        ZFile f;
        LoadText(f, text);
        EXPECT_TRUE(ImportDungeonScript(&f));
    }
    int Type(int map, int x, int y) const { return TileSquareType(d->maps[map].tiles[x][y]); }
    Dungeon* d = nullptr;
};

TEST_F(ScriptImport, ChangeMapAndTileGrowTheMap) {
    Import("CHANGE MAP 2\nTILE FLOOR X 3 Y 4\n");
    EXPECT_EQ(3, d->header.mapCount);
    EXPECT_EQ(kSquareFloor, Type(2, 3, 4));
    EXPECT_EQ(4, d->mapHeaders[2].Width());
    EXPECT_EQ(5, d->mapHeaders[2].Height());
    // A smaller square leaves the size alone; the DM2 headers are not touched.
    Import("CHANGE MAP 2\nTILE PIT X 1 Y 1\n");
    EXPECT_EQ(4, d->mapHeaders[2].Width());
    EXPECT_EQ(5, d->mapHeaders[2].Height());
    EXPECT_EQ(0, d->dm2MapHeaders[2].SizeWord());
    // A lower CHANGE MAP does not shrink the map count.
    Import("CHANGE MAP 0\n");
    EXPECT_EQ(3, d->header.mapCount);
}

TEST_F(ScriptImport, TileSetsTheTypeBitsAndKeepsTheOthers) {
    d->maps[0].tiles[1][1] = 0x1B;
    d->maps[0].tiles[2][1] = 0x20;
    Import("TILE STAIRS X 1 Y 1\nTILE GRASS X 2 Y 1\n");
    EXPECT_EQ(0x7B, d->maps[0].tiles[1][1]);
    EXPECT_EQ(kSquareWall, Type(0, 2, 1));  // an unknown word is a wall
}

TEST_F(ScriptImport, ItemLinesAddDefaultThingsOnTheCurrentSquare) {
    Import("TILE DOOR X 3 Y 4\nITEM DOOR # 12 P 2 X 9 Y 9\n");
    ThingId door = d->maps[0].firstThings[3][4];
    ASSERT_FALSE(IsNullThing(door));
    EXPECT_EQ(0, ThingCategory(door));
    EXPECT_EQ(0, ThingPosition(door));
    const unsigned w = ReadLE16(d->GetThingRecord(door) + 2);
    EXPECT_EQ(0x60u, w & 0x1E0u);  // button and vertical, not destroyable or bashable
    EXPECT_EQ(kThingEnd, d->maps[0].firstThings[9][9]);

    struct Case {
        const char* word;
        int category;  // -1: nothing is added
    };
    const Case cases[] = {
        {"TELEPORTER", 1}, {"CREATURE", 4},  {"WEAPON", 5}, {"CLOTHING", 6}, {"MISC", 10},
        {"POTION", -1},    {"SCROLL", -1},   {"TEXT", -1},  {"CHEST", -1},   {"MISSILE", -1},
        {"CLOUD", -1},     {"ACTUATOR", -1}, {"SWORD", -1}, {"weapon", -1},
    };
    int x = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        ++x;
        unsigned usedBefore[16];
        for (int k = 0; k < 16; ++k) usedBefore[k] = d->databases[k].used;
        Import("TILE FLOOR X " + std::to_string(x) + " Y 7\nITEM " + c.word + "\n");
        const ThingId first = d->maps[0].firstThings[x][7];
        if (c.category < 0) {
            EXPECT_EQ(kThingEnd, first);
            for (int k = 0; k < 16; ++k) EXPECT_EQ(usedBefore[k], d->databases[k].used);
            continue;
        }
        ASSERT_FALSE(IsNullThing(first));
        EXPECT_EQ(c.category, ThingCategory(first));
        EXPECT_EQ(0, ThingPosition(first));
        EXPECT_EQ(usedBefore[c.category] + 1, d->databases[c.category].used);
        const uint8_t* r = d->GetThingRecord(first);
        switch (c.category) {
            case 1:  // targets its own square, and the square becomes a teleporter
                EXPECT_EQ(unsigned(x | (7 << 5)), ReadLE16(r + 2) & 0x3FFu);
                EXPECT_EQ(0, r[5]);
                EXPECT_EQ(kSquareTeleporter, Type(0, x, 7));
                break;
            case 4:
                EXPECT_EQ(0, r[4]);
                EXPECT_EQ(kThingEnd, ReadLE16(r + 2));
                EXPECT_EQ(16, ReadLE16(r + 6));
                EXPECT_EQ(20, ReadLE16(r + 8));
                EXPECT_EQ(24, ReadLE16(r + 10));
                EXPECT_EQ(32, ReadLE16(r + 12));
                EXPECT_EQ(0, (ReadLE16(r + 14) >> 5) & 3);  // one creature
                EXPECT_EQ(1, d->mapHeaders[0].CreatureTypeCount());
                break;
            case 6:
            case 10:
                EXPECT_EQ(0x80u, ReadLE16(r + 2) & 0xFFu);  // type 0, kept
                break;
            default:
                break;
        }
    }
}

TEST_F(ScriptImport, StartingPointMovesTheCurrentSquareOnly) {
    Import("CHANGE MAP 1\nCHANGE MAP 0\n");
    const uint16_t start = d->header.startPosition;
    Import("SET STARTING_POINT X 5 Y 6 F 2 M 1\nITEM WEAPON\n");
    EXPECT_EQ(5, ThingCategory(d->maps[0].firstThings[5][6]));
    EXPECT_EQ(kThingEnd, d->maps[1].firstThings[5][6]);
    EXPECT_EQ(start, d->header.startPosition);
    // A starting point without X or Y puts the square back to (0, 0).
    Import("SET STARTING_POINT X 5 Y 6\nSET STARTING_POINT F 1\nITEM WEAPON\n");
    EXPECT_EQ(5, ThingCategory(d->maps[0].firstThings[0][0]));
}

TEST_F(ScriptImport, ListLinesFillTheMapLists) {
    Import(
        "LIST ADD CREATURE #7\nLIST ADD CREATURE #7\nLIST ADD CREATURE 7\n"
        "LIST ADD WALL_DECORATION #3\nLIST ADD FLOOR_DECORATION #300\nLIST ADD DOOR_ORNATE #2\n"
        "LIST ADD DOOR_ORNATE\nLIST ADD LAMP #1\nLIST REMOVE CREATURE #1\n");
    const MapHeader& h = d->mapHeaders[0];
    ASSERT_EQ(3, h.CreatureTypeCount());
    EXPECT_EQ(7, d->maps[0].creatureTypes[0]);
    EXPECT_EQ(7, d->maps[0].creatureTypes[1]);
    EXPECT_EQ(0, d->maps[0].creatureTypes[2]);  // no '#': the value 0
    ASSERT_EQ(1, h.WallOrnamentCount());
    EXPECT_EQ(3, d->maps[0].wallOrnaments[0]);
    ASSERT_EQ(1, h.FloorOrnamentCount());
    EXPECT_EQ(300 & 0xFF, d->maps[0].floorOrnaments[0]);  // the low byte
    ASSERT_EQ(2, h.DoorOrnamentCount());
    EXPECT_EQ(2, d->maps[0].doorOrnaments[0]);
    EXPECT_EQ(0, d->maps[0].doorOrnaments[1]);
    EXPECT_EQ(0, d->dm2MapHeaders[0].bytes[12]);
}

// A list holds at most fifteen entries: a sixteenth is refused instead of
// wrapping the count nibble to 0, and the other nibble of the byte is kept.
TEST_F(ScriptImport, ListStopsAtFifteenEntries) {
    d->mapHeaders[0].bytes[12] = 0x03;  // three door ornaments
    d->mapHeaders[0].bytes[10] = 0x50;  // random wall count 5
    std::string text;
    for (int i = 0; i < 17; ++i) {
        text += "LIST ADD CREATURE #" + std::to_string(i + 1) + "\n";
        text += "LIST ADD WALL_DECORATION #" + std::to_string(i + 1) + "\n";
    }
    d->maps[0].creatureTypes[15] = 0xEE;
    Import(text);
    EXPECT_EQ(15, d->mapHeaders[0].CreatureTypeCount());
    EXPECT_EQ(3, d->mapHeaders[0].DoorOrnamentCount());
    EXPECT_EQ(15, d->mapHeaders[0].WallOrnamentCount());
    EXPECT_EQ(5, d->mapHeaders[0].RandomWallOrnamentCount());
    for (int i = 0; i < 15; ++i) EXPECT_EQ(i + 1, d->maps[0].creatureTypes[i]);
    EXPECT_EQ(0xEE, d->maps[0].creatureTypes[15]);
}

TEST_F(ScriptImport, CommentsUnknownLinesAndEmptyStreamsChangeNothing) {
    d->maps[0].tiles[0][0] = 0x20;
    Import("");
    Import(
        "REM TILE WALL X 0 Y 0\nREMARK TILE WALL X 0 Y 0\n\n   \nrem TILE WALL X 0 Y 0\n"
        "DEFINE CREATURE #01 MUMMY\nSET TYPE 1 VALUE 2\nCHANGE LEVEL 4\n");
    EXPECT_EQ(0x20, d->maps[0].tiles[0][0]);
    EXPECT_EQ(0, d->header.mapCount);
    EXPECT_TRUE(ImportDungeonScript(nullptr));
}

TEST_F(ScriptImport, WordsSplitAtBlanksCommasAndSemicolons) {
    Import("TILE,FLOOR;;X\t 3 ,Y,;4\n");
    EXPECT_EQ(kSquareFloor, Type(0, 3, 4));
    // Tokens past the 32nd are dropped: the X of the second line is the
    // 33rd, so that line acts on the square of the first.
    std::string line = "TILE PIT";
    for (int i = 0; i < 15; ++i) line += " Q 0";
    Import("TILE FLOOR X 3 Y 4\n" + line + " X 9\n");
    EXPECT_EQ(kSquarePit, Type(0, 3, 4));
    EXPECT_EQ(kSquareWall, Type(0, 9, 4));
    // Tokens are cut to 63 characters: 62 zeros and a 2 read as 0.
    Import("CHANGE MAP " + std::string(63, '0') + "2\n");
    EXPECT_EQ(1, d->header.mapCount);
    // A key as the last token reads 0.
    Import("TILE STAIRS X 5 Y\n");
    EXPECT_EQ(kSquareStairs, Type(0, 5, 0));
}

TEST_F(ScriptImport, OutOfRangeLinesAreSkipped) {
    Import("CHANGE MAP 255\nCHANGE MAP -1\nCHANGE MAP 4294967298\nCHANGE MAP -99999999999999999999\n");
    EXPECT_EQ(0, d->header.mapCount);
    Import("TILE FLOOR X 4294967296 Y 0\nTILE FLOOR X 1 Y -4294967295\n");
    EXPECT_EQ(kSquareWall, Type(0, 0, 0));
    EXPECT_EQ(kSquareWall, Type(0, 1, 1));
    // Outside 0-255 the tile is skipped, but the square has moved, and an
    // ITEM there adds nothing.
    Import("TILE FLOOR X 300 Y 1\nITEM WEAPON\n");
    EXPECT_EQ(0u, d->databases[5].used);
    // Inside 0-255 but beyond 31: the tile byte is set, the size field stops
    // at its five bits, and an ITEM adds nothing.
    Import("TILE FLOOR X 40 Y 2\nITEM WEAPON\n");
    EXPECT_EQ(kSquareFloor, Type(0, 40, 2));
    EXPECT_EQ(32, d->mapHeaders[0].Width());
    EXPECT_EQ(3, d->mapHeaders[0].Height());
    EXPECT_EQ(0u, d->databases[5].used);
}

int g_hookCalls = 0;
int g_hookMap = -1;

TEST_F(ScriptImport, MapHookHearsEveryAppliedChangeMap) {
    g_hookCalls = 0;
    SetScriptImportMapHook([](int map) {
        ++g_hookCalls;
        g_hookMap = map;
    });
    Import("CHANGE MAP 4\nCHANGE MAP 999\nCHANGE MAPS 1\n");
    EXPECT_EQ(1, g_hookCalls);
    EXPECT_EQ(4, g_hookMap);
}

TEST(ScriptImportWithoutDungeon, MakesANewCurrentDungeon) {
    CloseDungeon();
    ZFile f;
    LoadText(f, "CHANGE MAP 1\nTILE FLOOR X 2 Y 2\n");
    EXPECT_TRUE(ImportDungeonScript(&f));
    Dungeon* d = CurrentDungeon();
    ASSERT_NE(nullptr, d);
    EXPECT_EQ(1, d->kind);
    EXPECT_EQ(2, d->header.mapCount);
    EXPECT_EQ(kSquareFloor, TileSquareType(d->maps[1].tiles[2][2]));
    CloseDungeon();
}

// Export the two-map fixture and import the script into a fresh dungeon:
// square types, map sizes and lists come back. The import puts a default
// creature (type 0) on every CREATURE square, which adds type 0 to that
// map's creature list after the exported ones.
TEST_F(ScriptImport, ExportedDungeonComesBack) {
    auto original = qdlfix::LoadDm1(qdlfix::SmallDungeon());
    ZFile script;
    ASSERT_TRUE(original->ExportScript(&script));
    EXPECT_TRUE(ImportDungeonScript(&script));

    ASSERT_EQ(original->header.mapCount, d->header.mapCount);
    for (int m = 0; m < original->header.mapCount; ++m) {
        SCOPED_TRACE("map " + std::to_string(m));
        const MapHeader& a = original->mapHeaders[m];
        const MapHeader& b = d->mapHeaders[m];
        ASSERT_EQ(a.Width(), b.Width());
        ASSERT_EQ(a.Height(), b.Height());
        for (int x = 0; x < a.Width(); ++x)
            for (int y = 0; y < a.Height(); ++y)
                EXPECT_EQ(TileSquareType(original->maps[m].tiles[x][y]), TileSquareType(d->maps[m].tiles[x][y]))
                    << "square " << x << "," << y;
        EXPECT_EQ(a.WallOrnamentCount(), b.WallOrnamentCount());
        EXPECT_EQ(a.FloorOrnamentCount(), b.FloorOrnamentCount());
        EXPECT_EQ(a.DoorOrnamentCount(), b.DoorOrnamentCount());
        EXPECT_EQ(0, std::memcmp(original->maps[m].wallOrnaments, d->maps[m].wallOrnaments, a.WallOrnamentCount()));
        EXPECT_EQ(0, std::memcmp(original->maps[m].floorOrnaments, d->maps[m].floorOrnaments, a.FloorOrnamentCount()));
        EXPECT_EQ(0, std::memcmp(original->maps[m].doorOrnaments, d->maps[m].doorOrnaments, a.DoorOrnamentCount()));
        std::vector<int> expectedCreatures(original->maps[m].creatureTypes,
                                           original->maps[m].creatureTypes + a.CreatureTypeCount());
        if (m == 0) expectedCreatures.push_back(0);  // the fixture's creature group is on map 0
        std::vector<int> gotCreatures(d->maps[m].creatureTypes, d->maps[m].creatureTypes + b.CreatureTypeCount());
        EXPECT_EQ(expectedCreatures, gotCreatures);
    }
    // One default thing per ITEM line of an importable category.
    EXPECT_EQ(1u, d->databases[0].used);  // the door
    EXPECT_EQ(1u, d->databases[1].used);  // the teleporter
    EXPECT_EQ(1u, d->databases[4].used);  // the creature group
    EXPECT_EQ(4u, d->databases[5].used);  // the weapons on tiles, not the thrown one
    EXPECT_EQ(1u, d->databases[6].used);
}

}  // namespace
