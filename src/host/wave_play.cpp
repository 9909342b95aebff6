// Playing a recording held in memory (see wave_play.h).
#include "host/wave_play.h"

#include "core/wave_sound.h"
#include "core/zfile.h"
#include "host/server_audio.h"

// Turns the recording into a WAV image in memory, loads that into the slot and plays it; the first
// step that fails returns false.
bool ServerAudio_PlayWave(int slot, int channel, const WaveSound* wave) {
    if (!wave || !wave->loaded) return false;
    ZFile image;
    if (!wave->WriteWav(&image)) return false;
    if (!ServerAudio_LoadSampleFromMemory(slot, image.Data(), static_cast<int>(image.Size()))) return false;
    return ServerAudio_PlaySound(slot, channel);
}
