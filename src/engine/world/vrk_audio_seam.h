// The engine's one audio seam: every sound the world loads or plays goes
// through the installed backend. The runtime installs one over the sound
// layer; tests install one that records the calls; with none installed (or
// "-noaudio") the null backend answers: no slot ever loads, nothing plays.
#pragma once

class VRKAudioBackend {
public:
    virtual ~VRKAudioBackend();
    // The slot the next sound load goes into.
    virtual int GetNextSlot() = 0;
    // Loads a sound file into a slot; false when it did not load.
    virtual bool LoadSound(int slot, const char* path) = 0;
    // Positional play of a sound slot at a tile of a map, after delay ms;
    // false when nothing was played.
    virtual bool PlaySoundAt(int sound, int map, int x, int y, int volume, int delay) = 0;
    // Plays a sound slot on one of the engine's channels, not placed;
    // false when nothing was played.
    virtual bool PlayOnChannel(int slot, int channel, int volume) = 0;
};

// What answers while no backend is installed: no slot ever loads, nothing
// plays. Each engine has one.
class VRKNullAudio : public VRKAudioBackend {
public:
    int GetNextSlot() override { return 0; }
    bool LoadSound(int, const char*) override { return false; }
    bool PlaySoundAt(int, int, int, int, int, int) override { return false; }
    bool PlayOnChannel(int, int, int) override { return false; }
};

// The backend is the current engine's (VRKEngine::xAudioBackend).
// Installs the backend (null: the null backend) and returns the one before
// (null when none was installed); the caller keeps it alive while installed.
VRKAudioBackend* VRK_SetAudioBackend(VRKAudioBackend* backend);
// The installed backend, never null.
VRKAudioBackend* VRK_GetAudioBackend();
// Plays through the installed backend.
bool AudioSystem_PlaySoundAt(int sound, int map, int x, int y, int volume, int delay);
// Plays on an engine channel through the installed backend.
bool VRK_PlayOnChannel(int slot, int channel, int volume);
