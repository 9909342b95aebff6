// One lighting pass (the lighting thread's work every 20 ms): a party on a
// Dungeon Master-sized map with 20 lights, a map as large as the grid with
// 100 lights, and parties on 16 maps of that size each with its lights.
#include <benchmark/benchmark.h>

#include "engine/runtime/vrk_map_lighting.h"
#include "engine/world/vrk_engine.h"
#include "engine/world/vrk_map.h"
#include "engine/world/vrk_object_manager.h"
#include "engine/world/vrk_objects.h"
#include "engine/world/vrk_rand.h"
#include "engine/world/vrk_world.h"

namespace {

// maps maps of size x size cells (border included), a party on each,
// lights lights on each, and a few doors, teleporters and torch holders.
void BuildWorld(VRKEngine& engine, int maps, int size, int lights) {
    VRK_SeedRand(11);
    auto* world = new VRKWorld();
    world->Init(maps);
    for (int m = 0; m < maps; ++m) {
        auto* map = new VRKMap();
        map->AllocPlanes(size, size);
        map->iNumber = m;
        map->SetValid(true);
        world->SetMap(map, m);
        engine.GetObjectManager()->CreateTileGrid(m, size, size);
    }
    engine.SetWorld(world);
    auto place = [&](VRKObject* o, int m) {
        o->iMap = m;
        o->SetPosition({float(1 + VRK_RandBelow(size - 2)), float(1 + VRK_RandBelow(size - 2)), 0.5f});
        engine.AddObject(o, m, o->GetTileX(), o->GetTileY());
    };
    for (int m = 0; m < maps; ++m) {
        auto* party = new VRKPlayer();
        place(party, m);
        party->f3TorchLight = {0.5f, 0.4f, 0.1f};
        engine.SetPlayer(m, party);
        for (int i = 0; i < lights; ++i) {
            auto* l = new VRKLight();
            l->f3DiffuseColor = {0.6f, 0.3f, 0.1f};
            place(l, m);
        }
        for (int i = 0; i < 4; ++i) {
            auto* d = new VRKDoor();
            d->iDoorType = 3;
            d->fOpenness = 0.5f;
            place(d, m);
            auto* t = new VRKTeleporter();
            t->bActive = t->bVisible = 1;
            place(t, m);
            auto* deco = new VRKDecoration();
            deco->iObjectType = kVRKTypeWallElement;
            deco->iGraphicsNumber = 46;
            place(deco, m);
        }
    }
}

void BM_LightPass(benchmark::State& state) {
    const int maps = static_cast<int>(state.range(0)), size = static_cast<int>(state.range(1)),
              lights = static_cast<int>(state.range(2));
    VRK_CreateLightGrids();
    VRKEngine engine;
    BuildWorld(engine, maps, size, lights);
    for (auto _ : state) VRK_LightPass(&engine);
    for (int slot = 0; slot < kVRKPlayerSlots; ++slot) engine.SetPlayer(slot, nullptr);
}
// A DM-size map (32 x 32 and its border) with 20 lights; a map as large as
// the grid with 100; 16 DM-size maps with a party and 20 lights each.
BENCHMARK(BM_LightPass)->Args({1, 34, 20})->Args({1, 259, 100})->Args({16, 34, 20})->Unit(benchmark::kMicrosecond);

}  // namespace
