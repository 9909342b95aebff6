// ZString, StrTokenize and path splitting.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "core/path_split.h"
#include "core/str_tokenize.h"
#include "core/zstring.h"

namespace {

// Collects the pieces of a text. StrTokenize takes a writable, zero-terminated buffer, so the text
// is copied into one; the first call passes that buffer and later calls pass null to go on in it.
std::vector<std::string> Pieces(std::string text, const char* seps) {
    std::vector<std::string> out;
    std::vector<char> buf(text.begin(), text.end());
    buf.push_back('\0');
    for (char* p = StrTokenize(buf.data(), seps); p; p = StrTokenize(nullptr, seps)) out.push_back(p);
    return out;
}

// A separator ends a piece even if it is empty, but nothing follows the last separator. So
// "1;2\r\n" gives "1", "2" and the empty piece between the carriage return and the line feed.
TEST(StrTokenize, KeepsEmptyPiecesButNoTrailingOne) {
    struct Case {
        const char* text;
        std::vector<std::string> want;
    } cases[] = {
        {"a;;b", {"a", "", "b"}}, {"a;b;", {"a", "b"}}, {"a;b;;", {"a", "b", ""}},   {";", {""}}, {"", {""}},
        {"plain", {"plain"}},     {";x", {"", "x"}},    {"1;2\r\n", {"1", "2", ""}},
    };
    for (const Case& c : cases) EXPECT_EQ(Pieces(c.text, ";\r\n"), c.want) << c.text;
    EXPECT_EQ(StrTokenize(nullptr, ";"), nullptr);
}

TEST(StrTokenize, StateIsPerThread) {
    char mine[] = "a;b;c";
    ASSERT_STREQ(StrTokenize(mine, ";"), "a");
    std::vector<std::string> other;
    // Splits a whole other text while this thread is halfway through its own; shared state would
    // make the next call here miss "b".
    std::thread t([&] { other = Pieces("x;y", ";"); });
    t.join();
    EXPECT_EQ(other, (std::vector<std::string>{"x", "y"}));
    EXPECT_STREQ(StrTokenize(nullptr, ";"), "b");
    EXPECT_STREQ(StrTokenize(nullptr, ";"), "c");
    EXPECT_EQ(StrTokenize(nullptr, ";"), nullptr);
}

TEST(ZString, EqualityIsExactAndCaseSensitive) {
    ZString a("Skullkeep"), b("Skullkeep"), c("Skullkeex"), d("skullkeep");
    EXPECT_TRUE(a.Equals(b));
    EXPECT_FALSE(a.Equals(c));
    EXPECT_FALSE(a.Equals(d));
    EXPECT_TRUE(a.EqualsText("Skullkeep"));
    EXPECT_FALSE(a.EqualsText("Skull"));
    // The length counts the terminator: 9 letters give 10, and "new" gives 4 below.
    EXPECT_EQ(a.Length(), 10);
    EXPECT_FALSE(a.Equals(nullptr));

    ZString empty;
    EXPECT_FALSE(empty.IsValid());
    EXPECT_EQ(empty.Get(), nullptr);
    ZString invalid(nullptr);
    EXPECT_FALSE(invalid.IsValid());

    ZString copy(a);
    EXPECT_TRUE(copy.Equals(a));
    // A copy holds its own buffer, so changing its case later leaves the original alone.
    EXPECT_NE(copy.Get(), a.Get());
    copy = d;
    EXPECT_STREQ(copy.Get(), "skullkeep");
    copy.ToUpper();
    EXPECT_STREQ(copy.Get(), "SKULLKEEP");
    copy.ToLower();
    EXPECT_TRUE(copy.Equals(d));
    copy.Set("new");
    EXPECT_EQ(copy.Length(), 4);
}

TEST(PathSplit, PartsAndSharedResults) {
    struct Case {
        const char* path;
        const char* dir;
        const char* base;
        const char* ext;
    } cases[] = {
        {"dir/file", "dir", "file", ""}, {"file.txt", "", "file", "txt"}, {"a\\b\\c.tar.gz", "a\\b", "c.tar", "gz"},
        {"a.b/c", "a.b", "", "b/c"},     {"/x.y", "", "/x", "y"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // Asks about another path first, so a result left over from it would show up in the checks
        // that follow.
        EXPECT_STREQ(PathExtension("other/with.ext"), "ext");
        // The extension starts after the last dot of the whole path, even one before a slash:
        // "a.b/c" gives "b/c" and an empty base name.
        EXPECT_STREQ(PathDirectory(c.path), c.dir);
        EXPECT_STREQ(PathBaseName(c.path), c.base);
        EXPECT_STREQ(PathExtension(c.path), c.ext);
    }
    EXPECT_FALSE(SplitPath(nullptr));
    EXPECT_STREQ(PathBaseName(nullptr), "");
}

}  // namespace
