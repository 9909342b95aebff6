#include "engine/world/vrk_view_switches.h"

#include <cstdio>

#include "core/log.h"
#include "core/zmem.h"
#include "engine/world/vrk_engine.h"
#include "engine/world/vrk_movement.h"
#include "engine/world/vrk_objects.h"
#include "engine/world/vrk_usable.h"

namespace {
// The engine given, else the current one.
VRKEngine& Engine(VRKEngine* engine) { return Usable(engine) ? *engine : VRK_Engine(); }
VRKViewSettings& View(VRKEngine* engine) { return Engine(engine).View(); }
VRKPlayer* Party(VRKEngine& e) {
    VRKPlayer* p = e.GetPlayer(0);
    return Usable(p) ? p : nullptr;
}

uint8_t Flip(uint8_t& b) { return b = b == 0 ? 1 : 0; }
uint8_t FlipSaying(uint8_t& b, const char* format) {
    Flip(b);
    LogColor(0, 14, 2, format, int(b));
    return b;
}

struct Preset {
    float pitch, z, eye;
    double fov;
    int crop;
};
constexpr Preset kPresets[4] = {{-80.0f, 0.5f, 0.7f, 45.0, 0},
                                {-90.0f, 0.6f, 0.6f, 50.0, 50},
                                {-90.0f, 0.6f, 0.6f, 55.0, 100},
                                {-90.0f, 0.6f, 0.6f, 60.0, 100}};

}  // namespace

bool VRK_FormatViewInfo(char* out, int size, VRKEngine* engine) {
    VRKEngine& e = Engine(engine);
    const VRKViewSettings& v = e.View();
    if (out == nullptr || size <= 0) return false;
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
    if (Usable(party)) party->f3HeadRotation.x += degrees;
    return VRK_ShowViewInfo(engine);
}

int VRK_AdjustFieldOfView(VRKPlayer*, int32_t degrees, VRKEngine* engine) {
    VRKViewSettings& v = Engine(engine).View();
    v.dFieldOfViewY += degrees;  // no bound: the 3D view clamps its projection
    return VRK_ShowViewInfo(engine);
}

uint8_t VRK_SwitchSky(VRKEngine* engine) { return Flip(View(engine).bRenderSky); }
uint8_t VRK_SwitchFineSteps(VRKEngine* engine) {
    VRKEngine& e = Engine(engine);
    Flip(e.bFineSteps);
    e.fMoveStep = e.bFineSteps ? 0.02f : 0.5f;
    e.fTurnStep = 3.0f * e.fMoveStep;
    return e.bFineSteps;
}
uint8_t VRK_SwitchSlowMotion(VRKEngine* engine) {
    VRKEngine& e = Engine(engine);
    e.fTimeFactor = Flip(e.bSlowMotion) ? 0.1f : 1.0f;
    return e.bSlowMotion;
}
uint8_t VRK_SwitchVerySlowMotion(VRKEngine* engine) {
    VRKEngine& e = Engine(engine);
    e.fTimeFactor = Flip(e.bVerySlowMotion) ? 0.025f : 1.0f;
    return e.bVerySlowMotion;
}
uint8_t VRK_SwitchMapMode(VRKEngine* engine) {
    return FlipSaying(View(engine).bMapMode, "Rendered 2D/3D mode is now : %d\n");
}
uint8_t VRK_SwitchOverheadView(VRKEngine* engine) {
    VRKEngine& e = Engine(engine);
    VRKViewSettings& v = e.View();
    Flip(v.bOverheadView);
    LogColor(0, 14, 2, "Rendered MDL!\n");
    return v.bOverheadView;
}
uint8_t VRK_SwitchTeleporters(VRKEngine* engine) {
    VRKEngine& e = Engine(engine);
    return Flip(e.bTeleporters);
}
uint8_t VRK_SwitchVertexLighting(VRKEngine* engine) {
    return FlipSaying(View(engine).bVertexLighting, "SWITCH INTERTILE LIGHTS: %d\n");
}
uint8_t VRK_SwitchViewMark(VRKEngine* engine) { return Flip(View(engine).bViewMark); }
uint8_t VRK_SwitchPermanentLight(VRKEngine* engine) {
    return FlipSaying(View(engine).bPermanentLight, "SWITCH PERMANENT LIGHT: %d\n");
}
uint8_t VRK_SwitchFaces(VRKEngine* engine) {
    VRKEngine& e = Engine(engine);
    VRKViewSettings& v = e.View();
    // The same byte is the collision switch of a step.
    Flip(v.bRenderFaces);
    e.bCollisions = v.bRenderFaces;
    return v.bRenderFaces;
}
uint8_t VRK_SwitchCeilings(VRKEngine* engine) { return Flip(View(engine).bRenderCeilings); }
uint8_t VRK_SwitchFloors(VRKEngine* engine) { return Flip(View(engine).bRenderFloors); }
uint8_t VRK_SwitchDoors(VRKEngine* engine) { return Flip(View(engine).bRenderDoors); }
uint8_t VRK_SwitchZoneOverlay(VRKEngine* engine) { return Flip(View(engine).bZoneOverlay); }
uint8_t VRK_SwitchObjects(VRKEngine* engine) { return Flip(View(engine).bRenderObjects); }
uint8_t VRK_SwitchCreatures(VRKEngine* engine) { return Flip(View(engine).bRenderCreatures); }
uint8_t VRK_SwitchTeleporterFields(VRKEngine* engine) { return Flip(View(engine).bRenderTeleporters); }
uint8_t VRK_SwitchReservedLayer(VRKEngine* engine) { return Flip(View(engine).bRenderReserved); }
uint8_t VRK_SwitchMissiles(VRKEngine* engine) { return Flip(View(engine).bRenderMissiles); }
uint8_t VRK_SwitchFloorDecorations(VRKEngine* engine) { return Flip(View(engine).bRenderFloorDecorations); }
uint8_t VRK_SwitchWallDecorations(VRKEngine* engine) { return Flip(View(engine).bRenderWallDecorations); }
uint8_t VRK_SwitchLightCalculation(VRKEngine* engine) {
    return FlipSaying(View(engine).bLightCalculation, "SWITCH LIGHT CALCULATION: %d\n");
}
uint8_t VRK_SwitchSkyLight(VRKEngine* engine) { return FlipSaying(View(engine).bSkyLight, "SWITCH SKY LIGHT: %d\n"); }
uint8_t VRK_SwitchCreatureUpdates(VRKEngine* engine) {
    VRKEngine& e = Engine(engine);
    return FlipSaying(e.bCreatureUpdates, "SWITCH UPDATE CREATURES: %d\n");
}
uint8_t VRK_SwitchInterface(VRKEngine* engine) {
    return FlipSaying(View(engine).bInterfaceDisplayed, "Interface displayed: %d\n");
}
uint8_t VRK_SwitchInterfaceExtra(VRKEngine* engine) { return Flip(View(engine).bInterfaceExtra); }
uint8_t VRK_SwitchNoClip(VRKEngine* engine) {
    VRKEngine& e = Engine(engine);
    return Flip(e.bNoClip);
}
uint8_t VRK_SwitchTorchLight(VRKEngine* engine) { return Flip(View(engine).bTorchLight); }
uint8_t VRK_SwitchStatistics(VRKEngine* engine) {
    VRKEngine& e = Engine(engine);
    VRKViewSettings& v = e.View();
    Flip(v.bStatisticsA);
    Flip(v.bStatisticsB);
    return Flip(v.bStatisticsPrint);
}
int32_t VRK_CycleChampionOrder(VRKEngine* engine) {
    VRKEngine& e = Engine(engine);
    VRKViewSettings& v = e.View();
    const int32_t before = ++v.iChampionRotation;
    if (v.iChampionRotation > 3) v.iChampionRotation = 0;
    return before;
}
int32_t VRK_CycleSpareCounter(VRKEngine* engine) {
    VRKViewSettings& v = View(engine);
    return v.iSpareCounter = (v.iSpareCounter + 1) % 3;
}
