// The Westwood pack words run by the real binary: "use eob", "create
// eobpack", "add file" and "end eob" write the archive byte for byte from
// its layout; a file that cannot be opened is left out and said; without
// "use eob" nothing is written.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/test_support.h"

namespace {

using Bytes = std::vector<unsigned char>;
using qdltest::RunQuandrel;
using qdltest::RunResult;
using qdltest::TempDir;

// Runs pack scripts and compares the archive with bytes put together by hand. The layout is a
// table of entries, a 32-bit offset followed by a zero-terminated name, then a closing offset and
// the file contents in the order they were added. Offsets count from the start of the archive, so
// they include the table itself.
RunResult RunScript(const TempDir& dir, const std::string& script) { return qdltest::RunScriptIn(dir, script); }

void Append(Bytes& b, const std::string& text) { b.insert(b.end(), text.begin(), text.end()); }
// Writes the low byte first on any host: 24 becomes 18 00 00 00 in hex.
void AppendU32(Bytes& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<unsigned char>(v >> (8 * i)));
}
// Values count up from first and wrap after 255; Seq(10, 0xA0) gives A0 to A9.
Bytes Seq(size_t n, unsigned char first) {
    Bytes b(n);
    for (size_t i = 0; i < n; ++i) b[i] = static_cast<unsigned char>(first + i);
    return b;
}

TEST(EobPack, ScriptWritesTheArchiveLayout) {
    TempDir dir;
    const Bytes a = Seq(10, 0xA0), b = Seq(20, 0x30);
    dir.Write("fx/a.cps", a);
    dir.Write("fx/b.voc", b);
    RunResult r = RunScript(dir,
                            "use eob\n"
                            "create eobpack out/t.pak\n"
                            "add file fx/a.cps\n"
                            "add file fx/b.voc\n"
                            "end eob\n");
    EXPECT_EQ(0, r.exitCode) << r.out << r.err;
    Bytes expected;
    // Each entry takes 4 + 5 + 1 = 10 bytes, so two entries and the 4-byte closing offset put the
    // first content at 24.
    AppendU32(expected, 24);
    Append(expected, "A.CPS");
    expected.push_back(0);
    AppendU32(expected, 34);
    Append(expected, "B.VOC");
    expected.push_back(0);
    // The closing offset has no name and equals the archive size: 24 + 10 + 20 = 54.
    AppendU32(expected, 54);
    expected.insert(expected.end(), a.begin(), a.end());
    expected.insert(expected.end(), b.begin(), b.end());
    ASSERT_EQ(expected.size(), 54u);
    EXPECT_EQ(dir.ReadBytes("out/t.pak"), expected);
}

TEST(EobPack, MissingFilesAreLeftOutAndNoUseEobWritesNothing) {
    TempDir dir;
    dir.Write("fx/a.cps", Seq(10, 1));
    // The second create comes after "end eob" with no new "use eob", so it must leave no file.
    RunResult r = RunScript(dir,
                            "use eob\n"
                            "create eobpack \"out/q.pak\"\n"
                            "add file fx/missing.voc\n"
                            "add file \"fx/a.cps\"\n"
                            "end eob\n"
                            "create eobpack out/never.pak\n"
                            "add file fx/a.cps\n"
                            "end eob\n");
    EXPECT_NE(r.err.find("Can't open file fx/missing.voc"), std::string::npos) << r.err;
    Bytes expected;
    // One entry and the closing offset make 14; an entry kept for the missing file would push this
    // offset higher.
    AppendU32(expected, 14);
    Append(expected, "A.CPS");
    expected.push_back(0);
    AppendU32(expected, 24);
    const Bytes a = Seq(10, 1);
    expected.insert(expected.end(), a.begin(), a.end());
    EXPECT_EQ(dir.ReadBytes("out/q.pak"), expected);
    EXPECT_FALSE(dir.Exists("out/never.pak"));
}

}  // namespace
