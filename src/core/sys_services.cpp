/*
 * Gives the rest of the program one place for clock, random, thread, lock and file services,
 * mostly as thin calls into the platform layer. The start time is read once at load and again by
 * SysTakeStartTime; SysClockMs and the seed taken at start-up are both measured from it. The
 * seeding functions end in SysSeedRandomValue, and the random functions draw from the same C
 * generator under the same mutex. Thread starts go through ThreadStarter, which writes failures to
 * the log.
 */
#include "core/sys_services.h"

#include "core/log.h"
#include "platform/clock.h"
#include "platform/dynamic_library.h"
#include "platform/file_system.h"
#include "platform/thread.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

namespace {

// One moment read on two clocks: the wall time is handed out by SysGetStartTime, the monotonic
// time is the zero point of SysClockMs.
struct StartTime {
    int64_t wallSeconds = 0;
    int wallMs = 0;
    int64_t monotonicMs = 0;
};

StartTime TakeNow() {
    StartTime t;
    PlatformWallClock(&t.wallSeconds, &t.wallMs);
    t.monotonicMs = PlatformMonotonicMs();
    return t;
}

std::mutex g_startMutex;
// Filled during static initialisation, so SysClockMs has a zero point even before SysTakeStartTime
// runs.
StartTime g_start = TakeNow();

std::atomic<int64_t> g_stopwatchStart{PlatformMonotonicMs()};
std::atomic<int64_t> g_stopwatchLast{0};
// Running total, in milliseconds, of the time that SysSleepMeasured calls slept beyond their
// request.
std::atomic<int64_t> g_oversleep{0};

std::atomic_flag g_globalLock = ATOMIC_FLAG_INIT;

// srand and rand share hidden state, so the calls here take this mutex first.
std::mutex g_randomMutex;

// Each thread has its own copy of the text, so a caller on one thread keeps
// what it read while another asks again.
thread_local char g_currentDir[511];

int64_t StartMonotonic() {
    std::lock_guard<std::mutex> lock(g_startMutex);
    return g_start.monotonicMs;
}

}  // namespace

uint16_t Swap16(uint16_t* value) {
    if (!value) return 0;
    uint16_t v = *value;
    // The shifts work on int, and the cast drops what lies above 16 bits: 0x1234 gives 0x123412,
    // then 0x3412.
    v = static_cast<uint16_t>((v >> 8) | (v << 8));
    *value = v;
    return v;
}

uint32_t Swap32(uint32_t* value) {
    if (!value) return 0;
    uint32_t v = *value;
    // The masks keep one byte from each middle shift: 0x11223344 becomes 0x44332211.
    v = (v >> 24) | ((v >> 8) & 0x0000FF00u) | ((v << 8) & 0x00FF0000u) | (v << 24);
    *value = v;
    return v;
}

int BoolToInt(uint8_t flag) { return flag ? 1 : 0; }

void SysTakeStartTime() {
    // Both clocks are read before the lock is taken, so readers wait only for the copy.
    StartTime t = TakeNow();
    std::lock_guard<std::mutex> lock(g_startMutex);
    g_start = t;
}

void SysGetStartTime(int64_t* seconds, int* milliseconds) {
    std::lock_guard<std::mutex> lock(g_startMutex);
    if (seconds) *seconds = g_start.wallSeconds;
    if (milliseconds) *milliseconds = g_start.wallMs;
}

void SysSeedRandomValue(unsigned int seed) {
    std::lock_guard<std::mutex> lock(g_randomMutex);
    srand(seed);
}

void SysSeedRandom(int n) {
    // For n = 20 the factors are 5, 4 and 6, giving seed 120. Being 64-bit, they cannot overflow
    // for any int n.
    int64_t a = n % 16 + 1;
    int64_t b = n / 8 + 2;
    int64_t c = n / 7 + 4;
    SysSeedRandomValue(static_cast<unsigned int>(static_cast<uint64_t>(a * b * c)));
}

void SysReseedRandom() {
    int64_t seconds = 0;
    int ms = 0;
    PlatformWallClock(&seconds, &ms);
    unsigned int s = static_cast<unsigned int>(seconds);
    unsigned int m = static_cast<unsigned int>(ms);
    // Unsigned arithmetic wraps instead of overflowing. With s = 7 and m = 10 the factors are 7, 2
    // and 33, so the seed is 462.
    SysSeedRandomValue(((s * m) % 16u + 1u) * ((s + 1u) / 4u) * (3u * m + 3u));
}

int64_t SysClockMs() { return PlatformMonotonicMs() - StartMonotonic(); }

void SysSleep(int milliseconds) { PlatformSleepMs(milliseconds); }

char* FormatClock(int64_t milliseconds, char* buffer) {
    if (!buffer) return buffer;
    // A negative time is shown as zero; otherwise the remainders below would be negative. 3723004
    // gives "01:02.03,004".
    if (milliseconds < 0) milliseconds = 0;
    int hours = static_cast<int>((milliseconds / 3600000) % 24);
    int minutes = static_cast<int>((milliseconds / 60000) % 60);
    int seconds = static_cast<int>((milliseconds / 1000) % 60);
    int ms = static_cast<int>(milliseconds % 1000);
    snprintf(buffer, 32, "%02d:%02d.%02d,%03d", hours, minutes, seconds, ms);
    return buffer;
}

void SysSleepMeasured(int milliseconds) {
    int64_t clockBefore = SysClockMs();
    int64_t tickBefore = PlatformMonotonicMs();
    SysSleep(milliseconds);
    int64_t tickDiff = PlatformMonotonicMs() - tickBefore;
    // Relies on the start time, so a SysTakeStartTime during the sleep shifts this value but not
    // tickDiff.
    int64_t measured = SysClockMs() - clockBefore;
    // Only the excess is added: a request of 10 ms measured as 12 adds 2. The DELAY figure logged
    // below is the total so far, not this call's share.
    if (measured > milliseconds) g_oversleep.fetch_add(measured - milliseconds);
    char text[32];
    LogColor(1, 14, 5, "%s: SLEEP %d ms / DIFF = %d // TICK DIFF = %d // DELAY = %d\n", FormatClock(clockBefore, text),
             milliseconds, static_cast<int>(measured), static_cast<int>(tickDiff),
             static_cast<int>(g_oversleep.load()));
}

void SysStopwatchStart() { g_stopwatchStart.store(PlatformMonotonicMs()); }

int64_t SysStopwatchElapsed() {
    int64_t e = PlatformMonotonicMs() - g_stopwatchStart.load();
    // Reading does not stop or restart the stopwatch; the stored value is what SysStopwatchLast
    // repeats.
    g_stopwatchLast.store(e);
    return e;
}

int64_t SysStopwatchLast() { return g_stopwatchLast.load(); }

ThreadStarter::~ThreadStarter() = default;

bool ThreadStarter::StartNamed(SysThreadProc proc, void* parameter, const char* name) {
    // Stands in for a null name in the log lines only; the thread start below receives the name as
    // given.
    const char* shown = name ? name : "(null)";
    LogColor(1, 11, 1, "Starting new thread for function (%s) at (%08X)\n", shown,
             static_cast<unsigned int>(reinterpret_cast<uintptr_t>(proc) & 0xFFFFFFFFu));
    if (!proc || !PlatformStartThread(proc, parameter, name)) {
        LogError("Could not start thread (%s)", shown);
        return false;
    }
    return true;
}

bool ThreadStarter::Start(SysThreadProc proc) {
    if (!proc || !PlatformStartThread(proc, nullptr, nullptr)) {
        LogError("Could not start thread at (%08X)",
                 static_cast<unsigned int>(reinterpret_cast<uintptr_t>(proc) & 0xFFFFFFFFu));
        return false;
    }
    return true;
}

ThreadStarter* StartThread(SysThreadProc proc) {
    ThreadStarter* starter = new ThreadStarter;
    // The result is not passed on: the caller gets a starter either way, and a failed start shows
    // only in the log.
    starter->Start(proc);
    return starter;
}

ThreadStarter* StartNamedThread(SysThreadProc proc, void* parameter, const char* name) {
    ThreadStarter* starter = new ThreadStarter;
    starter->StartNamed(proc, parameter, name);
    return starter;
}

// Waits in 1 ms sleeps until the flag is free. The lock is not recursive: a thread that takes it
// twice without unlocking waits on itself.
bool SysGlobalLock() {
    while (g_globalLock.test_and_set(std::memory_order_acquire)) SysSleep(1);
    return true;
}

bool SysGlobalUnlock() {
    // Pairs with the acquire in SysGlobalLock, so the next holder sees what was written under the
    // lock.
    g_globalLock.clear(std::memory_order_release);
    return false;
}

bool SysMakeDir(const char* path) { return PlatformMakeDirs(path); }
bool SysRemoveDir(const char* path) { return PlatformRemoveDir(path); }
bool SysEraseFile(const char* path) { return PlatformRemoveFile(path); }
bool SysRenameFile(const char* oldPath, const char* newPath) { return PlatformRename(oldPath, newPath); }
bool SysMoveFile(const char* source, const char* target) { return PlatformMove(source, target); }
int SysRunCommand(const char* commandLine) { return PlatformRunCommand(commandLine); }

const char* SysCurrentDir() {
    std::string dir;
    PlatformGetCurrentDir(&dir);
    snprintf(g_currentDir, sizeof g_currentDir, "%s", dir.c_str());
    return g_currentDir;
}

bool SysSetCurrentDir(const char* path) { return PlatformSetCurrentDir(path); }

bool SysBreakpoint() {
    LogColor(1, 12, 14, "Breakpoint!\t");
    return true;
}

// The cast truncates toward zero, so the half must carry the sign of x: 2.5 gives 3 and -2.5 gives
// -3.
int RoundToInt(float x) { return x >= 0.0f ? static_cast<int>(x + 0.5f) : static_cast<int>(x - 0.5f); }

int RandomInt(int n) {
    if (n <= 0) return 0;
    std::lock_guard<std::mutex> lock(g_randomMutex);
    return rand() % n;
}

float RandomFraction(float x) {
    int r;
    {
        std::lock_guard<std::mutex> lock(g_randomMutex);
        r = rand();
    }
    // The remainder runs from 0 to 999999, so the factor before scaling by x goes from 0 to
    // 0.999999.
    return static_cast<float>(r % 1000000) / 1000000.0f * x;
}

float RandomFractionFine(float x) {
    int r;
    {
        std::lock_guard<std::mutex> lock(g_randomMutex);
        r = rand();
    }
    return static_cast<float>(static_cast<double>(r % 1215752192) / 1e11 * x);
}

bool LoadDynamicLibrary(const char* name) {
    if (!name) return false;
    const char* file = PlatformLibraryFileName(name);
    LogColor(1, 0, 7, "Dynamically loading %s ...\n", file);
    return PlatformLoadLibrary(name);
}

bool ReportUnimplemented(const char* routine) {
    LogError("%s %s", routine ? routine : "(null)", " is unimplemented!");
    return false;
}

bool ProbeDynamicLibrary(const char* name) {
    ReportUnimplemented("ProbeDynamicLibrary");
    return LoadDynamicLibrary(name);
}
