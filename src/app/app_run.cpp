// The application run of the interactive modes and the console service.
#include "app/app_run.h"

#include <cstring>

#include "app/app_core.h"
#include "app/app_info.h"
#include "app/app_quickload.h"
#include "app/console_reader.h"
#include "app/script_runner.h"
#include "core/log.h"
#include "core/log_result.h"
#include "core/sys_services.h"
#include "core/zfile.h"
#include "core/zmem.h"
#include "editor/current_screen.h"
#include "editor/editor_hotkeys.h"
#include "host/gui.h"
#include "host/server_audio.h"
#include "host/server_gfx.h"
#include "host/server_ui.h"

namespace {

QDLConsole* g_console = nullptr;

bool SameMode(const char* mode, const char* tag) { return mode != nullptr && std::strcmp(mode, tag) == 0; }

// Runs the start-up script; a script that cannot be opened, and with
// endAfter (-soff) a line that failed or matched no command, make the
// process end with a failure code.
void RunStartupScript(const char* path, bool endAfter) {
    ZFile* file = new ZFile();
    if (!file->Open(path, true)) {
        App_SetExitFailure();
        delete file;
        return;
    }
    ScriptRunner* runner = new ScriptRunner();
    runner->SetFlag(RUNNER_QUANDREL_MODE, true);
    runner->RunStream(file);
    if (endAfter && (runner->FailedLines() > 0 || runner->UnknownLines() > 0)) App_SetExitFailure();
    delete runner;
    delete file;
}

}  // namespace

// ---- Console service --------------------------------------------------------

QDLConsole::QDLConsole() = default;

QDLConsole::~QDLConsole() {
    // The thread reads this object until it leaves its loop.
    Stop();
    for (int waited = 0; threadActive.load() && waited < 4 * periodMs + 1000; waited += 5) SysSleep(5);
}

bool QDLConsole::Start() {
    if (running.exchange(true)) return true;  // already running: no second thread
    threadActive.store(true);
    delete StartNamedThread(&QDLConsole_RunLoop, this, "QDLConsole_RunLoop");
    return true;
}

void QDLConsole::Stop() { running.store(false); }

void QDLConsole_RunLoop(void* object) {
    QDLConsole* console = static_cast<QDLConsole*>(object);
    if (!ZIsValidPointer(console)) return;
    // The run flag was set by Start, so a Stop that comes before this
    // thread begins is not lost.
    while (console->running.load()) SysSleep(console->periodMs);
    console->threadActive.store(false);
}

bool App_CreateConsoleService() {
    delete g_console;
    g_console = new QDLConsole();
    SetCurrentScreen(nullptr);
    return true;
}

bool App_StartConsoleService() {
    if (g_console == nullptr) return false;
    return g_console->Start();
}

bool App_StopConsoleService() {
    if (g_console == nullptr) return false;
    g_console->Stop();
    return true;
}

QDLConsole* App_ConsoleService() { return g_console; }

// ---- Application run ----------------------------------------------------------

bool RunApplication(AppArgs* args) {
    AppArgs defaults;
    if (args == nullptr) args = &defaults;
    const char* mode = args->mode != nullptr ? args->mode : "cnsl";

    App_InitInfo();
    CurrentScreen_InstallDungeonHooks();
    EditorHotkeys_InstallWheelPaging();
    App_CreateConsoleService();
    App_StartConsoleService();

    bool editorMode = SameMode(mode, "qdle") || SameMode(mode, "anm2");
    if (editorMode) {
        SetEditorScreen(nullptr);
        Screen* screen = Screen_Create();
        SetEditorScreen(screen);
        SetCurrentScreen(screen);
    }
    if (editorMode) ServerGFX_Init(kEditorWindowWidth, kEditorWindowHeight, 16, false);

    ServerAudio_Init();
    ServerUI_Init();
    ServerGFX_SetScreen(CurrentScreen());
    ServerUI_SetScreen(CurrentScreen());
    ServerGFX_Start();
    ServerAudio_Start();

    if (SameMode(mode, "anm2") && ZIsValidPointer(args->inputFile)) App_LoadAnimatorProject(args->inputFile);

    if (ZIsValidPointer(args->scriptFile)) RunStartupScript(args->scriptFile, args->skipUiLoop);

    if (!args->skipUiLoop && (ServerGFX_IsRunning() || SameMode(mode, "cnsl"))) {
        ConsoleReader_Install();
        ServerUI_Run();
    }

    LogResetColor();
    LogColor(1, 15, 0, "%s", App_Prompt());
    LogColor(1, 7, 0, "Cleaning up ... \n");
    App_StopConsoleService();
    ServerUI_Stop();
    ServerGFX_Stop();
    ServerAudio_Stop();
    return LogDoneOrFailed(true);
}
