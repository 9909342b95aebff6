// The audio-load thread of the launch.
#include "engine/runtime/vrk_audio_load.h"

#include <cstdio>

#include "core/log.h"
#include "core/sys_services.h"
#include "core/zmem.h"
#include "engine/runtime/vrk_engine_audio.h"

namespace {

// A null path is stored as an empty string, so the record holds terminated text whatever the
// caller passed.
VRKAudioLoadRecord* NewRecord(int slot, const char* path) {
    auto* record = static_cast<VRKAudioLoadRecord*>(ZRequestMem(1, sizeof(VRKAudioLoadRecord)));
    if (record == nullptr) return nullptr;
    record->slot = slot;
    std::snprintf(record->path, sizeof record->path, "%s", path != nullptr ? path : "");
    return record;
}

}  // namespace

void Thread_LoadAudioFile(void* parameter) {
    auto* record = static_cast<VRKAudioLoadRecord*>(parameter);
    // VRKController_LoadAudioFileNow hands over the result of NewRecord unchecked, so a failed
    // allocation arrives here as null.
    if (record == nullptr || !ZIsValidPointer(record)) return;
    LogColor(0, 11, 0, "Loading sound/music %s ... ", record->path);
    if (AudioSystem_LoadSound(record->slot, record->path))
        LogColor(0, 10, 0, "(snd/aud:%s) done.\n", record->path);
    else
        LogColor(0, 12, 0, "(snd/aud:%s) failed.\n", record->path);
    LogResetColor();
    // Freed last, because the load and the log lines above still read the path from the record.
    ZReleaseMem(record);
}

bool VRKController_StartLoadAudioFile(int slot, const char* path) {
    VRKAudioLoadRecord* record = NewRecord(slot, path);
    if (record == nullptr) return true;
    ThreadStarter starter;
    // After a successful start the thread may already have freed the record, so it must not be
    // touched here. Only a failed start leaves it to this function.
    if (!starter.StartNamed(Thread_LoadAudioFile, record, "Thread_LoadAudioFile")) ZReleaseMem(record);
    return true;
}

bool VRKController_LoadAudioFileNow(int slot, const char* path) {
    Thread_LoadAudioFile(NewRecord(slot, path));
    return true;
}
