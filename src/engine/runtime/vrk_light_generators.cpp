#include "engine/runtime/vrk_light_generators.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>

#include "engine/world/vrk_rand.h"

namespace {

// Process-wide generator state; the lighting thread and tests may call.
std::mutex g_lock;

struct Torch {
    float level = 0.0f;
    float step = 0.0f;
    int countdown = 0;
};
Torch g_torch;
std::atomic<bool> g_torchDecay{false};

constexpr float kSkyGap = 0.35f;
constexpr float kSkyStep = 0.01f;
constexpr float kSkyWrap = 6.283f;
float g_skyAngle = 0.0f;
std::atomic<bool> g_skyOn{false};

}  // namespace

float VRK_TorchFlicker() {
    std::lock_guard<std::mutex> hold(g_lock);
    Torch& t = g_torch;
    if (t.countdown <= 0) {
        t.countdown = 5 + int(VRK_Rand() % 25);
        const float target = std::max((1.0f - t.level) / 16.0f, 0.05f) * float(VRK_Rand() % 5) / 5.0f;
        t.step = (target - t.level) / float(t.countdown);
    }
    t.level += t.step;
    --t.countdown;
    if (g_torchDecay) t.level = std::max(0.0f, t.level - 0.01f);
    return t.level;
}

void VRK_SetTorchDecay(bool on) { g_torchDecay = on; }

void VRK_ResetTorchFlicker() {
    std::lock_guard<std::mutex> hold(g_lock);
    g_torch = Torch{};
}

float VRK_SkyLight() {
    if (!g_skyOn) return 0.0f;
    std::lock_guard<std::mutex> hold(g_lock);
    const float a = g_skyAngle;
    const float level = std::max(0.0f, std::sin(a) + std::sin(a + kSkyGap) + 0.4f);
    g_skyAngle += kSkyStep;
    if (g_skyAngle >= kSkyWrap) g_skyAngle -= kSkyWrap;
    return level;
}

void VRK_SetSkyLightSwitch(bool on) { g_skyOn = on; }

void VRK_ResetSkyLight() {
    std::lock_guard<std::mutex> hold(g_lock);
    g_skyAngle = 0.0f;
}

float VRK_NoLight() { return 0.0f; }
