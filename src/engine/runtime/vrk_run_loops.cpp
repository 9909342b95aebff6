/*
 * Drives a running engine from separate threads: one ticks it, one advances the parties, one runs
 * the installed lighting pass and one gathers statistics every second. The first three sleep for
 * iTickPeriod, then work, and end once bRunning is 0. The party and lighting work holds the world
 * mutex, so those two never change the world at the same time. When the party in slot 0 is all
 * dead, the party thread ends the whole process.
 */
#include "engine/runtime/vrk_run_loops.h"

#include <unistd.h>

#include <atomic>
#include <cmath>
#include <mutex>

#include "core/log.h"
#include "core/sys_services.h"
#include "core/zmem.h"
#include "engine/runtime/vrk_engine_service.h"
#include "engine/runtime/vrk_runtime_state.h"
#include "engine/world/vrk_engine.h"
#include "engine/world/vrk_movement.h"
#include "engine/world/vrk_objects.h"
#include "engine/world/vrk_usable.h"
#include "platform/clock.h"

namespace {

constexpr float kFloorHeight = 0.7f;

void TickLoop(void* p) {
    auto* e = static_cast<VRKEngine*>(p);
    if (!Usable(e)) return;
    while (e->bRunning) {
        PlatformSleepMs(e->iTickPeriod);
        if (!e->bPaused) e->Tick();
    }
}

// PlayersPass has released the mutex by the time it returns true, so the party is fetched and
// checked again under a new lock. The inner block ends that lock before the four-second wait;
// otherwise the lighting loop would stall until the exit.
void PlayersLoop(void* p) {
    auto* e = static_cast<VRKEngine*>(p);
    if (!Usable(e)) return;
    while (e->bRunning) {
        PlatformSleepMs(e->iTickPeriod);
        if (VRKEngine_PlayersPass(e)) {
            {
                std::lock_guard<std::recursive_mutex> hold(e->WorldMutex());
                if (VRKPlayer* party = e->GetPlayer(0); Usable(party)) party->PlayScreams();
            }
            PlatformSleepMs(4000);
            VRK_LeaveProcess(1);
        }
    }
}

// The pass is loaded anew each round, so it may be installed after the thread has started; until
// then the loop just sleeps. The mutex is recursive because the pass may lock it again on this
// thread.
void LighterLoop(void* p) {
    auto* e = static_cast<VRKEngine*>(p);
    if (!Usable(e)) return;
    while (e->bRunning) {
        PlatformSleepMs(e->iTickPeriod);
        if (VRKLighterPass pass = VRK_RuntimeOf(*e).xLighterPass.load()) {
            std::lock_guard<std::recursive_mutex> hold(e->WorldMutex());
            pass(e);
        }
    }
}

void StatsLoop(void* p) {
    auto* e = static_cast<VRKEngine*>(p);
    if (!Usable(e)) return;
    for (;;) {
        VRKEngine_StatsSecond(e);
        PlatformSleepMs(1000);
    }
}

// Events per tick, truncated: 50 events at an average of 20 give 2. An average of 0 gives 0
// instead of a division by zero.
int PerAverage(int count, float average) { return average > 0.0f ? int(float(count) / average) : 0; }

}  // namespace

bool VRKEngine_RunStart(VRKEngine* engine) {
    if (!Usable(engine)) return false;
    // Set before the threads start, or a loop could read 0 and end at once.
    engine->bRunning = 1;
    delete StartNamedThread(&TickLoop, engine, "VRKEngine_RunLoop");
    delete StartNamedThread(&PlayersLoop, engine, "VRKMixedClient_RunLoop");
    delete StartNamedThread(&LighterLoop, engine, "VRKMapsLighter_RunLoop");
    return true;
}

// Only asks the loops to end and does not wait: each finishes its current sleep and pass first, so
// the engine must still exist after this returns.
bool VRKEngine_RunStop(VRKEngine* engine) {
    if (!Usable(engine)) return false;
    engine->bRunning = 0;
    return true;
}

// Every party is stepped before turns and vertical motion are applied. A dead party in slot 0
// doesn't cut the pass short; the result is reported at the end.
bool VRKEngine_PlayersPass(VRKEngine* engine) {
    if (!Usable(engine)) return false;
    std::lock_guard<std::recursive_mutex> hold(engine->WorldMutex());
    bool quit = false;
    for (int slot = 0; slot < kVRKPlayerSlots; ++slot) {
        VRKPlayer* party = engine->GetPlayer(slot);
        if (!Usable(party)) continue;
        party->iPlayerSlot = slot;
        party->UpdateCycle(false);
        engine->UpdatePlayerStep(party);
        if (slot == 0 && party->bAllDead) quit = true;
    }
    VRKEngine_UpdateTurns(engine);
    VRKEngine_UpdateVerticalMotion(engine);
    return quit;
}

// Returns whether a usable party exists, not whether one turned. Takes no lock itself; PlayersPass
// calls it with the world mutex held.
bool VRKEngine_UpdateTurns(VRKEngine* engine) {
    if (!Usable(engine)) return false;
    bool any = false;
    for (int slot = 0; slot < kVRKPlayerSlots; ++slot) {
        VRKPlayer* party = engine->GetPlayer(slot);
        if (!Usable(party)) continue;
        any = true;
        // Works off the pending turn; the pass that ends it snaps the heading
        // and refreshes the interface zones.
        VRK_UpdatePlayerTurn(engine, party);
    }
    return any;
}

bool VRKEngine_UpdateVerticalMotion(VRKEngine* engine) {
    if (!Usable(engine)) return false;
    const float dt = engine->fTimeFactor;
    for (int slot = 0; slot < kVRKPlayerSlots; ++slot) {
        VRKPlayer* party = engine->GetPlayer(slot);
        if (!Usable(party) || party->bHoldVertical) continue;
        // Moves with the speed from before this step's acceleration: with dt 0.1, speed z 2 and
        // acceleration z -10, the party rises 0.2 and its speed then becomes 1.
        party->Move({dt * party->f3Speed.x, dt * party->f3Speed.y, dt * party->f3Speed.z});
        party->f3Speed.z += dt * party->f3Acceleration.z;
        // Landing clears vertical speed and acceleration, so the fall doesn't build up again; x
        // and y speed stay. The negated test also catches a NaN height.
        if (!(party->f3Position.z > kFloorHeight)) {
            party->f3Position.z = party->f3EyePosition.z = kFloorHeight;
            party->f3Speed.z = party->f3Acceleration.z = 0.0f;
        }
    }
    return true;
}

// Stores into VRK_Runtime(), while LighterLoop reads VRK_RuntimeOf its own engine: the pass runs
// only if both are the same state.
void VRKEngine_SetLighterPass(VRKLighterPass pass) { VRK_Runtime().xLighterPass.store(pass); }

bool VRKEngine_StartFPSStatsCounter(VRKEngine* engine) {
    delete StartNamedThread(&StatsLoop, engine, "VKREngine_FPSStatsCounter");
    return true;
}

void VRKEngine_StatsSecond(VRKEngine* e) {
    if (!Usable(e)) return;
    VRKRuntimeState& runtime = VRK_RuntimeOf(*e);
    const int period = runtime.xRunParameters.iStatsPeriod;
    const int expected = period > 0 ? 1000 / period : 0;
    const int ticks = e->GetSecondTicks();
    VRKRuntimeState::Stats& s = runtime.xStats;
    if (ticks > s.maximum) s.maximum = ticks;
    // A running mean in which the newest second weighs half: 20 followed by 30 ticks gives 25.
    s.average = (float(ticks) + s.average) / 2.0f;
    const int players = e->CountPlayers();
    // pureServerSeen makes this happen once, so printing isn't forced on again every second.
    if (!s.pureServerSeen && e->bPureServer) {
        s.pureServerSeen = true;
        s.printing = true;
    }
    if (s.printing) {
        LogLineHold whole;
        const float a = s.average;
        LogColor(0, 13, 0, "CPS = ");
        LogColor(0, float(ticks) >= a ? 10 : 12, 0, "%d ", ticks);
        LogColor(0, 14, 0, "/ %2.1f", a);
        LogColor(0, 11, 0, " (%d)", s.maximum);
        LogColor(0, ticks < expected ? 12 : 10, 0, " [%d]| ", expected);
        LogColor(0, 14, 12, "D=%04d ", PerAverage(e->GetSecondDeletions(), a));
        LogColor(0, 10, 0, "PLY=%02d ", players);
        LogColor(0, 15, 0, "L=%04d ", PerAverage(e->GetSecondUpdates(kVRKClassLight), a));
        LogColor(0, 12, 0, "C=%04d ", PerAverage(e->GetSecondUpdates(kVRKClassCreature), a));
        LogColor(0, 13, 0, "M=%04d ", PerAverage(e->GetSecondUpdates(kVRKClassSpellMissile), a));
        LogColor(0, 15, 0, "I=%04d ", PerAverage(e->GetSecondUpdates(kVRKClassMiscItem), a));
        LogColor(0, 11, 0, "P=%04d ", PerAverage(e->GetSecondUpdates(kVRKClassParticule), a));
        LogColor(0, 2, 0, "ME=%04d ", PerAverage(e->GetSecondUpdates(kVRKClassMessageEvent), a));
        const int net = e->bNetworkActive ? 10 : (e->bPureServer ? 12 : 7);
        LogColor(0, net, 1, "NET=%01d/%01d ", int(e->bNetworkActive), int(e->bPureServer));
        LogResetColor();
        LogPrint("\n");
    }
    // Comes after the last read of the counters, and runs even when nothing is printed, so the
    // next call counts from zero.
    e->ResetSecondCounters();
}

// _exit skips static destructors and atexit handlers, which could otherwise run while other
// threads still use their data. It doesn't flush stdio either, so the log is flushed first.
void VRK_LeaveProcess(int code) {
    LogResetColor();
    LogFlushAll();
    _exit(code);
}
