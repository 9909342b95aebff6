/*
 * Runs code and the quandrel binary apart from the test's own surroundings and hands back what
 * they printed, with files under /tmp as the meeting point between writer and reader. Capture
 * redirects descriptors 1 and 2 of this very process, while RunQuandrel does so in a forked child
 * and reads the files after waitpid, so no pipe has to be drained meanwhile. TempDir moves the
 * working directory of the whole process, so nested instances must end in reverse order of
 * creation.
 */
#include "support/test_support.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;

namespace qdltest {

static std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

Captured Capture(const std::function<void()>& fn) {
    // Empties the buffers before the switch, so that earlier text goes to the real stdout and
    // stderr and not into the capture files.
    std::fflush(stdout);
    std::fflush(stderr);
    std::cout.flush();
    std::cerr.flush();
    char outName[] = "/tmp/qdl_capout_XXXXXX";
    char errName[] = "/tmp/qdl_caperr_XXXXXX";
    int outFd = mkstemp(outName);
    int errFd = mkstemp(errName);
    // These duplicates keep the real streams reachable, since dup2 closes what 1 and 2 referred
    // to.
    int savedOut = dup(1);
    int savedErr = dup(2);
    dup2(outFd, 1);
    dup2(errFd, 2);
    fn();
    // Flushed again while 1 and 2 still lead to the files; text left in the buffers would come out
    // after the restore and be missing from the result.
    std::fflush(stdout);
    std::fflush(stderr);
    std::cout.flush();
    std::cerr.flush();
    dup2(savedOut, 1);
    dup2(savedErr, 2);
    close(savedOut);
    close(savedErr);
    close(outFd);
    close(errFd);
    Captured c{Slurp(outName), Slurp(errName)};
    unlink(outName);
    unlink(errName);
    return c;
}

TempDir::TempDir() {
    char tmpl[] = "/tmp/qdl_test_XXXXXX";
    char* p = mkdtemp(tmpl);
    // If mkdtemp fails, /tmp itself serves as the folder, and the destructor tests for that name
    // so as not to delete it.
    path_ = p ? p : "/tmp";
    old_ = fs::current_path().string();
    fs::current_path(path_);
}

TempDir::~TempDir() {
    std::error_code ec;
    // Steps out of the folder before removing it. The error_code overloads keep a failure from
    // throwing out of the destructor.
    fs::current_path(old_, ec);
    if (path_ != "/tmp") fs::remove_all(path_, ec);
}

void TempDir::Write(const std::string& rel, const std::string& content) const {
    // rel must be relative: operator/ drops path_ when its right side is absolute.
    fs::path p = fs::path(path_) / rel;
    fs::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary);
    out << content;
}

void TempDir::Write(const std::string& rel, const std::vector<unsigned char>& content) const {
    Write(rel, std::string(content.begin(), content.end()));
}

std::string TempDir::Read(const std::string& rel) const { return Slurp((fs::path(path_) / rel).string()); }

std::vector<unsigned char> TempDir::ReadBytes(const std::string& rel) const {
    std::string s = Read(rel);
    return std::vector<unsigned char>(s.begin(), s.end());
}

bool TempDir::Exists(const std::string& rel) const { return fs::exists(fs::path(path_) / rel); }

void TempDir::CopyRuntime() const {
    std::error_code ec;
    fs::copy(RuntimeDir(), path_, fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
}

std::string RuntimeDir() { return QDL_RUNTIME_DIR; }
std::string BinaryPath() { return QDL_BINARY; }

void ExecQuandrel(const std::vector<std::string>& args, const char* audioDriver) {
    setenv("SDL_AUDIODRIVER", audioDriver, 1);
    std::string bin = BinaryPath();
    // execv wants mutable char pointers, so argv points into bin and this copy, which last until
    // the process image is replaced.
    std::vector<std::string> copy = args;
    std::vector<char*> argv{bin.data()};
    for (auto& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(bin.c_str(), argv.data());
    // Reached only when execv fails. _exit skips the exit handlers and stdio buffers that the fork
    // copied from the test process.
    _exit(127);
}

RunResult RunScriptIn(const TempDir& dir, const std::string& script) {
    dir.Write("s.script", script);
    return RunQuandrel({"-soff", "-sin", "s.script"}, "", dir.Path());
}

RunResult RunQuandrel(const std::vector<std::string>& args, const std::string& input, const std::string& cwd,
                      bool keepDisplay, int timeoutSeconds) {
    RunResult r;
    std::string base = "/tmp/qdl_run_" + std::to_string(getpid()) + "_" + std::to_string(rand());
    std::string inName = base + ".in", outName = base + ".out", errName = base + ".err";
    {
        // The inner scope closes the stream, so the input is complete on disk before the child
        // opens it.
        std::ofstream in(inName, std::ios::binary);
        in << input;
    }
    pid_t pid = fork();
    if (pid == 0) {
        if (chdir(cwd.c_str()) != 0) _exit(126);
        int in = open(inName.c_str(), O_RDONLY);
        int out = open(outName.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int err = open(errName.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(in, 0);
        dup2(out, 1);
        dup2(err, 2);
        if (!keepDisplay) unsetenv("DISPLAY");
        // A pending alarm survives execv. The waitpid in the parent has no limit of its own, so it
        // is SIGALRM that ends a hung program, seen as 128 + 14 = 142.
        alarm(timeoutSeconds);
        ExecQuandrel(args);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    if (WIFEXITED(status))
        r.exitCode = WEXITSTATUS(status);
    else if (WIFSIGNALED(status))
        r.exitCode = 128 + WTERMSIG(status);
    r.out = Slurp(outName);
    r.err = Slurp(errName);
    unlink(inName.c_str());
    unlink(outName.c_str());
    unlink(errName.c_str());
    return r;
}

size_t FindFrom(const std::string& hay, const std::string& needle, size_t from) {
    // An npos from an earlier search is passed on, so a chain of calls ends in npos once one piece
    // is missing.
    if (from == std::string::npos) return std::string::npos;
    return hay.find(needle, from);
}

bool MatchesShape(const std::string& text, const std::string& shape) {
    auto digit = [&](size_t i) { return i < text.size() && text[i] >= '0' && text[i] <= '9'; };
    size_t t = 0;
    for (const char c : shape) {
        // '*' takes all the digits it can and gives none back: "#*" matches "12", but "*#" does
        // not.
        if (c == '#' || c == '*') {
            if (!digit(t)) return false;
            ++t;
            while (c == '*' && digit(t)) ++t;
        } else if (t >= text.size() || text[t++] != c) {
            return false;
        }
    }
    return t == text.size();
}

size_t CountOf(const std::string& hay, const std::string& needle) {
    size_t n = 0;
    // Moving on by one place finds overlaps: "aa" in "aaa" is met at 0 and 1, giving 2.
    for (size_t at = hay.find(needle); at != std::string::npos; at = hay.find(needle, at + 1)) ++n;
    return n;
}

bool WaitFor(const std::function<bool()>& condition, int ms) {
    for (int waited = 0; waited < ms; waited += 2) {
        if (condition()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // A last look after the final sleep; with ms = 0 it is the only one.
    return condition();
}

::testing::AssertionResult InOrder(const std::string& text, const std::vector<std::string>& pieces) {
    size_t at = 0;
    for (const std::string& piece : pieces) {
        size_t next = text.find(piece, at);
        if (next == std::string::npos)
            return ::testing::AssertionFailure() << "missing or out of order: [" << piece << "]\n" << text;
        // Continues behind the piece just found, so pieces cannot share characters: "ab" then "b"
        // fails on the text "ab".
        at = next + piece.size();
    }
    return ::testing::AssertionSuccess();
}

}  // namespace qdltest
