#include "engine/world/vrk_objects.h"

#include <cstdint>
#include <cstdio>

#include "core/log.h"
#include "core/zmem.h"
#include "engine/world/resource_registry.h"
#include "engine/world/vrk_audio_seam.h"
#include "engine/world/vrk_object_list.h"
#include "engine/world/vrk_rand.h"

namespace {
bool Usable(const void* p) { return p != nullptr && ZIsValidPointer(p); }
}  // namespace

VRKEntity::VRKEntity() = default;

VRKCreature::VRKCreature() {
    iObjectType = kVRKTypeCreature;
    iClassType = kVRKClassCreature;
    fHealth = fMaxHealth = 9.0f;
}

bool VRKCreature::PlayHurtSound() {
    if (iCreatureType < 100)
        AudioSystem_PlaySoundAt(1553 + VRK_Rand() % 3, iMap, GetTileX(), GetTileY(), 75, 0);
    return true;
}

bool VRKChampion::PlayHurtSound() {
    const VRKChampionDef* row = GetChampionDef(iDefIndex);
    const VRKVoiceDef* voice = row != nullptr ? FindVoiceDef(row->szVoiceName) : nullptr;
    if (voice != nullptr && voice->xGetHit.iCount > 0)
        AudioSystem_PlaySoundAt(voice->xGetHit.iFirstSound + VRK_Rand() % voice->xGetHit.iCount, iMap,
                                GetTileX(), GetTileY(), 150, 0);
    AudioSystem_PlaySoundAt(1553 + VRK_Rand() % 3, iMap, GetTileX(), GetTileY(), 75, 0);
    return true;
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

VRKChampion* VRKPlayer::GetRandomLivingChampion() const {
    const int r = VRK_Rand() % 8;
    VRKChampion* last = nullptr;
    for (int i = 0; i < 8; ++i) {
        last = GetChampion((r + i) % 8);
        if (last != nullptr && last->fHealth > 0.0f) return last;
    }
    return last;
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

VRKActuator::VRKActuator() {
    iObjectType = kVRKTypeActuator;
    iClassType = kVRKClassActuator;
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
