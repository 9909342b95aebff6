// Frames of the 3D view on Mesa's software rasteriser, a bare 30 x 30 level
// against the same level with an item on every open tile and four
// creatures on every square, at 256 x 192 and 1024 x 768, with the master
// data set's stone tileset loaded in the case's window (so the frames are
// textured whichever cases ran before). Run:
//   LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s "-screen 0 1280x1024x24"
//     build/bench/qdl_bench --benchmark_filter='ViewFrame'
// (one command line). Items per second is frames per second.
#include <benchmark/benchmark.h>

#include <GL/freeglut.h>
#include <GL/gl.h>

#include "engine/render/vrk_creature_sprites.h"
#include "engine/render/vrk_render_state.h"
#include "engine/render/vrk_sprites.h"
#include "engine/render/vrk_view.h"
#include "engine/render/vrk_visibility.h"
#include "engine/world/resource_registry.h"
#include "support/render/gl_harness.h"
#include "support/render/view_world.h"
#include "view_tileset.h"

namespace {

constexpr int kSide = 30;

void BM_ViewFrame(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0)), height = width * 3 / 4;
    const bool sprites = state.range(1) != 0;
    glharness::Window* window = glharness::BenchWindow(width);
    if (window == nullptr) {
        state.SkipWithError("no display");
        return;
    }
    if (!LoadStoneTileset()) {
        state.SkipWithError("no runtime folder");
        return;
    }
    viewworld::LoadCrowdStandIns();
    VRK_InstallSpriteHooks();
    VRK_SetViewWindowSize(width, height);
    VRK_Render().bFullBright = 1;
    viewworld::OpenLevel level(kSide, kSide);
    if (sprites) viewworld::PlaceCrowd(level, kSide);
    level.View(kSide / 2, kSide, 0.0f);  // at the south edge looking north
    for (auto _ : state) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        DrawView(level.viewer, -1);
        window->Swap();
        glFinish();
    }
    state.SetItemsProcessed(state.iterations());
    const double frames = static_cast<double>(state.iterations());
    state.counters["objects"] = static_cast<double>(VRK_TakePrimitiveCount()) / frames;
    // The held pictures' flushes and groups a frame.
    const VRKBillboardBatch& batch = VRK_Visibility(level.engine).xBillboards;
    state.counters["flushes"] = static_cast<double>(batch.iFlushes) / frames;
    state.counters["groups"] = static_cast<double>(batch.iGroupsSent) / frames;
    state.counters["runs"] = static_cast<double>(batch.iRunsSent) / frames;
    state.counters["covered"] = static_cast<double>(batch.iCovered) / frames;
    state.counters["one_pass"] = static_cast<double>(batch.iCombinedSent) / frames;
    state.counters["program_draws"] = static_cast<double>(batch.iProgramDraws) / frames;
    state.counters["layered"] = static_cast<double>(batch.iLayeredSent) / frames;
    state.counters["faces"] = static_cast<double>(batch.iFacesSent) / frames;
    // The pairs given to the batch, held or not, and those of tiles left
    // out whole (not given).
    state.counters["pairs"] = static_cast<double>(batch.iPairs) / frames;
    state.counters["pairs_skipped"] = static_cast<double>(batch.iPairsSkipped) / frames;
    state.counters["face_draws"] = static_cast<double>(batch.iFaceDraws) / frames;
    VRK_Render().bFullBright = 0;
    ResetAllResourceDefs();
}
BENCHMARK(BM_ViewFrame)
    ->ArgsProduct({{256, 1024}, {0, 1}})
    ->ArgNames({"width", "sprites"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
