// VRKItem: an item's tick (flight, ricochet, bounce and rest, with the
// landing message to its tile), its containers, and the item definition row
// of an item object.
#include <cmath>
#include <cstdint>

#include "core/log.h"
#include "core/zmem.h"
#include "engine/world/resource_registry.h"
#include "engine/world/vrk_audio_seam.h"
#include "engine/world/vrk_engine.h"
#include "engine/world/vrk_objects.h"
#include "engine/world/vrk_rand.h"
#include "engine/world/vrk_usable.h"

namespace {
// Item category of an object type: 17..22 give 5..10, any other type the
// fallback.
int CategoryOfType(int type, int otherwise) {
    return type >= kVRKTypeWeapon && type <= kVRKTypeMiscellaneous ? type - 12 : otherwise;
}

// A draw in [-1, 1) in steps of 0.001.
float RandomUnit() { return float(VRK_Rand() % 2000 - 1000) / 1000.0f; }
}  // namespace

// With bActiveUpdate at 0, UpdateCycle still calls Move but skips the hit and landing handling
// until the flag becomes 1.
VRKItem::VRKItem() {
    iObjectType = kVRKTypeItem;
    iClassType = kVRKClassGeneralItem;
    bUseGravity = 0;
    bActiveUpdate = 0;
}

VRKItemDef* GetObjectItemDef(const VRKObject* object) {
    if (!Usable(object)) return nullptr;
    // A type outside 17 to 22 is looked up in category 0, unlike the knock sound in UpdateCycle,
    // which falls back to the type number itself.
    return VRK_DefinitionsOf(object).GetItemDef(CategoryOfType(object->iObjectType, 0), object->iDMNativeSubType);
}

bool VRKItem::TracePrint() {
    LogPrefixedNull("VRKItem::TracePrint", 0, 7, 0, "Item (sub:%d) %08x [%05d] @(%d,%d,%d) / T: %d / Pos: %d (%s)\n",
                    iObjectType, static_cast<unsigned>(reinterpret_cast<uintptr_t>(this)), iInternalID, iMap,
                    GetTileX(), GetTileY(), iDMNativeSubType, iDMSidePosition, VRK_ClassTypeName(iClassType));
    return true;
}

bool VRKItem::Move(bool) {
    // bLockFreeMove is set by UpdateCycle once the bouncing has died down; from then on the item
    // is not moved here, only kept from lying below z 0.
    if (!bLockFreeMove) return UpdateMove();
    if (f3Position.z < 0.0f) f3Position.z = 0.0f;
    return true;
}

bool VRKItem::EnterContainer(const void* container) {
    // Entering the container it is already in succeeds again; a different one is refused until
    // LeaveContainer has run.
    if (!Usable(container) || (xContainer != nullptr && xContainer != container)) return false;
    xContainer = container;
    if (Usable(xEngine)) xEngine->SetHeld(this, true);
    return true;
}

bool VRKItem::LeaveContainer(const void* container) {
    if (container == nullptr || xContainer != container) return false;
    xContainer = nullptr;
    if (Usable(xEngine)) xEngine->SetHeld(this, false);
    return true;
}

// Moves first, then acts on the flags. A landing is tested before a hit, so a tick with both
// counts as a landing and the hit is dropped. An item that strikes something is turned back and
// set falling, then loses speed at each landing until it rests.
bool VRKItem::UpdateCycle(bool full) {
    Move(full);
    if (bActiveUpdate != 1) return true;
    VRKVector3& pos = f3Position;
    VRKVector3& dir = f3Direction;
    VRKVector3& speed = f3Speed;
    VRKVector3& acc = f3Acceleration;
    // A missile may carry a real item; without one it is a pure spell, which makes no knock and
    // does not bounce.
    VRKItem* carried = nullptr;
    if (IsMissile() && Usable(static_cast<VRKMissile*>(this)->xCarriedItem))
        carried = static_cast<VRKMissile*>(this)->xCarriedItem;

    if (bJustHitGround && bFallingOver) {
        bJustHitGround = bJustHitSomething = bFlyingOver = 0;
        bFallingOver = 1;
        bMarkedForDestruction = 0;
        dir.z = 1.0f;
        // Each landing keeps 45 percent of speed.x and gives it to both horizontal axes. If
        // nothing else changes the speed, 0.1 becomes 0.045, 0.02025, 0.0091 and then 0.0041,
        // which is not above 0.005, so the fourth landing ends in rest.
        const float f = 0.45f * speed.x;
        if (f > 0.005f) {
            speed = {f, f, std::fabs(f)};
            acc.z = -0.01f;
        } else {
            speed = acc = {0, 0, 0};
            bLockFreeMove = 1;
            bJustHitSomething = bFlyingOver = bFallingOver = bJustHitGround = 0;
            pos.z = 0.0f;
            // The floor under it hears that something landed.
            if (Usable(xEngine))
                xEngine->CreateMessageEvent(carried != nullptr ? carried : this, kVRKActionSet, GetTileX(), GetTileY(),
                                            iMap, 0, 0);
        }
    } else if (bJustHitSomething && (bFlyingOver || bFallingOver)) {
        // Taking back the destruction mark lets the object outlive the hit and drop to the floor.
        bMarkedForDestruction = bJustHitSomething = bFlyingOver = 0;
        bFallingOver = 1;
        bool bounceOff = true;
        if (IsMissile()) {
            if (carried != nullptr) {
                const VRKItemDef* def = VRK_DefinitionsOf(this).GetItemDef(
                    CategoryOfType(carried->iObjectType, carried->iObjectType), carried->iDMNativeSubType);
                if (def != nullptr)
                    AudioSystem_PlaySoundAt(def->xSounds[kItemSoundKnock].iSoundId, iMap, GetTileX(), GetTileY(), 100,
                                            0);
            } else {
                bJustHitSomething = 1;  // a pure spell explodes instead
                bounceOff = false;
            }
            // Stands outside the test for a carried item, so a spell that strikes a closed door
            // sounds the door as well.
            if (Usable(xEngine) && xEngine->IsDoorClosed(GetTileX(), GetTileY(), iMap)) {
                const auto* door = static_cast<const VRKDoor*>(xEngine->FindDoorAt(iMap, GetTileX(), GetTileY()));
                const VRKDoorDef* def =
                    door != nullptr ? VRK_DefinitionsOf(door).GetDoorDef(0, door->iDoorType) : nullptr;
                if (def != nullptr) AudioSystem_PlaySoundAt(def->iHitSound, iMap, GetTileX(), GetTileY(), 75, 0);
            }
        }
        if (bounceOff) {
            VRKVector3 r;
            r.x = RandomUnit();
            r.y = RandomUnit();
            r.z = RandomUnit();
            // The scatter grows with the signed sum of both directions. For (1, 0) s is 1/6, so
            // dir.x ends between about -0.385 and -0.275 and dir.y within about 0.055 of 0; for
            // (0.5, -0.5) the sum is 0 and nothing scatters.
            const float s = (dir.x + dir.y) / 6.0f;
            r = {r.x * s, r.y * s, r.z * s};
            dir.x = -(r.x + dir.x) * 0.33f;
            dir.y = -(r.y + dir.y) * 0.33f;
            dir.z = 1.0f;
            // Both axes take half the mean speed: 0.2 and 0.1 give 0.075 each.
            speed.x = speed.y = (speed.x + speed.y) / 2.0f * 0.5f;
            speed.z = 0.0f;
            acc.z = -0.01f;
        }
    }
    return true;
}
