/*
 * Turns mouse and keyboard callbacks into actions of the local party. A left or right press is
 * hit-tested to a zone number, and ranges of that number choose the action and its champion, slot
 * or direction. Ordinary keys first serve the intro and reach the game action only while
 * forwarding is on; special keys adjust the view directly. The handlers that act on the party hold
 * the engine's world mutex from the party lookup to the end of the action. The inventory, stats
 * and candidate flags are shared through VRK_View().
 */
#include "engine/runtime/vrk_input.h"

#include "engine/runtime/vrk_runtime_state.h"

#include <mutex>

#include "core/log.h"
#include "core/zmem.h"
#include "engine/runtime/vrk_engine_audio.h"
#include "engine/runtime/vrk_launch.h"
#include "engine/runtime/vrk_run_loops.h"
#include "engine/world/vrk_click_zones.h"
#include "engine/world/vrk_engine.h"
#include "engine/world/vrk_hands.h"
#include "engine/world/vrk_interaction.h"
#include "engine/world/vrk_interface_zones.h"
#include "engine/world/vrk_movement.h"
#include "engine/world/vrk_objects.h"
#include "engine/world/vrk_usable.h"
#include "engine/world/vrk_view_switches.h"


// The two coordinates are separate atomics, readable without the world mutex but not taken
// together as one pair.
int VRK_GetMouseX() { return VRK_Runtime().iMouseX.load(); }
int VRK_GetMouseY() { return VRK_Runtime().iMouseY.load(); }

namespace {
constexpr int kKeyEscape = 27;
constexpr int kButtonLeft = 0;
constexpr int kButtonRight = 2;
constexpr int kStatePressed = 0;

enum SpecialKey { kKeyLeft = 100, kKeyUp = 101, kKeyRight = 102, kKeyDown = 103, kKeyPageUp = 104, kKeyPageDown = 105 };

void StorePosition(int x, int y) {
    VRK_Runtime().iMouseX = x;
    VRK_Runtime().iMouseY = y;
}

// The engine of the launch and its local party; both valid or neither.
struct Local {
    VRKEngine* engine = nullptr;
    VRKPlayer* party = nullptr;
};
// Both fields are filled only after both checks pass, so callers need to test the engine alone.
// They call this with the world mutex held.
Local FindLocal() {
    Local l;
    VRKEngine* e = VRK_GetEngine();
    if (!Usable(e)) return l;
    VRKPlayer* p = e->GetPlayer(0);
    if (!Usable(p)) return l;
    l.engine = e;
    l.party = p;
    return l;
}

void Refresh(const Local& l) { l.engine->RefreshInterfaceZones(l.party, false); }

// Inventory slot (column, row) of inventory number n: the champion of a
// hand zone, or the current one (-1).
void Slot(const Local& l, int champion, int inventory, int column, int row) {
    // The argument order changes here: Slot takes column then row, VRK_UI_InventoryClick row then
    // column.
    VRK_UI_InventoryClick(l.engine, l.party, champion, inventory, row, column);
}

// A zone that no branch names does nothing.
void LeftClick(const Local& l, int zone, int x, int y) {
    VRKEngine* e = l.engine;
    VRKPlayer* p = l.party;
    if (zone >= 2 && zone <= 5) {
        VRK_UI_FloorClick(e, x, y, zone);
    } else if (zone == 6 || zone == 7) {
        VRK_UI_ThrowHandObject(e, zone == 7 ? 1 : 0);
    } else if (zone == 8) {
        VRK_UI_TryWallActuatorFrontThing(e, p);
    } else if (zone == 10) {
        // Zone 10 acts only while it is enabled; zone 105 below reaches the same unlock without
        // that test.
        if (VRKController_IsClickZoneEnabled(10)) VRK_UI_UnlockDoor(e, p);
    } else if (zone >= 11 && zone <= 16) {
        using Move = bool (*)(VRKEngine*, VRKPlayer*);
        static const Move kMoves[6] = {VRK_UI_TurnLeft,  VRK_UI_MoveForward,  VRK_UI_TurnRight,
                                       VRK_UI_StrafeLeft, VRK_UI_MoveBackward, VRK_UI_StrafeRight};
        // The table follows the zone order, so zone 12 is index 1 and moves forward.
        kMoves[zone - 11](e, p);
    } else if (zone >= 33 && zone <= 40) {
        // Zones 33..40 stand for champions 0..7, as 41..48 do for the right hand below.
        Slot(l, zone - 33, kVRKInvHandLeft, 0, 0);
    } else if (zone >= 41 && zone <= 48) {
        Slot(l, zone - 41, kVRKInvHandRight, 0, 0);
    } else if (zone >= 49 && zone <= 52) {
        VRK_UI_SwitchToHandAction(e, p, zone - 49);
    } else if (zone >= 57 && zone <= 59) {
        VRK_UI_EngageAction(e, p, zone - 57);
    } else if (zone >= 63 && zone <= 79) {
        // Subtracting 62 rather than 63 starts the range at column 1: zone 63 is column 1 row 0,
        // zone 70 column 8 row 0, zone 71 column 0 row 1 and zone 79 column 8 row 1. Cell (0, 0)
        // is not reached from this range.
        Slot(l, -1, kVRKInvBackpack, (zone - 62) % 9, (zone - 62) / 9);
    } else if (zone == 80) {
        Slot(l, -1, kVRKInvHead, 0, 0);
    } else if (zone >= 82 && zone <= 87) {
        // back, torso, legs, foot, left hand, right hand
        Slot(l, -1, kVRKInvBack + (zone - 82), 0, 0);
    } else if (zone == 88 || zone == 89) {
        Slot(l, -1, kVRKInvPouch, 0, zone - 88);
    } else if (zone >= 90 && zone <= 93) {
        // Two by two cells: zone 91 is column 1 row 0, zone 92 column 0 row 1.
        Slot(l, -1, kVRKInvScabbard, (zone - 90) % 2, (zone - 90) / 2);
    } else if (zone == 94) {
        VRK_UI_ConsumeHandObject(e, p);
    } else if (zone == 95) {
        VRK_UI_ToggleStats();
    } else if (zone == 96) {
        VRK_UI_AcceptChampion(e, p, 0);
    } else if (zone == 105) {
        VRK_UI_UnlockDoor(e, p);
    } else if (zone == 106 || zone == 107) {
        VRK_UI_AlcoveClick(e, p, x, y, zone);
    } else if (zone == 108) {
        VRK_View().bActionMenu = 0;
        e->iSelectedChampion = -1;
        Refresh(l);
    } else if (zone == 109) {
        VRK_UI_HideInventory();
        Refresh(l);
    }
}

void RightClick(const Local& l, int zone) {
    if (zone >= 17 && zone <= 24) {
        // Zones 17..24 give champions 0..7. The champion is set before the refresh, so the zones
        // are rebuilt for the new one.
        l.party->iCurrentChampion = zone - 17;
        VRK_UI_ShowInventory();
        Refresh(l);
    } else if (zone == 0) {
        VRK_UI_ToggleInventory();
        Refresh(l);
    }
}

// The party-slot-0 action of a game key; false for a key without one.
bool RunKey(const Local& l, unsigned char key) {
    using Move = bool (*)(VRKEngine*, VRKPlayer*);
    // '1'..'6' as on a numeric keypad.
    static const Move kPad[6] = {VRK_UI_StrafeLeft, VRK_UI_MoveBackward, VRK_UI_StrafeRight,
                                 VRK_UI_TurnLeft,   VRK_UI_MoveForward,  VRK_UI_TurnRight};
    // The index is the distance from '1', so '5' picks entry 4 and moves forward.
    if (key >= '1' && key <= '6') return kPad[key - '1'](l.engine, l.party);
    if (key == ' ') return VRK_UI_Jump(l.engine);
    if (key == 'v') return VRK_CyclePreset(l.engine) != 0;
    return false;
}
}  // namespace

void VRKController_OnMouse(int button, int state, int x, int y) {
    // Stored before the filter, so releases and other buttons update the position too.
    StorePosition(x, y);
    if (state != kStatePressed || (button != kButtonLeft && button != kButtonRight)) return;
    VRKEngine* e = VRK_GetEngine();
    if (!Usable(e)) return;
    std::lock_guard<std::recursive_mutex> hold(e->WorldMutex());
    // The engine is looked up once to get at its mutex, then again with the party once the mutex
    // is held.
    const Local l = FindLocal();
    if (l.engine == nullptr) return;
    // The button is part of the test, so one point can answer differently for left and right.
    const int zone = ClickZone_HitTest(x, y, button);
    if (button == kButtonLeft)
        LeftClick(l, zone, x, y);
    else
        RightClick(l, zone);
}

void VRKController_OnMouseMotion(int x, int y) { StorePosition(x, y); }
void VRKController_OnPassiveMouseMotion(int x, int y) { StorePosition(x, y); }

void VRK_UI_OnKey(unsigned char key, int, int) {
    // Escape is handled before the engine check, so it works without a usable engine.
    if (key == kKeyEscape) VRK_UI_Quit();
    VRKEngine* e = VRK_GetEngine();
    if (!Usable(e)) return;
    std::lock_guard<std::recursive_mutex> hold(e->WorldMutex());
    const Local l = FindLocal();
    if (l.engine != nullptr) RunKey(l, key);
}

void VRK_UI_OnSpecialKey(int key, int, int) {
    VRKEngine* e = VRK_GetEngine();
    if (!Usable(e)) return;
    std::lock_guard<std::recursive_mutex> hold(e->WorldMutex());
    const Local l = FindLocal();
    if (l.engine == nullptr) return;
    // Left and right change the field of view, up and down the pitch, and the page keys the eye
    // height by a tenth per press.
    switch (key) {
        case kKeyLeft: VRK_AdjustFieldOfView(l.party, -1, l.engine); break;
        case kKeyRight: VRK_AdjustFieldOfView(l.party, 1, l.engine); break;
        case kKeyUp: VRK_AdjustPitch(l.party, 1.0f, l.engine); break;
        case kKeyDown: VRK_AdjustPitch(l.party, -1.0f, l.engine); break;
        case kKeyPageUp: VRK_UI_AdjustEyeHeight(l.party, 0.1f); break;
        case kKeyPageDown: VRK_UI_AdjustEyeHeight(l.party, -0.1f); break;
        default: break;
    }
}

void VRKController_OnKeyboard(unsigned char key, int x, int y) {
    // A space asks to skip the intro only while it waits and is not yet fading. The same press
    // still goes on to VRK_UI_OnKey below when forwarding is on, where it means a jump.
    if (key == ' ' && VRK_Runtime().bIntroWait && !VRK_Runtime().bIntroFading) VRK_Runtime().bIntroSkipRequest = 1;
    if (key == kKeyEscape) VRK_UI_Quit();
    if (VRK_Runtime().bIntroForwardKeys) VRK_UI_OnKey(key, x, y);
}

void VRK_UI_Quit() { VRK_LeaveProcess(1); }

bool VRKController_IsClickZoneEnabled(int zone) { return ClickZone_IsEnabled(zone); }

void VRK_UI_ShowInventory() {
    VRK_View().bInventoryShown = 1;
    VRK_View().bStatsShown = 1;
    VRK_View().bCandidateMode = 0;
}

void VRK_UI_HideInventory() { VRK_View().bInventoryShown = VRK_View().bStatsShown = VRK_View().bCandidateMode = 0; }

// Opening leaves the stats and candidate flags as they are; closing clears both. Closing with a
// candidate pending also drops the pending flag and removes the party's candidates, a step
// VRK_UI_HideInventory does not take.
void VRK_UI_ToggleInventory() {
    const bool wasShown = VRK_View().bInventoryShown != 0;
    VRK_View().bInventoryShown = wasShown ? 0 : 1;
    if (wasShown) VRK_View().bStatsShown = VRK_View().bCandidateMode = 0;
    if (VRK_View().bCandidatePending && !VRK_View().bInventoryShown) {
        VRK_View().bCandidatePending = 0;
        VRKEngine* e = VRK_GetEngine();
        VRKPlayer* p = Usable(e) ? e->GetPlayer(0) : nullptr;
        if (Usable(p)) p->RemoveCandidates();
    }
}

void VRK_UI_ToggleStats() {
    LogColor(0, 10, 0, "EYE ACTIVATED!\n");
    // Independent of the inventory flag, so the stats can be switched while the inventory stays
    // open.
    VRK_View().bStatsShown = VRK_View().bStatsShown ? 0 : 1;
}

void VRK_InstallEngineHooks(VRKEngine* engine) {
    if (!Usable(engine)) return;
    engine->xRuntimeHooks.loadSounds = &VRK_LoadEngineSounds;
    // The engine given to the hook is not used, because VRK_UI_OnKey finds the launch's engine by
    // itself.
    engine->xRuntimeHooks.forwardKey = [](VRKEngine*, unsigned char key, int x, int y) { VRK_UI_OnKey(key, x, y); };
}
