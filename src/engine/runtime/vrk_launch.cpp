#include "engine/runtime/vrk_launch.h"

#include <atomic>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>

#include "core/csv_table.h"
#include "core/log.h"
#include "core/sys_services.h"
#include "engine/runtime/network_messages.h"
#include "engine/runtime/network_transport.h"
#include "engine/runtime/vrk_audio_load.h"
#include "engine/runtime/vrk_camera.h"
#include "engine/runtime/vrk_engine_audio.h"
#include "engine/runtime/vrk_engine_service.h"
#include "engine/runtime/vrk_input.h"
#include "engine/runtime/vrk_launch_variants.h"
#include "engine/runtime/vrk_map_lighting.h"
#include "engine/runtime/vrk_options.h"
#include "engine/runtime/vrk_run_loops.h"
#include "engine/runtime/vrk_runtime_state.h"
#include "engine/runtime/vrk_splash.h"
#include "engine/runtime/vrk_window_hooks.h"
#include "engine/world/definition_files.h"
#include "engine/world/resource_registry.h"
#include "engine/world/vrk_audio_seam.h"
#include "engine/world/vrk_client_interface.h"
#include "engine/world/vrk_engine.h"
#include "engine/world/vrk_objects.h"
#include "engine/world/vrk_rand.h"
#include "engine/world/vrk_view_switches.h"
#include "host/server_ui.h"
#include "host/x_display.h"
#include "platform/clock.h"

namespace {

using LaunchArguments = VRKRuntimeState::LaunchArguments;
constexpr int kFirstAttackSoundSlot = 3249;
constexpr int kCreatureRows = 32;

void SleepForever() {
    for (;;) PlatformSleepMs(1000);
}

// The splash and the entrance with the intro skipped: the splash screen at
// a near-black fade, the second intro music loading, then the entrance.
void PlaySplash() {
    if (!VRK_IntroSkipSwitch()) {
        VRKController_PlayTimedSplash(VRK_SystemSplashClock());
        return;
    }
    const VRKWindowHooks window = VRK_WindowHooks();
    if (window.setupSplashScreen != nullptr) window.setupSplashScreen();
    VRKController_SetFadeLevel(0.001f);
    SysReseedRandom();
    (void)RandomInt(1000);
    SysStopwatchStart();
    VRK_Runtime().bIntroFading = 0;
    VRK_Runtime().bIntroSkipRequest = 0;
    VRKController_StartLoadAudioFile(2, "vrkdata/master/musics/intro2.wav");
    VRK_Runtime().bIntroWait = 1;
    SysStopwatchStart();
    AudioSystem_StopAll();
    VRK_Runtime().bIntroWait = 1;
    VRK_Runtime().bIntroFading = 0;
    VRK_Runtime().bIntroSkipRequest = 0;
    if (window.setupEntranceScreen != nullptr) window.setupEntranceScreen();
}

void LaunchEngine(const LaunchArguments& a) {
    // 1-2. Engine and registry. Built while no engine is current, the engine
    // takes over what the launch kept so far (its arguments, the window
    // options, the intro flags).
    char iniPath[kVRKIniPathSize] = "vrkg.ini";
    VRK_Runtime().bIntroWait = 0;
    VRK_Runtime().bIntroFading = 0;
    VRK_Runtime().bIntroSkipRequest = 0;
    auto* engine = new VRKEngine();
    VRK_SetEngine(engine);
    VRKRuntimeState& runtime = VRK_RuntimeOf(*engine);
    runtime.xRegistry.SetEngine(engine, 0);
    // The engine's sound loading and key entry are the runtime's; the UI
    // service's letter keys reach that key entry.
    VRK_InstallEngineHooks(engine);
    ServerUI_SetEngine(engine);
    ServerUI_SetKeyForwarder([](VRKEngine* e, int letter, int x, int y) { e->ForwardKey(letter, x, y); });
    // 3-4. Engine options and the ini file.
    VRK_ReadEngineOptions(engine, a.argc, a.argv, iniPath);
    VRKIniSettings ini;
    VRK_ReadIniFile(iniPath, &ini);
    const int dataSet = ini.iDataSet;
    // 5. The launch's start replaces the ini's.
    const bool bloodwych = dataSet == kVRKDataSetBloodwych;
    const int startX = 2, startY = bloodwych ? 28 : 4, startMap = bloodwych ? 3 : 0;
    // The world's steps reach the camera and the message line.
    VRK_InstallMovementHooks();
    // 6-7. Definition files, the service.
    LoadDefinitionFiles(engine->Definitions(), dataSet);
    if (!VRKEngine_StartService(engine, startX, startY, startMap, dataSet, ini.szDungeon)) {
        // Read before the window opened, unreadable now: nothing runs.
        LogColor(1, 14, 4, "Quandrel is unable to start Vekran.\n");
        VRK_LeaveProcess(1);
    }
    AudioSystem_SetListener(engine->GetPlayer(0));  // positional sounds are heard from the local party
    // 8. The client interface.
    VRKClientInterface* client = VRKClientInterface::GetInstance();
    if (client != nullptr) {
        client->SetEngine(engine);
        client->SetPlayer(engine->GetPlayer(0));
    }
    // The network messages act on this engine, the current one, and go out
    // through its queue; "[ZS" and "[ZX" start and stop its run loops.
    // Nothing opens a socket.
    Network_InstallOutgoingQueue();
    Network_SetRunHooks(&VRKEngine_RunStart, &VRKEngine_RunStop);
    Network_SetKeyHandler(&VRK_UI_OnKey);  // a received key acts like a key of the game screen
    // 9-11. Run.
    LogPrint("SERVER/HOST/CLIENT : %d/%d/%d\n", int(engine->bPureServer), int(engine->bHost), int(engine->bClient));
    VRKEngine_SetLighterPass(&VRK_LighterThreadPass);
    VRKEngine_RunStart(engine);
    if (engine->bPureServer) runtime.bPureServerHold = 1;
    // 12. Sound tables of spells and creatures. The run loops read the
    // tables already: they are written under the world mutex.
    {
        std::lock_guard<std::recursive_mutex> hold(engine->WorldMutex());
        engine->Definitions().LoadSpellSounds();
        engine->Definitions().LoadCreatureSounds();
    }
    LogResetColor();
    // 13-14. The game screen; the in-game music.
    if (!engine->bPureServer) {
        const VRKWindowHooks window = VRK_WindowHooks();
        if (window.setupGameScreen != nullptr) window.setupGameScreen(engine);
    }
    PlatformSleepMs(3000);
    AudioSystem_PlayMusic(2, 0, 100);
    // 15. The engine sound table (window only), then the creature tables.
    if (!engine->bPureServer) engine->LoadSounds();
    std::lock_guard<std::recursive_mutex> hold(engine->WorldMutex());
    VRKEngine_LoadCreatureTables();
}

// The dungeon the launch will start with, read once from the options and
// the ini file as the launch reads them.
bool LaunchDungeonReadable(int argc, char** argv) {
    char iniPath[kVRKIniPathSize] = "vrkg.ini";
    VRK_ReadIniPathOption(argc, argv, iniPath);
    VRKIniSettings ini;
    VRK_ReadIniFile(iniPath, &ini);
    return VRK_CanReadDataSetDungeon(ini.iDataSet, ini.szDungeon);
}

void LaunchThread(void* p) {
    const LaunchArguments* a = static_cast<const LaunchArguments*>(p);
    // The engine audio; with "-noaudio" it runs with the service disabled.
    AudioSystem_Init(VRK_Runtime().xWindow.bAudioEnabled != 0);
    VRK_Runtime().bIntroWait = 0;
    if (VRK_EobLaunchSwitch()) {
        VRKController_LaunchEob(a->argc, a->argv);
        SleepForever();
    }
    int64_t seconds = 0;
    int ms = 0;
    PlatformWallClock(&seconds, &ms);
    VRK_SeedRand(uint64_t(seconds) * 1000u + uint64_t(ms));
    SysReseedRandom();
    AudioSystem_StopAll();
    if (!VRK_Runtime().xWindow.bPureServer) PlaySplash();
    LaunchEngine(*a);
    SleepForever();
}

}  // namespace

bool VRKEngineRegistry::SetEngine(VRKEngine* engine, int slot) {
    if (slot < 0 || slot > 3) return false;
    axEngines[slot] = engine;
    return true;
}

VRKEngine* VRK_GetEngine() { return VRK_CurrentEngine(); }
void VRK_SetEngine(VRKEngine* engine) { VRK_SetCurrentEngine(engine); }

void VRKController_SetMdlMode() { VRK_Runtime().bMdlMode = 1; }

int VRKController_Main(int argc, char** argv) {
    // What the launch keeps goes to the current engine, else the standby
    // (which the launch's engine takes over when it is built).
    VRKRuntimeState& runtime = VRK_Runtime();
    runtime.xWindow = VRK_ReadWindowOptions(argc, argv);
    LogToFile(true);
    const bool pureServer = runtime.xWindow.bPureServer != 0;
    const VRKWindowHooks window = VRK_WindowHooks();
    // The dungeon is read before the window opens: leaving the window's
    // loop ends the process, so a dungeon that cannot be read is refused
    // while the caller can still go on. Without a display no window can
    // open whatever the dungeon: that refusal comes first.
    if ((pureServer || XDisplay_Reachable()) && !LaunchDungeonReadable(argc, argv)) return kVRKDungeonNotReadable;
    if (!pureServer) {
        // The window and the frame-counter thread, on this thread, which
        // becomes the window's.
        if (window.openWindow == nullptr || window.mainLoop == nullptr ||
            !window.openWindow(runtime.xWindow.bFullScreen != 0)) {
            LogColor(1, 14, 4, "Quandrel is unable to start Vekran.\n");
            LogResetColor();
            return kVRKWindowNotAvailable;
        }
    } else {
        runtime.bPureServerHold = 1;
    }
    runtime.xLaunch.argc = argc;
    runtime.xLaunch.argv = argv;
    delete StartNamedThread(&LaunchThread, &runtime.xLaunch, "VRKController_Launch");
    if (pureServer) {
        while (runtime.bPureServerHold) PlatformSleepMs(1000);
    } else {
        window.mainLoop();
    }
    LogColor(0, 10, 0, "Ending VRK.\n");
    // The engine's threads still run: the process leaves as the other
    // engine ends do.
    if (!pureServer) VRK_LeaveProcess(0);
    return 0;
}

void VRKEngine_LoadCreatureTables() {
    LogColor(0, 14, 0, "Loading creatures TABLE INFOS ...\n");
    {
        CsvTable table;
        if (table.Load("vrkdata/master/creatures.csv", true)) {
            LogRepeats badIds;
            for (int row = 1; row < table.RowCount(); ++row) {
                int id = -1, hpBase = 0, hpRandom = 0, speed = 0;
                table.CellInt(row, "DM_ID", &id);
                table.CellInt(row, "HP_BASE", &hpBase);
                table.CellInt(row, "HP_RAND", &hpRandom);
                table.CellInt(row, "MOVE_SPEED", &speed);
                const char* package = table.Cell(row, "PACKAGE");
                const char* cls = table.Cell(row, "CLASS");
                int set = -1;
                if (package != nullptr && std::strcmp(package, "Master") == 0) set = 0;
                if (package != nullptr && std::strcmp(package, "Skullkeep") == 0) set = 1;
                if (set < 0) continue;
                VRKCreatureDef* def = GetCreatureDef(id, set);
                if (def == nullptr) {
                    if (badIds.Take())
                        LogWarning("creatures.csv row %d: creature id %d is outside 0..%d; the row is skipped.", row,
                                   id, kVRKCreatureRows - 1);
                    continue;
                }
                def->iHitPointsBase = hpBase;
                def->iHitPointsRandom = hpRandom;
                def->iHitPointsThird = 0;
                std::snprintf(def->szClass, sizeof def->szClass, "%s", cls != nullptr ? cls : "");
            }
        }
    }
    LogColor(0, 14, 0, "Loading creatures SPECIFIC INFO ...\n");
    int slot = kFirstAttackSoundSlot;
    for (int n = 0; n < kCreatureRows; ++n) {
        VRKCreatureDef* def = GetCreatureDef(n, 0);
        if (def == nullptr || def->szSetName == nullptr || def->szName == nullptr || def->szFolder == nullptr) continue;
        const std::string dir = std::string("vrkdata/") + def->szSetName + "/" + def->szFolder;
        CsvTable table;
        if (!table.Load((dir + "/" + def->szName + ".csv").c_str(), false)) continue;
        std::string sound = table.FindByFirstColumn("snd_attack", 1);
        if (sound.empty()) continue;  // no attack sound named: the one of the sound table stays
        if (sound[0] == '/') sound.erase(0, 1);
        VRK_GetAudioBackend()->LoadSound(slot, (dir + "/" + sound + ".wav").c_str());
        def->iAttackSound = slot++;
    }
    // The dungeon's creatures were built before these rows arrived.
    VRK_RetakeCreatureRows(VRK_GetEngine());
}
