// Frames of the 3D view drawn while the tick moves, creates and deletes
// creatures and the lighting pass rewrites the light arrays: run under the
// sanitizers, a frame must never read a deleted object or a light value
// being written.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

#include "engine/render/vrk_sprites.h"
#include "engine/render/vrk_visibility.h"
#include "engine/runtime/vrk_map_lighting.h"
#include "engine/world/vrk_objects.h"
#include "view_fixture.h"

namespace {

using viewfix::ViewWorld;

// A creature that walks east and west along its row and marks itself for
// deletion after a number of updates.
class Wanderer : public VRKCreature {
public:
    explicit Wanderer(int life) : life_(life) {}
    bool UpdateCycle(bool) override {
        const int x = 2 + (age_ / 3) % 10;
        f3Position.x = float(x) + 0.25f;
        GetEngine()->Relocate(this, iMap, x, int(f3Position.y));
        if (++age_ >= life_) MarkForDestruction();
        return true;
    }

private:
    int life_;
    int age_ = 0;
};

std::atomic<long> g_creaturesDrawn{0};

TEST(ViewThreads, FramesWhileTheTickMovesAndDeletesCreatures) {
    ViewWorld w;
    w.Build(14, 14);
    VRKPlayer* v = w.Viewer(7.0f, 13.0f, 0.0f);
    v->f3HeadRotation.x = -80;
    VRKSpriteHooks saved = VRK_SpriteHooks();
    VRK_SpriteHooks().DrawCreature = [](VRKObject* o, VRKPlayer*, int, int, float, float, float) {
        // Reads what the tick writes.
        if (o->f3Position.x > 0 && static_cast<VRKCreature*>(o)->iCreatureType >= 0) ++g_creaturesDrawn;
        return true;
    };
    std::atomic<bool> stop{false};
    std::atomic<long> made{0};
    std::thread tick([&] {
        int n = 0;
        while (!stop) {
            {
                std::lock_guard<std::recursive_mutex> hold(w.engine.WorldMutex());
                for (int k = 0; k < 3; ++k) {
                    auto* c = new Wanderer(5 + (n + k) % 40);
                    c->iMap = 0;
                    const int row = 2 + (n + k) % 10;
                    c->SetPosition({3.0f, float(row), 0.0f});
                    w.engine.AddObject(c, 0, 3, row);
                    ++made;
                }
            }
            ++n;
            w.engine.Tick();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    std::thread light([&] {
        while (!stop) {
            VRK_LighterThreadPass(&w.engine);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    });
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    int frames = 0;
    while (std::chrono::steady_clock::now() < end) {
        DrawView(v, -1);
        w.gl.Clear();
        ++frames;
    }
    stop = true;
    tick.join();
    light.join();
    VRK_SpriteHooks() = saved;
    EXPECT_GT(frames, 0);
    EXPECT_GT(made.load(), 0);
    EXPECT_GT(w.engine.GetDeletedCount(), 0);
    EXPECT_GT(g_creaturesDrawn.load(), 0);
}

// The same with the built-in sprite routines over a floor of items: the
// view's helper threads make the sprites of the tiles ahead of the drawing
// while the tick moves and deletes the creatures among them.
TEST(ViewThreads, TheWalkAheadReadsTheTilesWhileTheTickMovesCreatures) {
    ViewWorld w;
    w.Build(14, 14);
    VRKPlayer* v = w.Viewer(7.0f, 13.0f, 0.0f);
    const VRKSpriteHooks saved = VRK_SpriteHooks();
    VRK_InstallSpriteHooks();
    for (int x = 1; x <= 12; ++x)
        for (int y = 1; y <= 12; ++y) {
            auto* item = new VRKItem();
            item->iObjectType = kVRKTypeWeapon;
            item->iDMNativeSubType = 1;
            item->iMap = 0;
            item->SetPosition({float(x), float(y), 0.0f});
            w.engine.AddObject(item, 0, x, y);
        }
    std::atomic<bool> stop{false};
    std::thread tick([&] {
        int n = 0;
        while (!stop) {
            {
                std::lock_guard<std::recursive_mutex> hold(w.engine.WorldMutex());
                auto* c = new Wanderer(5 + n % 40);
                c->iMap = 0;
                c->iCreatureType = 6;
                const int row = 2 + n % 10;
                c->SetPosition({3.0f, float(row), 0.0f});
                w.engine.AddObject(c, 0, 3, row);
            }
            ++n;
            w.engine.Tick();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    const VRKVisibility& tables = VRK_Visibility(w.engine);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    int frames = 0;
    while (std::chrono::steady_clock::now() < end || tables.iTilesMadeAhead == 0) {
        DrawView(v, -1);
        w.gl.Clear();
        ++frames;
        if (std::chrono::steady_clock::now() > end + std::chrono::seconds(20)) break;
    }
    stop = true;
    tick.join();
    VRK_SpriteHooks() = saved;
    EXPECT_GT(frames, 0);
    EXPECT_GT(tables.iTilesMadeAhead, 0);
    EXPECT_GT(w.engine.GetDeletedCount(), 0);
}

}  // namespace
