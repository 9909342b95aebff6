// The dungeon dump of a 63-map dungeon whose databases are nearly full
// (about 5,000 things in chains on every map), against copying the bytes of
// the dump it writes. The dungeon is also saved beside the dump, so that the
// real binary's "dump dungeon" can be run on it.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "dungeon/dm1_dungeon.h"
#include "dungeon/dungeon_report.h"
#include "platform/file_system.h"

namespace {

constexpr int kMaps = 63;

std::string DumpFolder() {
    static const std::string folder = [] {
        char name[] = "/tmp/qdl_dump_bench_XXXXXX";
        const char* made = mkdtemp(name);
        return std::string(made ? made : "/tmp");
    }();
    return folder;
}

DM1Dungeon* BigDungeon() {
    static DM1Dungeon* dungeon = [] {
        DM1Dungeon* d = new DM1Dungeon();
        for (int m = 0; m < kMaps; ++m) d->SetMapHeader(m, 32, 32, m % 16, (m / 16) * 32, 0, kSquareFloor, 0);
        for (int i = 0; i < 5000; ++i) {
            const int m = i % kMaps, x = (i * 7 + i / kMaps) % 32, y = (i * 13 / 5) % 32;
            switch (i % 5) {
                case 0: d->AddWeapon(x, y, m, i % 20); break;
                case 1: d->AddClothing(x, y, m, i % 30, 0, 0, 0); break;
                case 2: d->AddTeleporter(x, y, m, 1, 2, 0); break;
                case 3: d->AddMisc(x, y, m, i % 20, 0, 0); break;
                default: d->AddActuator(x, y, m, i % 8, 0, 0); break;
            }
        }
        d->UpdateHeaderCounts();
        d->SaveFile((DumpFolder() + "/big_dungeon.dat").c_str(), false);
        return d;
    }();
    return dungeon;
}

void BM_DungeonDump63Maps(benchmark::State& state) {
    DM1Dungeon* d = BigDungeon();
    const std::string path = DumpFolder() + "/big.dump";
    // Each dump writes a new file, as the copy does.
    for (auto _ : state) {
        state.PauseTiming();
        std::remove(path.c_str());
        state.ResumeTiming();
        if (!DungeonDump_Write(d, path.c_str())) state.SkipWithError("the dump failed");
    }
}
BENCHMARK(BM_DungeonDump63Maps)->Unit(benchmark::kMillisecond);

// The baseline: copying the dump's bytes to another file.
void BM_CopyDungeonDumpBytes(benchmark::State& state) {
    DM1Dungeon* d = BigDungeon();
    const std::string path = DumpFolder() + "/big.dump";
    if (!DungeonDump_Write(d, path.c_str())) state.SkipWithError("the dump failed");
    const std::string copy = DumpFolder() + "/copy.dump";
    for (auto _ : state) {
        state.PauseTiming();
        std::remove(copy.c_str());
        state.ResumeTiming();
        if (!PlatformCopyFile(path.c_str(), copy.c_str())) state.SkipWithError("the copy failed");
    }
}
BENCHMARK(BM_CopyDungeonDumpBytes)->Unit(benchmark::kMillisecond);

}  // namespace
