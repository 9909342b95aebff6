// Whole game frames on the runtime folder's demo dungeon: the engine
// service started on it (its run loops not running), the whole graphics
// set loaded, then per step one frame as the game screen draws it (the 3D
// view of the party at the start and the 2D interface over it) and the
// swap, at 256 x 192 and 1024 x 768 on Mesa's software rasteriser. The
// "fps" counter is the frames per second. Without a display the cases are
// skipped. The light is computed once, as the lighting thread would. Run:
//   LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s "-screen 0 1280x1024x24"
//     build/bench/qdl_bench --benchmark_filter=GameFrameDemoDungeon
// (one command line).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <GL/gl.h>

#include "engine/render/graphics_queue.h"
#include "engine/render/vrk_frame.h"
#include "engine/render/vrk_graphics_set.h"
#include "engine/render/vrk_interface2d.h"
#include "engine/render/vrk_window.h"
#include "engine/runtime/vrk_camera.h"
#include "engine/runtime/vrk_engine_audio.h"
#include "engine/runtime/vrk_launch.h"
#include "engine/runtime/vrk_map_lighting.h"
#include "engine/runtime/vrk_engine_service.h"
#include "engine/world/definition_files.h"
#include "engine/world/resource_registry.h"
#include "engine/world/vrk_client_interface.h"
#include "engine/world/vrk_engine.h"
#include "engine/world/vrk_objects.h"
#include "engine/world/vrk_rand.h"
#include "support/render/gl_harness.h"

namespace {

// The demo dungeon's engine, started once and kept (its statistics thread
// never ends); null without the runtime folder.
VRKEngine* DemoEngine() {
    static VRKEngine* engine = []() -> VRKEngine* {
        if (chdir(QDL_BENCH_RUNTIME_DIR) != 0) return nullptr;
        AudioSystem_Init(false);  // "-noaudio": no sound device in the benchmark
        ResetAllResourceDefs();
        LoadDefinitionFiles(kVRKDataSetIniDungeon);
        auto* e = new VRKEngine();
        VRK_SeedRand(11);
        VRKEngine_StartService(e, 2, 4, 0, -1, "gamedata/dm1/pc/pcdm_master.dat");
        VRK_LighterThreadPass(e);  // the light of the party's map, once
        e->bRunning = 1;           // the frame draws only for a running engine
        VRKClientInterface::GetInstance()->SetEngine(e);
        VRKClientInterface::GetInstance()->SetPlayer(e->GetPlayer(0));
        VRK_SetEngine(e);
        return e;
    }();
    return engine;
}

void BM_GameFrameDemoDungeon(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0));
    glharness::Window* window = glharness::BenchWindow(width);
    VRKEngine* engine = window != nullptr ? DemoEngine() : nullptr;
    if (engine == nullptr) {
        state.SkipWithError("no display or no runtime folder");
        return;
    }
    OnReshape(window->Width(), window->Height());
    // Every window has its own textures: load the whole set into this one.
    SetLastTextureId(0);
    ResetAllResourceDefs();
    LoadDefinitionFiles(kVRKDataSetIniDungeon);
    LoadGraphicsSet();
    GraphicsQueue_LoadAll();
    VRKPlayer* party = engine->GetPlayer(0);
    if (party != nullptr) VRK_SetCameraVectors(party->GetEyePosition(), party->GetHeadRotation());
    for (auto _ : state) {
        VRKFrame_Draw(engine);
        window->Swap();
    }
    glFinish();
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_GameFrameDemoDungeon)->Arg(256)->Arg(1024)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
