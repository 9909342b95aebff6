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

std::atomic<bool> g_toFile{false};
std::atomic<bool> g_trace{true};
std::atomic<bool> g_warnings{true};

// The log file is created at most once per process; a failed creation is
// tried again by the next printing call.
std::mutex g_fileMutex;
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
        const unsigned char c = static_cast<unsigned char>(ch);
        return (c < 0x20 && c != '\t' && c != '\n' && c != '\r') || c == 0x7F;
    }

    char buf_[1024];
    std::string big_;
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

void Emit(std::mutex& busy, FILE* console, const char* head, const char* tail, const char* fmt, va_list args,
          bool consoleToo) {
    Formatted text(fmt, args);
    text.EscapeControls();
    EnsureFile();
    std::lock_guard<std::recursive_mutex> whole(g_lineHold);
    std::lock_guard<std::mutex> lock(busy);
    if (g_toFile.load()) {
        if (FILE* f = g_file.load()) WritePieces(f, head, text, tail);
    }
    if (consoleToo) {
        if (console == stderr) fflush(stdout);
        WritePieces(console, head, text, tail);
        fflush(console);
    }
}

int Attribute(int foreground, int background) { return (foreground & 0x0F) | ((background & 0x0F) << 4); }

}  // namespace

Logger::~Logger() = default;

void LogSetColor(int, int foreground, int background) { ConsoleSetColor(Attribute(foreground, background)); }

void LogResetColor() { LogSetColor(1, 7, 0); }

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
    if (!g_warnings.load()) return;
    LogSetColor(1, 14, 6);
    va_list args;
    va_start(args, fmt);
    Emit(g_warningBusy, stderr, "WARNING:", "\n", fmt, args, true);
    va_end(args);
    LogResetColor();
}

void LogError(const char* fmt, ...) {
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
    if (!EnsureFile()) return;
    va_list args;
    va_start(args, fmt);
    Emit(g_fileOnlyBusy, nullptr, nullptr, nullptr, fmt, args, false);
    va_end(args);
}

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

void LogFlush() { fflush(stdout); }

void LogPrintV(const char* fmt, va_list args) {
    Formatted text(fmt, args);
    text.EscapeControls();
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
    if (count_ > shown_) LogPrint("... (%d more)\n", count_ - shown_);
    count_ = 0;
}
