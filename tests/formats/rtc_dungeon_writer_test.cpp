// Writing a dungeon as a Return to Chaos description: the exact text of a
// small map with a creature, a weapon, stairs and a door; the file reads
// back through OpenDungeon; a failed save leaves the old file.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/csv_table.h"
#include "core/zfile.h"
#include "dungeon/dungeon.h"
#include "dungeon/open_dungeon.h"
#include "formats/dungeon_readers.h"
#include "formats/rtc_dungeon_writer.h"
#include "support/test_support.h"

namespace {

// The return value rules out ASSERT_TRUE here, since gtest's fatal checks need a void function; a
// failed parse is recorded and the test goes on with that table.
std::unique_ptr<CsvTable> Table(const std::string& text) {
    ZFile f;
    f.Write(text.data(), uint32_t(text.size()));
    f.Finish();
    auto t = std::make_unique<CsvTable>();
    EXPECT_TRUE(t->Parse(&f, true));
    return t;
}

// One 3 x 2 map at offsets (4, 5): floor, floor with a weapon, stairs up;
// a door and two walls. A creature stands on (0, 0).
std::unique_ptr<Dungeon> SmallMap() {
    auto d = std::make_unique<Dungeon>();
    const int* sizes = Dungeon_GetRecordSizeTable();
    for (int c = 0; c < kThingCategories; ++c) d->AllocDatabase(c, sizes[c]);
    // The wall fill stands for every square not set below, so (1,1) and (2,1) stay walls.
    d->SetMapHeader(0, 3, 2, 0, 4, 5, kSquareWall, 0);
    d->SetTileType(0, 0, 0, kSquareFloor);
    d->SetTileType(0, 1, 0, kSquareFloor);
    d->SetTileType(0, 2, 0, kSquareStairs);
    // Bit 2 is the mask 0x04 that the read-back test looks for on this square; the expected text
    // names the square FLOORITEM_STAIRSUP.
    d->SetTileBit2(0, 2, 0, true);
    d->SetTileType(0, 0, 1, kSquareDoor);
    EXPECT_FALSE(IsNullThing(d->AddCreature(0, 0, 0, 9, kThingEnd, 0, 1, 10, 0, 0, 0)));
    EXPECT_FALSE(IsNullThing(d->AddWeapon(1, 0, 0, 8)));
    return d;
}

const char* kSections = "SECTIONS\nMain Data\nLayout\nItems\n";
// The "Other" row names a section that kSections lacks, so KEY must not show up in the output.
// Fields are split at semicolons, which lets "1,0" through whole as the entrance value.
const char* kAttributes = "SECTION;ATTRIBUTE;VALUE\nMain Data;ENTRANCE;1,0\nOther;KEY;1\nMain Data;DUNGEON_NAME;Test\n";

// Each line is 80 characters before its line end: 1 + 78 + 1 for the rule and 3 + 74 + 3 for the
// title. A title over 74 characters would wrap the unsigned subtraction; the longest one used here
// has 42.
std::string Banner(const std::string& title) {
    const std::string rule = "/" + std::string(78, '*') + "/\r\n";
    return rule + "/* " + title + std::string(74 - title.size(), ' ') + " */\r\n" + rule;
}

TEST(RtcWriter, SmallMapAsText) {
    auto d = SmallMap();
    auto sections = Table(kSections);
    auto attributes = Table(kAttributes);
    RtcDungeonWriter writer(d.get(), sections.get(), attributes.get());
    ZFile out;
    ASSERT_TRUE(writer.Write(&out));
    out.Finish();
    const std::string text(reinterpret_cast<const char*>(out.Data()), out.Size());
    // In the layout a wall is 0 and any other square 1, the door included, so the rows read 111
    // and 100. Item numbers run on from 1000, going along row 0 before row 1: creature (0,0),
    // weapon (1,0), stairs (2,0), door frame (0,1). The tab before an empty last column is still
    // written.
    const std::string expected = Banner("Return To Chaos - Dungeon definition file.") + Banner("Main Data") +
                                 "[Main Data]\r\nENTRANCE=(1,0)\r\nDUNGEON_NAME=(Test)\r\n\r\n" + Banner("Layout") +
                                 "[Layout]\r\n; Level 0\r\nWALLSET=(WALLSET_DEFAULT)\r\nLIGHT_AMBIENT=(100)\r\n"
                                 "LIGHT_MINIMUM=(5)\r\nLIGHT_MAXIMUM=(1000)\r\nOFFSET=(4,5)\r\nSIZE=(3,2)\r\n"
                                 "111\r\n100\r\n\r\n\r\n" +
                                 Banner("Items") +
                                 "[Items]\r\n; Level 0\r\n"
                                 "1000\tMONSTER_SCREAMER\t\t\t0\t0\t0\tNORTHEAST\tHEALTH=(1)\r\n"
                                 "1001\tSWORD_SWORD\t\t\t1\t0\t0\tNORTHEAST\t\r\n"
                                 "1002\tFLOORITEM_STAIRSUP\t\t\t2\t0\t0\tNORTHEAST\t\r\n"
                                 "1003\tFLOORITEM_DOORFRAME\t\t\t0\t1\t0\tNORTHEAST\t\r\n\r\n";
    EXPECT_EQ(expected, text);
}

TEST(RtcWriter, SavedFileReadsBackAndAFailedSaveKeepsTheOldOne) {
    // The readers must be registered before OpenDungeon is asked to recognise the text.
    ASSERT_TRUE(Formats_RegisterDungeonReaders());
    qdltest::TempDir dir;
    auto d = SmallMap();
    auto sections = Table(kSections);
    auto attributes = Table(kAttributes);
    RtcDungeonWriter writer(d.get(), sections.get(), attributes.get());
    ASSERT_TRUE(writer.Save("rtc.txt"));
    EXPECT_FALSE(dir.Exists("rtc.txt.tmp"));
    Dungeon* back = nullptr;
    qdltest::Capture([&] { back = OpenDungeon("rtc.txt", 91); });
    ASSERT_NE(nullptr, back);
    // The start square comes from the ENTRANCE row of the attribute table, not from anything
    // SmallMap sets.
    EXPECT_EQ(1, back->header.StartX());
    EXPECT_EQ(0, back->header.StartY());
    EXPECT_EQ(4, back->mapHeaders[0].XOffset());
    EXPECT_EQ(5, back->mapHeaders[0].YOffset());
    EXPECT_EQ(3, back->mapHeaders[0].Width());
    EXPECT_EQ(2, back->mapHeaders[0].Height());
    // Tiles are indexed by column first: tiles[2][0] is x = 2, y = 0.
    EXPECT_EQ(kSquareFloor, TileSquareType(back->maps[0].tiles[1][0]));
    EXPECT_EQ(kSquareStairs, TileSquareType(back->maps[0].tiles[2][0]));
    EXPECT_EQ(0x04, back->maps[0].tiles[2][0] & 0x04);
    EXPECT_EQ(kSquareWall, TileSquareType(back->maps[0].tiles[1][1]));
    // The caller owns the opened dungeon. The ASSERT above leaves the test only when there is
    // nothing to free.
    delete back;

    // No section table: nothing written, the old file stays.
    dir.Write("keep.txt", "old");
    RtcDungeonWriter none(d.get(), nullptr, nullptr);
    qdltest::Captured log = qdltest::Capture([&] { EXPECT_FALSE(none.Save("keep.txt")); });
    EXPECT_EQ("old", dir.Read("keep.txt"));
    EXPECT_NE(std::string::npos, log.err.find("keep.txt")) << log.err;
    // A folder that cannot be made: false, no file.
    dir.Write("plain", "x");
    // "plain" is a regular file, so it cannot serve as a folder. This writer has already saved
    // once, which pins the failure on the path and not on the tables.
    qdltest::Capture([&] { EXPECT_FALSE(writer.Save("plain/out.txt")); });
    EXPECT_EQ("x", dir.Read("plain"));
}

}  // namespace
