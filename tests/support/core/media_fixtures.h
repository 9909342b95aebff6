// Builders of small picture and sound files for the media tests, written
// from the file layouts (BMP file and info headers, PNG chunks, RIFF/WAVE
// chunks) so that the readers are never checked against their own writers.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "core/gimage.h"
#include "core/zfile.h"
#include "support/rgb.h"

namespace media {

using Bytes = std::vector<uint8_t>;

inline void PutLE(Bytes& b, uint32_t v, int n) {
    for (int i = 0; i < n; i++) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
inline void PutBE(Bytes& b, uint32_t v, int n) {
    for (int i = n - 1; i >= 0; i--) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
inline void PutText(Bytes& b, const char* s) {
    while (*s) b.push_back(static_cast<uint8_t>(*s++));
}
inline uint32_t GetLE(const uint8_t* p, int n) {
    uint32_t v = 0;
    for (int i = n - 1; i >= 0; i--) v = v << 8 | p[i];
    return v;
}

// A BMP file: "BM" file header, an info header of infoSize bytes (the
// fields past the first 40 are zero), the palette and the rows exactly as
// given (bottom row first, with whatever padding the test wants).
struct Bmp {
    int32_t width = 1;
    int32_t height = 1;
    uint16_t bits = 24;
    uint32_t infoSize = 40;
    uint32_t compression = 0;
    uint32_t coloursUsed = 0;
    int64_t dataOffset = -1;  // -1: right behind header and palette
    Bytes gap;                // bytes between the palette and the rows
    Bytes palette;            // blue, green, red, reserved per entry
    Bytes rows;

    Bytes Build() const {
        Bytes b;
        const uint32_t tableEnd = 14 + infoSize + static_cast<uint32_t>(palette.size());
        const uint32_t offset =
            dataOffset < 0 ? tableEnd + static_cast<uint32_t>(gap.size()) : static_cast<uint32_t>(dataOffset);
        PutText(b, "BM");
        PutLE(b, tableEnd + static_cast<uint32_t>(gap.size() + rows.size()), 4);
        PutLE(b, 0, 2);
        PutLE(b, 0, 2);
        PutLE(b, offset, 4);
        PutLE(b, infoSize, 4);
        PutLE(b, static_cast<uint32_t>(width), 4);
        PutLE(b, static_cast<uint32_t>(height), 4);
        PutLE(b, 1, 2);
        PutLE(b, bits, 2);
        PutLE(b, compression, 4);
        PutLE(b, static_cast<uint32_t>(rows.size()), 4);
        PutLE(b, 2835, 4);
        PutLE(b, 2835, 4);
        PutLE(b, coloursUsed, 4);
        PutLE(b, 0, 4);
        for (uint32_t i = 40; i < infoSize; i++) b.push_back(0);
        b.insert(b.end(), palette.begin(), palette.end());
        b.insert(b.end(), gap.begin(), gap.end());
        b.insert(b.end(), rows.begin(), rows.end());
        return b;
    }
};

inline void AddPaletteEntry(Bytes& palette, uint8_t r, uint8_t g, uint8_t b) {
    palette.push_back(b);
    palette.push_back(g);
    palette.push_back(r);
    palette.push_back(0);
}

// A PNG chunk: length (big-endian), type, data, a check value (not checked
// by the reader, so a fixed one).
inline void AddPngChunk(Bytes& b, const char* type, const Bytes& data) {
    PutBE(b, static_cast<uint32_t>(data.size()), 4);
    PutText(b, type);
    b.insert(b.end(), data.begin(), data.end());
    PutBE(b, 0xDEADBEEF, 4);
}

inline Bytes PngSignature() { return {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A}; }

inline Bytes PngHeaderData(uint32_t w, uint32_t h) {
    Bytes d;
    PutBE(d, w, 4);
    PutBE(d, h, 4);
    d.push_back(8);  // depth
    d.push_back(2);  // colour type RGB
    d.push_back(0);
    d.push_back(0);
    d.push_back(0);
    return d;
}

// The start of a WAV file: RIFF header and a "fmt " chunk of fmtSize bytes
// (16 or 18; the extra bytes are zero).
inline Bytes WavHead(uint32_t rate, uint16_t bits, uint16_t channels = 1, uint32_t fmtSize = 16) {
    Bytes b;
    PutText(b, "RIFF");
    PutLE(b, 0, 4);  // the reader does not use the RIFF size
    PutText(b, "WAVEfmt ");
    PutLE(b, fmtSize, 4);
    PutLE(b, 1, 2);
    PutLE(b, channels, 2);
    PutLE(b, rate, 4);
    PutLE(b, rate * channels * (bits / 8), 4);
    PutLE(b, channels * (bits / 8), 2);
    PutLE(b, bits, 2);
    for (uint32_t i = 16; i < fmtSize; i++) b.push_back(0);
    return b;
}

inline void AddRiffChunk(Bytes& b, const char* id, const Bytes& data, bool pad = true) {
    PutText(b, id);
    PutLE(b, static_cast<uint32_t>(data.size()), 4);
    b.insert(b.end(), data.begin(), data.end());
    if (pad && (data.size() & 1)) b.push_back(0);
}

// A stream holding the bytes, rewound, as a file read from disk would be.
inline void Fill(ZFile& f, const Bytes& b) {
    if (!b.empty()) f.Write(b.data(), static_cast<uint32_t>(b.size()));
    f.Finish();
}

inline Bytes Contents(const ZFile& f) { return f.Data() ? Bytes(f.Data(), f.Data() + f.Size()) : Bytes(); }

// A pixel's colour as the picture tests compare and print it.
using qdltest::Rgb;

inline Rgb At(const GImage& img, uint32_t x, uint32_t y) {
    return {img.GetRed(x, y), img.GetGreen(x, y), img.GetBlue(x, y)};
}

}  // namespace media
