#include "engine/runtime/vrk_window_hooks.h"

#include <atomic>
#include <mutex>

namespace {

std::mutex g_lock;
VRKWindowHooks g_hooks;
std::atomic<float> g_fadeLevel{0.5f};

}  // namespace

void VRK_SetWindowHooks(const VRKWindowHooks& hooks) {
    std::lock_guard<std::mutex> hold(g_lock);
    g_hooks = hooks;
}

VRKWindowHooks VRK_WindowHooks() {
    std::lock_guard<std::mutex> hold(g_lock);
    return g_hooks;
}

float VRKController_FadeLevel() { return g_fadeLevel.load(); }
void VRKController_SetFadeLevel(float level) { g_fadeLevel = level; }
