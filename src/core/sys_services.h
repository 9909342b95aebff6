// System services: byte swaps, clock and stopwatch, sleeping, random
// numbers, threads with a log line, the process-wide busy lock, directory
// and file commands, the current directory and optional library probing.
#pragma once

#include <cstdint>

uint16_t Swap16(uint16_t* value);
uint32_t Swap32(uint32_t* value);
int BoolToInt(uint8_t flag);

// Start time of the clock: taken at load and again by the start-up.
void SysTakeStartTime();
// Wall-clock seconds and milliseconds of the start time.
void SysGetStartTime(int64_t* seconds, int* milliseconds);

// Seeds the generator behind RandomInt and the random fractions.
void SysSeedRandomValue(unsigned int seed);
void SysSeedRandom(int n);
void SysReseedRandom();

// Milliseconds since the start time.
int64_t SysClockMs();
void SysSleep(int milliseconds);
void SysSleepMeasured(int milliseconds);
// "%02d:%02d.%02d,%03d" (hours mod 24, minutes, seconds, milliseconds);
// buffer holds at least 32 bytes; returns buffer.
char* FormatClock(int64_t milliseconds, char* buffer);

void SysStopwatchStart();
int64_t SysStopwatchElapsed();
int64_t SysStopwatchLast();

typedef void (*SysThreadProc)(void* parameter);

// Starts threads; field-less. Threads are detached and never joined.
class ThreadStarter {
public:
    virtual ~ThreadStarter();
    // Logs "Starting new thread for function (%s) at (%08X)\n" and starts
    // proc(parameter); a thread that fails to start is logged as an error.
    bool StartNamed(SysThreadProc proc, void* parameter, const char* name);
    bool Start(SysThreadProc proc);
};

// Both return a starter allocated with new that the caller may delete at
// once (threads do not depend on it).
ThreadStarter* StartThread(SysThreadProc proc);
ThreadStarter* StartNamedThread(SysThreadProc proc, void* parameter, const char* name);

bool SysGlobalLock();
bool SysGlobalUnlock();

bool SysMakeDir(const char* path);
bool SysRemoveDir(const char* path);
bool SysEraseFile(const char* path);
bool SysRenameFile(const char* oldPath, const char* newPath);
bool SysMoveFile(const char* source, const char* target);
int SysRunCommand(const char* commandLine);
// The current directory in a buffer shared by every caller (at most 510 characters).
const char* SysCurrentDir();
// Changes the current directory; true when it changed.
bool SysSetCurrentDir(const char* path);
bool SysBreakpoint();

int RoundToInt(float x);
int RandomInt(int n);
float RandomFraction(float x);
float RandomFractionFine(float x);

// Logs "Dynamically loading %s ...\n" with the platform's file name and
// loads the library; true when it loaded.
bool LoadDynamicLibrary(const char* name);
// Logs the "is unimplemented!" error line first, then LoadDynamicLibrary.
bool ProbeDynamicLibrary(const char* name);
// Logs "%s %s" with the routine name and " is unimplemented!"; false.
bool ReportUnimplemented(const char* routine);
