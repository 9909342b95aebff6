// Logging: plain lines to standard output, coloured lines, warnings and
// errors to standard error, trace lines behind a switch and lines for the
// log file only. Every printing call can also copy its text into
// "logfile.txt" in the current directory once file logging is switched on.
// Callers write their own tags and line ends; only LogWarning and LogError
// add "WARNING:" / "ERROR:" and a line end. Any thread may call any function.
#pragma once

#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

#define QDL_PRINTF(fmtIndex, firstArg) __attribute__((format(printf, fmtIndex, firstArg)))

// Console colour: foreground | background << 4 for all later console output.
void LogSetColor(int ignored, int foreground, int background);
void LogResetColor();

void LogToFile(bool on);
void LogSetTrace(bool on);
void LogSetWarnings(bool on);

void LogPrint(const char* fmt, ...) QDL_PRINTF(1, 2);
void LogColor(int ignored, int foreground, int background, const char* fmt, ...) QDL_PRINTF(4, 5);
void LogPrefixed(const char* tag, int ignored, int foreground, int background, const char* fmt, ...) QDL_PRINTF(5, 6);
void LogTrace(const char* fmt, ...) QDL_PRINTF(1, 2);
void LogWarning(const char* fmt, ...) QDL_PRINTF(1, 2);
void LogError(const char* fmt, ...) QDL_PRINTF(1, 2);
void LogFileOnly(const char* fmt, ...) QDL_PRINTF(1, 2);

// Every logged text has its control bytes (other than tab, line feed and
// carriage return) written as "\xNN". A name taken from a file can go
// further through this: every byte outside printable ASCII as "\xNN".
std::string LogSafeText(const char* text);

void LogFlush();
void LogPrintV(const char* fmt, va_list args) QDL_PRINTF(1, 0);
void LogCurrentDir();

void LogColorNull(int ignored, int foreground, int background, const char* fmt, ...) QDL_PRINTF(4, 5);
void LogPrefixedNull(const char* tag, int ignored, int foreground, int background, const char* fmt, ...)
    QDL_PRINTF(5, 6);

// While one lives, the output of other threads waits: a line printed in
// pieces (a colour each) by this thread stays whole.
class LogLineHold {
public:
    LogLineHold();
    ~LogLineHold();
    LogLineHold(const LogLineHold&) = delete;
    LogLineHold& operator=(const LogLineHold&) = delete;
};

// Log output held back. While a LogCaptureScope is alive on a thread, every
// log call of that thread (colour changes included) is recorded in its
// capture instead of written. Replay, later and on any thread, writes what
// the calls would have written, in their order: the same bytes on stdout,
// stderr and in the log file, with the colour sequences going where the
// streams are terminals at the time of the replay (asked once per line).
// Each line reaches each stream in one write, flushed. A replay on a thread
// whose own output is being held adds the calls to that hold instead.
class LogCapture {
public:
    void Replay();
    bool Empty() const { return pieces_.empty(); }
    void Clear() { pieces_.clear(); }

private:
    friend struct LogCaptureAccess;
    struct Piece {
        int attribute = -1;       // a colour change when >= 0
        FILE* console = nullptr;  // stdout, stderr or none
        bool toFile = false;      // copied into the log file (when on)
        std::string text;
    };
    std::vector<Piece> pieces_;
};

class LogCaptureScope {
public:
    explicit LogCaptureScope(LogCapture* capture);
    ~LogCaptureScope();
    LogCaptureScope(const LogCaptureScope&) = delete;
    LogCaptureScope& operator=(const LogCaptureScope&) = delete;

private:
    LogCapture* previous_;
};

// Flushes standard output, standard error and the log file (used before the
// process leaves with threads still running).
void LogFlushAll();

// Repeated lines of one kind: the first few print, the rest are only
// counted, and Flush (or the end of the counter) prints "... (N more)".
class LogRepeats {
public:
    explicit LogRepeats(int shown = 3) : shown_(shown) {}
    ~LogRepeats() { Flush(); }
    LogRepeats(const LogRepeats&) = delete;
    LogRepeats& operator=(const LogRepeats&) = delete;
    // True when this line is one of the first few and should be printed.
    bool Take() { return ++count_ <= shown_; }
    int Count() const { return count_; }
    // Prints the count of the lines held back, if any, and starts again.
    void Flush();

private:
    int shown_;
    int count_ = 0;
};

// An empty logger type of this module; nothing creates one.
class Logger {
public:
    virtual ~Logger();
};
