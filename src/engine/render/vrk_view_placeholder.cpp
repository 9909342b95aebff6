// The 3D view until it is built: it draws nothing.
#include "engine/render/vrk_frame.h"

void DrawView(VRKPlayer*, int) {}
void DrawBumpTestScene() {}
