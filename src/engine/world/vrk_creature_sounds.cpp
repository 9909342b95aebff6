/*
 * Builds a fixed table of sound numbers per creature kind, loads the matching wave files under
 * them and answers which number to play. The constructor already fills names and counts, so
 * lookups work before any load has run; Fill sets them again and then hands each path to the audio
 * backend. Both sound getters go through GetEntry and return a number only, without playing it.
 */
#include "engine/world/vrk_creature_sounds.h"

#include <cstdio>

#include "engine/world/vrk_audio_seam.h"
#include "engine/world/vrk_rand.h"

namespace {
const char* const kNames[25] = {"Scorpion",       "SwampSlime", "Giggler",   "WizardsEye",     "PainRat",
                                "Ruster",         "Screamer",   "RockPile",  "Ghost",          "StoneGolem",
                                "Mummy",          "BlackFlame", "Skeleton",  "Couatl",         "Vexirk",
                                "MagentaWorm",    "Trolin",     "GiantWasp", "AnimatedArmour", "Materializer",
                                "WaterElemental", "Oitu",       "Demon",     "LordChaos",      "RedDragon"};
constexpr const char* kFolder = "vrkdata/master/creatures";

int MoveCountOf(int kind) {
    switch (kind) {
        case 1:
            return 3;
        case 9:
            return 9;
        case 17:
            return 5;
        case 20:
            return 3;
        default:
            return 1;
    }
}

int EntryOf(int kind) { return kind > 30 || kind < 0 ? 31 : kind; }
}  // namespace

VRKCreatureSoundTable::VRKCreatureSoundTable() { SetNames(); }

void VRKCreatureSoundTable::SetNames() {
    for (int k = 0; k < kVRKCreatureSoundKinds; ++k) {
        VRKCreatureSoundEntry& e = axEntries[k];
        e.iKind = k;
        // Kind 9 gets base 3300, so its nine moves take 3300 to 3308 and its growl 3320. A move
        // count above 20 would run into the growl's number.
        e.iBaseSound = 2400 + 100 * k;
        e.iMoveCount = MoveCountOf(k);
        e.iGrowlCount = 1;
        // Entries 25 to 31 share one folder name but keep their own sound numbers.
        std::snprintf(e.szName, sizeof(e.szName), "%s", k < 25 ? kNames[k] : "Default");
    }
}

bool VRKCreatureSoundTable::Fill() {
    SetNames();
    VRKAudioBackend* audio = VRK_GetAudioBackend();
    char path[160];
    for (const VRKCreatureSoundEntry& e : axEntries) {
        for (int i = 0; i < e.iMoveCount; ++i) {
            std::snprintf(path, sizeof(path), "%s/%s/Move%d.wav", kFolder, e.szName, i + 1);
            audio->LoadSound(e.iBaseSound + i, path);
        }
        std::snprintf(path, sizeof(path), "%s/%s/Growl%d.wav", kFolder, e.szName, 1);
        audio->LoadSound(e.iBaseSound + 20, path);
    }
    return true;
}

const VRKCreatureSoundEntry& VRKCreatureSoundTable::GetEntry(int kind) const { return axEntries[EntryOf(kind)]; }

int VRKCreatureSoundTable::GetMoveSound(int kind) const {
    const VRKCreatureSoundEntry& e = GetEntry(kind);
    // A random number is drawn only when there is a choice, so kinds with one move leave the
    // random sequence untouched.
    return e.iBaseSound + (e.iMoveCount >= 2 ? VRK_Rand() % e.iMoveCount : 0);
}

int VRKCreatureSoundTable::GetGrowlSound(int kind) const {
    const VRKCreatureSoundEntry& e = GetEntry(kind);
    return e.iBaseSound + 20 + (e.iGrowlCount >= 2 ? VRK_Rand() % e.iGrowlCount : 0);
}
