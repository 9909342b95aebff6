// Drawing a full 32 x 32 map into a 512 x 512 picture, as the editor does on
// every 10 ms redraw: every square type, doors, stairs, markers and a few
// hundred things on the tiles.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <cstdlib>
#include <memory>
#include <string>

#include "core/gimage.h"
#include "core/zfile.h"
#include "dungeon/dungeon.h"
#include "mapview/dungeon_map_view.h"
#include "platform/file_system.h"

namespace {

void SavePicture(GImage& image, const std::string& path) {
    ZFile out;
    image.Save(&out, GImage::FormatBMP);
    out.Save(path.c_str());
}

// The spot and arrow pictures, made in a scratch folder and loaded once.
void LoadPictures() {
    // mkdtemp writes the folder's name over the six X's, so this must be a writable array, and dir
    // points into it.
    char pattern[] = "/tmp/qdl_map_bench_XXXXXX";
    const char* dir = mkdtemp(pattern);
    std::string old;
    // The old folder is noted before the switch so that it can be restored; the relative paths
    // below then fall inside the scratch folder.
    if (!dir || !PlatformGetCurrentDir(&old) || !PlatformSetCurrentDir(dir)) return;
    PlatformMakeDirs("qdl/images");
    GImage spot;
    spot.Create(16, 8);
    spot.Fill(PackColor(255, 255, 255, 0));
    SavePicture(spot, "qdl/images/spot.bmp");
    GImage arrow;
    arrow.Create(32, 16);
    arrow.Fill(PackColor(255, 255, 255, 0));
    arrow.FillRect(0, 16, 8, 32, 16);
    SavePicture(arrow, "qdl/images/arrow.bmp");
    LoadBuiltinTilePictures();
    LoadThingSpots();
    LoadStairsArrows();
    // Files go before their folders, and inner folders before outer ones, because a folder must be
    // empty to be removed.
    PlatformRemoveFile("qdl/images/spot.bmp");
    PlatformRemoveFile("qdl/images/arrow.bmp");
    PlatformRemoveDir("qdl/images");
    PlatformRemoveDir("qdl");
    PlatformSetCurrentDir(old.c_str());
    PlatformRemoveDir(dir);
}

std::unique_ptr<Dungeon> BusyMap() {
    auto d = std::make_unique<Dungeon>();
    d->kind = 1;
    d->SetMapHeader(0, 32, 32, 0, 0, 0, kSquareFloor, 0);
    const int* sizes = Dungeon_GetRecordSizeTable();
    for (int c = 0; c < 16; c++) d->AllocDatabase(c, sizes[c]);
    for (int x = 0; x < 32; x++)
        for (int y = 0; y < 32; y++) {
            // Walls run round the edge; inside, the sum steps through all eight types: x = 2, y =
            // 3 gives 23 % 8 = 7.
            const int type = (x == 0 || y == 0 || x == 31 || y == 31) ? kSquareWall : (x * 7 + y * 3) % 8;
            d->maps[0].tiles[x][y] = uint8_t((type << 5) | ((x + y) & 0x0F));
            if ((x + y) % 3 == 0) d->SetMarker(0, x, y, (x + y) % 5);
        }
    for (int i = 0; i < 400; i++) {
        // 5 and 11 share no factor, so c cycles through 0 to 10, and databases 11 to 15 get no
        // records here.
        const int c = (i * 5) % 11;
        ThingId id = d->AllocRecord(c);
        if (IsNullThing(id)) continue;
        WriteLE16(d->GetRecord(c, ThingIndex(id)), kThingEnd);
        // Both products repeat after 32 steps, so the things pile up on 32 tiles: i = 1 and i = 33
        // both land on (13, 7) with position 1.
        d->LinkThing(0, (i * 13) % 32, (i * 7) % 32, ThingWithPosition(id, i % 4));
    }
    return d;
}

void BM_DrawFullMap32(benchmark::State& state) {
    LoadPictures();
    auto d = BusyMap();
    GImage target;
    target.Create(512, 512);
    MapDrawOptions options;
    MapDrawOptions_Init(&options);
    for (auto _ : state) {
        DrawDungeonMap(&target, d.get(), options);
        benchmark::DoNotOptimize(target.GetPixels());
    }
}
BENCHMARK(BM_DrawFullMap32)->Unit(benchmark::kMicrosecond);

}  // namespace
