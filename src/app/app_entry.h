// Start roads into the application core: the process's main function and
// the thread procedure of a Java-started run.
#pragma once

#include "app/app_args.h"
#include "core/app_version.h"

// The body of the process entry: builds the record from the command line,
// runs the application core, logs "Goodbye!". Returns 0.
int App_Main(int argc, char** argv);

// A record allocated with new for a run on its own thread: mode "cnsl",
// no command line, every other field at its default; null when the mode
// copy cannot be made. QDLApp_Thread_Entry owns and releases it.
AppArgs* App_NewConsoleArgs();

// Thread procedure: runs the application core with the AppArgs* parameter,
// then deletes the record.
void QDLApp_Thread_Entry(void* parameter);

// Prints ">> This is not a QDL Plugin"; true.
bool App_ReportNotPlugin();

// Fills the version record into destination; false for null.
bool App_CopyVersionInfo(AppVersionInfo* destination);
