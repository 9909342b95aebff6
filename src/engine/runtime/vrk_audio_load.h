// Sound loads off the calling thread: each VRKController_StartLoadAudioFile
// starts its own thread "Thread_LoadAudioFile" and does not wait for it; a
// slot whose thread has not finished reads as not loaded.
#pragma once

// What the loading thread is handed; it belongs to the thread, which frees it.
struct VRKAudioLoadRecord {
    int slot;
    char path[512];
};

// Builds the record (the path cut to 511 characters) and starts the thread;
// true.
bool VRKController_StartLoadAudioFile(int slot, const char* path);
// The thread: "Loading sound/music %s ... ", AudioSystem_LoadSound, then
// "(snd/aud:%s) done." or "(snd/aud:%s) failed."; frees the record. An
// invalid record returns at once.
void Thread_LoadAudioFile(void* record);
// The same load on the calling thread; true.
bool VRKController_LoadAudioFileNow(int slot, const char* path);
