// Frames of the 3D view on Mesa's software rasteriser, a bare 30 x 30 level
// against the same level with an item on every open tile and four
// creatures on every square, at 256 x 192 and 1024 x 768. Run:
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
#include "engine/world/resource_registry.h"
#include "support/render/gl_harness.h"
#include "support/render/view_world.h"

namespace {

constexpr int kSide = 30;

// Stand-in pictures in both windows' contexts: an item 64 x 64, a
// creature's three views 128 x 384.
void LoadStandIns() {
    RegisterItemDef(5, 1, "master", "Sword", "sword", "Sword", 1);
    GetItemDef(5, 1)->iGroundImageId = 300;
    GetItemDef(5, 1)->iGroundMaskId = 301;
    viewworld::UploadSolid(300, 64, 64, 200, 200, 210);
    RegisterCreatureDef(6, "master", "Stand-in", "StandIn", "creatures", 0);
    for (int k = 0; k < 8; ++k) GetCreatureDef(6, 0)->iTextureIds[k] = 900 + k;
    for (int view = 0; view < 4; ++view) viewworld::UploadSolid(900 + 2 * view, 128, 384, 200, uint8_t(50 * view), 40);
}

void Populate(viewworld::OpenLevel& level) {
    for (int x = 1; x <= kSide; ++x)
        for (int y = 1; y <= kSide; ++y) {
            auto* item = new VRKItem();
            item->iObjectType = kVRKTypeWeapon;
            item->iDMNativeSubType = 1;
            item->iDMSidePosition = (x + y) % 4;
            level.Place(item, x, y);
            for (int cell = 0; cell < 4; ++cell) {
                auto* c = new VRKCreature();
                c->iObjectType = kVRKTypeCreature;
                c->iCreatureType = 6;
                c->iCellIndex = cell;
                c->iDirection = (x + cell) % 4;
                level.Place(c, x, y);
            }
        }
}

void BM_ViewFrame(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0)), height = width * 3 / 4;
    const bool sprites = state.range(1) != 0;
    glharness::Window* window = glharness::BenchWindow(width);
    if (window == nullptr) {
        state.SkipWithError("no display");
        return;
    }
    LoadStandIns();
    VRK_InstallSpriteHooks();
    VRK_SetViewWindowSize(width, height);
    VRK_Render().bFullBright = 1;
    viewworld::OpenLevel level(kSide, kSide);
    if (sprites) Populate(level);
    level.View(kSide / 2, kSide, 0.0f);  // at the south edge looking north
    for (auto _ : state) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        DrawView(level.viewer, -1);
        window->Swap();
        glFinish();
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["objects"] = static_cast<double>(VRK_TakePrimitiveCount()) / static_cast<double>(state.iterations());
    VRK_Render().bFullBright = 0;
    ResetAllResourceDefs();
}
BENCHMARK(BM_ViewFrame)
    ->ArgsProduct({{256, 1024}, {0, 1}})
    ->ArgNames({"width", "sprites"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
