// The engine's run loops: "VRKEngine_RunLoop" ticks the world,
// "VRKMixedClient_RunLoop" runs the players pass (parties, turning, vertical
// motion) and "VRKMapsLighter_RunLoop" the lighting pass; each sleeps one
// tick period, then runs its pass under the world mutex, while the engine
// runs. The statistics thread "VKREngine_FPSStatsCounter" prints the passes
// of each second.
#pragma once

class VRKEngine;
class VRKPlayer;

bool VRKEngine_RunStart(VRKEngine* engine);
bool VRKEngine_RunStop(VRKEngine* engine);

// One players pass (under the world mutex). True when the local party's
// champions are all dead: the caller ends the process.
bool VRKEngine_PlayersPass(VRKEngine* engine);
// Turning of all parties; true when a party exists.
bool VRKEngine_UpdateTurns(VRKEngine* engine);
// Vertical motion of all parties.
bool VRKEngine_UpdateVerticalMotion(VRKEngine* engine);

// The lighting pass that the maps lighter runs (none: an empty pass).
using VRKLighterPass = void (*)(VRKEngine* engine);
void VRKEngine_SetLighterPass(VRKLighterPass pass);

bool VRKEngine_StartFPSStatsCounter(VRKEngine* engine);
// One second of statistics: the "CPS = ..." line when printing is on, then
// the counters are reset. Called by the statistics thread once a second.
void VRKEngine_StatsSecond(VRKEngine* engine);

// Leaves the process with code after flushing the log (the engine's ends:
// ESC, all champions dead).
[[noreturn]] void VRK_LeaveProcess(int code);
