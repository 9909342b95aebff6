/*
 * Rewrites the click-zone table in layers, where a later layer overrides what an earlier one set:
 * first the candidate and inventory modes, then the moving or standing state with the square
 * ahead, last the champions who are missing or not alive. The view flags and the party's facing
 * are read anew on each call, so the order of the layers alone settles a zone that two of them
 * touch.
 */
#include "engine/world/vrk_interface_zones.h"

#include "core/zmem.h"
#include "engine/world/vrk_click_zones.h"
#include "engine/world/vrk_engine.h"
#include "engine/world/vrk_map.h"
#include "engine/world/vrk_objects.h"


namespace {
void Enable(int first, int last) {
    for (int n = first; n <= last; ++n) ClickZone_Enable(n);
}
void Disable(int first, int last) {
    for (int n = first; n <= last; ++n) ClickZone_Disable(n);
}
}  // namespace

void VRKEngine::RefreshInterfaceZones(VRKPlayer* p, bool moving) {
    if (p == nullptr || !ZIsValidPointer(p)) return;
    if (!VRK_View().bCandidateMode) {
        Enable(97, 104);
        Disable(110, 110);
        Disable(109, 109);
    }
    bool worked = false, alcove = false;
    if (VRK_View().bInventoryShown) {
        Disable(2, 8);
        Disable(11, 16);
        Disable(105, 107);
        if (VRK_View().bCandidateMode) {
            Disable(97, 104);
            Disable(49, 56);
            Disable(57, 59);
            Disable(60, 60);
        }
        Enable(62, 79);
        Enable(90, 93);
        Enable(88, 89);
        Enable(80, 87);
        Enable(94, 95);
        if (VRK_View().bCandidateMode) Enable(96, 96);
        Enable(110, 110);
        Enable(109, 109);
    } else {
        Disable(96, 96);
        Enable(2, 7);
        Enable(11, 16);
        Disable(62, 79);
        Disable(90, 93);
        Disable(88, 89);
        Disable(80, 87);
        Disable(94, 95);
        Enable(49, 52);
        if (p->IsFacingInteractive()) {
            Enable(105, 105);
            worked = true;
        }
        if (p->IsFacingFlaggedDecoration()) {
            Enable(106, 107);
            alcove = true;
        }
        // Must follow the Enable of 2 to 7 above, or zones 6 and 7 would come back on in front of
        // a solid square.
        if (p->IsFacingSolid()) Disable(6, 7);
    }
    if (moving) {
        Disable(10, 10);
        Disable(49, 52);
        Disable(57, 60);
        Disable(105, 105);
    } else {
        const int ax = p->GetFrontTileX(), ay = p->GetFrontTileY();
        uint8_t tile = 0;
        GetTileByteAt(&tile, ax, ay, p->iMap);
        // The type sits in the top three bits of the tile byte: 0x65 >> 5 gives 3, and the low
        // five bits are dropped.
        const int type = tile >> 5;
        if (type == kVRKSquareWall && !VRK_View().bInventoryShown && !worked && !alcove)
            Enable(8, 8);
        else
            Disable(8, 8);
        const auto* door = type == kVRKSquareDoor ? dynamic_cast<const VRKDoor*>(FindDoorAt(p->iMap, ax, ay)) : nullptr;
        if (door != nullptr && door->bButton)
            Enable(10, 10);
        else
            Disable(10, 10);
        // In candidate mode neither group is touched here, so a standing party keeps 49 to 60 as
        // the inventory branch left them.
        if (!VRK_View().bCandidateMode) {
            if (!VRK_View().bActionMenu) {
                Enable(49, 52);
                Disable(57, 60);
            } else {
                Disable(49, 52);
                Enable(57, 60);
            }
        }
    }
    // Runs last because the blocks above switch 49 to 52 on as a group; with champion 2 not alive,
    // zone 51 goes off again.
    for (int j = 0; j < 4; ++j) {
        const VRKChampion* c = p->GetChampion(j);
        if (c == nullptr || !c->IsAlive()) ClickZone_Disable(49 + j);
    }
}
