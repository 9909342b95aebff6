/*
 * Runs the file and folder commands on real files and checks both the returned result and what is
 * left on disk. Relative names land inside the TempDir, so it has to exist before the first such
 * command. Steps within a test build on each other: a file renamed in one line is the source of
 * the next, so reordering them changes what is tested. Several names are spelled in another case
 * than on disk, because the commands must find existing entries regardless of case.
 */
#include "platform/file_system.h"

#include "support/test_support.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>

namespace {

TEST(PlatformFileSystem, MakeDirsCreatesEveryMissingLevel) {
    qdltest::TempDir dir;
    EXPECT_TRUE(PlatformMakeDirs("a/b/c"));
    EXPECT_TRUE(PlatformIsDirectory("a"));
    EXPECT_TRUE(PlatformIsDirectory("a/b"));
    EXPECT_TRUE(PlatformIsDirectory("a/b/c"));
    // Backslashes separate as well, and existing levels of another case are reused.
    EXPECT_TRUE(PlatformMakeDirs("A\\B\\d"));
    EXPECT_TRUE(PlatformIsDirectory("a/b/d"));
    // Exists asks for the exact spelling, so a second tree named A beside a would be caught here.
    EXPECT_FALSE(dir.Exists("A"));
    // Already there: still a success.
    EXPECT_TRUE(PlatformMakeDirs("a/b/c/"));
    EXPECT_TRUE(PlatformMakeDirs((dir.Path() + "/abs/one").c_str()));
    EXPECT_TRUE(dir.Exists("abs/one"));
}

// A plain file can't serve as a parent folder, and empty or null paths are refused instead of
// counting as nothing to do.
TEST(PlatformFileSystem, MakeDirsFailsWhenAFileIsInTheWay) {
    qdltest::TempDir dir;
    dir.Write("f", "data");
    EXPECT_FALSE(PlatformMakeDirs("f/sub"));
    EXPECT_FALSE(PlatformMakeDirs(""));
    EXPECT_FALSE(PlatformMakeDirs(nullptr));
}

TEST(PlatformFileSystem, RemoveRenameMoveAndCopy) {
    qdltest::TempDir dir;
    dir.Write("one.txt", "1");
    dir.Write("two.txt", "2");
    dir.Write("sub/keep.txt", "k");

    EXPECT_TRUE(PlatformRename("ONE.TXT", "renamed.txt"));
    EXPECT_FALSE(dir.Exists("one.txt"));
    EXPECT_EQ(dir.Read("renamed.txt"), "1");
    EXPECT_FALSE(PlatformRename("missing.txt", "x.txt"));

    // Move replaces an existing target.
    EXPECT_TRUE(PlatformMove("renamed.txt", "two.txt"));
    EXPECT_EQ(dir.Read("two.txt"), "1");
    // The first move took the source away, so repeating it must fail, and two.txt must keep its
    // content for the copy below.
    EXPECT_FALSE(PlatformMove("renamed.txt", "two.txt"));

    EXPECT_TRUE(PlatformCopyFile("two.txt", "copy.txt"));
    EXPECT_EQ(dir.Read("copy.txt"), "1");
    EXPECT_EQ(dir.Read("two.txt"), "1");
    EXPECT_FALSE(PlatformCopyFile("sub", "dircopy"));

    EXPECT_TRUE(PlatformRemoveFile("Copy.txt"));
    EXPECT_FALSE(dir.Exists("copy.txt"));
    EXPECT_FALSE(PlatformRemoveFile("copy.txt"));
    // A folder is not a file, and a folder with contents is not removed.
    EXPECT_FALSE(PlatformRemoveFile("sub"));
    EXPECT_FALSE(PlatformRemoveDir("sub"));
    // Contents first, then the folder: the removal refused above succeeds once sub is empty.
    EXPECT_TRUE(PlatformRemoveFile("sub/keep.txt"));
    EXPECT_TRUE(PlatformRemoveDir("SUB"));
    EXPECT_FALSE(dir.Exists("sub"));
}

// A plain rename can't cross file systems, so the content has to be copied and the source deleted
// afterwards.
TEST(PlatformFileSystem, RenameAcrossFileSystemsCopiesAndDeletes) {
    struct stat shm, tmp;
    // The device numbers are compared only if both stat calls succeeded; equal numbers mean one
    // file system, where the copying path would not be reached.
    if (stat("/dev/shm", &shm) != 0 || stat("/tmp", &tmp) != 0 || shm.st_dev == tmp.st_dev)
        GTEST_SKIP() << "no second file system to move across";
    qdltest::TempDir dir;
    // The process id keeps test runs going on at the same time from sharing this file, which lies
    // outside the TempDir.
    std::string src = "/dev/shm/qdl_xfs_" + std::to_string(getpid());
    FILE* f = fopen(src.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    fputs("across", f);
    fclose(f);
    EXPECT_TRUE(PlatformRename(src.c_str(), "moved.bin"));
    EXPECT_EQ(dir.Read("moved.bin"), "across");
    // Without this check a copy that left the source behind would pass.
    EXPECT_FALSE(PlatformPathExists(src.c_str()));
}

TEST(PlatformFileSystem, CurrentDirFollowsChangesAndReportsFailures) {
    qdltest::TempDir dir;
    dir.Write("Inner/x", "");
    std::string before;
    ASSERT_TRUE(PlatformGetCurrentDir(&before));
    EXPECT_FALSE(PlatformSetCurrentDir("does/not/exist"));
    std::string still;
    PlatformGetCurrentDir(&still);
    EXPECT_EQ(still, before);
    EXPECT_TRUE(PlatformSetCurrentDir("INNER"));
    std::string now;
    PlatformGetCurrentDir(&now);
    // The folder was entered as INNER, yet the reported path carries the spelling on disk.
    EXPECT_EQ(now, before + "/Inner");
    EXPECT_TRUE(PlatformSetCurrentDir(".."));
}

TEST(PlatformFileSystem, ListsEntriesAndMatchesWildcards) {
    qdltest::TempDir dir;
    dir.Write("A.PAK", "");
    dir.Write("b.pak", "");
    dir.Write("c.txt", "");
    dir.Write("sub/inner.pak", "");
    std::vector<std::string> names;
    ASSERT_TRUE(PlatformListDir(".", &names));
    // A folder listing comes in no fixed order. Sorting by byte value puts capitals first, and the
    // expected list also shows that subfolders aren't entered and the dot entries are left out.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"A.PAK", "b.pak", "c.txt", "sub"}));
    EXPECT_FALSE(PlatformListDir("nope", &names));
    // The list still held four names from the call before, so a failed listing must clear it.
    EXPECT_TRUE(names.empty());

    struct Case {
        const char* pattern;
        const char* name;
        bool match;
    } cases[] = {
        {"*.pak", "A.PAK", true},
        {"*.pak", "b.pak", true},
        {"*.pak", "c.txt", false},
        {"*.*", "noext", true},
        {"*", "x", true},
        {"?.txt", "c.txt", true},
        {"?.txt", "cc.txt", false},
        {"d*n*.dat", "DUNGEON.DAT", true},
        {"d*n*.dat", "dungeon.da", false},
        {"abc", "ABC", true},
        {"abc", "abcd", false},
        {"*a*a", "banana", true},
    };
    // The pattern has to cover the whole name. For *a*a on banana, stopping at the second a would
    // leave "na" over, so the matcher must go back and let the star take more.
    for (const Case& c : cases)
        EXPECT_EQ(PlatformWildcardMatch(c.pattern, c.name), c.match) << c.pattern << " " << c.name;
    EXPECT_FALSE(PlatformWildcardMatch(nullptr, "x"));
}

TEST(PlatformFileSystem, RunCommandGivesExitStatus) {
    // The result is the command's own exit code, not the raw wait status, which would be 768 here.
    // The -1 for an empty command lies outside the exit codes 0 to 255.
    EXPECT_EQ(PlatformRunCommand("exit 3"), 3);
    EXPECT_EQ(PlatformRunCommand("true"), 0);
    EXPECT_EQ(PlatformRunCommand(""), -1);
}

}  // namespace
