// The pointers objects keep to other objects (a message's sender, a damage
// record's source, a missile's carried item, an actuator's decoration, a
// party's champions, hand item and spell lights, a champion's inventory),
// cleared here when the object they point at is destroyed, and what a
// destroyed container held, let go.
#include "core/zmem.h"
#include "engine/world/vrk_inventory.h"
#include "engine/world/vrk_object_list.h"
#include "engine/world/vrk_objects.h"
#include "engine/world/vrk_usable.h"

namespace {
// The container gone is held by, or null (only items and missiles are held).
const void* ContainerOf(const VRKObject* gone) {
    const auto* item = dynamic_cast<const VRKItem*>(gone);
    return item != nullptr ? item->GetContainer() : nullptr;
}

void ForgetInInventories(VRKChampion* champion, const VRKObject* gone) {
    const void* container = ContainerOf(gone);
    if (container == nullptr || !Usable(champion->xInventory)) return;
    for (VRKInventory* grid : champion->xInventory->axInventories) {
        if (grid == nullptr || grid != container) continue;
        for (VRKObject*& slot : grid->axSlots)
            if (slot == gone) slot = nullptr;
    }
}

void ForgetInParty(VRKPlayer* party, const VRKObject* gone) {
    if (party->xHandItem == gone) party->xHandItem = nullptr;
    if (Usable(party->xSpellLights)) party->xSpellLights->RemoveObject(const_cast<VRKObject*>(gone));
    bool removed = false, any = false;
    for (VRKChampion*& c : party->axChampions) {
        if (c == gone) {
            c = nullptr;
            removed = true;
        }
        if (!Usable(c)) continue;
        any = true;
        ForgetInInventories(c, gone);
    }
    if (removed && !any) party->bPartyEmpty = 1;
}
}  // namespace

void VRK_ForgetObject(VRKObject* holder, const VRKObject* gone) {
    if (!Usable(holder) || gone == nullptr || holder == gone) return;
    if (auto* m = dynamic_cast<VRKMessageEvent*>(holder)) {
        if (m->xSender != gone) return;
        m->xSender = nullptr;
        m->MarkForDestruction();
    } else if (auto* d = dynamic_cast<VRKBuffDamage*>(holder)) {
        if (d->xSource == gone) d->xSource = nullptr;
    } else if (auto* missile = dynamic_cast<VRKMissile*>(holder)) {
        if (missile->xCarriedItem == gone) missile->xCarriedItem = nullptr;
    } else if (auto* a = dynamic_cast<VRKActuator*>(holder)) {
        if (a->xLinkedDecoration == gone) a->xLinkedDecoration = nullptr;
    } else if (auto* party = dynamic_cast<VRKPlayer*>(holder)) {
        ForgetInParty(party, gone);
    } else if (auto* champion = dynamic_cast<VRKChampion*>(holder)) {
        ForgetInInventories(champion, gone);
    }
}

void VRK_ReleaseHeld(VRKObject* dying) {
    if (auto* missile = dynamic_cast<VRKMissile*>(dying)) missile->ReleaseCarriedItem();
}
