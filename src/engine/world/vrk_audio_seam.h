// The engine's audio seam: the world calls AudioSystem_PlaySoundAt and a
// backend plays it. The runtime installs a backend over the sound layer,
// tests install one that records the calls; with none installed (or
// "-noaudio") the calls go nowhere.
#pragma once

class VRKAudioBackend {
public:
    virtual ~VRKAudioBackend();
    virtual void PlaySoundAt(int sound, int map, int x, int y, int volume, int delay) = 0;
};

// Installs the backend (null: none); the caller keeps it alive while installed.
void VRK_SetAudioBackend(VRKAudioBackend* backend);
VRKAudioBackend* VRK_GetAudioBackend();
// Positional play of a sound slot at a tile of a map, after delay ms.
bool AudioSystem_PlaySoundAt(int sound, int map, int x, int y, int volume, int delay);
