// The editor window of the real quandrel binary on an X display (run under
// xvfb-run): the map editor mode opens one window captioned
// "Quandrel v0.99.lambda" at the first size asked for, keeps it while its
// console is open, and closes it when the run ends.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/test_support.h"

namespace {

const char* const kCaption = "Quandrel v0.99.lambda";

// quandrel running in the background with a pipe on its standard input.
class Running {
public:
    Running(const std::vector<std::string>& args, const std::string& cwd) : cwd_(cwd)
    {
        int fds[2];
        if (pipe(fds) != 0)
            return;
        outName_ = cwd + "/stdout.txt";
        errName_ = cwd + "/stderr.txt";
        pid_ = fork();
        if (pid_ == 0) {
            close(fds[1]);
            if (chdir(cwd.c_str()) != 0)
                _exit(126);
            int out = open(outName_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            int err = open(errName_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(fds[0], 0);
            dup2(out, 1);
            dup2(err, 2);
            setenv("SDL_AUDIODRIVER", "dummy", 1);
            unsetenv("SDL_VIDEODRIVER");
            alarm(60);
            std::string bin = qdltest::BinaryPath();
            std::vector<std::string> copy = args;
            std::vector<char*> argv{bin.data()};
            for (auto& a : copy)
                argv.push_back(a.data());
            argv.push_back(nullptr);
            execv(bin.c_str(), argv.data());
            _exit(127);
        }
        close(fds[0]);
        input_ = fds[1];
    }
    ~Running()
    {
        if (input_ >= 0)
            close(input_);
        if (pid_ > 0 && !ended_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    bool Started() const { return pid_ > 0 && input_ >= 0; }
    void Send(const std::string& line)
    {
        if (input_ >= 0 && write(input_, line.data(), line.size()) < 0)
            ADD_FAILURE() << "cannot write to quandrel";
    }
    // Waits up to the given time; the exit code, or -1 when it still runs.
    int Wait(int seconds)
    {
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (std::chrono::steady_clock::now() < until) {
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                ended_ = true;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return -1;
    }
    std::string Out() const { return Slurp(outName_); }
    std::string Err() const { return Slurp(errName_); }

private:
    static std::string Slurp(const std::string& name)
    {
        std::ifstream in(name, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::string cwd_, outName_, errName_;
    pid_t pid_ = -1;
    int input_ = -1;
    bool ended_ = false;
};

std::string Shell(const std::string& command)
{
    std::string out;
    FILE* p = popen(command.c_str(), "r");
    if (p == nullptr)
        return out;
    char buffer[256];
    while (fgets(buffer, sizeof buffer, p) != nullptr)
        out += buffer;
    pclose(p);
    return out;
}

// Ids of the windows whose whole name is the caption.
std::vector<std::string> WindowsNamed(const std::string& caption)
{
    std::vector<std::string> ids;
    std::istringstream lines(Shell("xdotool search --name '^" + caption + "$' 2>/dev/null"));
    for (std::string id; std::getline(lines, id);)
        if (!id.empty())
            ids.push_back(id);
    return ids;
}

std::vector<std::string> WaitForWindows(const std::string& caption, int seconds)
{
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    for (;;) {
        std::vector<std::string> ids = WindowsNamed(caption);
        if (!ids.empty() || std::chrono::steady_clock::now() >= until)
            return ids;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
}

// "WIDTHxHEIGHT" of a window.
std::string Geometry(const std::string& id)
{
    std::istringstream lines(Shell("xdotool getwindowgeometry --shell " + id));
    std::string w, h;
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("WIDTH=", 0) == 0)
            w = line.substr(6);
        if (line.rfind("HEIGHT=", 0) == 0)
            h = line.substr(7);
    }
    return w + "x" + h;
}

class GfxWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (std::getenv("DISPLAY") == nullptr)
            GTEST_SKIP() << "no X display";
        if (Shell("command -v xdotool").empty())
            GTEST_SKIP() << "xdotool is missing";
        ASSERT_TRUE(WindowsNamed(kCaption).empty()) << "a window of an earlier run is still open";
    }
};

TEST_F(GfxWindow, EditorModeOpensOneWindowOfTheFirstSizeAndClosesIt)
{
    qdltest::TempDir dir;
    dir.CopyRuntime();
    // The start-up script asks for a 600 x 400 window after the mode's
    // 1152 x 832 one: the first size stays.
    dir.Write("open.script", std::string("use quandrel\n"));
    Running q({"-m", "qdle", "-sin", "open.script"}, dir.Path());
    ASSERT_TRUE(q.Started());

    std::vector<std::string> ids = WaitForWindows(kCaption, 20);
    ASSERT_EQ(ids.size(), 1u) << q.Out() << q.Err();
    EXPECT_EQ(Geometry(ids[0]), "1152x832");
    // Still the same window a moment later, redrawn by the graphics thread.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(WindowsNamed(kCaption), ids);
    EXPECT_EQ(Geometry(ids[0]), "1152x832");

    q.Send("quit\n");
    int code = q.Wait(20);
    EXPECT_EQ(code, 0) << q.Out() << q.Err();
    std::string out = q.Out();
    size_t started = out.find("GFX Service started.\n");
    size_t stopped = out.find("GFX Service stopped.\n");
    EXPECT_NE(started, std::string::npos) << out;
    EXPECT_NE(stopped, std::string::npos) << out;
    EXPECT_LT(started, stopped);
    EXPECT_NE(out.find("done.\n", stopped), std::string::npos) << out;
    EXPECT_EQ(q.Err().find("SRVGFX: Can't"), std::string::npos) << q.Err();
    EXPECT_TRUE(WaitForWindows(kCaption, 0).empty());
}

} // namespace
