#include "platform/native_path.h"

#include "support/test_support.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/file_system.h"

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

// What the look-up must answer for dir/name: the first entry of dir equal
// to name without regard to case, read from the folder now.
std::string ListedNow(const std::string& dir, const std::string& name) {
    std::string found = name;
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* e = readdir(d))
            if (strcasecmp(e->d_name, name.c_str()) == 0) {
                found = e->d_name;
                break;
            }
        closedir(d);
    }
    return dir + "/" + found;
}

// The look-up answers from listings it keeps; they must follow what the file
// commands create and remove, and what other programs change (after the
// clock has moved on, as it has between two programs' changes).
TEST_F(NativePathTest, AnswersFollowChangesByTheFileCommandsAndByOthers) {
    const auto settle = [] { usleep(30000); };
    const uint8_t byte = 1;
    EXPECT_EQ(NativePath("sub/new.txt"), "Sub/new.txt");
    // Made by the file commands: seen at once.
    ASSERT_EQ(0, PlatformSaveFile(NativePath("sub/New.TXT"), &byte, 1));
    EXPECT_EQ(NativePath("SUB/NEW.txt"), "Sub/New.TXT");
    ASSERT_TRUE(PlatformMakeDirs("sub\\Made\\Inner"));
    EXPECT_EQ(NativePath("SUB/made/INNER/x.bin"), "Sub/Made/Inner/x.bin");
    ASSERT_EQ(0, PlatformSaveFile(NativePath("sub/made/inner/Deep.Bin"), &byte, 1));
    EXPECT_EQ(NativePath("sub/MADE/inner/deep.bin"), "Sub/Made/Inner/Deep.Bin");
    ASSERT_TRUE(PlatformCopyFile("sub/new.txt", "sub/Copy.Txt"));
    EXPECT_EQ(NativePath("sub/copy.txt"), "Sub/Copy.Txt");
    ASSERT_TRUE(PlatformRename("sub/copy.txt", "sub/Moved.Txt"));
    EXPECT_EQ(NativePath("sub/copy.txt"), "Sub/copy.txt");
    EXPECT_EQ(NativePath("sub/moved.txt"), "Sub/Moved.Txt");
    ASSERT_TRUE(PlatformRemoveFile("sub/moved.txt"));
    EXPECT_EQ(NativePath("sub/moved.txt"), "Sub/moved.txt");
    // A name removed by another program at once is not answered.
    ASSERT_EQ(0, unlink("Sub/New.TXT"));
    EXPECT_EQ(NativePath("sub/new.txt"), "Sub/new.txt");
    // Created, renamed to another case and removed by another program.
    settle();
    const int fd = open("Sub/Other.Dat", O_WRONLY | O_CREAT, 0644);
    ASSERT_GE(fd, 0);
    close(fd);
    EXPECT_EQ(NativePath("sub/other.dat"), "Sub/Other.Dat");
    settle();
    ASSERT_EQ(0, rename("Sub/Other.Dat", "Sub/OTHER.dat"));
    EXPECT_EQ(NativePath("sub/other.DAT"), "Sub/OTHER.dat");
    settle();
    ASSERT_EQ(0, mkdir("Sub/Made/Inner/Late", 0755));
    EXPECT_EQ(NativePath("sub/made/inner/LATE/"), "Sub/Made/Inner/Late/");
    // A folder filled through the file commands, then asked in other case.
    for (int i = 0; i < 300; ++i) {
        const std::string name = "sub/made/Many_" + std::to_string(i) + ".Out";
        ASSERT_EQ(0, PlatformSaveFile(NativePath(name), &byte, 1)) << name;
    }
    for (int i = 0; i < 300; i += 7) {
        const std::string name = "many_" + std::to_string(i) + ".OUT";
        EXPECT_EQ(NativePath("SUB/MADE/" + name), ListedNow("Sub/Made", name)) << name;
        EXPECT_EQ(NativePath(dir_.Path() + "/sub/made/" + name), ListedNow(dir_.Path() + "/Sub/Made", name));
    }
    // The folder removed and made again in another case by another program.
    settle();
    ASSERT_EQ(0, system("rm -rf Sub/Made && mkdir -p Sub/MADE && touch Sub/MADE/Back.Txt"));
    EXPECT_EQ(NativePath("sub/made/back.txt"), "Sub/MADE/Back.Txt");
    EXPECT_EQ(NativePath("sub/made/many_7.out"), "Sub/MADE/many_7.out");
}

TEST(NativeSeparators, OnlySwapsBackslashes) {
    EXPECT_EQ(NativeSeparators("a\\B\\c.TXT"), "a/B/c.TXT");
    EXPECT_EQ(NativeSeparators(nullptr), "");
}

}  // namespace
