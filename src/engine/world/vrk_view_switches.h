// The camera presets of the local party's view, the pitch and field-of-view
// adjustments with their message line, and the bank of switches that flip
// one setting each. Each acts on the engine given (the current engine when
// none is given): the view settings it owns (VRKEngine::View) and, for the
// switches that steer the engine (fine steps, slow motion, teleporters,
// collisions, no-clip, creature updates), the engine itself.
#pragma once
#include <cstdint>

class VRKEngine;
class VRKPlayer;

#include "engine/world/vrk_view_settings.h"

// The view line "V=%d FOVy=%.1f\n H=%.1f ALT=%.1f TCROP=%d" of party 0 into
// out; false (out empty) without an engine or party.
bool VRK_FormatViewInfo(char* out, int size, VRKEngine* engine = nullptr);
// The view line into the interface message line (the movement hooks' status
// line); 0 without an engine or party, else 1.
int VRK_ShowViewInfo(VRKEngine* engine = nullptr);
int VRK_CyclePreset(VRKEngine* engine = nullptr);
int VRK_AdjustPitch(VRKPlayer* party, float degrees, VRKEngine* engine = nullptr);
int VRK_AdjustFieldOfView(VRKPlayer* party, int32_t degrees, VRKEngine* engine = nullptr);

uint8_t VRK_SwitchSky(VRKEngine* engine = nullptr);
uint8_t VRK_SwitchFineSteps(VRKEngine* engine = nullptr);
uint8_t VRK_SwitchSlowMotion(VRKEngine* engine = nullptr);
uint8_t VRK_SwitchVerySlowMotion(VRKEngine* engine = nullptr);
uint8_t VRK_SwitchMapMode(VRKEngine* engine = nullptr);
uint8_t VRK_SwitchOverheadView(VRKEngine* engine = nullptr);
uint8_t VRK_SwitchTeleporters(VRKEngine* engine = nullptr);
uint8_t VRK_SwitchVertexLighting(VRKEngine* engine = nullptr);
uint8_t VRK_SwitchViewMark(VRKEngine* engine = nullptr);
uint8_t VRK_SwitchPermanentLight(VRKEngine* engine = nullptr);
uint8_t VRK_SwitchFaces(VRKEngine* engine = nullptr);
uint8_t VRK_SwitchCeilings(VRKEngine* engine = nullptr);
uint8_t VRK_SwitchFloors(VRKEngine* engine = nullptr);
uint8_t VRK_SwitchDoors(VRKEngine* engine = nullptr);
uint8_t VRK_SwitchZoneOverlay(VRKEngine* engine = nullptr);
uint8_t VRK_SwitchObjects(VRKEngine* engine = nullptr);
uint8_t VRK_SwitchCreatures(VRKEngine* engine = nullptr);
uint8_t VRK_SwitchTeleporterFields(VRKEngine* engine = nullptr);
uint8_t VRK_SwitchReservedLayer(VRKEngine* engine = nullptr);
uint8_t VRK_SwitchMissiles(VRKEngine* engine = nullptr);
uint8_t VRK_SwitchFloorDecorations(VRKEngine* engine = nullptr);
uint8_t VRK_SwitchWallDecorations(VRKEngine* engine = nullptr);
uint8_t VRK_SwitchLightCalculation(VRKEngine* engine = nullptr);
uint8_t VRK_SwitchSkyLight(VRKEngine* engine = nullptr);
uint8_t VRK_SwitchCreatureUpdates(VRKEngine* engine = nullptr);
uint8_t VRK_SwitchInterface(VRKEngine* engine = nullptr);
uint8_t VRK_SwitchInterfaceExtra(VRKEngine* engine = nullptr);
uint8_t VRK_SwitchNoClip(VRKEngine* engine = nullptr);
uint8_t VRK_SwitchTorchLight(VRKEngine* engine = nullptr);
uint8_t VRK_SwitchStatistics(VRKEngine* engine = nullptr);
int32_t VRK_CycleChampionOrder(VRKEngine* engine = nullptr);
int32_t VRK_CycleSpareCounter(VRKEngine* engine = nullptr);
