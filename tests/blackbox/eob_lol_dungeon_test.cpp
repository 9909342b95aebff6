// "dump dungeon ... eob|lol" and "convert dungeon ... eob1|lol dm2" run by
// the real binary on level files built from their layouts, and the demo
// levels of the runtime folder that "open map eob1" and "open map lol"
// load.
#include <gtest/gtest.h>

#include <string>

#include "formats/fixtures/eob_level_files.h"
#include "support/test_support.h"

namespace {

using eobfix::InCps;
using eobfix::InfBuilder;
using eobfix::LolScript;
using eobfix::Maze;
using qdltest::RunQuandrel;
using qdltest::RunResult;
using qdltest::TempDir;

// Builds small level files in a temporary folder, runs the program on them and checks both its
// messages and the dump text it leaves under output/. Conversions are checked by dumping the
// converted file in the same script, so what was written is also read back. The last test uses a
// copy of the runtime folder instead of built files. Every test has its own TempDir, so dumps with
// the same name in different tests do not collide.
RunResult RunScript(const TempDir& dir, const std::string& script) { return qdltest::RunScriptIn(dir, script); }

TEST(EobLolBlackBox, EobDumpHasOneMapHeaderPerLevelFile) {
    TempDir dir;
    for (int level = 1; level <= 3; ++level) {
        Maze maze(32, 32);
        maze.Set(level, level, {0, 0, 0, 0});
        dir.Write("fx/eob/level" + std::to_string(level) + ".maz", maze.File());
    }
    // Level 1 alone gets an INF file; levels 2 and 3 are bare mazes and must still become maps.
    InfBuilder script;
    script.Names("level1", "drow", "drow", "kobold", "leech").Monster(0, 1, 1, 1, 1);
    dir.Write("fx/eob/level1.inf", InCps(script.File()));
    // The command names level1.maz alone, so the loader has to find level2.maz and level3.maz by
    // itself.
    RunResult r = RunScript(dir, "dump dungeon fx/eob/level1.maz eob\n");
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("Reading EOB INF file (fx/eob/level1.inf) ...\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("done.\n"), std::string::npos) << r.out;
    ASSERT_TRUE(dir.Exists("output/debug_level1.dump")) << r.out << r.err;
    const std::string dump = dir.Read("output/debug_level1.dump");
    // Sizes are printed as the highest coordinate, so 32 tiles give 31. Maps count from 0:
    // level3.maz becomes Map 002 with z=2.
    EXPECT_NE(dump.find("[Map 000] () Dimensions (x=31, y=31) Offset (z=0, x=0, y=0) [XP mod=0]\r\n"),
              std::string::npos);
    EXPECT_NE(dump.find("[Map 002] () Dimensions (x=31, y=31) Offset (z=2, x=0, y=0) [XP mod=0]\r\n"),
              std::string::npos)
        << dump.substr(0, 3000);
    // Three files fill maps 000 to 002; one more header would stand for a level4.maz that does not
    // exist.
    EXPECT_EQ(dump.find("[Map 003]"), std::string::npos);
}

TEST(EobLolBlackBox, LolConvertsToDm2WithItsCreatures) {
    TempDir dir;
    Maze one(32, 32);
    one.Set(3, 3, {68, 68, 0, 0}).Set(5, 5, {3, 1, 3, 1});
    dir.Write("fx/lol/level1.cmz.maz", one.File());
    dir.Write("fx/lol/level1.ini", LolScript({"level1.cmz", "MANOR"}));
    Maze two(32, 32);
    two.Set(7, 8, {0, 0, 68, 68});
    dir.Write("fx/lol/level2.cmz.maz", two.File());
    // The order matters: the second command reads the out/l.dat that the first one writes.
    RunResult r = RunScript(dir,
                            "convert dungeon fx/lol/level1.cmz.maz out/l.dat lol dm2\n"
                            "dump dungeon out/l.dat sk\n");
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    // The newline in the searched text keeps a count such as 20 from matching.
    EXPECT_NE(r.out.find("Converted Creature = 2\n"), std::string::npos) << r.out;
    ASSERT_TRUE(dir.Exists("out/l.dat")) << r.out << r.err;
    ASSERT_TRUE(dir.Exists("output/debug_l.dump")) << r.out << r.err;
    const std::string dump = dir.Read("output/debug_l.dump");
    EXPECT_NE(dump.find("Number of Maps : 2\r\n"), std::string::npos) << dump.substr(0, 2000);
}

TEST(EobLolBlackBox, EobConvertsToDm2) {
    TempDir dir;
    Maze maze(32, 32);
    // No INF file is written beside this maze, so the conversion has to succeed from the maze
    // alone.
    maze.Set(2, 2, {0, 0, 0, 0}).Set(3, 2, {27, 27, 27, 27});
    dir.Write("fx/eob/level1.maz", maze.File());
    RunResult r = RunScript(dir,
                            "convert dungeon fx/eob/level1.maz out/e.dat eob1 dm2\n"
                            "dump dungeon out/e.dat sk\n");
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    ASSERT_TRUE(dir.Exists("output/debug_e.dump")) << r.out << r.err;
    EXPECT_NE(dir.Read("output/debug_e.dump").find("Number of Maps : 1\r\n"), std::string::npos);
}

TEST(EobLolBlackBox, DamagedLevelFilesEndCleanly) {
    TempDir dir;
    const eobfix::Bytes maze = Maze(32, 32).Set(0, 0, {0, 0, 0, 0}).File();
    // The copy needs a built file of at least 700 bytes, or the end iterator would be invalid.
    // Four wall bytes for each of 32 x 32 tiles come to 4096, so the cut falls inside the tile
    // data.
    dir.Write("cut/level1.maz", eobfix::Bytes(maze.begin(), maze.begin() + 700));
    dir.Write("cut/level1.inf", eobfix::Bytes{0x10, 0x00, 0x04, 0x00, 0xFF, 0xFF, 0, 0, 0, 0, 0xFF});
    // The third argument is the tile size that the error message has to quote.
    dir.Write("cut/level1.cmz.maz", Maze(8, 8, 2).File());
    // Both commands share one run, so the second error appears only if the program carries on
    // after the first damaged file.
    RunResult r = RunScript(dir,
                            "dump dungeon cut/level1.maz eob\n"
                            "dump dungeon cut/level1.cmz.maz lol\n");
    // Ended by the script, not by a signal: 0, or 1 where the failed reads
    // set the exit code.
    EXPECT_TRUE(r.exitCode == 0 || r.exitCode == 1) << r.exitCode << r.out << r.err;
    EXPECT_NE(r.err.find("cut/level1.maz is truncated"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("2 bytes per tile"), std::string::npos) << r.err;
    EXPECT_NE(r.out.find("Cleaning up"), std::string::npos) << r.out;
}

TEST(EobLolBlackBox, DemoLevelsOfTheRuntimeFolderLoad) {
    TempDir dir;
    dir.CopyRuntime();
    RunResult r = RunQuandrel({},
                              "open map eob1\nopen map lol\n"
                              "dump dungeon gamedata/eob1/am/level1.maz eob\n"
                              "dump dungeon gamedata/lol1toc/pc/level1.cmz.maz lol\nquit\n",
                              dir.Path());
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("Quick loading gamedata/eob1/am/level1.maz as dungeon."), std::string::npos);
    EXPECT_NE(r.out.find("Reading EOB INF file (gamedata/eob1/am/level1.inf) ...\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("STR001: KEEP\n"), std::string::npos) << r.out;
    EXPECT_EQ(r.err.find("Can't open file gamedata/eob1/am/level1.maz"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("Can't open file gamedata/lol1toc/pc/level1.cmz.maz"), std::string::npos) << r.err;
    ASSERT_TRUE(dir.Exists("output/debug_level1.dump"));
    // Only the last extension is dropped from the dump name, so level1.cmz.maz does not overwrite
    // the dump of level1.maz.
    ASSERT_TRUE(dir.Exists("output/debug_level1.cmz.dump"));
    const std::string eob = dir.Read("output/debug_level1.dump");
    EXPECT_NE(eob.find("[Map 000] () Dimensions (x=31, y=31)"), std::string::npos);
    EXPECT_EQ(eob.find("[Map 001]"), std::string::npos);
    // The demo's monsters: three creature groups on the Eye of the Beholder
    // level, and one on the Lands of Lore level.
    EXPECT_NE(eob.find("(   Creature/Object) Number of Objects = 0003/1022"), std::string::npos) << eob.substr(0, 2500);
    const std::string lol = dir.Read("output/debug_level1.cmz.dump");
    EXPECT_NE(lol.find("(   Creature/Object) Number of Objects = 0001/1022"), std::string::npos) << lol.substr(0, 2500);
}

}  // namespace
