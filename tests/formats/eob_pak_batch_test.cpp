// The extractor's batch form: every PAK archive of data\dun2\pak unpacked
// into a folder of its own under unpak, archives written from their layout.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "formats/eob_media_writers.h"
#include "formats/eob_pak_batch.h"
#include "support/test_support.h"

namespace {

using Bytes = std::vector<uint8_t>;
using Files = std::vector<std::pair<std::string, std::string>>;

// PAK layout: the directory ({u32 offset, name, NUL} per entry, then the
// u32 end offset), then the bodies one after another.
Bytes PakOf(const Files& files) {
    size_t directory = 4;
    for (const auto& f : files) directory += f.first.size() + 5;
    Bytes out, bodies;
    for (const auto& [name, body] : files) {
        mediatest::Le32(out, uint32_t(directory + bodies.size()));
        mediatest::Text(out, name.c_str());
        out.push_back(0);
        bodies.insert(bodies.end(), body.begin(), body.end());
    }
    mediatest::Le32(out, uint32_t(directory + bodies.size()));
    out.insert(out.end(), bodies.begin(), bodies.end());
    return out;
}

TEST(EobPakBatch, EveryArchiveGoesToItsOwnFolderUnderUnpak) {
    qdltest::TempDir dir;
    dir.Write("data/dun2/pak/FIRST.PAK", PakOf({{"A.TXT", "alpha"}, {"B.TXT", "beta"}}));
    dir.Write("data/dun2/pak/second.pak", PakOf({{"A.TXT", "other"}}));
    dir.Write("data/dun2/pak/notes.txt", std::string("not an archive"));
    bool ok = false;
    const std::string out = qdltest::Capture([&] { ok = EobExtractor_UnpackBatch(dir.Path().c_str()); }).out;
    EXPECT_TRUE(ok) << out;
    EXPECT_EQ(dir.Read("data/dun2/pak/unpak/FIRST.PAK/A.TXT"), "alpha");
    EXPECT_EQ(dir.Read("data/dun2/pak/unpak/FIRST.PAK/B.TXT"), "beta");
    // The same entry name in a second archive does not overwrite the first.
    EXPECT_EQ(dir.Read("data/dun2/pak/unpak/second.pak/A.TXT"), "other");
    EXPECT_TRUE(dir.Exists("data/dun2/pak/unpak/FIRST.PAK/_header.csv"));
    EXPECT_TRUE(dir.Exists("data/dun2/pak/unpak/second.pak/_header.csv"));
    EXPECT_FALSE(dir.Exists("data/dun2/pak/unpak/notes.txt"));
    EXPECT_NE(out.find("Unpacking "), std::string::npos) << out;
}

TEST(EobPakBatch, AMissingFolderOrABrokenArchiveIsAFailure) {
    qdltest::TempDir dir;
    bool ok = true;
    qdltest::Captured c = qdltest::Capture([&] { ok = EobExtractor_UnpackBatch(dir.Path().c_str()); });
    EXPECT_FALSE(ok);
    EXPECT_NE(c.err.find("data\\dun2\\pak"), std::string::npos) << c.err;

    dir.Write("data/dun2/pak/good.pak", PakOf({{"A.TXT", "alpha"}}));
    dir.Write("data/dun2/pak/bad.pak", std::string("\x01\x02", 2));
    c = qdltest::Capture([&] { ok = EobExtractor_UnpackBatch(dir.Path().c_str()); });
    EXPECT_FALSE(ok);
    EXPECT_EQ(dir.Read("data/dun2/pak/unpak/good.pak/A.TXT"), "alpha");  // the others still unpacked
}

}  // namespace
