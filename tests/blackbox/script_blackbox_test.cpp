// The real quandrel binary running start-up scripts with -sin and -soff:
// goto, small binary files next to the script, child scripts, the nesting
// limit, the version and user lines, and over-long input.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/test_support.h"

namespace {

using qdltest::CountOf;
using qdltest::RunQuandrel;
using qdltest::TempDir;

// Checks script control flow and input limits by running short scripts with empty console input
// and counting or ordering the lines they print. The script is passed by path, not by text, so
// that one in a subfolder can show where its files land. A test first writes the scripts it needs,
// children included, into its TempDir and then starts the main one through RunScript.
qdltest::RunResult RunScript(const TempDir& dir, const std::string& script) {
    return RunQuandrel({"-sin", script, "-soff"}, "", dir.Path());
}

TEST(ScriptBlackBox, GotoFileAndChild) {
    TempDir dir;
    dir.Write("never.script", "file create type u16\nfile append u16 0x7777\nfile end never\n");
    dir.Write("child.script", "breakpoint\n");
    dir.Write("s/main.script",
              "goto skip\n"
              "run script never.script\n"
              "_skip\n"
              "file create type u16\n"
              "file append u16 0x1234\n"
              "file append u16 -2\n"
              "file end data\n"
              "run script child.script\n"
              "breakpoint\n");
    auto r = RunScript(dir, "s/main.script");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // Words are stored low byte first: 0x1234 becomes 34 12, and -2 wraps to 0xFFFE and becomes FE
    // FF. The file lands beside main.script, while child.script is found in the folder of the run.
    EXPECT_EQ(dir.ReadBytes("s/data.bin"), (std::vector<unsigned char>{0x34, 0x12, 0xFE, 0xFF}));
    // Both places are checked, since a wrongly run never.script could write beside itself or
    // beside its parent.
    EXPECT_FALSE(dir.Exists("never.bin"));
    EXPECT_FALSE(dir.Exists("s/never.bin"));
    EXPECT_EQ(r.out.find("never.script"), std::string::npos) << r.out;
    EXPECT_TRUE(qdltest::InOrder(r.out, {"Running L1 script s\\main.script ...", "Running L2 script child.script ...",
                                         "Ending L2 script child.script ...", "Script: Breakpoint intercepted",
                                         "Ending L1 script s\\main.script ..."}));
    // One from the child and one from the line after it, which shows that the parent resumes once
    // the child ends.
    EXPECT_EQ(CountOf(r.out, "Script: Breakpoint intercepted"), 2u);
}

TEST(ScriptBlackBox, SelfRunningScript) {
    TempDir dir;
    dir.Write("self.script", "run script self.script\n");
    auto r = RunScript(dir, "self.script");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // Levels 1 to 64 start and the 65th is refused, with a single message. The refusal does not
    // fail the run, and one "Ending" line fewer than starts is expected.
    EXPECT_EQ(CountOf(r.out, "Running L"), 64u);
    EXPECT_EQ(CountOf(r.out, "Won't run nested script over 64 levels.\n"), 1u);
    EXPECT_EQ(CountOf(r.out, "Ending L"), 63u);
}

TEST(ScriptBlackBox, VersionAndUser) {
    TempDir dir;
    dir.Write("v.script", "version\nuser\n");
    auto r = RunScript(dir, "v.script");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("VRK:>Quandrel 0.99.lambda (Build 0030) on "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("VRK:>You are Anonymous\n"), std::string::npos) << r.out;
}

TEST(ScriptBlackBox, OverlongInput) {
    TempDir dir;
    // The line is 10 + 1009 + 1 + 10 = 1030 characters long, and its second breakpoint begins at
    // offset 1020.
    std::string longLine = "breakpoint" + std::string(1009, ' ') + " breakpoint";
    std::string word(300, 'w');
    std::string twenty = "breakpoint";
    // Adds 19 different words of 30 characters, "a..." to "s...", which makes 20 words with the
    // command.
    for (int i = 0; i < 19; ++i) twenty += " " + std::string(30, static_cast<char>('a' + i));
    dir.Write("long.script", longLine + "\n" + word + " " + word + " " + word + "\n" + twenty + "\n" +
                                 "file create\nfile append u16 " + word + "\nfile end " + word + "\n");
    auto r = RunScript(dir, "long.script");
    // The failed save below fails the run.
    EXPECT_EQ(r.exitCode, 1) << r.err;
    // The script holds the word breakpoint three times: twice in the long line and once at the
    // start of the twenty words.
    EXPECT_EQ(CountOf(r.out, "Script: Breakpoint intercepted"), 3u) << r.out;
    EXPECT_NE(r.out.find("Ending L1 script long.script ..."), std::string::npos);
    // The name keeps 255 characters of the word, one too many for a file
    // name with its extension: the save fails and says so.
    EXPECT_NE(r.err.find("Can't save file " + std::string(255, 'w') + ".bin"), std::string::npos) << r.err;
}

}  // namespace
