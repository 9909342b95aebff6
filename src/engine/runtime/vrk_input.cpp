#include "engine/runtime/vrk_input.h"

#include "engine/runtime/vrk_run_loops.h"
#include "engine/world/vrk_click_zones.h"

std::atomic<int32_t> iMouseX{0};
std::atomic<int32_t> iMouseY{0};
std::atomic<uint8_t> bIntroWait{0};
std::atomic<uint8_t> bIntroFading{0};
std::atomic<uint8_t> bIntroSkipRequest{0};
std::atomic<uint8_t> bIntroForwardKeys{0};

int VRK_GetMouseX() { return iMouseX.load(); }
int VRK_GetMouseY() { return iMouseY.load(); }

namespace {
void StorePosition(int x, int y) {
    iMouseX = x;
    iMouseY = y;
}
}  // namespace

void VRKController_OnMouse(int, int, int x, int y) { StorePosition(x, y); }
void VRKController_OnMouseMotion(int x, int y) { StorePosition(x, y); }
void VRKController_OnPassiveMouseMotion(int x, int y) { StorePosition(x, y); }

void VRK_UI_OnKey(unsigned char key, int, int) {
    if (key == 27) VRK_UI_Quit();
}
void VRK_UI_OnSpecialKey(int, int, int) {}

void VRKController_OnKeyboard(unsigned char key, int x, int y) {
    if (key == ' ' && bIntroWait && !bIntroFading) bIntroSkipRequest = 1;
    if (key == 27) VRK_UI_Quit();
    if (bIntroForwardKeys) VRK_UI_OnKey(key, x, y);
}

void VRK_UI_Quit() { VRK_LeaveProcess(1); }

bool VRKController_IsClickZoneEnabled(int zone) { return ClickZone_IsEnabled(zone); }

void VRK_UI_ShowInventory() {}
void VRK_UI_HideInventory() {}
void VRK_UI_ToggleInventory() {}
void VRK_UI_ToggleStats() {}
