// Audio service over the sound layer: sample slots, channels in turn, the
// ring of delayed sounds and its thread.
#include "host/server_audio.h"

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "core/log.h"
#include "core/sys_services.h"
#include "core/wave_sound.h"
#include "core/zfile.h"
#include "core/zmem.h"
#include "host/fsound.h"
#include "platform/dynamic_library.h"

namespace {

// Turns slot and channel numbers into calls of the sound layer and holds sounds back until their
// delay has run out. Immediate plays and those the service thread finds due both go through
// PlayLocked, so muting, the enabled check and the choice of channel are the same for both.
// g_lifecycle orders Init, Start and Stop, and Stop takes it before g_state, an order to keep. The
// enabled flag must be set, by the probe or by Enable, before Init or Start does its work.
struct DelayedSound {
    int sample = 0;
    int channel = 0;
    int delayMs = 0;
    int volume = 0;
    bool active = false;
};

std::atomic<bool> g_present{false};
std::atomic<bool> g_enabled{false};
std::atomic<bool> g_initialised{false};
std::atomic<bool> g_running{false};
std::atomic<int> g_tick{100};
std::atomic<bool> g_volumeOn{true};
std::atomic<bool> g_trace{false};
// Each started thread runs only while its own number is the current one, so
// a Stop and a quick Start never leave two threads ticking.
std::atomic<unsigned> g_generation{0};

// Guards the slot table, the round-robin counter and the ring.
std::mutex g_state;
FSOUND_SAMPLE* g_samples[SERVER_AUDIO_SLOTS] = {};
int g_nextChannel = 0;
DelayedSound g_delayed[SERVER_AUDIO_DELAYED];
int g_lastDelayed = 0;

// Init, start and stop one at a time.
std::mutex g_lifecycle;

bool SlotOk(int slot) { return slot >= 0 && slot < SERVER_AUDIO_SLOTS; }
bool ChannelOk(int channel) { return channel >= 0 && channel < SERVER_AUDIO_CHANNELS; }

// Low byte first: the bytes 0x44 0xAC give 0xAC44, which is 44100.
uint16_t U16At(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
// Each byte is widened before its shift, since a top byte of 128 or more shifted as an int would
// reach the sign bit.
uint32_t U32At(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

// The sound layer's decoder: a RIFF/WAVE file of PCM samples, read through
// WaveSound. WaveSound keeps no channel count, so it is taken from the
// "fmt " block here, together with the checks that the layer can play it.
FSOUND_SAMPLE* DecodeWave(int index, const char* nameOrData, unsigned mode, int offset, int length) {
    ZFile stream;
    // With FSOUND_LOADMEMORY the pointer is the data itself and length its size; otherwise it is a
    // path. Both ways fill the same stream, so the checks below serve both.
    if (mode & FSOUND_LOADMEMORY) {
        if (length <= 0 || !ZIsValidPointer(nameOrData)) return nullptr;
        if (!stream.Write(nameOrData, static_cast<uint32_t>(length))) return nullptr;
    } else if (!stream.Open(nameOrData)) {
        return nullptr;
    }
    const uint32_t start = offset > 0 ? static_cast<uint32_t>(offset) : 0;
    // The first test keeps the unsigned subtraction from wrapping. 44 bytes are the 12 of the RIFF
    // header, 24 of the format block and 8 of the data block's header.
    if (start >= stream.Size() || stream.Size() - start < 44) return nullptr;
    const uint8_t* head = stream.Data() + start;
    const uint16_t format = U16At(head + 20);
    const uint16_t channels = U16At(head + 22);
    const uint32_t rate = U32At(head + 24);
    const uint16_t bits = U16At(head + 34);
    // The fixed offsets above hold only when the format block directly follows "WAVE", so a file
    // with another block in between is refused. Format 1 is PCM.
    if (std::memcmp(head, "RIFF", 4) != 0 || std::memcmp(head + 8, "WAVEfmt ", 8) != 0 || format != 1 ||
        (channels != 1 && channels != 2) || (bits != 8 && bits != 16) || rate == 0 || rate > 1000000)
        return nullptr;
    stream.Seek(start);
    WaveSound wave;
    if (!wave.ReadWav(&stream) || !wave.loaded) return nullptr;
    return FSOUND_Sample_LoadPCM(index, wave.samples, wave.byteLength, bits, channels, static_cast<int>(rate));
}

// Plays with g_state held; returns the channel the sound went to, -1 when
// it could not play.
int PlayLocked(int slot, int channel) {
    // Read once, so the silencing before and after the play agree even if the flag changes in
    // between.
    const bool muted = !g_volumeOn;
    if (muted) {
        std::fputs("no volume", stdout);
        std::fflush(stdout);
        if (ChannelOk(channel)) FSOUND_SetVolume(channel, 0);
    }
    if (!g_enabled) {
        if (g_trace)
            LogColor(1, 4, 1, "SRVAUD> Can't play Sound %d on channel %d : System not enabled!\n", slot, channel);
        return -1;
    }
    if (!SlotOk(slot) || (channel != -1 && !ChannelOk(channel))) {
        if (g_trace)
            LogColor(1, 4, 1, "SRVAUD> Can't play Sound %d on channel %d : no such slot or channel!\n", slot, channel);
        return -1;
    }
    FSOUND_SAMPLE* sample = g_samples[slot];
    if (channel == -1) {
        // The counter moves on even when the slot turns out to hold no sample. After channel 31 it
        // becomes (31 + 1) % 32 = 0.
        channel = g_nextChannel;
        g_nextChannel = (g_nextChannel + 1) % SERVER_AUDIO_CHANNELS;
    }
    if (g_trace) LogColor(1, 15, 1, "SRVAUD> Play Sound %d on channel %d\n", slot, channel);
    const int used = FSOUND_PlaySound(channel, sample);
    // A play starts at full volume: a muted service silences it again.
    if (muted && used >= 0) FSOUND_SetVolume(used, 0);
    return used;
}

void RunLoop(void* parameter) {
    // The loop's number travels inside the pointer value itself, so there is nothing to allocate
    // or free.
    const unsigned mine = static_cast<unsigned>(reinterpret_cast<uintptr_t>(parameter));
    while (g_running && g_generation == mine) {
        SysSleep(g_tick);
        // Tested again because a Stop may have come during the sleep. If a Start followed too,
        // g_running is true once more, but this loop holds 1 while the current number is 2, so it
        // leaves.
        if (!g_running || g_generation != mine) break;
        ServerAudio_RunTick();
    }
}

bool StoreSample(int slot, FSOUND_SAMPLE* sample) {
    std::lock_guard<std::mutex> hold(g_state);
    // Stored before it is checked, so a failed load also replaces what the slot held.
    g_samples[slot] = sample;
    return FSOUND_Sample_GetIndex(sample) == slot;
}

}  // namespace

float ServerAudio_ProbeFmod() {
    // Registered first, because the probe on the next line asks under the same name.
    PlatformSetLibraryProbe("fmod", FSOUND_ProbeDevice);
    const bool present = ProbeDynamicLibrary("fmod");
    g_present = present;
    g_enabled = present;
    return present ? FSOUND_GetVersion() : 0.0f;
}

bool ServerAudio_Enable(bool on) {
    g_enabled = on;
    // With on false, Init returns at once and the sound layer stays open, so the result can still
    // be true.
    ServerAudio_Init();
    return g_initialised;
}

bool ServerAudio_SetVolumeOn(bool on) {
    g_volumeOn = on;
    return on;
}

bool ServerAudio_Init() {
    std::lock_guard<std::mutex> life(g_lifecycle);
    // True also when nothing was opened because the service is not enabled;
    // ServerAudio_IsInitialised tells the difference.
    if (!g_enabled || g_initialised) return true;
    FSOUND_SetSampleDecoder(DecodeWave);
    // A device that does not open is only logged. The service still counts as initialised, so Init
    // tries again only after a Stop.
    if (!FSOUND_Init(44100, SERVER_AUDIO_CHANNELS, 0))
        LogColor(1, 12, 0, "SRVAUD> The sound device could not be opened.\n");
    g_tick = 50;
    g_initialised = true;
    return true;
}

bool ServerAudio_Start() {
    std::lock_guard<std::mutex> life(g_lifecycle);
    bool ok = false;
    if (g_enabled) {
        ok = true;
        if (!g_running) {
            // The flag and the new number are both set before the thread starts, because RunLoop
            // tests them first and would end at once on old values.
            g_running = true;
            const unsigned mine = ++g_generation;
            ThreadStarter starter;
            if (!starter.StartNamed(RunLoop, reinterpret_cast<void*>(static_cast<uintptr_t>(mine)),
                                    "ServerAudio_RunLoop")) {
                // Taken back so that a later Start tries again instead of finding a loop that
                // never ran.
                g_running = false;
                ok = false;
            }
        }
        if (ok) LogColor(1, 10, 0, "Audio Service started.\n");
    } else {
        LogColor(1, 12, 0, "Audio system not enabled: Audio Service can't start.\n");
    }
    LogResetColor();
    return ok;
}

bool ServerAudio_Stop() {
    std::lock_guard<std::mutex> life(g_lifecycle);
    // Stop does not wait for the thread, which sees the flag after its current sleep or tick.
    g_running = false;
    if (g_present || g_initialised) {
        // Held across the close, so PlayLocked cannot take a handle from the table while the layer
        // frees it.
        std::lock_guard<std::mutex> hold(g_state);
        FSOUND_Close();
        // The layer freed every sample: no slot may keep a dead handle, and
        // nothing waits to play them.
        for (FSOUND_SAMPLE*& s : g_samples) s = nullptr;
        for (DelayedSound& d : g_delayed) d.active = false;
        g_initialised = false;
    }
    LogColor(1, 14, 0, "Audio Service stopped.\n");
    return true;
}

bool ServerAudio_SetTrace(bool on) {
    g_trace = on;
    if (on) LogColor(1, 15, 1, "SRVAUD> Enabling trace.\n");
    return on;
}

bool ServerAudio_IsRunning() { return g_running; }
bool ServerAudio_IsEnabled() { return g_enabled; }
bool ServerAudio_IsInitialised() { return g_initialised; }
int ServerAudio_GetTick() { return g_tick; }

bool ServerAudio_SetVolume(int channel, int volume) {
    if (!ChannelOk(channel)) return false;
    FSOUND_SetVolume(channel, volume);
    return true;
}

bool ServerAudio_SetPan(int channel, int pan) {
    if (!ChannelOk(channel)) return false;
    FSOUND_SetPan(channel, pan);
    return true;
}

bool ServerAudio_IsSampleLoaded(int slot) {
    if (!SlotOk(slot)) return false;
    std::lock_guard<std::mutex> hold(g_state);
    return g_samples[slot] != nullptr && FSOUND_Sample_GetIndex(g_samples[slot]) == slot;
}

bool ServerAudio_LoadSample(int slot, const char* path) {
    if (!g_enabled || !SlotOk(slot) || path == nullptr) return false;
    // Read outside the lock: plays go on while a file loads.
    FSOUND_SAMPLE* sample = FSOUND_Sample_Load(slot, path, 0, 0, 0);
    const bool ok = StoreSample(slot, sample);
    LogFileOnly("Loaded sound %s to slot %d (%s)\n", path, slot, ok ? "success" : "failed");
    return ok;
}

bool ServerAudio_LoadSampleFromMemory(int slot, const void* data, int length) {
    if (g_trace)
        LogColor(1, 15, 1, "SRVAUD> Loading data %08x (%d) as sample ...\n",
                 static_cast<unsigned>(reinterpret_cast<uintptr_t>(data) & 0xFFFFFFFFu), length);
    if (!g_enabled || !SlotOk(slot) || data == nullptr || length <= 0) return false;
    FSOUND_SAMPLE* sample = FSOUND_Sample_Load(slot, static_cast<const char*>(data), FSOUND_LOADMEMORY, 0, length);
    return StoreSample(slot, sample);
}

bool ServerAudio_PlaySound(int slot, int channel) {
    std::lock_guard<std::mutex> hold(g_state);
    PlayLocked(slot, channel);
    // Judges the request, not the sound: a valid slot without a sample still gives true.
    return g_enabled && SlotOk(slot) && (channel == -1 || ChannelOk(channel));
}

bool ServerAudio_ScheduleSound(int slot, int channel, int delayMs, int volume) {
    if (!SlotOk(slot) || (channel != -1 && !ChannelOk(channel))) return false;
    std::lock_guard<std::mutex> hold(g_state);
    for (int n = 0; n < SERVER_AUDIO_DELAYED; ++n) {
        // The search wraps round: with 62 filled last it tries 62, 63, 0, 1 and so on up to 61.
        const int i = (g_lastDelayed + n) % SERVER_AUDIO_DELAYED;
        DelayedSound& d = g_delayed[i];
        if (d.active) continue;
        d.sample = slot;
        // -1 is kept as it is, so the channel is chosen when the sound plays, not when it is
        // queued.
        d.channel = channel;
        // A negative delay counts as 0, and such a sound plays on the next tick.
        d.delayMs = delayMs > 0 ? delayMs : 0;
        d.volume = volume;
        d.active = true;
        g_lastDelayed = i;
        return true;
    }
    return true;  // every entry waits: the sound is dropped
}

int ServerAudio_PendingCount() {
    std::lock_guard<std::mutex> hold(g_state);
    int n = 0;
    for (const DelayedSound& d : g_delayed) n += d.active ? 1 : 0;
    return n;
}

void ServerAudio_RunTick() {
    const int tick = g_tick;
    std::lock_guard<std::mutex> hold(g_state);
    for (DelayedSound& d : g_delayed) {
        if (!d.active) continue;
        // A delay of 120 with a tick of 50 goes to 70, 20 and -30, so the sound plays on the third
        // tick, up to one tick late.
        d.delayMs -= tick;
        if (d.delayMs > 0) continue;
        const int used = PlayLocked(d.sample, d.channel);
        // Set after the play, which starts at full volume, and on the channel actually used, since
        // the entry may only say -1.
        if (used >= 0) FSOUND_SetVolume(used, g_volumeOn ? d.volume : 0);
        // Cleared even when the play failed, so a sound that cannot play is not tried again every
        // tick.
        d.active = false;
    }
}
