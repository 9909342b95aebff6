// AmigaPicSndFile: the 320 x 200 pictures (five Amiga bit-planes or one byte
// a pixel) and the 8SVX sounds of Eye of the Beholder and Lands of Lore data,
// converted into BMP pictures and WAV sounds.
//
// Pictures, by the length of the data:
//   40,000 bytes  five planes of 8,000 bytes, plane 0 first; each is one bit
//                 per pixel, row by row, most significant bit first
//   64,000 bytes  one byte a pixel
// Sounds, known by the IFF form type "8SVX" at offset 18 (big-endian):
//   0 u16 -, 2 u16 must be 0, 4 u32 -, 8 u16 -, 10 IFF and voice headers
//   (96 bytes), 106 body tag, 110 u32 body length (below 128,000),
//   114 the body: signed 8-bit samples
#pragma once

#include <cstdint>
#include <vector>

#include "formats/game_data_file.h"

class AmigaPicSndFile : public GameDataFile {
public:
    static constexpr int kPaletteNameLength = 63;

    AmigaPicSndFile() = default;
    explicit AmigaPicSndFile(const char* path);
    // Also keeps a copy of the source's CPS palette (at most 768 bytes).
    explicit AmigaPicSndFile(const GameDataFile& source);
    explicit AmigaPicSndFile(const GDATItem& source);

    // Variant 2 is Lands of Lore (a chunky picture is then kind 4), any other
    // Eye of the Beholder (kind 3); a sound is kind 5. True when the whole
    // data was read; data of no known form, a non-zero word at offset 2, a
    // body of 128,000 bytes or more, or one that runs past the data fail.
    virtual bool DecodeAs(int variant);
    // "<path>.BMP" for a picture, "<path>.WAV" (8,683 Hz, 8 bits, mono) for
    // a sound. A picture that carries a CPS palette of its own (or copied
    // from its source) is drawn with it, 4 times each 6-bit component,
    // whatever the variant. Without one, a picture of kind 3 takes the
    // colours of the palette file named by PaletteName() (without them,
    // value v is grey 8v) and one of kind 4 the palette file's colour (v mod
    // its count), else black. False when there is nothing to write or a
    // save fails.
    bool Export(const char* path) override;

    // The palette file of every picture without a palette of its own; cut
    // to 63 characters.
    static void SetPaletteName(const char* name);
    static const char* PaletteName();

    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> pixels;
    uint32_t sampleCount = 0;
    std::vector<int8_t> samples;
    // The CPS palette copied from the source of a copy.
    std::vector<uint8_t> sourcePalette;

private:
    // The CPS palette of this file, else the copied one; null when none.
    const uint8_t* EmbeddedPalette(uint32_t* length) const;
    bool ExportPicture(const char* path);
    bool ExportSound(const char* path) const;
};
