// Start sequence and run-mode dispatch.
#include "app/app_core.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#include "app/app_info.h"
#include "app/run_mode_entries.h"
#include "core/log.h"
#include "core/sys_init.h"
#include "core/sys_services.h"
#include "core/zmem.h"
#include "editor/current_screen.h"
#include "editor/editor_view.h"
#include "engine/render/vrk_graphics_set.h"
#include "engine/render/vrk_window.h"
#include "engine/runtime/vrk_map_lighting.h"
#include "engine/runtime/vrk_window_hooks.h"
#include "engine/world/vrk_engine.h"
#include "engine/world/vrk_objects.h"
#include "engine/world/vrk_movement.h"
#include "formats/dungeon_readers.h"
#include "host/server_ui.h"
#include "mapview/dungeon_map_view.h"
#include "formats/eob_dungeon.h"

namespace {

void PrintHeader(const AppVersionInfo& info) {
    LogColor(1, 14, 0, "Application Core %d (%s) Kernel %d.%02d.%s\n", info.coreNumber, info.releaseName,
             info.kernelMajor, info.kernelMinor, info.buildTag);
    LogColor(1, 14, 0, "Build %d.%02d.%04d - %s\n", info.kernelMajor, info.kernelMinor, info.buildNumber,
             info.buildDate);
    LogColor(1, 11, 0, "Operating System : ");
    LogColor(1, 10, 0, "%s\n", SysOsVersionText());
    LogResetColor();
}

void PrintLibraries() {
    LogColor(1, 15, 0, "\nLibraries check:\n");
    for (int i = 0; i < APP_LIB_COUNT; ++i) {
        LogColor(1, 11, 0, "%s\t", App_LibraryName(i));
        LogColor(1, App_HasLibrary(i) ? 10 : 12, 0, "%s\n", App_LibraryVersionText(i));
    }
    LogResetColor();
}

// Prints the first rows features, capped at APP_FEATURE_COUNT. It reads the current levels, so
// App_SetDefaultFeatureLevels has to run before it.
void PrintFeatures(int rows) {
    static const int kLevelColour[4] = {12, 9, 14, 10};
    LogColor(1, 15, 0, "\nFeatures check:\n");
    for (int i = 0; i < rows && i < APP_FEATURE_COUNT; ++i) {
        // Pads or cuts the name to 32 characters, so the level column lines up.
        LogColor(1, 11, 0, "%-32.32s\t", App_FeatureName(i));
        int level = App_GetFeatureLevel(i);
        // The table has four entries; a level outside 0 to 3 takes colour 12, the same as level 0,
        // instead of indexing past it.
        int colour = level >= 0 && level <= 3 ? kLevelColour[level] : 12;
        LogColor(1, colour, 0, "%s\n", App_SupportLevelName(level));
    }
    LogResetColor();
}

bool RunDataExtractor(AppArgs* args) { return AppMode_DataExtractor(args); }

bool RunEobExtractor(AppArgs* args) {
    LogPrint("%sRunning EOB Extractor ...\n", App_Prompt());
    return AppMode_EobExtractor(args, 0);
}

bool RunEobLolExtractor(AppArgs* args) {
    LogPrint("%sRunning EOB+LOL Extractor ...\n", App_Prompt());
    return AppMode_EobExtractor(args, 2);
}

bool RunEngine(AppArgs* args) { return AppMode_Engine(args, false); }

bool RunMdlEngine(AppArgs* args) { return AppMode_Engine(args, true); }

// One row of the run-mode table: the mode tag, the feature that gates it
// (-1: none), the refusal text and the entry that runs it. A mode is one row.
struct ModeRow {
    const char* mode;
    int gate;
    // May be null only where gate is -1, since Dispatch prints it just for gated rows.
    const char* refusal;
    bool (*entry)(AppArgs* args);
};

// Tags must be unique, because Dispatch does not stop at the first match and would run each
// matching row. The rows that share App_StartSession differ for it only by args->mode.
const ModeRow kModes[] = {
    {"dm1x", -1, nullptr, &RunDataExtractor},
    {"dm2x", -1, nullptr, &RunDataExtractor},
    {"eobx", -1, nullptr, &RunEobExtractor},
    {"lolx", -1, nullptr, &RunEobLolExtractor},
    {"qdle", APP_FEATURE_MAP_EDITOR, "Quandrel is unable to start QDL Editor.\n", &App_StartSession},
    {"anm2", APP_FEATURE_MAP_EDITOR, "Quandrel is unable to start DM2 Animator.\n", &App_StartSession},
    {"vrkg", APP_FEATURE_GAME_ENGINE, "Quandrel is unable to start Vekran.\n", &RunEngine},
    {"mrdl", APP_FEATURE_MDL_MODE, "Quandrel is unable to start Morvath Duel.\n", &RunMdlEngine},
    {"cnsl", APP_FEATURE_CONSOLE, "Quandrel is unable to start Console.\n", &App_StartSession},
};

// Returns whether the tag exists, not whether the mode ran: "qdle" with its feature disabled logs
// the refusal, sets the exit code to 1 and still returns true, so the caller does not also report
// an unknown mode.
bool Dispatch(AppArgs* args) {
    bool matched = false;
    for (const ModeRow& row : kModes) {
        if (std::strcmp(args->mode, row.mode) != 0) continue;
        matched = true;
        // The gate is tested first because -1 is not a feature index.
        if (row.gate >= 0 && App_GetFeatureLevel(row.gate) <= APP_LEVEL_DISABLED) {
            LogColor(1, 14, 4, "%s", row.refusal);
            App_SetExitFailure();
            continue;
        }
        row.entry(args);
    }
    return matched;
}

// Moves only from 0 to 1: App_SetExitFailure is its one writer, so a recorded failure stays for
// the rest of the process. Being atomic, it can be set and read from different threads.
std::atomic<int> g_exitCode{0};

}  // namespace

void App_SetExitFailure() { g_exitCode.store(1); }

int App_ExitCode() { return g_exitCode.load(); }

// Gives how many rows of the feature list a kernel minor number shows: 94 gives 16, 97 and above
// give 19, and anything below 91 gives 5.
int App_FeatureRowCount(int kernelMinor) {
    if (kernelMinor >= 97) return 19;
    switch (kernelMinor) {
        case 96:
            return 18;
        case 95:
            return 17;
        case 94:
            return 16;
        case 93:
            return 13;
        case 92:
            return 9;
        case 91:
            return 7;
        default:
            return 5;
    }
}

// SysInit comes before the application runs. The result is true whatever happens in the run, so it
// says nothing about success.
bool App_StartSession(AppArgs* args) {
    SysInit();
    AppMode_RunApplication(args);
    return true;
}

namespace {
// The tile position of the party in slot 0 of the engine attached to the UI
// service; false while there is none.
bool App_MapViewParty(float* x, float* y) {
    VRKEngine* engine = ServerUI_GetEngine();
    if (engine == nullptr) return false;
    // Held until return, so the party lookup and the position read see one state of the world. The
    // mutex is recursive, so a thread that already holds it can call this too.
    std::lock_guard<std::recursive_mutex> hold(engine->WorldMutex());
    VRKPlayer* party = engine->GetPlayer(0);
    if (party == nullptr) return false;
    // x and y are written only on success; on the false paths the caller's values stay untouched.
    const VRKVector3 at = party->GetPosition();
    *x = at.x;
    *y = at.y;
    return true;
}
}  // namespace

void App_InstallMapViewHooks() {
    // The map view tints the engine's highlighted tiles and the party of the
    // engine attached to the UI service.
    MapView_SetEngineHooks(&VRK_TileHighlight, &App_MapViewParty);
}

// Installs the hooks, settles the options and the version to run as, prints the checks, then
// dispatches the mode. It returns true on every path; a refused, unknown or unusable mode shows up
// in App_ExitCode instead.
bool RunApplicationCore(AppArgs* args) {
    // Comes before the command line is parsed, so that a -log option can switch file logging on
    // afterwards.
    LogToFile(false);
    App_InitInfo();
    Formats_RegisterDungeonReaders();
    // The engine launch opens its window through the renderer (unless a
    // caller has given it other window hooks already).
    if (VRK_WindowHooks().openWindow == nullptr) VRKRender_InstallWindowHooks();
    // Its first game idle loads the graphics set.
    VRKRender_InstallGraphicsSet();
    // Pit falls and teleports of the engine's party publish the new map to
    // the current screen's elements.
    VRKMovementHooks movement = VRK_GetMovementHooks();
    movement.setScreenMap = [](int map) { CurrentScreen_SetVariable("MAP", map, true); };
    // The current hooks were fetched first and only setScreenMap was replaced, so hooks installed
    // earlier survive.
    VRK_SetMovementHooks(movement);
    App_InstallMapViewHooks();
    // The editor names creatures from the importer's table.
    EditorView_SetImportedCreatureNames(&EobImportedCreatureName);

    AppVersionInfo info;
    App_GetVersionInfo(&info);
    int runMajor = info.kernelMajor;
    int runMinor = info.kernelMinor;

    AppArgs fallback;
    // With no record from the caller, the local one has no argv, so parsing changes nothing and
    // the mode falls to "cnsl".
    if (args == nullptr) args = &fallback;

    // A caller that has already set a mode skips the command line altogether and runs as the full
    // kernel version.
    if (args->mode == nullptr) {
        // Preset to the kernel's own version, so a missing -v leaves the minimums below unchanged.
        args->versionMajor = info.kernelMajor;
        args->versionMinor = info.kernelMinor;
        App_ParseCommandLine(args);
        // -v can lower the version but not raise it: on a 0.97 kernel, "-v 0.94" runs as 0.94 and
        // "-v 0.99" as 0.97.
        runMajor = std::min(info.kernelMajor, args->versionMajor);
        runMinor = std::min(info.kernelMinor, args->versionMinor);
    }
    if (args->debug) App_SetDebug();

    PrintHeader(info);
    // Must precede PrintFeatures and Dispatch, which both read the levels. These follow the
    // version being run, while the number of rows printed follows the kernel's minor number.
    App_SetDefaultFeatureLevels(runMajor, runMinor);
    PrintLibraries();
    PrintFeatures(App_FeatureRowCount(info.kernelMinor));

    LogPrint("\nRunning QDL as version ");
    LogColor(1, 15, 0, "%d.%d.%s.\n", runMajor, runMinor, info.buildTag);
    LogResetColor();

    if (args->mode == nullptr) App_SetArgString(&args->mode, "cnsl");

    // Mode is still null here if the "cnsl" copy could not be made. Dispatch passes it straight to
    // strcmp, so it has to be checked first.
    if (args->mode == nullptr || !ZIsValidPointer(args->mode)) {
        LogColor(1, 14, 4, "%sWrong parameters. Can't run the application.\n", App_Prompt());
        App_SetExitFailure();
    } else if (!Dispatch(args)) {
        LogPrint("The demanded mode is not existing.\n");
        App_SetExitFailure();
    }

    LogResetColor();
    // Comes after Dispatch because the mode entries receive this record. The caller's string
    // fields are null once this returns.
    App_ReleaseArgStrings(args);
    return true;
}
