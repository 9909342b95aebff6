// Game frames of the running engine on Mesa's software rasteriser (run
// under xvfb-run with LIBGL_ALWAYS_SOFTWARE=1): one frame as the game
// screen draws it (the elements built so far, then the swap), at 256 x 192
// and 1024 x 768; items per second are frames per second. Without a
// display the cases are skipped. Run:
//   LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s "-screen 0 1280x1024x24"
//     build/bench/qdl_bench --benchmark_filter='GameFrame'
// (one command line).
#include <benchmark/benchmark.h>

#include <GL/freeglut.h>
#include <GL/gl.h>

#include "engine/render/vrk_frame.h"
#include "engine/render/vrk_window.h"
#include "engine/world/vrk_engine.h"
#include "support/render/gl_harness.h"

namespace {

void BM_GameFrame(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0)), height = width * 3 / 4;
    glharness::Window* window = glharness::BenchWindow(width);
    if (window == nullptr) {
        state.SkipWithError("no display");
        return;
    }
    VRKRenderer().windowWidth = width;
    VRKRenderer().windowHeight = height;
    OnReshape(width, height);
    static VRKEngine* engine = new VRKEngine();  // kept for the process: the frame may read it
    engine->bRunning = 1;
    for (auto _ : state) {
        VRKFrame_Draw(engine);
        window->Swap();
        glFinish();
    }
    engine->bRunning = 0;
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GameFrame)->Arg(256)->Arg(1024)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
