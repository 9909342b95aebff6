// Start-up of the real quandrel binary without a display: the report, the
// version option, refusals and the log file.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/test_support.h"

namespace {

using qdltest::InOrder;
using qdltest::RunQuandrel;
using qdltest::TempDir;

// Starts the binary with different options and compares the start-up report, the closing lines and
// the exit code with fixed text. Expected lines are lists handed to InOrder, so their sequence
// matters as much as their wording; Row builds the padded lines of the feature table. Results that
// depend on the machine are handled apart: FileExists decides whether a Lua line is expected, and
// one test sets DISPLAY for its run and restores it afterwards.
bool FileExists(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

// Pads the name to 32 characters, with the tab inside it counted as one: "SYS\tScript" has 10 and
// gets 22 spaces. A name longer than 32 would wrap the unsigned subtraction and make the string
// constructor throw.
std::string Row(const std::string& name, const std::string& level) {
    return name + std::string(32 - name.size(), ' ') + "\t" + level + "\n";
}

TEST(Startup, UnknownModeGivesTheWholeReportAndGoodbye) {
    TempDir dir;
    auto r = RunQuandrel({"-m", "abc"}, "", dir.Path());
    // A mode that does not exist is a failed run.
    EXPECT_EQ(r.exitCode, 1);
    // The library lines come first and the feature rows are appended below. The optional Lua line
    // has to be added between the two, because the list must follow the order of the report.
    std::vector<std::string> pieces = {
        "Application Core 11 (",    ") Kernel 0.99.lambda\n", "Build 0.99.0030 - Sun Oct 28 10:00:53 2018\n",
        "Operating System : Linux", "\nLibraries check:\n",   "FMOD\t1.00\n",
        "OpenAL\t****\n",           "OpenGL\t****\n",         "SDL\t1.20\n",
    };
    // The Lua runtime is one of the project's installed packages.
    if (FileExists("/usr/lib/x86_64-linux-gnu/liblua5.1.so.0")) pieces.push_back("Lua\t5.1.4 - Runtime Lua 5.1\n");
    for (const std::string& p : std::vector<std::string>{"\nFeatures check:\n",
                                                         Row("SYS\tScript", "supported"),
                                                         Row("SYS\tExtractor", "supported"),
                                                         Row("SYS\tConsole", "supported"),
                                                         Row("SYS\tMap Editor", "supported"),
                                                         Row("SYS\tNetwork", "not supported"),
                                                         Row("DM\tDungeon Master format", "supported"),
                                                         Row("DM/CSB\tChaos Strikes Back", "supported"),
                                                         Row("DM/TQ\tTheron Quest", "partial support"),
                                                         Row("DM/SK\tSkullkeep", "supported"),
                                                         Row("EOB\tEye of the Beholder", "partial support"),
                                                         Row("EOB\tLegend of Darkmoon", "partial support"),
                                                         Row("EOB\tMyth Drannor", "partial support"),
                                                         Row("EOB\tThrone of Chaos", "partial support"),
                                                         Row("RTC\tReturn to Chaos", "partial support"),
                                                         Row("DSB\tDungeon Strikes Back", "partial support"),
                                                         Row("LOG\tLegend of Grimrock", "partial support"),
                                                         Row("VRK\tGame Engine", "not supported"),
                                                         Row("VRK\tMulti Player", "not supported"),
                                                         Row("VRK\tMDL Mode", "not supported"),
                                                         "\nRunning QDL as version 0.99.lambda.\n",
                                                         "The demanded mode is not existing.\n",
                                                         "Goodbye!\n"})
        pieces.push_back(p);
    EXPECT_TRUE(InOrder(r.out, pieces));
    // The output is captured through a pipe, not shown on a terminal, so colour sequences would
    // only be noise in it.
    EXPECT_EQ(r.out.find("\x1b["), std::string::npos) << "escape codes in a pipe";
    EXPECT_EQ(r.err.find("\x1b["), std::string::npos) << "escape codes in a pipe";
    // No -log was given, so no log file may appear; LogOptionWritesTheReportWithoutEscapeCodes
    // covers the opposite case.
    EXPECT_FALSE(dir.Exists("logfile.txt"));
    // Goodbye is the last line.
    EXPECT_EQ(r.out.substr(r.out.size() - 9), "Goodbye!\n");
}

// A lower version turns "supported" or "partial support" into "disabled", while rows that are "not
// supported" keep that state. The value "1.50" is expected to run as 0.50, so only the part after
// the point is kept from it.
TEST(Startup, VersionOptionLowersFeatures) {
    struct Case {
        const char* value;
        std::vector<std::string> pieces;
    };
    const Case cases[] = {
        {"0.93",
         {Row("EOB\tThrone of Chaos", "partial support"), Row("RTC\tReturn to Chaos", "disabled"),
          Row("DSB\tDungeon Strikes Back", "disabled"), Row("LOG\tLegend of Grimrock", "disabled"),
          Row("VRK\tGame Engine", "not supported"), Row("VRK\tMDL Mode", "not supported"),
          "Running QDL as version 0.93.lambda.\n", "Goodbye!\n"}},
        {"0.5",
         {Row("SYS\tScript", "disabled"), Row("SYS\tConsole", "disabled"), Row("SYS\tNetwork", "not supported"),
          Row("DM/TQ\tTheron Quest", "disabled"), Row("VRK\tMDL Mode", "not supported"),
          "Running QDL as version 0.5.lambda.\n", "Quandrel is unable to start Console.\n", "Goodbye!\n"}},
        {"1.50",
         {Row("SYS\tScript", "disabled"), Row("DM\tDungeon Master format", "disabled"),
          "Running QDL as version 0.50.lambda.\n", "Quandrel is unable to start Console.\n", "Goodbye!\n"}},
    };
    for (const Case& c : cases) {
        TempDir dir;
        auto r = RunQuandrel({"-v", c.value}, "", dir.Path());
        // Where the console is not available, the run fails.
        bool refused = false;
        // The expected exit code is derived from the case's own text: a case that lists the
        // console refusal must end with 1, the others with 0. At 0.93 the console is still
        // available, at 0.5 it is disabled.
        for (const std::string& piece : c.pieces) refused |= piece == "Quandrel is unable to start Console.\n";
        EXPECT_EQ(r.exitCode, refused ? 1 : 0) << c.value;
        EXPECT_TRUE(InOrder(r.out, c.pieces));
    }
}

// These modes are known but cannot run, so the refusal must name the program. The last check makes
// sure they are not mistaken for a mode that does not exist.
TEST(Startup, GatedModesAreRefused) {
    struct Case {
        const char* mode;
        const char* refusal;
    };
    const Case cases[] = {
        {"mrdl", "Quandrel is unable to start Morvath Duel.\n"},
        // No display: the OpenGL probe reports absent, so the engine is refused.
        {"vrkg", "Quandrel is unable to start Vekran.\n"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        auto r = RunQuandrel({"-m", c.mode}, "", dir.Path());
        EXPECT_EQ(r.exitCode, 1) << c.mode;
        EXPECT_TRUE(InOrder(r.out, {"Running QDL as version 0.99.lambda.\n", c.refusal, "Goodbye!\n"}));
        EXPECT_EQ(r.out.find("The demanded mode is not existing."), std::string::npos);
    }
}

TEST(Startup, DisplayThatDoesNotOpenCountsAsNone) {
    // freeglut would end the process on a display it cannot open.
    TempDir dir;
    const char* old = getenv("DISPLAY");
    // The text is copied at once, because the pointer from getenv may no longer be valid after
    // setenv changes the variable.
    std::string saved = old ? old : "";
    setenv("DISPLAY", ":4711", 1);
    auto r = RunQuandrel({"-m", "abc"}, "", dir.Path(), true);
    // The variable belongs to the whole test process, so it is put back for the tests that follow.
    // An unset DISPLAY is removed again and not left as an empty string, which is a different
    // state.
    if (old)
        setenv("DISPLAY", saved.c_str(), 1);
    else
        unsetenv("DISPLAY");
    // The exit code comes from the mode "abc", not from the display. Reaching "Goodbye!" is the
    // real point: the probe reported OpenGL as absent and the process lived on.
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(InOrder(r.out, {"OpenGL\t****\n", Row("VRK\tGame Engine", "not supported"),
                                "The demanded mode is not existing.\n", "Goodbye!\n"}));
}

TEST(Startup, LogOptionWritesTheReportWithoutEscapeCodes) {
    TempDir dir;
    auto r = RunQuandrel({"-m", "abc", "-log"}, "", dir.Path());
    EXPECT_EQ(r.exitCode, 1);
    ASSERT_TRUE(dir.Exists("logfile.txt"));
    std::string log = dir.Read("logfile.txt");
    // Looks for the bare escape byte, so any kind of sequence is caught, not just those that go on
    // with a bracket.
    EXPECT_EQ(log.find("\x1b"), std::string::npos);
    EXPECT_TRUE(InOrder(
        log, {"Application Core 11 (", "Libraries check:\n", "Features check:\n", Row("VRK\tMDL Mode", "not supported"),
              "Running QDL as version 0.99.lambda.\n", "The demanded mode is not existing.\n", "Goodbye!\n"}));
}

TEST(Startup, LogOptionAnywhereInTheLine) {
    // "-log" before a value option that stands last still switches the file on.
    TempDir dir;
    // -m has no value here. Exit code 0 shows that it is not treated as an unknown mode, which
    // would end with 1.
    auto r = RunQuandrel({"-log", "-m"}, "", dir.Path());
    EXPECT_EQ(r.exitCode, 0);
    ASSERT_TRUE(dir.Exists("logfile.txt"));
    EXPECT_NE(dir.Read("logfile.txt").find("Goodbye!\n"), std::string::npos);
}

TEST(Startup, DefaultModeIsTheConsole) {
    TempDir dir;
    // Neither a mode nor any input is given: the console meets the end of its input at once and
    // has to leave normally without a "quit".
    auto r = RunQuandrel({}, "", dir.Path());
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_TRUE(InOrder(r.out, {"Running QDL as version 0.99.lambda.\n", "Goodbye!\n"}));
    EXPECT_EQ(r.out.find("The demanded mode is not existing."), std::string::npos);
    // The shortened text matches a refusal of any mode, whatever name follows it.
    EXPECT_EQ(r.out.find("unable to start"), std::string::npos);
}

TEST(Startup, ExtractorModesAnnounceThemselves) {
    struct Case {
        const char* mode;
        const char* line;
    };
    const Case cases[] = {
        {"eobx", "VRK:>Running EOB Extractor ...\n"},
        {"lolx", "VRK:>Running EOB+LOL Extractor ...\n"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        // The input folder is the new, empty TempDir itself, given as ".", which explains the
        // count of 0 files.
        auto r = RunQuandrel({"-m", c.mode, "-din", "."}, "", dir.Path());
        // An empty folder: nothing to convert, and nothing failed.
        EXPECT_EQ(r.exitCode, 0) << c.mode << r.err;
        // "returned to " is cut before the path, since the temporary folder has a different name
        // on each run.
        EXPECT_TRUE(InOrder(r.out, {"Running QDL as version 0.99.lambda.\n", c.line, "Changing dir to .\n",
                                    "Processed 0 files.\n", "returned to ", "Goodbye!\n"}));
    }
}

}  // namespace
