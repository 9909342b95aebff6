// Picture codecs: decoding, encoding and FromImage of 320 x 200 IMG3 and
// IMG9 pictures, with a photo-like source (smooth gradients and noise, so
// most colours are new to the cache), and the nearest-colour search with
// an empty cache.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <random>

#include "core/gimage.h"
#include "gdat/colour_match.h"
#include "gdat/img3_codec.h"
#include "gdat/img9_codec.h"

namespace {

// The fixed seed makes each call with the same size return the same picture, so the cases that use
// it work on equal input and runs can be compared.
std::unique_ptr<GImage> PhotoLike(uint32_t w, uint32_t h) {
    std::unique_ptr<GImage> image(new GImage());
    image->Create(w, h);
    std::mt19937 rng(320200);
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x) {
            // The noise adds 0 to 23, and the mask wraps sums above 255: at x = 319 of 320 the red
            // gradient is 254, and noise of 23 gives 277, stored as 21. Blue peaks below 150 and
            // never wraps.
            uint32_t r = (x * 255 / w + rng() % 24) & 255, g = (y * 255 / h + rng() % 24) & 255,
                     b = ((x + y) * 127 / (w + h) + rng() % 24) & 255;
            image->SetPixel(x, y, r << 16 | g << 8 | b);
        }
    return image;
}

// Random colours: the buckets fill after 31 colours each, so nearly every
// call is a full search.
void BM_FindNearestColorUncached(benchmark::State& state) {
    std::mt19937 rng(7);
    // The cache outlives a case, so colours left by an earlier one are dropped once here, outside
    // the loop; the calls below then fill it.
    ColorCache_Reset();
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            FindNearestColor(static_cast<uint8_t>(rng()), static_cast<uint8_t>(rng()), static_cast<uint8_t>(rng())));
    }
}
BENCHMARK(BM_FindNearestColorUncached);

void BM_IMG9FromImagePhoto320x200(benchmark::State& state) {
    std::unique_ptr<GImage> source = PhotoLike(320, 200);
    for (auto _ : state) {
        // Without a reset in every pass, later passes would find the first one's colours in the
        // cache and the time would no longer be that of a new picture.
        ColorCache_Reset();
        IMG9 item;
        benchmark::DoNotOptimize(item.FromImage(source.get()));
    }
}
BENCHMARK(BM_IMG9FromImagePhoto320x200)->Unit(benchmark::kMillisecond);

void BM_IMG3FromImagePhoto320x200(benchmark::State& state) {
    std::unique_ptr<GImage> source = PhotoLike(320, 200);
    for (auto _ : state) {
        ColorCache_Reset();
        IMG3 item;
        benchmark::DoNotOptimize(item.FromImage(source.get()));
    }
}
BENCHMARK(BM_IMG3FromImagePhoto320x200)->Unit(benchmark::kMillisecond);

void BM_IMG9Encode320x200(benchmark::State& state) {
    IMG9 item;
    item.AllocatePixels(320, 200);
    // 31 is odd, so the byte pattern runs through all 256 values and then repeats (i = 9 gives 279
    // - 256 = 23), which leaves long copies for the encoder to find.
    for (uint32_t i = 0; i < 64000; ++i) item.pixels[i] = static_cast<uint8_t>(i * 31);
    for (auto _ : state) benchmark::DoNotOptimize(item.Encode());
}
BENCHMARK(BM_IMG9Encode320x200)->Unit(benchmark::kMicrosecond);

// Random pixels: few copies, so the back-reference search walks its chains
// at every pixel.
void BM_IMG9EncodeNoise320x200(benchmark::State& state) {
    IMG9 item;
    item.AllocatePixels(320, 200);
    std::mt19937 rng(64000);
    for (uint32_t i = 0; i < 64000; ++i) item.pixels[i] = static_cast<uint8_t>(rng());
    for (auto _ : state) benchmark::DoNotOptimize(item.Encode());
}
BENCHMARK(BM_IMG9EncodeNoise320x200)->Unit(benchmark::kMicrosecond);

void BM_IMG9Decode320x200(benchmark::State& state) {
    IMG9 source;
    source.AllocatePixels(320, 200);
    for (uint32_t i = 0; i < 64000; ++i) source.pixels[i] = static_cast<uint8_t>(i * 31);
    // Encode has to run before raw is built, since raw is made from the data and size it leaves in
    // source.
    source.Encode();
    GDATItem raw(source.data, source.size);
    for (auto _ : state) {
        // Each pass starts from a new item made from the encoded bytes, so its construction and
        // destruction are part of the time.
        IMG9 item(raw);
        benchmark::DoNotOptimize(item.Decode());
    }
}
BENCHMARK(BM_IMG9Decode320x200)->Unit(benchmark::kMicrosecond);

void BM_IMG3Encode320x200(benchmark::State& state) {
    std::unique_ptr<GImage> source = PhotoLike(320, 200);
    IMG3 item;
    // Converted once, outside the loop, so that the colour matching stays out of the encoding
    // time.
    item.FromImage(source.get());
    for (auto _ : state) benchmark::DoNotOptimize(item.Encode());
}
BENCHMARK(BM_IMG3Encode320x200)->Unit(benchmark::kMicrosecond);

void BM_IMG3Decode320x200(benchmark::State& state) {
    std::unique_ptr<GImage> source = PhotoLike(320, 200);
    IMG3 encoder;
    encoder.FromImage(source.get());
    encoder.Encode();
    GDATItem raw(encoder.data, encoder.size);
    for (auto _ : state) {
        IMG3 item(raw);
        benchmark::DoNotOptimize(item.Decode());
    }
}
BENCHMARK(BM_IMG3Decode320x200)->Unit(benchmark::kMicrosecond);

}  // namespace
