// The dungeon commands of the script language, run through ScriptRunner:
// the table commands that edit the runner's dungeon (set tile, the three
// item kinds, select map, modify header) with their range checks, the run
// dungeon of create / load / save / modify map, the "use dng2" dungeon and
// what a run releases, "transcode_act dungeon" and "convert dungeon".
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/script_runner.h"
#include "core/zfile.h"
#include "core/zmem.h"
#include "dungeon/dm1_dungeon.h"
#include "dungeon/dm2_dungeon.h"
#include "support/dungeon/dungeon_builder.h"
#include "support/test_support.h"

namespace {

using qdltest::Capture;
using qdltest::TempDir;

struct Ran {
    std::string out;
    std::string err;
};

// Runs the lines like a console line does, with d as the runner's dungeon.
Ran RunOn(Dungeon* d, const std::vector<std::string>& lines, int* selectedMap = nullptr) {
    Ran r;
    auto cap = Capture([&] {
        ScriptRunner runner;
        if (d) runner.SetDungeon(d);
        for (const std::string& line : lines) runner.AppendLine(line.c_str());
        runner.Run();
        if (selectedMap) *selectedMap = runner.selectedMap;
    });
    r.out = cap.out;
    r.err = cap.err;
    return r;
}

// Runs a script file of the working folder, as the start-up script runs.
Ran RunScript(const TempDir& dir, const std::string& text) {
    dir.Write("s.script", text);
    Ran r;
    auto cap = Capture([&] {
        ZFile file;
        file.Open("s.script", true);
        ScriptRunner runner;
        runner.SetFlag(RUNNER_QUANDREL_MODE, true);
        runner.RunStream(&file);
    });
    r.out = cap.out;
    r.err = cap.err;
    return r;
}

// An empty DM2 dungeon with map 0 of 4 x 3 floor tiles and map 1 of 2 x 2.
std::unique_ptr<DM2Dungeon> TwoMaps() {
    std::unique_ptr<DM2Dungeon> d(new DM2Dungeon());
    d->SetMapHeader(0, 4, 3, 0, 0, 0, kSquareFloor, 0);
    d->SetMapHeader(1, 2, 2, 1, 5, 6, kSquareFloor, 0);
    return d;
}

// Every tile byte of the 256 x 256 grids of the first maps.
std::vector<uint8_t> TileBytes(const Dungeon& d, int mapsToTake = 3) {
    std::vector<uint8_t> v;
    for (int m = 0; m < mapsToTake; ++m)
        for (int x = 0; x < 256; ++x)
            for (int y = 0; y < 256; ++y) v.push_back(d.maps[m].tiles[x][y]);
    return v;
}

unsigned UsedTotal(const Dungeon& d) {
    unsigned n = 0;
    for (const ThingDatabase& db : d.databases) n += db.used;
    return n;
}

// An add item line the table refuses: on the two-map dungeon it adds no
// record, changes no tile and warns with the given start.
void ExpectRefusedAddItem(const char* line, const char* warning) {
    SCOPED_TRACE(line);
    auto d = TwoMaps();
    std::vector<uint8_t> before = TileBytes(*d);
    Ran r = RunOn(d.get(), {line});
    EXPECT_EQ(0u, UsedTotal(*d));
    EXPECT_TRUE(TileBytes(*d) == before);
    EXPECT_NE(std::string::npos, r.err.find(warning)) << r.err;
}

std::vector<uint8_t> Bytes(const TempDir& dir, const std::string& rel) { return dir.ReadBytes(rel); }

// ---- set tile --------------------------------------------------------------

TEST(ScriptDungeonTable, SetTileMakesFloorOnlyInsideTheDungeon) {
    struct Case {
        const char* line;
        int map, x, y;  // the tile that becomes floor; map -1: none
        bool warns;
    };
    const Case cases[] = {
        {"set tile @(0,1,2)", 0, 1, 2, false},
        {"set tile @(1,200,255)", -1, 0, 0, true},         // inside the grid, beyond the map's own size
        {"set tile @(0,3)", 0, 3, 0, false},               // numbers that do not convert are 0
        {"set tile x @(1,0,0) @(0,2,1)", 0, 2, 1, false},  // the last position wins
        {"set tile @(0,2,1,north)", 0, 2, 1, false},
        {"set tile @(0,999,-5)", -1, 0, 0, true},
        {"set tile @(0,256,0)", -1, 0, 0, true},
        {"set tile @(0,-1,0)", -1, 0, 0, true},
        {"set tile @(2,0,0)", -1, 0, 0, true},  // map 2 is not in the dungeon
        {"set tile @(-1,0,0)", -1, 0, 0, true},
        {"set tile @(99999999999999,0,0)", -1, 0, 0, true},
        {"set tile @(x)", -1, 0, 0, false},  // no number: no position
        {"set tile 0 1 2", -1, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        auto d = TwoMaps();
        d->maps[0].tiles[1][2] = 0x05;  // wall with attribute bits
        std::vector<uint8_t> expected = TileBytes(*d);
        if (c.map >= 0) {
            uint8_t& t = expected[size_t(c.map) * 65536 + size_t(c.x) * 256 + size_t(c.y)];
            t = uint8_t((t & 0x1F) | 0x20);  // floor, the low five bits kept
        }
        Ran r = RunOn(d.get(), {c.line});
        EXPECT_TRUE(TileBytes(*d) == expected);
        EXPECT_EQ(c.warns, r.err.find("WARNING:set tile: position") != std::string::npos) << r.err;
    }
}

TEST(ScriptDungeonTable, EditsWithoutADungeonDoNothing) {
    for (const char* line :
         {"set tile @(0,1,1)", "add item teleporter @(0,1,1)", "add item clothe @(0,1,1)", "add item misc @(0,1,1)",
          "modify header dimy=4", "add item potion @(0,1,1)", "remove item @(0,1,1)"}) {
        SCOPED_TRACE(line);
        Ran r = RunOn(nullptr, {"select map 0", line});
        EXPECT_EQ(std::string::npos, r.err.find("WARNING")) << r.err;
    }
}

// ---- add item teleporter ----------------------------------------------------

TEST(ScriptDungeonTable, TeleporterRecordTileAndSwitches) {
    struct Case {
        const char* line;
        int x, y;               // source on map 0
        uint16_t word2, word4;  // record words at 2 and 4
        uint8_t tile;           // the source tile afterwards (bit 4: things)
    };
    const Case cases[] = {
        // Target bits 0-4 x, 5-9 y, options 0xF000; high byte of word 4 the map.
        {"add item teleporter @(0,2,1) $(1,1,0) open", 2, 1, 0xF001, 0x0100, 0xB8},
        {"add item teleporter @(0,3,2)", 3, 2, uint16_t(0xF000 | 3 | (2 << 5)), 0x0000, 0xB0},
        {"add item teleporter haze @(0,1,1) $(0,31,31)", 1, 1, uint16_t(0xF000 | 31 | (31 << 5)), 0x0000, 0xB4},
        {"add item teleporter @(0,0,2) $(1,0,1) sound open haze", 0, 2, uint16_t(0xF000 | (1 << 5)), 0x0100, 0xBC},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        auto d = TwoMaps();
        Ran r = RunOn(d.get(), {c.line});
        EXPECT_EQ("", r.err);
        ASSERT_EQ(1u, d->databases[1].used);
        const uint8_t* rec = d->GetRecord(1, 0);
        EXPECT_EQ(kThingEnd, ReadLE16(rec));
        EXPECT_EQ(c.word2, ReadLE16(rec + 2));
        EXPECT_EQ(c.word4, ReadLE16(rec + 4));
        EXPECT_EQ(c.tile, d->maps[0].tiles[c.x][c.y]);
        EXPECT_EQ(MakeThingId(1, 0, 0), d->maps[0].firstThings[c.x][c.y]);
        EXPECT_EQ(1u, UsedTotal(*d));
    }
}

TEST(ScriptDungeonTable, TeleporterOutOfRangeAddsNothing) {
    const char* lines[] = {
        "add item teleporter @(0,32,0)",  // beyond the first-thing grid
        "add item teleporter @(0,1,-1)",
        "add item teleporter @(2,1,1)",            // map not in the dungeon
        "add item teleporter @(0,1,1) $(0,32,0)",  // the record cannot hold the target
        "add item teleporter @(0,1,1) $(256,0,0)",
        "add item teleporter @(0,1,1) $(-1,0,0)",
    };
    for (const char* line : lines) ExpectRefusedAddItem(line, "WARNING:add item teleporter");
    // Without a source there is nothing to add, and nothing to warn about.
    auto d = TwoMaps();
    Ran r = RunOn(d.get(), {"add item teleporter $(0,1,1) open"});
    EXPECT_EQ(0u, UsedTotal(*d));
    EXPECT_EQ("", r.err);
}

// ---- add item clothe / misc -------------------------------------------------

TEST(ScriptDungeonTable, ClothingAndMiscRecords) {
    struct Case {
        const char* line;
        int category;
        int x, y;
        uint16_t word2;  // keep bit 7 set, the type in bits 0-6
    };
    const Case cases[] = {
        {"add item clothe @(0,1,1) id=5", 6, 1, 1, 0x0085},
        {"add item clothe id=9 @(0,2,0)", 6, 2, 0, 0x0089},
        {"add item clothe @(0,3,2)", 6, 3, 2, 0x0080},             // no id: type 0
        {"add item clothe @(0,3,2) id=7 id=-1", 6, 3, 2, 0x0087},  // -1 keeps what was given
        {"add item clothe @(0,1,2,c) id=127", 6, 1, 2, 0x00FF},
        {"add item misc @(0,1,1) id=3", 10, 1, 1, 0x0083},
        {"add item misc @(0,0,0,anything) id=65", 10, 0, 0, 0x00C1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        auto d = TwoMaps();
        const uint8_t tileBefore = d->maps[0].tiles[c.x][c.y];
        Ran r = RunOn(d.get(), {c.line});
        EXPECT_EQ("", r.err);
        ASSERT_EQ(1u, d->databases[c.category].used);
        EXPECT_EQ(1u, UsedTotal(*d));
        const uint8_t* rec = d->GetRecord(c.category, 0);
        EXPECT_EQ(kThingEnd, ReadLE16(rec));
        EXPECT_EQ(c.word2, ReadLE16(rec + 2));
        EXPECT_EQ(MakeThingId(c.category, 0, 0), d->maps[0].firstThings[c.x][c.y]);
        EXPECT_EQ(tileBefore | 0x10, d->maps[0].tiles[c.x][c.y]);  // square type kept
    }
}

TEST(ScriptDungeonTable, ItemsPileUpInOrderOnOneTile) {
    auto d = TwoMaps();
    RunOn(d.get(), {"add item clothe @(0,1,1) id=1", "add item misc @(0,1,1) id=2", "add item clothe @(0,1,1) id=3"});
    ThingId id = d->maps[0].firstThings[1][1];
    EXPECT_EQ(MakeThingId(6, 0, 0), id);
    id = ReadLE16(d->GetRecord(6, 0));
    EXPECT_EQ(MakeThingId(10, 0, 0), id);
    id = ReadLE16(d->GetRecord(10, 0));
    EXPECT_EQ(MakeThingId(6, 1, 0), id);
    EXPECT_EQ(kThingEnd, ReadLE16(d->GetRecord(6, 1)));
}

TEST(ScriptDungeonTable, ItemsOutOfRangeAddNothing) {
    const char* lines[] = {
        "add item clothe @(0,32,1) id=1",  "add item clothe @(5,1,1) id=1", "add item misc @(0,-1,1) id=1",
        "add item clothe @(0,1,1) id=128", "add item misc @(0,1,1) id=-2",
    };
    for (const char* line : lines) ExpectRefusedAddItem(line, "WARNING:add item");
    auto d = TwoMaps();
    RunOn(d.get(), {"add item clothe id=4", "add item misc 0 1 1 id=4"});  // no position
    EXPECT_EQ(0u, UsedTotal(*d));
}

// ---- select map / modify header ---------------------------------------------

TEST(ScriptDungeonTable, SelectMapWords) {
    struct Case {
        const char* line;
        int selected;
    };
    const Case cases[] = {{"select map 1", 1}, {"select map -1", 7},   {"select map abc", 0},
                          {"select map", 0},   {"select map 12x", 12}, {"select map 99999999999999999999", 2147483647}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        int selected = -2;
        RunOn(nullptr, {"select map 7", c.line}, &selected);
        EXPECT_EQ(c.selected, selected);
    }
}

TEST(ScriptDungeonTable, ModifyHeaderSetsTheHeightField) {
    struct Case {
        const char* line;
        int heightField;  // bits 11-15 of the word at 8; -1: unchanged
        bool warns;
    };
    const Case cases[] = {
        {"modify header dimy=32", 31, false}, {"modify header dimy=0", 31, false},               // (0 - 1) & 31
        {"modify header dimy=1", 0, false},   {"modify header dimx=9 dimy=5 dimy=6", 5, false},  // the last wins
        {"modify header xxxy=5", -1, false},  {"modify header", -1, false},
        {"modify header dimy=33", -1, true},  {"modify header dimy=-3", -1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        auto d = TwoMaps();
        d->mapHeaders[1].SetSizeWord(0x07FF);  // every other bit set
        d->dm2MapHeaders[1].SetSizeWord(0x07F5);
        Ran r = RunOn(d.get(), {"select map 1", c.line});
        const int expected = c.heightField < 0 ? 0 : c.heightField << 11;
        EXPECT_EQ(0x07FF | expected, d->mapHeaders[1].SizeWord());
        EXPECT_EQ(0x07F5 | expected, d->dm2MapHeaders[1].SizeWord());
        EXPECT_EQ(c.warns, r.err.find("WARNING:modify header") != std::string::npos) << r.err;
    }
}

TEST(ScriptDungeonTable, ModifyHeaderNeedsASelectedMapOfTheDungeon) {
    // No map selected, a map beyond the dungeon, negative maps.
    const std::vector<std::vector<std::string>> scripts = {
        {"modify header dimy=8"},
        {"select map 2", "modify header dimy=8"},
        {"select map 255", "modify header dimy=8"},
        {"select map -5", "modify header dimy=8"},
        {"select map -2147483648", "modify header dimy=8"},
    };
    for (const auto& lines : scripts) {
        SCOPED_TRACE(lines[0]);
        auto d = TwoMaps();
        uint8_t before[2][32];
        std::memcpy(before[0], d->mapHeaders, 32);
        std::memcpy(before[1], d->dm2MapHeaders, 32);
        RunOn(d.get(), lines);
        EXPECT_EQ(0, std::memcmp(before[0], d->mapHeaders, 32));
        EXPECT_EQ(0, std::memcmp(before[1], d->dm2MapHeaders, 32));
    }
}

// ---- run dungeon: create / modify map / save / load ------------------------

TEST(ScriptDungeonRun, ModifyMapDefinesTheMapOfTheRunDungeon) {
    struct Case {
        const char* line;
        int map, width, height, level, ox, oy;
    };
    const Case cases[] = {
        {"modify map", 0, 32, 32, 0, 0, 0},
        {"modify map m=2 x=4 y=3 z=5 ox=7 oy=9", 2, 4, 3, 5, 7, 9},
        {"modify map y=2 x=1 tileset=keep fill=wall", 0, 1, 2, 0, 0, 0},
        {"modify map x=0 y=-4", 0, 1, 1, 0, 0, 0},  // sizes below 1 become 1
        {"modify map m=254 x=2 y=2 z=15 ox=255 oy=255", 254, 2, 2, 15, 255, 255},
        {"modify map  x=5  y=6", 0, 5, 6, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        TempDir dir;
        Ran r = RunScript(dir, std::string("create dng2 d.dat\n") + c.line + "\nsave dng2\n");
        EXPECT_EQ(std::string::npos, r.err.find("WARNING")) << r.err;
        std::vector<uint8_t> f = Bytes(dir, "d.dat");
        ASSERT_GE(f.size(), 44u + 16u * unsigned(c.map + 1));
        EXPECT_EQ(c.map + 1, f[4]);
        EXPECT_EQ("", qdlfix::CheckLayout(f, true));
        const size_t h = 44 + 16 * size_t(c.map);
        const unsigned word = qdlfix::GetLE16(f, h + 8);
        EXPECT_EQ(c.level, int(word & 15));
        EXPECT_EQ(c.width, int(((word >> 6) & 31) + 1));
        EXPECT_EQ(c.height, int(((word >> 11) & 31) + 1));
        EXPECT_EQ(c.ox, f[h + 6]);
        EXPECT_EQ(c.oy, f[h + 7]);
        // The last map's tiles are floor, and end just before the checksum.
        const size_t tiles = size_t(c.width) * size_t(c.height);
        for (size_t i = f.size() - 2 - tiles; i < f.size() - 2; ++i) EXPECT_EQ(0x20, f[i]);
    }
}

TEST(ScriptDungeonRun, ModifyMapOutOfRangeChangesNothing) {
    const char* lines[] = {"modify map m=300 x=1000", "modify map m=255", "modify map m=-1",   "modify map x=33",
                           "modify map y=1000",       "modify map z=16",  "modify map ox=256", "modify map oy=-1"};
    TempDir dir;
    RunScript(dir, "create dng2 ref.dat\nmodify map m=0 x=3 y=3\nsave dng2\n");
    const std::vector<uint8_t> ref = Bytes(dir, "ref.dat");
    for (const char* line : lines) {
        SCOPED_TRACE(line);
        Ran r = RunScript(dir, std::string("create dng2 d.dat\nmodify map m=0 x=3 y=3\n") + line + "\nsave dng2\n");
        EXPECT_TRUE(Bytes(dir, "d.dat") == ref);
        EXPECT_NE(std::string::npos, r.err.find("WARNING:modify map")) << r.err;
    }
}

TEST(ScriptDungeonRun, SaveWithoutPathWritesBackToTheLoadedFile) {
    TempDir dir;
    RunScript(dir, "create dng2 \"a.dat\"\nmodify map x=3 y=2\nsave dng2\n");
    ASSERT_TRUE(dir.Exists("a.dat"));
    Ran r = RunScript(dir, "load dng2 a.dat\nset tile @(0,9,9)\nadd item misc @(0,1,1) id=2\nsave dng2\n");
    EXPECT_NE(std::string::npos, r.out.find("Loading a.dat as DM2 dungeon.\n"));
    EXPECT_NE(std::string::npos, r.out.find("Saving a.dat as DM2 dungeon.\n"));
    std::vector<uint8_t> f = Bytes(dir, "a.dat");
    EXPECT_EQ("", qdlfix::CheckLayout(f, true));
    EXPECT_EQ(1u, qdlfix::GetLE16(f, 12 + 2 * 10));  // the misc item
    // A later path replaces the run dungeon's path.
    RunScript(dir, "load dng2 a.dat\nsave dng2 b.dat\nadd item misc @(0,0,0) id=3\nsave dng2\n");
    EXPECT_EQ(2u, qdlfix::GetLE16(Bytes(dir, "b.dat"), 12 + 2 * 10));
    EXPECT_EQ(1u, qdlfix::GetLE16(Bytes(dir, "a.dat"), 12 + 2 * 10));
}

TEST(ScriptDungeonRun, CommandsWithoutTheirDungeonDoNothing) {
    TempDir dir;
    Ran r = RunScript(dir, "save dng2 x.dat\nmodify map m=0\nend dng2 y.dat\nend dng2\nuse dng2\nend dng2 z.dat\n");
    EXPECT_FALSE(dir.Exists("x.dat"));
    EXPECT_FALSE(dir.Exists("y.dat"));
    EXPECT_FALSE(dir.Exists("z.dat"));
    EXPECT_EQ(std::string::npos, r.out.find("Saving"));
}

TEST(ScriptDungeonRun, CreateAfterLoadLeavesNoStaleDungeon) {
    TempDir dir;
    RunScript(dir, "create dng2 a.dat\nmodify map x=4 y=4\nsave dng2\n");
    // The loaded dungeon is deleted by "create dng2"; the edits after it
    // have no dungeon to work on.
    RunScript(dir,
              "load dng2 a.dat\ncreate dng2 b.dat\nset tile @(0,1,1)\nadd item clothe @(0,1,1)\n"
              "add item teleporter @(0,2,2)\nselect map 0\nmodify header dimy=2\nend dng2 c.dat\nsave dng2\n");
    EXPECT_FALSE(dir.Exists("c.dat"));
    std::vector<uint8_t> b = Bytes(dir, "b.dat");
    ASSERT_GE(b.size(), 44u);
    EXPECT_EQ(0, b[4]);  // nothing defined
    unsigned things = 0;
    for (int k = 0; k < 16; ++k) things += qdlfix::GetLE16(b, 12 + 2 * k);
    EXPECT_EQ(0u, things);
}

TEST(ScriptDungeonRun, RunsReleaseTheDungeonsTheyMake) {
    TempDir dir;
    RunScript(dir, "create dng2 a.dat\nmodify map x=4 y=4\nsave dng2\n");
    const int64_t before = ZCurrentAlloc();
    RunScript(dir,
              "load dng2 a.dat\nuse dng2 a.dat\nuse dng2 a.dat\ncreate dng2 b.dat\nload dng2 a.dat\n"
              "use dng2 missing.dat\n");
    EXPECT_EQ(before, ZCurrentAlloc());
}

TEST(ScriptDungeonRun, UseAndEndRoundTripAndLeaveTheCallersDungeon) {
    TempDir dir;
    RunScript(dir,
              "create dng2 a.dat\nmodify map x=5 y=4\nsave dng2\n"
              "load dng2 a.dat\nadd item teleporter @(0,1,1) $(0,3,3) haze\nadd item misc @(0,1,1) id=1\n"
              "save dng2\n");
    RunScript(dir, "use dng2 a.dat\nadd item clothe @(0,2,2) id=2\nend dng2 b.dat\n");
    std::vector<uint8_t> b = Bytes(dir, "b.dat");
    EXPECT_EQ("", qdlfix::CheckLayout(b, true));
    EXPECT_EQ(1u, qdlfix::GetLE16(b, 12 + 2 * 6));
    RunScript(dir, "use dng2 b.dat\nend dng2 c.dat\n");
    EXPECT_TRUE(Bytes(dir, "c.dat") == b);

    // A dungeon the caller gives is edited, not deleted, and "use dng2"
    // only takes the runner's pointer away from it.
    auto mine = TwoMaps();
    mine->maps[1].tiles[1][1] = 0;
    mine->maps[0].tiles[0][0] = 0;
    RunOn(mine.get(), {"set tile @(1,1,1)", "use dng2 b.dat", "set tile @(0,0,0)"});
    EXPECT_EQ(0x20, mine->maps[1].tiles[1][1]);
    EXPECT_EQ(0x00, mine->maps[0].tiles[0][0]);
}

// ---- transcode_act, convert ---------------------------------------------------

// The builder's DM2 dungeon with two actuators: one first on a wall tile,
// one behind the misc item of a floor tile.
qdlfix::Fixture Dm2WithActuators() {
    using qdlfix::ThingOf;
    using qdlfix::W;
    qdlfix::Fixture f = qdlfix::SmallDm2Dungeon();
    f.records[3].push_back({W(qdlfix::kEnd), W(0x0081), W(0x0004), W(0x0000)});
    f.records[3].push_back({W(qdlfix::kEnd), W(0x0102), W(0x0008), W(0x0000)});
    f.maps[0].firsts[{0, 2}] = ThingOf(3, 0, 1);
    f.records[10][0][0] = W(ThingOf(3, 1, 3));  // the misc item of (1,4) leads to it
    return f;
}

TEST(ScriptDungeonFiles, TranscodeMovesActuatorsIntoDatabase11) {
    TempDir dir;
    dir.Write("sk.dat", qdlfix::BuildDungeon(Dm2WithActuators(), false, true));
    Ran r = RunScript(dir, "transcode_act dungeon sk.dat sk out.dat\n");
    EXPECT_NE(std::string::npos, r.out.find("Items modified : 2\n")) << r.out;
    std::vector<uint8_t> f = Bytes(dir, "out.dat");
    EXPECT_EQ("", qdlfix::CheckLayout(f, true));
    ASSERT_GE(f.size(), 44u);
    EXPECT_EQ(0u, qdlfix::GetLE16(f, 12 + 2 * 3));
    EXPECT_EQ(2u, qdlfix::GetLE16(f, 12 + 2 * 11));

    std::unique_ptr<DM2Dungeon> d(new DM2Dungeon());
    bool read = false;
    Capture([&] { read = d->LoadFile("out.dat", false); });
    ASSERT_TRUE(read);
    EXPECT_EQ(MakeThingId(11, 0, 1), d->maps[0].firstThings[0][2]);
    EXPECT_EQ(MakeThingId(11, 1, 3), ReadLE16(d->GetRecord(10, 0)));
    EXPECT_EQ(0x0102, ReadLE16(d->GetRecord(11, 1) + 2));

    // A file that does not open makes nothing.
    Ran missing = RunScript(dir, "transcode_act dungeon none.dat sk out2.dat\n");
    EXPECT_FALSE(dir.Exists("out2.dat"));
    EXPECT_NE(std::string::npos, missing.err.find("Can't open file none.dat"));
}

TEST(ScriptDungeonFiles, ConvertDm1ToDm2ReadsBack) {
    TempDir dir;
    dir.Write("dm.dat", qdlfix::BuildDungeon(qdlfix::SmallDungeon(), false, true));
    Ran r = RunScript(dir, "convert dungeon \"dm.dat\" out\\\\t2.dat dm1 dm2\n");
    EXPECT_NE(std::string::npos, r.out.find("Converting dungeon (dm.dat) [dm1] -> (out\\t2.dat) [dm2]\n")) << r.out;
    std::vector<uint8_t> f = Bytes(dir, "out/t2.dat");
    ASSERT_GE(f.size(), 44u);
    EXPECT_EQ(2, f[4]);
    std::unique_ptr<DM2Dungeon> d(new DM2Dungeon());
    bool read = false;
    Capture([&] { read = d->LoadFile("out/t2.dat", false); });
    EXPECT_TRUE(read);
    EXPECT_EQ(2, d->MapCount());
}

TEST(ScriptDungeonFiles, ConvertOtherKindsAreRefused) {
    TempDir dir;
    dir.Write("dm.dat", qdlfix::BuildDungeon(qdlfix::SmallDungeon(), false, true));
    struct Case {
        const char* words;
        const char* said;
    };
    const Case cases[] = {
        {"dm.dat t.dat dm2 dm1", "Usage: convert dungeon <source> <destination>"},
        {"dm.dat t.dat dm1 dm1", "Usage: convert dungeon <source> <destination>"},
        {"dm.dat t.dat dm1 xyz", "Usage: convert dungeon <source> <destination>"},
        {"dm.dat t.dat", "Usage: convert dungeon <source> <destination>"},
        {"", "Usage: convert dungeon <source> <destination>"},
        // A file of another game: no level file beside it, nothing read.
        {"dm.dat t.dat eob1 dm2", "dm.dat could not be read whole; nothing converted."},
        {"dm.dat t.dat lol dm2", "dm.dat could not be read whole; nothing converted."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words);
        Ran r = RunScript(dir, std::string("convert dungeon ") + c.words + "\n");
        EXPECT_NE(std::string::npos, r.err.find(c.said)) << r.err;
        EXPECT_FALSE(dir.Exists("t.dat"));
    }
}

TEST(ScriptDungeonFiles, ConvertOfAMissingOrEmptySourceWritesNothing) {
    TempDir dir;
    dir.Write("empty.dat", "");
    for (const char* source : {"none.dat", "empty.dat"}) {
        SCOPED_TRACE(source);
        Ran r = RunScript(dir, std::string("convert dungeon ") + source + " t.dat dm1 dm2\n");
        EXPECT_NE(std::string::npos, r.out.find("failed.\n")) << r.out;
        EXPECT_EQ(std::string::npos, r.out.find("done.")) << r.out;
        EXPECT_FALSE(dir.Exists("t.dat"));
    }
}

}  // namespace
