// Lands of Lore CMZ mazes: unpacking from test-built CPS files, the export
// with the maze's own size, and the files that hold no maze or less of
// one than their header says.
#include "formats/maze_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gdat/gdat_item.h"
#include "lcw_test_writer.h"
#include "support/test_support.h"

namespace {

using lcwtest::Bytes;
using lcwtest::CpsFile;
using lcwtest::LcwWriter;
using qdltest::Capture;
using qdltest::TempDir;

// Three little-endian words, 6 bytes in all: width, height and bytes per tile. 32 becomes 32, 0.
Bytes MazeHeader(uint16_t w, uint16_t h, uint16_t bpt) {
    return {static_cast<uint8_t>(w),      static_cast<uint8_t>(w >> 8), static_cast<uint8_t>(h),
            static_cast<uint8_t>(h >> 8), static_cast<uint8_t>(bpt),    static_cast<uint8_t>(bpt >> 8)};
}

// For inputs that are expected to log: the output is thrown away and only the result is kept.
bool DecodeQuietly(CmzMazeFile& f) {
    bool ok = false;
    Capture([&] { ok = f.Decode(); });
    return ok;
}

CmzMazeFile CmzOf(const Bytes& file) { return CmzMazeFile(GDATItem(file.data(), static_cast<uint32_t>(file.size()))); }

TEST(CmzMazeFile, SmallMazeUnpacksAndExportsItsOwnSize) {
    TempDir dir;
    // 3 x 2 tiles of 4 bytes: a literal header and 24 tile bytes, the last
    // 12 repeated from the first 12 by a relative copy.
    Bytes tiles = lcwtest::Pattern(12, 3);
    LcwWriter body;
    Bytes head = MazeHeader(3, 2, 4);
    head.insert(head.end(), tiles.begin(), tiles.end());
    // The literal fills positions 0 to 17, header and first 12 tile bytes. The copy then writes 18
    // to 27 from 6 to 15, and since such a copy ends at 10 bytes, the last two come as a literal.
    // That makes 30, the unpacked size given below.
    body.Literal(head).RelativeCopy(10, 12).Literal({tiles[10], tiles[11]});
    CmzMazeFile f = CmzOf(CpsFile(4, 30, {}, body.bytes));
    ASSERT_TRUE(f.Decode());
    EXPECT_EQ(f.decoded, 1);
    EXPECT_EQ(f.Width(), 3);
    EXPECT_EQ(f.Height(), 2);
    EXPECT_EQ(f.BytesPerTile(), 4);
    Bytes maze = tiles;
    maze.insert(maze.end(), tiles.begin(), tiles.end());
    ASSERT_EQ(f.MazeBytes(), 24u);
    EXPECT_EQ(Bytes(f.Maze(), f.Maze() + 24), maze);

    // Export adds .maz to the path it is given.
    ASSERT_TRUE(f.Export("out/level1.cmz"));
    Bytes expected = MazeHeader(3, 2, 4);
    expected.insert(expected.end(), maze.begin(), maze.end());
    EXPECT_EQ(dir.ReadBytes("out/level1.cmz.maz"), expected);
}

TEST(CmzMazeFile, ThirtyTwoByThirtyTwoMazeExportsAs4102Bytes) {
    TempDir dir;
    LcwWriter body;
    // 32 * 32 * 4 = 4096 tile bytes come from a single fill, and the 6 header bytes bring the
    // total to 4102.
    body.Literal(MazeHeader(32, 32, 4)).Fill(4096, 0x5A);
    CmzMazeFile f = CmzOf(CpsFile(4, 4102, {}, body.bytes));
    ASSERT_TRUE(f.Decode());
    ASSERT_TRUE(f.Export("l"));
    const Bytes out = dir.ReadBytes("l.maz");
    ASSERT_EQ(out.size(), 4102u);
    EXPECT_EQ(Bytes(out.begin(), out.begin() + 6), MazeHeader(32, 32, 4));
    // The first and the last tile byte together show that the export neither shifts nor shortens
    // the data.
    EXPECT_EQ(out[6], 0x5A);
    EXPECT_EQ(out[4101], 0x5A);
}

TEST(CmzMazeFile, FilesThatHoldNoMaze) {
    LcwWriter body;
    // A sound maze of one 2-byte tile, 8 bytes unpacked, so in the first case the compression
    // method is the only thing wrong.
    body.Literal(MazeHeader(1, 1, 2)).Literal({9, 9});
    struct Case {
        const char* what;
        Bytes file;
    };
    // Each row breaks one condition: 9 bytes is one short of the CPS header, 5 unpacked bytes is
    // one short of the maze header, the copy reaches back 5 with nothing written yet, and 0 x 4
    // has no tiles.
    const std::vector<Case> cases = {
        {"compression 3", CpsFile(3, 8, {}, body.bytes)},
        {"shorter than the header", Bytes(9, 0)},
        {"an unpacked size below the maze header", CpsFile(4, 5, {}, LcwWriter().Literal({1, 0, 1, 0, 1}).bytes)},
        {"a copy from before the start", CpsFile(4, 8, {}, LcwWriter().RelativeCopy(3, 5).bytes)},
        {"a maze of no tiles", CpsFile(4, 6, {}, LcwWriter().Literal(MazeHeader(0, 4, 4)).bytes)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CmzMazeFile f = CmzOf(c.file);
        EXPECT_FALSE(DecodeQuietly(f));
        // A failed decode must leave the object as if it were never decoded, and Export must then
        // refuse instead of writing an empty maze.
        EXPECT_EQ(f.decoded, 0);
        EXPECT_EQ(f.Maze(), nullptr);
        EXPECT_EQ(f.Width(), 0);
        EXPECT_FALSE(f.Export("never"));
    }
}

TEST(CmzMazeFile, TilesAreCopiedOnlyFromInsideTheUnpackedBlock) {
    // The header asks for 10 x 10 x 4 bytes; the block holds 6 tile bytes.
    LcwWriter body;
    Bytes head = MazeHeader(10, 10, 4);
    const Bytes six = {1, 2, 3, 4, 5, 6};
    head.insert(head.end(), six.begin(), six.end());
    body.Literal(head);
    // The unpacked size is 12, the 6 header bytes and 6 tile bytes, while the maze header claims
    // 400.
    CmzMazeFile f = CmzOf(CpsFile(4, 12, {}, body.bytes));
    bool ok = false;
    // The shortage is a warning and not a failure: Decode returns true, and the buffer has the
    // full 400 bytes with the 394 missing ones set to 0.
    qdltest::Captured c = Capture([&] { ok = f.Decode(); });
    ASSERT_TRUE(ok);
    EXPECT_NE(c.err.find("the rest stays 0"), std::string::npos) << c.err;
    ASSERT_EQ(f.MazeBytes(), 400u);
    EXPECT_EQ(Bytes(f.Maze(), f.Maze() + 6), six);
    EXPECT_EQ(Bytes(f.Maze() + 6, f.Maze() + 400), Bytes(394, 0));
}

}  // namespace
