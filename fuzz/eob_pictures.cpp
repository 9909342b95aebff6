// Fuzz target: palettes, wall-block sets and Amiga pictures and sounds from
// outside through their decoders, which keep every table and pixel inside
// what they hold.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "formats/amiga_pic_snd_file.h"
#include "formats/palette_file.h"
#include "formats/wall_block_file.h"
#include "fuzz_support.h"
#include "gdat/gdat_item.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 200000) return 0;
    const GDATItem raw(data, static_cast<uint32_t>(size));

    PaletteFile palette(raw);
    palette.Decode();
    if (palette.colors.size() != size_t(palette.colorCount) * 3) std::abort();

    WallBlockFile walls(raw);
    walls.Decode();
    if (walls.pixels.size() != size_t(walls.blockCount) * 64) std::abort();
    for (uint8_t v : walls.pixels)
        if (v > 15) std::abort();
    if (walls.kind == GAMEDATA_KIND_LOL_WALLS && walls.shiftBytes.size() < walls.blockCount) std::abort();

    AmigaPicSndFile amiga(raw);
    amiga.DecodeAs(size % 3);
    if (amiga.samples.size() != amiga.sampleCount || amiga.samples.size() >= 128000) std::abort();
    if (!amiga.pixels.empty() && amiga.pixels.size() != size_t(amiga.width) * amiga.height) std::abort();
    return 0;
}
