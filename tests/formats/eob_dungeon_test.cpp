// The Eye of the Beholder importer on level files built from their layouts:
// the wall-code rule, a three-level folder with its level scripts read
// through OpenDungeon, the creature names, and damaged mazes and scripts
// that must end cleanly.
#include "formats/eob_dungeon.h"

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
using eobfix::InCps;
using eobfix::InfBuilder;
using eobfix::Maze;
using qdltest::Capture;
using qdltest::TempDir;

std::unique_ptr<Dungeon> Open(const std::string& path) {
    Formats_RegisterDungeonReaders();
    return std::unique_ptr<Dungeon>(OpenDungeon(path.c_str(), 31));
}

TEST(EobSquare, WallCodesChooseTheTileByTheFirstMatchingRow) {
    struct Case {
        Bytes sides;
        uint8_t tile;
        bool word28;
    };
    const Case cases[] = {
        {{0, 0, 0, 0}, 0x20, false},
        {{1, 2, 2, 1}, 0x00, false},
        {{3, 1, 3, 1}, 0x88, false},
        {{1, 8, 1, 1}, 0x80, false},
        {{12, 0, 0, 0}, 0x88, false},
        {{0, 0, 0, 18}, 0x80, false},
        {{23, 24, 0, 0}, 0x64, false},
        {{0, 24, 0, 0}, 0x60, false},
        {{25, 0, 0, 0}, 0xC0, false},
        {{28, 28, 28, 28}, 0x20, true},
        {{26, 26, 26, 26}, 0x20, false},
        {{27, 27, 27, 27}, 0x48, false},
        {{27, 27, 27, 0}, 0xE0, false},
        {{0, 34, 0, 0}, 0x00, false},
        {{40, 0, 40, 0}, 0x88, false},
        {{0, 40, 0, 40}, 0x80, false},
        {{40, 0, 0, 0}, 0xE0, false},
        {{0, 0, 52, 0}, 0xA0, false},
        {{62, 0, 0, 0}, 0x00, false},
        {{0, 0, 0, 64}, 0xC1, false},
        {{5, 6, 7, 9}, 0xE0, false},
        // A door code beats the stairs on the same square.
        {{23, 3, 0, 0}, 0x80, false},
    };
    for (const Case& c : cases) {
        const EobSquare s = EobSquareOfSides(c.sides.data());
        EXPECT_EQ(s.tile, c.tile) << int(c.sides[0]) << " " << int(c.sides[1]) << " " << int(c.sides[2]) << " "
                                  << int(c.sides[3]);
        EXPECT_EQ(s.word28, c.word28);
    }
}

TEST(EobCreatureNames, TwentyFourNamesAndNothingBeyond) {
    EXPECT_STREQ(EobCreatureName(0), "Kobold");
    EXPECT_STREQ(EobCreatureName(5), "Flind");
    EXPECT_STREQ(EobCreatureName(13), "Skeleton Warrior");
    EXPECT_STREQ(EobCreatureName(23), "Golem");
    EXPECT_STREQ(EobCreatureName(24), "");
    EXPECT_STREQ(EobCreatureName(-1), "");
    EXPECT_STREQ(EobCreatureName(255), "");
}

TEST(EobGraphicsSet, WallSetNamesAreComparedExactly) {
    EXPECT_EQ(EobGraphicsSetOf("brick"), 0);
    EXPECT_EQ(EobGraphicsSetOf("blue"), 1);
    EXPECT_EQ(EobGraphicsSetOf("drow"), 2);
    EXPECT_EQ(EobGraphicsSetOf("green"), 3);
    EXPECT_EQ(EobGraphicsSetOf("xanatha"), 4);
    EXPECT_EQ(EobGraphicsSetOf("Blue"), 0);
    EXPECT_EQ(EobGraphicsSetOf(""), 0);
}

// Three levels: level 1 with a script (wall set "blue", a MONSTER1 at
// (4, 3) and a MONSTER2 at (6, 2)), level 2 without one, level 3 with a
// second monster; no level4.maz.
void WriteThreeLevels(const TempDir& dir, const std::string& folder) {
    Maze one(32, 32);
    one.Set(4, 3, {0, 0, 0, 0}).Set(6, 2, {0, 0, 0, 0}).Set(5, 5, {3, 1, 3, 1}).Set(7, 7, {28, 28, 28, 28});
    one.Set(8, 8, {27, 27, 27, 1});
    dir.Write(folder + "/level1.maz", one.File());
    InfBuilder s1;
    s1.Names("level1", "blue", "blue", "kobold", "leech").Monster(0, 1, 0, 4, 3).Monster(1, 1, 1, 6, 2);
    s1.Monster(2, 0, 0, 9, 9);  // byte 0 is 0: no monster
    dir.Write(folder + "/level1.inf", InCps(s1.File()));
    dir.Write(folder + "/level2.maz", Maze(32, 32).Set(1, 1, {0, 0, 0, 0}).File());
    dir.Write(folder + "/level3.maz", Maze(32, 32).Set(2, 2, {0, 0, 0, 0}).File());
    InfBuilder s3;
    s3.Names("level3", "Blue", "blue", "zombie", "flind").Monster(0, 1, 1, 2, 2);
    dir.Write(folder + "/level3.inf", InCps(s3.File()));
}

TEST(EobDungeon, ReadsEveryLevelOfTheFolderWithItsScript) {
    TempDir dir;
    WriteThreeLevels(dir, "fx/eob");
    std::unique_ptr<Dungeon> d;
    auto cap = Capture([&] { d = Open("fx/eob/level1.maz"); });
    ASSERT_TRUE(d);
    EXPECT_EQ(d->kind, 7);
    ASSERT_EQ(d->MapCount(), 3);
    for (int m = 0; m < 3; ++m) {
        EXPECT_EQ(d->mapHeaders[m].Width(), 32);
        EXPECT_EQ(d->mapHeaders[m].Height(), 32);
        EXPECT_EQ(d->mapHeaders[m].Level(), m);
    }
    EXPECT_NE(cap.out.find("Reading EOB INF file (fx/eob/level1.inf) ...\n"), std::string::npos) << cap.out;
    EXPECT_NE(cap.out.find("[000E] WALLSET = blue\n"), std::string::npos);
    EXPECT_NE(cap.out.find("[004E] MON 01 / T=0 (kobold) "), std::string::npos);
    EXPECT_NE(cap.err.find("fx/eob/level2.inf"), std::string::npos) << cap.err;

    // Graphics sets: "blue" 1; no script 0; "Blue" 0.
    EXPECT_EQ(d->dm2MapHeaders[0].GraphicsSet(), 1);
    EXPECT_EQ(d->dm2MapHeaders[1].GraphicsSet(), 0);
    EXPECT_EQ(d->dm2MapHeaders[2].GraphicsSet(), 0);

    // Creatures: type file + 2 x level; their tiles keep bit 4.
    EXPECT_EQ(d->GetThingSubtype(d->GetFirstThing(0, 4, 3)), 0);
    EXPECT_EQ(d->GetThingSubtype(d->GetFirstThing(0, 6, 2)), 1);
    const ThingId third = d->GetFirstThing(2, 2, 2);
    ASSERT_EQ(ThingCategory(third), 4);
    EXPECT_EQ(d->GetThingSubtype(third), 5);
    EXPECT_STREQ(EobCreatureName(d->GetThingSubtype(third)), "Flind");
    // The first level's script has filled the editor's table.
    EXPECT_STREQ(EobImportedCreatureName(5), "Flind");
    EXPECT_STREQ(EobImportedCreatureName(24), "");
    EXPECT_EQ(d->maps[0].tiles[4][3], 0x30);
    EXPECT_EQ(d->maps[2].tiles[2][2], 0x30);
    EXPECT_EQ(d->databases[4].used, 3u);
    EXPECT_TRUE(IsNullThing(d->GetFirstThing(0, 9, 9)));
    const uint8_t* group = d->GetRecord(4, ThingIndex(third));
    EXPECT_EQ(ReadLE16(group + 6), 10);
    EXPECT_EQ(ReadLE16(group + 12), 10);

    // Tiles and the extra planes.
    EXPECT_EQ(d->maps[0].tiles[5][5], 0x88);
    EXPECT_EQ(d->maps[0].tiles[7][7], 0x20);
    EXPECT_EQ(d->GetHexDatWord(0, 7, 7), 28u);
    EXPECT_EQ(d->GetHexDatWord(0, 4, 3), 0u);
    EXPECT_EQ(d->maps[0].tiles[8][8], 0xE0);
    EXPECT_EQ(d->maps[0].tiles[0][0], 0x00);
    EXPECT_EQ(d->GetSideGfx(0, 5, 5, 0), 3);
    EXPECT_EQ(d->GetSideGfx(0, 5, 5, 1), 1);
    EXPECT_EQ(d->maps[1].tiles[1][1], 0x20);

    // The fixed start: x 10, y 15, facing 1, map 0.
    EXPECT_EQ(d->header.StartX(), 10);
    EXPECT_EQ(d->header.StartY(), 15);
    EXPECT_EQ(d->header.StartFacing(), 1);
    EXPECT_EQ(d->header.StartMap(), 0);
}

TEST(EobDungeon, AFileWithoutAFolderReadsTheLevelsBesideIt) {
    TempDir dir;
    WriteThreeLevels(dir, ".");
    std::unique_ptr<Dungeon> d;
    auto cap = Capture([&] { d = Open("level1.maz"); });
    ASSERT_TRUE(d);
    EXPECT_EQ(d->MapCount(), 3) << cap.err;
    EXPECT_EQ(cap.err.find("\\level"), std::string::npos) << cap.err;
    // The levels end at the first file missing; looking for it says nothing.
    EXPECT_EQ(cap.err.find("level4.maz"), std::string::npos) << cap.err;
}

TEST(EobDungeon, ReadReportsWhetherTheLevelsWereReadWhole) {
    TempDir dir;
    WriteThreeLevels(dir, "ok");
    auto d = std::make_unique<EobDungeon>();
    ZFile stream;
    Capture([&] {
        ASSERT_TRUE(stream.Open("ok/level1.maz"));
        EXPECT_TRUE(d->Read(&stream, false));
    });
    // A stream that names no level file: nothing read.
    auto none = std::make_unique<EobDungeon>();
    ZFile empty;
    Capture([&] { EXPECT_FALSE(none->Read(&empty, false)); });
    EXPECT_EQ(none->MapCount(), 0);
}

TEST(EobDungeon, OtherMazeSizesAndTileWidthsStayInsideTheModel) {
    TempDir dir;
    // 6 bytes per tile: the tiles are stepped by 6; the extra bytes are
    // no wall codes.
    Maze six(3, 2, 6);
    six.Set(0, 0, {0, 0, 0, 0, 9, 9}).Set(2, 1, {3, 1, 3, 1, 9, 9});
    dir.Write("six/level1.maz", six.File());
    // 40 x 33: the map holds the first 32 x 32 tiles of the file's rows.
    Maze wide(40, 33);
    wide.Set(31, 0, {0, 0, 0, 0}).Set(32, 0, {0, 0, 0, 0}).Set(0, 1, {0, 0, 0, 0});
    dir.Write("six/level2.maz", wide.File());
    // 2 bytes per tile cannot hold four wall codes: reading stops there.
    dir.Write("six/level3.maz", Maze(4, 4, 2).File());
    dir.Write("six/level4.maz", Maze(4, 4).File());
    std::unique_ptr<Dungeon> d;
    auto cap = Capture([&] { d = Open("six/level1.maz"); });
    ASSERT_TRUE(d);
    ASSERT_EQ(d->MapCount(), 2) << cap.err;
    EXPECT_NE(cap.err.find("2 bytes per tile"), std::string::npos) << cap.err;
    EXPECT_EQ(d->mapHeaders[0].Width(), 3);
    EXPECT_EQ(d->mapHeaders[0].Height(), 2);
    EXPECT_EQ(d->maps[0].tiles[0][0], 0x20);
    EXPECT_EQ(d->maps[0].tiles[1][0], 0x00);
    EXPECT_EQ(d->maps[0].tiles[2][1], 0x88);
    EXPECT_EQ(d->mapHeaders[1].Width(), 32);
    EXPECT_EQ(d->mapHeaders[1].Height(), 32);
    EXPECT_EQ(d->maps[1].tiles[31][0], 0x20);
    EXPECT_EQ(d->maps[1].tiles[0][1], 0x20);
    EXPECT_EQ(d->maps[1].tiles[32][0], 0x00);
}

TEST(EobDungeon, DamagedMazesAndScriptsEndCleanly) {
    TempDir dir;
    Maze maze(32, 32);
    maze.Set(0, 0, {0, 0, 0, 0});
    const Bytes mazeFile = maze.File();
    InfBuilder script;
    script.Names("level1", "green", "green", "kobold", "leech").Monster(0, 1, 0, 0, 0);
    script.Decoration({0xEC}).Decoration({0x77});
    const Bytes inf = InCps(script.File());

    // Every cut of the maze: the tiles that are there are read.
    for (size_t cut = 0; cut < mazeFile.size(); cut += 97) {
        dir.Write("cut/level1.maz", Bytes(mazeFile.begin(), mazeFile.begin() + cut));
        dir.Write("cut/level1.inf", inf);
        auto d = std::make_unique<EobDungeon>();
        ZFile stream;
        bool read = true;
        Capture([&] {
            stream.Open("cut/level1.maz");
            read = d->Read(&stream, false);
        });
        EXPECT_FALSE(read) << cut;
        EXPECT_LE(d->MapCount(), 1);
        if (cut >= 10) {
            EXPECT_EQ(d->maps[0].tiles[0][0] & 0xE0, 0x20) << cut;
        }
    }
    // Every cut of the script, packed and unpacked: the level is still read.
    dir.Write("cut/level1.maz", mazeFile);
    for (size_t cut = 0; cut < inf.size(); cut += 41) {
        for (bool packed : {true, false}) {
            const Bytes& whole = packed ? inf : script.File();
            dir.Write("cut/level1.inf", Bytes(whole.begin(), whole.begin() + std::min(cut, whole.size())));
            auto d = std::make_unique<EobDungeon>();
            ZFile stream;
            Capture([&] {
                stream.Open("cut/level1.maz");
                EXPECT_TRUE(d->Read(&stream, false));
            });
            EXPECT_EQ(d->MapCount(), 1);
            EXPECT_LE(d->databases[4].used, 30u);
        }
    }
}

TEST(EobDungeon, SaveWritesNothing) {
    TempDir dir;
    auto d = std::make_unique<EobDungeon>();
    EXPECT_TRUE(d->SaveFile("saved.dat", false));
    EXPECT_FALSE(dir.Exists("saved.dat"));
}

}  // namespace
