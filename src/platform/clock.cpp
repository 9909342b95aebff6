/*
 * Reads the system's monotonic and real-time clocks, cutting nanoseconds down to whole
 * milliseconds, and sleeps with nanosleep.
 */
#include "platform/clock.h"

#include <sched.h>
#include <cerrno>
#include <ctime>

int64_t PlatformMonotonicMs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

void PlatformWallClock(int64_t* seconds, int* milliseconds) {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    if (seconds) *seconds = ts.tv_sec;
    if (milliseconds) *milliseconds = static_cast<int>(ts.tv_nsec / 1000000);
}

void PlatformSleepMs(int milliseconds) {
    if (milliseconds <= 0) {
        sched_yield();
        return;
    }
    // nanosleep wants under 1000000000 in the nanosecond field, hence the split: 1500 gives 1 s
    // and 500000000 ns.
    timespec req{milliseconds / 1000, static_cast<long>(milliseconds % 1000) * 1000000L};
    // Receives the unslept time when a signal interrupts.
    timespec rem{};
    while (nanosleep(&req, &rem) != 0 && errno == EINTR) req = rem;
}
