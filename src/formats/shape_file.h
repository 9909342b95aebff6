// ShapeFile: a Westwood shape set (the frames of a creature or an object in
// Eye of the Beholder and Lands of Lore) decoded into one picture per frame
// and a sheet of all frames.
//
// Layout, little-endian:
//   u16 frame count (at most 255)
//   frame offsets, then one end offset: 16-bit when the first two words
//   rise (kind 11), else 32-bit (kind 12); counted from the start of the data
// At each frame's offset:
//   u16 first word, u8 flags, u8, u8 height, u16 width, u8,
//   u16 data size, u16 unpacked size, then data size bytes.
//   (A data size word equal to the width marks a longer header: one byte and
//   one u16 more follow, and the frame carries no data.)
// Flags: bits 0 and 2 together: the data starts with a colour table (a count
// byte n and n entries that remap the pixel values); bit 1: the data is not
// LCW-packed. The unpacked bytes run: a 0 and a count skip count pixels
// (left 0), any other byte b is one pixel of value remap[b].
#pragma once

#include <cstdint>
#include <vector>

#include "formats/game_data_file.h"

struct ShapeFrame {
    uint16_t firstWord = 0;
    uint8_t flags = 0;
    uint8_t secondByte = 0;
    uint8_t height = 0;
    uint16_t width = 0;
    uint8_t thirdByte = 0;
    uint16_t dataSize = 0;
    uint16_t unpackedSize = 0;
    std::vector<uint8_t> rawData;
    std::vector<uint8_t> pixels;  // height x width palette indexes, row by row
    bool valid = false;
};

class ShapeFile : public GameDataFile {
public:
    static constexpr int kPaletteNameLength = 60;
    static constexpr uint32_t kMaxFrames = 255;

    ShapeFile() = default;
    explicit ShapeFile(const char* path);
    explicit ShapeFile(const GDATItem& source);

    // Slot 0 or 1; the name is cut to 60 characters. False for other slots.
    bool SetPaletteName(int slot, const char* name);
    // Kind 11 or 12 and the frames. False when there is no data or more
    // than 255 frames. A frame whose offset lies past the data is left out;
    // one whose header or data runs past the data, or that fails the size
    // tests (data size at least width and height, width at most 320, height
    // at most 240), stays in the list marked invalid. A frame without a
    // colour table of its own uses its bytes as palette indexes.
    bool Decode() override;
    // Each frame with pixels as a BMP ("<path>.NNN.BMP"; frames 0 to 15 as
    // the walk, hit and attack pictures in the folder <path>) and the sheet
    // "<path>.BMP" of 8 frames per row. Pixels take the colours of palette 0
    // ("IBM.PAL" for kind 11, else the slot-0 palette with its white and
    // magenta marks taken from the slot-1 palette); without colours the
    // pictures stay black. False when there are no frames with pixels or a
    // file cannot be saved.
    bool Export(const char* path) override;

    uint16_t frameCount = 0;
    std::vector<uint32_t> frameOffsets;
    uint32_t endOffset = 0;
    std::vector<ShapeFrame> frames;
    char paletteNames[2][kPaletteNameLength + 1] = {{0}, {0}};

private:
    // Reads the frame at the offset; false when its header or data runs
    // past the end of the file (the frame is then invalid).
    bool ReadFrame(uint32_t offset, ShapeFrame* frame) const;
    void ExpandFrame(ShapeFrame* frame) const;
};
