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

bool VRKPlayer::IsAnyChampionAlive() const {
    for (int slot = 0; slot < kVRKChampionSlots; ++slot)
        if (const VRKChampion* c = GetChampion(slot); c != nullptr && c->IsAlive()) return true;
    return false;
}

bool VRKPlayer::ApplyDamage(const VRKBuffDamage* damage) {
    if (!Usable(damage)) return false;
    for (int slot = 0; slot < kVRKChampionSlots; ++slot) {
        VRKChampion* c = GetChampion(slot);
        if (c == nullptr || !c->IsAlive()) continue;
        c->fHealth -= damage->fAmount;
        if (c->fHealth < 0.0f) {
            c->fHealth = 0.0f;
            c->bKilled = c->bDead = 1;
        }
    }
    return true;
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
