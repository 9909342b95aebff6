// BMP reader and writer for GImage. The reader takes the pixel rows from the
// offset the file header gives (or right behind the header and palette when
// that offset is unset), honours the info header's size and its colour
// count, and refuses sizes it cannot hold before anything is allocated.
#include "core/gformat_bmp.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include "core/gimage.h"
#include "core/log.h"
#include "core/zfile.h"
#include "core/zmem.h"

namespace {

constexpr uint32_t kFileHeaderSize = 14;  // "BM", file size, reserved, pixel offset
constexpr uint32_t kInfoHeaderSize = 40;  // the smallest info header read here
constexpr uint32_t kHeaderBytes = 52;     // everything behind the signature

uint32_t GetU32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

uint16_t GetU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

void PutU32(uint8_t* p, uint32_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
    p[2] = static_cast<uint8_t>(v >> 16);
    p[3] = static_cast<uint8_t>(v >> 24);
}

void PutU16(uint8_t* p, uint16_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}

// Reads up to n bytes at the stream's position without reading past its
// end; answers the number of bytes copied.
uint32_t ReadAvailable(ZFile* stream, uint8_t* dest, uint32_t n) {
    uint32_t avail = stream->Remaining();
    if (n > avail) n = avail;
    if (n == 0) return 0;
    return stream->Read(dest, n) ? n : 0;
}

// Stream position start + offset, kept within 32 bits (a position beyond
// the data simply reads nothing).
uint32_t PositionAt(uint32_t start, uint64_t offset) {
    uint64_t pos = static_cast<uint64_t>(start) + offset;
    return pos > 0xFFFFFFFFull ? 0xFFFFFFFFu : static_cast<uint32_t>(pos);
}

const char* FileNameOf(ZFile* stream) {
    const char* name = stream->GetFileName();
    return name ? name : "";
}

}  // namespace

bool GFormatBMP::Load(ZFile* stream, GImage* image) {
    if (!ZIsValidPointer(stream) || !ZIsValidPointer(image)) return false;

    const uint32_t start = stream->Tell();
    uint8_t header[kHeaderBytes];
    std::memset(header, 0, sizeof header);
    stream->Skip(2);
    ReadAvailable(stream, header, kHeaderBytes);

    // Fields by their offset in the file (the header buffer starts at offset 2).
    const uint32_t dataOffset = GetU32(header + 10 - 2);
    const uint32_t infoSize = GetU32(header + 14 - 2);
    const int32_t width = static_cast<int32_t>(GetU32(header + 18 - 2));
    const int32_t height = static_cast<int32_t>(GetU32(header + 22 - 2));
    const uint16_t bitsPerPixel = GetU16(header + 28 - 2);
    const uint32_t compression = GetU32(header + 30 - 2);
    const uint32_t coloursUsed = GetU32(header + 46 - 2);

    image->Free();
    if (width <= 0 || height <= 0 || width >= static_cast<int32_t>(GImage::MaxSide) ||
        height >= static_cast<int32_t>(GImage::MaxSide)) {
        LogColor(1, 12, 0, "GFormatBMP::Load failed (dim = %d*%d) file=%s\n", width, height, FileNameOf(stream));
        LogResetColor();
        return false;
    }
    if (infoSize < kInfoHeaderSize) {
        LogColor(1, 12, 0, "GFormatBMP::Load failed (header size = %u) file=%s\n", infoSize, FileNameOf(stream));
        LogResetColor();
        return false;
    }
    if (!image->Create(static_cast<uint32_t>(width), static_cast<uint32_t>(height))) {
        image->Free();
        return false;
    }

    const bool known = compression == 0 && (bitsPerPixel == 24 || bitsPerPixel == 8 || bitsPerPixel == 4);
    if (!known) return true;  // no pixels read: the picture stays white

    // Palette entries are blue, green, red, reserved; unused entries stay black.
    uint8_t palette[256 * 4];
    std::memset(palette, 0, sizeof palette);
    uint32_t entries = 0;
    if (bitsPerPixel <= 8) {
        entries = 1u << bitsPerPixel;
        if (coloursUsed > 0 && coloursUsed < entries) entries = coloursUsed;
        stream->Seek(PositionAt(start, static_cast<uint64_t>(kFileHeaderSize) + infoSize));
        ReadAvailable(stream, palette, entries * 4);
    }

    const uint64_t tableEnd = static_cast<uint64_t>(kFileHeaderSize) + infoSize + entries * 4ull;
    const uint64_t pixelOffset = dataOffset >= kFileHeaderSize + kInfoHeaderSize ? dataOffset : tableEnd;
    stream->Seek(PositionAt(start, pixelOffset));

    const uint32_t w = static_cast<uint32_t>(width);
    const uint32_t h = static_cast<uint32_t>(height);
    const uint32_t stride = (w * bitsPerPixel + 31) / 32 * 4;
    std::vector<uint8_t> row(stride);
    for (uint32_t fileRow = 0; fileRow < h; fileRow++) {
        const uint32_t got = ReadAvailable(stream, row.data(), stride);
        if (got == 0) break;
        uint8_t* dest = image->pixels + static_cast<size_t>(h - 1 - fileRow) * w * 3;
        for (uint32_t x = 0; x < w; x++) {
            const uint8_t* bgr;
            if (bitsPerPixel == 24) {
                if (x * 3 + 3 > got) break;
                bgr = &row[x * 3];
            } else if (bitsPerPixel == 8) {
                if (x >= got) break;
                bgr = &palette[row[x] * 4];
            } else {
                if (x / 2 >= got) break;
                const uint8_t b = row[x / 2];
                bgr = &palette[((x & 1) ? (b & 0x0F) : (b >> 4)) * 4];
            }
            dest[x * 3] = bgr[2];
            dest[x * 3 + 1] = bgr[1];
            dest[x * 3 + 2] = bgr[0];
        }
        if (got < stride) break;  // the data ends inside this row
    }
    return true;
}

bool GFormatBMP::Save(ZFile* stream, const GImage* image) {
    if (!ZIsValidPointer(stream) || !ZIsValidPointer(image) || !image->valid || !image->pixels) return false;
    const uint32_t w = image->width;
    const uint32_t h = image->height;
    const uint32_t padding = (4 - (3 * w) % 4) % 4;
    const uint32_t rowBytes = 3 * w + padding;
    const uint32_t dataSize = rowBytes * h;

    uint8_t header[54];
    std::memset(header, 0, sizeof header);
    header[0] = 'B';
    header[1] = 'M';
    PutU32(header + 2, dataSize + 54);
    PutU32(header + 10, 54);
    PutU32(header + 14, kInfoHeaderSize);
    PutU32(header + 18, w);
    PutU32(header + 22, h);
    PutU16(header + 26, 1);
    PutU16(header + 28, 24);
    PutU32(header + 34, dataSize);
    // Room for the whole file at once (the stream keeps what it holds).
    if (!stream->Grow(static_cast<uint32_t>(sizeof header) + dataSize)) return false;
    if (!stream->Write(header, sizeof header)) return false;

    std::vector<uint8_t> row(rowBytes, 0);
    for (uint32_t y = h; y-- > 0;) {
        const uint8_t* src = image->pixels + static_cast<size_t>(y) * w * 3;
        for (uint32_t x = 0; x < w; x++) {
            row[x * 3] = src[x * 3 + 2];
            row[x * 3 + 1] = src[x * 3 + 1];
            row[x * 3 + 2] = src[x * 3];
        }
        if (!stream->Write(row.data(), rowBytes)) return false;
    }
    return true;
}
