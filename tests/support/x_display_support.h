// Helpers of the tests that run the real quandrel binary on an X display
// (under xvfb-run): running it in the background with its standard input
// kept open, finding its windows through xdotool, and reading a window's
// pixels. Xlib is opened at run time, so no test program needs an X
// library at link time.
#pragma once

#include <gtest/gtest.h>
#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

#include "support/rgb.h"
#include "support/test_support.h"

namespace qdltest {

// The window caption of the map editor.
extern const char* const kEditorCaption;

// Runs a shell command and returns what it printed, without the trailing
// line ends.
std::string Shell(const std::string& command);

// True when xdotool can be run.
bool HaveXdotool();

// The whole contents of a file ("" when it cannot be read).
std::string ReadWholeFile(const std::string& path);

// quandrel running in the background in a folder, with a pipe on its
// standard input that stays open (as a user's terminal would) and
// SDL_AUDIODRIVER=dummy. Its standard output goes to cwd/program.out, its
// standard error there too or, with separateErrors, to cwd/program.err.
// The program is killed when the object ends while it still runs.
class BackgroundQuandrel {
public:
    struct Options {
        bool separateErrors = false;
        // Seconds after which the program gets SIGALRM; 0 for none.
        int alarmSeconds = 0;
        // Standard input is /dev/null, which ends at once (as a desktop
        // launcher starts a program); Type then writes to nobody.
        bool inputFromDevNull = false;
        // SDL's audio driver ("disk" writes the mixed samples to the file
        // that SDL_DISKAUDIOFILE names).
        std::string audioDriver = "dummy";
    };

    BackgroundQuandrel() = default;
    ~BackgroundQuandrel();
    BackgroundQuandrel(const BackgroundQuandrel&) = delete;
    BackgroundQuandrel& operator=(const BackgroundQuandrel&) = delete;

    bool Start(const std::string& cwd, const std::vector<std::string>& args);
    bool Start(const std::string& cwd, const std::vector<std::string>& args, const Options& options);
    bool Running() const { return pid_ > 0 && input_ >= 0; }
    pid_t Pid() const { return pid_; }
    // Writes text to the program's standard input (a failure is a test
    // failure).
    void Type(const std::string& text) const;
    // False once the program has ended (its exit code is then kept for
    // Wait).
    bool StillRunning();
    // The exit code (128 + signal when killed by one), or -1 when it still
    // runs after the given seconds; it is then killed.
    int Wait(int seconds);
    std::string Output() const;
    // Standard error when kept apart, else "".
    std::string Errors() const;

private:
    pid_t pid_ = -1;
    int exitCode_ = -1;
    int input_ = -1;
    std::string outName_;
    std::string errName_;
};

// Waits until the program's output holds text; false after the seconds.
bool WaitForOutput(const BackgroundQuandrel& program, const std::string& text, int seconds);

// A test of the real binary at the console, started in a copy of the
// runtime folder with its standard input open; skipped where xdotool is
// missing.
class ConsoleOnDisplay : public ::testing::Test {
protected:
    void SetUp() override;
    TempDir dir_;
    BackgroundQuandrel program_;
};

// Ids (as xdotool prints them) of the windows whose whole name is caption;
// regular expression characters in caption stand for themselves.
std::vector<std::string> WindowsNamed(const std::string& caption);
// WindowsNamed, tried until a window shows or the seconds have passed.
std::vector<std::string> WaitForWindows(const std::string& caption, int seconds);
// The first window of WaitForWindows, or "".
std::string WaitForWindow(const std::string& caption, int seconds);

// "WIDTHxHEIGHT" of a window.
std::string Geometry(const std::string& window);

// Puts the mouse at (x, y) in the window, so that keys reach it, waits a
// moment and taps the key (an xdotool key name) there.
void TapKeyInWindow(const std::string& window, int x, int y, const std::string& key);
// Puts the mouse at (x, y) in the window, waits a moment and clicks the
// button there (xdotool's numbers: 1 left, 2 middle, 3 right).
void ClickInWindow(const std::string& window, int x, int y, int button = 1);
// Puts the mouse at (x, y) in the window.
void MoveMouseInWindow(const std::string& window, int x, int y);

// The contents of one window, one Rgb per pixel, rows top first.
struct Picture {
    bool ok = false;
    std::string problem;
    int width = 0;
    int height = 0;
    std::vector<Rgb> pixels;

    // (-1, -1, -1) outside the picture.
    Rgb At(int x, int y) const;
    // Writes the picture as a binary PPM file (for looking at a failure).
    bool SavePpm(const std::string& path) const;
};

// Sends the window the window manager's close request (a WM_PROTOCOLS
// client message with WM_DELETE_WINDOW), as a close button does. "" when
// it was sent, else what went wrong.
std::string SendCloseRequest(const std::string& window);

// Reads the whole window.
Picture Grab(const std::string& window);
// Grabs the window every 100 ms until ready accepts a picture that was
// read, at most tries times; the last picture.
Picture GrabWhen(const std::string& window, const std::function<bool(const Picture&)>& ready, int tries = 100);

}  // namespace qdltest
