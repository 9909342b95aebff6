/*
 * Turns printf-style calls into text with control bytes escaped and sends it to the console, the
 * log file or a capture held by the calling thread. The print calls hand their arguments to Emit,
 * which formats first, then either records the text in the thread's LogCapture or writes it under
 * the line lock. Colour changes take the same fork, so a later Replay can write text and colours
 * in call order.
 */
#include "core/log.h"

#include "core/sys_services.h"
#include "platform/console.h"
#include "platform/native_path.h"

#include <atomic>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>

namespace {

// Switching this off does not close an open file; EnsureFile still returns it, so writers test
// this flag as well.
std::atomic<bool> g_toFile{false};
std::atomic<bool> g_trace{true};
std::atomic<bool> g_warnings{true};

// The log file is created at most once per process; a failed creation is
// tried again by the next printing call.
std::mutex g_fileMutex;
// Set once under g_fileMutex and never reset, which lets readers use the loaded pointer without
// that mutex.
std::atomic<FILE*> g_file{nullptr};

// One busy lock per printing operation.
// Held by every output and by LogLineHold, so a line printed in pieces by
// one thread is not cut by another's.
std::recursive_mutex g_lineHold;
std::mutex g_printBusy, g_prefixedBusy, g_colorBusy, g_traceBusy, g_warningBusy, g_errorBusy, g_fileOnlyBusy;

FILE* EnsureFile() {
    FILE* f = g_file.load();
    if (f || !g_toFile.load()) return f;
    std::lock_guard<std::mutex> lock(g_fileMutex);
    // Another thread may have created the file while this one waited; a second fopen with "w"
    // would empty it.
    f = g_file.load();
    if (!f) {
        f = fopen(NativePath("logfile.txt").c_str(), "w");
        if (f) g_file.store(f);
    }
    return f;
}

// A formatted text; short texts stay on the stack.
class Formatted {
public:
    // Prints into buf_ first; vsnprintf reports the full length even when it cuts the text, and
    // that decides whether a second pass into big_ is needed. Each pass uses up its own copy of
    // args.
    Formatted(const char* fmt, va_list args) {
        if (!fmt) {
            buf_[0] = 0;
            return;
        }
        va_list copy;
        va_copy(copy, args);
        int n = vsnprintf(buf_, sizeof buf_, fmt, copy);
        va_end(copy);
        if (n < 0) {
            buf_[0] = 0;
            n = 0;
        }
        // A length of 1023 fits with its terminator; 1024 does not, so big_ grows to 1025 for the
        // second pass and is then trimmed to 1024.
        if (static_cast<size_t>(n) >= sizeof buf_) {
            big_.resize(static_cast<size_t>(n) + 1);
            va_list again;
            va_copy(again, args);
            vsnprintf(&big_[0], big_.size(), fmt, again);
            va_end(again);
            big_.resize(static_cast<size_t>(n));
            text_ = big_.data();
            len_ = big_.size();
        } else {
            text_ = buf_;
            len_ = static_cast<size_t>(n);
        }
    }
    const char* text() const { return text_; }
    size_t size() const { return len_; }

    // Control bytes other than tab, line feed and carriage return (an ESC
    // from a damaged file's name, for one) become "\xNN": no byte of a
    // logged text can steer the terminal.
    void EscapeControls() {
        size_t n = 0;
        while (n < len_ && !NeedsEscape(text_[n])) ++n;
        if (n == len_) return;
        // text_ may already point into big_, so the result grows in a separate string and is
        // swapped in after the last read.
        std::string out(text_, n);
        for (; n < len_; ++n) {
            const unsigned char c = static_cast<unsigned char>(text_[n]);
            if (NeedsEscape(text_[n])) {
                char hex[5];
                snprintf(hex, sizeof hex, "\\x%02X", c);
                out += hex;
            } else {
                out += text_[n];
            }
        }
        big_.swap(out);
        text_ = big_.data();
        len_ = big_.size();
    }

private:
    static bool NeedsEscape(char ch) {
        // Unsigned, because with a signed char a byte such as 0xC3 would be negative, compare
        // below 0x20 and have UTF-8 text escaped.
        const unsigned char c = static_cast<unsigned char>(ch);
        return (c < 0x20 && c != '\t' && c != '\n' && c != '\r') || c == 0x7F;
    }

    char buf_[1024];
    std::string big_;
    // Points into this object's own buf_ or big_, so a member-wise copy would point at the
    // source's storage; pass by reference.
    const char* text_ = buf_;
    size_t len_ = 0;
};

// Writes head + text + tail as one piece so that lines of different threads
// never tear.
void WritePieces(FILE* stream, const char* head, const Formatted& text, const char* tail) {
    size_t hl = head ? strlen(head) : 0;
    size_t tl = tail ? strlen(tail) : 0;
    if (hl == 0 && tl == 0) {
        fwrite(text.text(), 1, text.size(), stream);
        return;
    }
    std::string line;
    line.reserve(hl + text.size() + tl);
    if (hl) line.append(head, hl);
    line.append(text.text(), text.size());
    if (tl) line.append(tail, tl);
    fwrite(line.data(), 1, line.size(), stream);
}

// Set by the innermost LogCaptureScope of this thread and not owned; null means output is written
// directly.
thread_local LogCapture* t_capture = nullptr;

}  // namespace

struct LogCaptureAccess {
    static void Color(LogCapture* c, int attribute) {
        LogCapture::Piece piece;
        piece.attribute = attribute;
        c->pieces_.push_back(std::move(piece));
    }
    static void Text(LogCapture* c, FILE* console, bool toFile, std::string text) {
        // Replay calls back() on the text of each console piece, so an empty one must never be
        // stored.
        if (text.empty()) return;
        LogCapture::Piece piece;
        piece.console = console;
        piece.toFile = toFile;
        piece.text = std::move(text);
        c->pieces_.push_back(std::move(piece));
    }
    static const std::vector<LogCapture::Piece>& Pieces(const LogCapture& c) { return c.pieces_; }
    static void Append(LogCapture* c, const std::vector<LogCapture::Piece>& more) {
        c->pieces_.insert(c->pieces_.end(), more.begin(), more.end());
    }
};

namespace {

std::string Joined(const char* head, const Formatted& text, const char* tail) {
    std::string line;
    if (head) line += head;
    line.append(text.text(), text.size());
    if (tail) line += tail;
    return line;
}

void Emit(std::mutex& busy, FILE* console, const char* head, const char* tail, const char* fmt, va_list args,
          bool consoleToo) {
    Formatted text(fmt, args);
    text.EscapeControls();
    if (LogCapture* capture = t_capture) {
        // Marked for the file whatever g_toFile says now; Replay tests the switch when it writes.
        LogCaptureAccess::Text(capture, consoleToo ? console : nullptr, true, Joined(head, text, tail));
        return;
    }
    EnsureFile();
    std::lock_guard<std::recursive_mutex> whole(g_lineHold);
    std::lock_guard<std::mutex> lock(busy);
    if (g_toFile.load()) {
        if (FILE* f = g_file.load()) WritePieces(f, head, text, tail);
    }
    if (consoleToo) {
        // Pushes out earlier standard output first, so the error text does not overtake it where
        // both share a terminal.
        if (console == stderr) fflush(stdout);
        WritePieces(console, head, text, tail);
        fflush(console);
    }
}

// Foreground 14 on background 6 gives 14 + 6 * 16 = 110. The masks keep the result within 0 to
// 255, so it never looks like the -1 that marks a text piece.
int Attribute(int foreground, int background) { return (foreground & 0x0F) | ((background & 0x0F) << 4); }

}  // namespace

Logger::~Logger() = default;

void LogSetColor(int, int foreground, int background) {
    if (LogCapture* capture = t_capture) {
        LogCaptureAccess::Color(capture, Attribute(foreground, background));
        return;
    }
    ConsoleSetColor(Attribute(foreground, background));
}

// Keeping the previous capture lets scopes nest; they must end in reverse order on the thread that
// made them.
LogCaptureScope::LogCaptureScope(LogCapture* capture) : previous_(t_capture) { t_capture = capture; }
LogCaptureScope::~LogCaptureScope() { t_capture = previous_; }

// Text for standard output and for the file gathers in two strings until a piece ends with a line
// feed, so "ab" followed by "c" and a line feed reaches stdout in one write.
void LogCapture::Replay() {
    const auto& pieces = LogCaptureAccess::Pieces(*this);
    if (pieces.empty()) return;
    // On a thread whose output is held itself, the pieces join that hold.
    if (LogCapture* into = t_capture; into && into != this) {
        // Never this capture's own vector, as inserting a vector's range into itself is undefined;
        // a capture replayed while it is recording is written out below instead.
        LogCaptureAccess::Append(into, pieces);
        return;
    }
    EnsureFile();
    std::lock_guard<std::recursive_mutex> whole(g_lineHold);
    FILE* file = g_toFile.load() ? g_file.load() : nullptr;
    std::string out, toFile;
    ConsoleColorTargets targets;
    bool targetsKnown = false;
    auto writeOut = [&] {
        if (!out.empty()) fwrite(out.data(), 1, out.size(), stdout);
        out.clear();
        fflush(stdout);
    };
    auto writeFile = [&] {
        if (file && !toFile.empty()) fwrite(toFile.data(), 1, toFile.size(), file);
        toFile.clear();
    };
    for (const auto& piece : pieces) {
        if (piece.attribute >= 0) {
            ConsoleRememberColor(piece.attribute);
            if (!targetsKnown) {
                targets = ConsoleTargetsNow();
                targetsKnown = true;
            }
            if (!targets.out && !targets.err) continue;
            const std::string seq = ConsoleAnsiSequence(piece.attribute);
            if (targets.out) out += seq;
            if (targets.err) {
                // Text already gathered must reach stdout before stderr changes colour, or it
                // could show in the new colour.
                writeOut();
                fputs(seq.c_str(), stderr);
                fflush(stderr);
            }
            continue;
        }
        if (piece.toFile && file) toFile += piece.text;
        if (piece.console == stdout) {
            out += piece.text;
            if (piece.text.back() == '\n') {
                writeOut();
                writeFile();
                targetsKnown = false;
            }
        } else if (piece.console) {
            writeOut();
            fwrite(piece.text.data(), 1, piece.text.size(), piece.console);
            fflush(piece.console);
            if (piece.text.back() == '\n') {
                writeFile();
                targetsKnown = false;
            }
        }
    }
    if (!out.empty()) writeOut();
    writeFile();
}

void LogResetColor() { LogSetColor(1, 7, 0); }

// The mutex is recursive, so the holder's own Emit calls pass; it must be released on the thread
// that locked it.
LogLineHold::LogLineHold() { g_lineHold.lock(); }
LogLineHold::~LogLineHold() { g_lineHold.unlock(); }

void LogToFile(bool on) { g_toFile.store(on); }
void LogSetTrace(bool on) { g_trace.store(on); }
void LogSetWarnings(bool on) { g_warnings.store(on); }

void LogPrint(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    Emit(g_printBusy, stdout, nullptr, nullptr, fmt, args, true);
    va_end(args);
}

void LogColor(int ignored, int foreground, int background, const char* fmt, ...) {
    LogSetColor(ignored, foreground, background);
    va_list args;
    va_start(args, fmt);
    Emit(g_colorBusy, stdout, nullptr, nullptr, fmt, args, true);
    va_end(args);
}

void LogPrefixed(const char* tag, int ignored, int foreground, int background, const char* fmt, ...) {
    LogSetColor(ignored, foreground, background);
    std::string head = std::string(tag ? tag : "(null)") + ">";
    va_list args;
    va_start(args, fmt);
    Emit(g_prefixedBusy, stdout, head.c_str(), nullptr, fmt, args, true);
    va_end(args);
}

void LogTrace(const char* fmt, ...) {
    if (!g_trace.load()) return;
    va_list args;
    va_start(args, fmt);
    Emit(g_traceBusy, stdout, nullptr, nullptr, fmt, args, true);
    va_end(args);
}

void LogWarning(const char* fmt, ...) {
    // Tested before the colour change, so a silenced warning leaves the console colour alone.
    if (!g_warnings.load()) return;
    LogSetColor(1, 14, 6);
    va_list args;
    va_start(args, fmt);
    Emit(g_warningBusy, stderr, "WARNING:", "\n", fmt, args, true);
    va_end(args);
    LogResetColor();
}

void LogError(const char* fmt, ...) {
    // Errors obey the switch for warnings too, as does LogFileOnly.
    if (!g_warnings.load()) return;
    LogSetColor(1, 12, 4);
    va_list args;
    va_start(args, fmt);
    Emit(g_errorBusy, stderr, "ERROR:", "\n", fmt, args, true);
    va_end(args);
    LogResetColor();
}

void LogFileOnly(const char* fmt, ...) {
    if (!g_warnings.load() || !g_toFile.load()) return;
    // Runs even under a capture, so the file is created when the call is recorded and not at the
    // replay.
    if (!EnsureFile()) return;
    va_list args;
    va_start(args, fmt);
    Emit(g_fileOnlyBusy, nullptr, nullptr, nullptr, fmt, args, false);
    va_end(args);
}

// Stricter than EscapeControls: line feeds, tabs and each byte of a UTF-8 character are escaped,
// so the bytes C3 A9 become "\xC3\xA9". Null gives the empty text.
std::string LogSafeText(const char* text) {
    std::string out;
    for (const char* p = text ? text : ""; *p != '\0'; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c >= 0x20 && c < 0x7F) {
            out += *p;
        } else {
            char hex[5];
            snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        }
    }
    return out;
}

void LogFlush() {
    // Captured output has not been written yet, and Replay flushes it itself.
    if (!t_capture) fflush(stdout);
}

void LogPrintV(const char* fmt, va_list args) {
    Formatted text(fmt, args);
    text.EscapeControls();
    if (LogCapture* capture = t_capture) {
        // False keeps this text out of the log file at replay, matching the direct path, which
        // writes to stdout only.
        LogCaptureAccess::Text(capture, stdout, false, std::string(text.text(), text.size()));
        return;
    }
    fwrite(text.text(), 1, text.size(), stdout);
    fflush(stdout);
}

void LogCurrentDir() {
    char buffer[1024];
    snprintf(buffer, sizeof buffer, "%s", SysCurrentDir());
    LogColor(1, 14, 2, "Current dir is %s\n", buffer);
}

void LogColorNull(int, int, int, const char*, ...) {}
void LogPrefixedNull(const char*, int, int, int, const char*, ...) {}

void LogFlushAll() {
    fflush(stdout);
    fflush(stderr);
    std::lock_guard<std::mutex> lock(g_fileMutex);
    if (FILE* f = g_file.load()) fflush(f);
}

void LogRepeats::Flush() {
    // With 3 shown and 10 taken, this prints "... (7 more)". The reset makes a second Flush, such
    // as the destructor's, print nothing.
    if (count_ > shown_) LogPrint("... (%d more)\n", count_ - shown_);
    count_ = 0;
}
