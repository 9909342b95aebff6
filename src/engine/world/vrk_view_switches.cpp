/*
 * Changes an engine's view and gameplay settings on request: camera presets, pitch and field of
 * view, movement and time steps, and a row of on/off switches. Each operation first resolves its
 * engine argument through VRK_SwitchEngine, then writes to that engine or to its view settings.
 * The switches go through VRK_FlipSwitch, which has one form for plain bytes and one for atomics,
 * picked by the field's type. The camera operations end by writing the new values to the status
 * line, which needs a usable player 0.
 */
#include "engine/world/vrk_view_switches.h"

#include <cstdio>

#include "core/log.h"
#include "core/zmem.h"
#include "engine/world/vrk_engine.h"
#include "engine/world/vrk_movement.h"
#include "engine/world/vrk_objects.h"
#include "engine/world/vrk_usable.h"

// An unusable pointer, null included, means the current engine, so callers may leave the choice
// open.
VRKEngine& VRK_SwitchEngine(VRKEngine* engine) { return Usable(engine) ? *engine : VRK_Engine(); }

// Any non-zero value counts as on and becomes 0, so the result is always 0 or 1.
uint8_t VRK_FlipSwitch(uint8_t& b) { return b = b == 0 ? 1 : 0; }
uint8_t VRK_FlipSwitchSaying(uint8_t& b, const char* format) {
    VRK_FlipSwitch(b);
    LogColor(0, 14, 2, format, int(b));
    return b;
}
// A switch another thread reads: flipped in one step.
uint8_t VRK_FlipSwitch(std::atomic<uint8_t>& b) {
    // When the exchange fails, it loads the present value into now, so the next try flips what is
    // really there. After success now holds the old value, and the result is worked out from it
    // instead of being read again.
    uint8_t now = b.load();
    while (!b.compare_exchange_weak(now, now == 0 ? 1 : 0)) {
    }
    return now == 0 ? 1 : 0;
}
uint8_t VRK_FlipSwitchSaying(std::atomic<uint8_t>& b, const char* format) {
    // The logged value is the one this call stored; a fresh read could already show another
    // thread's flip.
    const uint8_t now = VRK_FlipSwitch(b);
    LogColor(0, 14, 2, format, int(now));
    return now;
}

namespace {
VRKEngine& Engine(VRKEngine* engine) { return VRK_SwitchEngine(engine); }
VRKViewSettings& View(VRKEngine* engine) { return Engine(engine).View(); }
VRKPlayer* Party(VRKEngine& e) {
    VRKPlayer* p = e.GetPlayer(0);
    return Usable(p) ? p : nullptr;
}

// The first three values go to the party (head pitch, height, eye height), the last two to the
// view settings.
struct Preset {
    float pitch, z, eye;
    double fov;
    int crop;
};
// The number of rows must match the modulus in VRK_CyclePreset.
constexpr Preset kPresets[4] = {{-80.0f, 0.5f, 0.7f, 45.0, 0},
                                {-90.0f, 0.6f, 0.6f, 50.0, 50},
                                {-90.0f, 0.6f, 0.6f, 55.0, 100},
                                {-90.0f, 0.6f, 0.6f, 60.0, 100}};

}  // namespace

bool VRK_FormatViewInfo(char* out, int size, VRKEngine* engine) {
    VRKEngine& e = Engine(engine);
    const VRKViewSettings& v = e.View();
    if (out == nullptr || size <= 0) return false;
    // The text is emptied before the party is looked up, so a caller that gets false for want of a
    // party still has a valid, empty string.
    out[0] = '\0';
    const VRKPlayer* p = Party(e);
    if (p == nullptr) return false;
    std::snprintf(out, size_t(size), "V=%d FOVy=%.1f\n H=%.1f ALT=%.1f TCROP=%d", v.iCameraPreset, v.dFieldOfViewY,
                  double(p->f3HeadRotation.x), double(p->f3EyePosition.z), v.iTopCrop);
    return true;
}

int VRK_ShowViewInfo(VRKEngine* engine) {
    char line[512];
    if (!VRK_FormatViewInfo(line, sizeof line, engine)) return 0;
    VRK_SetStatusLine(line);
    return 1;
}

int VRK_CyclePreset(VRKEngine* engine) {
    VRKEngine& e = Engine(engine);
    VRKViewSettings& v = e.View();
    // The preset number moves on even without a usable party, but the values of the preset are
    // applied only with one. After preset 3 comes 0.
    v.iCameraPreset = (v.iCameraPreset + 1) % 4;
    if (VRKPlayer* p = Party(e)) {
        const Preset& s = kPresets[v.iCameraPreset];
        p->f3HeadRotation.x = s.pitch;
        p->f3Position.z = s.z;
        p->f3EyePosition.z = s.eye;
        v.dFieldOfViewY = s.fov;
        v.iTopCrop = s.crop;
    }
    return VRK_ShowViewInfo(engine);
}

int VRK_AdjustPitch(VRKPlayer* party, float degrees, VRKEngine* engine) {
    // The pitch changes on the party passed in, while the status line shows that of the engine's
    // player 0.
    if (Usable(party)) party->f3HeadRotation.x += degrees;
    return VRK_ShowViewInfo(engine);
}

int VRK_AdjustFieldOfView(VRKPlayer*, int32_t degrees, VRKEngine* engine) {
    VRKViewSettings& v = Engine(engine).View();
    v.dFieldOfViewY += degrees;  // no bound: the 3D view clamps its projection
    return VRK_ShowViewInfo(engine);
}

uint8_t VRK_SwitchFineSteps(VRKEngine* engine) {
    VRKEngine& e = Engine(engine);
    VRK_FlipSwitch(e.bFineSteps);
    // Must follow the flip, as the step is chosen by the new state. The turn step is three times
    // the move step: 0.06 when fine, 1.5 otherwise.
    e.fMoveStep = e.bFineSteps ? 0.02f : 0.5f;
    e.fTurnStep = 3.0f * e.fMoveStep;
    return e.bFineSteps;
}
uint8_t VRK_SwitchSlowMotion(VRKEngine* engine) {
    VRKEngine& e = Engine(engine);
    // Both slow motions write the same fTimeFactor, so the one switched last decides the speed.
    e.fTimeFactor = VRK_FlipSwitch(e.bSlowMotion) ? 0.1f : 1.0f;
    return e.bSlowMotion;
}
uint8_t VRK_SwitchVerySlowMotion(VRKEngine* engine) {
    VRKEngine& e = Engine(engine);
    e.fTimeFactor = VRK_FlipSwitch(e.bVerySlowMotion) ? 0.025f : 1.0f;
    return e.bVerySlowMotion;
}
uint8_t VRK_SwitchTeleporters(VRKEngine* engine) {
    VRKEngine& e = Engine(engine);
    return VRK_FlipSwitch(e.bTeleporters);
}
uint8_t VRK_SwitchVertexLighting(VRKEngine* engine) {
    return VRK_FlipSwitchSaying(View(engine).bVertexLighting, "SWITCH INTERTILE LIGHTS: %d\n");
}
uint8_t VRK_SwitchPermanentLight(VRKEngine* engine) {
    return VRK_FlipSwitchSaying(View(engine).bPermanentLight, "SWITCH PERMANENT LIGHT: %d\n");
}
uint8_t VRK_SwitchLightCalculation(VRKEngine* engine) {
    return VRK_FlipSwitchSaying(View(engine).bLightCalculation, "SWITCH LIGHT CALCULATION: %d\n");
}
uint8_t VRK_SwitchSkyLight(VRKEngine* engine) {
    return VRK_FlipSwitchSaying(View(engine).bSkyLight, "SWITCH SKY LIGHT: %d\n");
}
uint8_t VRK_SwitchCreatureUpdates(VRKEngine* engine) {
    VRKEngine& e = Engine(engine);
    return VRK_FlipSwitchSaying(e.bCreatureUpdates, "SWITCH UPDATE CREATURES: %d\n");
}
uint8_t VRK_SwitchNoClip(VRKEngine* engine) {
    VRKEngine& e = Engine(engine);
    return VRK_FlipSwitch(e.bNoClip);
}
uint8_t VRK_SwitchTorchLight(VRKEngine* engine) { return VRK_FlipSwitch(View(engine).bTorchLight); }
uint8_t VRK_SwitchStatistics(VRKEngine* engine) {
    VRKEngine& e = Engine(engine);
    VRKViewSettings& v = e.View();
    // The three switches are flipped one by one and not set to a common value, so they agree only
    // if they agreed before. The result is the print switch.
    VRK_FlipSwitch(v.bStatisticsA);
    VRK_FlipSwitch(v.bStatisticsB);
    return VRK_FlipSwitch(v.bStatisticsPrint);
}
int32_t VRK_CycleChampionOrder(VRKEngine* engine) {
    VRKEngine& e = Engine(engine);
    VRKViewSettings& v = e.View();
    // The result is taken before the wrap: successive calls from 0 return 1, 2, 3, 4, while the
    // field holds 1, 2, 3, 0.
    const int32_t before = ++v.iChampionRotation;
    if (v.iChampionRotation > 3) v.iChampionRotation = 0;
    return before;
}
int32_t VRK_CycleSpareCounter(VRKEngine* engine) {
    VRKViewSettings& v = View(engine);
    // The counter runs 0, 1, 2 and back to 0, and here the result is the stored value.
    return v.iSpareCounter = (v.iSpareCounter + 1) % 3;
}
