// Fuzz target: ByteReader over outside data. The first bytes choose the
// operations, the rest is the block read; every read must stay inside the
// block (past the end bytes read as 0xFF).
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "core/byte_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // One byte for the count and one operation are the least that works; below that, the
    // subtractions from size would wrap.
    if (size < 2) return 0;
    // Between 1 and 64 operations, cut to what is there: with size 10, a first byte of 70 gives 7
    // operations and a block of 2 bytes, while 63 gives 9 and an empty block.
    const size_t ops = data[0] % 64 + 1 < size ? data[0] % 64 + 1 : size - 1;
    const uint8_t* program = data + 1;
    const uint8_t* block = data + 1 + ops;
    const uint32_t blockSize = static_cast<uint32_t>(size - 1 - ops);
    ByteReader r;
    r.Attach(block, blockSize);
    uint8_t buffer[64];
    for (size_t i = 0; i < ops; i++) {
        const uint8_t op = program[i];
        // The low three bits choose the operation and the high five its argument, 0 to 31: 0x2D is
        // a Seek to 5 * 13 = 65.
        const uint32_t arg = op >> 3;
        switch (op & 7) {
            case 0: {
                const uint32_t before = r.Tell();
                const uint8_t b = r.ReadByte();
                if (before < blockSize && b != block[before]) std::abort();
                if (before >= blockSize && b != 0xFF) std::abort();
                break;
            }
            case 1:
                r.ReadNibble();
                break;
            case 2:
                r.ReadU16(arg & 3);
                break;
            case 3:
                r.ReadU32(arg & 3);
                break;
            case 4:
                r.ReadBlock(buffer, arg * 2 < sizeof buffer ? arg * 2 : sizeof buffer);
                break;
            case 5:
                r.Seek(arg * 13);
                break;
            case 6:
                // The largest argument stands for a skip that would wrap a 32-bit position.
                r.Skip(arg == 31 ? 0xFFFFFFFFu : arg);
                break;
            default:
                r.SeekBack(arg);
                break;
        }
        // Remaining is compared after every operation because a position past the end could make
        // an unsigned difference wrap to a huge number.
        if (r.Remaining() > blockSize) std::abort();
    }
    return 0;
}
