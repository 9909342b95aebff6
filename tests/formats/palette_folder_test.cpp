// Relative palette names are looked up in the palette folder of the thread's
// innermost PaletteFolderScope, else in the working directory; absolute names
// and other threads are not touched, and a scope's end brings back the one
// before it.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "formats/palette_file.h"
#include "support/test_support.h"

namespace {

using qdltest::TempDir;

// A 32-byte nibble palette (16 colours) whose colour 1 is (n, n, n).
std::vector<unsigned char> Marked(int n) {
    std::vector<unsigned char> b(32, 0);
    b[2] = static_cast<unsigned char>(n);           // colour 1: skip nibble 0, red n
    b[3] = static_cast<unsigned char>(n << 4 | n);  // green n, blue n
    return b;
}

// Colour 1's red of the palette found under the name, or -1 when none was read.
int MarkOf(const char* name) {
    std::unique_ptr<PaletteFile> p = PaletteFile::ReadFile(name);
    uint32_t rgb = 0;
    return p->ColorAt(1, &rgb) ? static_cast<int>(rgb >> 16) : -1;
}

TEST(PaletteFolder, RelativeNamesFollowTheInnermostScope) {
    TempDir dir;
    dir.Write("P.PAL", Marked(1));
    dir.Write("game/P.PAL", Marked(2));
    dir.Write("game/sub/P.PAL", Marked(3));
    dir.Write("Q.PAL", Marked(4));
    qdltest::Captured said = qdltest::Capture([&] {
        EXPECT_EQ(MarkOf("P.PAL"), 1);
        {
            PaletteFolderScope game("game");
            EXPECT_EQ(MarkOf("P.PAL"), 2);
            EXPECT_EQ(MarkOf("sub/../../Q.PAL"), 4);
            EXPECT_EQ(MarkOf((dir.Path() + "/P.PAL").c_str()), 1);  // absolute: as it stands
            {
                PaletteFolderScope sub("game/sub");
                EXPECT_EQ(MarkOf("P.PAL"), 3);
                // Another thread still reads from the working directory.
                int other = 0;
                std::thread([&] { other = MarkOf("P.PAL"); }).join();
                EXPECT_EQ(other, 1);
            }
            EXPECT_EQ(MarkOf("P.PAL"), 2);
            EXPECT_EQ(MarkOf("Q.PAL"), -1);  // not in the folder: no colours
        }
        EXPECT_EQ(MarkOf("P.PAL"), 1);
    });
    EXPECT_NE(said.err.find("game/Q.PAL"), std::string::npos) << said.err;
}

}  // namespace
