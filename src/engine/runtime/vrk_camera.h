// The renderer's camera vectors: the eye position and head rotation of the
// local party, set where the camera moves (service start, steps, stairs,
// teleports) and read by the 3D view on the window's thread.
#pragma once
#include "engine/world/vrk_object.h"

bool VRK_SetCameraVectors(const VRKVector3& eye, const VRKVector3& direction);
void VRK_GetCameraVectors(VRKVector3* eye, VRKVector3* direction);

// The interface message line that the 2D interface draws (at most 511
// characters are kept).
void VRK_SetStatusMessage(const char* text);
void VRK_GetStatusMessage(char* out, int size);

// Points the world's movement hooks at the camera vectors and the message
// line above (the screen's "MAP" variable belongs to the window).
void VRK_InstallMovementHooks();
