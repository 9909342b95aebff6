// Detached named threads. Threads are never joined; the name is given to the
// operating system (cut to what it allows) for debuggers and tools.
#pragma once

typedef void (*PlatformThreadProc)(void* parameter);

// Starts proc(parameter) on a new detached thread; false when it could not start.
bool PlatformStartThread(PlatformThreadProc proc, void* parameter, const char* name);
