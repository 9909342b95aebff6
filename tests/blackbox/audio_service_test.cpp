// The real binary with and without a sound device: the FMOD row of the
// start-up report comes from the sound layer's probe, which opens and
// closes SDL's audio device; with no device the row reads absent and the
// program carries on.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "support/test_support.h"

namespace {

using qdltest::TempDir;

struct DriverRun {
    int exitCode = -1;
    std::string out;
};

// Runs quandrel in dir with the given audio driver (empty: none set) and
// the words, feeding input; stdout and stderr together.
DriverRun RunWithDriver(const TempDir& dir, const std::string& driver, const std::string& words,
                        const std::string& input) {
    dir.Write("stdin.txt", input);
    std::string cmd = "cd '" + dir.Path() + "' && env -u DISPLAY ";
    cmd += driver.empty() ? "-u SDL_AUDIODRIVER " : "SDL_AUDIODRIVER=" + driver + " ";
    cmd += "timeout 60 '" + qdltest::BinaryPath() + "' " + words + " < stdin.txt > run.txt 2>&1";
    DriverRun r;
    const int status = std::system(cmd.c_str());
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = dir.Read("run.txt");
    return r;
}

TEST(AudioServiceBinary, FmodRowFollowsTheDevice) {
    struct Case {
        const char* driver;
        const char* row;
    } cases[] = {
        {"dummy", "\nFMOD\t1.00\n"},
        {"no-such-driver", "\nFMOD\t****\n"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        DriverRun r = RunWithDriver(dir, c.driver, "-m abc", "");
        // The mode "abc" does not exist: the run fails.
        EXPECT_EQ(r.exitCode, 1) << c.driver << "\n" << r.out;
        EXPECT_NE(r.out.find("Dynamically loading libfmod.so ...\n"), std::string::npos) << r.out;
        EXPECT_NE(r.out.find(c.row), std::string::npos) << c.driver << "\n" << r.out;
        EXPECT_NE(r.out.find("The demanded mode is not existing."), std::string::npos) << r.out;
    }
}

// The console run starts the audio service after the UI service and stops it
// last; without a device the start is refused and the run goes on.
TEST(AudioServiceBinary, ConsoleRunStartsAndStopsTheService) {
    {
        TempDir dir;
        DriverRun r = RunWithDriver(dir, "dummy", "-m cnsl -soff", "");
        EXPECT_EQ(r.exitCode, 0) << r.out;
        size_t at = 0;
        for (const char* piece : {"Starting new thread for function (ServerAudio_RunLoop)", "Audio Service started.\n",
                                  "Cleaning up ... \n", "Audio Service stopped.\n", "done.\n"}) {
            const size_t next = r.out.find(piece, at);
            ASSERT_NE(next, std::string::npos) << "missing or out of order: " << piece << "\n" << r.out;
            at = next;
        }
        EXPECT_EQ(r.out.find("Audio Service can't start"), std::string::npos) << r.out;
    }
    {
        TempDir dir;
        DriverRun r = RunWithDriver(dir, "no-such-driver", "-m cnsl -soff", "");
        EXPECT_EQ(r.exitCode, 0) << r.out;
        size_t at = 0;
        for (const char* piece : {"\nFMOD\t****\n", "Audio system not enabled: Audio Service can't start.\n",
                                  "Cleaning up ... \n", "Audio Service stopped.\n", "done.\n"}) {
            const size_t next = r.out.find(piece, at);
            ASSERT_NE(next, std::string::npos) << "missing or out of order: " << piece << "\n" << r.out;
            at = next;
        }
        EXPECT_EQ(r.out.find("(ServerAudio_RunLoop)"), std::string::npos) << r.out;
    }
}

}  // namespace
