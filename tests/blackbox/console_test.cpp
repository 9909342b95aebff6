// Console sessions of the real quandrel binary without a display: the
// application run starts its services, the console reader serves the lines
// of standard input, and the run shuts down in order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/test_support.h"

namespace {

using qdltest::InOrder;
using qdltest::RunQuandrel;
using qdltest::TempDir;

TEST(Console, SessionRunsCommandsAndShutsDownInOrder) {
    TempDir dir;
    auto r = RunQuandrel({}, "version\nuser\nbreakpoint\nfrobnicate\nquit\n", dir.Path());
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_TRUE(InOrder(r.out, {
                                   "Running QDL as version 0.99.lambda.\n",
                                   "UI Service started.\n",
                                   "VRK:>Ready Master.\n",
                                   "VRK:>Quandrel 0.99.lambda (Build 0030) on Linux",
                                   "VRK:>You are Anonymous\n",
                                   "Script: Breakpoint intercepted\n",
                                   "Unknown command or variable.\n",
                                   "VRK:>Cleaning up ... \n",
                                   "done.\n",
                                   "Goodbye!\n",
                               }));
    // Only the made-up word was unknown.
    EXPECT_EQ(qdltest::CountOf(r.out, "Unknown command or variable."), 1u) << r.out;
}

TEST(Console, ServicesStartAndStopInTheirOrder) {
    TempDir dir;
    auto r = RunQuandrel({}, "quit\n", dir.Path());
    EXPECT_EQ(r.exitCode, 0);
    // Without a display the graphics service refuses and the console still
    // works; the dummy sound driver lets the audio service run.
    EXPECT_TRUE(InOrder(r.out, {
                                   "GFX Service can't start.\n",
                                   "Audio Service started.\n",
                                   "UI Service started.\n",
                                   "VRK:>Ready Master.\n",
                                   "VRK:>Cleaning up ... \n",
                                   "GFX Service stopped.\n",
                                   "Audio Service stopped.\n",
                                   "done.\n",
                                   "Goodbye!\n",
                               }));
    EXPECT_NE(r.out.find("Starting new thread for function (QDLConsole_RunLoop)"), std::string::npos);
    EXPECT_NE(r.out.find("Starting new thread for function (ServerUI_CharLoop)"), std::string::npos);
}

TEST(Console, HelpListsTheCommandsAndTheyWorkAsWritten) {
    TempDir dir;
    auto r = RunQuandrel({}, "help\nVERSION\nUSER\nQUIT\n", dir.Path());
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_TRUE(InOrder(r.out, {
                                   "Here is a list of possible commands with QDL console:\n",
                                   "QUIT or EXIT\n",
                                   "VERSION\n",
                                   "USER\n",
                                   "SCRIPT <scriptname>\n",
                                   "OPEN MAP <map>\n",
                                   "VRK:>Quandrel 0.99.lambda",
                                   "VRK:>You are Anonymous\n",
                                   "VRK:>Cleaning up ... \n",
                               }));
    EXPECT_EQ(qdltest::CountOf(r.out, "Unknown command or variable."), 0u) << r.out;
}

TEST(Console, LinesThatEndTheSession) {
    struct Case {
        const char* input;
        const char* seenBeforeEnd;  // printed by a line before the session ends
        const char* neverSeen;      // would be printed by a line after the end
    };
    const Case cases[] = {
        {"exit\nuser\n", "VRK:>Ready Master.\n", "You are"},
        {"quit\nuser\n", "VRK:>Ready Master.\n", "You are"},
        // The end of input ends the session; a last line without its line
        // end still runs.
        {"", "VRK:>Ready Master.\n", "Unknown command"},
        {"user", "VRK:>You are Anonymous\n", "Unknown command"},
        // ESC ends a line like a line end does, and stays in it.
        {"user\x1bquit\n", "Unknown command or variable.\n", "You are"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        auto r = RunQuandrel({}, c.input, dir.Path(), false, 30);
        EXPECT_EQ(r.exitCode, 0) << c.input;
        EXPECT_TRUE(InOrder(r.out, {c.seenBeforeEnd, "VRK:>Cleaning up ... \n", "done.\n", "Goodbye!\n"}));
        EXPECT_EQ(r.out.find(c.neverSeen), std::string::npos) << c.input << "\n" << r.out;
    }
}

TEST(Console, BlankLinesCommentsAndLongLines) {
    TempDir dir;
    // 600 characters: the first 511 form the line, the rest up to the line
    // end is dropped and must not run as a command of its own.
    std::string longLine = std::string(511, 'x') + "user";
    longLine += std::string(600 - longLine.size(), ' ');
    std::string input = "\n   \n-- a comment\n" + longLine + "\nuser\nquit\n";
    auto r = RunQuandrel({}, input, dir.Path());
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(qdltest::CountOf(r.out, "Unknown command or variable."), 1u) << r.out;
    EXPECT_EQ(qdltest::CountOf(r.out, "You are Anonymous"), 1u) << r.out;
    EXPECT_TRUE(
        InOrder(r.out, {"Unknown command or variable.\n", "VRK:>You are Anonymous\n", "VRK:>Cleaning up ... \n"}));
}

TEST(Console, StartupScriptWithoutTheLoop) {
    TempDir dir;
    dir.Write("s.script", "version\r\nuser\r\n");
    // Input that would show if the console reader ran.
    auto r = RunQuandrel({"-soff", "-sin", "s.script"}, "breakpoint\n", dir.Path());
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_TRUE(InOrder(r.out, {
                                   "Running QDL as version 0.99.lambda.\n",
                                   "on Linux",
                                   "VRK:>You are Anonymous\n",
                                   "VRK:>Cleaning up ... \n",
                                   "done.\n",
                                   "Goodbye!\n",
                               }));
    EXPECT_EQ(r.out.find("UI Service started."), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("Ready Master."), std::string::npos);
    EXPECT_EQ(r.out.find("Breakpoint intercepted"), std::string::npos);
}

TEST(Console, StartupScriptRunsBeforeTheConsoleLines) {
    TempDir dir;
    dir.Write("s.script", "breakpoint\r\n");
    auto r = RunQuandrel({"-sin", "s.script"}, "user\nquit\n", dir.Path());
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_TRUE(InOrder(
        r.out, {"Script: Breakpoint intercepted\n", "UI Service started.\n", "VRK:>You are Anonymous\n", "done.\n"}));
}

TEST(Console, MissingStartupScriptLogsAndFails) {
    TempDir dir;
    auto r = RunQuandrel({"-soff", "-sin", "nothing.script"}, "", dir.Path());
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("Can't open file nothing.script"), std::string::npos) << r.err;
    EXPECT_TRUE(InOrder(r.out, {"VRK:>Cleaning up ... \n", "done.\n", "Goodbye!\n"}));
}

TEST(Console, EditorModesWithoutAWindowEndAtOnce) {
    // The map editor and the animator need the window; when it does not
    // open, the UI loop is skipped and no console line is read.
    for (const char* mode : {"qdle", "anm2"}) {
        TempDir dir;
        auto r = RunQuandrel({"-m", mode}, "user\n", dir.Path(), false, 30);
        EXPECT_EQ(r.exitCode, 0) << mode;
        EXPECT_TRUE(InOrder(r.out, {"GFX Service can't start.\n", "VRK:>Cleaning up ... \n", "done.\n", "Goodbye!\n"}));
        EXPECT_EQ(r.out.find("Ready Master."), std::string::npos) << mode;
        EXPECT_EQ(r.out.find("You are"), std::string::npos) << mode;
    }
}

}  // namespace
