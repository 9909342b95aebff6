#include "engine/world/vrk_objects.h"

#include <cstdint>
#include <cstdio>

#include "core/log.h"
#include "core/zmem.h"
#include "engine/world/vrk_object_list.h"

namespace {
bool Usable(const void* p) { return p != nullptr && ZIsValidPointer(p); }
}  // namespace

VRKEntity::VRKEntity() = default;

VRKCreature::VRKCreature() {
    iObjectType = kVRKTypeCreature;
    iClassType = kVRKClassCreature;
    fHealth = fMaxHealth = 9.0f;
}

VRKChampion::VRKChampion() {
    iObjectType = kVRKTypeChampion;
    iClassType = kVRKClassChampion;
}

VRKPlayer::VRKPlayer() : xSpellLights(new VRKObjectList()) {
    iObjectType = kVRKTypePlayer;
    iClassType = kVRKClassPlayer;
}

VRKPlayer::~VRKPlayer() { delete xSpellLights; }

VRKChampion* VRKPlayer::GetChampion(int slot) const {
    if (slot < 0 || slot >= kVRKChampionSlots) return nullptr;
    return Usable(axChampions[slot]) ? axChampions[slot] : nullptr;
}

bool VRKPlayer::NotifyHit() {
    const VRKChampion* leader = GetLeader();
    if (leader != nullptr && leader->IsAlive()) return true;
    for (int k = 1; k <= kVRKChampionSlots; ++k) {
        const int slot = (iLeaderIndex + k) % kVRKChampionSlots;
        const VRKChampion* c = GetChampion(slot);
        if (c != nullptr && c->IsAlive()) {
            iLeaderIndex = slot;
            break;
        }
    }
    return true;
}

VRKDoor::VRKDoor() {
    iObjectType = kVRKTypeDoor;
    iClassType = kVRKClassDoor;
}

VRKTeleporter::VRKTeleporter() {
    iObjectType = kVRKTypeTeleporter;
    iClassType = kVRKClassTeleporter;
    iInternalID = 0;
}

VRKItem::VRKItem() {
    iObjectType = kVRKTypeItem;
    iClassType = kVRKClassGeneralItem;
    bUseGravity = 0;
    bActiveUpdate = 0;
}

VRKMissile::VRKMissile() {
    iObjectType = kVRKTypeMissile;
    iClassType = kVRKClassSpellMissile;
    bLockFreeMove = 0;
    bActiveUpdate = 1;
    bOriginatedOnTile = 1;
    bJustHitSomething = 0;
}

VRKActuator::VRKActuator() {
    iObjectType = kVRKTypeActuator;
    iClassType = kVRKClassActuator;
}

VRKDecoration::VRKDecoration() {
    iObjectType = kVRKTypeFloorElement;
    iClassType = kVRKClassDecoration;
}

bool VRKDecoration::TracePrint() {
    LogColor(0, 0, 10, "Decoration %08x @(%d,%d,%d) / T: %d\n",
             static_cast<unsigned>(reinterpret_cast<uintptr_t>(this)), iMap, int(f3Position.x),
             int(f3Position.y), iGraphicsNumber);
    LogColor(0, 7, 0, "--------------------------\n");
    return true;
}

VRKMessageEvent::VRKMessageEvent() {
    iObjectType = kVRKTypeMessageEvent;
    iClassType = kVRKClassMessageEvent;
    std::snprintf(szName, sizeof(szName), "%s", "Unspecified");
}

bool VRKMessageEvent::SetName(const char* text) {
    if (text != nullptr) std::snprintf(szName, sizeof(szName), "%s", text);
    return true;
}

bool VRKMessageEvent::SetSender(VRKObject* sender) {
    xSender = sender;
    if (Usable(sender) && sender->IsItem()) iSenderKind = kVRKSenderItem;
    return true;
}

bool VRKMessageEvent::SetTarget(int map, float x, float y) {
    iTargetMap = map;
    fTargetX = x;
    fTargetY = y;
    iReserved = 0;
    return true;
}

const char* VRKMessageEvent::GetActionName(int action) {
    static const char* const kNames[4] = {"NONE", "SET/OPEN", "CLEAR/CLOSE", "TOGGLE"};
    return action >= 0 && action <= 3 ? kNames[action] : kNames[0];
}
