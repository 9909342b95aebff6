// The recording spell shooter of the world tests: installed on an engine
// for its lifetime (the engine's own shot comes back after), it keeps every
// shot asked of it.
#pragma once

#include <string>
#include <vector>

#include "engine/world/vrk_engine.h"

namespace vrkfix {

class RecordingShooter : public VRKSpellShooter {
public:
    struct Shot {
        bool broadcast;
        std::string spell;
        float x, y;
        int map;
        float dx, dy, speed;
        int power;
    };
    RecordingShooter() = default;
    explicit RecordingShooter(VRKEngine* engine) : engine_(engine) { engine_->SetSpellShooter(this); }
    ~RecordingShooter() override {
        if (engine_ != nullptr) engine_->SetSpellShooter(nullptr);
    }
    RecordingShooter(const RecordingShooter&) = delete;
    RecordingShooter& operator=(const RecordingShooter&) = delete;

    bool ShootSpell(bool broadcast, const char* spell, float x, float y, int map, float dx, float dy, float speed,
                    int power) override {
        shots.push_back({broadcast, spell, x, y, map, dx, dy, speed, power});
        return true;
    }
    std::vector<Shot> shots;

private:
    VRKEngine* engine_ = nullptr;
};

}  // namespace vrkfix
