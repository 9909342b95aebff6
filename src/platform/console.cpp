#include "platform/console.h"

#include <sys/stat.h>
#include <unistd.h>
#include <atomic>
#include <mutex>

namespace {

std::atomic<int> g_color{0x07};

// Console palette index (bit 1 blue, 2 green, 4 red, 8 bright) to ANSI
// colour order (1 red, 2 green, 4 blue).
int AnsiColor(int c) {
    int r = (c & 4) ? 1 : 0;
    int g = (c & 2) ? 2 : 0;
    int b = (c & 1) ? 4 : 0;
    return r | g | b;
}

// What a standard stream's descriptor refers to and whether that is a
// terminal. Descriptors may be redirected at any time, so each colour change
// looks at what the descriptor refers to (one fstat); isatty is asked again
// only when that changed.
struct StreamIdentity {
    bool known = false;
    int fd = -1;
    dev_t dev = 0;
    ino_t ino = 0;
    dev_t rdev = 0;
    mode_t mode = 0;
    bool terminal = false;
};

std::mutex gStreamMutex;
StreamIdentity gStdout, gStderr;

bool TerminalBehind(FILE* stream, StreamIdentity* known, struct stat* st) {
    const int fd = stream ? fileno(stream) : -1;
    if (fd < 0 || fstat(fd, st) != 0) {
        known->known = false;
        return false;
    }
    if (known->known && known->fd == fd && known->dev == st->st_dev && known->ino == st->st_ino &&
        known->rdev == st->st_rdev && known->mode == st->st_mode)
        return known->terminal;
    known->known = true;
    known->fd = fd;
    known->dev = st->st_dev;
    known->ino = st->st_ino;
    known->rdev = st->st_rdev;
    known->mode = st->st_mode;
    // Only a character device can be a terminal.
    known->terminal = S_ISCHR(st->st_mode) && isatty(fd);
    return known->terminal;
}

}  // namespace

std::string ConsoleAnsiSequence(int attribute) {
    attribute &= 0xFF;
    if (attribute == 0x07) return "\x1b[0m";
    int fg = attribute & 0x0F;
    int bg = (attribute >> 4) & 0x0F;
    std::string s = "\x1b[0;";
    s += std::to_string((fg & 8) ? 90 + AnsiColor(fg) : 30 + AnsiColor(fg));
    s += ';';
    s += std::to_string((bg & 8) ? 100 + AnsiColor(bg) : 40 + AnsiColor(bg));
    s += 'm';
    return s;
}

// Asked on every colour change: descriptors may be redirected at any time.
bool ConsoleIsTerminal(FILE* stream) { return stream && isatty(fileno(stream)); }

ConsoleColorTargets ConsoleTargetsNow() {
    ConsoleColorTargets targets;
    std::lock_guard<std::mutex> lock(gStreamMutex);
    struct stat so, se;
    targets.out = TerminalBehind(stdout, &gStdout, &so);
    targets.err = TerminalBehind(stderr, &gStderr, &se);
    // Both streams on the same terminal: one sequence is enough.
    if (targets.out && targets.err && so.st_rdev == se.st_rdev && so.st_ino == se.st_ino) targets.err = false;
    return targets;
}

void ConsoleRememberColor(int attribute) { g_color.store(attribute & 0xFF); }

void ConsoleSetColor(int attribute) {
    attribute &= 0xFF;
    g_color.store(attribute);
    const ConsoleColorTargets targets = ConsoleTargetsNow();
    if (!targets.out && !targets.err) return;
    std::string seq = ConsoleAnsiSequence(attribute);
    fflush(stdout);
    if (targets.out) {
        fputs(seq.c_str(), stdout);
        fflush(stdout);
    }
    if (targets.err) {
        fputs(seq.c_str(), stderr);
        fflush(stderr);
    }
}

int ConsoleCurrentColor() { return g_color.load(); }
