// The Lands of Lore importer on mazes and script files built from their
// layouts (the wall-code rule, doors, creature groups, level names and
// graphics sets), and the saved-game reader and dump on a test-built save.
#include "formats/lol_dungeon.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/zfile.h"
#include "dungeon/open_dungeon.h"
#include "formats/dungeon_readers.h"
#include "formats/fixtures/eob_level_files.h"
#include "support/test_support.h"

namespace {

using eobfix::Bytes;
using eobfix::LolScript;
using eobfix::Maze;
using qdltest::Capture;
using qdltest::TempDir;

// The readers are registered before the file is opened, and the raw pointer that comes back goes
// straight into the unique_ptr. A failed open therefore shows as an empty pointer, which the
// caller has to test before using it.
std::unique_ptr<Dungeon> Open(const std::string& path) {
    Formats_RegisterDungeonReaders();
    return std::unique_ptr<Dungeon>(OpenDungeon(path.c_str(), 34));
}

// Each row gives the codes of the four sides in order. Bit 3 of the tile tells which pair of sides
// matters: door code 3 gives 0x88 on sides 0 and 2, and 0x80 on sides 1 and 3. A door needs both
// opposite sides, so {3, 0, 0, 0} ends as 0x00. A creature needs 68 on the first two or the last
// two sides, so {68, 0, 68, 0} holds none.
TEST(LolSquare, WallCodesChooseTheTileAndWhatItHolds) {
    struct Case {
        Bytes codes;
        uint8_t tile;
        // -1 means no door; otherwise this is the button value that goes into the door's record, 1
        // for code 3 and 0 for code 8.
        int door;
        bool creature;
    };
    // Some codes count only in one position: 27 gives 0x48 on sides 0 and 1 but 0x00 on sides 1
    // and 2. Codes 23 and 24 differ in bit 2 of the tile, 0x6C against 0x68 on side 0. The last
    // row shows that a code without a rule of its own, 99, falls back to 0x00.
    const Case cases[] = {
        {{0, 0, 0, 0}, 0x20, -1, false},   {{2, 1, 1, 2}, 0x00, -1, false},   {{3, 1, 3, 1}, 0x88, 1, false},
        {{1, 3, 1, 3}, 0x80, 1, false},    {{8, 0, 8, 0}, 0x88, 0, false},    {{0, 8, 0, 8}, 0x80, 0, false},
        {{3, 0, 0, 0}, 0x00, -1, false},   {{23, 1, 1, 1}, 0x6C, -1, false},  {{1, 23, 1, 1}, 0x64, -1, false},
        {{24, 0, 0, 0}, 0x68, -1, false},  {{0, 0, 0, 24}, 0x60, -1, false},  {{27, 27, 0, 0}, 0x48, -1, false},
        {{0, 27, 27, 0}, 0x00, -1, false}, {{0, 0, 28, 28}, 0x20, -1, false}, {{53, 54, 55, 53}, 0x00, -1, false},
        {{68, 68, 0, 5}, 0x20, -1, true},  {{5, 0, 68, 68}, 0x20, -1, true},  {{68, 0, 68, 0}, 0x00, -1, false},
        {{99, 0, 0, 0}, 0x00, -1, false},
    };
    for (const Case& c : cases) {
        const LolSquare s = LolSquareOfCodes(c.codes.data());
        // The four codes go into every failure message, since the loop sets no trace of its own.
        const std::string what = std::to_string(c.codes[0]) + " " + std::to_string(c.codes[1]) + " " +
                                 std::to_string(c.codes[2]) + " " + std::to_string(c.codes[3]);
        EXPECT_EQ(s.tile, c.tile) << what;
        EXPECT_EQ(s.door, c.door) << what;
        EXPECT_EQ(s.creature, c.creature) << what;
    }
}

// The name is picked in file order: "level1.cmz" is passed over for its dot and "FOREST1" wins,
// while "x" after it is ignored. When each string has a dot the name stays empty and the graphics
// set is 0.
TEST(LolLevelScript, TheNameIsTheFirstStringWithoutADot) {
    struct Case {
        std::vector<std::string> strings;
        const char* name;
        // The lookup is case-sensitive: "FOREST1" gives set 1, while "forest1" is a valid level
        // name but gives 0, the same as no name at all.
        int set;
    };
    const Case cases[] = {
        {{"level1.cmz", "FOREST1", "x"}, "FOREST1", 1},
        {{"CIMMERIA", "KEEP"}, "CIMMERIA", 11},
        {{"forest1"}, "forest1", 0},
        {{"only.dot"}, "", 0},
    };
    for (const Case& c : cases) {
        ZFile f;
        const Bytes bytes = LolScript(c.strings);
        f.Write(bytes.data(), uint32_t(bytes.size()));
        f.Finish();
        LolLevelScript script;
        // The reader prints strings and variables while it reads, so the call runs inside Capture
        // and the printed text is checked below along with the filled script.
        auto cap = Capture([&] { EXPECT_TRUE(ReadLolLevelScript(&f, &script)); });
        EXPECT_EQ(script.strings, c.strings);
        EXPECT_EQ(script.levelName, c.name);
        EXPECT_EQ(LolGraphicsSetOf(script.levelName.c_str()), c.set);
        EXPECT_NE(cap.out.find("STR000: " + c.strings[0] + "\n"), std::string::npos) << cap.out;
        EXPECT_NE(cap.out.find("V1 = 1 V2 = 2 V3 = 3 V4 = 4\n"), std::string::npos) << cap.out;
    }
    // A file shorter than its start, and one whose offsets never end.
    ZFile shortFile;
    shortFile.Write("FORM", 4);
    shortFile.Finish();
    LolLevelScript script;
    Capture([&] { EXPECT_FALSE(ReadLolLevelScript(&shortFile, &script)); });
    // The file is otherwise well formed, so the read gets past the header. The filler has room for
    // up to 200 16-bit words, more than the 128 strings allowed, and the read must still return
    // true.
    Bytes endless = LolScript({"A"});
    endless[28] = endless[29] = endless[30] = endless[31] = 0xFF;  // text size beyond every word
    endless.resize(32 + 400, 0x01);
    ZFile endlessFile;
    endlessFile.Write(endless.data(), uint32_t(endless.size()));
    endlessFile.Finish();
    Capture([&] { EXPECT_TRUE(ReadLolLevelScript(&endlessFile, &script)); });
    EXPECT_LE(script.strings.size(), 128u);
}

TEST(LolDungeon, ReadsTheMazesWithDoorsCreaturesAndGraphicsSets) {
    TempDir dir;
    Maze one(32, 32);
    one.Set(3, 4, {68, 68, 1, 1}).Set(5, 5, {3, 1, 3, 1}).Set(6, 5, {8, 0, 8, 0}).Set(7, 7, {23, 1, 1, 1});
    // Only level 1 is opened by name, yet two maps are expected: the reader goes on to
    // level2.cmz.maz in the same folder, and level N becomes map N - 1.
    dir.Write("fx/lol/level1.cmz.maz", one.File());
    dir.Write("fx/lol/level1.ini", LolScript({"level1.cmz", "FOREST1"}));
    // Level 2: 6 bytes per tile, a creature and no script.
    Maze two(16, 8, 6);
    // The first four bytes are the wall codes and the two 7s are extra. A reader that stepped 4
    // bytes per tile instead of 6 would find this creature at the wrong place or not at all.
    two.Set(2, 3, {1, 1, 68, 68, 7, 7});
    dir.Write("fx/lol/level2.cmz.maz", two.File());
    std::unique_ptr<Dungeon> d;
    auto cap = Capture([&] { d = Open("fx/lol/level1.cmz.maz"); });
    ASSERT_TRUE(d);
    EXPECT_EQ(d->kind, 7);
    ASSERT_EQ(d->MapCount(), 2) << cap.err;
    EXPECT_NE(cap.out.find("STR001: FOREST1\n"), std::string::npos) << cap.out;
    // Map 0 gets set 1 through its script's name FOREST1. Map 1 has no script and so falls back to
    // 0.
    EXPECT_EQ(d->dm2MapHeaders[0].GraphicsSet(), 1);
    EXPECT_EQ(d->dm2MapHeaders[1].GraphicsSet(), 0);
    EXPECT_EQ(d->mapHeaders[0].Level(), 0);
    EXPECT_EQ(d->mapHeaders[1].Level(), 0);
    EXPECT_EQ(d->mapHeaders[1].Width(), 16);
    EXPECT_EQ(d->mapHeaders[1].Height(), 8);

    // Creature groups of type 19, 100 hit points; their floors keep bit 4.
    for (auto [m, x, y] : {std::tuple{0, 3, 4}, std::tuple{1, 2, 3}}) {
        const ThingId id = d->GetFirstThing(m, x, y);
        // This has to stop the test: the record lookup below uses database 4 and would read some
        // other record if the thing were of another category.
        ASSERT_EQ(ThingCategory(id), 4) << m;
        EXPECT_EQ(d->GetThingSubtype(id), 19);
        EXPECT_EQ(ReadLE16(d->GetRecord(4, ThingIndex(id)) + 6), 100);
        // 0x30 is the open floor 0x20 with bit 4 (0x10), which marks that things lie on the tile.
        EXPECT_EQ(d->maps[m].tiles[x][y], 0x30);
    }
    // Doors with their records: button 1 for code 3, 0 for code 8.
    EXPECT_EQ(d->maps[0].tiles[5][5], 0x98);
    // 0x98 is the door tile 0x88 with the thing bit 0x10 added, because each door has a record on
    // its tile.
    EXPECT_EQ(d->maps[0].tiles[6][5], 0x98);
    const uint8_t* door3 = d->GetRecord(0, ThingIndex(d->GetFirstThing(0, 5, 5)));
    const uint8_t* door8 = d->GetRecord(0, ThingIndex(d->GetFirstThing(0, 6, 5)));
    // The word at byte 2 of a door record holds the button in bit 6 and the direction in bit 5.
    EXPECT_EQ((ReadLE16(door3 + 2) >> 6) & 1, 1);
    EXPECT_EQ((ReadLE16(door8 + 2) >> 6) & 1, 0);
    EXPECT_EQ((ReadLE16(door8 + 2) >> 5) & 1, 1);  // vertical
    EXPECT_EQ(d->databases[0].used, 2u);
    EXPECT_EQ(d->maps[0].tiles[7][7], 0x6C);
    // No side bytes.
    EXPECT_EQ(d->GetSideGfx(0, 5, 5, 0), 0);

    // Nothing written above sets a start position, so these values come from the reader.
    EXPECT_EQ(d->header.StartX(), 13);
    EXPECT_EQ(d->header.StartY(), 17);
    EXPECT_EQ(d->header.StartFacing(), 0);
    EXPECT_EQ(d->header.StartMap(), 0);
}

// The mazes are cut at 0, 89, 178 bytes and so on, beginning with an empty file. The creature sits
// in the first tile and the door in the last, so the record counts show how far a refused read
// got.
TEST(LolDungeon, DamagedMazesEndCleanly) {
    TempDir dir;
    Maze maze(32, 32);
    maze.Set(0, 0, {68, 68, 0, 0}).Set(31, 31, {3, 0, 3, 0});
    const Bytes whole = maze.File();
    for (size_t cut = 0; cut < whole.size(); cut += 89) {
        dir.Write("cut/level1.cmz.maz", Bytes(whole.begin(), whole.begin() + cut));
        // The dungeon is built directly instead of through Open, so that the result of Read and
        // the records left after a failure can both be examined.
        auto d = std::make_unique<LolDungeon>();
        ZFile stream;
        // It starts as true, so the check below passes only if Read itself returned false.
        bool read = true;
        Capture([&] {
            stream.Open("cut/level1.cmz.maz");
            read = d->Read(&stream, false);
        });
        EXPECT_FALSE(read);
        EXPECT_EQ(d->databases[0].used, 0u);  // the door is in the last tile
        // The creature may have been added before the data ran out, so either 0 or 1 is right, but
        // never more.
        EXPECT_LE(d->databases[4].used, 1u);
    }
    // Bytes per tile below 4: the level is refused.
    dir.Write("cut/level1.cmz.maz", Maze(4, 4, 3).File());
    // Three bytes cannot hold the codes of four sides, so the refusal must leave no map behind.
    auto d = std::make_unique<LolDungeon>();
    ZFile stream;
    Capture([&] {
        stream.Open("cut/level1.cmz.maz");
        EXPECT_FALSE(d->Read(&stream, false));
    });
    EXPECT_EQ(d->MapCount(), 0);
}

// A saved game laid out at its fixed offsets.
Bytes SaveFile() {
    // After the first 7542 bytes come 30 blocks of 2500 bytes, one per map.
    Bytes f(7542 + 30 * 2500, 0);
    eobfix::PutName(f, 0, "MY SAVE");
    auto put16 = [&](size_t at, uint16_t v) {
        f[at] = uint8_t(v);
        f[at + 1] = uint8_t(v >> 8);
    };
    // Champion records are 130 bytes long and start at 65, so champion 1 begins at 195. The
    // offsets added to ch below count from there.
    const size_t ch = 65 + 130;  // champion 1
    eobfix::PutName(f, ch + 2, "Ak'shel");
    put16(ch + 57, 45);
    put16(ch + 59, 50);
    put16(ch + 61, 7);
    put16(ch + 63, 12);
    f[ch + 102] = 3;
    f[ch + 104] = 0xFF;  // a signed level
    // The low half is stored first: 1 * 65536 + 34464 = 100000, which the dump shows as the
    // Thief's XP.
    put16(ch + 112, 0x86A0);
    put16(ch + 114, 0x0001);  // 100000
    // Inventory slots are 2-byte item numbers from 607 on; the number refers to the item table,
    // not to an item type.
    put16(607, 2);            // inventory 0: item 2
    put16(607 + 2, 999);      // inventory 1: no such item
    // Items are 16 bytes each from 1142, so item 2 lies at 1174. Byte 11 is its map, the word at
    // 12 its type and byte 14 its charges.
    const size_t item = 1142 + 16 * 2;
    f[item + 11] = 4;
    put16(item + 12, 1);
    f[item + 14] = 9;
    f[7542 + 2500] = 0xAB;
    return f;
}

TEST(LolSave, ReadAndDumpTheFixedFields) {
    TempDir dir;
    // The row number after the heading is the item type: type 0 is Nothing and type 1 is Salve.
    dir.Write("items.csv", "ITEM;VALUE\nNothing;0\nSalve;5\n");
    const Bytes bytes = SaveFile();
    ZFile in;
    in.Write(bytes.data(), uint32_t(bytes.size()));
    in.Finish();
    auto save = std::make_unique<LolSaveGame>();
    ASSERT_TRUE(ReadLolSave(&in, save.get()));
    EXPECT_STREQ(save->champions[1].name, "Ak'shel");
    EXPECT_EQ(save->champions[1].levels[2], -1);
    EXPECT_EQ(save->items[2].type, 1);

    ZFile out;
    ASSERT_TRUE(DumpLolSave(&out, save.get(), "items.csv"));
    out.Finish();
    const std::string text(reinterpret_cast<const char*>(out.Data()), out.Size());
    // An inventory line shows the item number in hex, then that item's type and name. Slot 1 holds
    // 999 (0x03E7), which is no item, so its type prints as 0 and its name stays empty, unlike
    // item 3, a real item of type 0 named Nothing. M01 starts with the 0xAB placed at 7542 + 2500.
    for (const char* line :
         {"SAVE NAME: MY SAVE\r\n", "CHAMPION 1: Ak'shel\r\n", "HP:   0045 / 0050\r\n", "Mana: 0007 / 0012\r\n",
          "Fighter: 03 XP = 000000\r\n", "Thief:   00 XP = 100000\r\n", "Wizard:  -1 XP = 000000\r\n",
          "Inventory 00 = [0002]=[0001] Salve\r\n", "Inventory 01 = [03E7]=[0000] \r\n",
          "Item 002 = [0001] Salve\t\t Map = 04 / Charges = 9\r\n", "Item 003 = [0000] Nothing\t\t", "M01: AB 00 "})
        EXPECT_NE(text.find(line), std::string::npos) << line;

    // Without the table every name is empty; a short file keeps the rest.
    ZFile bare;
    // A missing table is no failure: the dump still returns true, and only the names are lost.
    Capture([&] { ASSERT_TRUE(DumpLolSave(&bare, save.get(), "missing.csv")); });
    bare.Finish();
    const std::string bareText(reinterpret_cast<const char*>(bare.Data()), bare.Size());
    EXPECT_NE(bareText.find("Inventory 00 = [0002]=[0001] \r\n"), std::string::npos);
    ZFile shortIn;
    // Champion 1 begins at byte 195, past these 100 bytes, so the name expected below can only be
    // the one left from the first read into the same object.
    shortIn.Write(bytes.data(), 100);
    shortIn.Finish();
    ASSERT_TRUE(ReadLolSave(&shortIn, save.get()));
    EXPECT_STREQ(save->champions[1].name, "Ak'shel");
    EXPECT_FALSE(ReadLolSave(nullptr, save.get()));
    EXPECT_FALSE(DumpLolSave(nullptr, save.get()));
}

}  // namespace
