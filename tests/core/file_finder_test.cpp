// FileFinder: wildcard walks of a folder without regard to case.
#include "core/file_finder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/test_support.h"

namespace {

// The walk the callers make: CountFiles, First, then GetName/Next while HasMore.
std::vector<std::string> Walk(FileFinder& f) {
    std::vector<std::string> names;
    f.CountFiles();
    if (!f.First()) return names;
    while (f.HasMore()) {
        names.push_back(f.GetName());
        f.Next();
    }
    return names;
}

TEST(FileFinder, MatchesWithoutRegardToCase) {
    qdltest::TempDir dir;
    dir.Write("A.PAK", "1");
    dir.Write("b.pak", "2");
    dir.Write("c.txt", "3");
    dir.Write("sub/File.bin", "4");
    dir.Write("sub/other.BIN", "5");

    FileFinder paks;
    paks.SetPattern("*.pak");
    EXPECT_EQ(Walk(paks), (std::vector<std::string>{"A.PAK", "b.pak"}));
    EXPECT_EQ(paks.Count(), 2);

    FileFinder all;  // "*.*": every entry, folders included
    EXPECT_EQ(Walk(all), (std::vector<std::string>{"A.PAK", "b.pak", "c.txt", "sub"}));

    FileFinder inSub("SUB\\*.bin");
    EXPECT_EQ(Walk(inSub), (std::vector<std::string>{"File.bin", "other.BIN"}));

    FileFinder single("c.???");
    EXPECT_EQ(Walk(single), (std::vector<std::string>{"c.txt"}));
}

TEST(FileFinder, NothingMatching) {
    qdltest::TempDir dir;
    dir.Write("x.txt", "1");
    FileFinder f("*.dat");
    EXPECT_FALSE(f.CountFiles());
    EXPECT_FALSE(f.First());
    EXPECT_FALSE(f.HasMore());
    EXPECT_STREQ(f.GetName(), "");

    FileFinder missing("nofolder/*.*");
    EXPECT_FALSE(missing.CountFiles());
    EXPECT_TRUE(Walk(missing).empty());

    // Next at the end sets done and stays there.
    FileFinder one("x.txt");
    ASSERT_TRUE(one.CountFiles());
    ASSERT_TRUE(one.First());
    EXPECT_TRUE(one.HasMore());
    EXPECT_FALSE(one.Next());
    EXPECT_FALSE(one.HasMore());
    EXPECT_STREQ(one.GetName(), "x.txt");
}

}  // namespace
