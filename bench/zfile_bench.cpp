// ZFile write throughput: formatted text dumps and byte-by-byte growth.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "core/zfile.h"
#include "core/zmem.h"

namespace {

// About 10 MB of dump lines through ZFilePrintf, as the dungeon dumps write.
void BM_ZFilePrintf10MB(benchmark::State& state) {
    for (auto _ : state) {
        ZFile f;
        uint32_t line = 0;
        while (f.Tell() < 10u * 1000u * 1000u) {
            ZFilePrintf(&f, "Map %03u Tile (%02u,%02u) Thing %04X Type %d\n", line % 64, line % 32, (line / 32) % 32,
                        line & 0xFFFF, static_cast<int>(line % 16));
            ++line;
        }
        f.Finish();
        benchmark::DoNotOptimize(f.Data());
        state.SetBytesProcessed(state.bytes_processed() + f.Size());
    }
}
BENCHMARK(BM_ZFilePrintf10MB)->Unit(benchmark::kMillisecond);

// 10 MB written one byte at a time: the cost of the buffer growth.
void BM_ZFileWriteByteByByte10MB(benchmark::State& state) {
    for (auto _ : state) {
        ZFile f;
        for (uint32_t i = 0; i < 10u * 1000u * 1000u; ++i) {
            uint8_t b = static_cast<uint8_t>(i);
            f.Write(&b, 1);
        }
        f.Finish();
        benchmark::DoNotOptimize(f.Data());
        state.SetBytesProcessed(state.bytes_processed() + f.Size());
    }
}
BENCHMARK(BM_ZFileWriteByteByByte10MB)->Unit(benchmark::kMillisecond);

// Typed reads over a 1 MB stream.
void BM_ZFileReadU16(benchmark::State& state) {
    ZFile f;
    f.Fill(0x5A, 1 << 20);
    f.Finish();
    for (auto _ : state) {
        f.Rewind();
        uint16_t v = 0;
        uint32_t sum = 0;
        while (f.Remaining() >= 2) {
            f.ReadU16(&v);
            sum += v;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * (1 << 20));
}
BENCHMARK(BM_ZFileReadU16)->Unit(benchmark::kMillisecond);

}  // namespace
