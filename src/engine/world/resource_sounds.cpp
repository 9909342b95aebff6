// The sounds the launch loads for the definition tables: the shoot and
// explosion sounds of every spell row and the move, growl and attack sounds
// of the first 32 creature rows of each set, each into the next sound slot.
#include <cstdio>

#include "engine/world/resource_registry.h"
#include "engine/world/vrk_audio_seam.h"

namespace {

// Loads "<folder path><name>1.wav" into the next slot and returns that
// slot, whether or not the file loaded.
int LoadNumberedSound(const char* folderPath, const char* name) {
    char path[1024];
    std::snprintf(path, sizeof path, "%s%s%d.wav", folderPath, name, 1);
    VRKAudioBackend* audio = VRK_GetAudioBackend();
    const int slot = audio->GetNextSlot();
    audio->LoadSound(slot, path);
    return slot;
}

void FolderPath(char* out, size_t size, const char* set, const char* folder) {
    std::snprintf(out, size, "%s%s/%s/", "vrkdata/", set, folder);
}

}  // namespace

void VRKDefinitions::LoadSpellSounds() {
    for (int n = 0; n < kVRKSpellRows; ++n) {
        VRKSpellDef* row = GetSpellDef(n);
        if (!row->szSetName || !row->szFolder) continue;
        char dir[1024];
        FolderPath(dir, sizeof dir, row->szSetName, row->szFolder);
        row->iLaunchShootSound = LoadNumberedSound(dir, "Shoot");
        row->iLaunchExplosionSound = LoadNumberedSound(dir, "Explosion");
    }
}

void VRKDefinitions::LoadCreatureSounds() {
    for (int set = 0; set < kVRKCreatureSets; ++set)
        for (int n = 0; n < 32; ++n) {
            VRKCreatureDef* row = GetCreatureDef(n, set);
            if (!row->szSetName || !row->szFolder) continue;
            char dir[1024];
            FolderPath(dir, sizeof dir, row->szSetName, row->szFolder);
            row->iMoveSound = LoadNumberedSound(dir, "Move");
            row->iGrowlSound = LoadNumberedSound(dir, "Growl");
            row->iAttackSound = LoadNumberedSound(dir, "Attack");
        }
}

void LoadSpellSounds() { VRK_Definitions().LoadSpellSounds(); }
void LoadCreatureSounds() { VRK_Definitions().LoadCreatureSounds(); }
