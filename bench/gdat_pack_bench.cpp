// Graphics archive reading: a GDAT2 archive the size of the DM2 one read
// into its elements, the usage counts from its entry table, and sorting a
// builder-sized entry table.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "../tests/gdat/archive_writers.h"
#include "core/zfile.h"
#include "gdat/ent1.h"
#include "gdat/gdat_pack.h"

namespace {

using gdattest::Bytes;

// 4630 elements of 1,000 bytes behind an entry table naming each of them.
const Bytes& Dm2SizedArchive() {
    static const Bytes archive = [] {
        std::vector<gdattest::Entry> entries;
        for (uint16_t i = 1; i < 4630; ++i)
            entries.push_back({static_cast<uint8_t>(i % 26), static_cast<uint8_t>(i / 26), 1, 0, 0, 0, i});
        std::vector<gdattest::Element> elements(4630, gdattest::Element{Bytes(1000, 0x5A), 0});
        elements[0] = {gdattest::EntryTable(entries), 0};
        return gdattest::Gdat2File(elements, 0x8005, false);
    }();
    return archive;
}

void LoadStream(ZFile* stream) {
    const Bytes& archive = Dm2SizedArchive();
    stream->Write(archive.data(), static_cast<uint32_t>(archive.size()));
    stream->Finish();
}

void BM_GDATPackReadDm2Sized(benchmark::State& state) {
    ZFile stream;
    LoadStream(&stream);
    for (auto _ : state) {
        GDATPack pack;
        benchmark::DoNotOptimize(pack.Read(&stream));
        state.SetBytesProcessed(state.bytes_processed() + stream.Size());
    }
}
BENCHMARK(BM_GDATPackReadDm2Sized)->Unit(benchmark::kMillisecond);

void BM_GDATPackBuildUsage(benchmark::State& state) {
    ZFile stream;
    LoadStream(&stream);
    GDATPack pack;
    pack.Read(&stream);
    for (auto _ : state) benchmark::DoNotOptimize(pack.BuildUsage());
}
BENCHMARK(BM_GDATPackBuildUsage)->Unit(benchmark::kMicrosecond);

// 40,000 entries in reverse key order, sorted and trimmed.
void BM_Ent1SortAndTrim40000(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        ENT1 table;
        table.SetRoom(40000);
        for (int i = 40000; i > 0; --i) {
            GDATEntry e;
            e.category = static_cast<uint8_t>(i % 7 == 0 ? 255 : i % 30);
            e.index = static_cast<uint8_t>(i / 30);
            e.type = static_cast<uint8_t>(i % 16);
            table.Append(e);
        }
        state.ResumeTiming();
        table.SortAndTrim();
        benchmark::DoNotOptimize(table.count);
    }
}
BENCHMARK(BM_Ent1SortAndTrim40000)->Unit(benchmark::kMillisecond);

}  // namespace
