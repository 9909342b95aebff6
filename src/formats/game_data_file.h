// GameDataFile: one file of Eye of the Beholder, Lands of Lore or AESOP
// held whole in memory, the base of every converter of those games' files.
// It is a GDATItem (kind, the bytes, size, second size, decoded flag) that
// can also unpack the Westwood CPS container in place and carries the
// palette such a container may hold.
//
// CPS container, words little-endian:
//   0  u16  file size: the file's length minus 2
//   2  u16  compression method 0 to 4 (0 stored, else an LCW body)
//   4  u32  uncompressed size
//   8  u16  palette size p (0 when none)
//   10 p    palette, normally 768 bytes of 6-bit VGA red, green, blue
//   10+p    body
#pragma once

#include <cstdint>

#include "gdat/gdat_item.h"

class ZFile;

// Kinds the decoders of this family set in `kind`.
enum GameDataKind : uint32_t {
    GAMEDATA_KIND_PICTURE = 3,      // 320 x 200: 40,000 bytes of bit-planes, or 64,000 chunky
    GAMEDATA_KIND_VGA_PICTURE = 4,  // 320 x 200 chunky with a VGA palette
    GAMEDATA_KIND_SOUND = 5,
    GAMEDATA_KIND_EOB_WALLS = 9,
    GAMEDATA_KIND_LOL_WALLS = 10,
    GAMEDATA_KIND_SHAPES16 = 11,
    GAMEDATA_KIND_SHAPES32 = 12,
};

class GameDataFile : public GDATItem {
public:
    GameDataFile() = default;
    // The whole file, opened with reporting on; an unreadable file gives an
    // empty object.
    explicit GameDataFile(const char* path);
    // The stream's bytes from its position to its end (the stream is left
    // at its end).
    explicit GameDataFile(ZFile* stream);
    // Kind, sizes (size as it stands, also above the bytes held) and a
    // fresh copy of the bytes; not a CPS, no palette.
    explicit GameDataFile(const GDATItem& source);
    GameDataFile(const GameDataFile& source);
    // Releases the bytes and the palette; a subclass that wants the palette
    // beyond this object's life copies it.
    ~GameDataFile() override;

    // The plain file has nothing to rebuild.
    bool Encode() override;
    // Writes the bytes unchanged to the path (through a temporary file that
    // replaces the target only when written whole). False when there are no
    // bytes or the write fails.
    bool Export(const char* path) override;

    // Unpacks a CPS container in place. A file that is not one (under 10
    // bytes, method 5 or more, or a size field other than the length minus
    // 2) is left as it is and gives true. An unpacked file gives true: the
    // bytes become the uncompressed data (capacity and fullSize its size),
    // size the old file length, isCps 1, the palette its own block, kind 3
    // for 40,000 bytes and 4 for 64,000. False, with everything as it was,
    // when there are no bytes, the output block cannot be had, or the body
    // is damaged (a copy from outside the block, input ending in a command).
    bool DecodeCps();
    // Replaces the bytes by a CPS file of literal runs; capacity and size
    // become its length. False, with the bytes kept, when there are none or
    // they are more than kLcwPackLiteralMax.
    bool PackCps();

    uint8_t isCps = 0;
    // The palette of the CPS header (a ZMEM block), null when none.
    uint8_t* palette = nullptr;
    uint32_t paletteSize = 0;

private:
    void Hold(const uint8_t* bytes, uint32_t n);
    void ReleasePalette();
};
