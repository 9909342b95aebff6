// The camera presets of the local party's view, the pitch and field-of-view
// adjustments with their message line, and the bank of switches that flip
// one global each. The switches that steer the engine (fine steps, slow
// motion, teleporters, collisions, no-clip, creature updates) act on the
// engine installed with VRK_SetSwitchEngine.
#pragma once
#include <cstdint>

class VRKEngine;
class VRKPlayer;

extern int32_t iCameraPreset;
extern double dFieldOfViewY;
extern int32_t iTopCrop;

extern uint8_t bRenderSky, bFineSteps, bSlowMotion, bVerySlowMotion, bMapMode, bOverheadView;
extern uint8_t bVertexLighting, bViewMark, bPermanentLight, bRenderFaces, bRenderCeilings;
extern uint8_t bRenderFloors, bRenderDoors, bZoneOverlay, bRenderObjects, bRenderCreatures;
extern uint8_t bRenderTeleporters, bRenderReserved, bRenderMissiles, bRenderFloorDecorations;
extern uint8_t bRenderWallDecorations, bLightCalculation, bSkyLight, bInterfaceDisplayed;
extern uint8_t bInterfaceExtra, bTorchLight, bStatisticsA, bStatisticsB, bStatisticsPrint;
extern int32_t iChampionRotation, iSpareCounter;

// The engine whose party the camera operations read and whose switches the
// engine switches flip (not owned; null: none).
void VRK_SetSwitchEngine(VRKEngine* engine);

// The view line "V=%d FOVy=%.1f\n H=%.1f ALT=%.1f TCROP=%d" of party 0 into
// out; false (out empty) without an engine or party.
bool VRK_FormatViewInfo(char* out, int size);
// The view line into the interface message line (the movement hooks' status
// line); 0 without an engine or party, else 1.
int VRK_ShowViewInfo();
int VRK_CyclePreset();
int VRK_AdjustPitch(VRKPlayer* party, float degrees);
int VRK_AdjustFieldOfView(VRKPlayer* party, int32_t degrees);

uint8_t VRK_SwitchSky();
uint8_t VRK_SwitchFineSteps();
uint8_t VRK_SwitchSlowMotion();
uint8_t VRK_SwitchVerySlowMotion();
uint8_t VRK_SwitchMapMode();
uint8_t VRK_SwitchOverheadView();
uint8_t VRK_SwitchTeleporters();
uint8_t VRK_SwitchVertexLighting();
uint8_t VRK_SwitchViewMark();
uint8_t VRK_SwitchPermanentLight();
uint8_t VRK_SwitchFaces();
uint8_t VRK_SwitchCeilings();
uint8_t VRK_SwitchFloors();
uint8_t VRK_SwitchDoors();
uint8_t VRK_SwitchZoneOverlay();
uint8_t VRK_SwitchObjects();
uint8_t VRK_SwitchCreatures();
uint8_t VRK_SwitchTeleporterFields();
uint8_t VRK_SwitchReservedLayer();
uint8_t VRK_SwitchMissiles();
uint8_t VRK_SwitchFloorDecorations();
uint8_t VRK_SwitchWallDecorations();
uint8_t VRK_SwitchLightCalculation();
uint8_t VRK_SwitchSkyLight();
uint8_t VRK_SwitchCreatureUpdates();
uint8_t VRK_SwitchInterface();
uint8_t VRK_SwitchInterfaceExtra();
uint8_t VRK_SwitchNoClip();
uint8_t VRK_SwitchTorchLight();
uint8_t VRK_SwitchStatistics();
int32_t VRK_CycleChampionOrder();
int32_t VRK_CycleSpareCounter();
