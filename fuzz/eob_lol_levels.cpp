// Fuzz target: Eye of the Beholder and Lands of Lore level files. The input
// is split into a maze and a level script (a little-endian length word
// first), written as level1.maz / level1.inf and level1.cmz.maz /
// level1.ini in the working folder and read by both importers. The model
// never holds more maps than the importer reads nor more things than a
// database indexes, and a tile holds things exactly where its bit 4 says.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "formats/eob_dungeon.h"
#include "formats/lol_dungeon.h"
#include "fuzz_support.h"

namespace {

const int gQuiet = fuzz::QuietWarnings();

void WriteFile(const char* path, const uint8_t* data, size_t size) {
    FILE* f = std::fopen(path, "wb");
    if (!f) std::abort();
    if (size > 0 && std::fwrite(data, 1, size, f) != size) std::abort();
    std::fclose(f);
}

template <class Importer>
void ReadWith(const char* mazePath, int maxMaps) {
    fuzz::Fresh<Importer, 0> d;
    ZFile stream;
    if (!stream.Open(mazePath, false)) std::abort();
    d->Read(&stream, false);
    if (d->MapCount() > maxMaps) std::abort();
    for (int c = 0; c < 16; ++c)
        if (d->databases[c].used > 1022) std::abort();
    for (int m = 0; m < d->MapCount(); ++m)
        for (int x = 0; x < 32; ++x)
            for (int y = 0; y < 32; ++y)
                if (((d->maps[m].tiles[x][y] & 0x10) != 0) != !IsNullThing(d->maps[m].firstThings[x][y])) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    (void)gQuiet;
    if (size < 2 || size > 200000) return 0;
    size_t mazeSize = size_t(data[0] | (data[1] << 8));
    const uint8_t* rest = data + 2;
    const size_t restSize = size - 2;
    if (mazeSize > restSize) mazeSize = restSize;
    WriteFile("level1.maz", rest, mazeSize);
    WriteFile("level1.inf", rest + mazeSize, restSize - mazeSize);
    WriteFile("level1.cmz.maz", rest, mazeSize);
    WriteFile("level1.ini", rest + mazeSize, restSize - mazeSize);
    ReadWith<EobDungeon>("level1.maz", EobDungeon::kMaxLevels);
    ReadWith<LolDungeon>("level1.cmz.maz", LolDungeon::kMaxLevels);
    return 0;
}
