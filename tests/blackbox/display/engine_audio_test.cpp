// The engine audio of the real quandrel binary run as a pure server under
// xvfb-run, in a copy of the runtime folder, for six seconds: the in-game
// music is asked for with "-noaudio" too; with the dummy sound driver the
// audio service starts and the log file tells the definition tables' and
// the creature tables' sounds loaded into their slots; with no sound device
// at all the engine still runs.
#include <gtest/gtest.h>

#include <string>

#include "support/test_support.h"
#include "support/x_display_support.h"

namespace {

struct ServerRun {
    std::string out;  // standard output and error, then "rc=<code>"
    std::string log;  // logfile.txt
};

// "timeout 6 quandrel -m vrkg -ps <more>" in a fresh copy of the runtime
// folder with the given sound driver; the engine runs until the timeout.
ServerRun PureServer(const std::string& driver, const std::string& more) {
    qdltest::TempDir dir;
    dir.CopyRuntime();
    ServerRun r;
    r.out = qdltest::Shell("cd '" + dir.Path() + "' && SDL_AUDIODRIVER=" + driver + " timeout 6 '" +
                           qdltest::BinaryPath() + "' -m vrkg -ps " + more + " 2>&1; echo \"rc=$?\"");
    r.log = dir.Exists("logfile.txt") ? dir.Read("logfile.txt") : "";
    return r;
}

TEST(EngineAudioBlackBox, TheMusicIsAskedForBetweenTheRunStartAndTheCreatureTables) {
    const ServerRun r = PureServer("dummy", "-noaudio");
    EXPECT_NE(r.out.find("rc=124"), std::string::npos) << r.out;  // ended by the timeout
    const size_t run = r.out.find("SERVER/HOST/CLIENT : 1/0/0\n");
    const size_t music = qdltest::FindFrom(r.out, "Play music 2 @100\n", run);
    const size_t tables = qdltest::FindFrom(r.out, "Loading creatures TABLE INFOS ...\n", music);
    EXPECT_NE(run, std::string::npos) << r.out;
    EXPECT_NE(music, std::string::npos) << r.out;
    EXPECT_NE(tables, std::string::npos) << r.out;
    // The service stays disabled: nothing starts it, no sound loads.
    EXPECT_EQ(r.out.find("Audio Service started."), std::string::npos) << r.out;
    EXPECT_EQ(r.log.find("Loaded sound"), std::string::npos) << r.log.substr(0, 2000);
}

TEST(EngineAudioBlackBox, WithTheDummyDriverTheSoundsLoadIntoTheirSlots) {
    const ServerRun r = PureServer("dummy", "");
    EXPECT_NE(r.out.find("rc=124"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Audio Service started.\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Play music 2 @100\n"), std::string::npos) << r.out;
    // The first spell sound goes to 501, the first creature attack sound to 3249.
    EXPECT_NE(r.log.find(" to slot 501 (success)\n"), std::string::npos) << r.log.substr(0, 3000);
    EXPECT_NE(r.log.find(" to slot 3249 (success)\n"), std::string::npos) << r.log.substr(0, 3000);
    EXPECT_EQ(r.log.find("Loaded sound vrkdata/master/spells"), r.log.find("Loaded sound "));
    // A pure server loads no engine sound table.
    EXPECT_EQ(r.log.find("bumping.wav"), std::string::npos);
}

TEST(EngineAudioBlackBox, WithNoSoundDeviceTheEngineStillRuns) {
    const ServerRun r = PureServer("nosuchdriver", "");
    EXPECT_NE(r.out.find("rc=124"), std::string::npos) << r.out;  // no crash before the timeout
    EXPECT_NE(r.out.find("Play music 2 @100\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Loading creatures SPECIFIC INFO ...\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("CPS = "), std::string::npos) << r.out;
}

}  // namespace
