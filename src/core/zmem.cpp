/*
 * Hands out zero-filled heap blocks, each with a 16-byte header in front holding a magic value and
 * the size, and takes them back. One process-wide state behind a single mutex holds the set of
 * live blocks, the byte and call counters and an optional ring of recent blocks. New blocks come
 * from RequestBytes, which enters them in the live set; release, resize and size queries look a
 * pointer up there before reading its header. The report and free-all calls need tracking to be
 * started first, and a checkpoint diff compares the counters with the last saved ones.
 */
#include "core/zmem.h"

#include "core/log.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <unordered_set>
#include <vector>

namespace {

// The ceiling is exclusive: with 0x4000000 the largest block is 67,108,863 bytes.
constexpr int kDefaultCeiling = 0x4000000;
constexpr int kRingSlots = 0x40000;
// A 16-byte header leaves the caller's pointer with the 8- or 16-byte alignment calloc gives. The
// magic fills bytes 0 to 3 and the size bytes 12 to 15, directly below the caller's pointer.
constexpr size_t kHeader = 16;
constexpr uint32_t kMagic = 0x4D454D5Au;  // "ZMEM" in memory order
constexpr uintptr_t kUpperBound = 0x0000800000000000ull;

struct State {
    // Not recursive: code holding it must not call a ZMEM function that locks, and neither may the
    // log functions called under it.
    std::mutex busy;
    int ceiling = kDefaultCeiling;
    // TA sums the bytes requested, TF the bytes released, and MAX keeps the highest CA; A and F
    // count requests and releases. Every update keeps CA equal to TA - TF.
    int64_t TA = 0, TF = 0, CA = 0, MAX = 0, A = 0, F = 0;
    // Zero until the first ZCheckpoint, so a diff without one covers the whole run.
    int64_t cpCA = 0, cpA = 0, cpF = 0, cpTA = 0, cpTF = 0;
    bool trace = false;
    bool tracking = false;
    // Null unless tracking is on. Entries are live blocks only: release clears its slot and resize
    // rewrites it.
    void** ring = nullptr;
    int ringIndex = 0;
    // Live blocks by caller pointer: a release of anything else is refused
    // without touching its memory.
    std::unordered_set<const void*> live;
};

State& S() {
    static State* s = new State;  // never destroyed: blocks may be released at exit
    return *s;
}

unsigned char* Base(const void* p) { return static_cast<unsigned char*>(const_cast<void*>(p)) - kHeader; }

// Reads the header, so p must already have been found in the live set.
int32_t ReadSize(const void* p) {
    int32_t s;
    memcpy(&s, static_cast<const unsigned char*>(p) - 4, sizeof s);
    return s;
}

uint32_t ReadMagic(const void* p) {
    uint32_t m;
    memcpy(&m, Base(p), sizeof m);
    return m;
}

// Allocation of n bytes (n already a full byte count).
void* RequestBytes(int64_t n) {
    State& st = S();
    {
        std::lock_guard<std::mutex> lock(st.busy);
        if (n >= st.ceiling) {
            LogError("Refuse to allocate %lld bytes (max = %d)\n", static_cast<long long>(n), st.ceiling);
            return nullptr;
        }
    }
    // An empty or negative request yields null without a log line.
    if (n <= 0) return nullptr;
    // The memory itself is taken and given back outside the lock; only the
    // book-keeping is shared.
    void* raw = calloc(1, kHeader + static_cast<size_t>(n));
    if (!raw || !ZIsValidPointer(raw)) {
        LogError("Bad allocation on %p (requering %d bytes)\n", raw, static_cast<int>(n));
        free(raw);
        return nullptr;
    }
    unsigned char* base = static_cast<unsigned char*>(raw);
    void* p = base + kHeader;
    // The cast loses nothing, because n is below a ceiling that is itself an int.
    int32_t size = static_cast<int32_t>(n);
    memcpy(base, &kMagic, sizeof kMagic);
    memcpy(base + kHeader - 4, &size, sizeof size);
    std::lock_guard<std::mutex> lock(st.busy);
    st.live.insert(p);

    st.TA += n;
    st.CA += n;
    if (st.CA > st.MAX) st.MAX = st.CA;
    if (st.trace)
        LogColor(1, 14, 4, "ZMEM: TA: %09lld (+%09lld) TF: %09lld CA: %09lld A/F %06lld/%06lld\n",
                 static_cast<long long>(st.TA), static_cast<long long>(n), static_cast<long long>(st.TF),
                 static_cast<long long>(st.CA), static_cast<long long>(st.A), static_cast<long long>(st.F));
    // Raised after the trace line, so the traced A does not yet include this request; ZReleaseMem
    // raises F before tracing.
    st.A += 1;
    if (st.tracking && st.ring) {
        // After 262,144 requests the index wraps and the oldest entry is overwritten. That block
        // stays live but drops out of the report and of free-all.
        st.ring[st.ringIndex] = p;
        st.ringIndex = (st.ringIndex + 1) % kRingSlots;
    }
    return p;
}

const char* PatternReason(uintptr_t v) {
    struct Row {
        uint32_t pattern;
        const char* reason;
    };
    static const Row kRows[] = {
        {0x3F800000u, "overrided with 1.0 float value :("},
        {0xABABABABu, "no man's land"},
        {0xABADCAFEu, "bypass uninitialized memory"},
        {0xBAADF00Du, "bypass unallocated memory (heap)"},
        {0xCCCCCCCCu, "bypass debug uninitialized memory (stack)"},
        {0xCDCDCDCDu, "bypass clean debug unallocated memory (heap)"},
        {0xDDDDDDDDu, "bypass dead debug deallocated memory"},
        {0xE5000000u, "reserved video memory"},
        {0xEEFEEEFEu, "???"},
        {0xFDFDFDFDu, "malloc border values"},
        {0xFEEEFEEAu, "???"},
        {0xFFFFFFFFu, "obviously something unset"},
    };
    for (const Row& r : kRows) {
        // Matches the pattern alone or repeated in both halves, so 0xCDCDCDCD and
        // 0xCDCDCDCDCDCDCDCD give the same reason.
        uint64_t wide = (static_cast<uint64_t>(r.pattern) << 32) | r.pattern;
        if (v == r.pattern || static_cast<uint64_t>(v) == wide) return r.reason;
    }
    return nullptr;
}

}  // namespace

bool ZTestPointer(const void* p) {
    uintptr_t v = reinterpret_cast<uintptr_t>(p);
    // Null is refused silently, unlike the other bad addresses, which are logged.
    if (v == 0) return false;
    const char* reason = nullptr;
    if (v < 0x10000)
        reason = "low pages";
    else if (v < 0x100000)
        reason = "HVK test low pages";
    else if ((v >= 0x3F800000u && v <= 0xFFFFFFFFu) || (static_cast<uint64_t>(v) >> 32) == (v & 0xFFFFFFFFu))
        // Only a 32-bit value or a repeated 32-bit half can be a fill pattern.
        reason = PatternReason(v);
    // Tested last, so a repeated fill pattern above the bound is still reported by its own reason.
    if (!reason && v >= kUpperBound) reason = "protected area + system space";
    if (!reason) return true;
    LogError("ZMEM: Bad pointer adress @%p (%s)\n", p, reason);
    return false;
}

void* ZRequestMem(int count, int size) {
    if (count < 0 || size < 0) return nullptr;
    // Multiplied in 64 bits: 65536 * 65536 would wrap to 0 in 32 bits, but here it reaches the
    // ceiling test as 4,294,967,296.
    return RequestBytes(static_cast<int64_t>(count) * static_cast<int64_t>(size));
}

void ZReleaseMem(void* p) {
    State& st = S();
    void* given = nullptr;  // freed once the lock is left
    std::unique_lock<std::mutex> lock(st.busy);
    int32_t s = 0;
    bool usable = ZIsValidPointer(p) && ZIsValidPointer(static_cast<unsigned char*>(p) - 4);
    // A pointer that fails the validity test skips this block: nothing is freed, but it still
    // counts as one release of 0 bytes.
    if (usable) {
        if (st.live.find(p) == st.live.end()) {
            // Released before, or never a block of ours: its memory is not read.
            LogPrint("ZMEM: Failed to free %p (size = %d ?)\n", p, -1);
            return;
        }
        s = ReadSize(p);
        if (s < 0 || ReadMagic(p) != kMagic) {
            LogPrint("ZMEM: Failed to free %p (size = %d ?)\n", p, s);
            return;
        }
        if (st.tracking && st.ring) {
            // Searches backwards from the newest entry, so short-lived blocks are found quickly.
            // Adding kRingSlots before the modulo takes index 0 to 262,143 instead of -1.
            int i = st.ringIndex;
            for (int k = 0; k < kRingSlots; ++k) {
                i = (i + kRingSlots - 1) % kRingSlots;
                if (st.ring[i] == p) {
                    st.ring[i] = nullptr;
                    break;
                }
            }
        }
        if (s > 0x40000000) LogColor(1, 4, 0, "Memory to free = %d on %p ?!\n", s, static_cast<unsigned char*>(p) - 4);
        // Erased under the lock before the memory is freed. In the other order another thread
        // could be given the same address and have its new entry erased.
        st.live.erase(p);
        given = Base(p);
    }
    st.F += 1;
    st.TF += s;
    st.CA -= s;
    if (st.trace)
        LogPrint("ZMEM: TA: %09lld (-%09lld) TF: %09lld CA: %09lld A/F %06lld/%06lld\n", static_cast<long long>(st.TA),
                 static_cast<long long>(s), static_cast<long long>(st.TF), static_cast<long long>(st.CA),
                 static_cast<long long>(st.A), static_cast<long long>(st.F));
    lock.unlock();
    if (given) {
        // Clear the magic so a stale copy of the header is never taken for a block.
        memset(given, 0, kHeader);
        free(given);
    }
}

int ZBlockSize(const void* p) {
    if (!p) return -1;
    State& st = S();
    std::lock_guard<std::mutex> lock(st.busy);
    if (st.live.find(p) == st.live.end()) return -1;
    return ReadSize(p);
}

void* ZResizeMem(void* p, unsigned int n) {
    // A size of 0 does not release the block; it stays live and unchanged.
    if (!ZIsValidPointer(p) || n == 0) return nullptr;
    State& st = S();
    // Held across realloc, unlike in RequestBytes: a thread that is handed the old address
    // meanwhile can only register it after p has been erased below.
    std::lock_guard<std::mutex> lock(st.busy);
    if (st.live.find(p) == st.live.end() || ReadMagic(p) != kMagic || ReadSize(p) < 0) {
        LogPrint("ZMEM: Failed to free %p (size = %d ?)\n", p, -1);
        return nullptr;
    }
    const int32_t old = ReadSize(p);
    if (static_cast<int64_t>(n) >= st.ceiling) {
        LogError("Refuse to allocate %lld bytes (max = %d)\n", static_cast<long long>(n), st.ceiling);
        return nullptr;
    }
    // The heap moves or extends the block in place where it can (large
    // blocks are remapped, not copied); the old block stays on failure.
    void* raw = realloc(Base(p), kHeader + static_cast<size_t>(n));
    if (!raw) {
        LogError("Bad allocation on %p (requering %d bytes)\n", raw, static_cast<int>(n));
        return nullptr;
    }
    unsigned char* base = static_cast<unsigned char*>(raw);
    void* q = base + kHeader;
    // New bytes read as zero, as a fresh block's do.
    if (n > static_cast<unsigned int>(old)) memset(base + kHeader + old, 0, n - static_cast<unsigned int>(old));
    const int32_t size = static_cast<int32_t>(n);
    // Only the size is rewritten, since realloc carries the magic over with the contents.
    memcpy(base + kHeader - 4, &size, sizeof size);
    st.live.erase(p);
    st.live.insert(q);
    if (st.tracking && st.ring)
        for (int k = 0; k < kRingSlots; ++k)
            if (st.ring[k] == p) {
                st.ring[k] = q;
                break;
            }
    // Counted as the new block's request and the old block's release.
    st.TA += n;
    st.CA += static_cast<int64_t>(n) - old;
    if (st.CA > st.MAX) st.MAX = st.CA;
    st.TF += old;
    st.A += 1;
    st.F += 1;
    return q;
}

char* ZStrDup(const char* text) {
    if (!ZIsValidPointer(text)) return nullptr;
    size_t len = strlen(text);
    // The copy is an ordinary ZMEM block, so it counts in the statistics, obeys the ceiling and
    // goes back through ZReleaseMem. An empty text takes 1 byte.
    char* copy = static_cast<char*>(RequestBytes(static_cast<int64_t>(len) + 1));
    if (!copy) return nullptr;
    memcpy(copy, text, len + 1);
    return copy;
}

bool ZSetMaxAlloc(int bytes) {
    State& st = S();
    std::lock_guard<std::mutex> lock(st.busy);
    // The ceiling never drops below the default: -1 restores it, and other values up to the
    // default are ignored, though the result is still true.
    if (bytes == -1)
        st.ceiling = kDefaultCeiling;
    else if (bytes > kDefaultCeiling)
        st.ceiling = bytes;
    return true;
}

int ZGetMaxAlloc() {
    State& st = S();
    std::lock_guard<std::mutex> lock(st.busy);
    return st.ceiling;
}

void ZPrintStats() {
    State& st = S();
    int64_t TA, MAX, TF, CA, A, F;
    {
        // Copies all counters in one locked step so the printed figures belong together, then logs
        // without the lock.
        std::lock_guard<std::mutex> lock(st.busy);
        TA = st.TA, MAX = st.MAX, TF = st.TF, CA = st.CA, A = st.A, F = st.F;
    }
    LogPrint("ZMEM: TA: %09lld MAX: %09lld TF: %09lld CA: %09lld A/F %06lld/%06lld\n", static_cast<long long>(TA),
             static_cast<long long>(MAX), static_cast<long long>(TF), static_cast<long long>(CA),
             static_cast<long long>(A), static_cast<long long>(F));
}

bool ZCheckpoint() {
    State& st = S();
    std::lock_guard<std::mutex> lock(st.busy);
    st.cpCA = st.CA;
    st.cpA = st.A;
    st.cpF = st.F;
    st.cpTA = st.TA;
    st.cpTF = st.TF;
    return true;
}

bool ZCheckpointDiff() {
    State& st = S();
    int64_t dA, dF, dCA, dTA, dTF;
    {
        std::lock_guard<std::mutex> lock(st.busy);
        dA = st.A - st.cpA;
        dF = st.F - st.cpF;
        dCA = st.CA - st.cpCA;
        dTA = st.TA - st.cpTA;
        dTF = st.TF - st.cpTF;
    }
    // The figure printed after DTA is the change in CA; DAB and DFB carry the changes in TA and
    // TF.
    LogPrint("ZMEM: DA/DF %06lld/%06lld DTA: %+08lld DAB: %+08lld DFB: %+08lld\n", static_cast<long long>(dA),
             static_cast<long long>(dF), static_cast<long long>(dCA), static_cast<long long>(dTA),
             static_cast<long long>(dTF));
    // Compares totals, not blocks: keeping a new 100-byte block while releasing an older one of
    // 100 bytes also gives true.
    return dA == dF && dTA == dTF;
}

void ZTraceMem(bool on) {
    State& st = S();
    std::lock_guard<std::mutex> lock(st.busy);
    st.trace = on;
}

int64_t ZCurrentAlloc() {
    State& st = S();
    std::lock_guard<std::mutex> lock(st.busy);
    return st.CA;
}

bool ZTrackStart(bool on) {
    // False changes nothing; tracking ends in ZTrackFreeAll.
    if (!on) return false;
    State& st = S();
    std::lock_guard<std::mutex> lock(st.busy);
    // Starting again drops the old list without releasing its blocks, and blocks requested earlier
    // are not tracked.
    delete[] st.ring;
    st.ring = new void*[kRingSlots]();
    st.ringIndex = 0;
    st.tracking = true;
    return true;
}

bool ZTrackReport() {
    State& st = S();
    // Held for the whole walk so that no listed block can be released while its size is read.
    std::lock_guard<std::mutex> lock(st.busy);
    if (!st.tracking || !st.ring) return false;
    int found = 0;
    for (int i = 0; i < kRingSlots; ++i) {
        void* p = st.ring[i];
        if (!p) continue;
        LogPrint("ZMEM: PCT (%05d) (p=%p) S = %d\n", i, p, ReadSize(p));
        ++found;
    }
    LogPrint("ZMEM: PCT NF: %06d\n", found);
    return true;
}

bool ZTrackFreeAll() {
    State& st = S();
    // The pointers are copied out first because ZReleaseMem takes the same mutex and would
    // deadlock if called under it.
    std::vector<void*> blocks;
    {
        std::lock_guard<std::mutex> lock(st.busy);
        if (!st.tracking || !st.ring) return false;
        for (int i = 0; i < kRingSlots; ++i)
            if (st.ring[i]) blocks.push_back(st.ring[i]);
    }
    for (void* p : blocks) ZReleaseMem(p);
    {
        std::lock_guard<std::mutex> lock(st.busy);
        delete[] st.ring;
        st.ring = nullptr;
        st.tracking = false;
        st.ringIndex = 0;
    }
    LogPrint("ZMEM: FREEALL: %06d\n", static_cast<int>(blocks.size()));
    return true;
}

void ZFreeRaw(void* p) {
    if (!ZIsValidPointer(p)) return;
    {
        State& st = S();
        std::lock_guard<std::mutex> lock(st.busy);
        // A live ZMEM pointer lies 16 bytes inside its heap allocation, so passing it to free
        // would corrupt the heap; such blocks belong to ZReleaseMem.
        if (st.live.find(p) != st.live.end()) {
            LogPrint("ZMEM: Failed to free %p (size = %d ?)\n", p, ReadSize(p));
            return;
        }
    }
    free(p);
}
