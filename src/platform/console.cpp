#include "platform/console.h"

#include <sys/stat.h>
#include <unistd.h>
#include <atomic>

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

void ConsoleSetColor(int attribute) {
    attribute &= 0xFF;
    g_color.store(attribute);
    bool out = ConsoleIsTerminal(stdout);
    bool err = ConsoleIsTerminal(stderr);
    if (!out && !err) return;
    if (out && err) {
        // Both streams on the same terminal: one sequence is enough.
        struct stat so, se;
        if (fstat(fileno(stdout), &so) == 0 && fstat(fileno(stderr), &se) == 0 && so.st_rdev == se.st_rdev &&
            so.st_ino == se.st_ino)
            err = false;
    }
    std::string seq = ConsoleAnsiSequence(attribute);
    fflush(stdout);
    if (out) {
        fputs(seq.c_str(), stdout);
        fflush(stdout);
    }
    if (err) {
        fputs(seq.c_str(), stderr);
        fflush(stderr);
    }
}

int ConsoleCurrentColor() { return g_color.load(); }
