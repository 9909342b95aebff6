// DM1Dungeon text outputs: the header dump and the dungeon script export,
// against golden files of the two-map fixture, and their edge cases.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/zfile.h"
#include "dungeon/dm1_dungeon.h"
#include "dungeon/dm1_dungeon_dump.h"
#include "support/dungeon/golden.h"
#include "support/dungeon/loaded_fixture.h"

namespace {

using qdlfix::SplitLines;
using qdlfix::StreamText;

// Writes to a ZFile that was not opened on any path and takes the text back from it, so no file on
// disk is involved.
std::string DumpText(DM1Dungeon& d) {
    ZFile out;
    EXPECT_TRUE(d.Dump(&out));
    return StreamText(out);
}

// Takes the base type, so the export is reached through the Dungeon interface and not through the
// DM1 class.
std::string ScriptText(Dungeon& d) {
    ZFile out;
    EXPECT_TRUE(d.ExportScript(&out));
    return StreamText(out);
}

TEST(Dm1DungeonDump, TwoMapFixtureMatchesGolden) {
    auto d = qdlfix::LoadDm1(qdlfix::SmallDungeon());
    qdlfix::ExpectMatchesGolden(DumpText(*d), "dm1_dump.txt");
}

TEST(Dm1DungeonDump, NoMapsEndsAfterTheDatabasesWithTwoEmptyLines) {
    auto owner = std::make_unique<DM1Dungeon>();
    DM1Dungeon& d = *owner;
    // Only the header count is set and no record is added, so the line below shows that the dump
    // prints the header's count.
    d.header.thingCounts[5] = 7;
    const std::vector<std::string> lines = SplitLines(DumpText(d));
    // Title, seven header lines, sixteen database lines, two empty lines.
    ASSERT_EQ(26u, lines.size());
    EXPECT_EQ("DB Cat 05 = 00007 (0007)", lines[13]);
    EXPECT_EQ("DB Cat 15 = 00000 (0000)", lines[23]);
    EXPECT_EQ("", lines[24]);
    EXPECT_EQ("", lines[25]);
}

TEST(Dm1DungeonScriptExport, TwoMapFixtureMatchesGolden) {
    auto d = qdlfix::LoadDm1(qdlfix::SmallDungeon());
    qdlfix::ExpectMatchesGolden(ScriptText(*d), "dm1_script.txt");
}

TEST(Dm1DungeonScriptExport, DungeonWithoutMapsGivesTheOpeningLinesOnly) {
    auto owner = std::make_unique<DM1Dungeon>();
    DM1Dungeon& d = *owner;
    // The arguments are map, x, y and facing. The export writes the start as it is stored, even
    // though this dungeon has no map 3.
    d.header.startPosition = qdlfix::StartWord(3, 17, 30, 2);
    const std::string text = ScriptText(d);
    EXPECT_EQ(
        "SET MODE DUNGEON_MASTER RESTRICTED SYSTEM PC\r\n"
        "DEFINE WEAPON #01 EYE_OF_TIME\r\n"
        "DEFINE CREATURE #01 MUMMY\r\n"
        "DEFINE CREATURE #06 SCREAMER\r\n"
        "SET STARTING_POINT X 17 Y 30 F 2 M 3\r\n",
        text);
}

// Only bits 5-7 choose the square word; bit 4 with an empty chain and the
// attribute bits give no ITEM line.
TEST(Dm1DungeonScriptExport, TileWordComesFromTheSquareTypeBitsOnly) {
    auto owner = std::make_unique<DM1Dungeon>();
    DM1Dungeon& d = *owner;
    d.SetMapSize(0, 1, 3);
    const uint8_t tiles[3] = {0x3F, 0xE0, 0xCF};
    // Writing the tiles directly allows bit 4 to be set without a thing. Shifted right by five,
    // 0x3F gives 1 (FLOOR), 0xE0 gives 7 (EXTERN) and 0xCF gives 6 (TRICKWALL).
    for (int y = 0; y < 3; ++y) d.maps[0].tiles[0][y] = tiles[y];
    const std::string text = ScriptText(d);
    EXPECT_NE(std::string::npos, text.find("TILE FLOOR X 0 Y 0\r\nTILE EXTERN X 0 Y 1\r\nTILE TRICKWALL X 0 Y 2\r\n"));
    // 0x3F has bit 4 set, so an export that trusted the bit instead of the chain would write an
    // item here.
    EXPECT_EQ(std::string::npos, text.find("ITEM"));
}

// Every field of an actuator lands in its own place of the three SET lines;
// the other categories write their SET lines with zeros.
TEST(Dm1DungeonScriptExport, ThingsOfATileWithTheirSetLines) {
    auto owner = std::make_unique<DM1Dungeon>();
    DM1Dungeon& d = *owner;
    d.SetMapSize(0, 2, 2);
    d.SetTileType(0, 1, 1, kSquareFloor);
    ThingId act = d.AllocRecord(3);
    uint8_t* r = d.GetRecord(3, ThingIndex(act));
    // The low seven bits hold the type and the nine above them the value: 0x45 is the 69 and 300
    // the VALUE of the expected text. The fields of several bits get different numbers, so that
    // two swapped fields cannot go unnoticed.
    WriteLE16(r + 2, uint16_t(0x45 | (300u << 7)));
    // graphics 9, once 1, effect 5, sound 1, delay 13, off 1
    WriteLE16(r + 4, uint16_t((9u << 12) | (1u << 2) | (5u << 3) | (1u << 6) | (13u << 7) | (1u << 11)));
    // facing 3, target x 21, target y 26
    WriteLE16(r + 6, uint16_t((3u << 4) | (21u << 6) | (26u << 11)));
    ASSERT_TRUE(d.LinkThing(0, 1, 1, ThingWithPosition(act, 2)));
    ThingId cloud = d.AllocRecord(15);
    ASSERT_TRUE(d.LinkThing(0, 1, 1, ThingWithPosition(cloud, 1)));
    ThingId chest = d.AllocRecord(9);
    // The chest is linked last but comes out first. The expected text has chest, cloud and
    // actuator at positions 0, 1 and 2, the reverse of the order of linking.
    ASSERT_TRUE(d.LinkThing(0, 1, 1, chest));

    const std::string text = ScriptText(d);
    EXPECT_NE(std::string::npos, text.find("TILE FLOOR X 1 Y 1\r\n"
                                           "ITEM CHEST # 0 P 0 X 1 Y 1\r\n"
                                           "SET HOLD 0\r\n"
                                           "ITEM CLOUD # 0 P 1 X 1 Y 1\r\n"
                                           "SET SPELL unknown POWER 0\r\n"
                                           "ITEM ACTUATOR # 0 P 2 X 1 Y 1\r\n"
                                           "SET TYPE 69 VALUE 300\r\n"
                                           "SET GRAPHICS 9 ONCE 1 EFFECT 5 SOUND 1 DELAY 13 OFF 1\r\n"
                                           "SET TARGET_X 21 TARGET_Y 26 TARGET_F 3\r\n"))
        << text;
}

// A chain that loops back on itself (damaged data) is cut by the walker's
// bound instead of running forever.
TEST(Dm1DungeonScriptExport, LoopingChainEnds) {
    auto owner = std::make_unique<DM1Dungeon>();
    DM1Dungeon& d = *owner;
    d.SetMapSize(0, 1, 1);
    ThingId a = d.AllocRecord(5);
    ThingId b = d.AllocRecord(5);
    // The first word of a record is its link to the next thing. Writing it by hand joins a to b
    // and b back to a.
    WriteLE16(d.GetRecord(5, ThingIndex(a)), b);
    WriteLE16(d.GetRecord(5, ThingIndex(b)), a);
    ASSERT_TRUE(d.SetFirstThing(0, 0, 0, a));
    const std::string text = ScriptText(d);
    size_t items = 0;
    // The search resumes one character after each hit, so every item line counts once. The two
    // records take turns until the walker has given exactly kMaxChainLength things.
    for (size_t p = text.find("ITEM WEAPON"); p != std::string::npos; p = text.find("ITEM WEAPON", p + 1)) ++items;
    EXPECT_EQ(size_t(kMaxChainLength), items);
}

TEST(Dm1DungeonScriptExport, NullStreamStillSucceeds) {
    auto d = qdlfix::LoadDm1(qdlfix::SmallDungeon());
    // The two calls answer a missing stream differently: the whole export reports success, the
    // definitions alone report failure. A true result from the export is therefore no proof that
    // text was written.
    EXPECT_TRUE(d->ExportDungeonScript(nullptr));
    EXPECT_FALSE(WriteScriptDefinitions(nullptr));
}

TEST(DungeonScriptWords, SharedTablesBothWays) {
    // The position in this table is the square type number, the same number that bits 5-7 of a
    // tile hold, so the order matters as much as the words.
    const char* squares[8] = {"WALL", "FLOOR", "PIT", "STAIRS", "DOOR", "TELEPORTER", "TRICKWALL", "EXTERN"};
    for (int i = 0; i < 8; ++i) {
        EXPECT_STREQ(squares[i], DungeonScript_SquareWord(i));
        EXPECT_EQ(i, DungeonScript_FindSquareWord(squares[i]));
    }
    const char* categories[16] = {"DOOR",     "TELEPORTER", "TEXT",    "ACTUATOR", "CREATURE", "WEAPON",
                                  "CLOTHING", "POTION",     "SCROLL",  "CHEST",    "MISC",     nullptr,
                                  nullptr,    nullptr,      "MISSILE", "CLOUD"};
    for (int i = 0; i < 16; ++i) {
        if (categories[i]) {
            EXPECT_STREQ(categories[i], DungeonScript_CategoryWord(i));
            EXPECT_EQ(i, DungeonScript_FindCategoryWord(categories[i]));
        } else {
            // Categories 11 to 13 have no script word, and a caller must be ready for null.
            EXPECT_EQ(nullptr, DungeonScript_CategoryWord(i));
        }
    }
    EXPECT_EQ(-1, DungeonScript_FindSquareWord("floor"));  // case matters
    // The whole word has to match; DOOR at the start of DOORS is not enough.
    EXPECT_EQ(-1, DungeonScript_FindCategoryWord("DOORS"));
    // One past the last category gives null instead of a read beyond the table.
    EXPECT_EQ(nullptr, DungeonScript_CategoryWord(16));
}

}  // namespace
