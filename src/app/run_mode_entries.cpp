// Run-mode entries. The application run serves "cnsl", "qdle" and "anm2",
// the data extractor "dm1x" and "dm2x", the Eye of the Beholder / Lands of
// Lore extractor "eobx" and "lolx" and the engine "vrkg" as a pure server;
// the subsystems behind the other modes (and the engine window) are not part
// of this build yet: each of their entries says so and returns to the
// application core.
#include "app/run_mode_entries.h"

#include "app/app_core.h"
#include "app/app_info.h"
#include "app/app_run.h"
#include "app/dm2_extractor.h"
#include "core/log.h"
#include "engine/runtime/vrk_launch.h"
#include "formats/eob_extractor.h"

bool AppMode_RunApplication(AppArgs* args) { return RunApplication(args); }

bool AppMode_DataExtractor(AppArgs* args) {
    if (DM2Extractor_Run(args)) return true;
    App_SetExitFailure();
    return false;
}

bool AppMode_EobExtractor(AppArgs* args, int variant) {
    if (args == nullptr || args->inputDir == nullptr || args->inputDir[0] == '\0') {
        LogError("No game folder to extract: give it with -din.\n");
        App_SetExitFailure();
        return false;
    }
    const bool ok = EobExtractor_Run(args->inputDir, variant);
    if (!ok) App_SetExitFailure();
    return ok;
}

bool AppMode_Engine(AppArgs* args, bool mdlMode) {
    if (mdlMode) VRKController_SetMdlMode();
    const int argc = args != nullptr ? static_cast<int>(args->argc) : 0;
    // No window could open, or the dungeon cannot be read: the engine has
    // said so.
    const int result = VRKController_Main(argc, args != nullptr ? args->argv : nullptr);
    if (result == kVRKWindowNotAvailable || result == kVRKDungeonNotReadable) {
        App_SetExitFailure();
        return false;
    }
    return true;
}
