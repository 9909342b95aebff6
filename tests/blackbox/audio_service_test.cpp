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

std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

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
    r.out = Slurp(dir.Path() + "/run.txt");
    return r;
}

TEST(AudioServiceBinary, FmodRowFollowsTheDevice) {
    struct Case { const char* driver; const char* row; } cases[] = {
        {"dummy", "\nFMOD\t1.00\n"},
        {"no-such-driver", "\nFMOD\t****\n"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        DriverRun r = RunWithDriver(dir, c.driver, "-m abc", "");
        EXPECT_EQ(r.exitCode, 0) << c.driver << "\n" << r.out;
        EXPECT_NE(r.out.find("Dynamically loading libfmod.so ...\n"), std::string::npos) << r.out;
        EXPECT_NE(r.out.find(c.row), std::string::npos) << c.driver << "\n" << r.out;
        EXPECT_NE(r.out.find("The demanded mode is not existing."), std::string::npos) << r.out;
    }
}

} // namespace
