// Test-side writers of the palette, shape-set, wall-block, Amiga picture,
// 8SVX and Creative Voice layouts, written from their layout tables (not
// from the readers), and a reader of the BMP files the converters write.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "core/gimage.h"
#include "lcw_test_writer.h"

namespace mediatest {

using lcwtest::Bytes;

inline void Le16(Bytes& b, uint32_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}
inline void Le32(Bytes& b, uint32_t v) {
    Le16(b, v & 0xFFFF);
    Le16(b, v >> 16);
}
inline void Be16(Bytes& b, uint32_t v) {
    b.push_back(static_cast<uint8_t>(v >> 8));
    b.push_back(static_cast<uint8_t>(v));
}
inline void Be32(Bytes& b, uint32_t v) {
    Be16(b, v >> 16);
    Be16(b, v & 0xFFFF);
}
inline void Text(Bytes& b, const char* s) { b.insert(b.end(), s, s + std::strlen(s)); }

// A 768-byte VGA palette from a function of (colour, component).
template <class F>
Bytes VgaPalette(F component) {
    Bytes b(768);
    for (int i = 0; i < 256; ++i)
        for (int k = 0; k < 3; ++k) b[i * 3 + k] = static_cast<uint8_t>(component(i, k));
    return b;
}

// One frame of a shape set: its header fields and the data after the header.
struct ShapeFrameSpec {
    uint8_t flags = 2;
    uint8_t height = 0;
    uint16_t width = 0;
    uint16_t unpacked = 0;
    Bytes data;
    long dataSizeField = -1;  // the data's length unless given
};

// A shape set: count, offsets (16- or 32-bit) and the end offset, frames.
inline Bytes ShapeSet(const std::vector<ShapeFrameSpec>& frames, bool wideOffsets) {
    const uint32_t width = wideOffsets ? 4 : 2;
    uint32_t at = 2 + width * static_cast<uint32_t>(frames.size() + 1);
    std::vector<uint32_t> offsets;
    Bytes body;
    for (const ShapeFrameSpec& f : frames) {
        offsets.push_back(at + static_cast<uint32_t>(body.size()));
        Le16(body, 0x1234);
        body.push_back(f.flags);
        body.push_back(0);
        body.push_back(f.height);
        Le16(body, f.width);
        body.push_back(0);
        Le16(body,
             f.dataSizeField >= 0 ? static_cast<uint32_t>(f.dataSizeField) : static_cast<uint32_t>(f.data.size()));
        Le16(body, f.unpacked);
        body.insert(body.end(), f.data.begin(), f.data.end());
    }
    offsets.push_back(at + static_cast<uint32_t>(body.size()));
    Bytes b;
    Le16(b, static_cast<uint32_t>(frames.size()));
    for (uint32_t o : offsets) wideOffsets ? Le32(b, o) : Le16(b, o);
    b.insert(b.end(), body.begin(), body.end());
    return b;
}

// The 32 bytes of an 8 x 8 block of values (0-15) given row by row.
inline Bytes WallBlock(const uint8_t (&values)[8][8]) {
    Bytes b;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; x += 2) b.push_back(static_cast<uint8_t>(values[y][x] << 4 | values[y][x + 1]));
    return b;
}

// A chunky 320 x 200 picture as five bit-planes, plane 0 first.
inline Bytes Planar(const Bytes& chunky) {
    Bytes b(40000, 0);
    for (int p = 0; p < 5; ++p)
        for (int i = 0; i < 64000; ++i)
            if (chunky[i] & (1 << p)) b[p * 8000 + i / 8] |= static_cast<uint8_t>(0x80 >> (i % 8));
    return b;
}

// A sound with its 10-byte prefix, IFF and voice headers, body tag and length.
inline Bytes EightSvx(const std::vector<int8_t>& samples, uint32_t wordAt2 = 0, long lengthField = -1) {
    Bytes b;
    Le16(b, 0x4711);
    Be16(b, wordAt2);
    Be32(b, 0);
    Be16(b, 0);
    Text(b, "FORM");
    Be32(b, static_cast<uint32_t>(4 + 8 + 20 + 8 + samples.size()));
    Text(b, "8SVX");
    Text(b, "VHDR");
    Be32(b, 20);
    b.resize(106, 0);  // the voice header's fields and the rest of the headers
    Text(b, "BODY");
    Be32(b, lengthField >= 0 ? static_cast<uint32_t>(lengthField) : static_cast<uint32_t>(samples.size()));
    for (int8_t s : samples) b.push_back(static_cast<uint8_t>(s));
    return b;
}

// A Creative Voice file of one sound-data block, then what comes after it.
inline Bytes Voc(const Bytes& samples, uint8_t timeConstant, const Bytes& after) {
    Bytes b;
    Text(b, "Creative Voice File");
    b.push_back(0x1A);
    Le16(b, 26);
    Le16(b, 0x010A);
    Le16(b, 0x1129);
    b.push_back(1);  // sound data
    const uint32_t length = static_cast<uint32_t>(samples.size()) + 2;
    b.push_back(static_cast<uint8_t>(length));
    b.push_back(static_cast<uint8_t>(length >> 8));
    b.push_back(static_cast<uint8_t>(length >> 16));
    b.push_back(timeConstant);
    b.push_back(0);  // 8-bit unsigned
    b.insert(b.end(), samples.begin(), samples.end());
    b.insert(b.end(), after.begin(), after.end());
    return b;
}

// 0x00RRGGBB of the picture's pixel.
inline uint32_t Rgb(const GImage& g, uint32_t x, uint32_t y) {
    return uint32_t(g.GetRed(x, y)) << 16 | uint32_t(g.GetGreen(x, y)) << 8 | g.GetBlue(x, y);
}

}  // namespace mediatest
