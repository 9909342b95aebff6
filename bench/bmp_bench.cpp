// Decode and encode of a 1024 x 1024 24-bit BMP held in memory.
#include <benchmark/benchmark.h>

#include "core/gimage.h"
#include "core/zfile.h"

namespace {

void MakePicture(GImage& img) {
    img.Create(1024, 1024);
    // Each channel wraps every 256 pixels: x = 300, y = 5 gives 44, 5 and 297 & 0xFF = 41.
    for (uint32_t y = 0; y < 1024; y++)
        for (uint32_t x = 0; x < 1024; x++) img.SetPixel(x, y, PackColor(x & 0xFF, y & 0xFF, (x ^ y) & 0xFF, 0));
}

void BM_BmpEncode1024(benchmark::State& state) {
    GImage img;
    MakePicture(img);
    for (auto _ : state) {
        // A new stream per pass keeps encodes from piling up in one; its setup and teardown are
        // timed too.
        ZFile out;
        benchmark::DoNotOptimize(img.Save(&out, GImage::FormatBMP));
    }
    state.SetBytesProcessed(state.iterations() * 1024 * 1024 * 3);
}
BENCHMARK(BM_BmpEncode1024);

void BM_BmpDecode1024(benchmark::State& state) {
    GImage img;
    MakePicture(img);
    ZFile file;
    img.Save(&file, GImage::FormatBMP);
    for (auto _ : state) {
        // Saving and loading move the stream's position, so each pass must return to the start.
        file.Rewind();
        GImage back;
        benchmark::DoNotOptimize(back.Load(&file, GImage::FormatBMP));
    }
    // Pixel bytes only, 3,145,728 per pass, without headers.
    state.SetBytesProcessed(state.iterations() * 1024 * 1024 * 3);
}
BENCHMARK(BM_BmpDecode1024);

}  // namespace
