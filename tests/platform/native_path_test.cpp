#include "platform/native_path.h"

#include "support/test_support.h"

#include <gtest/gtest.h>

namespace {

struct PathCase {
    const char* given;
    const char* expected;
};

// A folder tree whose names differ in case from the way the system spells them.
class NativePathTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_.Write("Sub/File.BIN", "x");
        dir_.Write("Sub/Deeper/Item.Dat", "y");
        dir_.Write("plain/exact.txt", "z");
    }
    qdltest::TempDir dir_;
};

TEST_F(NativePathTest, ResolvesComponentsWithoutRegardToCase) {
    const PathCase cases[] = {
        {"sub\\file.bin", "Sub/File.BIN"},
        {"SUB/FILE.BIN", "Sub/File.BIN"},
        {"sub\\deeper\\ITEM.DAT", "Sub/Deeper/Item.Dat"},
        {"plain/exact.txt", "plain/exact.txt"},
        // A missing last component keeps its spelling behind the resolved folders.
        {"SUB\\new.txt", "Sub/new.txt"},
        {"sub/DEEPER/", "Sub/Deeper/"},
        // Nothing matches: only the separators change.
        {"nothere\\x.txt", "nothere/x.txt"},
        {"./sub/file.bin", "./Sub/File.BIN"},
        {"", ""},
    };
    for (const PathCase& c : cases) EXPECT_EQ(NativePath(c.given), c.expected) << c.given;
}

TEST_F(NativePathTest, AbsolutePathsResolveToo) {
    std::string upper = dir_.Path() + "/SUB/DEEPER/item.dat";
    EXPECT_EQ(NativePath(upper), dir_.Path() + "/Sub/Deeper/Item.Dat");
    EXPECT_EQ(NativePath(nullptr), "");
}

TEST(NativeSeparators, OnlySwapsBackslashes) {
    EXPECT_EQ(NativeSeparators("a\\B\\c.TXT"), "a/B/c.TXT");
    EXPECT_EQ(NativeSeparators(nullptr), "");
}

}  // namespace
