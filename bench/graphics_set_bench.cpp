// The graphics set of the runtime folder's master data set, from the first
// game idle to an empty texture queue: each step is one game idle (the
// first queues the whole set, every one uploads five pictures) and one
// frame drawn without an engine, then the swap. Reports the frames drawn
// and the frames per second meanwhile, at 256 x 192 and 1024 x 768 on
// Mesa's software rasteriser. Without a display the cases are skipped. Run:
//   LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s "-screen 0 1280x1024x24"
//     build/bench/qdl_bench --benchmark_filter=GraphicsSet
// (one command line).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>

#include <GL/gl.h>

#include "core/log.h"
#include "engine/render/graphics_queue.h"
#include "engine/render/vrk_frame.h"
#include "engine/render/vrk_graphics_set.h"
#include "engine/render/vrk_window.h"
#include "engine/runtime/vrk_engine_audio.h"
#include "engine/world/definition_files.h"
#include "engine/world/resource_registry.h"
#include "support/render/gl_harness.h"

namespace {

void BM_GraphicsSetFirstIdleToEmptyQueue(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0));
    glharness::Window* window = glharness::BenchWindow(width);
    if (window == nullptr || chdir(QDL_BENCH_RUNTIME_DIR) != 0) {
        state.SkipWithError("no display or no runtime folder");
        return;
    }
    OnReshape(window->Width(), window->Height());
    VRKWindow_SetGraphicsSetHook(&LoadGraphicsSet);
    AudioSystem_Init(false);  // "-noaudio": no sound device in the benchmark
    int64_t frames = 0;
    double seconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        GraphicsQueue_LoadAll();
        ResetAllResourceDefs();
        LoadDefinitionFiles(kVRKDataSetIniDungeon);
        SetLastTextureId(0);
        AudioSystem_Reset();
        VRKRenderer().firstIdle = 0;
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        do {
            OnGameIdle();
            VRKFrame_Draw(nullptr);
            window->Swap();
            ++frames;
        } while (GraphicsQueue_Count() > 0);
        glFinish();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    state.counters["frames"] = benchmark::Counter(double(frames) / double(state.iterations()));
    state.counters["fps"] = benchmark::Counter(seconds > 0 ? double(frames) / seconds : 0);
}
BENCHMARK(BM_GraphicsSetFirstIdleToEmptyQueue)
    ->Arg(256)
    ->Arg(1024)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(2);

}  // namespace
