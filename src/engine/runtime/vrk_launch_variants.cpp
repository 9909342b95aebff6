/*
 * Plays three intro screens in a fixed order, then builds an engine, makes it current and starts
 * its service, run loops and game screen, all on the calling thread. The scenes reach the window
 * through hooks that may be null, and share the intro flags of the current runtime state with the
 * key callback, which is why those flags are reset between scenes and before the engine is built.
 * Apart from that path stand the launch switch, a loader that hands CSV tables to the object
 * naming, and a way to run the window's main loop on a second thread.
 */
#include "engine/runtime/vrk_launch_variants.h"

#include <atomic>
#include <cstring>

#include "core/csv_table.h"
#include "core/log.h"
#include "core/sys_services.h"
#include "engine/runtime/vrk_audio_load.h"
#include "engine/runtime/vrk_engine_audio.h"
#include "engine/runtime/vrk_engine_service.h"
#include "engine/runtime/vrk_input.h"
#include "engine/runtime/vrk_launch.h"
#include "engine/runtime/vrk_options.h"
#include "engine/runtime/vrk_run_loops.h"
#include "engine/runtime/vrk_runtime_state.h"
#include "engine/runtime/vrk_splash.h"
#include "engine/runtime/vrk_window_hooks.h"
#include "engine/world/vrk_engine.h"
#include "engine/world/vrk_object.h"
#include "engine/world/vrk_std_names.h"
#include "platform/clock.h"

namespace {

constexpr const char* kEobCopyrightMusic = "vrkdata/eob/musics/copyright.wav";
constexpr const char* kEobIntroMusic = "vrkdata/eob/musics/intro.wav";
constexpr const char* kEobSpeech = "vrkdata/eob/sounds/intro_speech.wav";

void RunMainLoop(void*) {
    const VRKWindowHooks window = VRK_WindowHooks();
    if (window.mainLoop != nullptr) window.mainLoop();
}

// The three intro screens of the Eye of the Beholder scene.
void PlayEobScenes(VRKSplashClock* clock) {
    const VRKWindowHooks window = VRK_WindowHooks();
    LogPrint("Copyright splash sequence\n");
    if (window.setupSplashScreen != nullptr) window.setupSplashScreen();
    if (window.requestTextureLoad != nullptr) window.requestTextureLoad("vrkdata/eob/gfx/copyright.bmp", 2);
    VRKController_SetFadeLevel(0.001f);
    VRKController_StartLoadAudioFile(5, kEobIntroMusic);
    VRK_Runtime().bIntroWait = 1;
    clock->Restart();
    VRKSplashStage copyright;
    copyright.holdMark = kSplashCopyrightHold;
    copyright.musicSlot = 1;
    copyright.musicPath = kEobCopyrightMusic;
    VRK_RunSplashStage(copyright, clock);

    LogPrint("Introduction sequence\n");
    VRK_Runtime().bIntroFading = 0;
    VRK_Runtime().bIntroSkipRequest = 0;
    if (window.requestTextureLoad != nullptr) window.requestTextureLoad("vrkdata/EOB/gfx/intro/Moon.bmp", 23);
    AudioSystem_QueueSound(5, 0, 0, 150);
    VRKController_StartLoadAudioFile(4, kEobSpeech);
    AudioSystem_QueueSound(4, 1, 1500, 200);
    if (window.setupIntroScreen != nullptr) window.setupIntroScreen();
    if (window.requestTextureLoad != nullptr) window.requestTextureLoad("vrkdata/EOB/gfx/intro.bmp", 24);
    clock->Restart();
    VRKSplashStage intro;
    intro.holdMark = kSplashPictureHold;
    VRK_RunSplashStage(intro, clock);

    LogPrint("Toward Entrance\n");
    VRK_Runtime().bIntroFading = 0;
    VRK_Runtime().bIntroSkipRequest = 0;
    AudioSystem_QueueSound(5, 0, 0, 200);
    VRKController_StartLoadAudioFile(4999, "vrkdata/sounds/punch.wav");
    clock->Sleep(250);
    VRKController_StartLoadAudioFile(999, "vrkdata/Sounds/Door/Close.wav");
    if (window.setupEntranceScreen != nullptr) window.setupEntranceScreen();
    VRK_WaitForSplashSkip(clock);
}

}  // namespace

// The launch thread reads this once, right after starting the audio; setting it later does not
// change a launch under way.
bool VRK_EobLaunchSwitch() { return VRK_Runtime().bEobLaunch; }
void VRK_SetEobLaunchSwitch(bool on) { VRK_Runtime().bEobLaunch = on; }

void VRKController_LaunchEob(int argc, char** argv) {
    PlayEobScenes(VRK_SystemSplashClock());
    VRK_Runtime().bIntroWait = 0;
    VRK_Runtime().bIntroFading = 0;
    VRK_Runtime().bIntroSkipRequest = 0;
    auto* engine = new VRKEngine();
    // Must come before the calls below that work on the current engine's state through
    // VRK_Runtime.
    VRK_SetEngine(engine);
    VRK_InstallEngineHooks(engine);  // its LoadSounds below loads the engine sound table
    for (int i = 0; i < argc; ++i) {
        // A null argv or a null entry is passed over; unknown options are ignored and a repeated
        // one just sets its flag again.
        if (argv == nullptr || argv[i] == nullptr) continue;
        if (std::strcmp(argv[i], "-host") == 0) engine->bHost = 1;
        if (std::strcmp(argv[i], "-client") == 0) engine->bClient = 1;
        if (std::strcmp(argv[i], "-cpu") == 0) engine->bCpu = 1;
    }
    // The ini's keys are read; none of them changes the data set here.
    VRKIniSettings ini;
    VRK_ReadIniFile(kEobIniPath, &ini);
    const VRKWindowHooks window = VRK_WindowHooks();
    if (window.setTilesetBaseName != nullptr) window.setTilesetBaseName("sewer");
    VRKEngine_StartService(engine, 2, 4, 0, 0, ini.szDungeon);
    LogPrint("HOST/CLIENT : %d/%d\n", int(engine->bHost), int(engine->bClient));
    VRKEngine_RunStart(engine);
    LogColor(0, 10, 0, "3D Renderer started.\n");
    if (window.setupGameScreen != nullptr) window.setupGameScreen(engine);
    // Slot 999 was given the door's Close.wav before the entrance screen.
    AudioSystem_QueueSound(999, 0, 0, 200);
    engine->LoadSounds();
    AudioSystem_QueueSound(2, 31, 1000, 50);
}

void VRKController_LoadDsbNameTables() {
    struct Source {
        const char* path;
        int objectType;
    };
    static const Source kSources[4] = {{"qdl\\DSB_Weapons.csv", kVRKTypeWeapon},
                                       {"qdl\\DSB_Misc.csv", kVRKTypeMiscellaneous},
                                       {"qdl\\DSB_Potions.csv", kVRKTypePotion},
                                       {"qdl\\DSB_Clothes.csv", kVRKTypeClothing}};
    for (const Source& s : kSources) {
        // A table that fails to load is deleted here and null is set for its type; a loaded one
        // must outlive this call, because the naming is handed the pointer itself.
        auto* table = new CsvTable();
        if (!table->Load(s.path, true)) {
            delete table;
            VRK_SetStdNameTable(s.objectType, nullptr);
            continue;
        }
        VRK_SetStdNameTable(s.objectType, table);
    }
}

bool VRK_StartMainLoopThread() {
    if (VRK_WindowHooks().mainLoop == nullptr) return false;
    // The thread handle is dropped at once, so nothing here can wait for the loop to end.
    // RunMainLoop fetches the hooks again on its own thread and repeats the null test.
    delete StartNamedThread(&RunMainLoop, nullptr, "VRK_MainLoop");
    return true;
}
