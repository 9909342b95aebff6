// Process start-up and exit steps, the local date, the time of day and the
// operating-system version text.
#pragma once

#include <cstdint>

// Start-up, run once before the application run: timer period, start time,
// ZFile trace, exit handler, random seed, tracing off, console colour reset.
void SysInit();
// Registered by SysInit with the process exit: closes the ZFile trace,
// resets the console colour and gives the timer period back.
void SysExitHandler();

struct SysDate {
    int32_t day = 0;
    int32_t month = 0;  // 1-12
    int32_t year = 0;   // four digits
};

// Fills the record from the local date; returns it.
SysDate* SysGetDate(SysDate* date);
// The current time of day as "%02d:%02d.%02d,%03d" (hours of the epoch
// seconds mod 24); buffer holds at least 32 bytes; returns buffer.
char* FormatTimeOfDay(char* buffer);
// "<system> <major>.<minor>.<patch> <machine>" from uname, in a per-thread buffer.
const char* SysOsVersionText();
