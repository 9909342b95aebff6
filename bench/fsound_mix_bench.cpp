// Sound layer mixing cost: every channel busy with sounds at rates that need
// resampling, mixed as the device asks for them (1024 frames at a time).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "host/fsound.h"

namespace {

void BM_FsoundMix32Channels(benchmark::State& state) {
    const int channels = static_cast<int>(state.range(0));
    FSOUND_Close();
    FSOUND_SetOutput(FSOUND_OUTPUT_NOSOUND);
    FSOUND_Init(44100, 32, 0);
    const int rates[] = {11025, 22050, 32000, 44100, 48000};
    std::vector<uint8_t> bytes(2 * 48000 * 10);  // ten seconds of 16-bit mono at most
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 37);
    std::vector<FSOUND_SAMPLE*> samples;
    for (int r : rates)
        samples.push_back(
            FSOUND_Sample_LoadPCM(FSOUND_FREE, bytes.data(), static_cast<uint32_t>(bytes.size()), 16, 1, r));
    std::vector<int16_t> out(2 * 1024);
    for (auto _ : state) {
        state.PauseTiming();
        for (int c = 0; c < channels; ++c) FSOUND_PlaySound(c, samples[static_cast<size_t>(c) % samples.size()]);
        state.ResumeTiming();
        FSOUND_Mix(out.data(), 1024);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * 1024);
    FSOUND_Close();
    FSOUND_SetOutput(FSOUND_OUTPUT_SDL);
}
BENCHMARK(BM_FsoundMix32Channels)->Arg(1)->Arg(8)->Arg(32);

}  // namespace
