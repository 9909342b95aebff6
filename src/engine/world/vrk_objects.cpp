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

