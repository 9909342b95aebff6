// WallBlockFile: reading and drawing wall-block sets (see wall_block_file.h).
#include "formats/wall_block_file.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "core/byte_reader.h"
#include "core/gimage.h"
#include "core/log.h"
#include "core/zfile.h"
#include "core/zmem.h"
#include "formats/converter_output.h"
#include "formats/palette_file.h"

namespace {

// Unpacks sets of 8 x 8 blocks with 16 pixel values and draws them as one picture. Decode settles
// the layout, which fixes the tables that get filled and the way BlockColor later finds a colour.
// Export runs every pixel through BlockColor, using the kind, tables and shift bytes Decode left,
// so Decode must come first.
constexpr uint32_t kBlockBytes = 32;
constexpr uint32_t kBlocksPerRow = 64;

}  // namespace

WallBlockFile::WallBlockFile(const char* path) : GameDataFile(path) {}

WallBlockFile::WallBlockFile(const GDATItem& source) : GameDataFile(source) {}

void WallBlockFile::SetPaletteName(const char* name) {
    paletteBaseName[0] = '\0';
    if (!name) return;
    std::strncpy(paletteBaseName, name, kPaletteNameLength);
    paletteBaseName[kPaletteNameLength] = '\0';
}

bool WallBlockFile::Decode() {
    blockCount = 0;
    shiftBytes.clear();
    pixels.clear();
    decoded = 0;
    if (!ZIsValidPointer(data) || capacity < 2) {
        LogWarning("VCN: the file is too short for a block count.");
        return false;
    }
    ByteReader r;
    r.Attach(data, capacity);
    const uint32_t count = r.ReadU16(1);
    // The byte after the count tells the layouts apart; Remaining is tested first so that the look
    // ahead stays inside the data.
    if (r.Remaining() > 0 && data[r.Tell()] == 'p') {
        r.Skip(1);
        kind = GAMEDATA_KIND_LOL_WALLS;
        const uint32_t header = std::max<uint32_t>(count, 1) + 128 + 384;
        // The 'p' is already skipped but is counted in header, hence the + 1. For 3 blocks header
        // is 515, and the 514 bytes still needed are 2 shift bytes and the two tables.
        if (r.Remaining() + 1 < header) {
            LogWarning("VCN: the file is too short for the tables of %u blocks.", count);
            return false;
        }
        shiftBytes.assign(count, 0);
        // The 'p' doubles as the first shift byte. It is 0x70, so block 0 uses row 7, the last row
        // of table C.
        if (count > 0) shiftBytes[0] = 'p';
        for (uint32_t i = 1; i < count; ++i) shiftBytes[i] = r.ReadByte();
        r.ReadBlock(tableC, sizeof tableC);
        r.ReadBlock(blockPalette, sizeof blockPalette);
    } else {
        kind = GAMEDATA_KIND_EOB_WALLS;
        if (r.Remaining() < 32) {
            LogWarning("VCN: the file is too short for its two colour tables.");
            return false;
        }
        r.ReadBlock(tableA, sizeof tableA);
        r.ReadBlock(tableB, sizeof tableB);
    }
    // Only whole blocks count; a partial one at the end is left unread and makes the result false.
    const uint32_t held = std::min(count, r.Remaining() / kBlockBytes);
    pixels.assign(held * 64, 0);
    for (uint32_t i = 0; i < held; ++i)
        for (uint32_t y = 0; y < 8; ++y)
            for (uint32_t x = 0; x < 8; x += 2) {
                const uint8_t b = r.ReadByte();
                // Pixels are stored by column although the file runs by row. A first byte of 0x3A
                // puts 3 at index 0 and 10 at index 8; PixelAt uses the same formula, so both must
                // change together.
                pixels[i * 64 + x * 8 + y] = b >> 4;
                pixels[i * 64 + (x + 1) * 8 + y] = b & 0x0F;
            }
    blockCount = static_cast<uint16_t>(held);
    decoded = held == count && r.AtEnd() ? 1 : 0;
    if (held < count)
        LogWarning("VCN: the file holds %u of its %u blocks.", held, count);
    else if (!decoded)
        LogWarning("VCN: %u bytes follow the last block.", r.Remaining());
    return decoded != 0;
}

bool WallBlockFile::BlockColor(const PaletteFile& palette, uint32_t block, uint8_t v, uint32_t* rgb) const {
    // Tested before the kind, so a Lands of Lore set also gets these substitute colours when no
    // palette was found.
    if (!palette.HasColors()) {
        *rgb = PaletteRgb(4u * v, 2u * v, 8u * v);
        return true;
    }
    if (kind == GAMEDATA_KIND_LOL_WALLS) {
        const uint32_t row = block < shiftBytes.size() ? shiftBytes[block] >> 4 : 0;
        const uint32_t at = row * 16 + v;
        // A shift byte of 0x80 or more points past the 8 rows of table C, and an entry of 128 or
        // more past the 128 colours; such pixels stay black.
        if (at >= sizeof tableC || tableC[at] >= 128) return false;
        const uint8_t* c = blockPalette + tableC[at] * 3;
        *rgb = PaletteRgb(c[0], c[1], c[2]);
        return true;
    }
    return palette.ColorAt(tableB[v & 0x0F], rgb);
}

bool WallBlockFile::Export(const char* path) {
    if (!path || !*path) return false;
    // The palette is named after the set: the name part of the output path.
    ZFile namer;
    namer.SetPath(path);
    // A name in the path replaces one set earlier through SetPaletteName.
    if (namer.GetName() && namer.GetName()[0]) SetPaletteName(namer.GetName());
    std::unique_ptr<PaletteFile> palette;
    if (paletteBaseName[0]) palette = PaletteFile::ReadFile((std::string(paletteBaseName) + ".PAL").c_str());
    if (!palette || !palette->HasColors()) palette = PaletteFile::ReadFile("../../COLPAL.PAL");

    GImage picture;
    // One row more than the division gives, so a set with no blocks still makes a picture 8 pixels
    // high.
    if (!picture.Create(kBlocksPerRow * 8, 8 * (blockCount / kBlocksPerRow + 1))) return false;
    picture.Fill(0);
    for (uint32_t i = 0; i < blockCount; ++i) {
        const uint32_t x0 = (i % kBlocksPerRow) * 8, y0 = (i / kBlocksPerRow) * 8;
        for (uint32_t y = 0; y < 8; ++y)
            for (uint32_t x = 0; x < 8; ++x) {
                uint32_t rgb = 0;
                if (BlockColor(*palette, i, PixelAt(i, x, y), &rgb)) picture.SetPixel(x0 + x, y0 + y, rgb);
            }
    }
    return SavePictureReplacing(picture, std::string(path) + ".BMP");
}
