// The engine in its window, run by the real quandrel binary in a copy of
// the runtime folder under an X display: the window opens at 1024x768, the
// game screen's title names the network role, the launch runs to the
// engine's start, and the window's close request ends the process with a
// complete log file.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/test_support.h"
#include "support/x_display_support.h"

namespace {

using qdltest::BackgroundQuandrel;
using qdltest::InOrder;
using qdltest::TempDir;
using qdltest::WaitForOutput;

std::string GameTitle(const std::string& role) {
    return "Force Dungeon Master View : " + role + " LST=00000 <=X=> SND=00000";
}

struct Started {
    std::unique_ptr<TempDir> dir;
    std::unique_ptr<BackgroundQuandrel> program;
};

Started StartEngine(const std::vector<std::string>& more) {
    Started s{std::make_unique<TempDir>(), std::make_unique<BackgroundQuandrel>()};
    s.dir->CopyRuntime();
    std::vector<std::string> args = {"-m", "vrkg", "-noaudio"};
    args.insert(args.end(), more.begin(), more.end());
    BackgroundQuandrel::Options options;
    options.alarmSeconds = 90;
    EXPECT_TRUE(s.program->Start(s.dir->Path(), args, options));
    return s;
}

TEST(EngineWindow, GameScreenTitleAndCloseRequest) {
    if (!qdltest::HaveXdotool()) GTEST_SKIP() << "xdotool is not installed";
    struct Case {
        std::vector<std::string> args;
        std::string role;
        std::string flags;
    };
    const std::vector<Case> cases = {
        {{}, "--- (-1)", "0/0/0"},
        {{"-host"}, "HOST (-1)", "0/1/0"},
        {{"-client2"}, "CLIENT (1)", "0/0/1"},
        {{"-host", "-client"}, "CLIENT (0)", "0/1/1"},
    };
    // All at once, each in its own folder; their titles tell them apart.
    std::vector<Started> runs;
    for (const Case& c : cases) runs.push_back(StartEngine(c.args));
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.role);
        BackgroundQuandrel& program = *runs[i].program;
        const std::string window = qdltest::WaitForWindow(GameTitle(c.role), 60);
        ASSERT_FALSE(window.empty()) << program.Output();
        EXPECT_EQ(qdltest::Geometry(window), "1024x768");
        ASSERT_TRUE(WaitForOutput(program, "Loading creatures SPECIFIC INFO ...", 30)) << program.Output();
        EXPECT_EQ(qdltest::SendCloseRequest(window), "");
        const int code = program.Wait(20);
        const std::string out = program.Output();
        EXPECT_EQ(code, 0) << out;
        EXPECT_TRUE(InOrder(out, {"Starting new thread for function (VKRRenderer_FPSCounter)",
                                  "Starting new thread for function (VRKController_Launch)",
                                  "Game Engine Service started.\n", "SERVER/HOST/CLIENT : " + c.flags + "\n",
                                  "Loading creatures SPECIFIC INFO ...\n", "Ending VRK.\n"}))
            << out;
        // The frame-counter thread prints nothing in window mode.
        EXPECT_EQ(out.find("FPS = "), std::string::npos) << out;
        const std::string log = qdltest::ReadWholeFile(runs[i].dir->Path() + "/logfile.txt");
        EXPECT_NE(log.find("Ending VRK.\n"), std::string::npos) << log;
        EXPECT_NE(log.find("SERVER/HOST/CLIENT : " + c.flags + "\n"), std::string::npos) << log;
    }
    while (!runs.empty()) runs.pop_back();  // in reverse: each folder gives back the one before
}

TEST(EngineWindow, FullScreenModeThatCannotBeHadOpensTheWindow) {
    if (!qdltest::HaveXdotool()) GTEST_SKIP() << "xdotool is not installed";
    // The test server's screen is 1280x1024: no 1440x900 mode.
    Started s = StartEngine({"-fs"});
    BackgroundQuandrel& program = *s.program;
    const std::string window = qdltest::WaitForWindow(GameTitle("--- (-1)"), 60);
    ASSERT_FALSE(window.empty()) << program.Output();
    EXPECT_EQ(qdltest::Geometry(window), "1024x768");
    EXPECT_NE(program.Output().find("The full-screen mode 1440x900:32 is not available; a window opens instead.\n"),
              std::string::npos)
        << program.Output();
    EXPECT_EQ(qdltest::SendCloseRequest(window), "");
    EXPECT_EQ(program.Wait(20), 0) << program.Output();
}

TEST(EngineWindow, EscapeLeavesWithCodeOneEveryTime) {
    if (!qdltest::HaveXdotool()) GTEST_SKIP() << "xdotool is not installed";
    for (int run = 0; run < 10; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        Started s = StartEngine({});
        BackgroundQuandrel& program = *s.program;
        const std::string window = qdltest::WaitForWindow(GameTitle("--- (-1)"), 60);
        ASSERT_FALSE(window.empty()) << program.Output();
        ASSERT_TRUE(WaitForOutput(program, "SERVER/HOST/CLIENT : 0/0/0", 30)) << program.Output();
        qdltest::TapKeyInWindow(window, 512, 384, "Escape");
        const int code = program.Wait(20);
        const std::string out = program.Output();
        EXPECT_EQ(code, 1) << out;
        EXPECT_EQ(out.find("Ending VRK."), std::string::npos) << out;
        // Everything the engine printed reached the log file before the end,
        // line by line in order (the file also holds lines of its own, such
        // as the texture loads).
        const std::string log = qdltest::ReadWholeFile(s.dir->Path() + "/logfile.txt");
        const size_t from = out.find("Starting new thread for function (VKRRenderer_FPSCounter)");
        ASSERT_NE(from, std::string::npos) << out;
        std::vector<std::string> lines;
        for (size_t at = from, end; at < out.size(); at = end + 1) {
            end = out.find('\n', at);
            if (end == std::string::npos) end = out.size();
            if (end > at) lines.push_back(out.substr(at, end - at));
        }
        EXPECT_TRUE(InOrder(log, lines)) << "out:\n" << out;
    }
}

TEST(EngineWindow, ADungeonThatCannotBeReadIsRefusedBeforeTheWindowOpens) {
    struct Case {
        const char* what;
        const char* dungeon;  // written as the ini's dungeon unless null
        std::string bytes;
        const char* reason;
    };
    const Case cases[] = {
        {"missing", nullptr, "", "the file cannot be opened"},
        {"zeros", "zeros.dat", std::string(2048, '\0'), "its reader refuses it"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        dir.CopyRuntime();
        const std::string path = c.dungeon != nullptr ? c.dungeon : "gone.dat";
        if (c.dungeon != nullptr) dir.Write(path, c.bytes);
        dir.Write("vrkg.ini", "dungeon=" + path + "\nmode=master\n");
        const std::string said = "The dungeon " + path + " cannot be read: " + c.reason + ".";
        // The run mode ends with 1 and no window.
        const auto r = qdltest::RunQuandrel({"-m", "vrkg", "-noaudio"}, "", dir.Path(), true, 30);
        EXPECT_EQ(r.exitCode, 1) << r.out << r.err;
        EXPECT_NE((r.out + r.err).find(said), std::string::npos) << r.out << r.err;
        EXPECT_EQ(r.out.find("Game Engine Service starting"), std::string::npos) << r.out;
        EXPECT_EQ(r.out.find("VKRRenderer_FPSCounter"), std::string::npos) << "no window: " << r.out;
        // At the console the line fails and the console goes on.
        const auto console = qdltest::RunQuandrel({}, "start vrk -noaudio\nuser\nquit\n", dir.Path(), true, 30);
        EXPECT_NE(console.err.find(said), std::string::npos) << console.err;
        EXPECT_NE(console.out.find("You are Anonymous"), std::string::npos) << console.out;
        EXPECT_EQ(console.out.find("Game Engine Service starting"), std::string::npos) << console.out;
    }
}

}  // namespace
