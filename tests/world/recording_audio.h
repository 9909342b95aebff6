// The recording engine-audio backend of the world tests: installed for its
// lifetime (the one before comes back after), it keeps every play and
// every load asked of it. Slots are handed out from 501 on and, like the
// engine audio, move on only after a load that worked; paths holding
// failText (when set) fail to load.
#pragma once

#include <string>
#include <vector>

#include "engine/world/vrk_audio_seam.h"

namespace vrkfix {

struct SoundCall {
    int sound, map, x, y, volume, delay;
    bool operator==(const SoundCall&) const = default;
};

struct ChannelPlay {
    int slot, channel, volume;
    bool operator==(const ChannelPlay&) const = default;
};

class RecordingAudio : public VRKAudioBackend {
public:
    RecordingAudio() : previous_(VRK_SetAudioBackend(this)) {}
    ~RecordingAudio() override { VRK_SetAudioBackend(previous_); }
    RecordingAudio(const RecordingAudio&) = delete;
    RecordingAudio& operator=(const RecordingAudio&) = delete;

    int GetNextSlot() override { return next; }
    bool LoadSound(int slot, const char* path) override {
        loads.push_back(std::to_string(slot) + " " + path);
        if (!failText.empty() && std::string(path).find(failText) != std::string::npos) return false;
        next = slot + 1;
        return true;
    }
    bool PlaySoundAt(int sound, int map, int x, int y, int volume, int delay) override {
        calls.push_back({sound, map, x, y, volume, delay});
        return true;
    }
    bool PlayOnChannel(int slot, int channel, int volume) override {
        channelPlays.push_back({slot, channel, volume});
        return true;
    }
    // The sound ids played, in order.
    std::vector<int> Sounds() const {
        std::vector<int> ids;
        for (const SoundCall& c : calls) ids.push_back(c.sound);
        return ids;
    }

    std::vector<SoundCall> calls;
    std::vector<ChannelPlay> channelPlays;
    std::vector<std::string> loads;
    int next = 501;
    std::string failText;

private:
    VRKAudioBackend* previous_;
};

}  // namespace vrkfix
