#include "engine/render/vrk_view.h"

#include <atomic>

VRKCurrentTileset CurrentTileset = {};
uint8_t bFullBright = 0;

namespace {
VRKSpriteHooks g_hooks;
float g_tint[3] = {0.0f, 1.0f, 1.0f};
int g_windowWidth = 1024, g_windowHeight = 768;
int g_drawnLevel = -1;
std::atomic<int> g_primitives{0};
}  // namespace

VRKSpriteHooks& VRK_SpriteHooks() { return g_hooks; }

// The traversal and tile drawer come in the next change; until then the
// view draws nothing.
int DrawView(VRKPlayer*, int) { return 0; }
void DrawLevel(VRKMap*, VRKPlayer*, bool) {}
bool DrawTile(VRKMap*, VRKPlayer*, int, int, float, float, int, int, bool) { return true; }
int SelectTileset(VRKMap*) { return 0; }
void DrawMapQuad(int, float, float, float, float, float, float, float) {}

void SetInterfaceTint(float red, float green, float blue) { g_tint[0] = red, g_tint[1] = green, g_tint[2] = blue; }
void GetInterfaceTint(float* red, float* green, float* blue) {
    if (red != nullptr) *red = g_tint[0];
    if (green != nullptr) *green = g_tint[1];
    if (blue != nullptr) *blue = g_tint[2];
}

void VRK_SetViewWindowSize(int width, int height) { g_windowWidth = width, g_windowHeight = height; }
void VRK_GetViewWindowSize(int* width, int* height) {
    if (width != nullptr) *width = g_windowWidth;
    if (height != nullptr) *height = g_windowHeight;
}
int VRK_GetDrawnLevel() { return g_drawnLevel; }
void VRK_CountPrimitive() { ++g_primitives; }
int VRK_TakePrimitiveCount() {
    return g_primitives.exchange(0);
}
int VRK_GetPrimitiveCount() { return g_primitives.load(); }
