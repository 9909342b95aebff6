// VRKPlayer: a party of up to eight champions (and an overflow slot) on a
// square of the world, its leader, its hand item, the light of its torches
// and light spells, the damage it takes and its automatic wall walk.
#include <cmath>

#include "core/zmem.h"
#include "engine/world/vrk_engine.h"
#include "engine/world/vrk_inventory.h"
#include "engine/world/vrk_object_list.h"
#include "engine/world/vrk_objects.h"
#include "engine/world/vrk_rand.h"
#include "engine/world/vrk_usable.h"

namespace {
// Every index above 7 lands on the overflow slot, so 8, 9 and 40 all mean slot 8. Negative indices
// pass through unchanged, which is why the callers turn them away first.
int SlotOf(int slot) { return slot > 7 ? 8 : slot; }

// The automatic walk's values and the death fade are the engine's, one set
// for all its parties (the current engine's for a party not yet added).
VRKEngine& Owner(const VRKObject* o) { return Usable(o->xEngine) ? *o->xEngine : VRK_Engine(); }
constexpr int kWalkBaseCooldown = 20;
// Indexed by facing: 0 steps to y - 1, 1 to x + 1, 2 to y + 1, 3 to x - 1. Adding one to the
// facing is a right turn, so both tables must keep this order.
constexpr int kWalkDx[4] = {0, 1, 0, -1};
constexpr int kWalkDy[4] = {-1, 0, 1, 0};

bool IsLitTorch(const VRKObject* item) {
    return Usable(item) && item->iObjectType == kVRKTypeWeapon && item->iDMNativeSubType == 2;
}
}  // namespace

VRKPlayer::VRKPlayer() : xSpellLights(new VRKObjectList()) {
    iObjectType = kVRKTypePlayer;
    iClassType = kVRKClassPlayer;
    xEngine = nullptr;
    f3HeadRotation.x = -80.0f;
    f3Position.z = 0.5f;
    f3EyePosition.z = 0.7f;
}

// The champions are not the party's: it releases only its spell-light list.
VRKPlayer::~VRKPlayer() { delete xSpellLights; }

// Fills the lowest free slot of 0 to 7 and returns false when none is free. The first champion to
// join an empty party becomes its leader, so bPartyEmpty has to be read before it is cleared.
bool VRKPlayer::AddChampion(VRKChampion* champion) {
    if (!Usable(champion)) return false;
    for (int slot = 0; slot < 8; ++slot) {
        if (axChampions[slot] != nullptr) continue;
        if (bPartyEmpty) {
            iLeaderIndex = slot;
            champion->SetLeaderFlag(1);
        }
        bPartyEmpty = 0;
        return SetChampion(slot, champion);
    }
    return false;
}

// The previous occupant is overwritten, not deleted. A null champion clears the slot and leaves
// bPartyEmpty as it was.
bool VRKPlayer::SetChampion(int slot, VRKChampion* champion) {
    if (slot < 0) return false;
    axChampions[SlotOf(slot)] = champion;
    if (Usable(champion)) bPartyEmpty = 0;
    return true;
}

VRKChampion* VRKPlayer::GetChampion(int slot) const {
    if (slot < 0) return nullptr;
    VRKChampion* c = axChampions[SlotOf(slot)];
    return Usable(c) ? c : nullptr;
}

int VRKPlayer::GetChampionSlot(const VRKChampion* champion) const {
    if (champion == nullptr) return -1;
    for (int slot = 0; slot < 8; ++slot)
        if (axChampions[slot] == champion) return slot;
    return -1;
}

namespace {
template <class Test>
VRKChampion* RandomPick(const VRKPlayer& party, Test test) {
    // A random start and a walk round the eight slots cost one draw however many slots are empty.
    // Gaps make the odds uneven: with champions in slots 0 and 1 only, both passing the test, r =
    // 1 picks slot 1 and the other seven values pick slot 0.
    const int r = VRK_Rand() % 8;
    VRKChampion* last = nullptr;
    for (int i = 0; i < 8; ++i) {
        last = party.GetChampion((r + i) % 8);
        if (last != nullptr && test(*last)) return last;
    }
    return last;
}
}  // namespace

VRKChampion* VRKPlayer::GetRandomChampion() const {
    return RandomPick(*this, [](const VRKChampion&) { return true; });
}

VRKChampion* VRKPlayer::GetRandomLivingChampion() const {
    return RandomPick(*this, [](const VRKChampion& c) { return c.fHealth > 0.0f; });
}

bool VRKPlayer::SetLeader(int slot) {
    if (slot < 0) return false;
    iLeaderIndex = SlotOf(slot);
    if (VRKChampion* c = GetChampion(iLeaderIndex)) c->SetLeaderFlag(1);
    return true;
}

VRKChampion* VRKPlayer::GetCurrentChampion() {
    if (iCurrentChampion > 7) iCurrentChampion = 8;
    return GetChampion(iCurrentChampion);
}

bool VRKPlayer::IsAnyChampionAlive() const {
    for (int slot = 0; slot < kVRKChampionSlots; ++slot)
        if (const VRKChampion* c = GetChampion(slot); c != nullptr && c->IsAlive()) return true;
    return false;
}

namespace {
// What a candidate carries goes back where it lay before (the mirror's
// square for the mirror's items); an item the world never had lies down on
// the party's square.
void LetGoOfItems(VRKPlayer* party, VRKChampion* c) {
    VRKInventorySet* set = c->GetInventorySet();
    for (int g = 0; Usable(set) && g < kVRKSetCount; ++g) {
        VRKInventory* grid = set->Get(g);
        for (int x = 0; grid != nullptr && x < kVRKInventoryGrid; ++x)
            for (int y = 0; y < kVRKInventoryGrid; ++y) {
                VRKObject* o = grid->GetItemAt(x, y);
                if (o == nullptr || !grid->RemoveItemAt(o, x, y) || !Usable(o)) continue;
                VRKEngine* e = party->xEngine;
                if (!Usable(e) || e->IsRegistered(o)) continue;
                o->iMap = party->iMap;
                o->SetPosition({float(party->GetTileX()), float(party->GetTileY()), 0.05f});
                e->AddObject(o, party->iMap, party->GetTileX(), party->GetTileY());
            }
    }
}
}  // namespace

bool VRKPlayer::RemoveCandidates() {
    for (int slot = 0; slot < 8; ++slot) {
        VRKChampion* c = GetChampion(slot);
        if (c == nullptr || !c->bCandidate) continue;
        // The items must leave first, because LetGoOfItems reaches them through the champion's own
        // inventory.
        LetGoOfItems(this, c);
        delete c;
        axChampions[slot] = nullptr;
    }
    iCandidateSlot = -1;
    bool any = false;
    // The overflow slot counts here although the loop above leaves it alone, so a party whose last
    // member stands in slot 8 is not marked empty.
    for (int slot = 0; slot < kVRKChampionSlots; ++slot) any = any || GetChampion(slot) != nullptr;
    if (!any) bPartyEmpty = 1;
    return true;
}

bool VRKPlayer::ConfirmCandidates() {
    for (int slot = 0; slot < 8; ++slot)
        if (VRKChampion* c = GetChampion(slot)) c->bCandidate = 0;
    return true;
}

bool VRKPlayer::PlayScreams() {
    for (int slot = 0; slot < kVRKChampionSlots; ++slot)
        if (VRKChampion* c = GetChampion(slot)) c->PlayDeathSound();
    return true;
}

bool VRKPlayer::ApplyBumpDamage() {
    for (int slot = 0; slot < kVRKChampionSlots; ++slot)
        if (VRKChampion* c = GetChampion(slot); c != nullptr && c->IsAlive()) c->fHealth -= 2.0f;
    return true;
}

// Each living champion takes the full fAmount, not a share of it. Health below zero is set to 0
// before Die runs: 5 health and 8 damage give -3, then 0, then Die.
bool VRKPlayer::ApplyDamage(const VRKBuffDamage* damage) {
    if (!Usable(damage)) return false;
    for (int slot = 0; slot < kVRKChampionSlots; ++slot) {
        VRKChampion* c = GetChampion(slot);
        if (c == nullptr || !c->IsAlive()) continue;
        c->fHealth -= damage->fAmount;
        if (c->fHealth < 0.0f) {
            c->fHealth = 0.0f;
            c->Die();
        }
    }
    return true;
}

// Moves the lead on when the leader is missing or dead. The search starts at the slot after the
// leader and wraps, so from slot 2 it tries 3, 4 and so on, then 0, 1 and finally 2 again. With
// nobody alive iLeaderIndex stays as it was.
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

bool VRKPlayer::SetFacing(int direction) {
    Owner(this).iWalkFacing = direction;
    return true;
}

bool VRKPlayer::BeginStep(int dx, int dy, int) {
    // A request made during a step or a bounce is dropped but still returns true; it costs no
    // stamina, since this test comes before the charge.
    if (xStep.bStepping || xStep.bBouncing || (dx == 0 && dy == 0)) return true;
    for (int slot = 0; slot < kVRKChampionSlots; ++slot)
        if (VRKChampion* c = GetChampion(slot)) c->fStamina -= 0.1f;
    // The floor of x + 0.5 rounds to the nearest square and sends halves upward on both sides of
    // zero: 2.5 gives 3 and -0.5 gives 0.
    xStep.iFromX = int(std::floor(f3Position.x + 0.5f));
    xStep.iFromY = int(std::floor(f3Position.y + 0.5f));
    xStep.iToX = xStep.iFromX + dx;
    xStep.iToY = xStep.iFromY + dy;
    xStep.iStepX = dx;
    xStep.iStepY = dy;
    xStep.bStepping = 1;
    xStep.bBouncing = 0;
    xStep.fProgress = xStep.fHalfway = xStep.fChecked = 0.0f;
    xStep.bStepEnded = 0;
    return true;
}

// Follows the wall on the left hand: it tries the left square first, and a refusal turns the party
// right without a new cooldown, so the next update tries again. From facing 0 the directions tried
// are 3, 0, 1 and 2: left, ahead, right and back.
bool VRKPlayer::UpdateTurnAndStep() {
    int& walkFacing = Owner(this).iWalkFacing;
    int& walkCooldown = Owner(this).iWalkCooldown;
    if (walkCooldown < 1) {
        // The + 4 keeps a negative facing in range, as % takes the sign of its left operand:
        // facing -1 gives -1 + 7 = 6 and so 2, the left of 3.
        const int d = ((walkFacing % 4) + 4 + 3) % 4;  // a left turn
        if (Usable(xEngine) && xEngine->CanStep(this, kWalkDx[d], kWalkDy[d])) {
            walkFacing = d;
            BeginStep(kWalkDx[d], kWalkDy[d], 1);
            // Gives 20 to 25. The decrement below already takes one off in this update, so the
            // next attempt comes 20 to 25 updates after this one.
            walkCooldown = VRK_Rand() % 6 + kWalkBaseCooldown;
        } else {
            walkFacing = (((walkFacing % 4) + 4) % 4 + 1) % 4;  // a right turn
        }
    }
    --walkCooldown;
    return true;
}

bool VRKPlayer::AddSpellLight(VRKObject* light) {
    if (!Usable(xSpellLights) || !Usable(light)) return false;
    return xSpellLights->AddObject(light);
}

bool VRKPlayer::GetLightColor(VRKVector3* out) const {
    if (out == nullptr) return false;
    VRKVector3 c = {0.1f, 0.1f, 0.1f};
    for (int i = 0; Usable(xSpellLights) && i < xSpellLights->GetSlotCount(); ++i) {
        const VRKObject* o = xSpellLights->GetObjectAt(i);
        if (!Usable(o) || o->iClassType != kVRKClassSpellLight) continue;
        VRKVector3 add = {0, 0, 0};
        static_cast<const VRKSpellLight*>(o)->GetColor(&add);
        c.x += add.x;
        c.y += add.y;
        c.z += add.z;
    }
    // Although the method is const, each call in this state lowers the engine's fade by 0.01, so
    // the darkening goes by the number of calls.
    if (bAllDead) {
        float& deathFade = Owner(this).fDeathFade;
        c.x += deathFade;
        c.y += deathFade;
        c.z += deathFade;
        deathFade -= 0.01f;
    }
    *out = c;
    return true;
}

bool VRKPlayer::UpdateCycle(bool) {
    if (bAutoWalk) UpdateTurnAndStep();
    for (int slot = 0; slot < kVRKChampionSlots; ++slot) {
        VRKChampion* c = GetChampion(slot);
        if (c == nullptr) continue;
        c->SetPosition(f3Position);
        c->iMap = iMap;
        c->UpdateCycle(true);
        if (!(c->fHealth > 0.0f) && !c->bDead) NotifyHit();
    }
    for (int i = 0; Usable(xSpellLights) && i < xSpellLights->GetSlotCount(); ++i) {
        VRKObject* o = xSpellLights->GetObjectAt(i);
        if (Usable(o) && o->iClassType == kVRKClassSpellLight && !o->bMarkedForDestruction)
            static_cast<VRKSpellLight*>(o)->StepEnvelope();
    }
    // Rebuilt from zero at each update; otherwise the torches would add up from one update to the
    // next.
    f3TorchLight = {0.0f, 0.0f, 0.0f};
    auto addTorch = [this](const VRKObject* item) {
        if (!IsLitTorch(item)) return;
        // The draw adds 0 to 0.018 to the base of 0.5, which makes the light flicker. Each lit
        // torch takes three draws, so the number of torches shifts the random sequence for
        // whatever is drawn later.
        f3TorchLight.x += float(VRK_Rand() % 10) / 500.0f + 0.5f;
        f3TorchLight.y += float(VRK_Rand() % 10) / 500.0f + 0.4f;
        f3TorchLight.z += float(VRK_Rand() % 10) / 800.0f + 0.1f;
    };
    for (int slot = 0; slot < kVRKChampionSlots; ++slot) {
        const VRKChampion* c = GetChampion(slot);
        if (c == nullptr || !c->IsAlive()) continue;
        addTorch(c->GetRightHandItem());
        addTorch(c->GetInventoryItem(kVRKInvHandLeft, 0, 0));
    }
    addTorch(xHandItem);
    // An empty party leaves here, because IsAnyChampionAlive would be false for it and set
    // bAllDead, which starts the death fade in GetLightColor.
    if (bPartyEmpty) return true;
    bAllDead = IsAnyChampionAlive() ? 0 : 1;
    return true;
}

VRKPlayer* VRKPlayer_CreateRandomParty(int count) {
    auto* party = new VRKPlayer();
    // This result and the first one after SetGender are discarded, but the draws still advance the
    // generator; without them the same seed would give a different party.
    VRK_Rand();
    if (count > kVRKChampionSlots) count = kVRKChampionSlots;  // slots past 8 would overwrite the overflow slot
    for (int i = 0; i < count; ++i) {
        const int r = VRK_Rand();
        auto* champion = new VRKChampion();
        champion->SetGender(r % 2 == 0 ? 'M' : 'F');
        VRK_Rand();
        champion->iDefIndex = VRK_Rand() % 16;
        party->SetChampion(i, champion);
    }
    return party;
}
