/*
 * Holds the camera vectors and the status line in the runtime state and hands them out by copy.
 * Each pair of setter and getter shares one mutex, so a reader on another thread gets the eye and
 * direction of the same update and no half-written text. Once the hooks are installed, the world's
 * movement code reaches both setters without calling them by name.
 */
#include "engine/runtime/vrk_camera.h"

#include <cstdio>
#include <mutex>

#include "engine/runtime/vrk_runtime_state.h"
#include "engine/world/vrk_hands.h"
#include "engine/world/vrk_movement.h"

bool VRK_SetCameraVectors(const VRKVector3& eye, const VRKVector3& direction) {
    VRKRuntimeState& r = VRK_Runtime();
    std::lock_guard<std::mutex> hold(r.xCameraMutex);
    r.f3CameraEye = eye;
    r.f3CameraDirection = direction;
    return true;
}

void VRK_GetCameraVectors(VRKVector3* eye, VRKVector3* direction) {
    VRKRuntimeState& r = VRK_Runtime();
    std::lock_guard<std::mutex> hold(r.xCameraMutex);
    // Either pointer may be null when the caller wants just one vector.
    if (eye != nullptr) *eye = r.f3CameraEye;
    if (direction != nullptr) *direction = r.f3CameraDirection;
}

void VRK_SetStatusMessage(const char* text) {
    VRKRuntimeState& r = VRK_Runtime();
    std::lock_guard<std::mutex> hold(r.xMessageMutex);
    std::snprintf(r.szStatusMessage, sizeof r.szStatusMessage, "%s", text != nullptr ? text : "");
}

void VRK_GetStatusMessage(char* out, int size) {
    if (out == nullptr || size <= 0) return;
    VRKRuntimeState& r = VRK_Runtime();
    std::lock_guard<std::mutex> hold(r.xMessageMutex);
    std::snprintf(out, static_cast<size_t>(size), "%s", r.szStatusMessage);
}

void VRK_InstallMovementHooks() {
    // Starts from the hooks already set, so replacing setCamera leaves the others in place.
    VRKMovementHooks hooks = VRK_GetMovementHooks();
    hooks.setCamera = [](const VRKVector3& eye, const VRKVector3& rotation) { VRK_SetCameraVectors(eye, rotation); };
    VRK_SetMovementHooks(hooks);
    VRK_SetStatusSink(&VRK_SetStatusMessage);
}
