// The application run: the body of the interactive run modes "cnsl"
// (console), "qdle" (map editor) and "anm2" (creature animator). It starts
// the background services in a fixed order, builds the editor Screen, runs
// the start-up script, hands this thread to the UI loop until the user
// quits, and stops the services again. It also owns the console service, a
// small idle thread.
//
// Services start in the order: console service, (window), audio init, UI
// init, graphics thread, audio thread; they stop in the order: console
// service, UI, graphics, audio.
#pragma once

#include <atomic>

#include "app/app_args.h"

// The console service: a thread that idles in periodMs steps while its run
// flag is set.
class QDLConsole {
public:
    QDLConsole();
    // Stops the thread and waits until it has left the object.
    virtual ~QDLConsole();
    QDLConsole(const QDLConsole&) = delete;
    QDLConsole& operator=(const QDLConsole&) = delete;

    // Starts the thread "QDLConsole_RunLoop" with this object. True.
    bool Start();
    // Clears the run flag; the thread ends within one period.
    void Stop();

    std::atomic<bool> running{false};
    int periodMs = 250;
    std::atomic<bool> threadActive{false};  // the thread is inside its loop
};

// Thread procedure of the console service.
void QDLConsole_RunLoop(void* object);

// Releases an existing console service, creates a new one and clears the
// current Screen. True.
bool App_CreateConsoleService();
// False when there is no console service.
bool App_StartConsoleService();
bool App_StopConsoleService();
QDLConsole* App_ConsoleService();

// The run sequence of "cnsl", "qdle" and "anm2". True.
bool RunApplication(AppArgs* args);
