// The camera presets of the local party's view, the pitch and field-of-view
// adjustments with their message line, and the bank of switches that flip
// one setting each. Each acts on the engine given (the current engine when
// none is given): the view settings it owns (VRKEngine::View) and, for the
// switches that steer the engine (fine steps, slow motion, teleporters,
// no-clip, creature updates), the engine itself. The switches only the
// renderer reads (the drawn layers, map mode, interface display, ...) are
// the renderer's, with their operations (engine/render/vrk_render_switches.h).
#pragma once
#include <atomic>
#include <cstdint>

class VRKEngine;
class VRKPlayer;

#include "engine/world/vrk_view_settings.h"

// The engine given, else the current one.
VRKEngine& VRK_SwitchEngine(VRKEngine* engine);
// Flips a switch byte (0 to 1, anything else to 0) and returns its new
// value; the saying form prints format (with %d for the value) too.
uint8_t VRK_FlipSwitch(uint8_t& b);
uint8_t VRK_FlipSwitchSaying(uint8_t& b, const char* format);
uint8_t VRK_FlipSwitch(std::atomic<uint8_t>& b);
uint8_t VRK_FlipSwitchSaying(std::atomic<uint8_t>& b, const char* format);

// The view line "V=%d FOVy=%.1f\n H=%.1f ALT=%.1f TCROP=%d" of party 0 into
// out; false (out empty) without an engine or party.
bool VRK_FormatViewInfo(char* out, int size, VRKEngine* engine = nullptr);
// The view line into the interface message line (the movement hooks' status
// line); 0 without an engine or party, else 1.
int VRK_ShowViewInfo(VRKEngine* engine = nullptr);
int VRK_CyclePreset(VRKEngine* engine = nullptr);
int VRK_AdjustPitch(VRKPlayer* party, float degrees, VRKEngine* engine = nullptr);
int VRK_AdjustFieldOfView(VRKPlayer* party, int32_t degrees, VRKEngine* engine = nullptr);

uint8_t VRK_SwitchFineSteps(VRKEngine* engine = nullptr);
uint8_t VRK_SwitchSlowMotion(VRKEngine* engine = nullptr);
uint8_t VRK_SwitchVerySlowMotion(VRKEngine* engine = nullptr);
uint8_t VRK_SwitchTeleporters(VRKEngine* engine = nullptr);
uint8_t VRK_SwitchVertexLighting(VRKEngine* engine = nullptr);
uint8_t VRK_SwitchPermanentLight(VRKEngine* engine = nullptr);
uint8_t VRK_SwitchLightCalculation(VRKEngine* engine = nullptr);
uint8_t VRK_SwitchSkyLight(VRKEngine* engine = nullptr);
uint8_t VRK_SwitchCreatureUpdates(VRKEngine* engine = nullptr);
uint8_t VRK_SwitchNoClip(VRKEngine* engine = nullptr);
uint8_t VRK_SwitchTorchLight(VRKEngine* engine = nullptr);
uint8_t VRK_SwitchStatistics(VRKEngine* engine = nullptr);
int32_t VRK_CycleChampionOrder(VRKEngine* engine = nullptr);
int32_t VRK_CycleSpareCounter(VRKEngine* engine = nullptr);
