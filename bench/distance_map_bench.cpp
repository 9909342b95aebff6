// DistanceMap on the widest maps: a 32 x 32 open floor (every square
// reached), a 32 x 32 maze of walls (the longest paths), and 64 open maps.
#include <benchmark/benchmark.h>

#include <memory>

#include "dungeon/dm1_dungeon.h"
#include "dungeon/map_report.h"

namespace {

std::unique_ptr<DM1Dungeon> OpenMaps(int count, bool maze) {
    auto d = std::make_unique<DM1Dungeon>();
    for (int m = 0; m < count; ++m) {
        d->SetMapHeader(m, 32, 32, 0, 0, 0, kSquareFloor, 0);
        if (!maze) continue;
        // Walls on every other column with a gap at alternating ends.
        for (int x = 1; x < 32; x += 2)
            for (int y = 0; y < 32; ++y)
                if (y != ((x / 2) % 2 == 0 ? 31 : 0)) d->SetTileType(m, x, y, kSquareWall);
    }
    return d;
}

void BM_DistanceMapOpen32(benchmark::State& state) {
    auto d = OpenMaps(1, false);
    auto dm = std::make_unique<DistanceMap>(d.get());
    for (auto _ : state) {
        benchmark::DoNotOptimize(dm->Compute());
        benchmark::DoNotOptimize(dm->largestDistance[0]);
    }
}
BENCHMARK(BM_DistanceMapOpen32);

void BM_DistanceMapMaze32(benchmark::State& state) {
    auto d = OpenMaps(1, true);
    auto dm = std::make_unique<DistanceMap>(d.get());
    for (auto _ : state) {
        benchmark::DoNotOptimize(dm->Compute());
        benchmark::DoNotOptimize(dm->largestDistance[0]);
    }
}
BENCHMARK(BM_DistanceMapMaze32);

void BM_DistanceMapSixtyFourMaps(benchmark::State& state) {
    auto d = OpenMaps(64, false);
    auto dm = std::make_unique<DistanceMap>(d.get());
    for (auto _ : state) benchmark::DoNotOptimize(dm->Compute());
}
BENCHMARK(BM_DistanceMapSixtyFourMaps);

}  // namespace
