// The recording audio service of the runtime tests: installed for its
// lifetime under the engine audio front end (the front end's state reset
// before and after), it keeps every call the front end makes as a line of
// text. Loads of paths holding failText fail; the others load. Calls may
// come from other threads (the fade, the audio-load thread).
#pragma once

#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "engine/runtime/vrk_engine_audio.h"

namespace rtfix {

class RecordingService : public VRKAudioService {
public:
    RecordingService() : previous_(VRK_SetAudioService(this)) { AudioSystem_Reset(); }
    ~RecordingService() override {
        AudioSystem_Reset();
        VRK_SetAudioService(previous_);
    }
    RecordingService(const RecordingService&) = delete;
    RecordingService& operator=(const RecordingService&) = delete;

    bool Enable(bool on) override { return Note("enable " + std::to_string(on)); }
    bool Init() override { return Note("init"); }
    bool Start() override { return Note("start"); }
    bool LoadSample(int slot, const char* path) override {
        Note("load " + std::to_string(slot) + " " + path);
        std::lock_guard<std::mutex> hold(lock_);
        if (!failText.empty() && std::string(path).find(failText) != std::string::npos) return false;
        loaded_.insert(slot);
        return true;
    }
    bool IsSampleLoaded(int slot) override {
        std::lock_guard<std::mutex> hold(lock_);
        return loaded_.count(slot) != 0;
    }
    bool ScheduleSound(int slot, int channel, int delayMs, int volume) override {
        return Note("schedule " + std::to_string(slot) + " ch " + std::to_string(channel) + " delay " +
                    std::to_string(delayMs) + " vol " + std::to_string(volume));
    }
    bool SetVolume(int channel, int volume) override {
        return Note("volume " + std::to_string(channel) + " " + std::to_string(volume));
    }
    bool SetPan(int channel, int pan) override {
        return Note("pan " + std::to_string(channel) + " " + std::to_string(pan));
    }
    bool SetVolumeOn(bool on) override { return Note("volume-on " + std::to_string(on)); }

    std::vector<std::string> Calls() {
        std::lock_guard<std::mutex> hold(lock_);
        return calls_;
    }
    // The calls that begin with prefix.
    std::vector<std::string> Calls(const std::string& prefix) {
        std::vector<std::string> out;
        for (const std::string& c : Calls())
            if (c.rfind(prefix, 0) == 0) out.push_back(c);
        return out;
    }
    void Clear() {
        std::lock_guard<std::mutex> hold(lock_);
        calls_.clear();
    }

    std::string failText;

private:
    bool Note(const std::string& call) {
        std::lock_guard<std::mutex> hold(lock_);
        calls_.push_back(call);
        return true;
    }
    std::mutex lock_;
    std::vector<std::string> calls_;
    std::set<int> loaded_;
    VRKAudioService* previous_;
};

}  // namespace rtfix
