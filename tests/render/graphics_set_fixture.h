// The graphics-set tests' fixture: a sink that records every picture the
// loaders queue or load at once, the recording audio service under the
// engine audio, and the definition tables, the id counter and the reserved
// ranges put back before and after each case.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/render/vrk_graphics_set.h"
#include "engine/world/resource_registry.h"
#include "runtime/recording_service.h"
#include "support/test_support.h"

namespace gsfix {

struct Picture {
    std::string path;
    int id = 0;
    bool mask = false;
    bool queued = true;  // false: loaded at once
    bool operator==(const Picture&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const Picture& p) {
    return os << (p.queued ? "queue " : "now ") << p.path << " -> " << p.id << (p.mask ? " mask" : "");
}

class RecordingSink : public VRKGraphicsSink {
public:
    RecordingSink() : previous_(VRK_SetGraphicsSink(this)) {}
    ~RecordingSink() override { VRK_SetGraphicsSink(previous_); }
    RecordingSink(const RecordingSink&) = delete;
    RecordingSink& operator=(const RecordingSink&) = delete;

    bool Queue(const char* path, int id, bool mask) override {
        pictures.push_back({path, id, mask, true});
        return true;
    }
    bool LoadNow(const char* path, int id, bool mask) override {
        pictures.push_back({path, id, mask, false});
        return true;
    }

    std::vector<Picture> Queued() const {
        std::vector<Picture> out;
        for (const Picture& p : pictures)
            if (p.queued) out.push_back(p);
        return out;
    }
    // The pictures whose path holds the text.
    std::vector<Picture> With(const std::string& text) const {
        std::vector<Picture> out;
        for (const Picture& p : pictures)
            if (p.path.find(text) != std::string::npos) out.push_back(p);
        return out;
    }

    std::vector<Picture> pictures;

private:
    VRKGraphicsSink* previous_;
};

// Every case starts from empty tables, the counter at 0, no tileset base
// name and no reserved ranges (the plain numbering of the loaders); a case
// that wants the fixed ids kept apart calls UseFixedReservedTextureIds().
class GraphicsSetTest : public ::testing::Test {
protected:
    GraphicsSetTest() { Restore(); }
    ~GraphicsSetTest() override {
        Restore();
        UseFixedReservedTextureIds();
    }
    static void Restore() {
        ResetAllResourceDefs();
        SetLastTextureId(0);
        SetTilesetBaseName("");
        SetReservedTextureIds(nullptr, 0);
    }
    // Runs the whole load, its console output kept in out_.
    void LoadAll() {
        out_ = qdltest::Capture([] { LoadAllGraphics(); });
    }

    rtfix::RecordingService audio_;
    RecordingSink sink_;
    qdltest::Captured out_;
};

}  // namespace gsfix
