// Light level generators beside the map lighting: a torch flicker, a sky
// light cycle and a generator of no light. Nothing in the lighting pass
// calls them yet. Their state is the current engine's lighting's
// (VRKLightingState), like the lamp flicker's.
#pragma once

// A level that moves by a step each call toward a target; every 5 to 29
// calls a new target is picked: (1 - level) / 16, at least 0.05, times
// (VRK_Rand() mod 5) / 5, reached in that many steps. While the decay
// switch is on the level also falls by 0.01 a call, never below 0.
float VRK_TorchFlicker();
void VRK_SetTorchDecay(bool on);
// Back to the start: level 0, a new target on the next call.
void VRK_ResetTorchFlicker();

// sin(a) + sin(a + 0.35) + 0.4, at least 0, for the angle a, which then
// advances by 0.01 rad and wraps at 6.283. 0, the angle kept, while the sky
// switch is off (as it starts).
float VRK_SkyLight();
void VRK_SetSkyLightSwitch(bool on);
// The angle back to 0.
void VRK_ResetSkyLight();

// No light: 0.
float VRK_NoLight();
