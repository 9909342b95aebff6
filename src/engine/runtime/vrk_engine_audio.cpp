// The engine's audio front end: slots and counters, plays, positional
// sounds, music, stop-all and the fade, and the engine sound table.
#include "engine/runtime/vrk_engine_audio.h"

#include <atomic>
#include <bitset>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "core/log.h"
#include "core/sys_services.h"
#include "core/zmem.h"
#include "engine/world/vrk_audio_seam.h"
#include "engine/world/vrk_engine.h"
#include "engine/world/vrk_geometry.h"
#include "engine/world/vrk_object.h"
#include "host/server_audio.h"

VRKAudioService::~VRKAudioService() = default;
// These defaults forward to the server's audio functions. Channels here are the service's own
// numbers; the engine's shift by 2 is added further up, in AudioSystem_PlayOnChannel.
bool VRKAudioService::Enable(bool on) { return ServerAudio_Enable(on); }
bool VRKAudioService::Init() { return ServerAudio_Init(); }
bool VRKAudioService::Start() { return ServerAudio_Start(); }
bool VRKAudioService::LoadSample(int slot, const char* path) { return ServerAudio_LoadSample(slot, path); }
bool VRKAudioService::IsSampleLoaded(int slot) { return ServerAudio_IsSampleLoaded(slot); }
bool VRKAudioService::ScheduleSound(int slot, int channel, int delayMs, int volume) {
    return ServerAudio_ScheduleSound(slot, channel, delayMs, volume);
}
bool VRKAudioService::SetVolume(int channel, int volume) { return ServerAudio_SetVolume(channel, volume); }
bool VRKAudioService::SetPan(int channel, int pan) { return ServerAudio_SetPan(channel, pan); }
bool VRKAudioService::SetVolumeOn(bool on) { return ServerAudio_SetVolumeOn(on); }

namespace {

// With nothing loaded, the search for a free slot starts at 501.
constexpr int kFirstLastSlot = 500;
// Engine channels 0 and 1 are left to AudioSystem_PlaySoundAsMusic, so positional plays do not cut
// into them.
constexpr int kFirstPositionalChannel = 2;
// Positional plays turn over engine channels 2..29: engine channel 30 would
// be audio channel 32, past the service's channels.
constexpr int kPositionalChannelEnd = kVRKAudioServiceChannels - 2;
constexpr int kCentredPan = 128;
constexpr int kFileNameSize = 1024;

// Gain by whole tiles of distance.
constexpr double kDistanceGain[20] = {1.5, 1.1,  0.9, 0.8,  0.7,  0.6,  0.5,  0.4,  0.3,   0.25,
                                      0.2, 0.15, 0.1, 0.05, 0.04, 0.03, 0.02, 0.01, 0.005, 0.002};

// Process-wide: the audio device. The service every engine plays through
// (the sound layer's, else the one a test installs); the device has its
// channels and slots once, whichever engine fills them.
struct AudioDevice {
    VRKAudioService soundLayer;
    std::atomic<VRKAudioService*> installed{nullptr};
} g_audioDevice;

// Looked up at each call, so a newly installed service takes effect with the next call. The device
// does not own the installed pointer, which must stay alive until it is replaced.
VRKAudioService* Service() {
    VRKAudioService* s = g_audioDevice.installed.load();
    return s != nullptr ? s : &g_audioDevice.soundLayer;
}

void SetLastFileName(const char* path);
void RaiseLastSlot(int slot);

// The world's backend: loads and positional plays of the engine's objects.
class EngineAudioBackend : public VRKAudioBackend {
public:
    // Keeps no state of its own. The calls work on the current engine's audio state, which Audio()
    // looks up.
    int GetNextSlot() override { return AudioSystem_GetNextSlot(); }
    bool LoadSound(int slot, const char* path) override { return AudioSystem_LoadSound(slot, path); }
    bool PlaySoundAt(int sound, int map, int x, int y, int volume, int delay) override {
        return AudioSystem_PlaySoundFrom(sound, map, x, y, volume, delay);
    }
    bool PlayOnChannel(int slot, int channel, int volume) override {
        return AudioSystem_PlayOnChannel(slot, channel, volume);
    }
};

// Covers the service channels from 0, so the two music channels are changed as well.
void SetAllVolumes(int volume) {
    VRKAudioService* s = Service();
    for (int c = 0; c < kVRKAudioServiceChannels; ++c) s->SetVolume(c, volume);
}

void ExecuteChannelsFadeOut(void* parameter) {
    int* ms = static_cast<int*>(parameter);
    if (!ZIsValidPointer(ms)) return;
    // The value is copied out and the heap int freed before the fade, which blocks for its whole
    // duration.
    const int duration = *ms;
    ZReleaseMem(ms);
    AudioSystem_FadeOutNow(duration);
}

// ---- the engine sound table

struct TableSound {
    int slot;
    std::string path;
};

// The table in its load order; a "." progress mark follows the rows whose
// mark is set.
struct SoundTable {
    std::vector<TableSound> sounds;
    // Each entry is the number of rows added before the mark. The first one is 9: two single
    // sounds and seven moves.
    std::vector<size_t> marksAfter;
    // The slots that the table claims, kept as bits so that the search for a free slot need not
    // walk the rows.
    std::bitset<SERVER_AUDIO_SLOTS> slots;

    void Add(int slot, const std::string& path) {
        sounds.push_back({slot, path});
        // The bitset throws for a slot outside 0 to SERVER_AUDIO_SLOTS - 1, so a bad table row
        // fails while the table is built.
        slots.set(static_cast<size_t>(slot));
    }
    // count files of a numbered pattern, number from + i into slot first + step x i.
    void AddRun(int first, int step, const char* pattern, int from, int count) {
        for (int i = 0; i < count; ++i) {
            char path[256];
            std::snprintf(path, sizeof path, pattern, from + i);
            Add(first + step * i, path);
        }
    }
    void Mark() { marksAfter.push_back(sounds.size()); }

    SoundTable() {
        Add(9, "VRKdata/sounds/bumping.wav");
        Add(10, "VRKdata/sounds/fall.wav");
        const char* const moves[] = {"bipedal", "creeping", "dragon", "flyer", "knight", "skeleton", "slime"};
        for (int i = 0; i < 7; ++i) Add(700 + i, std::string("VRKdata/sounds/") + moves[i] + " - move.wav");
        Mark();
        Add(98, "VRKdata/Sounds/Weapons/Standard/Knock.wav");
        // Runs downwards: Knock01 goes into slot 98 and Knock05 into 94. Slot 98 thus has two
        // rows, which are loaded in this order.
        AddRun(98, -1, "VRKdata/Sounds/Weapons/Standard/Knock%02d.wav", 1, 5);
        AddRun(14, 1, "VRKdata/master/spells/Fireball/Shootx%d.wav", 1, 3);
        Add(18, "VRKdata/master/spells/Poison/Shoot1.wav");
        Add(19, "VRKdata/master/spells/Poison/Explosion1.wav");
        AddRun(20, 1, "VRKdata/Sounds/Combat/Swing/Attack%d.wav", 0, 6);
        AddRun(30, 1, "VRKdata/Sounds/Creatures/Demon/GetHit%d.wav", 1, 6);
        AddRun(40, 1, "VRKdata/Sounds/Defense/MetalHard/GetHit%d.wav", 1, 8);
        Mark();
        AddRun(1530, 1, "VRKdata/master/Sounds/Step/StoneStepMed%d.wav", 1, 4);
        AddRun(1540, 1, "VRKdata/master/Sounds/Step/StoneStepLight%d.wav", 1, 4);
        const char* const fixed[] = {
            "VRKdata/master/sounds/Teleporter.wav",
            "VRKdata/master/items/sounds/GenericKnock.wav",
            "VRKdata/master/sounds/Switch.wav",
            "VRKdata/master/sounds/Throw.wav",
            "VRKdata/master/spells/Spell1.wav",
            "VRKdata/master/decorations/walls/Sounds/KeyActivation.wav",
            "VRKdata/master/decorations/walls/Sounds/GenericTrigger.wav",
            "VRKdata/master/decorations/walls/Sounds/LeverTrigger.wav",
            "VRKdata/master/items/sounds/GenericTake.wav",
            "VRKdata/master/tilesets/classic/WallOpen1.wav",
            "VRKdata/master/tilesets/classic/WallClose1.wav",
            "VRKdata/master/tilesets/classic/PitOpen1.wav",
            "VRKdata/master/tilesets/classic/PitClose1.wav",
            "VRKdata/master/sounds/PotionCreate01.wav",
            "VRKdata/master/sounds/PotionCreate02.wav",
            "VRKdata/master/sounds/eat.wav",
            "VRKdata/master/sounds/drink.wav",
            "VRKdata/master/sounds/TestWarCry2.wav",
            "VRKdata/master/sounds/TestPunch3.wav",
            "VRKdata/master/sounds/TestKick3.wav",
            "VRKdata/master/sounds/TestSwing1.wav",
            "VRKdata/master/sounds/TestChop2.wav",
            "VRKdata/master/tilesets/classic/hit.wav",
            "VRKdata/master/sounds/TestFreeze.wav",
            "VRKdata/master/sounds/CoinSwitch.wav",
            "VRKdata/master/sounds/Resurrect.wav",
        };
        // The slot follows from the position in the list: Teleporter.wav gets 1502 and
        // Resurrect.wav, the 26th, gets 1527. Inserting or removing a path shifts the slots of all
        // that follow, and a 27th would land on 1528, which is taken below.
        int slot = 1502;
        for (const char* path : fixed) Add(slot++, path);
        // The bump into a wall plays 1528: the bump sound of slot 9.
        Add(1528, "VRKdata/sounds/bumping.wav");
        Add(1550, "VRKdata/bloodwych/sounds/metal.wav");
        Add(1551, "VRKdata/bloodwych/sounds/switch.wav");
        Add(1552, "VRKdata/bloodwych/sounds/restore.wav");
        Add(1553, "VRKdata/master/sounds/hits/mf1.wav");
        Add(1554, "VRKdata/master/sounds/hits/mf2.wav");
        Add(1555, "VRKdata/master/sounds/hits/mf3.wav");
        Add(1556, "VRKdata/master/sounds/Locked.wav");
        Mark();
    }
};

}  // namespace

// What the audio front end keeps for one engine: the slot and load
// counters, the channels turned over, the stop and volume switches, the
// listener, the last file name, the world's backend it installs and the
// engine sound table.
class VRKAudioState : public VRKEngineComponent {
public:
    static constexpr int kKind = kVRKComponentAudio;
    explicit VRKAudioState(VRKEngine&) {}
    ~VRKAudioState() override {
        // The engine's objects, deleted after this, must not reach it.
        VRKAudioBackend* mine = &xBackend;
        // Clears the pointer only while it still names this backend, so one that was installed
        // later stays. A failed exchange overwrites its first argument, hence the local copy.
        Engine().xAudioBackend.compare_exchange_strong(mine, nullptr);
    }

    // The highest slot handed out or loaded so far, from which the next free one is searched.
    std::atomic<int> iLastSlot{kFirstLastSlot};
    std::atomic<int> iLoadedCount{0};
    std::atomic<int> iLoadTotal{0};
    // The channel of the latest positional play. It is advanced before use, so the first play
    // after a reset goes to engine channel 3.
    std::atomic<int> iPositionalChannel{kFirstPositionalChannel};
    std::atomic<int> iMusicChannel{0};
    // Raised by stop-all and polled by a running fade. A play through AudioSystem_PlayOnChannel or
    // a new fade lowers it again.
    std::atomic<bool> bStopped{false};
    std::atomic<bool> bVolumeOn{true};
    // Not owned. A positional play checks the pointer before using it, as the object may be gone
    // by then.
    std::atomic<VRKObject*> xListener{nullptr};
    // Guards the file name below, since loads can run on threads of their own while another thread
    // reads it.
    std::mutex xFileNameLock;
    char szLastFileName[kFileNameSize] = {};
    EngineAudioBackend xBackend;
    // Filled when the component is constructed and constant afterwards, so reading it takes no
    // lock.
    const SoundTable xTable;
};

namespace {
VRKAudioState& Audio() { return VRK_Engine().Component<VRKAudioState>(); }
const SoundTable& Table() { return Audio().xTable; }

void SetLastFileName(const char* path) {
    VRKAudioState& a = Audio();
    std::lock_guard<std::mutex> hold(a.xFileNameLock);
    std::snprintf(a.szLastFileName, sizeof a.szLastFileName, "%s", path != nullptr ? path : "");
}

// Raises the last slot to slot; it never falls.
void RaiseLastSlot(int slot) {
    std::atomic<int>& lastSlot = Audio().iLastSlot;
    int last = lastSlot.load();
    // A failed exchange reloads last, so the loop ends once another thread has gone higher. With
    // slot 600 and last 500, a concurrent raise to 700 makes the condition false and 700 stays.
    while (slot > last && !lastSlot.compare_exchange_weak(last, slot)) {}
}
}  // namespace

// Returns the service installed before, so a caller can put it back. Null returns to the sound
// layer.
VRKAudioService* VRK_SetAudioService(VRKAudioService* service) { return g_audioDevice.installed.exchange(service); }

// With enable off the device is neither initialised nor started, but the world's backend is still
// installed. The result is true even when a service call fails.
bool AudioSystem_Init(bool enable) {
    VRKAudioService* s = Service();
    s->Enable(enable);
    SetLastFileName("");
    if (enable) {
        s->Init();
        s->Start();
    }
    VRK_SetAudioBackend(&Audio().xBackend);
    return true;
}

// Resets the front end's own fields only. The service is not called, so loaded samples and channel
// volumes stay as they are.
void AudioSystem_Reset() {
    VRKAudioState& a = Audio();
    a.iLastSlot = kFirstLastSlot;
    a.iLoadedCount = 0;
    a.iLoadTotal = 0;
    a.iPositionalChannel = kFirstPositionalChannel;
    a.iMusicChannel = 0;
    a.bStopped = false;
    a.bVolumeOn = true;
    a.xListener = nullptr;
    SetLastFileName("");
}

bool AudioSystem_LoadSound(int slot, const char* path) {
    // Recorded before the attempt, so after a failed load the last file name is the one that
    // failed.
    SetLastFileName(path);
    if (path == nullptr || !Service()->LoadSample(slot, path)) return false;
    VRKAudioState& a = Audio();
    ++a.iLoadedCount;
    ++a.iLoadTotal;
    RaiseLastSlot(slot);
    return true;
}

// The slot is written out before the load, so the caller learns the number even when the result is
// false.
bool AudioSystem_LoadSoundNextSlot(const char* path, int* outSlot) {
    if (outSlot == nullptr || !ZIsValidPointer(outSlot)) return false;
    const int slot = AudioSystem_GetNextSlot();
    *outSlot = slot;
    const bool ok = AudioSystem_LoadSound(slot, path);
    // Uses up the slot after a failure too. If slot 501 fails to load, the next call moves on to
    // 502 instead of trying 501 again.
    RaiseLastSlot(slot);
    return ok;
}

bool AudioSystem_IsTableSlot(int slot) {
    // The range is checked first because the bitset's test throws on an index past its end.
    return slot >= 0 && slot < SERVER_AUDIO_SLOTS && Table().slots.test(static_cast<size_t>(slot));
}

// Skips the slots of the engine table, loaded or not, and the attack sound range. The number is
// computed, not reserved: until something is loaded into it or raises the last slot, a second call
// gives the same one.
int AudioSystem_GetNextSlot() {
    int slot = Audio().iLastSlot.load() + 1;
    while (AudioSystem_IsTableSlot(slot) || (slot >= kVRKAttackSoundSlots && slot <= kVRKAttackSoundSlotsEnd)) ++slot;
    return slot;
}

int AudioSystem_GetLoadedCount() { return Audio().iLoadedCount; }
int AudioSystem_GetLoadTotal() { return Audio().iLoadTotal; }

char* AudioSystem_GetLastFileName(char* out, int size) {
    if (out == nullptr || size <= 0) return out;
    VRKAudioState& a = Audio();
    std::lock_guard<std::mutex> hold(a.xFileNameLock);
    std::snprintf(out, static_cast<size_t>(size), "%s", a.szLastFileName);
    return out;
}

bool AudioSystem_IsSlotLoaded(int slot) { return Service()->IsSampleLoaded(slot); }

// Takes a service channel without the shift by 2 and leaves the stopped flag alone. True does not
// mean that the service accepted the sound.
bool AudioSystem_QueueSound(int slot, int channel, int delayMs, int volume) {
    Service()->ScheduleSound(slot, channel, delayMs, volume);
    return true;
}

bool AudioSystem_PlayOnChannel(int slot, int engineChannel, int volume) {
    Audio().bStopped = false;
    // Engine channel n is service channel n + 2, because service channels 0 and 1 carry the music
    // of AudioSystem_PlayMusic.
    Service()->ScheduleSound(slot, engineChannel + 2, 0, volume);
    return true;
}

bool AudioSystem_PanAndPlay(int slot, int engineChannel, int volume) {
    // The pan is set before the sound is scheduled, so it starts centred even if the channel was
    // panned earlier.
    Service()->SetPan(engineChannel + 2, kCentredPan);
    return AudioSystem_PlayOnChannel(slot, engineChannel, volume);
}

bool AudioSystem_PlayMusic(int slot, int channel, int volume) {
    LogColor(0, 11, 0, "Play music %d @%d\n", slot, volume);
    // The remainder keeps music on service channels 0 and 1: channel 3 plays on 1.
    Service()->ScheduleSound(slot, channel % 2, 0, volume);
    return true;
}

bool AudioSystem_PlaySoundAsMusic(int slot) {
    // fetch_xor returns the old value, so calls alternate between engine channels 0 and 1, which
    // are service channels 2 and 3. Two successive pieces therefore do not share a channel.
    const int channel = Audio().iMusicChannel.fetch_xor(1);
    return AudioSystem_PlayOnChannel(slot, channel, 100);
}

bool AudioSystem_SetChannelVolume(int channel, int volume) { return Service()->SetVolume(channel, volume); }

// Silences by volume only; scheduled sounds are not cancelled. The flag goes up before the volumes
// drop, so that a running fade ends at its next check.
bool AudioSystem_StopAll() {
    Audio().bStopped = true;
    SetAllVolumes(0);
    return true;
}

bool AudioSystem_IsStopped() { return Audio().bStopped; }

bool AudioSystem_ToggleVolume() {
    std::atomic<bool>& volumeOn = Audio().bVolumeOn;
    const bool on = !volumeOn.load();
    volumeOn = on;
    Service()->SetVolumeOn(on);
    return true;
}

bool AudioSystem_IsVolumeOn() { return Audio().bVolumeOn.load(); }

uint8_t VRK_SwitchVolume() {
    AudioSystem_ToggleVolume();
    return AudioSystem_IsVolumeOn() ? 1 : 0;
}

// Null removes the listener and gives false; positional plays then return false until another is
// set.
bool AudioSystem_SetListener(VRKObject* object) {
    Audio().xListener = object;
    return object != nullptr;
}

VRKObject* AudioSystem_GetListener() { return Audio().xListener; }

// False means that there is no usable listener. A sound on another map or out of earshot counts as
// handled and gives true without playing.
bool AudioSystem_PlaySoundFrom(int slot, int map, int x, int y, int volume, int) {
    VRKObject* listener = Audio().xListener;
    if (listener == nullptr || !ZIsValidPointer(listener)) return false;
    if (listener->iMap != map) return true;
    const float d = Geometry_Distance(float(listener->GetTileX()), float(listener->GetTileY()), float(x), float(y));
    // The distance is cut to whole tiles to index the table, and the range test keeps the index
    // within its 20 entries. At 6.7 tiles entry 6 gives 0.5, so volume 100 becomes 50.
    const double gain = d >= 0.0f && d < 20.0f ? kDistanceGain[static_cast<int>(d)] : 0.0;
    // From 16 tiles on nothing is scheduled, and leaving here keeps the channel counter where it
    // was.
    if (16.0f - d <= 0.0f) return true;
    int v = static_cast<int>(volume * gain);
    // Gains above 1 can pass the limit: volume 100 on the listener's own tile gives 150 and is cut
    // to 100.
    if (v > 100) v = 100;
    std::atomic<int>& positional = Audio().iPositionalChannel;
    // Claims a channel without a lock. If another play got in first, the exchange reloads channel
    // and next is worked out again, so simultaneous plays get different channels. After 29 the
    // count returns to 2.
    int channel = positional.load();
    int next = 0;
    do {
        next = channel + 1 >= kPositionalChannelEnd ? kFirstPositionalChannel : channel + 1;
    } while (!positional.compare_exchange_weak(channel, next));
    AudioSystem_PanAndPlay(slot, next, v);
    return true;
}

int AudioSystem_GetPositionalChannel() { return Audio().iPositionalChannel; }

bool AudioSystem_StartChannelsFadeOut(int milliseconds) {
    // The thread can outlive this call, so the duration is passed in heap memory that the thread
    // frees. It is released here only when the thread did not start.
    int* copy = static_cast<int*>(ZRequestMem(1, sizeof(int)));
    if (copy == nullptr) return true;
    *copy = milliseconds;
    ThreadStarter starter;
    if (!starter.StartNamed(ExecuteChannelsFadeOut, copy, "AudioSystem_ExecuteChannelsFadeOut")) ZReleaseMem(copy);
    return true;
}

bool AudioSystem_FadeOutNow(int milliseconds) {
    // Lowered first, or a stop-all from before would end this fade at once.
    Audio().bStopped = false;
    LogColor(0, 15, 0, "Executing audio channels fading out for %d millis ...\n", milliseconds);
    // One step per 10 ms. Anything below 10 ms gives no steps, so the loop, and with it the
    // division by steps, is skipped.
    const int steps = milliseconds / 10;
    for (int i = 0; i < steps && !Audio().bStopped; ++i) {
        // The ramp starts at 255 whatever the channels had before. For 40 ms the four steps set
        // 255, 191, 127 and 63.
        SetAllVolumes((steps - i) * 255 / steps);
        SysSleep(10);
    }
    return true;
}

// Loads on the calling thread in table order. A file that fails does not stop the rows after it.
void VRK_LoadEngineSounds(VRKEngine*) {
    const SoundTable& table = Table();
    size_t mark = 0;
    for (size_t i = 0; i < table.sounds.size(); ++i) {
        AudioSystem_LoadSound(table.sounds[i].slot, table.sounds[i].path.c_str());
        // Marks are in rising order, so one cursor is enough: the first mark, 9, matches after row
        // index 8. Each mark needs at least one new row before it, because two equal marks would
        // leave the cursor stuck on the second and suppress the later dots.
        if (mark < table.marksAfter.size() && table.marksAfter[mark] == i + 1) {
            LogColor(0, 10, 0, ".");
            ++mark;
        }
    }
}

// Returns copies in load order with repeated slots kept, so slot 98 appears twice.
std::vector<std::pair<int, std::string>> VRK_EngineSoundTable() {
    std::vector<std::pair<int, std::string>> rows;
    for (const TableSound& s : Table().sounds) rows.push_back({s.slot, s.path});
    return rows;
}
