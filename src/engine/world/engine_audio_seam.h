// The engine audio as the world sees it: the few calls the world's code
// makes to load sounds. The engine runtime installs its audio system here;
// tests install a recorder; without one a silent backend answers (no slot
// ever loads), as the engine does with its audio switched off.
#pragma once

class VRKAudioSeam {
public:
    virtual ~VRKAudioSeam() = default;
    // The slot the next sound load goes into.
    virtual int GetNextSlot() = 0;
    // Loads a sound file into a slot; false when it did not load.
    virtual bool LoadSound(int slot, const char* path) = 0;
};

// Installs the backend (null: the silent one) and returns the one before.
VRKAudioSeam* VRK_SetAudioSeam(VRKAudioSeam* seam);
// The installed backend, never null.
VRKAudioSeam* VRK_GetAudioSeam();
