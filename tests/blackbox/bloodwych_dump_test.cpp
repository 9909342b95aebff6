// "dump dungeon <file> bw" run by the real binary on Bloodwych level files
// built from their layout: the loader's line, the map header line of the
// dump and the layout with the one more column and row the header fields
// give; a truncated file is a failed read that makes no dump.
#include <gtest/gtest.h>

#include <string>

#include "formats/fixtures/bloodwych_files.h"
#include "support/test_support.h"

namespace {

using qdltest::RunQuandrel;
using qdltest::RunResult;
using qdltest::TempDir;

RunResult RunScript(const TempDir& dir, const std::string& script) { return qdltest::RunScriptIn(dir, script); }

// Level 0: 16 x 16, x offset 3, y offset 0; floor but for a 0x0103 wall at
// (1, 0) and a stairs word at (2, 0).
bwfix::Level SixteenSquare() {
    bwfix::Level l{16, 16, 3, 0, std::vector<uint16_t>(256, 0x0000)};
    l.words[1] = 0x0103;
    l.words[2] = 0x0004;
    return l;
}

std::string After(const std::string& text, const std::string& mark) {
    const size_t at = text.find(mark);
    return at == std::string::npos ? std::string() : text.substr(at + mark.size());
}

TEST(BloodwychDump, MapHeaderAndLayoutOfALevelFile) {
    TempDir dir;
    dir.Write("fx/bw/bw.dat", bwfix::LevelFile({SixteenSquare()}));
    RunResult r = RunScript(dir, "dump dungeon fx/bw/bw.dat bw\n");
    EXPECT_EQ(0, r.exitCode);
    EXPECT_NE(std::string::npos, r.out.find("Making dump from dungeon fx/bw/bw.dat ... Start loading BW dungeon...\n"))
        << r.out;
    EXPECT_EQ(0u, After(r.out, "Start loading BW dungeon...\n").find("done.\n")) << r.out;
    ASSERT_TRUE(dir.Exists("output/debug_bw.dump"));
    const std::string dump = dir.Read("output/debug_bw.dump");
    EXPECT_NE(std::string::npos,
              dump.find("[Map 000] () Dimensions (x=16, y=16) Offset (z=0, x=3, y=0) [XP mod=0]\r\n"))
        << dump.substr(0, 3000);
    // Eight levels, the seven empty ones with size fields 0.
    EXPECT_NE(std::string::npos, dump.find("[Map 007] () Dimensions (x=0, y=0)"));
    EXPECT_EQ(std::string::npos, dump.find("[Map 008]"));
    // The header fields read as width - 1 and height - 1: 17 x 17, the
    // last column and row wall.
    const std::string layout = After(dump, "MAP LAYOUT 0\r\n");
    ASSERT_FALSE(layout.empty());
    EXPECT_EQ(0u, layout.find("Dimensions (x = 17 / y = 17)\r\n")) << layout.substr(0, 400);
    const std::string firstRow = After(layout, "Dimensions (x = 17 / y = 17)\r\n").substr(0, 19);
    const std::string floorRow = After(layout, firstRow).substr(0, 19);
    ASSERT_EQ(19u, firstRow.size());
    EXPECT_EQ(firstRow[0], floorRow[0]);   // floor
    EXPECT_NE(firstRow[0], firstRow[1]);   // the 0x0103 wall
    EXPECT_NE(firstRow[0], firstRow[2]);   // stairs
    EXPECT_NE(firstRow[0], firstRow[16]);  // the added column is wall
    EXPECT_EQ(firstRow[1], firstRow[16]);
    EXPECT_EQ("\r\n", firstRow.substr(17));
}

TEST(BloodwychDump, TruncatedLevelFileIsAFailedReadAndLeavesTheLastDump) {
    TempDir dir;
    bwfix::Bytes file = bwfix::LevelFile({SixteenSquare()});
    file.resize(56 + 100);
    dir.Write("cut.dat", file);
    dir.Write("output/debug_cut.dump", "the last good dump\n");
    RunResult r = RunScript(dir, "dump dungeon cut.dat bw\n");
    EXPECT_EQ(1, r.exitCode);
    EXPECT_NE(std::string::npos, r.err.find("Bloodwych level file truncated")) << r.err;
    EXPECT_NE(std::string::npos, r.err.find("cut.dat could not be read whole")) << r.err;
    EXPECT_EQ(0u, After(r.out, "Start loading BW dungeon...\n").find("failed.\n")) << r.out;
    EXPECT_EQ("the last good dump\n", dir.Read("output/debug_cut.dump"));
}

}  // namespace
