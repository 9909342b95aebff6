// The creature sound table: per creature kind its move sounds and growl,
// loaded from "vrkdata/master/creatures/<name>/Move<n>.wav" and
// "Growl1.wav" into fixed sound ids 2400 + 100 x kind (+ 20 for the growl).
#pragma once
#include <cstdint>

constexpr int kVRKCreatureSoundKinds = 32;

struct VRKCreatureSoundEntry {
    int32_t iKind;
    int32_t iBaseSound;
    int32_t iMoveCount;
    int32_t iGrowlCount;
    char szName[32];
};

class VRKCreatureSoundTable {
public:
    VRKCreatureSoundTable();
    // Names and counts of the 32 kinds, then the loads of their sounds
    // through the engine audio.
    bool Fill();
    // Kinds above 30 (and below 0) read entry 31.
    int GetMoveSound(int kind) const;
    int GetGrowlSound(int kind) const;
    const VRKCreatureSoundEntry& GetEntry(int kind) const;

private:
    VRKCreatureSoundEntry axEntries[kVRKCreatureSoundKinds];
    void SetNames();
};
