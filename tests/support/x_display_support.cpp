/*
 * Drives the quandrel binary on an X display: it starts the program in the background with a pipe
 * for its input, finds and operates windows through xdotool, and reads their pixels through Xlib.
 * Window ids travel as decimal strings, from xdotool's search output to its other commands and to
 * Grab and SendCloseRequest, which parse them. The program's output goes to files in its working
 * folder, so it can be read repeatedly while the program still runs. Windows and output appear at
 * moments a test cannot know, hence the polling with a limit in the waiting functions.
 */
#include "support/x_display_support.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <thread>

#include "support/test_support.h"

// Last: Xlib defines macros (None, Bool, Status) that clash with GoogleTest.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace qdltest {

const char* const kEditorCaption = "Quandrel v0.99.lambda";

// Runs command through the shell and returns its standard output without the line ends at its
// tail. The exit status is not kept, so an empty result can mean no output, a failed command or a
// failed popen.
std::string Shell(const std::string& command) {
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return out;
    char buffer[256];
    while (fgets(buffer, sizeof(buffer), pipe) != nullptr) out += buffer;
    pclose(pipe);
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
    return out;
}

bool HaveXdotool() { return std::system("command -v xdotool >/dev/null 2>&1") == 0; }

// A file that cannot be opened reads as empty, which lets a caller poll for output before the
// child has created the file.
std::string ReadWholeFile(const std::string& path) {
    std::string text;
    FILE* f = fopen(path.c_str(), "rb");
    if (f == nullptr) return text;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof(buffer), f)) > 0) text.append(buffer, n);
    fclose(f);
    return text;
}

BackgroundQuandrel::~BackgroundQuandrel() {
    if (input_ >= 0) close(input_);
    // pid_ is -1 once StillRunning or Wait has reaped the program, which keeps the signal from
    // hitting a process that got the same number later. The waitpid after the kill leaves no
    // zombie behind.
    if (pid_ > 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
}

bool BackgroundQuandrel::Start(const std::string& cwd, const std::vector<std::string>& args) {
    return Start(cwd, args, Options{});
}

bool BackgroundQuandrel::Start(const std::string& cwd, const std::vector<std::string>& args, const Options& options) {
    // -1 stands for no exit code known yet; Wait tells a saved code from it by the sign.
    exitCode_ = -1;
    outName_ = cwd + "/program.out";
    // An empty name records that errors share the output file; Errors() then answers an empty
    // string.
    errName_ = options.separateErrors ? cwd + "/program.err" : std::string();
    int fds[2];
    if (pipe(fds) != 0) return false;
    pid_ = fork();
    if (pid_ == 0) {
        // The child must drop its copy of the write end, or the program would itself hold the pipe
        // open and never see end of input on it.
        close(fds[1]);
        if (chdir(cwd.c_str()) != 0) _exit(126);
        // The pipe is made in either case. With /dev/null the program meets end of input at once
        // and does not see what Type writes.
        if (options.inputFromDevNull) {
            int null = open("/dev/null", O_RDONLY);
            dup2(null, 0);
        } else {
            dup2(fds[0], 0);
        }
        int out = open(outName_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(out, 1);
        if (options.separateErrors) {
            int err = open(errName_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(err, 2);
        } else {
            // Both descriptors refer to one open file and share its offset, so normal output and
            // errors follow each other instead of overwriting.
            dup2(out, 2);
        }
        // The program is to open its windows on the test's display.
        unsetenv("SDL_VIDEODRIVER");
        // The alarm stays pending across execv and so limits the program even when the test never
        // calls Wait; 0 sets no limit.
        if (options.alarmSeconds > 0) alarm(options.alarmSeconds);
        ExecQuandrel(args, options.audioDriver.c_str());
    }
    close(fds[0]);
    if (pid_ < 0) {
        close(fds[1]);
        return false;
    }
    input_ = fds[1];
    return true;
}

void BackgroundQuandrel::Type(const std::string& text) const {
    // A partial write counts as failure too. ADD_FAILURE marks the test as failed but lets it go
    // on.
    if (input_ < 0 || write(input_, text.data(), text.size()) != static_cast<ssize_t>(text.size()))
        ADD_FAILURE() << "cannot write to quandrel";
}

bool BackgroundQuandrel::StillRunning() {
    if (pid_ <= 0) return false;
    int status = 0;
    // With WNOHANG, waitpid answers 0 while the program runs. Once it answers pid_ the status is
    // consumed and cannot be fetched again, so the code is stored for a later Wait.
    if (waitpid(pid_, &status, WNOHANG) != pid_) return true;
    pid_ = -1;
    // A program ended by a signal is reported as a shell would: SIGKILL, number 9, gives 137.
    exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return false;
}

int BackgroundQuandrel::Wait(int seconds) {
    // StillRunning may have reaped the program already; its stored code is the answer then.
    if (pid_ <= 0 && exitCode_ >= 0) return exitCode_;
    if (pid_ <= 0) return -1;
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    for (;;) {
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        // Tested after waitpid, so even seconds = 0 looks at the program once.
        if (std::chrono::steady_clock::now() >= until) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // SIGKILL cannot be caught, so the blocking waitpid that follows comes back. The -1 marks the
    // timeout, as real exit codes are 0 or more.
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
    return -1;
}

// Reads the file as it stands now; text the program still holds in its own buffers is not in it
// yet.
std::string BackgroundQuandrel::Output() const { return ReadWholeFile(outName_); }

std::string BackgroundQuandrel::Errors() const { return errName_.empty() ? std::string() : ReadWholeFile(errName_); }

// Looks every 100 ms, so 3 seconds make 30 rounds. Each round reads the whole file again, and so a
// text written in two parts is still found.
bool WaitForOutput(const BackgroundQuandrel& program, const std::string& text, int seconds) {
    for (int i = 0; i < seconds * 10; ++i) {
        if (program.Output().find(text) != std::string::npos) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

// GTEST_SKIP and ASSERT_TRUE both return from SetUp, and GoogleTest then leaves out the test body.
// The runtime is copied first because the program starts in that folder.
void ConsoleOnDisplay::SetUp() {
    if (!HaveXdotool()) GTEST_SKIP() << "xdotool is not installed";
    dir_.CopyRuntime();
    ASSERT_TRUE(program_.Start(dir_.Path(), {}));
}

namespace {

// caption as an xdotool --name pattern that matches only the whole name.
std::string WholeNamePattern(const std::string& caption) {
    std::string pattern = "^";
    for (char c : caption) {
        // Two layers of quoting meet here. Characters special to a regular expression get a
        // backslash, so "v0.99" becomes "v0\.99". A single quote closes the shell's quoted string,
        // adds an escaped quote and opens the string again, because WindowsNamed puts the pattern
        // between single quotes.
        if (std::string(".[]()*+?{}|^$\\").find(c) != std::string::npos) pattern += '\\';
        if (c == '\'')
            pattern += "'\\''";
        else
            pattern += c;
    }
    return pattern + "$";
}

}  // namespace

std::vector<std::string> WindowsNamed(const std::string& caption) {
    std::vector<std::string> ids;
    // xdotool prints one id per line. Its error text is discarded, so no match and no display both
    // give an empty list.
    std::istringstream lines(Shell("xdotool search --name '" + WholeNamePattern(caption) + "' 2>/dev/null"));
    for (std::string id; std::getline(lines, id);)
        if (!id.empty()) ids.push_back(id);
    return ids;
}

std::vector<std::string> WaitForWindows(const std::string& caption, int seconds) {
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    for (;;) {
        std::vector<std::string> ids = WindowsNamed(caption);
        // The search comes before the deadline test, so there is at least one look, and the list
        // returned at the deadline may be empty.
        if (!ids.empty() || std::chrono::steady_clock::now() >= until) return ids;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
}

// An empty string means that no window came in time; of several, the first one xdotool lists is
// taken.
std::string WaitForWindow(const std::string& caption, int seconds) {
    std::vector<std::string> ids = WaitForWindows(caption, seconds);
    return ids.empty() ? std::string() : ids.front();
}

// With --shell the answer is NAME=value lines, so WIDTH=640 and HEIGHT=480 give "640x480". A
// failed query leaves both parts empty and gives "x".
std::string Geometry(const std::string& window) {
    std::istringstream lines(Shell("xdotool getwindowgeometry --shell " + window));
    std::string w, h;
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("WIDTH=", 0) == 0) w = line.substr(6);
        if (line.rfind("HEIGHT=", 0) == 0) h = line.substr(7);
    }
    return w + "x" + h;
}

void TapKeyInWindow(const std::string& window, int x, int y, const std::string& key) {
    // Keys reach the window under the pointer; a press and its release come
    // in one burst, as a quick tap does.
    Shell("xdotool mousemove --window " + window + " " + std::to_string(x) + " " + std::to_string(y) +
          "; sleep 0.3; xdotool key " + key);
}

// x and y count from the window's top left corner. The pause lets the program notice the pointer's
// arrival before the button goes down. Buttons are numbered as in X: 1 left, 2 middle, 3 right.
void ClickInWindow(const std::string& window, int x, int y, int button) {
    Shell("xdotool mousemove --window " + window + " " + std::to_string(x) + " " + std::to_string(y) +
          "; sleep 0.3; xdotool click " + std::to_string(button));
}

void MoveMouseInWindow(const std::string& window, int x, int y) {
    Shell("xdotool mousemove --window " + window + " " + std::to_string(x) + " " + std::to_string(y));
}

namespace {

// Xlib's entry points, looked up at run time so that the tests need not link against it. Code that
// uses them may take types and macros from the headers, but has to make its calls through these
// pointers.
struct Xlib {
    void* handle = nullptr;
    Display* (*openDisplay)(const char*) = nullptr;
    int (*closeDisplay)(Display*) = nullptr;
    Status (*getWindowAttributes)(Display*, Window, XWindowAttributes*) = nullptr;
    XImage* (*getImage)(Display*, Drawable, int, int, unsigned, unsigned, unsigned long, int) = nullptr;
    Atom (*internAtom)(Display*, const char*, Bool) = nullptr;
    Status (*sendEvent)(Display*, Window, Bool, long, XEvent*) = nullptr;
    int (*flush)(Display*) = nullptr;
    using ErrorHandler = int (*)(Display*, XErrorEvent*);
    ErrorHandler (*setErrorHandler)(ErrorHandler) = nullptr;

    bool Load() {
        if (handle != nullptr) return true;
        // Nothing closes the handle, so the pointers stay valid until the process ends. RTLD_LOCAL
        // keeps the library's symbols out of the lookup for libraries loaded later.
        handle = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
        if (handle == nullptr) return false;
        openDisplay = reinterpret_cast<decltype(openDisplay)>(dlsym(handle, "XOpenDisplay"));
        closeDisplay = reinterpret_cast<decltype(closeDisplay)>(dlsym(handle, "XCloseDisplay"));
        getWindowAttributes = reinterpret_cast<decltype(getWindowAttributes)>(dlsym(handle, "XGetWindowAttributes"));
        getImage = reinterpret_cast<decltype(getImage)>(dlsym(handle, "XGetImage"));
        internAtom = reinterpret_cast<decltype(internAtom)>(dlsym(handle, "XInternAtom"));
        sendEvent = reinterpret_cast<decltype(sendEvent)>(dlsym(handle, "XSendEvent"));
        flush = reinterpret_cast<decltype(flush)>(dlsym(handle, "XFlush"));
        setErrorHandler = reinterpret_cast<decltype(setErrorHandler)>(dlsym(handle, "XSetErrorHandler"));
        // A request on a window that is not viewable (not mapped yet, or
        // gone) fails instead of ending the test program: Xlib's default
        // handler exits.
        if (setErrorHandler != nullptr) setErrorHandler([](Display*, XErrorEvent*) { return 0; });
        // setErrorHandler is left out of this test, as no caller of Load uses it.
        return openDisplay && closeDisplay && getWindowAttributes && getImage && internAtom && sendEvent && flush;
    }
};

// The one shared instance, built on first use, so the library is loaded and its error handler set
// once for the process.
Xlib& Lib() {
    static Xlib lib;
    return lib;
}

int Component(unsigned long pixel, unsigned long mask) {
    // Scales a channel of any width to 0..255. With red mask 0xF800, shift is 11 and bits is 31,
    // so a stored 16 becomes 16 * 255 / 31 = 131. The mask must be one unbroken run of bits, and a
    // zero mask has to leave here, since the loop looking for its lowest bit would not end.
    if (mask == 0) return 0;
    int shift = 0;
    while (((mask >> shift) & 1) == 0) ++shift;
    unsigned long bits = mask >> shift;
    unsigned long value = (pixel & mask) >> shift;
    return static_cast<int>(value * 255 / bits);
}

}  // namespace

Rgb Picture::At(int x, int y) const {
    // Component yields 0..255, so -1 equals no real pixel: a probe outside the picture fails a
    // comparison instead of reading out of bounds, and Dominant answers '-' for it.
    if (x < 0 || y < 0 || x >= width || y >= height) return Rgb{-1, -1, -1};
    return pixels[static_cast<size_t>(y) * width + x];
}

bool Picture::SavePpm(const std::string& path) const {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) return false;
    // Binary PPM is this text header followed by three bytes per pixel, row by row from the top,
    // which is the order pixels already has.
    std::fprintf(f, "P6\n%d %d\n255\n", width, height);
    for (const Rgb& p : pixels) {
        unsigned char c[3] = {static_cast<unsigned char>(p.r), static_cast<unsigned char>(p.g),
                              static_cast<unsigned char>(p.b)};
        std::fwrite(c, 1, 3, f);
    }
    std::fclose(f);
    return true;
}

// Takes the window's content over a connection of its own, closed again on each path that opened
// it. ok is set only at the very end; each earlier return leaves it unset and puts the reason in
// problem.
Picture Grab(const std::string& windowId) {
    Picture picture;
    Window window = std::strtoul(windowId.c_str(), nullptr, 10);
    Xlib& x = Lib();
    if (!x.Load()) {
        picture.problem = "libX11.so.6 cannot be loaded";
        return picture;
    }
    Display* display = x.openDisplay(nullptr);
    if (display == nullptr) {
        picture.problem = "no X display";
        return picture;
    }
    XWindowAttributes attributes;
    // For a window that has gone, the handler set in Load swallows the X error and the call
    // answers 0.
    if (x.getWindowAttributes(display, window, &attributes) == 0) {
        picture.problem = "no such window";
        x.closeDisplay(display);
        return picture;
    }
    // The window may shrink or be unmapped after its size was read. The request then fails and
    // gives null.
    XImage* image = x.getImage(display, window, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
    if (image == nullptr) {
        picture.problem = "XGetImage failed";
        x.closeDisplay(display);
        return picture;
    }
    picture.width = attributes.width;
    picture.height = attributes.height;
    picture.pixels.resize(static_cast<size_t>(picture.width) * picture.height);
    for (int py = 0; py < picture.height; ++py)
        for (int px = 0; px < picture.width; ++px) {
            // The image's own function, which is what the XGetPixel macro calls; it deals with the
            // byte order and bits per pixel of this image.
            unsigned long pixel = image->f.get_pixel(image, px, py);
            picture.pixels[static_cast<size_t>(py) * picture.width + px] =
                Rgb{Component(pixel, image->red_mask), Component(pixel, image->green_mask),
                    Component(pixel, image->blue_mask)};
        }
    image->f.destroy_image(image);
    x.closeDisplay(display);
    picture.ok = true;
    return picture;
}

// Asks the window to close as a window manager does, with a WM_PROTOCOLS message that carries
// WM_DELETE_WINDOW. An empty result means the request was sent, not that the program has acted on
// it.
std::string SendCloseRequest(const std::string& windowId) {
    Window window = std::strtoul(windowId.c_str(), nullptr, 10);
    Xlib& x = Lib();
    if (!x.Load()) return "libX11.so.6 cannot be loaded";
    Display* display = x.openDisplay(nullptr);
    if (display == nullptr) return "no X display";
    XEvent event;
    std::memset(&event, 0, sizeof(event));
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = x.internAtom(display, "WM_PROTOCOLS", False);
    // 32 declares the data to be the long values in data.l, which is where the protocol atom and
    // the time are stored.
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(x.internAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    std::string problem;
    // With an empty event mask, X delivers the event to the client that created the window,
    // whatever events it has selected.
    if (x.sendEvent(display, window, False, NoEventMask, &event) == 0) problem = "XSendEvent failed";
    x.flush(display);
    x.closeDisplay(display);
    return problem;
}

Picture GrabWhen(const std::string& window, const std::function<bool(const Picture&)>& ready, int tries) {
    Picture picture;
    for (int i = 0; i < tries; ++i) {
        picture = Grab(window);
        // ready sees only pictures that were taken successfully. When the tries run out the last
        // grab is returned all the same, so the caller still has to check ok and the content.
        if (picture.ok && ready(picture)) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return picture;
}

}  // namespace qdltest
