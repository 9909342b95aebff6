// The Java entry: a small Java class qdlj.Quandrel, compiled here, loads
// libquandrel.so and calls its native coreConsole(); the console then runs
// on its own thread and serves the lines of standard input.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/test_support.h"

namespace {

using qdltest::FindFrom;
using qdltest::TempDir;

bool IsFile(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The OpenJDK 17 tools when installed, else those on the path.
std::string JavaTool(const char* name) {
    std::string jdk17 = std::string("/usr/lib/jvm/java-17-openjdk-amd64/bin/") + name;
    if (IsFile(jdk17)) return jdk17;
    std::string which = std::string("command -v ") + name + " >/dev/null 2>&1";
    return std::system(which.c_str()) == 0 ? name : "";
}

std::string Directory(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : path.substr(0, slash);
}

double Seconds() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec + ts.tv_nsec / 1e9;
}

bool HoldsAll(const std::string& text, const std::vector<std::string>& pieces) {
    for (const std::string& p : pieces)
        if (text.find(p) == std::string::npos) return false;
    return true;
}

// Runs java on the class with input on standard input; collects standard
// output until it holds every piece of `until` or the time runs out, then
// ends the JVM (which would otherwise linger for the seconds the class
// waits).
std::string RunJava(const std::string& java, const std::string& classes, const std::string& libDir,
                    const std::string& cwd, const std::string& inputFile, const std::vector<std::string>& until,
                    int timeoutSeconds) {
    int out[2];
    if (pipe(out) != 0) return "";
    pid_t pid = fork();
    if (pid == 0) {
        if (chdir(cwd.c_str()) != 0) _exit(126);
        int in = open(inputFile.c_str(), O_RDONLY);
        dup2(in, 0);
        dup2(out[1], 1);
        dup2(out[1], 2);
        close(out[0]);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        unsetenv("DISPLAY");
        std::string libraryPath = "-Djava.library.path=" + libDir;
        execl(java.c_str(), java.c_str(), libraryPath.c_str(), "-cp", classes.c_str(), "qdlj.Quandrel", "60",
              static_cast<char*>(nullptr));
        _exit(127);
    }
    close(out[1]);
    std::string text;
    double end = Seconds() + timeoutSeconds;
    while (!HoldsAll(text, until) && Seconds() < end) {
        pollfd p{out[0], POLLIN, 0};
        if (poll(&p, 1, 200) <= 0) continue;
        char buffer[4096];
        ssize_t n = read(out[0], buffer, sizeof(buffer));
        if (n <= 0) break;
        text.append(buffer, static_cast<size_t>(n));
    }
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    close(out[0]);
    return text;
}

TEST(JavaEntry, StartsTheConsoleOnItsOwnThreadAndReturnsToJava) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "a JVM cannot load a library built with AddressSanitizer";
#endif
    std::string javac = JavaTool("javac");
    std::string java = JavaTool("java");
    if (javac.empty() || java.empty()) GTEST_SKIP() << "no Java tools";
    std::string libDir = Directory(qdltest::BinaryPath());
    ASSERT_TRUE(IsFile(libDir + "/libquandrel.so"));

    TempDir dir;
    std::string source = std::string(QDL_SOURCE_DIR) + "/tests/blackbox/java/qdlj/Quandrel.java";
    std::string compile = javac + " -d " + dir.Path() + "/classes " + source;
    ASSERT_EQ(std::system(compile.c_str()), 0) << compile;

    dir.Write("input.txt", "user\nversion\nquit\n");
    std::string out = RunJava(java, dir.Path() + "/classes", libDir, dir.Path(), dir.Path() + "/input.txt",
                              {"JNI Call : Returning back to Java.\n", "done.\n"}, 60);

    size_t at = 0;
    for (const char* piece : {
             "JNI Call : Starting Quandrel.\n",
             "Starting new thread for function (QDLApp_Thread_Entry)",
             "Application Core 11 (",
             "Running QDL as version 0.99.lambda.\n",
             "VRK:>Ready Master.\n",
         }) {
        size_t next = FindFrom(out, piece, at);
        ASSERT_NE(next, std::string::npos) << "missing or out of order: " << piece << "\n" << out;
        at = next;
    }
    // The console lines, the shutdown and the return to Java run on two
    // threads: each is there, in its own order.
    size_t user = out.find("VRK:>You are Anonymous\n");
    size_t version = out.find("on Linux");
    size_t cleaning = out.find("VRK:>Cleaning up ... \n");
    size_t done = FindFrom(out, "done.\n", cleaning);
    EXPECT_NE(user, std::string::npos) << out;
    EXPECT_NE(version, std::string::npos) << out;
    EXPECT_LT(user, version);
    EXPECT_NE(done, std::string::npos) << out;
    EXPECT_LT(version, cleaning);
    EXPECT_NE(out.find("JNI Call : Returning back to Java.\n"), std::string::npos) << out;
    // The Java road never parses a command line and prints no farewell of
    // the process entry.
    EXPECT_EQ(out.find("Goodbye!"), std::string::npos);
}

}  // namespace
