#include "engine/world/vrk_view_switches.h"

#include <cstdio>

#include "core/log.h"
#include "core/zmem.h"
#include "engine/world/vrk_engine.h"
#include "engine/world/vrk_movement.h"
#include "engine/world/vrk_objects.h"

int32_t iCameraPreset = 0;
double dFieldOfViewY = 45.0;
int32_t iTopCrop = 0;

uint8_t bRenderSky = 0, bFineSteps = 0, bSlowMotion = 0, bVerySlowMotion = 0, bMapMode = 0, bOverheadView = 0;
uint8_t bVertexLighting = 1, bViewMark = 1, bPermanentLight = 0, bRenderFaces = 1, bRenderCeilings = 1;
uint8_t bRenderFloors = 1, bRenderDoors = 1, bZoneOverlay = 0, bRenderObjects = 1, bRenderCreatures = 1;
uint8_t bRenderTeleporters = 1, bRenderReserved = 1, bRenderMissiles = 1, bRenderFloorDecorations = 1;
uint8_t bRenderWallDecorations = 1, bLightCalculation = 1, bSkyLight = 0, bInterfaceDisplayed = 1;
uint8_t bInterfaceExtra = 1, bTorchLight = 1, bStatisticsA = 0, bStatisticsB = 0, bStatisticsPrint = 0;
int32_t iChampionRotation = 0, iSpareCounter = 0;

namespace {
VRKEngine* g_engine = nullptr;

bool Usable(const void* p) { return p != nullptr && ZIsValidPointer(p); }

VRKEngine* Engine() { return Usable(g_engine) ? g_engine : nullptr; }
VRKPlayer* Party() {
    VRKEngine* e = Engine();
    VRKPlayer* p = e != nullptr ? e->GetPlayer(0) : nullptr;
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

void SetTimeFactor(float f) {
    if (VRKEngine* e = Engine()) e->fTimeFactor = f;
}
}  // namespace

void VRK_SetSwitchEngine(VRKEngine* engine) { g_engine = engine; }

bool VRK_FormatViewInfo(char* out, int size) {
    if (out == nullptr || size <= 0) return false;
    out[0] = '\0';
    const VRKPlayer* p = Party();
    if (p == nullptr) return false;
    std::snprintf(out, size_t(size), "V=%d FOVy=%.1f\n H=%.1f ALT=%.1f TCROP=%d", iCameraPreset, dFieldOfViewY,
                  double(p->f3HeadRotation.x), double(p->f3EyePosition.z), iTopCrop);
    return true;
}

int VRK_ShowViewInfo() {
    char line[512];
    if (!VRK_FormatViewInfo(line, sizeof line)) return 0;
    VRK_SetStatusLine(line);
    return 1;
}

int VRK_CyclePreset() {
    iCameraPreset = (iCameraPreset + 1) % 4;
    if (VRKPlayer* p = Party()) {
        const Preset& s = kPresets[iCameraPreset];
        p->f3HeadRotation.x = s.pitch;
        p->f3Position.z = s.z;
        p->f3EyePosition.z = s.eye;
        dFieldOfViewY = s.fov;
        iTopCrop = s.crop;
    }
    return VRK_ShowViewInfo();
}

int VRK_AdjustPitch(VRKPlayer* party, float degrees) {
    if (Usable(party)) party->f3HeadRotation.x += degrees;
    return VRK_ShowViewInfo();
}

int VRK_AdjustFieldOfView(VRKPlayer*, int32_t degrees) {
    dFieldOfViewY += degrees;  // no bound: the 3D view clamps its projection
    return VRK_ShowViewInfo();
}

uint8_t VRK_SwitchSky() { return Flip(bRenderSky); }
uint8_t VRK_SwitchFineSteps() {
    Flip(bFineSteps);
    g_vrkMoveStep = bFineSteps ? 0.02f : 0.5f;
    g_vrkTurnStep = 3.0f * g_vrkMoveStep;
    return bFineSteps;
}
uint8_t VRK_SwitchSlowMotion() {
    SetTimeFactor(Flip(bSlowMotion) ? 0.1f : 1.0f);
    return bSlowMotion;
}
uint8_t VRK_SwitchVerySlowMotion() {
    SetTimeFactor(Flip(bVerySlowMotion) ? 0.025f : 1.0f);
    return bVerySlowMotion;
}
uint8_t VRK_SwitchMapMode() { return FlipSaying(bMapMode, "Rendered 2D/3D mode is now : %d\n"); }
uint8_t VRK_SwitchOverheadView() {
    Flip(bOverheadView);
    LogColor(0, 14, 2, "Rendered MDL!\n");
    return bOverheadView;
}
uint8_t VRK_SwitchTeleporters() {
    VRKEngine* e = Engine();
    if (e == nullptr) return 0;
    return Flip(e->bTeleporters);
}
uint8_t VRK_SwitchVertexLighting() { return FlipSaying(bVertexLighting, "SWITCH INTERTILE LIGHTS: %d\n"); }
uint8_t VRK_SwitchViewMark() { return Flip(bViewMark); }
uint8_t VRK_SwitchPermanentLight() { return FlipSaying(bPermanentLight, "SWITCH PERMANENT LIGHT: %d\n"); }
uint8_t VRK_SwitchFaces() {
    // The same byte is the collision switch of a step.
    Flip(bRenderFaces);
    if (VRKEngine* e = Engine()) e->bCollisions = bRenderFaces;
    return bRenderFaces;
}
uint8_t VRK_SwitchCeilings() { return Flip(bRenderCeilings); }
uint8_t VRK_SwitchFloors() { return Flip(bRenderFloors); }
uint8_t VRK_SwitchDoors() { return Flip(bRenderDoors); }
uint8_t VRK_SwitchZoneOverlay() { return Flip(bZoneOverlay); }
uint8_t VRK_SwitchObjects() { return Flip(bRenderObjects); }
uint8_t VRK_SwitchCreatures() { return Flip(bRenderCreatures); }
uint8_t VRK_SwitchTeleporterFields() { return Flip(bRenderTeleporters); }
uint8_t VRK_SwitchReservedLayer() { return Flip(bRenderReserved); }
uint8_t VRK_SwitchMissiles() { return Flip(bRenderMissiles); }
uint8_t VRK_SwitchFloorDecorations() { return Flip(bRenderFloorDecorations); }
uint8_t VRK_SwitchWallDecorations() { return Flip(bRenderWallDecorations); }
uint8_t VRK_SwitchLightCalculation() { return FlipSaying(bLightCalculation, "SWITCH LIGHT CALCULATION: %d\n"); }
uint8_t VRK_SwitchSkyLight() { return FlipSaying(bSkyLight, "SWITCH SKY LIGHT: %d\n"); }
uint8_t VRK_SwitchCreatureUpdates() {
    VRKEngine* e = Engine();
    if (e == nullptr) return 0;
    return FlipSaying(e->bCreatureUpdates, "SWITCH UPDATE CREATURES: %d\n");
}
uint8_t VRK_SwitchInterface() { return FlipSaying(bInterfaceDisplayed, "Interface displayed: %d\n"); }
uint8_t VRK_SwitchInterfaceExtra() { return Flip(bInterfaceExtra); }
uint8_t VRK_SwitchNoClip() {
    VRKEngine* e = Engine();
    if (e == nullptr) return 0;
    return Flip(e->bNoClip);
}
uint8_t VRK_SwitchTorchLight() { return Flip(bTorchLight); }
uint8_t VRK_SwitchStatistics() {
    Flip(bStatisticsA);
    Flip(bStatisticsB);
    return Flip(bStatisticsPrint);
}
int32_t VRK_CycleChampionOrder() {
    const int32_t before = ++iChampionRotation;
    if (iChampionRotation > 3) iChampionRotation = 0;
    return before;
}
int32_t VRK_CycleSpareCounter() { return iSpareCounter = (iSpareCounter + 1) % 3; }
