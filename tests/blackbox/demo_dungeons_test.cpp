// The demo dungeons of the runtime folder: files a game could load, checked
// by walking their bytes by the file layout (not through the readers).
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "support/dungeon/dungeon_builder.h"
#include "support/test_support.h"

namespace {
qdlfix::Bytes ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return qdlfix::Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
}  // namespace

TEST(DemoDungeons, RuntimeFolderHoldsLoadableDungeons) {
    struct Case {
        const char* path;
        bool dm2;
        unsigned maps;
    };
    const Case cases[] = {
        {"gamedata/dm1/pc/pcdm_master.dat", false, 3},
        {"gamedata/dm2sk/pc/pcsk_skullkeep.dat", true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        qdlfix::Bytes f = ReadFile(qdltest::RuntimeDir() + "/" + c.path);
        ASSERT_GT(f.size(), 44u);
        EXPECT_EQ("", qdlfix::CheckLayout(f, c.dm2));
        EXPECT_EQ(c.maps, f[4]);
        unsigned things = 0;
        for (int k = 0; k < 16; ++k) things += qdlfix::GetLE16(f, 12 + 2 * k);
        EXPECT_GE(things, 4u);
        EXPECT_GT(qdlfix::GetLE16(f, 10), 0u) << "no tile holds things";
    }
}
