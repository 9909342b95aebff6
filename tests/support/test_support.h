// Helpers shared by the test programs: capturing what a call prints,
// running in a fresh temporary working folder, and running the real
// quandrel binary on a script or standard input.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace qdltest {

struct Captured {
    std::string out;
    std::string err;
};

// Runs fn with file descriptors 1 and 2 redirected to temporary files and
// returns what was written to each (C stdio and C++ streams are flushed).
Captured Capture(const std::function<void()>& fn);

// A fresh folder under /tmp that becomes the working directory for the
// object's lifetime; the previous directory is restored and the folder
// removed afterwards.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& Path() const { return path_; }
    // Writes a file (creating parent folders) relative to the folder.
    void Write(const std::string& rel, const std::string& content) const;
    void Write(const std::string& rel, const std::vector<unsigned char>& content) const;
    std::string Read(const std::string& rel) const;
    std::vector<unsigned char> ReadBytes(const std::string& rel) const;
    bool Exists(const std::string& rel) const;
    // Copies the built runtime folder (qdl, packages, gamedata, ...) here.
    void CopyRuntime() const;

private:
    std::string path_;
    std::string old_;
};

struct RunResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Runs the quandrel binary with args in folder cwd, feeding input on its
// standard input; SDL_AUDIODRIVER=dummy and, unless keepDisplay, no DISPLAY.
RunResult RunQuandrel(const std::vector<std::string>& args, const std::string& input, const std::string& cwd,
                      bool keepDisplay = false, int timeoutSeconds = 60);
// Writes the script as "s.script" in the folder and runs it there with
// "-soff -sin s.script".
RunResult RunScriptIn(const TempDir& dir, const std::string& script);

// For a forked child: runs the quandrel binary with args, with
// SDL_AUDIODRIVER=audioDriver; exits with 127 when it cannot be run.
[[noreturn]] void ExecQuandrel(const std::vector<std::string>& args, const char* audioDriver = "dummy");

// The runtime folder the build prepared and the quandrel binary.
std::string RuntimeDir();
std::string BinaryPath();

// Polls condition every 2 ms until it holds or ms milliseconds have
// passed; whether it holds.
bool WaitFor(const std::function<bool()>& condition, int ms = 2000);

// Index of needle in hay at or after from, or npos; for checking order of lines.
size_t FindFrom(const std::string& hay, const std::string& needle, size_t from = 0);

// Whether text has the shape: each '#' of the shape one decimal digit,
// each '*' one or more, every other character itself, and nothing more.
bool MatchesShape(const std::string& text, const std::string& shape);

// How many times needle stands in hay (overlapping places count).
size_t CountOf(const std::string& hay, const std::string& needle);

// Success when each piece stands in text after the end of the piece before
// it; else a failure that names the first piece missing or out of
// order and shows the text.
::testing::AssertionResult InOrder(const std::string& text, const std::vector<std::string>& pieces);

}  // namespace qdltest
