// The map editor mode of the real quandrel binary under an X display
// (xvfb-run): it opens its 1152x832 window and ends cleanly when ESC is
// pressed in it, while the console keeps its standard input open.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <vector>

#include "support/test_support.h"

namespace {

using qdltest::FindFrom;
using qdltest::TempDir;

std::string Shell(const std::string& command)
{
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return out;
    char buffer[256];
    while (fgets(buffer, sizeof(buffer), pipe) != nullptr)
        out += buffer;
    pclose(pipe);
    return out;
}

bool HaveXdotool()
{
    return std::system("command -v xdotool >/dev/null 2>&1") == 0;
}

// The program with a standard input that stays open (as a user's terminal
// would) and its output in a file.
struct Program {
    pid_t pid = -1;
    int input = -1;
    std::string outFile;

    void Start(const std::string& cwd, const std::vector<std::string>& args)
    {
        outFile = cwd + "/program.out";
        int fds[2];
        if (pipe(fds) != 0)
            return;
        pid = fork();
        if (pid == 0) {
            if (chdir(cwd.c_str()) != 0)
                _exit(126);
            dup2(fds[0], 0);
            close(fds[1]);
            int out = open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(out, 1);
            dup2(out, 2);
            setenv("SDL_AUDIODRIVER", "dummy", 1);
            std::string bin = qdltest::BinaryPath();
            std::vector<char*> argv;
            argv.push_back(bin.data());
            std::vector<std::string> copy = args;
            for (auto& a : copy)
                argv.push_back(a.data());
            argv.push_back(nullptr);
            execv(bin.c_str(), argv.data());
            _exit(127);
        }
        close(fds[0]);
        input = fds[1];
    }
    // The exit code, or -1 when the program is still running after the
    // given seconds (it is then killed).
    int Wait(int seconds)
    {
        for (int i = 0; i < seconds * 20; ++i) {
            int status = 0;
            if (waitpid(pid, &status, WNOHANG) == pid) {
                pid = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            usleep(50000);
        }
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        pid = -1;
        return -1;
    }
    ~Program()
    {
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        if (input >= 0)
            close(input);
    }
};

std::string ReadFile(const std::string& path)
{
    std::string text;
    FILE* f = fopen(path.c_str(), "rb");
    if (f == nullptr)
        return text;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof(buffer), f)) > 0)
        text.append(buffer, n);
    fclose(f);
    return text;
}

TEST(EditorWindow, OpensAt1152x832AndEndsOnEscape)
{
    if (!HaveXdotool())
        GTEST_SKIP() << "xdotool is not installed";
    TempDir dir;
    dir.CopyRuntime();
    Program program;
    program.Start(dir.Path(), {"-m", "qdle"});
    ASSERT_GT(program.pid, 0);

    std::string id = Shell("timeout 30 xdotool search --sync --name '^Quandrel v0\\.99\\.lambda$' | head -n 1");
    while (!id.empty() && (id.back() == '\n' || id.back() == '\r'))
        id.pop_back();
    ASSERT_FALSE(id.empty()) << ReadFile(program.outFile);

    std::string geometry = Shell("xdotool getwindowgeometry " + id);
    EXPECT_NE(geometry.find("Geometry: 1152x832"), std::string::npos) << geometry;

    // Keys reach the window under the pointer; a press and its release come
    // in one burst, as a quick tap does.
    Shell("xdotool mousemove --window " + id + " 100 100; sleep 0.3; xdotool key Escape");
    int code = program.Wait(20);
    std::string out = ReadFile(program.outFile);
    EXPECT_EQ(code, 0) << out;
    size_t at = 0;
    for (const char* piece : {"GFX Service started.\n", "UI Service started.\n", "VRK:>Ready Master.\n",
                              "VRK:>Cleaning up ... \n", "GFX Service stopped.\n", "done.\n",
                              "Goodbye!\n"}) {
        size_t next = FindFrom(out, piece, at);
        ASSERT_NE(next, std::string::npos) << "missing or out of order: " << piece << "\n" << out;
        at = next;
    }
}

} // namespace

namespace {

TEST(EditorWindow, StartupScriptThenShutdownWithoutTheLoop)
{
    // With -soff the window opens, the start-up script runs, and the run
    // ends without waiting for ESC or a console line.
    TempDir dir;
    dir.CopyRuntime();
    dir.Write("s.script", "user\r\n");
    Program program;
    program.Start(dir.Path(), {"-m", "qdle", "-soff", "-sin", "s.script"});
    ASSERT_GT(program.pid, 0);
    int code = program.Wait(30);
    std::string out = ReadFile(program.outFile);
    EXPECT_EQ(code, 0) << out;
    size_t at = 0;
    for (const char* piece : {"GFX Service started.\n", "VRK:>You are Anonymous\n",
                              "VRK:>Cleaning up ... \n", "GFX Service stopped.\n", "done.\n",
                              "Goodbye!\n"}) {
        size_t next = FindFrom(out, piece, at);
        ASSERT_NE(next, std::string::npos) << "missing or out of order: " << piece << "\n" << out;
        at = next;
    }
    EXPECT_EQ(out.find("UI Service started."), std::string::npos) << out;
}

} // namespace
