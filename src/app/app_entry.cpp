// Process entry and the thread procedure of Java-started runs.
#include "app/app_entry.h"

#include "app/app_core.h"
#include "core/log.h"

// Drives the application core on two roads: App_Main keeps the record on the stack and hands back
// the exit code, while a thread run takes a heap record from App_NewConsoleArgs, which
// QDLApp_Thread_Entry deletes once the core returns.
int App_Main(int argc, char** argv) {
    AppArgs args;
    App_InitArgs(&args, argc > 0 ? static_cast<unsigned int>(argc) : 0, argv);
    RunApplicationCore(&args);
    LogPrint("%s\n", "Goodbye!");
    LogFlushAll();
    // Read after the run, because a failing start-up script sets it on the way.
    return App_ExitCode();
}

AppArgs* App_NewConsoleArgs() {
    AppArgs* args = new AppArgs();
    App_InitArgs(args, 0, nullptr);
    if (!App_SetArgString(&args->mode, "cnsl")) {
        delete args;
        return nullptr;
    }
    return args;
}

void QDLApp_Thread_Entry(void* parameter) {
    AppArgs* args = static_cast<AppArgs*>(parameter);
    if (args == nullptr) return;
    RunApplicationCore(args);
    App_ReleaseArgStrings(args);
    delete args;
}

bool App_ReportNotPlugin() {
    LogPrint(">> This is not a QDL Plugin\n");
    return true;
}

bool App_CopyVersionInfo(AppVersionInfo* destination) {
    if (destination == nullptr) return false;
    AppVersionInfo info;
    App_GetVersionInfo(&info);
    *destination = info;
    return true;
}
