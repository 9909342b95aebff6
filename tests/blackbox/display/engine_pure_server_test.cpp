// The engine as a pure server, run by the real quandrel binary in a copy of
// the runtime folder under an X display (the start-up report gates the
// engine on OpenGL): it builds the world, starts its run loops and prints
// its statistics until it is stopped; it never ends by itself.
#include <gtest/gtest.h>

#include <future>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "support/test_support.h"

namespace {

using qdltest::InOrder;
using qdltest::MatchesShape;
using qdltest::RunQuandrel;
using qdltest::RunResult;
using qdltest::TempDir;

// How long each run lasts: the launch reads the creature tables 3 s after
// the run loops start.
constexpr int kRunSeconds = 6;
constexpr int kKilledByTimeout = 128 + 14;  // SIGALRM

struct ServerRun {
    std::vector<std::string> args;
    std::string input;
    std::string ini;  // written as vrkg.ini when not empty
};

// Runs every case at once, each in its own copy of the runtime folder.
std::vector<RunResult> RunAll(const std::vector<ServerRun>& runs) {
    std::vector<std::unique_ptr<TempDir>> dirs;
    for (const ServerRun& run : runs) {
        dirs.push_back(std::make_unique<TempDir>());
        dirs.back()->CopyRuntime();
        if (!run.ini.empty()) dirs.back()->Write("vrkg.ini", run.ini);
    }
    std::vector<std::future<RunResult>> pending;
    for (size_t i = 0; i < runs.size(); ++i)
        pending.push_back(std::async(std::launch::async, [&, i] {
            return RunQuandrel(runs[i].args, runs[i].input, dirs[i]->Path(), true, kRunSeconds);
        }));
    std::vector<RunResult> results;
    for (auto& p : pending) results.push_back(p.get());
    while (!dirs.empty()) dirs.pop_back();  // in reverse: each folder gives back the one before
    return results;
}

// The lines of the statistics thread, after its start line.
std::vector<std::string> StatisticsLines(const std::string& out) {
    std::vector<std::string> lines;
    const size_t start = out.find("Starting new thread for function (VKREngine_FPSStatsCounter)");
    if (start == std::string::npos) return lines;
    std::istringstream in(out.substr(start));
    for (std::string line; std::getline(in, line);)
        if (line.rfind("CPS = ", 0) == 0) lines.push_back(line);
    return lines;
}

const std::vector<std::string> kLaunch = {
    "RES/resources def ...",
    "Game Engine Service starting ...",
};

const std::vector<std::string> kRunLoops = {
    "Game Engine Service started.\n",
    "SERVER/HOST/CLIENT : ",
};

::testing::AssertionResult RanTheWorld(const RunResult& r, const std::string& dungeon, const std::string& flags) {
    if (r.exitCode != kKilledByTimeout)
        return ::testing::AssertionFailure() << "exit " << r.exitCode << " (not the timeout)\n" << r.out << r.err;
    std::vector<std::string> order = kLaunch;
    order.push_back("Dungeon to load : " + dungeon + "\n");
    order.insert(order.end(), kRunLoops.begin(), kRunLoops.end());
    order.back() += flags + "\n";
    order.push_back("Starting new thread for function (VRKEngine_RunLoop)");
    order.push_back("Starting new thread for function (VRKMixedClient_RunLoop)");
    order.push_back("Starting new thread for function (VRKMapsLighter_RunLoop)");
    order.push_back("Loading creatures TABLE INFOS ...\n");
    if (auto in = InOrder(r.out, order); !in) return in;
    const std::vector<std::string> stats = StatisticsLines(r.out);
    if (stats.size() < 2) return ::testing::AssertionFailure() << stats.size() << " statistics lines\n" << r.out;
    const std::string line =
        "CPS = * / *.# (*) [50]| D=#### PLY=## L=#### C=#### M=#### I=#### P=#### ME=#### NET=#/# ";
    for (const std::string& s : stats)
        if (!MatchesShape(s, line)) return ::testing::AssertionFailure() << "statistics line: [" << s << "]";
    if (r.out.find("\x1b[") != std::string::npos) return ::testing::AssertionFailure() << "colour codes in a file";
    return ::testing::AssertionSuccess();
}

TEST(EnginePureServer, RunsTheWorldFromTheRunModeTheConsoleAndTheIni) {
    const std::string demo = "gamedata/dm1/pc/pcdm_master.dat";
    const std::vector<ServerRun> runs = {
        {{"-m", "vrkg", "-ps", "-noaudio"}, "", ""},
        {{"-m", "vrkg", "-ps", "-noaudio", "-ini", "none.ini", "-host", "-client"}, "", ""},
        {{"-m", "vrkg", "-ps", "-noaudio"}, "", "screen=640x480\nmode=bloodwych\nstartx=9\nstarty=9\nstartm=0\n"},
        {{}, "start vrk -ps -noaudio\n", ""},
    };
    const std::vector<RunResult> r = RunAll(runs);

    // The run mode on the data set's dungeon.
    EXPECT_TRUE(RanTheWorld(r[0], demo, "1/0/0"));
    EXPECT_EQ((r[0].out + r[0].err).find("Can't open file"), std::string::npos) << r[0].out << r[0].err;
    EXPECT_NE(r[0].out.find("PLY=01 "), std::string::npos);  // the local party

    // No ini: said, and with no dungeon named nothing runs.
    EXPECT_EQ(r[1].exitCode, 1) << r[1].out << r[1].err;
    EXPECT_NE(r[1].err.find("Can't open file none.ini"), std::string::npos) << r[1].err;
    EXPECT_NE(r[1].err.find("The dungeon cannot be read: no file is named (the ini file's \"dungeon\" key)."),
              std::string::npos)
        << r[1].err;
    EXPECT_EQ(r[1].out.find("Game Engine Service starting"), std::string::npos) << r[1].out;

    // The Bloodwych data set and its own files.
    EXPECT_TRUE(RanTheWorld(r[2], "vrkdata/bloodwych/dungeon/Bloodwych_Main.dat", "1/0/0"));
    EXPECT_TRUE(InOrder(
        r[2].out, {"RES/creatures parts ...", "Game Engine Service starting ...",
                   "BW Creatures to load : vrkdata/bloodwych/dungeon/MOD0.CR\n",
                   "BW Objects to load : vrkdata/bloodwych/dungeon/MOD0.OB\n", "Game Engine Service started.\n"}));
    EXPECT_EQ((r[2].out + r[2].err).find("Can't open file vrkdata/bloodwych"), std::string::npos) << r[2].err;

    // The console line: the same road, its words passed on.
    EXPECT_TRUE(RanTheWorld(r[3], demo, "1/0/0"));
}

}  // namespace
