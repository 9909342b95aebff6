// What the runtime keeps for one engine besides its lighting, network and
// audio: the input's mouse position and intro flags, the camera vectors and
// message line, the launch's arguments, window options and registry, the
// run loops' lighter pass and statistics, the run parameters, the splash's
// switches and clock, the intro fade and the dungeons the engine reads. The
// engine owns it (its runtime component); the free functions of these
// parts act on the current engine's (VRK_Runtime()).
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/runtime/vrk_engine_service.h"
#include "engine/runtime/vrk_launch.h"
#include "engine/runtime/vrk_options.h"
#include "engine/runtime/vrk_run_loops.h"
#include "engine/runtime/vrk_splash.h"
#include "engine/world/vrk_engine.h"

class Dungeon;

class VRKRuntimeState : public VRKEngineComponent {
public:
    static constexpr int kKind = kVRKComponentRuntime;
    explicit VRKRuntimeState(VRKEngine& engine);
    ~VRKRuntimeState() override;


    // ---- input (vrk_input.h)
    // The mouse position in window pixels (origin top left), written by
    // every mouse and motion callback and read by the cursor drawer.
    std::atomic<int32_t> iMouseX{0};
    std::atomic<int32_t> iMouseY{0};
    // The intro flags that the intro screens' key callback reads and writes:
    // an intro screen waits for a key; a skip (the fade out) is under way;
    // the skip request the splash picks up; and the switch that forwards
    // intro keys to the game-screen key callback (off, and nothing sets it).
    std::atomic<uint8_t> bIntroWait{0};
    std::atomic<uint8_t> bIntroFading{0};
    std::atomic<uint8_t> bIntroSkipRequest{0};
    std::atomic<uint8_t> bIntroForwardKeys{0};

    // ---- camera and message line (vrk_camera.h)
    std::mutex xCameraMutex;
    VRKVector3 f3CameraEye = {0.0f, 0.0f, 0.0f};
    VRKVector3 f3CameraDirection = {0.0f, 0.0f, 0.0f};
    std::mutex xMessageMutex;
    char szStatusMessage[512] = {};

    // ---- launch (vrk_launch.h, vrk_launch_variants.h)
    struct LaunchArguments {
        int argc = 0;
        char** argv = nullptr;
    } xLaunch;
    VRKWindowOptions xWindow;
    std::atomic<uint8_t> bPureServerHold{0};  // the pure server's main thread waits
    std::atomic<uint8_t> bMdlMode{0};
    VRKEngineRegistry xRegistry;
    std::atomic<bool> bEobLaunch{false};

    // ---- run loops (vrk_run_loops.h)
    std::atomic<VRKLighterPass> xLighterPass{nullptr};
    // Statistics kept across seconds by the statistics thread.
    struct Stats {
        int maximum = 0;
        float average = 0.0f;
        bool printing = false;
        bool pureServerSeen = false;
    } xStats;
    VRKRunParameters xRunParameters;
    // The dungeons the engine and its maps read while it lives.
    std::vector<std::unique_ptr<Dungeon>> axDungeons;

    // ---- splash (vrk_splash.h, vrk_window_hooks.h)
    std::atomic<bool> bIntroSkip{true};
    VRKSystemSplashClock xSplashClock;
    std::atomic<float> fFadeLevel{0.5f};
};

// The engine's runtime state; VRK_Runtime() the current engine's.
VRKRuntimeState& VRK_RuntimeOf(VRKEngine& engine);
VRKRuntimeState& VRK_Runtime();
