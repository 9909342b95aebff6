// ZFile: in-memory file stream (see zfile.h).
#include "core/zfile.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include <cerrno>

#include <sys/stat.h>

#include "core/log.h"
#include "core/sys_services.h"
#include "core/zmem.h"
#include "platform/file_system.h"
#include "platform/native_path.h"

namespace {

constexpr size_t kMaxPathLength = 1023;
constexpr uint32_t kMaxFileSize = 100000000;
constexpr uint32_t kFirstStep = 1024;
constexpr uint32_t kStep = 16384;
// Above this capacity the buffer grows by half of itself at least, so a long
// run of small writes costs amortised constant copying.
constexpr uint32_t kGeometricFrom = 1024 * 1024;

// The scan stops after 1024 bytes, so a text without an end in that range is refused rather than
// followed further. A path of 1023 characters passes, one of 1024 does not.
bool UsablePath(const char* path) {
    if (!ZIsValidPointer(path) || path[0] == '\0') return false;
    return strnlen(path, kMaxPathLength + 1) <= kMaxPathLength;
}

// Opens a regular file for binary reading; null for anything else.
FILE* OpenRegularForReading(const char* path) {
    std::string native = NativePath(path);
    FILE* f = fopen(native.c_str(), "rb");
    if (!f) return nullptr;
    struct stat st;
    // fopen can succeed on a directory for reading, so the type is checked on the open file
    // itself.
    if (fstat(fileno(f), &st) != 0 || !S_ISREG(st.st_mode)) {
        fclose(f);
        return nullptr;
    }
    return f;
}

// Copies the characters from "from" up to but not including "to" and adds a NUL. An empty range
// gives an empty text, not null. The caller owns the ZMEM block.
char* CopyRange(const char* text, size_t from, size_t to) {
    char* out = static_cast<char*>(ZRequestMem(static_cast<int>(to - from + 1), 1));
    if (!out) return nullptr;
    memcpy(out, text + from, to - from);
    out[to - from] = '\0';
    return out;
}

}  // namespace

std::atomic<bool> zfile_trace::on{false};

namespace {

// Read trace state, shared by every stream of the process.
struct TraceState {
    // Guards file and the two file counters; the atomic members are read without it.
    std::mutex lock;
    std::atomic<bool>& enabled = zfile_trace::on;
    std::atomic<bool> opened{false};
    FILE* file = nullptr;
    uint32_t filesOpened = 0;
    uint32_t filesCompleted = 0;
    std::atomic<uint64_t> totalRead{0};
};

// Built on first use, so a stream used during static initialisation already finds the state ready.
TraceState& Trace() {
    static TraceState state;
    return state;
}

void TraceCountFile() {
    TraceState& t = Trace();
    std::lock_guard<std::mutex> guard(t.lock);
    ++t.filesOpened;
    ++t.filesCompleted;
}

void TraceOpenOnce() {
    // While tracing is off ZFileTraceOpen leaves opened false, so the trace can still begin at a
    // later file operation. Once opened is true it stays so, and the log is not started over after
    // a close.
    if (!Trace().opened.load()) ZFileTraceOpen();
}

bool AppendText(ZFile* stream, const char* text, size_t length) {
    if (length == 0) return true;
    if (length > 0xFFFFFFFFu) return false;
    return stream->Write(text, static_cast<uint32_t>(length));
}

// The conversions of most output lines (%d %i %u %x %X %o %c %s %% with
// '-' and '0', a width, a precision and the h/l/ll/z sizes), formatted
// straight into out. False, with out undefined, at anything else; the
// caller then formats with vsnprintf.
struct TextSink {
    char* p;
    char* end;
    bool crlf;
    // Stays set once a piece did not fit. The text may then have a gap, so FormatCommon discards
    // it as a whole.
    bool full = false;
    // Text without a line end (digits, padding, signs).
    void AppendRaw(const char* text, size_t n) {
        // A piece is written whole or not at all, so p never passes end.
        if (static_cast<size_t>(end - p) < n) {
            full = true;
            return;
        }
        if (n <= 16) {
            for (size_t i = 0; i < n; ++i) p[i] = text[i];
        } else {
            memcpy(p, text, n);
        }
        p += n;
    }
    // With crlf set, each LF in the text gets a CR before it: "a\nb" is stored as a, CR, LF, b.
    // Pieces between line ends go out in one copy.
    void Append(const char* text, size_t n) {
        if (!crlf) return AppendRaw(text, n);
        const char* stop = text + n;
        while (text < stop) {
            const char* lf = static_cast<const char*>(memchr(text, '\n', static_cast<size_t>(stop - text)));
            if (lf == nullptr) return AppendRaw(text, static_cast<size_t>(stop - text));
            AppendRaw(text, static_cast<size_t>(lf - text));
            AppendRaw("\r\n", 2);
            if (full) return;
            text = lf + 1;
        }
    }
    void Repeat(char c, size_t n) {
        if (static_cast<size_t>(end - p) < n) {
            full = true;
            return;
        }
        if (n <= 8) {
            for (size_t i = 0; i < n; ++i) p[i] = c;
        } else {
            memset(p, c, n);
        }
        p += n;
    }
    // Text that may be read 16 bytes at a time (at least 15 readable bytes
    // follow it): copied in whole blocks while the sink has room for them.
    void AppendPadded(const char* text, size_t n) {
        // The last block can write up to 15 bytes beyond n, hence the demand for 16 spare bytes.
        // For n = 5, 16 bytes are copied but p moves by 5, and later output overwrites the rest.
        if (static_cast<size_t>(end - p) < n + 16) return AppendRaw(text, n);
        for (size_t i = 0; i < n; i += 16) memcpy(p + i, text + i, 16);
        p += n;
    }
};

// Writes the decimal digits of u backwards, ending at end; returns the first.
char* Decimal(char* end, unsigned long long u) {
    static const char kPairs[] =
        "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
        "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
        "8081828384858687888990919293949596979899";
    char* p = end;
    // Takes two digits per division: 12345 stores "45", then "23", and the code after the loop
    // adds "1". Zero skips the loop and still gives one digit.
    while (u >= 100) {
        const unsigned pair = static_cast<unsigned>(u % 100) * 2;
        u /= 100;
        *--p = kPairs[pair + 1];
        *--p = kPairs[pair];
    }
    if (u >= 10) {
        *--p = kPairs[u * 2 + 1];
        *--p = kPairs[u * 2];
    } else {
        *--p = static_cast<char>('0' + u);
    }
    return p;
}

// One conversion of a compiled format, after the literal text before it.
struct FormatStep {
    uint32_t literalStart = 0;  // in FormatPlan::literals
    uint32_t literalLength = 0;
    char conversion = '\0';  // '\0': the literal only (the format's end)
    bool left = false, zero = false;
    int size = 0;  // 0 int, 1 long, 2 long long, 3 size_t
    int width = 0;
    // -1 means that none was given, which differs from 0: "%.0d" prints nothing for the value 0,
    // while "%d" prints "0".
    int precision = -1;
};

// A format taken apart once: its literal runs, already in the output's
// line-end form, and its conversions. usable is false when it holds a
// conversion that only vsnprintf writes.
struct FormatPlan {
    // Kept for comparison, since the same address may hold another text at a later call.
    std::string source;
    bool crlf = false;
    bool usable = false;
    std::string literals;
    std::vector<FormatStep> steps;
};

void CompileFormat(const char* format, bool crlf, FormatPlan* plan) {
    plan->source = format;
    plan->crlf = crlf;
    // Stays false on each early return below, so a format that is only partly understood sends the
    // caller to vsnprintf.
    plan->usable = false;
    plan->literals.clear();
    plan->steps.clear();
    FormatStep step;
    for (const char* f = format;; ++f) {
        if (*f == '\0') {
            // The text after the last conversion becomes a final step without a conversion, so a
            // usable plan always ends with one.
            step.literalLength = static_cast<uint32_t>(plan->literals.size()) - step.literalStart;
            plan->steps.push_back(step);
            // Room for the block copies of the last run.
            plan->literals.append(16, '\0');
            break;
        }
        if (*f != '%') {
            // Line ends in the literal text are converted here once, which lets FormatCommon copy
            // literals without looking for LF.
            if (*f == '\n' && crlf) plan->literals.push_back('\r');
            plan->literals.push_back(*f);
            continue;
        }
        ++f;
        if (*f == '%') {
            plan->literals.push_back('%');
            continue;
        }
        // Only '-' and '0' are taken as flags. Others, such as '+' or '#', stop the loop and fail
        // the conversion test below.
        for (;; ++f) {
            if (*f == '-')
                step.left = true;
            else if (*f == '0')
                step.zero = true;
            else
                break;
        }
        while (*f >= '0' && *f <= '9' && step.width <= 4096) step.width = step.width * 10 + (*f++ - '0');
        if (*f == '.') {
            ++f;
            step.precision = 0;
            while (*f >= '0' && *f <= '9' && step.precision <= 4096) step.precision = step.precision * 10 + (*f++ - '0');
        }
        // The digit loops stop as soon as the value passes 4096, so it reaches 40969 at most and
        // cannot overflow before this test.
        if (step.width > 4096 || step.precision > 4096) return;
        if (*f == 'h') {
            ++f;
            if (*f == 'h') ++f;
        } else if (*f == 'l') {
            ++f;
            step.size = 1;
            if (*f == 'l') {
                ++f;
                step.size = 2;
            }
        } else if (*f == 'z') {
            ++f;
            step.size = 3;
        }
        const char c = *f;
        const bool known = c == 'd' || c == 'i' || c == 'u' || c == 'x' || c == 'X' || c == 'o' ||
                           ((c == 'c' || c == 's') && step.size == 0);
        // Also catches a format that ends right after '%': c is then the NUL, and the return comes
        // before f could step past it.
        if (!known) return;
        step.conversion = c;
        step.literalLength = static_cast<uint32_t>(plan->literals.size()) - step.literalStart;
        plan->steps.push_back(step);
        // A fresh step, so that flags, width and precision do not carry over to the next
        // conversion.
        step = FormatStep{};
        step.literalStart = static_cast<uint32_t>(plan->literals.size());
    }
    plan->usable = true;
}

// The plans of the formats a thread used last, found by their text.
const FormatPlan& PlanFor(const char* format, bool crlf) {
    constexpr int kPlans = 16;
    thread_local FormatPlan plans[kPlans];
    thread_local const char* keys[kPlans] = {};
    thread_local int next = 0;
    const size_t length = strlen(format);
    for (int i = 0; i < kPlans; ++i) {
        const FormatPlan& plan = plans[i];
        // The address and the line-end mode are compared first, the text only for a candidate. The
        // text check is still needed because a caller may reuse one buffer for different formats.
        if (keys[i] == format && plan.crlf == crlf && plan.source.size() == length &&
            memcmp(plan.source.data(), format, length) == 0)
            return plan;
    }
    // Slots are refilled in turn, so a returned plan is valid until its slot is reused by a later
    // miss on the same thread.
    const int slot = next;
    next = (next + 1) % kPlans;
    keys[slot] = format;
    CompileFormat(format, crlf, &plans[slot]);
    return plans[slot];
}

// Returns the length written to out (at most size bytes, no terminator,
// each LF after a CR when crlf is set), or -1 when the format needs vsnprintf
// or the text does not fit.
long FormatCommon(char* outText, size_t outSize, bool crlf, const char* format, va_list* ap) {
    const FormatPlan& plan = PlanFor(format, crlf);
    if (!plan.usable) return -1;
    TextSink sink{outText, outText + outSize, crlf};
    TextSink* out = &sink;
    for (const FormatStep& step : plan.steps) {
        // The 16 NULs that CompileFormat put after the literals keep the block copy inside the
        // string, even for the last run.
        out->AppendPadded(plan.literals.data() + step.literalStart, step.literalLength);
        const char c = step.conversion;
        if (c == '\0') break;
        const int size = step.size;
        int precision = step.precision;
        char digits[32];
        const char* body = digits;
        size_t length = 0;
        char sign = '\0';
        if (c == 'd' || c == 'i') {
            long long v = size == 0   ? va_arg(*ap, int)
                          : size == 1 ? va_arg(*ap, long)
                          : size == 2 ? va_arg(*ap, long long)
                                      : static_cast<long long>(va_arg(*ap, size_t));
            // The magnitude is formed in unsigned arithmetic, because negating the lowest long
            // long would overflow: it gives 9223372036854775808.
            unsigned long long u =
                v < 0 ? 0ull - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
            if (v < 0) sign = '-';
            char* p = Decimal(digits + sizeof digits, u);
            body = p;
            length = static_cast<size_t>(digits + sizeof digits - p);
        } else if (c == 'u' || c == 'x' || c == 'X' || c == 'o') {
            unsigned long long u = size == 0   ? va_arg(*ap, unsigned)
                                   : size == 1 ? va_arg(*ap, unsigned long)
                                   : size == 2 ? va_arg(*ap, unsigned long long)
                                               : va_arg(*ap, size_t);
            const char* set = c == 'X' ? "0123456789ABCDEF" : "0123456789abcdef";
            char* p = digits + sizeof digits;
            if (c == 'u') {
                p = Decimal(p, u);
            } else {
                const unsigned shift = c == 'o' ? 3 : 4;
                const unsigned mask = c == 'o' ? 7 : 15;
                // The body runs at least once, so the value 0 yields "0". The longest case, 64
                // bits in octal, takes 22 of the 32 characters.
                do {
                    *--p = set[u & mask];
                    u >>= shift;
                } while (u != 0);
            }
            body = p;
            length = static_cast<size_t>(digits + sizeof digits - p);
        } else if (c == 'c') {
            digits[0] = static_cast<char>(va_arg(*ap, int));
            length = 1;
        } else {  // 's'
            const char* text = va_arg(*ap, const char*);
            if (!text) text = "(null)";
            body = text;
            // With a precision the scan is bounded, so the text needs no NUL within that many
            // characters.
            length = precision >= 0 ? strnlen(text, static_cast<size_t>(precision)) : strlen(text);
            precision = -1;
        }
        const bool number = c != 'c' && c != 's';
        // A precision gives the least number of digits; "%.0d" of 0 is empty.
        size_t zeros = 0;
        if (number && precision >= 0) {
            if (precision == 0 && length == 1 && body[0] == '0') length = 0;
            // "%.3d" of 7 has one digit and gets two zeros: "007".
            if (static_cast<size_t>(precision) > length) zeros = static_cast<size_t>(precision) - length;
        }
        size_t total = length + zeros + (sign ? 1 : 0);
        size_t pad = static_cast<size_t>(step.width) > total ? static_cast<size_t>(step.width) - total : 0;
        // The padding becomes zeros after the sign: "%06d" of -42 has pad 3 and prints "-00042". A
        // '-' flag or a precision switches this off, so "%06.3d" of 7 prints "   007".
        if (number && step.zero && !step.left && precision < 0) {
            zeros += pad;
            pad = 0;
        }
        if (!step.left) out->Repeat(' ', pad);
        if (sign) out->AppendRaw(&sign, 1);
        out->Repeat('0', zeros);
        // Only %s and %c text can hold a line end. The padding was computed before the CR is
        // added, as on the vsnprintf route, where conversion also comes last.
        if (number)
            out->AppendRaw(body, length);
        else
            out->Append(body, length);
        if (step.left) out->Repeat(' ', pad);
        if (out->full) return -1;
    }
    if (out->full) return -1;
    return out->p - outText;
}

bool FormatTo(std::string* out, const char* format, va_list args) {
    va_list copy;
    // The arguments may be read twice, and a va_list that vsnprintf has used cannot be read again,
    // so the first attempt works on a copy.
    va_copy(copy, args);
    char small[1024];
    int n = vsnprintf(small, sizeof small, format, copy);
    va_end(copy);
    if (n < 0) return false;
    // 1023 characters and the NUL just fit; from 1024 on the second pass is needed.
    if (static_cast<size_t>(n) < sizeof small) {
        out->assign(small, static_cast<size_t>(n));
        return true;
    }
    // One byte more than the text for the NUL that vsnprintf writes, cut off again afterwards.
    out->resize(static_cast<size_t>(n) + 1);
    vsnprintf(out->data(), out->size(), format, args);
    out->resize(static_cast<size_t>(n));
    return true;
}

}  // namespace

ZFile::ZFile() = default;

ZFile::~ZFile() {
    ReleaseBuffer();
    ReleasePath();
}

void ZFile::ReleaseBuffer() {
    endReports_.Flush();
    pastEnd_ = false;
    if (buffer_) ZReleaseMem(buffer_);
    buffer_ = nullptr;
    size_ = 0;
    position_ = 0;
}

void ZFile::ReleasePath() {
    if (directory_) ZReleaseMem(directory_);
    if (name_) ZReleaseMem(name_);
    if (extension_) ZReleaseMem(extension_);
    directory_ = name_ = extension_ = nullptr;
}

uint32_t ZFile::Allocate(uint32_t n) {
    uint8_t* block = nullptr;
    // ZRequestMem takes an int, so sizes above 0x7FFFFFFF are refused before the cast.
    if (n > 0 && n <= 0x7FFFFFFFu) block = static_cast<uint8_t*>(ZRequestMem(static_cast<int>(n), 1));
    if (!block) {
        LogError("Unable to allocate %d bytes for file\n", static_cast<int>(n));
        return 0;
    }
    // The old block is released only once the new one exists, so a failed call leaves the buffer
    // and its size as they were.
    if (buffer_) ZReleaseMem(buffer_);
    buffer_ = block;
    size_ = n;
    return n;
}

bool ZFile::Open(const char* path, bool report) {
    // The old content goes first, so a failed Open leaves an empty stream rather than the previous
    // file.
    ReleaseBuffer();
    if (!UsablePath(path)) {
        opened_ = false;
        return false;
    }
    TraceOpenOnce();
    // Set before the file is opened: the name parts describe the requested path even when opening
    // fails.
    SetPath(path);
    FILE* f = OpenRegularForReading(path);
    if (!f) {
        if (report) LogError("Can't open file %s\n", path);
        opened_ = false;
        return false;
    }
    struct stat st;
    // The limit itself is excluded: 99999999 bytes are accepted, 100000000 are not. Unlike the
    // open errors, this one is logged whatever report says.
    if (fstat(fileno(f), &st) != 0 || st.st_size < 0 || st.st_size >= kMaxFileSize) {
        LogError("Size does not seem correct: %d. Can't read file\n",
                 static_cast<int>(st.st_size > 0x7FFFFFFF ? 0x7FFFFFFF : st.st_size));
        fclose(f);
        opened_ = false;
        return false;
    }
    uint32_t length = static_cast<uint32_t>(st.st_size);
    // An empty file opens successfully but has no buffer, so a later Read takes its size_ == 0
    // branch.
    if (length > 0) {
        if (Allocate(length) == 0) {
            fclose(f);
            opened_ = false;
            return false;
        }
        size_t got = fread(buffer_, 1, length, f);
        if (got != length) {
            fclose(f);
            ReleaseBuffer();
            if (report) LogError("Can't open file %s\n", path);
            opened_ = false;
            return false;
        }
    }
    fclose(f);
    position_ = 0;
    opened_ = true;
    TraceCountFile();
    return true;
}

// Writes all size_ bytes whatever the position. After writes size_ is the allocated capacity until
// Finish cuts it, so a stream being built needs Finish first. The position is 0 afterwards, also
// when saving failed.
bool ZFile::Save(const char* path) {
    if (!UsablePath(path)) {
        LogError("Can't save file: no usable path\n");
        return false;
    }
    TraceOpenOnce();
    SetPath(path);
    position_ = 0;
    const std::string native = NativePath(path);
    int error = PlatformSaveFile(native, buffer_, buffer_ ? size_ : 0);
    // Only a missing path component is worth a retry; other errors go straight to the log.
    if (error == ENOENT) {
        // The folder is missing: make it, then try once more.
        const char* dir = GetDirectory();
        if (dir && dir[0] != '\0' && SysMakeDir(dir))
            error = PlatformSaveFile(NativePath(path), buffer_, buffer_ ? size_ : 0);
    }
    position_ = 0;
    if (error != 0) {
        LogError("Can't save file %s: %s\n", path, strerror(error));
        return false;
    }
    TraceCountFile();
    return true;
}

bool ZFile::AppendFile(const char* path) {
    // The file is loaded whole into a stream of its own first, so one that cannot be opened leaves
    // this stream unchanged.
    ZFile other;
    if (!other.Open(path, true)) return false;
    if (other.Size() > 0) Write(other.Data(), other.Size());
    return true;
}

void ZFile::Skip(int32_t n) {
    // Computed in 64 bits so that both ends can be clamped: from position 10, Skip(-20) gives 0.
    // The position may lie past size_.
    int64_t next = static_cast<int64_t>(position_) + n;
    if (next < 0) next = 0;
    if (next > 0xFFFFFFFFll) next = 0xFFFFFFFFll;
    position_ = static_cast<uint32_t>(next);
}

void ZFile::SkipBack(int32_t n) {
    if (n < 0) return;
    // Compared before subtracting, since the unsigned difference would wrap to a huge position.
    position_ = static_cast<uint32_t>(n) > position_ ? 0 : position_ - static_cast<uint32_t>(n);
}

// True does not mean that all n bytes came. With 10 bytes in the stream, position 8 and n = 4, two
// bytes are copied, pastEnd_ is set and the position becomes 12. Callers that need every byte
// compare with Remaining first, as ReadOrdered does.
bool ZFile::Read(void* destination, uint32_t n) {
    // The common case: all n bytes there, a plain destination, no trace.
    if (n <= Remaining() && n > 0 && buffer_ && ZIsPlainPointer(destination) &&
        !Trace().enabled.load(std::memory_order_relaxed)) {
        memcpy(destination, buffer_ + position_, n);
        position_ += n;
        return true;
    }
    // Must come before the end test below, where size_ - 1 would wrap for an empty stream.
    if (size_ == 0) {
        pastEnd_ = true;
        if (endReports_.Take()) LogPrint("Can't read from an empty file!\n");
        return false;
    }
    if (n == 0) return false;
    uint32_t count = n;
    // Added in 64 bits, because the position may be close to the 32-bit limit.
    if (static_cast<uint64_t>(position_) + n > size_) {
        count = size_ > position_ ? size_ - position_ : 0;
        pastEnd_ = true;
    }
    if (position_ > size_ - 1) {
        position_ = size_ - 1;
        if (endReports_.Take())
            LogPrint("(%s/%s.%s) EOF! (+%d)\n", directory_ ? directory_ : "", name_ ? name_ : "",
                     extension_ ? extension_ : "", static_cast<int>(n));
        return false;
    }
    // The position moves on by n even though nothing is copied, so later reads keep their place in
    // the data.
    if (!ZIsValidPointer(buffer_) || !ZIsValidPointer(destination)) {
        Skip(n > 0x7FFFFFFFu ? 0x7FFFFFFF : static_cast<int32_t>(n));
        if (!ZIsValidPointer(buffer_)) LogError("Reading from invalid p %p\n", static_cast<void*>(buffer_));
        return false;
    }
    ZFileTraceRead(this, buffer_ + position_, count);
    memcpy(destination, buffer_ + position_, count);
    uint64_t next = static_cast<uint64_t>(position_) + n;
    position_ = next > 0xFFFFFFFFull ? 0xFFFFFFFFu : static_cast<uint32_t>(next);
    return true;
}

bool ZFile::ReadU8(uint8_t* destination) { return Read(destination, 1); }

// Order 1 is little-endian, -1 takes the stream's own setting, and any other value means
// big-endian.
static bool LittleEndianOrder(int order, int streamOrder) { return order == 1 || (order == -1 && streamOrder == 1); }

// Reads n (2 or 4) bytes in file order into a zeroed array. Returns 1 when
// all were there, 0 for a short tail (the missing bytes stay zero), -1 when
// nothing could be read.
int ZFile::ReadOrdered(uint8_t* bytes, uint32_t n) {
    memset(bytes, 0, n);
    // Taken before Read, which moves the position and also returns true for a short tail.
    uint32_t available = Remaining();
    if (!Read(bytes, n)) return -1;
    return available >= n ? 1 : 0;
}

bool ZFile::ReadU16Checked(uint16_t* destination, int order) {
    if (!ZIsValidPointer(destination)) return false;
    uint8_t b[2];
    int got = ReadOrdered(b, 2);
    // Here the destination is untouched. A short tail is different: it is stored with zero filling
    // and still returns false. A lone byte 0x34 gives 0x0034 little-endian or 0x3400 big-endian.
    if (got < 0) return false;
    *destination = LittleEndianOrder(order, byteOrder_) ? static_cast<uint16_t>(b[0] | (b[1] << 8))
                                                        : static_cast<uint16_t>((b[0] << 8) | b[1]);
    return got == 1;
}

bool ZFile::ReadU32(uint32_t* destination, int order) {
    if (!ZIsValidPointer(destination)) return false;
    uint8_t b[4];
    int got = ReadOrdered(b, 4);
    if (got < 0) return false;
    // The bytes 78 56 34 12 give 0x12345678 little-endian and 0x78563412 big-endian. Each byte is
    // widened before its shift, so the top one does not run into the sign bit of an int.
    if (LittleEndianOrder(order, byteOrder_))
        *destination = static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) |
                       (static_cast<uint32_t>(b[2]) << 16) | (static_cast<uint32_t>(b[3]) << 24);
    else
        *destination = (static_cast<uint32_t>(b[0]) << 24) | (static_cast<uint32_t>(b[1]) << 16) |
                       (static_cast<uint32_t>(b[2]) << 8) | static_cast<uint32_t>(b[3]);
    return got == 1;
}

bool ZFile::ReadLine(char* buffer, int max) {
    if (!ZIsValidPointer(buffer) || max <= 0) return false;
    memset(buffer, 0, static_cast<size_t>(max));
    // False means that no data is left; a blank line returns true with an empty text.
    if (!buffer_ || AtEnd()) return false;
    int taken = 0;
    uint32_t p = position_;
    // Stops at max - 1 characters to leave room for the NUL. The rest of a longer line comes with
    // the next call: with max 3, "abcdef" is returned as "ab", "cd", "ef".
    while (taken < max - 1 && p < size_) {
        uint8_t c = buffer_[p++];
        // CR is dropped wherever it stands, not only before LF, and takes no room in the buffer.
        if (c == '\r') continue;
        if (c == '\n') break;
        buffer[taken++] = static_cast<char>(c);
    }
    buffer[taken] = '\0';
    position_ = p;
    return true;
}

bool ZFile::ReadString(char* buffer, int max) {
    if (!ZIsValidPointer(buffer) || max <= 0) return false;
    buffer[0] = '\0';
    if (!buffer_) return false;
    // The text and its NUL, or as much as max and the data allow.
    uint32_t limit = Remaining();
    if (limit > static_cast<uint32_t>(max)) limit = static_cast<uint32_t>(max);
    uint32_t count = limit;
    for (uint32_t i = 0; i < limit; ++i) {
        if (buffer_[position_ + i] == '\0') {
            // Includes the NUL, so the next read starts at the byte after it.
            count = i + 1;
            break;
        }
    }
    if (count == 0) count = 1;  // nothing left: Read reports the end
    if (!Read(buffer, count)) {
        buffer[0] = '\0';
        return false;
    }
    // A text without NUL within max bytes is cut to keep the terminator.
    uint32_t end = count < static_cast<uint32_t>(max) ? count : static_cast<uint32_t>(max) - 1;
    // With max 4 and "abcdef", four bytes are consumed and "abc" is kept.
    buffer[end] = '\0';
    return true;
}

bool ZFile::Grow(uint32_t n) {
    // One byte more than the write needs; the strict comparison below keeps the buffer larger than
    // that.
    uint64_t need = static_cast<uint64_t>(position_) + n + 1;
    if (need < size_) return true;
    uint64_t capacity;
    if (size_ == 0) {
        // An empty stream that takes 100 bytes gets 1024. If it then needs 1101, the branch below
        // rounds up to 16384.
        capacity = (need + kFirstStep - 1) / kFirstStep * kFirstStep;
    } else {
        uint64_t want = need;
        // With size_ at 2097152 and a slightly larger need, the aim becomes 3145728, half as much
        // again.
        if (size_ >= kGeometricFrom && want < static_cast<uint64_t>(size_) + size_ / 2)
            want = static_cast<uint64_t>(size_) + size_ / 2;
        capacity = (want + kStep - 1) / kStep * kStep;
    }
    uint8_t* block = nullptr;
    if (capacity <= 0x7FFFFFFFu)
        block = static_cast<uint8_t*>(buffer_ ? ZResizeMem(buffer_, static_cast<unsigned int>(capacity))
                                              : ZRequestMem(static_cast<int>(capacity), 1));
    // buffer_ and size_ have not been changed yet, so a refused growth keeps the stream's state.
    // After a successful one the block may have moved, and pointers taken from Data before must be
    // fetched again.
    if (!block) {
        LogPrint("ZFILE: Can't allocate %d bytes more (ZRequestMem).\n", static_cast<int>(size_));
        return false;
    }
    buffer_ = block;
    size_ = static_cast<uint32_t>(capacity);
    return true;
}

bool ZFile::WriteGrowing(const void* source, uint32_t n) {
    if (n == 0) return true;
    if (!Grow(n)) return false;
    // An invalid source still takes its place in the stream as n zero bytes, so later data keeps
    // its offset; the result is then false.
    bool valid = ZIsValidPointer(source);
    if (valid)
        memcpy(buffer_ + position_, source, n);
    else
        memset(buffer_ + position_, 0, n);
    position_ += n;
    return valid;
}

bool ZFile::Fill(uint8_t byte, uint32_t n) {
    if (n == 0) return true;
    if (!Grow(n)) return false;
    memset(buffer_ + position_, byte, n);
    position_ += n;
    return true;
}

bool ZFile::Finish() {
    // Cuts the spare capacity: after 100 bytes written, size_ falls from 1024 to 100. The
    // finishedLength_ test matters on a second Finish, when the position is already 0 and the cut
    // would otherwise empty the stream.
    if (finishedLength_ == 0 && position_ < size_) {
        finishedLength_ = position_;
        size_ = position_;
    }
    position_ = 0;
    return true;
}

uint32_t ZFile::Checksum(uint32_t from, uint32_t to) {
    // An end of 0 stands for the current position. The range excludes "to" and is clamped to the
    // data; an empty range sums to 0, and the sum wraps at 32 bits.
    if (to == 0) to = position_;
    if (to > size_) to = size_;
    if (!buffer_ || from >= to) return 0;
    uint32_t sum = 0;
    for (uint32_t i = from; i < to; ++i) sum += buffer_[i];
    return sum;
}

// Covers the bytes before the position, not the whole buffer, so a rewound stream gives 0.
uint32_t ZFile::ChecksumAll() { return Checksum(0, position_); }

bool ZFile::Compare(ZFile* a, ZFile* b) {
    if (!ZIsValidPointer(a) || !ZIsValidPointer(b)) return false;
    // Both streams are left at position 0 whatever the result, and two empty streams are equal.
    a->Rewind();
    b->Rewind();
    if (a->size_ != b->size_) return false;
    if (a->size_ == 0) return true;
    if (!a->buffer_ || !b->buffer_) return false;
    return memcmp(a->buffer_, b->buffer_, a->size_) == 0;
}

void ZFile::SetPath(const char* path) {
    ReleasePath();
    if (!ZIsValidPointer(path)) return;
    size_t len = strlen(path);
    long dot = -1, sep = -1;
    // The index runs from len - 1 down to 1, so a first character is never a split point: ".cfg"
    // has no extension, and "/a" has no directory and keeps "/a" as its name.
    for (size_t i = len; i-- > 1;) {
        if (path[i] == '.') {
            dot = static_cast<long>(i);
            break;
        }
    }
    for (size_t i = len; i-- > 1;) {
        if (path[i] == '/' || path[i] == '\\') {
            sep = static_cast<long>(i);
            break;
        }
    }
    if (dot >= 0) extension_ = CopyRange(path, static_cast<size_t>(dot) + 1, len);
    if (sep >= 0) directory_ = CopyRange(path, 0, static_cast<size_t>(sep));
    long d = dot >= 0 ? dot : static_cast<long>(len);
    long s = sep;
    // "data/snd/a.wav" gives the directory "data/snd", the name "a" and the extension "wav". A
    // path that ends in a separator gets an empty name.
    if (d > s) name_ = CopyRange(path, static_cast<size_t>(s + 1), static_cast<size_t>(d));
}

const char* ZFile::GetFileName() const {
    thread_local char result[256];
    // The dot is written even without an extension, so "readme" gives "readme.". The next call on
    // the same thread overwrites the text.
    snprintf(result, sizeof result, "%s.%s", name_ ? name_ : "", extension_ ? extension_ : "");
    return result;
}

const char* ZFile::GetDirectory() {
    // Covers names that SetPath left unsplit: "/a" gives an empty directory text, which is then
    // kept in directory_ and freed with the path.
    if (!directory_ && name_) {
        const char* last = nullptr;
        for (const char* p = name_; *p; ++p)
            if (*p == '/' || *p == '\\') last = p;
        if (last) directory_ = CopyRange(name_, 0, static_cast<size_t>(last - name_));
    }
    return directory_;
}

void ZFile::SetExtension(const char* text) {
    if (!ZIsValidPointer(text)) return;
    // Copied before the old extension is released, so the text may be the current extension
    // itself, and a failed copy leaves the old one in place.
    char* copy = ZStrDup(text);
    if (!copy) return;
    if (extension_) ZReleaseMem(extension_);
    extension_ = copy;
}

namespace {

// Appends the text, with every LF written as CR LF when crlf is set.
bool AppendConverted(ZFile* stream, const char* text, size_t length, bool crlf) {
    // Counting the line ends first gives the exact size, so the buffer grows at most once: "a\nb"
    // needs 3 + 1 bytes.
    size_t lines = 0;
    if (crlf)
        for (const char* p = text; (p = static_cast<const char*>(memchr(p, '\n', text + length - p))); ++p) ++lines;
    if (lines == 0) return AppendText(stream, text, length);
    const size_t total = length + lines;
    if (total > 0x7FFFFFFFu || !stream->Grow(static_cast<uint32_t>(total))) return false;
    // Straight into the stream's buffer.
    uint8_t* to = stream->Data() + stream->Tell();
    for (size_t i = 0; i < length; ++i) {
        if (text[i] == '\n') *to++ = '\r';
        *to++ = static_cast<uint8_t>(text[i]);
    }
    // The bytes were stored without Write, so the position has to be moved past them here.
    stream->Seek(stream->Tell() + static_cast<uint32_t>(total));
    return true;
}

bool PrintTo(ZFile* stream, bool crlf, const char* format, va_list args) {
    // Most lines take the formatter above, on the stack; bytes after the
    // stream's position are never touched beyond what is written.
    char small[1024];
    // FormatCommon may consume some arguments before it gives up, so it gets a copy and FormatTo
    // starts from the untouched list.
    va_list fast;
    va_copy(fast, args);
    long length = FormatCommon(small, sizeof small, crlf, format, &fast);
    va_end(fast);
    // This text already has its CRs; only the fallback below still needs the conversion.
    if (length >= 0) return AppendText(stream, small, static_cast<size_t>(length));
    std::string text;
    if (!FormatTo(&text, format, args)) return false;
    return AppendConverted(stream, text.data(), text.size(), crlf);
}

}  // namespace

bool ZFilePrintf(ZFile* stream, const char* format, ...) {
    if (!ZIsValidPointer(stream) || !ZIsValidPointer(format)) return false;
    va_list args;
    va_start(args, format);
    bool ok = PrintTo(stream, true, format, args);
    va_end(args);
    return ok;
}

bool ZFilePrintfRaw(ZFile* stream, const char* format, ...) {
    if (!ZIsValidPointer(stream) || !ZIsValidPointer(format)) return false;
    va_list args;
    va_start(args, format);
    bool ok = PrintTo(stream, false, format, args);
    va_end(args);
    return ok;
}

bool ZFileExists(const char* path) {
    if (!UsablePath(path)) return false;
    TraceOpenOnce();
    // A directory counts as not existing here, and so does a file that cannot be opened for
    // reading.
    FILE* f = OpenRegularForReading(path);
    if (!f) return false;
    fclose(f);
    return true;
}

const char* GetPathExtension(const char* path) {
    thread_local char result[256];
    result[0] = '\0';
    if (!ZIsValidPointer(path)) return result;
    size_t len = strlen(path);
    // Finds the last dot, so "x.tar.gz" gives "gz". Index 0 is not examined, and ".cfg" gives an
    // empty text.
    for (size_t i = len; i-- > 1;) {
        if (path[i] == '.') {
            snprintf(result, sizeof result, "%s", path + i + 1);
            break;
        }
    }
    return result;
}

// Only sets the flag. The log file is opened by ZFileTraceOpen, called directly or by the next
// Open, Save or ZFileExists.
void ZFileTraceEnable(bool on) { Trace().enabled.store(on); }

bool ZFileTraceOpen() {
    TraceState& t = Trace();
    if (!t.enabled.load()) return false;
    std::lock_guard<std::mutex> guard(t.lock);
    t.filesOpened = 0;
    t.filesCompleted = 0;
    if (t.file) fclose(t.file);
    t.file = fopen(NativePath("trace\\zfile.log").c_str(), "w");
    // Falls back to the current directory when the log in the trace folder cannot be opened.
    if (!t.file) t.file = fopen("zfile.log", "w");
    // Set even if both attempts failed, so TraceOpenOnce does not try again at every file.
    t.opened.store(true);
    return true;
}

void ZFileTraceRead(const ZFile* stream, const void* data, uint32_t n) {
    TraceState& t = Trace();
    if (!t.enabled.load()) return;
    // Counted before the file test, so the total also includes reads made while no log is open.
    t.totalRead.fetch_add(n);
    std::lock_guard<std::mutex> guard(t.lock);
    if (!t.file) return;
    const char* tag = stream && stream->GetName() ? stream->GetName() : "";
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    if (n == 0) {
        fprintf(t.file, "[%s]:Reading no octet.\n", tag);
    } else if (n == 1) {
        fprintf(t.file, "[%s]:Reading %04d octet: %02X\n", tag, 1, bytes[0]);
    } else {
        fprintf(t.file, "[%s]:Reading %04d octets:\n", tag, static_cast<int>(n));
        for (uint32_t i = 0; i < n; ++i) {
            // The offset counts from the start of this read, not of the stream. 20 bytes give a
            // full row at 00000000 and four bytes at 00000010.
            if (i % 16 == 0) fprintf(t.file, "[%s]:%08X: ", tag, i);
            fprintf(t.file, "%02X ", bytes[i]);
            if (i % 16 == 15) fprintf(t.file, "\n");
        }
        fprintf(t.file, "\n");
    }
    // Flushed after each read, so the entries so far leave the process buffer even if it ends
    // abruptly later.
    fflush(t.file);
}

void ZFileTraceClose() {
    TraceState& t = Trace();
    std::lock_guard<std::mutex> guard(t.lock);
    // Without an open log there is nothing to total, so the exit handler may call this when
    // tracing was never on.
    if (!t.file) return;
    fprintf(t.file, "\n\nTotal bytes read: %06d\n", static_cast<int>(t.totalRead.load()));
    fclose(t.file);
    t.file = nullptr;
}
