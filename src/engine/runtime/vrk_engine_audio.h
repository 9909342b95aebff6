// The engine's audio front end over the audio service (host/server_audio.h):
// sample slots filled from sound files with their counters, plays on the
// service's channels (engine channel n plays on audio channel n + 2; audio
// channels 0 and 1 carry music), positional sounds heard from the
// listener's tile, music, stop-all, the volume fade and the engine's fixed
// sound table (VRKEngine::LoadSounds).
//
// AudioSystem_Init installs the front end as the world's audio backend
// (engine/world/vrk_audio_seam.h), so AudioSystem_PlaySoundAt of the world
// and its sound loads come here. With the service disabled ("-noaudio") the
// front end still runs: loads fail, plays queue nothing audible.
//
// Each engine keeps its own front-end state (VRKAudioState, the engine's
// audio component): the free functions act on the current engine's. The
// audio service is the process's one device.
//
// Every call may come from any thread: the counters, the last slot, the
// channel counter, the listener and the stop flag are atomics, the last file
// name sits behind a lock.
#pragma once

#include <string>
#include <utility>
#include <vector>

class VRKEngine;
class VRKObject;

// What the front end asks of the audio service; the default one forwards to
// ServerAudio_*. Tests install one that records the calls.
class VRKAudioService {
public:
    virtual ~VRKAudioService();
    virtual bool Enable(bool on);
    virtual bool Init();
    virtual bool Start();
    virtual bool LoadSample(int slot, const char* path);
    virtual bool IsSampleLoaded(int slot);
    virtual bool ScheduleSound(int slot, int channel, int delayMs, int volume);
    virtual bool SetVolume(int channel, int volume);
    virtual bool SetPan(int channel, int pan);
    virtual bool SetVolumeOn(bool on);
};

// Installs the service the front end drives (null: the audio service
// itself) and returns the one before (null for the audio service).
VRKAudioService* VRK_SetAudioService(VRKAudioService* service);

constexpr int kVRKAudioServiceChannels = 32;  // audio channels 0..31
constexpr int kVRKFirstFreeSlot = 501;        // the first slot handed out
constexpr int kVRKAttackSoundSlots = 3249;    // the creature attack sounds, 3249..3280
constexpr int kVRKAttackSoundSlotsEnd = 3280;

// ServerAudio_Enable(enable), clear the last file name; when enabled the
// service's init and start. Installs the front end as the world's audio
// backend either way. True.
bool AudioSystem_Init(bool enable);
// Puts back the state of a fresh process (slots, counters, channel counter,
// listener, stop flag, volume-on flag, file name); the service is left as
// it is.
void AudioSystem_Reset();

// The path becomes the last file name (1023 characters at most); loads it
// into the slot. On success both counters + 1 and the last slot rises to
// the slot when it lies above it (a fixed low slot leaves it).
bool AudioSystem_LoadSound(int slot, const char* path);
// Loads into AudioSystem_GetNextSlot(), stored in *outSlot; the last slot
// becomes that slot even when the load fails. False without loading for a
// bad outSlot.
bool AudioSystem_LoadSoundNextSlot(const char* path, int* outSlot);
// Last slot + 1, past the slots of the engine sound table and the creature
// attack sounds.
int AudioSystem_GetNextSlot();
int AudioSystem_GetLoadedCount();
int AudioSystem_GetLoadTotal();
// Copies the last file name into out (size bytes, NUL-terminated); out.
char* AudioSystem_GetLastFileName(char* out, int size);
bool AudioSystem_IsSlotLoaded(int slot);
// True when the slot is one the engine sound table loads into.
bool AudioSystem_IsTableSlot(int slot);

// ServerAudio_ScheduleSound unchanged; true.
bool AudioSystem_QueueSound(int slot, int channel, int delayMs, int volume);
// Clears the stop flag and queues the slot on audio channel engine + 2, no
// delay; true.
bool AudioSystem_PlayOnChannel(int slot, int engineChannel, int volume);
// Centres the pan of the audio channel the sound plays on, then
// AudioSystem_PlayOnChannel.
bool AudioSystem_PanAndPlay(int slot, int engineChannel, int volume);
// Logs "Play music %d @%d" and queues the slot on channel mod 2 (the sign
// kept: -3 gives -1, the service's next channel), no delay; true.
bool AudioSystem_PlayMusic(int slot, int channel, int volume);
// Alternates engine channels 0 and 1 at volume 100; true.
bool AudioSystem_PlaySoundAsMusic(int slot);
bool AudioSystem_SetChannelVolume(int channel, int volume);
// Sets the stop flag and volume 0 on audio channels 0..31; true.
bool AudioSystem_StopAll();
bool AudioSystem_IsStopped();
// Flips the volume-on flag and hands it to the service; true.
bool AudioSystem_ToggleVolume();
bool AudioSystem_IsVolumeOn();
// The volume switch of the view's switch bank: flips the volume-on flag
// through AudioSystem_ToggleVolume; the new value.
uint8_t VRK_SwitchVolume();
// Listener = object; true when it is not null.
bool AudioSystem_SetListener(VRKObject* object);
VRKObject* AudioSystem_GetListener();
// The positional play (the delay is not used): false without a valid
// listener; true and nothing played for a listener on another map or a
// sound 16 or more tiles away; otherwise the volume times the distance
// gain, at most 100, on the next engine channel of 2..29.
bool AudioSystem_PlaySoundFrom(int slot, int map, int x, int y, int volume, int delay);
// The engine channel the last positional play used (2 at the start).
int AudioSystem_GetPositionalChannel();

// Starts the thread "AudioSystem_ExecuteChannelsFadeOut" with the duration;
// true.
bool AudioSystem_StartChannelsFadeOut(int milliseconds);
// The same fade on the calling thread: clears the stop flag, then steps of
// 10 ms at volume (steps - i) / steps x 255 on audio channels 0..31 while
// the stop flag stays clear; true.
bool AudioSystem_FadeOutNow(int milliseconds);

// The engine sound table in its load order: {slot, path}. VRKEngine::LoadSounds
// loads these, with a "." progress mark in colour 10 three times on the way.
std::vector<std::pair<int, std::string>> VRK_EngineSoundTable();

// The runtime's half of VRKEngine::LoadSounds: loads the engine sound table
// above, each sound into its slot, with the progress dots.
void VRK_LoadEngineSounds(VRKEngine* engine);
