// VocFile: a Creative Voice file of Eye of the Beholder or Lands of Lore (one
// block of 8-bit unsigned samples) converted into a WAV sound.
//
// Layout, little-endian:
//   0   19 bytes  "Creative Voice File"
//   19  7 bytes   end-of-text byte, data offset, version, check word
//   26  u8        block type
//   27  u24       block length: the samples plus the 2 bytes below
//   30  u8        time constant: rate = 1,000,000 / (256 - time constant)
//   31  u8        codec
//   32            block length - 2 samples
// then, as the file's last byte, an optional terminator block (type 0).
#pragma once

#include <cstdint>
#include <vector>

#include "formats/game_data_file.h"

class VocFile : public GameDataFile {
public:
    static constexpr uint32_t kDefaultRate = 11025;

    VocFile() = default;
    explicit VocFile(const char* path);
    explicit VocFile(const GDATItem& source);

    // The samples and the rate. False (decoded 0) when the signature
    // differs, the header or the samples run past the data, or bytes other
    // than one terminator are left after the samples (those samples are
    // still kept); else true (decoded 1).
    bool Decode() override;
    // "<path>.wav" at the rate, 8 bits, mono. False when there are no
    // samples or the save fails.
    bool Export(const char* path) override;

    uint32_t sampleCount = 0;
    uint32_t rateValue = kDefaultRate;
    std::vector<uint8_t> samples;
};
