// VRKChampion: one member of a party, with regenerating health, stamina and
// mana, attributes and skills from its definition row, a voice, a class
// title made from its skills, and its inventory set.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/zmem.h"
#include "engine/world/resource_registry.h"
#include "engine/world/vrk_audio_seam.h"
#include "engine/world/vrk_inventory.h"
#include "engine/world/vrk_objects.h"
#include "engine/world/vrk_rand.h"
#include "engine/world/vrk_usable.h"

namespace {
// Yields null when the row is absent, when the row names no voice, or when the lookup finds none,
// so callers test the result before they play anything.
const VRKVoiceDef* VoiceOf(int defIndex) {
    const VRKChampionDef* row = GetChampionDef(defIndex);
    return row != nullptr && row->szVoiceName != nullptr ? FindVoiceDef(row->szVoiceName) : nullptr;
}

// The upper bound is tested first, so a negative max would itself be returned: Clamp(0, -5) gives
// -5. Holding fMaxMana at zero or above keeps that from happening to mana.
float Clamp(float v, float max) { return v > max ? max : (v < 0.0f ? 0.0f : v); }

// Index 0 is a null placeholder so that the level itself is the index. The literal for level 11 is
// split after its first byte because a hex escape takes in every hex digit that follows, and the
// two letters e would become part of it.
const char* LevelTitle(int level) {
    static const char* const kTitles[16] = {nullptr,
                                            "neophyte",
                                            "novice",
                                            "apprentice",
                                            "journeyman",
                                            "craftsman",
                                            "artisan",
                                            "adept",
                                            "expert",
                                            "\xA4lo\xA4 master",
                                            "\xA4um\xA4 master",
                                            "\xA4"
                                            "ee\xA4 master",
                                            "\xA4on\xA4 master",
                                            "\xA4pal\xA4 master",
                                            "\xA4mon\xA4 master",
                                            "archmaster"};
    return level >= 1 && level <= 15 ? kTitles[level] : nullptr;
}

// Slot word of an item's definition row -> inventory of the set.
int InventoryForWord(const char* word, const VRKChampion* champion) {
    // A missing word and an unknown one both end in the backpack. The comparison is exact, case
    // included.
    if (word == nullptr) return kVRKSetBackpack;
    static const struct {
        const char* word;
        int inventory;
    } kWords[] = {{"Head", kVRKSetHead},     {"Torso", kVRKSetTorso},     {"Leg", kVRKSetLegs},
                  {"Foot", kVRKSetFoot},     {"Shield", kVRKSetHandLeft}, {"Weapon", kVRKSetHandRight},
                  {"Necklace", kVRKSetNeck}, {"Back", kVRKSetBack}};
    for (const auto& w : kWords)
        if (std::strcmp(word, w.word) == 0) return w.inventory;
    // A small weapon depends on what the champion holds now: it goes to the right hand if that is
    // empty and to the scabbard otherwise. That is why the champion is passed in.
    if (std::strcmp(word, "SmallWeapon") == 0)
        return champion->GetRightHandItem() != nullptr ? kVRKSetScabbard : kVRKSetHandRight;
    return kVRKSetBackpack;
}

// Inventory number -> grid of the set (the neck has no number).
int GridOfNumber(int number) {
    // The position in this array is the inventory number that callers of GetInventoryItem pass, so
    // reordering it changes which grid they read.
    static const int kGrid[10] = {kVRKSetBackpack, kVRKSetScabbard, kVRKSetPouch, kVRKSetHead,     kVRKSetBack,
                                  kVRKSetTorso,    kVRKSetLegs,     kVRKSetFoot,  kVRKSetHandLeft, kVRKSetHandRight};
    return number >= 0 && number <= 9 ? kGrid[number] : -1;
}
}  // namespace

// Rolls the three maxima in a fixed order, since stamina draws on the rolled health and mana is
// reduced by it. The current values start full.
void VRKChampion::RollVitals() {
    // h lies in 20 to 79, so it can serve as a divisor below. An h of 40 gives a maximum health
    // from 40 up to 49.75.
    const int h = VRK_Rand() % 60 + 20;
    fMaxHealth = float(h) + float(VRK_Rand() % h) / 4.0f;
    fHealth = fMaxHealth;
    const int healthDiv = std::max(1, int(fMaxHealth));
    const int a = VRK_Rand() % 40;
    const int s = a + (VRK_Rand() % healthDiv) / 3 + 30;
    fMaxStamina = float(s) + float(VRK_Rand() % s) / 4.0f;
    fStamina = fMaxStamina;
    const int m = VRK_Rand() % 35 + 3;
    // The last term is zero up to 80 health and then takes off the excess: with 90 health, 10 mana
    // is lost. A small roll can thus fall below zero, which the next line catches.
    fMaxMana = float(m) + float(VRK_Rand() % m) / 4.0f + (80.0f - std::max(fMaxHealth, 80.0f));
    if (fMaxMana < 0.0f) fMaxMana = 0.0f;
    fMana = fMaxMana;
}

// Picks one of rows 0 to 23 but copies nothing from it here; the vitals are the rolled ones. The
// index still decides which voice the champion uses.
VRKChampion::VRKChampion() {
    iObjectType = kVRKTypeChampion;
    iClassType = kVRKClassChampion;
    RollVitals();
    xInventory = VRKInventorySet_Create();
    iDefIndex = VRK_Rand() % 24;
}

VRKChampion::VRKChampion(int defIndex) {
    iObjectType = kVRKTypeChampion;
    iClassType = kVRKClassChampion;
    xInventory = VRKInventorySet_Create();
    iDefIndex = defIndex;
    // The rolled vitals remain only if the row is not found; otherwise the table of pairs below
    // replaces them.
    RollVitals();
    if (const VRKChampionDef* row = GetChampionDef(defIndex)) {
        if (row->szName != nullptr) {
            if (row->szTitle != nullptr)
                std::snprintf(szName, sizeof(szName), "%s %s", row->szName, row->szTitle);
            else
                std::snprintf(szName, sizeof(szName), "%s", row->szName);
        }
        // This table holds addresses of this object's own members, so it must not be made static
        // like kSkills: a static one would go on writing into the first champion built.
        const struct {
            const char* key;
            float* value;
            float* max;
        } kPairs[] = {{"health", &fHealth, &fMaxHealth},
                      {"stamina", &fStamina, &fMaxStamina},
                      {"mana", &fMana, &fMaxMana},
                      {"luck", &fLuck, &fMaxLuck},
                      {"strength", &fStrength, &fMaxStrength},
                      {"dexterity", &fDexterity, &fMaxDexterity},
                      {"wisdom", &fWisdom, &fMaxWisdom},
                      {"vitality", &fVitality, &fMaxVitality},
                      {"anti-magic", &fAntiMagic, &fMaxAntiMagic},
                      {"anti-fire", &fAntiFire, &fMaxAntiFire}};
        for (const auto& p : kPairs) *p.value = *p.max = GetChampionDefStat(defIndex, p.key);
        fLoad = 0.0f;
        fMaxLoad = GetChampionDefStat(defIndex, "load");
        // The order fixes the meaning of afSkills. GetClassTitle reads it in runs of four, so
        // swing to parry count for the fighter, steal to shoot for the ninja, identify to defend
        // for the priest and fire to water for the wizard.
        static const char* const kSkills[kVRKSkillCount] = {
            "swing",    "thrust", "club",      "parry",  "steal", "fight", "throw", "shoot",
            "identify", "heal",   "influence", "defend", "fire",  "air",   "earth", "water"};
        for (int i = 0; i < kVRKSkillCount; ++i) afSkills[i] = GetChampionDefStat(defIndex, kSkills[i]);
    }
    if (fMaxMana < 0.0f) fMaxMana = 0.0f;
    fMana = fMaxMana;
    // Phase 0 with a countdown of 0 makes the first UpdateCycle set up the regeneration cycle and
    // wait 100 updates before anything is restored.
    iRegenPhase = 0;
    iRegenCountdown = 0;
    iState = 2;
    fActionCooldown = 0.0f;
}

VRKChampion::~VRKChampion() { delete xInventory; }

// Regeneration alternates: a stamina step, then mana, stamina again, then health. iRegenPhase is
// the step due and iNextRegenPhase the one to follow the stamina step. Returns false only for a
// champion already dead on entry; the update in which death occurs still returns true.
bool VRKChampion::UpdateCycle(bool) {
    if (bDead) return false;
    if (iRegenCountdown < 1) {
        switch (iRegenPhase) {
            case 1:
                iRegenPhase = iNextRegenPhase;
                fStamina += 2.0f;
                iRegenCountdown = 100;
                break;
            case 2:
                // Mana is paid for with an equal amount of stamina. A maximum of 40 restores up to
                // 3 points and costs 3 stamina. When mana is full the countdown is not restarted,
                // so the stamina step comes on the very next update.
                if (fMana < fMaxMana) {
                    const float g = std::min(fMaxMana / 20.0f + 1.0f, fMaxMana - fMana);
                    fMana = std::min(fMana + g, fMaxMana);
                    fStamina -= g;
                    iRegenCountdown = 100;
                }
                iRegenPhase = 1;
                iNextRegenPhase = 3;
                break;
            case 3:
                if (fHealth < fMaxHealth) {
                    const float g = std::min(3.0f, fMaxHealth - fHealth);
                    fHealth = std::min(fHealth + g, fMaxHealth);
                    fStamina -= g;
                    iRegenCountdown = 100;
                }
                iRegenPhase = 1;
                iNextRegenPhase = 2;
                break;
            default:
                break;
        }
        if (iRegenPhase <= 0) {
            iRegenPhase = 1;
            iNextRegenPhase = 2;
            iRegenCountdown = 100;
        }
    }
    // Clamping has to follow the steps above, which add stamina past its maximum or take it below
    // zero without a check.
    fHealth = Clamp(fHealth, fMaxHealth);
    fMana = Clamp(fMana, fMaxMana);
    fStamina = Clamp(fStamina, fMaxStamina);
    if (fActionCooldown > 0.0f) fActionCooldown -= 1.0f;
    iState = 2;
    // The later test wins, so low health overrides low stamina. With a maximum stamina of 100
    // state 4 starts at 20; with 40 the fixed limit of 15 applies, as a fifth would be only 8.
    if (fStamina <= fMaxStamina / 5.0f || fStamina <= 15.0f) iState = 4;
    if (fHealth <= fMaxHealth / 8.0f) iState = 5;
    // Die sets bDead, and the test at the top then keeps later updates from playing the death
    // voice again.
    if (fHealth <= 0.0f) Die();
    --iRegenCountdown;
    return true;
}

bool VRKChampion::PlayDeathSound() {
    if (const VRKVoiceDef* voice = VoiceOf(iDefIndex))
        AudioSystem_PlaySoundAt(voice->xDeath.iFirstSound, iMap, GetTileX(), GetTileY(), 200, 0);
    return true;
}

bool VRKChampion::PlayGenderSound() { return VRK_PlayOnChannel(cGender == 'M' ? 1012 : 1002, 28, 200); }

bool VRKChampion::PlayHurtSound() {
    const VRKVoiceDef* voice = VoiceOf(iDefIndex);
    // The count is tested first because it is the divisor. A first sound of 700 and a count of 3
    // would pick 700 to 702. The general sound below plays as well, with or without a voice.
    if (voice != nullptr && voice->xGetHit.iCount > 0)
        AudioSystem_PlaySoundAt(voice->xGetHit.iFirstSound + VRK_Rand() % voice->xGetHit.iCount, iMap, GetTileX(),
                                GetTileY(), 150, 0);
    AudioSystem_PlaySoundAt(1553 + VRK_Rand() % 3, iMap, GetTileX(), GetTileY(), 75, 0);
    return true;
}

// Does not refuse a cost that is too high: 5 taken from 3 leaves 0 and still returns true, so a
// caller that cares must compare first.
bool VRKChampion::UseMana(float cost) {
    fMana -= cost;
    if (fMana < 0.0f) fMana = 0.0f;
    return true;
}

bool VRKChampion::Die() {
    bKilled = bDead = 1;
    bStatusFlag = 0;
    fHealth = 0.0f;
    if (const VRKVoiceDef* voice = VoiceOf(iDefIndex))
        AudioSystem_PlaySoundAt(voice->xDeath.iFirstSound, iMap, GetTileX(), GetTileY(), 150, 0);
    return true;
}

bool VRKChampion::Revive() {
    bDead = bKilled = 0;
    // Health must be above zero here, or the next UpdateCycle would call Die again.
    fHealth = 1.0f;
    return true;
}

// An item without a definition row is sent to the backpack. The result is that of the chosen
// inventory; no other one is tried when it refuses.
bool VRKChampion::AddItem(VRKObject* item) {
    if (!Usable(xInventory) || !Usable(item)) return false;
    const VRKItemDef* def = GetObjectItemDef(item);
    VRKInventory* target = xInventory->Get(InventoryForWord(def != nullptr ? def->szSlot : nullptr, this));
    return target != nullptr && target->AddItem(item);
}

// Each skill above zero weighs 500 times two to its whole part; the average is then halved until
// it drops below 500. Four skills of 3 average 4000 and give level 4. A single 2 averages 500 and
// gives 1, while a single 1 averages 250 and gives 0.
float VRKChampion::ComputeSkillLevel(float a, float b, float c, float d) {
    // The powers are taken in double and their exponents capped, so the sum
    // stays finite and the halving below ends.
    double sum = 0.0;
    for (float v : {a, b, c, d})
        if (v > 0.0f) sum += std::ldexp(500.0, int(std::min(v, 1000.0f)));
    sum /= 4.0;
    int level = 0;
    while (sum >= 500.0 && level < 2048) {
        sum /= 2.0;
        ++level;
    }
    return float(level);
}

// Writes to out only for a known class word and a level of 1 to 15. In other cases it still
// returns true and leaves the buffer as it was, so the caller should fill it beforehand. A fighter
// with swing 2 and no other skill becomes "neophyte fighter".
bool VRKChampion::GetClassTitle(char* out, int size, const char* classWord) const {
    if (out == nullptr || classWord == nullptr || size < 1) return false;
    static const char* const kClasses[4] = {"fighter", "ninja", "priest", "wizard"};
    for (int k = 0; k < 4; ++k) {
        if (std::strcmp(classWord, kClasses[k]) != 0) continue;
        const float* s = &afSkills[k * 4];
        const char* title = LevelTitle(int(ComputeSkillLevel(s[0], s[1], s[2], s[3])));
        if (title != nullptr) std::snprintf(out, size_t(size), "%s %s", title, classWord);
        break;
    }
    return true;
}

// Only looks: the item stays in its grid. A number outside 0 to 9 gives null.
VRKObject* VRKChampion::GetInventoryItem(int number, int x, int y) const {
    const int grid = GridOfNumber(number);
    if (grid < 0 || !Usable(xInventory)) return nullptr;
    const VRKInventory* inv = xInventory->Get(grid);
    return inv != nullptr ? inv->GetItemAt(x, y) : nullptr;
}

// Unlike GetInventoryItem this empties the slot, so the caller must keep the returned pointer or
// place the item elsewhere.
VRKObject* VRKChampion::TakeRightHandItem() {
    if (!Usable(xInventory)) return nullptr;
    VRKInventory* hand = xInventory->Get(kVRKSetHandRight);
    VRKObject* item = hand != nullptr ? hand->GetItemAt(0, 0) : nullptr;
    if (item == nullptr) return nullptr;
    hand->RemoveItemAt(item, 0, 0);
    return item;
}
