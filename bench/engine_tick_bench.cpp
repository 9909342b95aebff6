// The engine tick over a world of moving objects: class passes, moves that
// re-register objects across tiles, and the sweep of marked objects.
#include <benchmark/benchmark.h>

#include "engine/world/vrk_engine.h"
#include "engine/world/vrk_map.h"
#include "engine/world/vrk_object_manager.h"
#include "engine/world/vrk_objects.h"
#include "engine/world/vrk_rand.h"
#include "engine/world/vrk_world.h"

namespace {

// An item that wanders one tenth of a tile per update and ends after a
// while; the sweep deletes it and a new one takes its place.
class Wanderer : public VRKItem {
public:
    bool UpdateCycle(bool) override {
        Move({float(VRK_RandBelow(3) - 1) * 0.1f, float(VRK_RandBelow(3) - 1) * 0.1f, 0});
        if (GetTileX() < 1 || GetTileY() < 1 || GetTileX() > 32 || GetTileY() > 32) SetPosition({16, 16, 0});
        if (VRK_RandBelow(200) == 0) MarkForDestruction();
        return true;
    }
};

void AddWanderer(VRKEngine& e) {
    auto* w = new Wanderer();
    w->iMap = 0;
    w->SetPosition({float(1 + VRK_RandBelow(32)), float(1 + VRK_RandBelow(32)), 0});
    e.AddObject(w, 0, w->GetTileX(), w->GetTileY());
}

void BM_EngineTick(benchmark::State& state) {
    VRK_SeedRand(7);
    VRKEngine engine;
    auto* world = new VRKWorld();
    world->Init(1);
    auto* map = new VRKMap(32, 32);
    map->SetValid(true);
    world->SetMap(map, 0);
    engine.SetWorld(world);
    engine.GetObjectManager()->CreateTileGrid(0, 34, 34);
    VRKPlayer party;
    engine.SetPlayer(0, &party);
    const int population = static_cast<int>(state.range(0));
    for (int i = 0; i < population; ++i) AddWanderer(engine);
    VRKObjectList* items = engine.GetObjectManager()->GetClassList(kVRKClassGeneralItem);
    for (auto _ : state) {
        engine.Tick();
        while (items->GetUseCount() < population) AddWanderer(engine);
    }
    state.SetItemsProcessed(state.iterations() * population);
    engine.SetPlayer(0, nullptr);
}
BENCHMARK(BM_EngineTick)->Arg(500)->Arg(4000);

}  // namespace
