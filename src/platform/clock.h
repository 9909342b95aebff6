// Time sources: a monotonic millisecond counter for ticks and stopwatches,
// the wall clock for dates and seeds, and sleeping.
#pragma once

#include <cstdint>

// Milliseconds of a monotonic clock with an arbitrary origin.
int64_t PlatformMonotonicMs();

// Wall clock: seconds since the epoch and the millisecond part (0-999).
void PlatformWallClock(int64_t* seconds, int* milliseconds);

// Sleeps at least the given number of milliseconds (0 or less yields).
void PlatformSleepMs(int milliseconds);
