#include "engine/world/vrk_audio_seam.h"

#include <atomic>

namespace {

class NullAudio : public VRKAudioBackend {
public:
    int GetNextSlot() override { return 0; }
    bool LoadSound(int, const char*) override { return false; }
    bool PlaySoundAt(int, int, int, int, int, int) override { return false; }
    bool PlayOnChannel(int, int, int) override { return false; }
};

NullAudio g_null;
std::atomic<VRKAudioBackend*> g_backend{nullptr};

}  // namespace

VRKAudioBackend::~VRKAudioBackend() = default;

VRKAudioBackend* VRK_SetAudioBackend(VRKAudioBackend* backend) { return g_backend.exchange(backend); }

VRKAudioBackend* VRK_GetAudioBackend() {
    VRKAudioBackend* b = g_backend.load();
    return b != nullptr ? b : &g_null;
}

bool AudioSystem_PlaySoundAt(int sound, int map, int x, int y, int volume, int delay) {
    return VRK_GetAudioBackend()->PlaySoundAt(sound, map, x, y, volume, delay);
}

bool VRK_PlayOnChannel(int slot, int channel, int volume) {
    return VRK_GetAudioBackend()->PlayOnChannel(slot, channel, volume);
}
