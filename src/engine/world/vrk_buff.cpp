// VRKBuffDamage: a one-shot damage record that doors, creatures and the
// champions' actions create and apply once to a creature, a champion or a
// party; the application marks the record for the sweep.
#include "core/log.h"
#include "core/zmem.h"
#include "engine/world/vrk_objects.h"
#include "engine/world/vrk_usable.h"

// The source is stored even when it isn't usable; the result only reports which case it was.
bool VRKBuffDamage::SetSource(VRKObject* source) {
    xSource = source;
    return Usable(source);
}

// Shared last step of the Apply methods. Setting bApplied makes each of them refuse this record
// from then on, and the constant true lets them return the call directly.
bool VRKBuffDamage::Applied() {
    bApplied = 1;
    MarkForDestruction();
    return true;
}

// A missing target and an already applied record are refused alike, with the same log line and
// false. A refusal leaves the record unmarked, so an unused one can still be applied.
bool VRKBuffDamage::ApplyToCreature(VRKCreature* creature) {
    if (!Usable(creature) || bApplied) {
        LogColorNull(0, 11, 8, "No creature to receive damage\n");
        return false;
    }
    const float before = creature->fHealth;
    creature->fHealth -= fAmount;
    LogColorNull(0, 11, 8, "Creature receives %f damage! reducing HP from %f to %f\n", double(fAmount), double(before),
                 double(creature->fHealth));
    creature->iBehaviour = 4;  // it strikes back
    creature->PlayHurtSound();
    return Applied();
}

bool VRKBuffDamage::ApplyToChampion(VRKChampion* champion) {
    if (!Usable(champion) || bApplied) {
        LogColor(0, 11, 8, "No Champion to receive damage\n");
        return false;
    }
    champion->fHealth -= fAmount;
    LogColorNull(0, 11, 8, "Champion %p receives %f damage! (HP = %f)\n", static_cast<void*>(champion), double(fAmount),
                 double(champion->fHealth));
    return Applied();
}

// With no living champion nobody loses health, yet the record still counts as applied and is
// marked for destruction.
bool VRKBuffDamage::ApplyToPlayer(VRKPlayer* party) {
    if (!Usable(party) || bApplied) {
        LogColor(0, 11, 8, "No Player to receive damage\n");
        return false;
    }
    if (VRKChampion* c = party->GetRandomLivingChampion(); Usable(c)) {
        c->fHealth -= fAmount;
        LogColorNull(0, 11, 8, "Champion %p receives %f damage! (HP = %f)\n", static_cast<void*>(c), double(fAmount),
                     double(c->fHealth));
        // Tested after the subtraction, so a champion killed by this hit makes no hurt sound.
        if (c->IsAlive()) c->PlayHurtSound();
    }
    return Applied();
}

// Every champion present takes the full amount, it isn't shared out: fAmount 10 on three champions
// removes 30 in total. Applied comes after the loop, so one record covers them all.
bool VRKBuffDamage::ApplyToParty(VRKPlayer* party) {
    if (!Usable(party) || bApplied) {
        LogColor(0, 11, 8, "No Player to receive damage\n");
        return false;
    }
    for (int slot = 0; slot < kVRKChampionSlots; ++slot) {
        VRKChampion* c = party->GetChampion(slot);
        if (c == nullptr) continue;
        c->fHealth -= fAmount;  // the dead too
        LogColorNull(0, 11, 8, "Champion %p receives %f damage! (HP = %f)\n", static_cast<void*>(c), double(fAmount),
                     double(c->fHealth));
        if (c->IsAlive()) c->PlayHurtSound();
    }
    return Applied();
}
