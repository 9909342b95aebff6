// The dungeon commands run by the real binary from a start-up script
// (-soff -sin): DM2 files made, edited and saved by script, pinned byte by
// byte from the file layout; dumps of a DM1 file and of a missing one; a
// DM1 to DM2 conversion; coordinates out of range.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/dungeon/dungeon_builder.h"
#include "support/dungeon/golden.h"
#include "support/test_support.h"

namespace {

using qdlfix::Bytes;
using qdltest::RunQuandrel;
using qdltest::RunResult;
using qdltest::TempDir;

RunResult RunScript(const TempDir& dir, const std::string& script) {
    dir.Write("s.script", script);
    return RunQuandrel({"-soff", "-sin", "s.script"}, "", dir.Path());
}

Bytes Read(const TempDir& dir, const std::string& rel) { return dir.ReadBytes(rel); }

// "create dng2" / "modify map m=0 x=4 y=3" / "save dng2": one map of 4 x 3
// floor tiles and nothing else.
const Bytes kFourByThree = {
    // header: seed 0, map data 12 bytes, 1 map, filler 0, no text, start 0,
    // empty object list, sixteen thing counts 0
    0x00,
    0x00,
    0x0C,
    0x00,
    0x01,
    0x00,
    0x00,
    0x00,
    0x00,
    0x00,
    0x00,
    0x00,
    0x00,
    0x00,
    0x00,
    0x00,
    0x00,
    0x00,
    0x00,
    0x00,
    0x00,
    0x00,
    0x00,
    0x00,
    0x00,
    0x00,
    0x00,
    0x00,
    0x00,
    0x00,
    0x00,
    0x00,
    0x00,
    0x00,
    0x00,
    0x00,
    0x00,
    0x00,
    0x00,
    0x00,
    0x00,
    0x00,
    0x00,
    0x00,
    // map header: data offset 0, level 0, width 4 (3 << 6), height 3 (2 << 11)
    0x00,
    0x00,
    0x00,
    0x00,
    0x00,
    0x00,
    0x00,
    0x00,
    0xC0,
    0x10,
    0x00,
    0x00,
    0x00,
    0x00,
    0x00,
    0x00,
    // column index: four columns without things
    0x00,
    0x00,
    0x00,
    0x00,
    0x00,
    0x00,
    0x00,
    0x00,
    // tiles, column by column: floor (1 << 5)
    0x20,
    0x20,
    0x20,
    0x20,
    0x20,
    0x20,
    0x20,
    0x20,
    0x20,
    0x20,
    0x20,
    0x20,
    // checksum: 0x0C + 0x01 + 0xC0 + 0x10 + 12 x 0x20 = 0x025D
    0x5D,
    0x02,
};

// The same map with a teleporter on (2,1) to (0,0) of map 0, open, and a
// clothing item of type 5 on (1,1).
const Bytes kWithItems = {
    // header: map data 12, 1 map, object list of 2 words; one teleporter
    // (database 1) and one clothing item (database 6)
    0x00,
    0x00,
    0x0C,
    0x00,
    0x01,
    0x00,
    0x00,
    0x00,
    0x00,
    0x00,
    0x02,
    0x00,
    0x00,
    0x00,
    0x01,
    0x00,
    0x00,
    0x00,
    0x00,
    0x00,
    0x00,
    0x00,
    0x00,
    0x00,
    0x01,
    0x00,
    0x00,
    0x00,
    0x00,
    0x00,
    0x00,
    0x00,
    0x00,
    0x00,
    0x00,
    0x00,
    0x00,
    0x00,
    0x00,
    0x00,
    0x00,
    0x00,
    0x00,
    0x00,
    // map header as before
    0x00,
    0x00,
    0x00,
    0x00,
    0x00,
    0x00,
    0x00,
    0x00,
    0xC0,
    0x10,
    0x00,
    0x00,
    0x00,
    0x00,
    0x00,
    0x00,
    // column index: things before columns 0, 1, 2, 3 = 0, 0, 1, 2
    0x00,
    0x00,
    0x00,
    0x00,
    0x01,
    0x00,
    0x02,
    0x00,
    // object list in tile order: (1,1) clothing 6/0, (2,1) teleporter 1/0
    0x00,
    0x18,
    0x00,
    0x04,
    // teleporter: next = end, target x 0 y 0 with option bits 12-15 set,
    // target map 0 in the high byte of the word at 4
    0xFE,
    0xFF,
    0x00,
    0xF0,
    0x00,
    0x00,
    // clothing: next = end, type 5 with the keep bit 7
    0xFE,
    0xFF,
    0x85,
    0x00,
    // tiles: column 1 row 1 floor with things (0x30); column 2 row 1
    // teleporter (5 << 5) with things and open bit 3 (0xB8)
    0x20,
    0x20,
    0x20,
    0x20,
    0x30,
    0x20,
    0x20,
    0xB8,
    0x20,
    0x20,
    0x20,
    0x20,
    // checksum: 0x0897
    0x97,
    0x08,
};

std::string Hex(const Bytes& b) {
    std::string s;
    char buf[4];
    for (size_t i = 0; i < b.size(); ++i) {
        std::snprintf(buf, sizeof buf, "%02X", b[i]);
        s += buf;
        s += (i % 16 == 15) ? '\n' : ' ';
    }
    return s;
}

TEST(DungeonCommands, CreateModifySaveWritesTheLayoutBytes) {
    TempDir dir;
    RunResult r = RunScript(dir, "create dng2 out/a.dat\nmodify map m=0 x=4 y=3\nsave dng2\n");
    EXPECT_EQ(0, r.exitCode);
    EXPECT_NE(std::string::npos, r.out.find("Saving out/a.dat as DM2 dungeon.\n")) << r.out;
    EXPECT_EQ(Hex(kFourByThree), Hex(Read(dir, "out/a.dat")));
}

TEST(DungeonCommands, ItemsAddedByScriptAndTheUseEndRoundTrip) {
    TempDir dir;
    dir.Write("out/a.dat", kFourByThree);
    RunResult r = RunScript(dir,
                            "load dng2 out/a.dat\n"
                            "add item teleporter @(0,2,1) $(0,0,0) open\n"
                            "add item clothe @(0,1,1) id=5\n"
                            "save dng2 out/b.dat\n"
                            "use dng2 out/b.dat\n"
                            "end dng2 out/c.dat\n");
    EXPECT_EQ(0, r.exitCode);
    const size_t load = r.out.find("Loading out/a.dat as DM2 dungeon.\n");
    EXPECT_NE(std::string::npos, load) << r.out;
    EXPECT_NE(std::string::npos, qdltest::FindFrom(r.out, "Saving out/b.dat as DM2 dungeon.\n", load));
    EXPECT_EQ(Hex(kWithItems), Hex(Read(dir, "out/b.dat")));
    EXPECT_EQ(Hex(kWithItems), Hex(Read(dir, "out/c.dat")));
}

TEST(DungeonCommands, OutOfRangeEditsChangeNothing) {
    TempDir dir;
    dir.Write("a.dat", kFourByThree);
    RunResult r = RunScript(dir,
                            "load dng2 a.dat\n"
                            "set tile @(0,999,-5) x\n"
                            "set tile @(1,0,0)\n"
                            "modify map m=300 x=1000\n"
                            "modify map m=0 x=1000\n"
                            "add item teleporter @(0,40,1) $(0,0,0)\n"
                            "add item teleporter @(0,1,1) $(0,0,99)\n"
                            "add item clothe @(-1,1,1) id=5\n"
                            "add item misc @(0,1,1) id=4000\n"
                            "select map 9\n"
                            "modify header dimy=3\n"
                            "select map -7\n"
                            "modify header dimy=3\n"
                            "save dng2 b.dat\n");
    // Refused edits are failed lines: the -soff run ends with a failure code.
    EXPECT_EQ(1, r.exitCode);
    EXPECT_NE(std::string::npos, r.out.find("Ending L1 script")) << r.out;
    EXPECT_EQ(Hex(kFourByThree), Hex(Read(dir, "b.dat")));
    size_t warnings = 0;
    for (size_t at = r.err.find("WARNING:"); at != std::string::npos; at = r.err.find("WARNING:", at + 1)) ++warnings;
    EXPECT_EQ(10u, warnings) << r.err;
}

// The report names of the dungeon report's golden file: the rows of the
// report tests' tables (tests/support/dungeon/report_tables.h), written
// as files because the binary reads them from its working folder.
void WriteReportTables(const TempDir& dir) {
    const std::string header = "#ID;DM;SK;STD-DM;STD-SK;STANDARD\n";
    dir.Write("qdl/std_weapons.csv",
              header + "2;DM;;Torch;;\n8;DM;;Dagger;;\n16;DM;;Vorpal Blade;;\n3;;SK;;Sk Flamitt;\n");
    dir.Write("qdl/std_creatures.csv", header + "9;DM;;Rockpile;;\n51;;SK;;Sk Mummy;\n");
    dir.Write("qdl/std_wactuators.csv", header + "1;DM;;Wall Switch;;\n");
    dir.Write("qdl/std_doors.csv", header + "0;DM;;Portcullis;;\n");
    dir.Write("qdl/std_clothings.csv", header + "3;DM;;Sandals;;\n");
    dir.Write("qdl/std_potions.csv", header + "6;DM;;Ven Potion;;\n");
    dir.Write("qdl/std_containers.csv", header + "0;DM;;Chest;;\n");
    dir.Write("qdl/std_miscs.csv", header + "5;DM;;Gold Key;;\n65;;SK;;Sk Apple;\n");
}

TEST(DungeonCommands, DumpOfADm1FileWritesTheDungeonReport) {
    TempDir dir;
    WriteReportTables(dir);
    dir.Write("data/small.dat", qdlfix::BuildDungeon(qdlfix::SmallDungeon(), false, true));
    RunResult r = RunScript(dir, "dump dungeon data/small.dat dm\n");
    EXPECT_EQ(0, r.exitCode);
    EXPECT_NE(std::string::npos, r.out.find("Making dump from dungeon data/small.dat ... done.\n")) << r.out;
    ASSERT_TRUE(dir.Exists("output/debug_small.dump"));
    qdlfix::ExpectMatchesGolden(dir.Read("output/debug_small.dump"), "dm1_report.txt");
}

TEST(DungeonCommands, DumpOfAMissingFileFails) {
    TempDir dir;
    RunResult r = RunScript(dir, "dump dungeon gamedata/none.dat dm\n");
    EXPECT_EQ(1, r.exitCode);
    const size_t start = r.out.find("Making dump from dungeon gamedata/none.dat ... ");
    ASSERT_NE(std::string::npos, start) << r.out;
    const std::string line = r.out.substr(start, r.out.find("Ending L1 script", start) - start);
    EXPECT_NE(std::string::npos, line.find("failed.\n")) << line;
    EXPECT_EQ(std::string::npos, line.find("done.")) << line;
    EXPECT_NE(std::string::npos, r.err.find("Can't open file gamedata/none.dat")) << r.err;
    // Nothing is dumped from a file that was not read.
    EXPECT_FALSE(dir.Exists("output/debug_none.dump"));
}

TEST(DungeonCommands, ConvertDm1ToDm2ReadsBackAsDm2) {
    TempDir dir;
    dir.Write("small.dat", qdlfix::BuildDungeon(qdlfix::SmallDungeon(), false, true));
    RunResult r = RunScript(dir, "convert dungeon small.dat out/t2.dat dm1 dm2\n");
    EXPECT_EQ(0, r.exitCode);
    EXPECT_NE(std::string::npos, r.out.find("Converting dungeon (small.dat) [dm1] -> (out/t2.dat) [dm2]\n")) << r.out;
    const Bytes t2 = Read(dir, "out/t2.dat");
    ASSERT_GT(t2.size(), 44u);
    EXPECT_EQ("", qdlfix::CheckLayout(t2, true));
    EXPECT_EQ(2, t2[4]);
    // Read as a DM2 dungeon and written again, the file comes out the same.
    RunResult again = RunScript(dir, "use dng2 out/t2.dat\nend dng2 out/t3.dat\n");
    EXPECT_EQ(0, again.exitCode);
    EXPECT_EQ(std::string::npos, again.out.find("bytes remaining")) << again.out;
    EXPECT_EQ(Hex(t2), Hex(Read(dir, "out/t3.dat")));
}

}  // namespace
