// Frames of the 3D view on Mesa's software rasteriser (run under xvfb-run
// with LIBGL_ALWAYS_SOFTWARE=1): the demo dungeon's party at its start and
// a viewer in the middle of a 34 x 34 open level, at 256 x 192 and
// 1024 x 768, with the master data set's stone tileset loaded. The frame
// holds the world mutex while it draws, so a tick asked for meanwhile
// waits: the last case measures how long ticks take while frames run.
// Without a display the cases are skipped. Run:
//   LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s "-screen 0 1280x1024x24"
//     build/bench/qdl_bench --benchmark_filter='View'
// (one command line).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <GL/freeglut.h>
#include <GL/gl.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/render/vrk_view.h"
#include "engine/runtime/vrk_engine_service.h"
#include "engine/world/definition_files.h"
#include "engine/world/resource_registry.h"
#include "engine/world/vrk_engine.h"
#include "engine/world/vrk_map.h"
#include "engine/world/vrk_object_manager.h"
#include "engine/world/vrk_objects.h"
#include "engine/world/vrk_rand.h"
#include "engine/world/vrk_world.h"
#include "support/render/gl_harness.h"
#include "view_tileset.h"

namespace {

VRKPlayer* DemoParty() {
    static VRKPlayer* party = [] {
        if (chdir(QDL_BENCH_RUNTIME_DIR) != 0) return static_cast<VRKPlayer*>(nullptr);
        LoadDefinitionFiles(-1);
        auto* e = new VRKEngine();  // lives on: its statistics thread never ends
        VRK_SeedRand(11);
        VRKEngine_StartService(e, 2, 4, 0, -1, "gamedata/dm1/pc/pcdm_master.dat");
        return e->GetPlayer(0);
    }();
    return party;
}

VRKPlayer* OpenLevelViewer() {
    static VRKPlayer* viewer = [] {
        auto* e = new VRKEngine();
        auto* world = new VRKWorld();
        world->Init(1);
        auto* map = new VRKMap(32, 32);
        for (int x = 0; x < 34; ++x)
            for (int y = 0; y < 34; ++y) map->SetFromTileByte(x, y, 1 << 5);
        map->xEngine = e;
        map->SetValid(true);
        world->SetMap(map, 0);
        e->GetObjectManager()->CreateTileGrid(0, 34, 34);
        world->BuildAltitudeIndex();
        e->SetWorld(world);
        auto* v = new VRKPlayer();
        v->iMap = 0;
        v->SetPosition({17.0f, 17.0f, 0.7f});
        e->AddObject(v, 0, 17, 17);
        e->SetPlayer(0, v);
        return v;
    }();
    return viewer;
}

void Frames(benchmark::State& state, VRKPlayer* viewer) {
    const int width = static_cast<int>(state.range(0)), height = width * 3 / 4;
    glharness::Window* window = glharness::BenchWindow(width);
    if (window == nullptr || !LoadStoneTileset() || viewer == nullptr) {
        state.SkipWithError("no display or no runtime folder");
        return;
    }
    VRK_SetViewWindowSize(width, height);
    for (auto _ : state) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        DrawView(viewer, -1);
        glFinish();
    }
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    // 1 when the window holds the tileset's textures.
    const VRKTilesetDef* row = GetTilesetDef(0, 0);
    GLint side = 0;
    if (row != nullptr) {
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(row->iBaseTextureId));
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &side);
    }
    state.counters["textured"] = side > 0 ? 1 : 0;
    VRK_SetViewWindowSize(1024, 768);
}

void BM_ViewFrameDemoDungeon(benchmark::State& state) { Frames(state, DemoParty()); }
BENCHMARK(BM_ViewFrameDemoDungeon)->Arg(256)->Arg(1024)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ViewFrameOpenLevel(benchmark::State& state) { Frames(state, OpenLevelViewer()); }
BENCHMARK(BM_ViewFrameOpenLevel)->Arg(256)->Arg(1024)->Unit(benchmark::kMillisecond)->UseRealTime();

// Frames of the demo dungeon at 1024 x 768 while another thread ticks its
// engine every 20 ms: the ticks' mean and longest time, waiting for the
// frame's hold of the world included.
void BM_ViewTickDuringFrames(benchmark::State& state) {
    VRKPlayer* party = DemoParty();
    glharness::Window* window = glharness::BenchWindow(1024);
    if (window == nullptr || !LoadStoneTileset() || party == nullptr) {
        state.SkipWithError("no display or no runtime folder");
        return;
    }
    VRKEngine* engine = party->GetEngine();
    std::atomic<bool> stop{false};
    std::vector<double> ticks;
    std::thread ticker([&] {
        while (!stop) {
            const auto t0 = std::chrono::steady_clock::now();
            engine->Tick();
            ticks.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    });
    for (auto _ : state) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        DrawView(party, -1);
        glFinish();
    }
    stop = true;
    ticker.join();
    double sum = 0, longest = 0;
    for (double t : ticks) sum += t, longest = std::max(longest, t);
    state.counters["tick_ms_mean"] = ticks.empty() ? 0 : sum / double(ticks.size());
    state.counters["tick_ms_max"] = longest;
}
BENCHMARK(BM_ViewTickDuringFrames)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

}  // namespace
