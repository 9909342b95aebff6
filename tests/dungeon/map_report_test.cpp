// MapReport: golden report files of the two-map fixture and of a Dungeon
// Master II dungeon, square and thing counting, recomputing, invalid
// dungeons. DistanceMap: fewest steps in small rooms, walls, extern squares,
// the start squares, and a 32 x 32 open map.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "dungeon/dm1_dungeon.h"
#include "dungeon/map_report.h"
#include "support/dungeon/golden.h"
#include "support/dungeon/loaded_fixture.h"
#include "support/test_support.h"

namespace {

using qdlfix::SplitLines;

// Writes an already computed report with its console output captured, and checks the outcome
// against `expected`. The file is looked up beneath `dir`, so the caller has to create the folder
// object first. A missing file comes back as an empty string.
std::string WriteReport(MapReport& r, const qdltest::TempDir& dir, bool expected = true) {
    bool ok = false;
    qdltest::Captured c = qdltest::Capture([&] { ok = r.Write(); });
    EXPECT_EQ(expected, ok);
    if (expected) {
        EXPECT_NE(std::string::npos, c.out.find("RQT>Report done.\n"));
    }
    return dir.Exists("output/pcdm_master.rep") ? dir.Read("output/pcdm_master.rep") : std::string();
}

// Compute gathers the counts that Write prints, so it has to run first. It takes no argument and
// works on the dungeon given to the constructor, so `d` must outlive `r`.
TEST(MapReportFile, TwoMapFixtureMatchesGolden) {
    qdltest::TempDir dir;
    auto d = qdlfix::LoadDm1(qdlfix::SmallDungeon());
    auto r = std::make_unique<MapReport>(d.get());
    ASSERT_TRUE(r->Compute());
    qdlfix::ExpectMatchesGolden(WriteReport(*r, dir), "dm1_map_report.txt");
}

TEST(MapReportFile, Dm2DungeonMatchesGolden) {
    qdltest::TempDir dir;
    auto d = qdlfix::LoadDm2(qdlfix::Dm2ReportFixture());
    auto r = std::make_unique<MapReport>(d.get());
    ASSERT_TRUE(r->Compute());
    qdlfix::ExpectMatchesGolden(WriteReport(*r, dir), "dm2_map_report.txt");
}

// The first percentage relates the map to the full 1024 squares, the second gives the share of
// walls; both are cut, not rounded. For 10 x 10 with 29 floors, 100 of 1024 is 9.77 and prints
// 009, and 71 walls of 100 print 071. The eight numbers that follow count the squares by type,
// walls first, padded to three digits, so 1024 takes four.
TEST(MapReportFile, TileLinesOfMapSizesAndWallRatios) {
    struct Case {
        int width, height, floors;  // the first `floors` squares of column 0 are floor
        const char* line;
    };
    const Case cases[] = {
        {32, 32, 0, "MAP 000: TILES = 1024 (100%) RW = 100%  1024.000.000.000.000.000.000.000"},
        {1, 1, 0, "MAP 000: TILES = 0001 (000%) RW = 100%  001.000.000.000.000.000.000.000"},
        {1, 1, 1, "MAP 000: TILES = 0001 (000%) RW = 000%  000.001.000.000.000.000.000.000"},
        {16, 32, 3, "MAP 000: TILES = 0512 (050%) RW = 099%  509.003.000.000.000.000.000.000"},
        {10, 10, 29, "MAP 000: TILES = 0100 (009%) RW = 071%  071.029.000.000.000.000.000.000"},
        {3, 7, 14, "MAP 000: TILES = 0021 (002%) RW = 033%  007.014.000.000.000.000.000.000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        qdltest::TempDir dir;
        auto d = std::make_unique<DM1Dungeon>();
        // A freshly sized map is all walls, which is why the cases only need to say how many
        // squares become floor.
        d->SetMapSize(0, c.width, c.height);
        // Fills downwards and goes on to the next column when one is full. With 14 floors and a
        // height of 7, i = 7 lands on (1, 0), so columns 0 and 1 are filled.
        for (int i = 0; i < c.floors; ++i) d->SetTileType(0, i / c.height, i % c.height, kSquareFloor);
        auto r = std::make_unique<MapReport>(d.get());
        ASSERT_TRUE(r->Compute());
        const std::vector<std::string> lines = SplitLines(WriteReport(*r, dir));
        ASSERT_GT(lines.size(), 1u);
        EXPECT_EQ(c.line, lines[1]);
    }
}

// Counting follows the chain of each tile and reads the sub-type from the record, whose layout
// depends on the category: the weapon has it in the low bits of the word at offset 2, the potion
// in that word's high byte.
TEST(MapReportCount, ThingsByCategoryAndSubtype) {
    auto d = std::make_unique<DM1Dungeon>();
    d->SetMapSize(0, 4, 4);
    d->SetMapSize(1, 4, 4);
    // A weapon (sub-type 8) and a potion (sub-type 6) on one tile.
    ThingId weapon = d->AddWeapon(1, 1, 0);
    WriteLE16(d->GetThingRecord(weapon) + 2, 8);
    ThingId potion = d->AllocRecord(8);
    WriteLE16(d->GetRecord(8, ThingIndex(potion)) + 2, uint16_t(6 << 8));
    // LinkThing takes the map before x and y, while the Add helpers take it after them. The potion
    // joins the weapon's tile, so finding both requires walking past the first thing.
    ASSERT_TRUE(d->LinkThing(0, 1, 1, potion));
    // A creature group whose type byte reads -3.
    ASSERT_NE(kThingEnd, d->AddCreature(2, 2, 1, -3, kThingEnd, 0, 1, 1, 1, 1, 1));
    // Things the counting does not reach: a chain on a tile without bit 4
    // and one beyond the map's size.
    ThingId hidden = d->AddWeapon(3, 3, 1);
    // The bit has to be cleared after AddWeapon, because linking the weapon is what sets it. The
    // chain itself stays in place, and the count must still skip it.
    d->maps[1].tiles[3][3] &= ~0x10;
    ASSERT_NE(kThingEnd, hidden);
    ASSERT_NE(kThingEnd, d->AddWeapon(6, 1, 1));

    auto r = std::make_unique<MapReport>(d.get());
    ASSERT_TRUE(r->Compute());
    EXPECT_EQ(1, r->maps[0].categoryCounts[5]);
    EXPECT_EQ(1, r->maps[0].categoryCounts[8]);
    EXPECT_EQ(1, r->maps[0].subtypeCounts[5][8]);
    EXPECT_EQ(1, r->maps[0].subtypeCounts[8][6]);
    EXPECT_EQ(1, r->maps[1].categoryCounts[4]);
    EXPECT_EQ(0, r->maps[1].categoryCounts[5]);
    // The group counts in category 4 but must not land in any sub-type slot. Summing all 256 also
    // catches a type wrongly read as an unsigned byte, where -3 would become 253.
    int creatureSubtypes = 0;
    for (int s = 0; s < 256; ++s) creatureSubtypes += r->maps[1].subtypeCounts[4][s];
    EXPECT_EQ(0, creatureSubtypes);
    EXPECT_EQ(1, r->subtypeTotals[5][8]);
    EXPECT_EQ(1, r->subtypeTotals[8][6]);
    for (int c = 0; c < 16; ++c) EXPECT_EQ(0, r->categoryTotals[c]);

    // Computing again counts the things a second time, the squares once.
    ASSERT_TRUE(r->Compute());
    EXPECT_EQ(2, r->maps[0].categoryCounts[5]);
    EXPECT_EQ(2, r->subtypeTotals[5][8]);
    // Slot 0 holds the walls. No square of the 4 x 4 map was given another type, so 16 is the
    // whole map, and 32 would mean the squares had been added up twice.
    EXPECT_EQ(16, r->maps[0].squareCounts[0]);
}

TEST(MapReportFile, WeaponLinesOfEveryMap) {
    qdltest::TempDir dir;
    auto d = std::make_unique<DM1Dungeon>();
    for (int m = 0; m < 4; ++m) d->SetMapSize(m, 2, 2);
    // x runs 0, 1, 0, so two of the three weapons share the tile (0, 0) and the total of 3 depends
    // on following a chain.
    for (int i = 0; i < 3; ++i) WriteLE16(d->GetThingRecord(d->AddWeapon(i % 2, 0, 3)) + 2, 45);
    WriteLE16(d->GetThingRecord(d->AddWeapon(1, 1, 3)) + 2, 0);
    auto r = std::make_unique<MapReport>(d.get());
    ASSERT_TRUE(r->Compute());
    const std::vector<std::string> lines = SplitLines(WriteReport(*r, dir));
    // Title, 4 tile lines, 4 category lines, then 47 lines per map.
    ASSERT_EQ(1u + 4 + 4 + 4 * 47, lines.size());
    // Each map's block is a heading and 46 weapons, numbered 0 to 45. The blocks start after 9
    // lines, so that of map 3 starts at 9 + 141 = 150.
    const size_t map3 = 1 + 4 + 4 + 3 * 47;
    EXPECT_EQ(
        "MAP 003: |0000||0000||0000||0000||0000||0004||0000||0000||0000||0000||0000||0000||0000||0000||0000||0000|",
        lines[1 + 4 + 3]);
    EXPECT_EQ("MAP 003 : WEAPONS:", lines[map3]);
    EXPECT_EQ("000(00): 0001 Eye of Time", lines[map3 + 1]);
    EXPECT_EQ("001(01): 0000 StormRing", lines[map3 + 2]);
    EXPECT_EQ("016(10): 0000 Vorpal Blade", lines[map3 + 17]);
    // Lines carry the sub-type in decimal and in hexadecimal, then the count and the name. The
    // heading takes the first line of the block, so sub-type 45 is found at offset 46.
    EXPECT_EQ("045(2D): 0003 The FirestaffB", lines[map3 + 46]);
    EXPECT_STREQ("", MapReport_WeaponName(46));
}

// A dungeon without maps is still valid: Compute and Write succeed, and the file holds the title
// with a CR LF line end.
TEST(MapReportFile, NoMapsGivesTheTitleOnly) {
    qdltest::TempDir dir;
    auto d = std::make_unique<DM1Dungeon>();
    auto r = std::make_unique<MapReport>(d.get());
    ASSERT_TRUE(r->Compute());
    EXPECT_EQ("MAP REPORT\r\n", WriteReport(*r, dir));
}

TEST(MapReportFile, InvalidDungeonWritesNothing) {
    qdltest::TempDir dir;
    auto r = std::make_unique<MapReport>(nullptr);
    EXPECT_FALSE(r->Compute());
    EXPECT_EQ("", WriteReport(*r, dir, false));
    // WriteReport returns an empty string for an empty file as well as for none, so the absence of
    // the file needs this check of its own.
    EXPECT_FALSE(dir.Exists("output/pcdm_master.rep"));
}

// A plain file named "output" occupies the place of the folder, so the report cannot be created
// inside it. The counts are valid here; only the saving fails.
TEST(MapReportFile, UnsavableFileIsAFailureWithoutTheDoneLine) {
    qdltest::TempDir dir;
    dir.Write("output", "a file where the folder should be");
    auto d = std::make_unique<DM1Dungeon>();
    auto r = std::make_unique<MapReport>(d.get());
    ASSERT_TRUE(r->Compute());
    // Starts as true so that the check below can pass only if Write itself returned false.
    bool ok = true;
    qdltest::Captured c = qdltest::Capture([&] { ok = r->Write(); });
    EXPECT_FALSE(ok);
    EXPECT_EQ(std::string::npos, c.out.find("Report done"));
}

// ------------------------------------------------------------ DistanceMap

// A map from rows of text: 'W' wall, '~' extern, '.' floor, 'o' pit,
// 'S' the start square (a floor).
struct TextMap {
    // Indexed as rows[y][x]. The map's width is taken from the first row, so there must be at
    // least one row and all rows should have the same length.
    std::vector<std::string> rows;
    // The start is taken from these fields alone. An 'S' in the rows is just a floor for the
    // reader's eye and has to agree with them.
    int startX = 0, startY = 0;
};

// Builds one dungeon with the maps numbered by their place in the list. The list must not be
// empty, since the start position comes from maps[0]; start fields of later maps are ignored.
std::unique_ptr<DM1Dungeon> BuildMaps(const std::vector<TextMap>& maps) {
    auto d = std::make_unique<DM1Dungeon>();
    for (size_t m = 0; m < maps.size(); ++m) {
        const TextMap& t = maps[m];
        d->SetMapSize(int(m), int(t.rows[0].size()), int(t.rows.size()));
        for (size_t y = 0; y < t.rows.size(); ++y)
            for (size_t x = 0; x < t.rows[y].size(); ++x) {
                int type = kSquareFloor;
                switch (t.rows[y][x]) {
                    case 'W':
                        type = kSquareWall;
                        break;
                    case '~':
                        type = kSquareExtern;
                        break;
                    case 'o':
                        type = kSquarePit;
                        break;
                    // Every other letter, '.' and 'S' included, keeps the floor type set above.
                    default:
                        break;
                }
                d->SetTileType(int(m), int(x), int(y), type);
            }
    }
    d->header.startPosition = qdlfix::StartWord(0, maps[0].startX, maps[0].startY, 0);
    return d;
}

// Distances of the first rows x columns of a map as rows of numbers.
std::vector<std::vector<int>> Grid(const DistanceMap& dm, int map, int width, int height) {
    // The distances are stored as [x][y]; turning them into [y][x] lets the expected grids below
    // be laid out like the drawn rooms.
    std::vector<std::vector<int>> g(static_cast<size_t>(height), std::vector<int>(static_cast<size_t>(width)));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) g[size_t(y)][size_t(x)] = dm.distances[map][x][y];
    return g;
}

using G = std::vector<std::vector<int>>;

// Steps go to the four neighbours only. The route runs down column 0 (4), along the bottom to (5,
// 4) at 9, up to (5, 2) at 11, round the right side to (6, 0) at 14, back along the top to (3, 0)
// at 17 and down into the pocket, ending at (2, 2) with 20. Diagonal steps would make many of
// these numbers smaller.
TEST(DistanceMapCompute, FewestStepsAroundWalls) {
    // A winding room: the right half and the pocket behind it are reached
    // only round the bottom row.
    TextMap room;
    room.rows = {
        "..W....", ".WW.WW.", ".W..W..", ".WWWW.W", ".......",
    };
    auto d = BuildMaps({room});
    auto dm = std::make_unique<DistanceMap>(d.get());
    ASSERT_TRUE(dm->Compute());
    const G expected = {
        {0, 1, -1, 17, 16, 15, 14},  {1, -1, -1, 18, -1, -1, 13}, {2, -1, 20, 19, -1, 11, 12},
        {3, -1, -1, -1, -1, 10, -1}, {4, 5, 6, 7, 8, 9, 10},
    };
    EXPECT_EQ(expected, Grid(*dm, 0, 7, 5));
    EXPECT_EQ(20, dm->largestDistance[0]);
    // Outside the map every square stays unreached.
    EXPECT_EQ(-1, dm->distances[0][7][0]);
    EXPECT_EQ(-1, dm->distances[0][31][31]);
}

// The square (2, 0) is two columns from the start, but the extern squares force the way round the
// bottom row, which makes it 6. The pit at (0, 1) costs one step like a floor.
TEST(DistanceMapCompute, ExternSquaresBlockAndPitsDoNot) {
    TextMap room;
    room.rows = {
        "S~.",
        "o~.",
        "...",
    };
    auto d = BuildMaps({room});
    auto dm = std::make_unique<DistanceMap>(d.get());
    ASSERT_TRUE(dm->Compute());
    const G expected = {
        {0, -1, 6},
        {1, -1, 5},
        {2, 3, 4},
    };
    EXPECT_EQ(expected, Grid(*dm, 0, 3, 3));
}

TEST(DistanceMapCompute, StartSquares) {
    // Map 0 starts at the header's X and Y; the start square counts 0 even
    // on a wall. Map 1 starts at (0, 0) whatever the header says.
    TextMap first;
    first.rows = {
        "....",
        ".W..",
        "....",
    };
    first.startX = 1;
    first.startY = 1;
    TextMap second;
    second.rows = {
        "...",
        "...",
    };
    auto d = BuildMaps({first, second});
    // Replaces the start word that BuildMaps stored. It now names map 1, yet X and Y are still (1,
    // 1), and map 0 must go on using them.
    d->header.startPosition = qdlfix::StartWord(1, 1, 1, 3);
    auto dm = std::make_unique<DistanceMap>(d.get());
    ASSERT_TRUE(dm->Compute());
    EXPECT_EQ((G{{2, 1, 2, 3}, {1, 0, 1, 2}, {2, 1, 2, 3}}), Grid(*dm, 0, 4, 3));
    EXPECT_EQ((G{{0, 1, 2}, {1, 2, 3}}), Grid(*dm, 1, 3, 2));
    EXPECT_EQ(3, dm->largestDistance[0]);
    EXPECT_EQ(3, dm->largestDistance[1]);
    // Maps past the map count stay unreached.
    EXPECT_EQ(-1, dm->distances[2][0][0]);
    // An untouched map has 0 as its largest distance, the same as a map whose start is enclosed.
    // Only the distances, -1 against 0 on the start square, tell the two apart.
    EXPECT_EQ(0, dm->largestDistance[2]);
}

// The outer ring is floor but lies behind the walls, so it stays at -1 just like the walls and the
// squares beyond the 5 x 5 map.
TEST(DistanceMapCompute, EnclosedStartReachesNothing) {
    TextMap room;
    room.rows = {
        ".....", ".WWW.", ".W.W.", ".WWW.", ".....",
    };
    room.startX = 2;
    room.startY = 2;
    auto d = BuildMaps({room});
    auto dm = std::make_unique<DistanceMap>(d.get());
    ASSERT_TRUE(dm->Compute());
    for (int x = 0; x < 32; ++x)
        for (int y = 0; y < 32; ++y) EXPECT_EQ((x == 2 && y == 2) ? 0 : -1, dm->distances[0][x][y]);
    EXPECT_EQ(0, dm->largestDistance[0]);
}

// The widest case: every square of a 32 x 32 floor, from a start inside it.
TEST(DistanceMapCompute, OpenMapOfThirtyTwoSquares) {
    auto d = std::make_unique<DM1Dungeon>();
    d->SetMapHeader(0, 32, 32, 0, 0, 0, kSquareFloor, 0);
    d->header.startPosition = qdlfix::StartWord(0, 5, 20, 0);
    auto dm = std::make_unique<DistanceMap>(d.get());
    ASSERT_TRUE(dm->Compute());
    // With no walls in the way, the fewest steps are the column difference plus the row
    // difference.
    for (int x = 0; x < 32; ++x)
        for (int y = 0; y < 32; ++y) ASSERT_EQ(std::abs(x - 5) + std::abs(y - 20), dm->distances[0][x][y]);
    // The farthest square is the corner (31, 0): 31 - 5 = 26 columns and 20 rows away from (5,
    // 20).
    EXPECT_EQ(26 + 20, dm->largestDistance[0]);
}

// A DistanceMap made without a dungeon refuses to compute. The 70 maps each have two floor squares
// and start at (0, 0), so the other square is one step away, and map 63 must still be worked out
// although more maps follow it.
TEST(DistanceMapCompute, InvalidDungeonAndManyMaps) {
    auto none = std::make_unique<DistanceMap>();
    EXPECT_FALSE(none->Compute());
    auto d = std::make_unique<DM1Dungeon>();
    for (int m = 0; m < 70; ++m) d->SetMapHeader(m, 2, 1, 0, 0, 0, kSquareFloor, 0);
    auto dm = std::make_unique<DistanceMap>(d.get());
    ASSERT_TRUE(dm->Compute());
    EXPECT_EQ(1, dm->distances[63][1][0]);
    EXPECT_EQ(1, dm->largestDistance[63]);
}

}  // namespace
