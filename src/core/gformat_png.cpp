// PNG chunk walker. Pixels are not decoded: the walk lists the chunks after
// the first one and the load answers false with the picture left not valid.
#include "core/gformat_png.h"

#include <cstdint>
#include <cstdio>

#include "core/gimage.h"
#include "core/zfile.h"
#include "core/zmem.h"

namespace {

const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};

struct Chunk {
    uint32_t length = 0;
    char type[4] = {0, 0, 0, 0};
};

uint32_t GetU32BE(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 | static_cast<uint32_t>(p[2]) << 8 |
           static_cast<uint32_t>(p[3]);
}

// Reads exactly n bytes, or nothing and false when fewer remain.
bool ReadExact(ZFile* stream, void* dest, uint32_t n) {
    if (stream->Remaining() < n) return false;
    return n == 0 || stream->Read(dest, n);
}

// One chunk: length (big-endian), type, data and check value. The data and
// the check value are passed over; a chunk that does not fit in what
// remains of the stream fails.
bool ReadChunk(ZFile* stream, Chunk& chunk) {
    uint8_t head[8];
    if (!ReadExact(stream, head, 8)) return false;
    chunk.length = GetU32BE(head);
    for (int i = 0; i < 4; i++) chunk.type[i] = static_cast<char>(head[4 + i]);
    const uint64_t rest = static_cast<uint64_t>(chunk.length) + 4;
    if (rest > stream->Remaining()) return false;
    stream->Skip(static_cast<int32_t>(chunk.length));
    stream->Skip(4);
    return true;
}

}  // namespace

bool GFormatPNG::Load(ZFile* stream, GImage* image) {
    if (!ZIsValidPointer(stream) || !ZIsValidPointer(image)) return false;
    image->Free();
    uint8_t signature[8];
    if (!ReadExact(stream, signature, 8)) return false;
    for (int i = 0; i < 8; i++)
        if (signature[i] != kSignature[i]) return false;

    Chunk chunk;
    if (!ReadChunk(stream, chunk)) return false;
    while (!stream->AtEnd()) {
        if (!ReadChunk(stream, chunk)) break;
        std::printf("CHUNK : %4.4s\t\tsize = %d\n", chunk.type, static_cast<int>(chunk.length));
        std::fflush(stdout);
    }
    return false;
}

bool GFormatPNG::Save(ZFile*, const GImage*) { return false; }
