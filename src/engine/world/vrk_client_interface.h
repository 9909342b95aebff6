// VRKClientInterface: each engine's place where the renderer, the window
// callbacks and the statistics find the engine and the party whose view
// they draw. Its run loop ticks (doing nothing) while started.
#pragma once
#include <atomic>
#include <cstdint>

class VRKEngine;
class VRKPlayer;

class VRKClientInterface {
public:
    virtual ~VRKClientInterface();
    // The client interface of the current engine (VRK_Engine).
    static VRKClientInterface* GetInstance();

    void SetEngine(VRKEngine* engine) { xEngine = engine; }
    VRKEngine* GetEngine() const { return xEngine; }
    void SetPlayer(VRKPlayer* player) { xPlayer = player; }
    VRKPlayer* GetPlayer() const { return xPlayer; }

    // Sets the running flag and starts "VRKClientInterface_RunLoop", which
    // sleeps the period and ticks while the flag is set.
    bool Start();
    bool Stop();
    bool Tick() { return true; }
    bool IsRunning() const { return bRunning != 0; }

    std::atomic<uint8_t> bRunning{0};
    int32_t iTickPeriod = 20;

private:
    friend class VRKEngine;  // each engine owns one
    VRKClientInterface() = default;
    std::atomic<VRKEngine*> xEngine{nullptr};
    std::atomic<VRKPlayer*> xPlayer{nullptr};
    [[maybe_unused]] uint8_t bFlagA = 0, bFlagB = 0;  // nothing sets or reads them
};
