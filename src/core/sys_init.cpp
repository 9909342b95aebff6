// Start-up and exit steps, date, time of day and OS version text.
#include "core/sys_init.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include <sys/utsname.h>

#include "core/log.h"
#include "core/sys_services.h"
#include "core/zfile.h"
#include "platform/clock.h"

namespace {

// The platform has no settable timer period; the request is kept only so
// that the exit handler gives back what start-up took.
std::atomic<int> g_timerPeriod{0};
std::atomic<bool> g_exitRegistered{false};

void ExitHook() { SysExitHandler(); }

}  // namespace

void SysInit() {
    g_timerPeriod.store(1);
    // Must come before the seeding below, which reads this start time back.
    SysTakeStartTime();
    ZFileTraceOpen();
    // exchange returns the old value, so a repeated SysInit does not register the hook a second
    // time.
    if (!g_exitRegistered.exchange(true)) atexit(ExitHook);
    int64_t seconds = 0;
    int ms = 0;
    SysGetStartTime(&seconds, &ms);
    // The product is formed in unsigned 64-bit arithmetic, where overflow is defined, and cut to
    // its low bits.
    SysSeedRandomValue(static_cast<unsigned int>(static_cast<uint64_t>(seconds) * static_cast<uint64_t>(ms)));
    LogSetTrace(false);
    LogResetColor();
}

void SysExitHandler() {
    ZFileTraceClose();
    LogResetColor();
    g_timerPeriod.store(0);
}

SysDate* SysGetDate(SysDate* date) {
    if (!date) return nullptr;
    time_t now = time(nullptr);
    struct tm local;
    // On failure the record keeps what it held before the call.
    if (!localtime_r(&now, &local)) return date;
    date->day = local.tm_mday;
    date->month = local.tm_mon + 1;
    date->year = local.tm_year + 1900;
    return date;
}

char* FormatTimeOfDay(char* buffer) {
    if (!buffer) return nullptr;
    int64_t seconds = 0;
    int ms = 0;
    PlatformWallClock(&seconds, &ms);
    // The remainder is the time since midnight UTC: 90061 s and 5 ms become 3661005 ms, printed as
    // "01:01.01,005".
    return FormatClock((seconds % 86400) * 1000 + ms, buffer);
}

const char* SysOsVersionText() {
    thread_local char text[256];
    struct utsname info;
    if (uname(&info) != 0) {
        snprintf(text, sizeof text, "%s %d.%d.%d %s", "Linux", 0, 0, 0, "");
        return text;
    }
    int major = 0, minor = 0, patch = 0;
    // Numbers that do not parse stay 0: a release of "1.2-x" fills major and minor only.
    sscanf(info.release, "%d.%d.%d", &major, &minor, &patch);
    snprintf(text, sizeof text, "%s %d.%d.%d %s", info.sysname, major, minor, patch, info.machine);
    return text;
}
