// The Return to Chaos reader on descriptions written here from the file
// shape: entrance, levels with offsets, sizes and grids, stairs among the
// items; a short key block before "[Layout]"; values the model cannot hold;
// damaged and incomplete files.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/zfile.h"
#include "dungeon/open_dungeon.h"
#include "formats/dungeon_readers.h"
#include "formats/rtc_dungeon.h"
#include "support/test_support.h"

namespace {

// width and height go into the SIZE line as given and are not checked against rows, so a test can
// describe a grid that is shorter than its stated size.
struct RtcLevel {
    int number;
    int xOffset, yOffset;
    int width, height;
    std::vector<std::string> rows;
};

// The position and level are written out unchecked, which lets a test place stairs outside the map
// or on a level that does not exist.
struct RtcItem {
    std::string name;
    int x, y, level;
};

// A description in the game's shape, written line by line.
struct Description {
    std::vector<std::string> mainData = {"DUNGEON_NAME=(Test)", "ENTRANCE=(3,4)"};
    std::vector<RtcLevel> levels;
    std::vector<RtcItem> items;
    std::string eol = "\n";

    std::string Text() const {
        std::string t;
        auto line = [&](const std::string& s) { t += s + eol; };
        line("/******************************************************************************/");
        line("[Main Data]");
        for (const std::string& k : mainData) line(k);
        line("");
        line("[Layout]");
        for (const RtcLevel& l : levels) {
            // This line opens a level for the reader in spite of its leading semicolon; the
            // damaged input test gets two maps from two such lines alone.
            line("; Level " + std::to_string(l.number));
            line("WALLSET=(WALLSET_DEFAULT)");
            line("LIGHT_AMBIENT=(100)");
            line("LIGHT_MINIMUM=(5)");
            line("LIGHT_MAXIMUM=(1000)");
            line("OFFSET=(" + std::to_string(l.xOffset) + "," + std::to_string(l.yOffset) + ")");
            line("SIZE=(" + std::to_string(l.width) + "," + std::to_string(l.height) + ")");
            for (const std::string& r : l.rows) line(r);
            // The blank line closes the grid. If rows are missing, the reader takes it as the next
            // row, and it reads as wall.
            line("");
        }
        line("[Items]");
        int number = 1000;
        // Fields are separated by tabs, with three in a row after the name, so the reader has to
        // treat a run of them as one gap.
        for (const RtcItem& i : items)
            line(std::to_string(number++) + "\t" + i.name + "\t\t\t" + std::to_string(i.x) + "\t" +
                 std::to_string(i.y) + "\t" + std::to_string(i.level) + "\tNORTH");
        return t;
    }
};

struct Read {
    std::unique_ptr<RtcDungeon> dungeon = std::make_unique<RtcDungeon>();
    bool ok = false;
    qdltest::Captured log;
};

// Finish comes between writing and reading, also for an empty text, where nothing is written at
// all. The stream ends with this function while the dungeon is returned, so the model must not
// need the stream after Read.
Read ReadText(const std::string& text) {
    Read r;
    ZFile stream;
    if (!text.empty()) stream.Write(text.data(), uint32_t(text.size()));
    stream.Finish();
    r.log = qdltest::Capture([&] { r.ok = r.dungeon->Read(&stream, false); });
    return r;
}

Description TwoLevels() {
    Description d;
    // With the two default lines this makes thirteen keys, a long block. The short key block test
    // replaces them with a single one.
    for (int i = 0; i < 11; ++i) d.mainData.push_back("KEY_" + std::to_string(i) + "=(" + std::to_string(i) + ")");
    d.levels.push_back({0, 2, 7, 5, 3, {"00000", "01110", "00010"}});
    // A first row of 1000 starts the grid as 0111 would.
    d.levels.push_back({1, 0, 1, 4, 2, {"1000", "0111"}});
    // Both stairs stand on cells the grids give as floor, (3, 2) in level 0 and (2, 1) in level 1,
    // so the stairs type found there can only come from the items.
    d.items = {{"FLOORITEM_STAIRSDOWN", 3, 2, 0}, {"FLOORITEM_STAIRSUP", 2, 1, 1}, {"SWORD_SWORD", 1, 1, 0}};
    return d;
}

// Tiles are indexed by column first, while the grid rows in these tests are strings indexed by y
// and then x. Nothing is checked here, so the map and the cell must exist.
int TypeAt(Dungeon& d, int map, int x, int y) { return TileSquareType(d.maps[map].tiles[x][y]); }

void ExpectTwoLevels(Dungeon& d) {
    EXPECT_EQ(9, d.kind);
    EXPECT_EQ(3, d.header.StartX());
    EXPECT_EQ(4, d.header.StartY());
    // A wrong count leaves this helper before the maps are indexed, but the calling test goes on
    // after it.
    ASSERT_EQ(2, d.MapCount());
    EXPECT_EQ(2, d.mapHeaders[0].XOffset());
    EXPECT_EQ(7, d.mapHeaders[0].YOffset());
    EXPECT_EQ(5, d.mapHeaders[0].Width());
    EXPECT_EQ(3, d.mapHeaders[0].Height());
    EXPECT_EQ(4, d.maps[0].width);  // width - 1, as the map builder reads it
    EXPECT_EQ(2, d.maps[0].height);
    EXPECT_EQ(0, d.mapHeaders[1].XOffset());
    EXPECT_EQ(1, d.mapHeaders[1].YOffset());
    EXPECT_EQ(4, d.mapHeaders[1].Width());
    EXPECT_EQ(2, d.mapHeaders[1].Height());
    const char* level0[] = {"00000", "01110", "00010"};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) {
            if (x == 3 && y == 2) continue;  // the stairs
            EXPECT_EQ(level0[y][x] == '1' ? kSquareFloor : kSquareWall, TypeAt(d, 0, x, y)) << x << "," << y;
        }
    EXPECT_EQ(kSquareFloor, TypeAt(d, 1, 0, 0));
    EXPECT_EQ(kSquareWall, TypeAt(d, 1, 1, 0));
    EXPECT_EQ(kSquareFloor, TypeAt(d, 1, 3, 1));
    EXPECT_EQ(kSquareStairs, TypeAt(d, 0, 3, 2));
    // Bit 0x04 of the attributes tells the directions apart: clear for the stairs down, set for
    // the stairs up.
    EXPECT_EQ(0, TileAttributes(d.maps[0].tiles[3][2]) & 0x04);
    EXPECT_EQ(kSquareStairs, TypeAt(d, 1, 2, 1));
    EXPECT_EQ(0x04, TileAttributes(d.maps[1].tiles[2][1]) & 0x04);
    EXPECT_EQ(kSquareFloor, TypeAt(d, 0, 1, 1));  // other items change nothing
}

TEST(RtcDescription, OpenDungeonReadsEveryPartBack) {
    // The readers have to be registered before OpenDungeon can pick one; the dynamic_cast below
    // checks that it picked the right one.
    ASSERT_TRUE(Formats_RegisterDungeonReaders());
    // Both line ends must give the same model and the same log text, so a carriage return may not
    // end up in a value.
    for (const char* eol : {"\n", "\r\n"}) {
        qdltest::TempDir dir;
        Description desc = TwoLevels();
        desc.eol = eol;
        dir.Write("dungeon.txt", desc.Text());
        Dungeon* d = nullptr;
        qdltest::Captured log = qdltest::Capture([&] { d = OpenDungeon("dungeon.txt", 91); });
        ASSERT_NE(nullptr, d);
        ASSERT_NE(nullptr, dynamic_cast<RtcDungeon*>(d));
        ExpectTwoLevels(*d);
        EXPECT_NE(std::string::npos, log.out.find("Reading RTC dungeon description ...\n")) << log.out;
        EXPECT_NE(std::string::npos, log.out.find("RTC [ENTRANCE] = [3,4]\n")) << log.out;
        EXPECT_NE(std::string::npos, log.out.find("Read maps = 2\n")) << log.out;
        EXPECT_EQ("", log.err);
        // OpenDungeon hands over a plain pointer, and the caller has to delete the dungeon.
        delete d;
    }
}

TEST(RtcDescription, LayoutRightAfterAShortKeyBlock) {
    Description desc = TwoLevels();
    desc.mainData = {"ENTRANCE=(3,4)"};
    Read r = ReadText(desc.Text());
    EXPECT_TRUE(r.ok) << r.log.err;
    ExpectTwoLevels(*r.dungeon);

    // No Main Data at all: the sections after it are still found.
    std::string text = desc.Text();
    // The erased length is spelled out for one key and "\n" line ends, so it has to follow any
    // change to mainData or eol above.
    text.erase(text.find("[Main Data]"), std::string("[Main Data]\nENTRANCE=(3,4)\n").size());
    Read missing = ReadText(text);
    // A false result does not mean an empty model: both levels and the stairs are there all the
    // same.
    EXPECT_FALSE(missing.ok);
    EXPECT_NE(std::string::npos, missing.log.err.find("no [Main Data] section")) << missing.log.err;
    EXPECT_EQ(2, missing.dungeon->MapCount());
    EXPECT_EQ(kSquareStairs, TypeAt(*missing.dungeon, 1, 2, 1));
}

TEST(RtcDescription, EntranceTakesSingleDigitsOnly) {
    struct Case {
        const char* value;
        int x, y;
    };
    // One bad half spoils the whole value: "(12,4)" leaves 0, 0 and not 0, 4.
    const Case cases[] = {{"(3,4)", 3, 4}, {"(0,9)", 0, 9}, {"(12,4)", 0, 0}, {"(3,45)", 0, 0},
                          {"(3)", 0, 0},   {"(a,4)", 0, 0}, {"", 0, 0},       {"(3;4)", 0, 0}};
    for (const Case& c : cases) {
        Description desc = TwoLevels();
        desc.mainData = {std::string("ENTRANCE=") + c.value};
        Read r = ReadText(desc.Text());
        EXPECT_EQ(c.x, r.dungeon->header.StartX()) << c.value;
        EXPECT_EQ(c.y, r.dungeon->header.StartY()) << c.value;
        // A result of 0, 0 marks a refused value in this table, which then has to be named in the
        // error log. "(0,9)" is valid and escapes the check by its 9; a valid "(0,0)" could not be
        // told apart.
        if (c.x == 0 && c.y == 0) {
            EXPECT_NE(std::string::npos, r.log.err.find("ENTRANCE")) << c.value;
        }
    }
}

TEST(RtcDescription, ValuesOutsideTheModelAreSkipped) {
    Description desc;
    // Short rows read as wall (the third row is the blank line after the grid).
    desc.levels.push_back({0, 0, 0, 4, 3, {"11", "1111"}});
    // Each of the two values counts once in the log, which makes the 2 expected below. The
    // negative x leaves the offset at 0, and the level itself still counts as a map.
    desc.levels.push_back({1, -1, 3, 300, 2, {"1111"}});     // offset and size skipped
    desc.levels.push_back({255, 0, 0, 2, 2, {"11", "11"}});  // no map 255
    desc.levels.push_back({2, 0, 0, 3, 1, {"111"}});
    // The first three fail by x, by level and by a negative x, and make the 3 in the log. The last
    // one is good and shows that the reader carries on after them.
    desc.items = {{"FLOORITEM_STAIRSUP", 999, 0, 0},
                  {"FLOORITEM_STAIRSUP", 0, 0, 7},
                  {"FLOORITEM_STAIRSUP", -1, 0, 0},
                  {"FLOORITEM_STAIRSUP", 2, 0, 2}};
    Read r = ReadText(desc.Text());
    Dungeon& d = *r.dungeon;
    // Skipped values are reported on the error stream but do not make Read fail.
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(3, d.MapCount());
    EXPECT_EQ(kSquareFloor, TypeAt(d, 0, 1, 0));
    EXPECT_EQ(kSquareWall, TypeAt(d, 0, 2, 0));
    EXPECT_EQ(kSquareFloor, TypeAt(d, 0, 3, 1));
    EXPECT_EQ(kSquareWall, TypeAt(d, 0, 0, 2));
    EXPECT_EQ(0, d.mapHeaders[1].XOffset());
    EXPECT_EQ(kSquareFloor, TypeAt(d, 2, 1, 0));  // the levels after the skipped ones are read
    EXPECT_EQ(kSquareStairs, TypeAt(d, 2, 2, 0));
    EXPECT_NE(std::string::npos, r.log.err.find("1 levels numbered above 254")) << r.log.err;
    EXPECT_NE(std::string::npos, r.log.err.find("2 OFFSET or SIZE values")) << r.log.err;
    EXPECT_NE(std::string::npos, r.log.err.find("3 stairs outside")) << r.log.err;
}

TEST(RtcDescription, DamagedInputEndsCleanly) {
    EXPECT_FALSE(std::make_unique<RtcDungeon>()->Read(nullptr, false));
    Read empty = ReadText("");
    EXPECT_FALSE(empty.ok);
    // Even after a failed read of an empty text the model holds one map, not none.
    EXPECT_EQ(1, empty.dungeon->MapCount());
    // A line longer than the line buffer, a level line without a grid, a
    // grid before any size.
    std::string text = "[Main Data]\nENTRANCE=(" + std::string(5000, '9') +
                       ")\n[Layout]\n; Level 0\n; Level 1\n"
                       "0101\n[Items]\n1 FLOORITEM_STAIRSUP 0\n";
    Read r = ReadText(text);
    // None of this damage makes Read fail, not even the item line that stops after its first
    // number. The two level lines still count as maps although no size was given.
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(2, r.dungeon->MapCount());
}

}  // namespace
