// The program's own sound layer, offering the FSOUND calls the audio service
// makes: init and close, samples loaded into numbered indexes, play on one of
// up to 32 channels, and per-channel volume and pan. Sounds are mixed in
// software into signed 16-bit stereo at the mixing rate, with linear
// resampling from each sample's own rate, and handed to the SDL 1.2 audio
// device. With the no-sound output nothing is opened and the mixed samples
// are only had by pulling them with FSOUND_Mix (tests do that).
//
// Reading sound files belongs to the layers above: FSOUND_Sample_Load hands
// the file (or memory block) to the decoder they install, which gives the
// PCM bytes to FSOUND_Sample_LoadPCM.
//
// Every call is safe from any thread; the device's mixing thread takes the
// same lock as the calls.
#pragma once

#include <cstdint>

// As an index: the first free sample index; as a channel: the first channel
// that is not playing.
constexpr int FSOUND_FREE = -1;
constexpr int FSOUND_MAX_CHANNELS = 32;
constexpr int FSOUND_MAX_SAMPLES = 8192;

// Load mode flag: the name is the address of a memory block of length bytes.
constexpr unsigned FSOUND_LOADMEMORY = 0x8000u;

enum FSOUND_OUTPUTTYPES {
    FSOUND_OUTPUT_SDL = 0,      // the SDL 1.2 audio device (the default)
    FSOUND_OUTPUT_NOSOUND = 1,  // no device: mixed samples only through FSOUND_Mix
};

// A loaded sample: 16-bit frames of one or two channels at their own rate.
struct FSOUND_SAMPLE;

// The layer's version number, 1.00.
float FSOUND_GetVersion();

// Chooses the output for the next FSOUND_Init; false (nothing changed) for an
// unknown output or while the layer is initialised.
bool FSOUND_SetOutput(int output);
int FSOUND_GetOutput();

// Opens the output at mixrate Hz with maxchannels channels (1 to 32); flags
// are not used. The device may grant another rate: FSOUND_GetMixRate tells
// the rate mixed at. True when initialised (also when it already was);
// false when the rate or channel count is unusable or no device opens.
bool FSOUND_Init(int mixrate, int maxchannels, unsigned flags);
// Stops every channel, closes the device and frees every sample. Handles
// given out before are dead afterwards (the calls below refuse them).
void FSOUND_Close();
bool FSOUND_IsInitialised();
int FSOUND_GetMixRate();
int FSOUND_GetMaxChannels();

// Opens and closes the SDL audio device once to learn whether there is one;
// true while the layer itself holds the device open.
bool FSOUND_ProbeDevice();

// Reads a sound file (or, with FSOUND_LOADMEMORY, a block of length bytes)
// and loads it with FSOUND_Sample_LoadPCM into index; null on failure.
typedef FSOUND_SAMPLE* (*FSOUND_SampleDecoder)(int index, const char* nameOrData, unsigned mode, int offset,
                                               int length);
// Installs the decoder FSOUND_Sample_Load uses (null removes it).
void FSOUND_SetSampleDecoder(FSOUND_SampleDecoder decoder);

// Loads through the installed decoder; null when none is installed, the
// layer is not initialised, or the decoder fails.
FSOUND_SAMPLE* FSOUND_Sample_Load(int index, const char* nameOrData, unsigned mode, int offset, int length);

// Copies PCM bytes into the sample at index (0 to 8191, or FSOUND_FREE for
// the first free one), replacing the sample there (channels playing it
// stop). A handle names its index: after a reload it plays the new sound. 8-bit samples are unsigned, 16-bit ones
// signed little-endian; stereo frames are interleaved left, right; a partial last frame is dropped. Null when the layer
// is not initialised, or for a bad index, bits other than 8 or 16, channels other than 1 or 2, a rate outside 1 to
// 1000000 Hz or no whole frame.
FSOUND_SAMPLE* FSOUND_Sample_LoadPCM(int index, const void* bytes, uint32_t byteLength, int bits, int channels,
                                     int rate);
// Frees a live sample (channels playing it stop); false for anything else.
bool FSOUND_Sample_Free(FSOUND_SAMPLE* sample);
// The index of a live sample, -1 for anything else.
int FSOUND_Sample_GetIndex(const FSOUND_SAMPLE* sample);
// Frames, rate and channel count of a live sample (false for anything else).
bool FSOUND_Sample_GetFormat(const FSOUND_SAMPLE* sample, uint32_t* frames, int* rate, int* channels);

// Starts the sample from its beginning on the channel (FSOUND_FREE: the
// first channel not playing), at volume 255; the channel's pan is kept.
// Returns the channel used, or -1 when the layer is not initialised, the
// sample is not a live one, the channel is outside the channels opened, or
// no channel is free.
int FSOUND_PlaySound(int channel, FSOUND_SAMPLE* sample);
bool FSOUND_StopSound(int channel);
bool FSOUND_IsPlaying(int channel);

// Volume 0 (silent) to 255 (full) and pan 0 (left) to 255 (right), 128 the
// centre; values outside are clamped. False for a channel outside the
// channels opened or when the layer is not initialised.
bool FSOUND_SetVolume(int channel, int volume);
bool FSOUND_SetPan(int channel, int pan);
// -1 for a channel outside the channels opened or when not initialised.
int FSOUND_GetVolume(int channel);
int FSOUND_GetPan(int channel);

// Mixes the next frames of every playing channel into out (2 x frames
// interleaved left, right values) and advances them. Writes silence and
// returns 0 when the layer is not initialised; otherwise returns frames.
// The device's mixing thread calls this too.
int FSOUND_Mix(int16_t* out, int frames);
