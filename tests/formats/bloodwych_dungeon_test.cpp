// The Bloodwych loader on files built from their layouts: the level header
// in the map headers, cells in row order with their whole words, the word
// to tile rule, the global cell index, the item and creature files, and
// damaged files that end cleanly.
#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <string>

#include "core/zfile.h"
#include "dungeon/open_dungeon.h"
#include "formats/bloodwych_dungeon.h"
#include "formats/dungeon_readers.h"
#include "formats/fixtures/bloodwych_files.h"
#include "support/test_support.h"

namespace {

using bwfix::Bytes;

// Puts the bytes into a stream for a loader to read. An empty vector may have a null data pointer,
// so the write is skipped for it, but Finish is still called.
void Fill(ZFile& stream, const Bytes& bytes) {
    if (!bytes.empty()) stream.Write(bytes.data(), uint32_t(bytes.size()));
    stream.Finish();
}

// The result of one load. The dungeon sits on the heap, so references taken to it stay valid when
// the struct itself is moved.
struct Loaded {
    std::unique_ptr<BloodwychDungeon> dungeon = std::make_unique<BloodwychDungeon>();
    bool ok = false;
    qdltest::Captured log;
};

// The stream ends with this function, so whatever the tests look at later must already be in the
// dungeon. The dungeon is returned after a failed read too, which lets tests check what was kept.
Loaded ReadLevels(const Bytes& file) {
    Loaded l;
    ZFile stream;
    Fill(stream, file);
    l.log = qdltest::Capture([&] { l.ok = l.dungeon->Read(&stream, false); });
    return l;
}

// Tiles are indexed by column first, while the file stores cells row by row. Swapping x and y here
// would read other cells, or run outside a level that is not square.
int TypeAt(Dungeon& d, int map, int x, int y) { return TileSquareType(d.maps[map].tiles[x][y]); }

TEST(BloodwychLevels, HeaderFieldsAndCellsInRowOrder) {
    // The fields are width, height, x offset, y offset and the cell words. Left empty, the words
    // are filled in as walls by the file builder.
    bwfix::Level l0{16, 16, 3, 0, {}};
    bwfix::Level l1{4, 2, 7, 5, {}};
    // Level 1, row 1, column 3 is the last cell: a stairs word.
    l1.words.assign(8, 0x0000);
    // The index is y x width + x: 1 x 4 + 3 = 7 is column 3 of row 1, and 2 in the next line is
    // column 2 of row 0.
    l1.words[1 * 4 + 3] = 0x0004;
    l1.words[0 * 4 + 2] = 0x0103;
    Loaded l = ReadLevels(bwfix::LevelFile({l0, l1}));
    ASSERT_TRUE(l.ok) << l.log.err;
    EXPECT_NE(std::string::npos, l.log.out.find("Start loading BW dungeon...\n"));
    BloodwychDungeon& d = *l.dungeon;
    EXPECT_EQ(5, d.kind);
    // The file has eight level slots whether they are used or not, so two levels still give eight
    // maps.
    EXPECT_EQ(8, d.MapCount());
    // The width and height bytes go into the fields that hold width - 1 and
    // height - 1, unchanged.
    EXPECT_EQ(16, (d.mapHeaders[0].SizeWord() >> 6) & 0x1F);
    EXPECT_EQ(16, (d.mapHeaders[0].SizeWord() >> 11) & 0x1F);
    EXPECT_EQ(0, d.mapHeaders[0].Level());
    EXPECT_EQ(3, d.mapHeaders[0].XOffset());
    EXPECT_EQ(0, d.mapHeaders[0].YOffset());
    // The width sits in bits 6 to 10 and the height in bits 11 to 15, five bits each, so 31 is the
    // largest value either can hold.
    EXPECT_EQ(4, (d.mapHeaders[1].SizeWord() >> 6) & 0x1F);
    EXPECT_EQ(2, (d.mapHeaders[1].SizeWord() >> 11) & 0x1F);
    EXPECT_EQ(7, d.mapHeaders[1].XOffset());
    EXPECT_EQ(5, d.mapHeaders[1].YOffset());
    // Level 0's unwritten cells are walls (0x0101); level 1 is floor but
    // for its two marked cells.
    EXPECT_EQ(kSquareWall, TypeAt(d, 0, 15, 15));
    EXPECT_EQ(0x0101u, d.CellWord(0, 15, 15));
    EXPECT_EQ(kSquareStairs, TypeAt(d, 1, 3, 1));
    EXPECT_EQ(0x0004u, d.CellWord(1, 3, 1));
    EXPECT_EQ(kSquareWall, TypeAt(d, 1, 2, 0));
    EXPECT_EQ(kSquareFloor, TypeAt(d, 1, 1, 1));
    // The whole word survives; the low-byte read gives 3.
    EXPECT_EQ(259u, d.CellWord(1, 2, 0));
    EXPECT_EQ(3, d.GetHexDat(1, 2, 0));
    EXPECT_EQ(256, d.levelCellCount[0]);
    EXPECT_EQ(8, d.levelCellCount[1]);
    // The first cell of a level is the sum of the cell counts before it, here 16 x 16 = 256.
    // CellToMapPos is tested on the same numbering further down.
    EXPECT_EQ(256, d.levelFirstCell[1]);
}

TEST(BloodwychLevels, OpenDungeonMakesTheLoaderForGame20) {
    // The readers must be registered before OpenDungeon is called, since the test expects game
    // number 20 to lead to this loader.
    ASSERT_TRUE(Formats_RegisterDungeonReaders());
    qdltest::TempDir dir;
    dir.Write("bw.dat", bwfix::LevelFile({{2, 1, 0, 0, {0x0000, 0x0103}}}));
    Dungeon* d = nullptr;
    qdltest::Capture([&] { d = OpenDungeon("bw.dat", 20); });
    ASSERT_NE(nullptr, d);
    auto* bw = dynamic_cast<BloodwychDungeon*>(d);
    ASSERT_NE(nullptr, bw);
    EXPECT_EQ(259u, bw->CellWord(0, 1, 0));
    EXPECT_EQ(kSquareFloor, TypeAt(*bw, 0, 0, 0));
    // Bloodwych files are not written, and a save says so.
    EXPECT_FALSE(d->SaveFile("out.dat", false));
    EXPECT_FALSE(dir.Exists("out.dat"));
    // The test owns the object OpenDungeon returned. bw points to the same object, so it is no
    // longer valid after this.
    delete d;
}

TEST(BloodwychLevels, CellWordToTile) {
    struct Case {
        uint16_t word;
        int type;
        int attributes;
    };
    // In the notes on the rows, b is the high byte of the word. For 0x0204 b is 2: bit 0 is clear,
    // which sets 0x04, and b & 6 is 2, which leaves 0x08 out. The upper half of the low byte can
    // matter too: 0x0004 is stairs but 0x0014 a wall, and 0x0003 is floor but 0x0013 a wall.
    const Case cases[] = {
        {0x0000, kSquareFloor, 0},
        {0x0040, kSquareFloor, 0},
        {0x0510, kSquareFloor, 0},
        {0x0101, kSquareWall, 0},
        {0x0001, kSquareWall, 0},
        {0x0002, kSquareFloor, 0},
        {0x0712, kSquareFloor, 0},
        {0x0003, kSquareFloor, 0},
        {0x0103, kSquareWall, 0},
        {0x0203, kSquareWall, 0},
        {0x0013, kSquareWall, 0},
        // stairs: bit 2 when b bit 0 is clear, bit 3 when b & 6 is 0 or 4
        {0x0004, kSquareStairs, 0x0C},
        {0x0104, kSquareStairs, 0x08},
        {0x0204, kSquareStairs, 0x04},
        {0x0304, kSquareStairs, 0x00},
        {0x0404, kSquareStairs, 0x0C},
        {0x0604, kSquareStairs, 0x04},
        {0x0014, kSquareWall, 0},
        // doors: b & 7 of 7 or 5 gives 0, of 3 or 1 gives 8
        {0x0705, kSquareDoor, 0},
        {0x0505, kSquareDoor, 0},
        {0x0305, kSquareDoor, 0x08},
        {0x0105, kSquareDoor, 0x08},
        {0x0B25, kSquareDoor, 0x08},
        {0x0205, kSquareDoor, 0},
        // pits only for b 1
        {0x0106, kSquarePit, 0},
        {0x0146, kSquarePit, 0},
        {0x0206, kSquareFloor, 0},
        {0x0007, kSquareWall, 0},
        {0x000F, kSquareWall, 0},
        {0xFF09, kSquareWall, 0},
    };
    // The 30 cases form a level one row high, so column x holds case x. A new row in the table
    // widens the level by itself.
    bwfix::Level level{int(std::size(cases)), 1, 0, 0, {}};
    for (const Case& c : cases) level.words.push_back(c.word);
    Loaded l = ReadLevels(bwfix::LevelFile({level}));
    ASSERT_TRUE(l.ok);
    for (int x = 0; x < int(std::size(cases)); ++x) {
        const Tile t = l.dungeon->maps[0].tiles[x][0];
        EXPECT_EQ(cases[x].type, TileSquareType(t)) << std::hex << cases[x].word;
        EXPECT_EQ(cases[x].attributes, TileAttributes(t)) << std::hex << cases[x].word;
        // Many words share a tile, so the tile cannot give the word back. It must be kept
        // separately and come back unchanged.
        EXPECT_EQ(cases[x].word, l.dungeon->CellWord(0, x, 0));
    }
}

TEST(BloodwychLevels, GlobalCellIndexToLevelAndCell) {
    // 4 x 3 (cells 0-11), 5 x 2 (12-21), an empty level, 3 x 3 (22-30).
    Loaded l = ReadLevels(bwfix::LevelFile({{4, 3, 0, 0, {}}, {5, 2, 0, 0, {}}, {0, 9, 0, 0, {}}, {3, 3, 0, 0, {}}}));
    ASSERT_TRUE(l.ok);
    struct Case {
        int index, map, x, y;
    };
    // Index 21 lies 9 cells into level 1, which is 5 wide: row 9 / 5 = 1, column 4. The empty
    // level owns no index, so 22 goes straight to map 3. Past the last level, 600 gives row 600 /
    // 255 = 2 and column 90.
    const Case cases[] = {
        {0, 0, 0, 0},
        {11, 0, 3, 2},
        {12, 1, 0, 0},
        {21, 1, 4, 1},
        {22, 3, 0, 0},
        {30, 3, 2, 2},
        // beyond every level: map 0 with rows of 255
        {31, 0, 31, 0},
        {600, 0, 90, 2},
    };
    for (const Case& c : cases) {
        const BloodwychCellPos p = l.dungeon->CellToMapPos(c.index);
        EXPECT_EQ(c.map, p.map) << c.index;
        EXPECT_EQ(c.x, p.x) << c.index;
        EXPECT_EQ(c.y, p.y) << c.index;
    }
}

TEST(BloodwychLevels, WidthsBeyondTheHeaderFieldAreCappedAndAllCellsRead) {
    // The words are floor rather than the default wall, so finding floor in column 39 shows that
    // the last cell was really read.
    bwfix::Level wide{40, 1, 0, 0, std::vector<uint16_t>(40, 0x0000)};
    Loaded l = ReadLevels(bwfix::LevelFile({wide}));
    ASSERT_TRUE(l.ok);
    // Masking 40 to five bits would give 8; the loader stores the largest value, 31, instead. The
    // true width stays in levelWidth, which is the one to use for widths above 31.
    EXPECT_EQ(31, (l.dungeon->mapHeaders[0].SizeWord() >> 6) & 0x1F);
    EXPECT_EQ(kSquareFloor, TypeAt(*l.dungeon, 0, 39, 0));
    EXPECT_EQ(40, l.dungeon->levelWidth[0]);
}

TEST(BloodwychLevels, DamagedFilesEndCleanly) {
    EXPECT_FALSE(std::make_unique<BloodwychDungeon>()->Read(nullptr, false));

    Loaded empty = ReadLevels({});
    EXPECT_FALSE(empty.ok);
    EXPECT_NE(std::string::npos, empty.log.err.find("too short")) << empty.log.err;

    // With no levels the file is only its header, so one byte less is the longest header that
    // still has to be refused.
    Bytes header = bwfix::LevelFile({});
    header.pop_back();
    EXPECT_FALSE(ReadLevels(header).ok);

    // Eight 255 x 255 levels promised, three cells given.
    Bytes cut = bwfix::LevelFile({{3, 1, 0, 0, {0x0000, 0x0000, 0x0000}}});
    // Bytes 0 to 7 are the widths and 8 to 15 the heights. Setting them afterwards promises
    // 520,200 cells without adding any.
    for (int i = 0; i < 8; ++i) cut[i] = cut[8 + i] = 255;
    cut.push_back(0x00);  // half a cell
    Loaded l = ReadLevels(cut);
    EXPECT_FALSE(l.ok);
    EXPECT_NE(std::string::npos, l.log.err.find("truncated")) << l.log.err;
    EXPECT_EQ(kSquareFloor, TypeAt(*l.dungeon, 0, 2, 0));
    // Cells that were never read are walls although their word is 0, a word that would turn into
    // floor when read. So the wall is a default of its own and not worked out from the word.
    EXPECT_EQ(kSquareWall, TypeAt(*l.dungeon, 0, 3, 0));
    EXPECT_EQ(0u, l.dungeon->CellWord(0, 3, 0));
}

// Runs one item load and overwrites *log with what it printed, so a log reused over several calls
// shows only the last. log must not be null.
bool LoadItemsOf(BloodwychDungeon& d, const Bytes& file, qdltest::Captured* log) {
    ZFile stream;
    Fill(stream, file);
    bool ok = false;
    *log = qdltest::Capture([&] { ok = d.LoadItems(&stream); });
    return ok;
}

TEST(BloodwychItems, GroupsBecomeRecordsPlacedByCellIndex) {
    // The levels come first because items are placed by their sizes: with 12 cells in level 0,
    // cell 13 is column 1, row 0 of map 1.
    Loaded l = ReadLevels(bwfix::LevelFile({{4, 3, 0, 0, {}}, {5, 2, 0, 0, {}}}));
    Bytes f = bwfix::ItemsFile({
        {13, 2, {{3, 7}, {0, 9}}},  // n = 1: one item, the type-0 pair is dropped
        {0, 1, {{5, 1}}},
    });
    // Empty groups up to the end of the group area; a group after it is not read.
    while (f.size() < 1023) bwfix::AppendGroup(f, {0, 0, {{0, 0}}});
    // Were this group read, its type 9 item would make the count 3 instead of 2.
    bwfix::AppendGroup(f, {1, 0, {{9, 9}}});
    qdltest::Captured log;
    EXPECT_TRUE(LoadItemsOf(*l.dungeon, f, &log));
    EXPECT_NE(std::string::npos, log.out.find("Number of items = 2\n")) << log.out;
    ASSERT_EQ(2, l.dungeon->itemCount);
    const BloodwychItem& a = l.dungeon->items[0];
    EXPECT_EQ(13, a.cellIndex);
    EXPECT_EQ(1, a.map);
    EXPECT_EQ(1, a.x);
    EXPECT_EQ(0, a.y);
    EXPECT_EQ(2, a.position);
    EXPECT_EQ(3, a.type);
    EXPECT_EQ(7, a.value);
    const BloodwychItem& b = l.dungeon->items[1];
    EXPECT_EQ(0, b.map);
    EXPECT_EQ(1, b.position);
    EXPECT_EQ(5, b.type);
}

TEST(BloodwychItems, TableLimitAndTruncatedFiles) {
    auto owned = std::make_unique<BloodwychDungeon>();
    BloodwychDungeon& d = *owned;
    // These 256 items fill the table exactly, so both items of the second group are surplus. They
    // are reported and dropped, and the load still counts as a success.
    std::vector<std::pair<int, int>> many(256, {4, 0});
    Bytes f = bwfix::ItemsFile({{0, 0, many}, {1, 0, {{6, 0}, {6, 1}}}});
    qdltest::Captured log;
    EXPECT_TRUE(LoadItemsOf(d, f, &log));
    EXPECT_EQ(256, d.itemCount);
    EXPECT_NE(std::string::npos, log.err.find("2 items beyond")) << log.err;

    // The missing byte is the value of the last pair, so that item is incomplete. The two before
    // it are kept although the load fails.
    Bytes cut = bwfix::ItemsFile({{0, 0, {{3, 1}}}, {2, 0, {{4, 1}, {5, 1}}}});
    cut.pop_back();
    EXPECT_FALSE(LoadItemsOf(d, cut, &log));
    EXPECT_EQ(2, d.itemCount);
    EXPECT_FALSE(LoadItemsOf(d, {0x12}, &log));
    // The count was 256 and then 2 on this same object, so each load starts again from zero rather
    // than adding to the last.
    EXPECT_EQ(0, d.itemCount);
    EXPECT_FALSE(d.LoadItems(nullptr));
}

TEST(BloodwychCreatures, RecordsLimitAndTruncation) {
    struct Case {
        int count;
        int records;
        bool ok;
        int kept;
    };
    // The columns are the count in the file, the records present, the expected result and the
    // number kept. Only 80 creatures fit, and going over that is not a failure; running out of
    // records is.
    const Case cases[] = {{2, 2, true, 2}, {3, 2, false, 2}, {100, 100, true, 80}, {0, 0, true, 0}};
    for (const Case& c : cases) {
        std::vector<bwfix::Creature> records;
        for (int i = 0; i < c.records; ++i) records.push_back({i, 30 - i, i % 8, 300 + i, 12});
        Bytes f = bwfix::CreaturesFile(c.count, records);
        // The third record then starts but breaks off after 8 bytes, and it must not be counted.
        if (!c.ok) f.resize(f.size() + 8, 0);  // half a record more
        auto owned = std::make_unique<BloodwychDungeon>();
        BloodwychDungeon& d = *owned;
        ZFile stream;
        Fill(stream, f);
        bool ok = false;
        qdltest::Captured log = qdltest::Capture([&] { ok = d.LoadCreatures(&stream); });
        EXPECT_EQ(c.ok, ok) << c.count;
        // The log gives the count from the file, not the number kept: it says 100 when 80 are
        // stored.
        EXPECT_NE(std::string::npos, log.out.find("Number of creatures = " + std::to_string(c.count) + "\n"));
        ASSERT_EQ(c.kept, d.creatureCount) << c.count;
        // The checks below use creature 1, which exists only when at least two were kept. Its 301
        // hit points do not fit in one byte, so a narrower read would show.
        if (c.kept < 2) continue;
        EXPECT_EQ(1, d.creatures[1].X());
        EXPECT_EQ(29, d.creatures[1].Y());
        EXPECT_EQ(1, d.creatures[1].Map());
        EXPECT_EQ(301, d.creatures[1].HitPoints());
        EXPECT_EQ(12, d.creatures[1].Type());
    }
    EXPECT_FALSE(std::make_unique<BloodwychDungeon>()->LoadCreatures(nullptr));
}

}  // namespace
