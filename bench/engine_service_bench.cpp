// Ticks of a started engine service: the demo dungeon of the runtime folder
// (its definition files read) and a generated 63-map dungeon with a
// creature and items on every map. The run loops tick 50 times a second,
// so a tick must cost well under 20 ms.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "dungeon/dm1_dungeon.h"
#include "engine/runtime/vrk_engine_service.h"
#include "engine/world/definition_files.h"
#include "engine/world/vrk_engine.h"
#include "engine/world/vrk_rand.h"

namespace {

// Started engines live on: their statistics threads never end.
VRKEngine* StartedEngine(const char* dungeon) {
    static std::vector<std::unique_ptr<VRKEngine>> kept;
    kept.push_back(std::make_unique<VRKEngine>());
    VRKEngine* e = kept.back().get();
    VRK_SeedRand(11);
    VRKEngine_StartService(e, 2, 4, 0, -1, dungeon);
    return e;
}

void TickOn(benchmark::State& state, VRKEngine* e) {
    for (auto _ : state) e->Tick();
    state.SetItemsProcessed(state.iterations());
    state.SetLabel("items/s = ticks per second");
}

void BM_ServiceTickDemoDungeon(benchmark::State& state) {
    if (chdir(QDL_BENCH_RUNTIME_DIR) != 0) {
        state.SkipWithError("no runtime folder");
        return;
    }
    static VRKEngine* e = [] {
        LoadDefinitionFiles(-1);
        return StartedEngine("gamedata/dm1/pc/pcdm_master.dat");
    }();
    TickOn(state, e);
}
BENCHMARK(BM_ServiceTickDemoDungeon);

// 63 maps of 32 x 32, floor inside a wall border, each with a creature
// group and a row of weapons.
void BM_ServiceTick63Maps(benchmark::State& state) {
    static VRKEngine* e = [] {
        const char* path = "/tmp/qdl_bench_63maps.dat";
        auto d = std::make_unique<DM1Dungeon>();
        for (int m = 0; m < 63; ++m) {
            d->SetMapHeader(m, 32, 32, m % 16, 0, 0, 0, 0);
            for (int x = 1; x < 31; ++x)
                for (int y = 1; y < 31; ++y) d->SetTileByte(m, x, y, 1 << 5);
            d->AddCreature(10, 10, m, m % 20, kThingEnd, 0x03, 2, 40, 40, 0, 0);
            for (int x = 2; x < 12; ++x) d->AddWeapon(x, 20, m, x % 8);
        }
        d->SaveFile(path, false);
        VRKEngine* engine = StartedEngine(path);
        unlink(path);
        return engine;
    }();
    TickOn(state, e);
}
BENCHMARK(BM_ServiceTick63Maps);

}  // namespace
