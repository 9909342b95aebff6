#include "engine/runtime/vrk_camera.h"

#include <cstdio>
#include <mutex>

#include "engine/world/vrk_movement.h"

namespace {

std::mutex g_cameraMutex;
VRKVector3 g_cameraEye = {0.0f, 0.0f, 0.0f};
VRKVector3 g_cameraDirection = {0.0f, 0.0f, 0.0f};

}  // namespace

bool VRK_SetCameraVectors(const VRKVector3& eye, const VRKVector3& direction) {
    std::lock_guard<std::mutex> hold(g_cameraMutex);
    g_cameraEye = eye;
    g_cameraDirection = direction;
    return true;
}

void VRK_GetCameraVectors(VRKVector3* eye, VRKVector3* direction) {
    std::lock_guard<std::mutex> hold(g_cameraMutex);
    if (eye != nullptr) *eye = g_cameraEye;
    if (direction != nullptr) *direction = g_cameraDirection;
}

namespace {
std::mutex g_messageMutex;
char g_statusMessage[512] = {};
}  // namespace

void VRK_SetStatusMessage(const char* text) {
    std::lock_guard<std::mutex> hold(g_messageMutex);
    std::snprintf(g_statusMessage, sizeof g_statusMessage, "%s", text != nullptr ? text : "");
}

void VRK_GetStatusMessage(char* out, int size) {
    if (out == nullptr || size <= 0) return;
    std::lock_guard<std::mutex> hold(g_messageMutex);
    std::snprintf(out, static_cast<size_t>(size), "%s", g_statusMessage);
}

void VRK_InstallMovementHooks() {
    VRKMovementHooks hooks = VRK_SetMovementHooks(VRKMovementHooks{});
    hooks.setCamera = [](const VRKVector3& eye, const VRKVector3& rotation) { VRK_SetCameraVectors(eye, rotation); };
    hooks.setStatusMessage = &VRK_SetStatusMessage;
    VRK_SetMovementHooks(hooks);
}
