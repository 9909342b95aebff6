#include "engine/world/vrk_audio_seam.h"

#include <atomic>

namespace {
std::atomic<VRKAudioBackend*> g_backend{nullptr};
}

VRKAudioBackend::~VRKAudioBackend() = default;

void VRK_SetAudioBackend(VRKAudioBackend* backend) { g_backend = backend; }

VRKAudioBackend* VRK_GetAudioBackend() { return g_backend; }

bool AudioSystem_PlaySoundAt(int sound, int map, int x, int y, int volume, int delay) {
    VRKAudioBackend* b = g_backend;
    if (b == nullptr) return false;
    b->PlaySoundAt(sound, map, x, y, volume, delay);
    return true;
}
