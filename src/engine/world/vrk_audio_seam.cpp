/*
 * Holds the current engine's backend pointer and forwards plays to it. A null pointer is replaced
 * by that engine's own null backend on every lookup, so the play wrappers need no check of their
 * own.
 */
#include "engine/world/vrk_audio_seam.h"

#include "engine/world/vrk_engine.h"

VRKAudioBackend::~VRKAudioBackend() = default;

VRKAudioBackend* VRK_SetAudioBackend(VRKAudioBackend* backend) { return VRK_Engine().xAudioBackend.exchange(backend); }

VRKAudioBackend* VRK_GetAudioBackend() {
    VRKEngine& e = VRK_Engine();
    VRKAudioBackend* b = e.xAudioBackend.load();
    return b != nullptr ? b : &e.xNullAudio;
}

bool AudioSystem_PlaySoundAt(int sound, int map, int x, int y, int volume, int delay) {
    return VRK_GetAudioBackend()->PlaySoundAt(sound, map, x, y, volume, delay);
}

bool VRK_PlayOnChannel(int slot, int channel, int volume) {
    return VRK_GetAudioBackend()->PlayOnChannel(slot, channel, volume);
}
