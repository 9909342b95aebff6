// WallBlockFile: a set of 8 x 8 wall blocks (VCN files of Eye of the
// Beholder and Lands of Lore) decoded into one picture of 64 blocks a row.
//
// Layouts, little-endian:
//   Eye of the Beholder (kind 9): u16 block count, 16 bytes colour table A,
//     16 bytes colour table B, then the blocks.
//   Lands of Lore (kind 10), known by a 'p' after the count: one shift byte
//     per block (the first is that 'p'), 128 bytes colour table C (8 rows of
//     16), 384 bytes block palette (128 colours), then the blocks.
// A block is 32 bytes: 8 rows of 4 bytes, two pixels a byte, the high
// nibble on the left.
#pragma once

#include <cstdint>
#include <vector>

#include "formats/game_data_file.h"

class WallBlockFile : public GameDataFile {
public:
    static constexpr int kPaletteNameLength = 31;

    WallBlockFile() = default;
    explicit WallBlockFile(const char* path);
    explicit WallBlockFile(const GDATItem& source);

    // Kind 9 or 10 and the blocks; true when the whole data was consumed.
    // Blocks that the data does not hold whole are left out (blockCount is
    // the number held).
    bool Decode() override;
    // The picture "<path>.BMP". The name part of the path (when not empty)
    // becomes the palette base name; its "<name>.PAL", else
    // "../../COLPAL.PAL", gives the colours: a Lands of Lore set then takes
    // its block palette through table C and its shift bytes, an Eye of the
    // Beholder set the palette's colours through table B. Without colours a
    // pixel of value v is (4v, 2v, 8v). False when the save fails.
    bool Export(const char* path) override;
    // Up to 31 characters.
    void SetPaletteName(const char* name);

    // The pixel value (0 to 15) at column x, row y of block i.
    uint8_t PixelAt(uint32_t block, uint32_t x, uint32_t y) const { return pixels[block * 64 + x * 8 + y]; }

    uint16_t blockCount = 0;
    uint8_t tableA[16] = {0};
    uint8_t tableB[16] = {0};
    uint8_t blockPalette[128 * 3] = {0};
    std::vector<uint8_t> shiftBytes;
    uint8_t tableC[128] = {0};
    char paletteBaseName[kPaletteNameLength + 1] = {0};
    std::vector<uint8_t> pixels;  // 64 bytes a block; column x, row y at x * 8 + y

private:
    // The colour of value v in block i; false for black.
    bool BlockColor(const class PaletteFile& palette, uint32_t block, uint8_t v, uint32_t* rgb) const;
};
