// The entry through which a Java front end starts the program: a Java
// Native Interface method of the class qdlj.Quandrel. It starts the
// application core in console mode on a thread of its own and returns to
// Java while that run goes on.
#include <jni.h>

#include "app/app_entry.h"
#include "core/log.h"
#include "core/sys_services.h"

extern "C" JNIEXPORT void JNICALL Java_qdlj_Quandrel_coreConsole(JNIEnv*, jobject) {
    LogColor(1, 15, 0, "JNI Call : Starting Quandrel.\n");
    LogResetColor();

    // The record belongs to the new thread, which releases it when the
    // application core returns.
    AppArgs* args = App_NewConsoleArgs();
    ThreadStarter starter;
    if (args != nullptr && !starter.StartNamed(&QDLApp_Thread_Entry, args, "QDLApp_Thread_Entry")) {
        App_ReleaseArgStrings(args);
        delete args;
    }

    SysSleep(2000);
    LogColor(1, 15, 0, "JNI Call : Returning back to Java.\n");
    LogResetColor();
}
