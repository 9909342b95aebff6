// The installed engine-audio backend of the world, and the silent one.
#include "engine/world/engine_audio_seam.h"

#include <atomic>

namespace {

class SilentAudio : public VRKAudioSeam {
public:
    int GetNextSlot() override { return 0; }
    bool LoadSound(int, const char*) override { return false; }
};

SilentAudio g_silent;
std::atomic<VRKAudioSeam*> g_seam{nullptr};

}  // namespace

VRKAudioSeam* VRK_SetAudioSeam(VRKAudioSeam* seam) { return g_seam.exchange(seam); }

VRKAudioSeam* VRK_GetAudioSeam() {
    VRKAudioSeam* seam = g_seam.load();
    return seam ? seam : &g_silent;
}
