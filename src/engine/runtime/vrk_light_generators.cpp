/*
 * Moves a torch level and a sky angle on by one step per call; both live in the current engine's
 * lighting state under xGeneratorLock, so all callers share one sequence and more frequent calls
 * run it faster.
 */
#include "engine/runtime/vrk_light_generators.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>

#include "engine/runtime/vrk_map_lighting.h"
#include "engine/world/vrk_rand.h"

namespace {

constexpr float kSkyGap = 0.35f;
constexpr float kSkyStep = 0.01f;
constexpr float kSkyWrap = 6.283f;

}  // namespace

float VRK_TorchFlicker() {
    VRKLightingState& L = VRK_Lighting();
    std::lock_guard<std::mutex> hold(L.xGeneratorLock);
    VRKLightingState::Torch& t = L.xTorch;
    if (t.countdown <= 0) {
        t.countdown = 5 + int(VRK_Rand() % 25);
        // From level 0 the base is 0.0625; a roll of 4 makes the target 0.05, and a countdown of
        // 15 then gives steps of about 0.0033.
        const float target = std::max((1.0f - t.level) / 16.0f, 0.05f) * float(VRK_Rand() % 5) / 5.0f;
        t.step = (target - t.level) / float(t.countdown);
    }
    t.level += t.step;
    --t.countdown;
    if (L.bTorchDecay) t.level = std::max(0.0f, t.level - 0.01f);
    return t.level;
}

void VRK_SetTorchDecay(bool on) { VRK_Lighting().bTorchDecay = on; }

void VRK_ResetTorchFlicker() {
    VRKLightingState& L = VRK_Lighting();
    std::lock_guard<std::mutex> hold(L.xGeneratorLock);
    L.xTorch = VRKLightingState::Torch{};
}

float VRK_SkyLight() {
    VRKLightingState& L = VRK_Lighting();
    if (!L.bSkyOn) return 0.0f;
    std::lock_guard<std::mutex> hold(L.xGeneratorLock);
    const float a = L.fSkyAngle;
    const float level = std::max(0.0f, std::sin(a) + std::sin(a + kSkyGap) + 0.4f);
    L.fSkyAngle += kSkyStep;
    // Subtracting the turn instead of setting 0 keeps the overshoot, so the cycle has no jump.
    if (L.fSkyAngle >= kSkyWrap) L.fSkyAngle -= kSkyWrap;
    return level;
}

void VRK_SetSkyLightSwitch(bool on) { VRK_Lighting().bSkyOn = on; }

void VRK_ResetSkyLight() {
    VRKLightingState& L = VRK_Lighting();
    std::lock_guard<std::mutex> hold(L.xGeneratorLock);
    L.fSkyAngle = 0.0f;
}

float VRK_NoLight() { return 0.0f; }
