// Playing a sound held in memory through the audio service: a recording
// (for example the samples of a decoded archive sound item, which hands one
// out) becomes a WAV image loaded into a sample slot and played.
#pragma once

class WaveSound;

// Loads the recording into the slot and plays it on the channel (-1 for the
// next one in turn). False when the recording has no samples, or the
// service cannot load or play it (see server_audio.h).
bool ServerAudio_PlayWave(int slot, int channel, const WaveSound* wave);
