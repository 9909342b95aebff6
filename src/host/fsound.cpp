// Software mixer behind the FSOUND calls, on SDL 1.2 audio.
#include "host/fsound.h"

#include <SDL.h>

#include <atomic>
#include <cstring>
#include <mutex>
#include <vector>

// Samples live in a fixed table, one entry per index, so a handle is always
// the address of its entry: a handle kept after a free or a close is seen to
// be dead without touching freed memory.
struct FSOUND_SAMPLE {
    // Tells whether the entry holds a sound. Freeing clears it but leaves index, rate and channels
    // behind, so those mean something only while it is set.
    bool live = false;
    int index = -1;
    int rate = 0;
    int channels = 1;
    // At least 1 in a live sample, because FSOUND_Sample_LoadPCM refuses an empty one; MixChannel
    // relies on this when it computes frames - 1.
    uint32_t frames = 0;
    std::vector<int16_t> data;  // frames x channels values
};

namespace {

constexpr float kVersion = 1.00f;
constexpr int kMaxRate = 1000000;
// About 23 ms of sound at 44100 Hz.
constexpr Uint16 kDeviceBufferFrames = 1024;

struct Channel {
    FSOUND_SAMPLE* sample = nullptr;  // null when not playing
    // The high 32 bits are the frame number and the low 32 the fraction, so 0x180000000 is frame
    // 1.5.
    uint64_t position = 0;            // 32.32 fixed point, in sample frames
    uint64_t step = 0;                // sample frames per output frame, 32.32
    int volume = 255;
    int pan = 128;
};

// Everything below is guarded by g_lock, which the device thread takes too.
std::mutex g_lock;
bool g_initialised = false;
bool g_deviceOpen = false;
int g_output = FSOUND_OUTPUT_SDL;
int g_mixRate = 0;
int g_maxChannels = 0;
Channel g_channels[FSOUND_MAX_CHANNELS];
FSOUND_SAMPLE g_samples[FSOUND_MAX_SAMPLES];
// Atomic so that FSOUND_Sample_Load can read it without g_lock.
std::atomic<FSOUND_SampleDecoder> g_decoder{nullptr};

// Init, close and probe run one at a time; the device is never opened or
// closed while g_lock is held, because the device thread may be waiting on it.
std::mutex g_lifecycle;

// The caller holds g_lock. Addresses are compared as integers because ordering pointers to
// unrelated objects is not defined in C++; null falls below begin and is refused.
bool IsLive(const FSOUND_SAMPLE* sample) {
    // Only an address inside the table, on an entry boundary, is looked at.
    const uintptr_t p = reinterpret_cast<uintptr_t>(sample);
    const uintptr_t begin = reinterpret_cast<uintptr_t>(&g_samples[0]);
    const uintptr_t end = reinterpret_cast<uintptr_t>(&g_samples[0] + FSOUND_MAX_SAMPLES);
    if (p < begin || p >= end || (p - begin) % sizeof(FSOUND_SAMPLE) != 0) return false;
    return sample->live;
}

bool ChannelOk(int channel) { return channel >= 0 && channel < g_maxChannels; }

int Clamp255(int v) { return v < 0 ? 0 : (v > 255 ? 255 : v); }

// Stops every channel playing the sample, then frees it.
void FreeAt(int index) {
    // The caller holds g_lock. An entry that is already free may be passed: closing runs this over
    // the whole table and loading runs it before each store.
    FSOUND_SAMPLE* s = &g_samples[index];
    for (Channel& c : g_channels)
        if (c.sample == s) c.sample = nullptr;
    s->live = false;
    s->frames = 0;
    // Swapping with an empty vector gives the memory back, where clear() would keep the capacity.
    std::vector<int16_t>().swap(s->data);
}

int16_t Saturate(int64_t v) {
    if (v > 32767) return 32767;
    if (v < -32768) return -32768;
    return static_cast<int16_t>(v);
}

// Adds frames of one channel into acc (2 x frames values) and advances it.
void MixChannel(Channel& c, int32_t* acc, int frames) {
    FSOUND_SAMPLE* s = c.sample;
    // Balance law: the centre keeps both sides at full level; each side
    // falls to silence toward the other end.
    const int64_t leftGain = c.pan <= 128 ? 255 : (255 - c.pan) * 255 / 127;
    // There are 128 steps from the centre to the left end but 127 to the right, hence the two
    // divisors. Pan 64 gives left 255 and right 64 * 255 / 128 = 127; pan 255 gives left 0 and
    // right 255.
    const int64_t rightGain = c.pan >= 128 ? 255 : c.pan * 255 / 128;
    const int64_t vol = c.volume;
    const int nch = s->channels;
    const uint32_t last = s->frames - 1;
    for (int f = 0; f < frames; ++f) {
        const uint64_t whole = c.position >> 32;
        // Tested before each output frame, so a sound that runs out exactly at the end of a block
        // still counts as playing until the next mix. Returning early leaves the rest of acc as
        // the other channels made it.
        if (whole >= s->frames) {
            c.sample = nullptr;
            return;
        }
        const uint32_t i = static_cast<uint32_t>(whole);
        const uint32_t j = i < last ? i + 1 : last;  // the last frame holds
        const int64_t frac = static_cast<int64_t>(c.position & 0xFFFFFFFFu);
        for (int k = 0; k < 2; ++k) {
            const int src = nch == 2 ? k : 0;
            const int64_t a = s->data[static_cast<size_t>(i) * nch + src];
            const int64_t b = s->data[static_cast<size_t>(j) * nch + src];
            // Linear interpolation: halfway between 100 and 200, frac is 0x80000000 and v is 150.
            // The 64-bit types hold the product of a 17-bit difference and a 32-bit fraction.
            const int64_t v = a + (((b - a) * frac) >> 32);
            // Volume and gain each count 255 as full, hence the divisor: 10000 at volume 128 in
            // the centre gives 5019. Even 32 channels at full level sum to about a million, well
            // inside 32 bits.
            acc[2 * f + k] += static_cast<int32_t>(v * vol * (k == 0 ? leftGain : rightGain) / (255 * 255));
        }
        c.position += c.step;
    }
}

// The caller holds g_lock. Work goes in chunks of up to 512 frames so that acc can be a small
// stack array; 1100 frames take 512, 512 and 76. Each channel's position carries over from chunk
// to chunk.
void MixLocked(int16_t* out, int frames) {
    constexpr int kChunk = 512;
    int32_t acc[2 * kChunk];
    while (frames > 0) {
        const int n = frames < kChunk ? frames : kChunk;
        std::memset(acc, 0, sizeof(int32_t) * 2 * static_cast<size_t>(n));
        for (int ci = 0; ci < g_maxChannels; ++ci)
            if (g_channels[ci].sample) MixChannel(g_channels[ci], acc, n);
        // Clipping waits until all channels are summed: 30000 + 10000 - 20000 stays 20000, which
        // clipping along the way would spoil.
        for (int k = 0; k < 2 * n; ++k) out[k] = Saturate(acc[k]);
        out += 2 * n;
        frames -= n;
    }
}

void DeviceCallback(void*, Uint8* stream, int len) {
    // A stereo 16-bit frame takes 4 bytes, so 4096 bytes ask for 1024 frames. Bytes beyond the
    // last whole frame are silenced below.
    const int frames = len / 4;
    FSOUND_Mix(reinterpret_cast<int16_t*>(stream), frames);
    if (len > frames * 4) std::memset(stream + frames * 4, 0, static_cast<size_t>(len - frames * 4));
}

// Opens the SDL audio device asking for signed 16-bit stereo at rate. The
// rate granted is kept (the mixer resamples to it); another format or channel
// count is left to SDL to convert, at the granted rate. Returns the rate, or
// 0 when no device opens. Leaves the audio subsystem started on success.
int OpenDevice(int rate, bool* startedSubsystem) {
    *startedSubsystem = false;
    // The subsystem is started only if it is not running, and the caller is told, so that only
    // what was started here is shut down again.
    if (!SDL_WasInit(SDL_INIT_AUDIO)) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return 0;
        *startedSubsystem = true;
    }
    SDL_AudioSpec want;
    std::memset(&want, 0, sizeof want);
    want.freq = rate;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = kDeviceBufferFrames;
    want.callback = DeviceCallback;
    SDL_AudioSpec got;
    std::memset(&got, 0, sizeof got);
    if (SDL_OpenAudio(&want, &got) != 0) {
        if (*startedSubsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        *startedSubsystem = false;
        return 0;
    }
    // Because got was passed, SDL may hand over the device's own format instead of converting, so
    // the result must be checked before the callback's 16-bit stereo output can be used.
    if (got.format == AUDIO_S16SYS && got.channels == 2 && got.freq > 0) return got.freq;
    const int granted = got.freq > 0 ? got.freq : rate;
    SDL_CloseAudio();
    want.freq = granted;
    // With no place to report another format, SDL has to deliver exactly what want asks for and
    // convert by itself.
    if (SDL_OpenAudio(&want, nullptr) != 0) {
        if (*startedSubsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        *startedSubsystem = false;
        return 0;
    }
    return granted;
}

bool g_startedSubsystem = false;

}  // namespace

float FSOUND_GetVersion() { return kVersion; }

bool FSOUND_SetOutput(int output) {
    // FSOUND_Init lets go of g_lock while it opens the device; g_lifecycle keeps the output from
    // changing meanwhile. Where both locks are held, g_lifecycle is taken first.
    std::lock_guard<std::mutex> life(g_lifecycle);
    std::lock_guard<std::mutex> hold(g_lock);
    if (g_initialised) return false;
    if (output != FSOUND_OUTPUT_SDL && output != FSOUND_OUTPUT_NOSOUND) return false;
    g_output = output;
    return true;
}

int FSOUND_GetOutput() {
    std::lock_guard<std::mutex> hold(g_lock);
    return g_output;
}

bool FSOUND_Init(int mixrate, int maxchannels, unsigned) {
    std::lock_guard<std::mutex> life(g_lifecycle);
    int output;
    {
        std::lock_guard<std::mutex> hold(g_lock);
        // Comes before the argument checks, so a repeated call succeeds whatever it passes, and
        // the first call's settings stay.
        if (g_initialised) return true;
        output = g_output;
    }
    if (mixrate <= 0 || mixrate > kMaxRate || maxchannels <= 0 || maxchannels > FSOUND_MAX_CHANNELS) return false;
    int rate = mixrate;
    bool device = false;
    if (output == FSOUND_OUTPUT_SDL) {
        rate = OpenDevice(mixrate, &g_startedSubsystem);
        if (rate <= 0) return false;
        device = true;
    }
    {
        std::lock_guard<std::mutex> hold(g_lock);
        g_mixRate = rate;
        g_maxChannels = maxchannels;
        for (Channel& c : g_channels) c = Channel();
        g_deviceOpen = device;
        g_initialised = true;
    }
    // SDL opens the device paused. Starting it only now means that the first callback finds the
    // rate and channels set.
    if (device) SDL_PauseAudio(0);
    return true;
}

void FSOUND_Close() {
    std::lock_guard<std::mutex> life(g_lifecycle);
    bool device;
    {
        std::lock_guard<std::mutex> hold(g_lock);
        if (!g_initialised) return;
        device = g_deviceOpen;
        // Silences the mixer while the device shuts down, since g_lock has to be released before
        // SDL_CloseAudio.
        for (Channel& c : g_channels) c.sample = nullptr;
    }
    if (device) {
        // Waits for the device thread, which may be waiting on g_lock.
        SDL_CloseAudio();
        if (g_startedSubsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        g_startedSubsystem = false;
    }
    // The layer still counts as initialised between the two locked parts, so another thread may
    // have loaded or started a sound; the loops below clear that as well.
    std::lock_guard<std::mutex> hold(g_lock);
    for (int i = 0; i < FSOUND_MAX_SAMPLES; ++i) FreeAt(i);
    for (Channel& c : g_channels) c = Channel();
    g_deviceOpen = false;
    g_initialised = false;
    g_mixRate = 0;
    g_maxChannels = 0;
}

bool FSOUND_IsInitialised() {
    std::lock_guard<std::mutex> hold(g_lock);
    return g_initialised;
}

int FSOUND_GetMixRate() {
    std::lock_guard<std::mutex> hold(g_lock);
    return g_mixRate;
}

int FSOUND_GetMaxChannels() {
    std::lock_guard<std::mutex> hold(g_lock);
    return g_maxChannels;
}

bool FSOUND_ProbeDevice() {
    std::lock_guard<std::mutex> life(g_lifecycle);
    {
        std::lock_guard<std::mutex> hold(g_lock);
        if (g_deviceOpen) return true;
    }
    bool started = false;
    const int rate = OpenDevice(44100, &started);
    if (rate <= 0) return false;
    // The device was never unpaused, so a probe during no-sound output does not pull frames
    // through the callback and advance the channels.
    SDL_CloseAudio();
    if (started) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return true;
}

void FSOUND_SetSampleDecoder(FSOUND_SampleDecoder decoder) { g_decoder.store(decoder); }

FSOUND_SAMPLE* FSOUND_Sample_Load(int index, const char* nameOrData, unsigned mode, int offset, int length) {
    FSOUND_SampleDecoder decoder = g_decoder.load();
    if (decoder == nullptr || nameOrData == nullptr || !FSOUND_IsInitialised()) return nullptr;
    // Called with no lock held, because the decoder goes on to call FSOUND_Sample_LoadPCM, which
    // takes g_lock, and a std::mutex cannot be locked twice by one thread.
    return decoder(index, nameOrData, mode, offset, length);
}

FSOUND_SAMPLE* FSOUND_Sample_LoadPCM(int index, const void* bytes, uint32_t byteLength, int bits, int channels,
                                     int rate) {
    if (bytes == nullptr || (bits != 8 && bits != 16) || (channels != 1 && channels != 2) || rate < 1 ||
        rate > kMaxRate || (index != FSOUND_FREE && (index < 0 || index >= FSOUND_MAX_SAMPLES)))
        return nullptr;
    const uint32_t frameBytes = static_cast<uint32_t>(bits / 8 * channels);
    // Ten bytes of 16-bit stereo, at 4 bytes a frame, make 2 frames and drop 2 bytes.
    const uint32_t frames = byteLength / frameBytes;
    if (frames == 0) return nullptr;

    // Converted outside the lock: a long sound must not stall the mixer.
    std::vector<int16_t> data(static_cast<size_t>(frames) * channels);
    const uint8_t* p = static_cast<const uint8_t*>(bytes);
    const size_t values = data.size();
    if (bits == 8) {
        // Moves the unsigned midpoint to zero and widens: 0 becomes -32768, 128 becomes 0 and 255
        // becomes 32512.
        for (size_t k = 0; k < values; ++k) data[k] = static_cast<int16_t>((p[k] - 128) * 256);
    } else {
        // Building each value from single bytes works for any host byte order and any alignment:
        // 34 12 becomes 0x1234, and FF FF becomes -1.
        for (size_t k = 0; k < values; ++k)
            data[k] = static_cast<int16_t>(static_cast<uint16_t>(p[2 * k] | p[2 * k + 1] << 8));
    }

    std::lock_guard<std::mutex> hold(g_lock);
    // Tested under the same lock as the store, so a close cannot come between the two.
    if (!g_initialised) return nullptr;
    if (index == FSOUND_FREE) {
        for (int i = 0; i < FSOUND_MAX_SAMPLES && index == FSOUND_FREE; ++i)
            if (!g_samples[i].live) index = i;
        if (index == FSOUND_FREE) return nullptr;
    }
    // Channels on the old sound must stop, as their position and step belong to its length and
    // rate.
    FreeAt(index);
    FSOUND_SAMPLE* s = &g_samples[index];
    s->index = index;
    s->rate = rate;
    s->channels = channels;
    s->frames = frames;
    // A swap copies no sample values, so the lock is held only briefly.
    s->data.swap(data);
    s->live = true;
    return s;
}

bool FSOUND_Sample_Free(FSOUND_SAMPLE* sample) {
    std::lock_guard<std::mutex> hold(g_lock);
    if (!IsLive(sample)) return false;
    FreeAt(sample->index);
    return true;
}

int FSOUND_Sample_GetIndex(const FSOUND_SAMPLE* sample) {
    std::lock_guard<std::mutex> hold(g_lock);
    return IsLive(sample) ? sample->index : -1;
}

bool FSOUND_Sample_GetFormat(const FSOUND_SAMPLE* sample, uint32_t* frames, int* rate, int* channels) {
    std::lock_guard<std::mutex> hold(g_lock);
    if (!IsLive(sample)) return false;
    if (frames) *frames = sample->frames;
    if (rate) *rate = sample->rate;
    if (channels) *channels = sample->channels;
    return true;
}

int FSOUND_PlaySound(int channel, FSOUND_SAMPLE* sample) {
    std::lock_guard<std::mutex> hold(g_lock);
    if (!g_initialised || !IsLive(sample) || g_mixRate <= 0) return -1;
    // A sound that has ended frees its channel only when the mixer runs past its end.
    if (channel == FSOUND_FREE) {
        for (int i = 0; i < g_maxChannels && channel == FSOUND_FREE; ++i)
            if (!g_channels[i].sample) channel = i;
        if (channel == FSOUND_FREE) return -1;
    }
    if (!ChannelOk(channel)) return -1;
    Channel& c = g_channels[channel];
    c.sample = sample;
    c.position = 0;
    // 22050 Hz mixed at 44100 Hz gives 0x80000000, half a frame per output frame. Rates up to
    // 1000000 shifted by 32 fit easily in 64 bits.
    c.step = (static_cast<uint64_t>(sample->rate) << 32) / static_cast<uint64_t>(g_mixRate);
    // A volume set before the play call is lost here, so callers set it afterwards; pan may be set
    // either way.
    c.volume = 255;
    return channel;
}

bool FSOUND_StopSound(int channel) {
    std::lock_guard<std::mutex> hold(g_lock);
    if (!g_initialised || !ChannelOk(channel)) return false;
    g_channels[channel].sample = nullptr;
    return true;
}

bool FSOUND_IsPlaying(int channel) {
    std::lock_guard<std::mutex> hold(g_lock);
    return g_initialised && ChannelOk(channel) && g_channels[channel].sample != nullptr;
}

bool FSOUND_SetVolume(int channel, int volume) {
    std::lock_guard<std::mutex> hold(g_lock);
    if (!g_initialised || !ChannelOk(channel)) return false;
    g_channels[channel].volume = Clamp255(volume);
    return true;
}

bool FSOUND_SetPan(int channel, int pan) {
    std::lock_guard<std::mutex> hold(g_lock);
    if (!g_initialised || !ChannelOk(channel)) return false;
    g_channels[channel].pan = Clamp255(pan);
    return true;
}

int FSOUND_GetVolume(int channel) {
    std::lock_guard<std::mutex> hold(g_lock);
    if (!g_initialised || !ChannelOk(channel)) return -1;
    return g_channels[channel].volume;
}

int FSOUND_GetPan(int channel) {
    std::lock_guard<std::mutex> hold(g_lock);
    if (!g_initialised || !ChannelOk(channel)) return -1;
    return g_channels[channel].pan;
}

int FSOUND_Mix(int16_t* out, int frames) {
    if (out == nullptr || frames <= 0) return 0;
    std::lock_guard<std::mutex> hold(g_lock);
    // A device callback can find the layer uninitialised, so the buffer is still filled with
    // silence.
    if (!g_initialised) {
        std::memset(out, 0, static_cast<size_t>(frames) * 2 * sizeof(int16_t));
        return 0;
    }
    MixLocked(out, frames);
    return frames;
}
