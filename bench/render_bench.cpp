// The renderer on Mesa's software rasteriser (run under xvfb-run with
// LIBGL_ALWAYS_SOFTWARE=1): uploads of 256 x 256 colour-keyed pictures,
// and frames of 500 masked 2D quads (two blended passes each) at 256 x 192
// and 1024 x 768. Without a display the cases are skipped. Run:
//   LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s "-screen 0 1280x1024x24"
//     build/bench/qdl_bench --benchmark_filter='Upload|MaskedQuad'
// (one command line).
#include <benchmark/benchmark.h>

#include <GL/freeglut.h>
#include <GL/gl.h>

#include "core/gimage.h"
#include "engine/render/textures.h"
#include "support/render/gl_harness.h"

namespace {

void FillPicture(GImage& picture) {
    picture.Create(256, 256);
    for (uint32_t y = 0; y < 256; ++y)
        for (uint32_t x = 0; x < 256; ++x)
            picture.SetPixel(x, y, (x / 16 + y / 16) % 3 == 0 ? PackColor(255, 0, 255, 0) : PackColor(x, y, 128, 0));
}

void BM_UploadTexture256(benchmark::State& state) {
    if (glharness::BenchWindow(256) == nullptr) {
        state.SkipWithError("no display");
        return;
    }
    GImage picture;
    FillPicture(picture);
    int id = 1000;
    for (auto _ : state) {
        state.PauseTiming();
        FillPicture(picture);  // the upload blackens the key pixels in place
        state.ResumeTiming();
        UploadTextureImage(&picture, id, (id & 1) != 0);
        glFinish();
        id = id < 1063 ? id + 1 : 1000;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_UploadTexture256)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MaskedQuadFrame(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0)), height = width * 3 / 4;
    glharness::Window* window = glharness::BenchWindow(width);
    if (window == nullptr) {
        state.SkipWithError("no display");
        return;
    }
    GImage picture;
    FillPicture(picture);
    UploadTextureImage(&picture, 2000, true);
    UploadTextureImage(&picture, 2001, false);
    for (auto _ : state) {
        window->Begin2D(0.2f, 0.2f, 0.3f);
        for (int i = 0; i < 500; ++i) {
            float x = static_cast<float>((i * 37) % (width - 32));
            float y = static_cast<float>((i * 53) % (height - 32));
            glharness::DrawMaskedQuad(2001, 2000, x, y, 32, 32);
        }
        window->Swap();
        glFinish();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MaskedQuadFrame)->Arg(256)->Arg(1024)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
