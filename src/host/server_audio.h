// Audio service: the one way the program makes sound. It drives the sound
// layer (host/fsound.h) with 8192 numbered sample slots, 32 mixing
// channels chosen explicitly or in turn (channel -1), and a ring of 64
// delayed sounds that the thread "ServerAudio_RunLoop" plays once their
// delay has run out. Trace lines carry the tag "SRVAUD> ".
//
// The ring, the round-robin counter, the slot table and the flags are shared
// by the engine's threads, the UI loop and the service thread; every call
// here may come from any thread.
#pragma once

constexpr int SERVER_AUDIO_SLOTS = 8192;
constexpr int SERVER_AUDIO_CHANNELS = 32;
constexpr int SERVER_AUDIO_DELAYED = 64;

// Probes the library "fmod" (answered by the sound layer, which opens and
// closes the audio device once). Present: enabled := true and the layer's
// version number; absent: enabled := false and 0.
float ServerAudio_ProbeFmod();
// enabled := on, then ServerAudio_Init; returns the initialised flag.
bool ServerAudio_Enable(bool on);
// Sets and returns the volume-on flag; while it is off sounds play at volume 0.
bool ServerAudio_SetVolumeOn(bool on);
// Once, when enabled: the sound layer at 44100 Hz with 32 channels, tick
// 50 ms. True.
bool ServerAudio_Init();
// Starts "ServerAudio_RunLoop" (never a second one while it runs) and says
// "Audio Service started."; when not enabled says the service can't start
// and returns false.
bool ServerAudio_Start();
// Clears the run flag, closes the sound layer (every sample slot and waiting
// sound is dropped; a later Enable or Init opens it again) and says
// "Audio Service stopped.". True.
bool ServerAudio_Stop();
bool ServerAudio_SetTrace(bool on);
bool ServerAudio_IsRunning();
bool ServerAudio_IsEnabled();
bool ServerAudio_IsInitialised();
// The sleep and countdown step of the service thread, in ms.
int ServerAudio_GetTick();

// Channel 0-31; false (nothing changed) for any other channel.
bool ServerAudio_SetVolume(int channel, int volume);
bool ServerAudio_SetPan(int channel, int pan);

// False for a slot outside 0-8191.
bool ServerAudio_IsSampleLoaded(int slot);
// Loads a WAV file (PCM, 8 or 16 bits, mono or stereo, any rate) into the
// slot and writes "Loaded sound %s to slot %d (success|failed)" to the log
// file. False when not enabled, for a slot outside 0-8191, or when the file
// does not load.
bool ServerAudio_LoadSample(int slot, const char* path);
// The same from a memory block holding a WAV file.
bool ServerAudio_LoadSampleFromMemory(int slot, const void* data, int length);

// Plays the slot's sample on channel 0-31, or -1 for the next channel in
// turn (0, 1, ... 31, 0, ...). False when not enabled, for a slot outside
// 0-8191 or a channel outside -1..31. A slot with no sample plays nothing.
bool ServerAudio_PlaySound(int slot, int channel);
// Queues a play after delayMs at the volume (0-255) in the first free entry
// of the ring, searching from the last one filled; dropped when all 64 wait.
// False (nothing queued) for a slot outside 0-8191 or a channel outside
// -1..31; true otherwise, also when dropped.
bool ServerAudio_ScheduleSound(int slot, int channel, int delayMs, int volume);
// How many entries of the ring wait.
int ServerAudio_PendingCount();

// One pass of the service thread after its sleep: every waiting sound's
// delay goes down by a tick; those at 0 or below play, and their volume is
// set on the channel the play used. The thread calls this every tick.
void ServerAudio_RunTick();
