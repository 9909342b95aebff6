#include "engine/runtime/vrk_window_hooks.h"

#include <mutex>

#include "engine/runtime/vrk_runtime_state.h"

namespace {

// Process-wide: the bridge to the one engine window, filled by the renderer
// at program start.
struct WindowBridge {
    std::mutex lock;
    VRKWindowHooks hooks;
} g_windowBridge;

}  // namespace

void VRK_SetWindowHooks(const VRKWindowHooks& hooks) {
    std::lock_guard<std::mutex> hold(g_windowBridge.lock);
    g_windowBridge.hooks = hooks;
}

VRKWindowHooks VRK_WindowHooks() {
    std::lock_guard<std::mutex> hold(g_windowBridge.lock);
    return g_windowBridge.hooks;
}

float VRKController_FadeLevel() { return VRK_Runtime().fFadeLevel.load(); }
void VRKController_SetFadeLevel(float level) { VRK_Runtime().fFadeLevel = level; }
