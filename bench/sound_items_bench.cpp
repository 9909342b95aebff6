// Archive sounds: decoding a longest SND1 item (65,532 four-bit samples,
// mostly in runs), an SND6 item, and resampling a minute of 44,100 Hz 16-bit
// recording to 11,127 Hz as the archive builder does.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "core/wave_sound.h"
#include "gdat/sound_items.h"

namespace {

using Bytes = std::vector<uint8_t>;

void BM_SND1DecodeLongest(benchmark::State& state) {
    // 5461 times: the samples 1 and x, then a run of 10 x: 65532 samples.
    Bytes bytes = {0xFF, 0xFC};
    for (int i = 0; i < 5461; ++i) bytes.insert(bytes.end(), {static_cast<uint8_t>(0x10 | (i % 15 + 1)), 0x07});
    GDATItem raw(bytes.data(), static_cast<uint32_t>(bytes.size()));
    for (auto _ : state) {
        SND1 s(&raw);
        benchmark::DoNotOptimize(s.Decode());
    }
}
BENCHMARK(BM_SND1DecodeLongest);

void BM_SND6Decode(benchmark::State& state) {
    Bytes bytes = {0x77, 0x2B, 0x08, 0x01};
    bytes.resize(4 + 60000, 0x90);
    GDATItem raw(bytes.data(), static_cast<uint32_t>(bytes.size()));
    for (auto _ : state) {
        SND6 s(&raw);
        benchmark::DoNotOptimize(s.Decode());
    }
}
BENCHMARK(BM_SND6Decode);

void BM_SND6FromWaveMinute(benchmark::State& state) {
    Bytes pcm;
    for (int i = 0; i < 44100 * 60; ++i) {
        const int16_t v = static_cast<int16_t>(20000 * std::sin(i * 0.01));
        pcm.push_back(static_cast<uint8_t>(v));
        pcm.push_back(static_cast<uint8_t>(static_cast<uint16_t>(v) >> 8));
    }
    WaveSound wave;
    wave.SetSamples(pcm.data(), static_cast<uint32_t>(pcm.size()), 44100, 16, 1);
    for (auto _ : state) {
        SND6 s;
        benchmark::DoNotOptimize(s.FromWave(&wave, 11127));
    }
}
BENCHMARK(BM_SND6FromWaveMinute);

}  // namespace
