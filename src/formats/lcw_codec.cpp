// LCW decoding and literal packing (see lcw_codec.h).
#include "formats/lcw_codec.h"

#include <algorithm>
#include <cstring>

namespace {

uint32_t Word(const uint8_t* p) { return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8; }

void PutWord(uint8_t* p, uint32_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}

// Copies n bytes from src to dst inside one block, as a forward byte loop
// would: a source just behind the destination repeats its bytes.
void CopyForward(uint8_t* block, uint32_t dst, uint32_t src, uint32_t n) {
    // Byte order matters only when the source starts before the destination and runs into it. With
    // src 5, dst 6 and n 4, the loop repeats byte 5 four times, where memmove would shift the old
    // bytes.
    if (src >= dst || src + n <= dst) {
        std::memmove(block + dst, block + src, n);
        return;
    }
    for (uint32_t k = 0; k < n; ++k) block[dst + k] = block[src + k];
}

}  // namespace

LcwEnd LcwDecodeBody(uint8_t* output, uint32_t outputLength, const uint8_t* input, uint32_t inputLength,
                     LcwSources sources, uint32_t* written) {
    if (!output) outputLength = 0;
    if (!input) inputLength = 0;
    uint32_t i = 0;
    uint32_t j = 0;
    LcwEnd end = LcwEnd::Complete;
    // Handles one command per pass. Literal runs and fills finish in their own branch; the three
    // copy forms only set count and src and share the check and copy at the bottom. The loop
    // condition keeps left and room at 1 or more.
    while (i < inputLength && j < outputLength) {
        const uint32_t left = inputLength - i;  // at least 1
        const uint8_t c = input[i];
        const uint32_t room = outputLength - j;
        uint32_t count = 0;
        uint32_t src = 0;
        if (c < 0x80) {
            if (left < 2) {
                end = LcwEnd::Truncated;
                break;
            }
            // Bytes 0x21 0x04 give a count of 2 + 3 = 5 and a distance of 0x104 = 260.
            count = ((c >> 4) & 7u) + 3;
            const uint32_t back = (static_cast<uint32_t>(c & 0x0F) << 8) | input[i + 1];
            i += 2;
            // Keeps j - back from wrapping. A distance of 0 passes and makes src equal j, which
            // Written refuses below and WholeBlock accepts as a copy onto itself.
            if (back > j) {
                end = LcwEnd::BadReference;
                break;
            }
            src = j - back;
        } else if (c < 0xC0) {
            const uint32_t n = c & 0x3Fu;
            if (left - 1 < n) {
                end = LcwEnd::Truncated;
                break;
            }
            const uint32_t k = std::min(n, room);
            std::memcpy(output + j, input + i + 1, k);
            i += 1 + n;
            j += k;
            continue;
        } else if (c == 0xFE) {
            if (left < 4) {
                end = LcwEnd::Truncated;
                break;
            }
            const uint32_t k = std::min(Word(input + i + 1), room);
            std::memset(output + j, input[i + 3], k);
            i += 4;
            j += k;
            continue;
        } else if (c == 0xFF) {
            if (left < 5) {
                end = LcwEnd::Truncated;
                break;
            }
            count = Word(input + i + 1);
            src = Word(input + i + 3);
            i += 5;
        } else {
            if (left < 3) {
                end = LcwEnd::Truncated;
                break;
            }
            count = (c & 0x3Fu) + 3;
            src = Word(input + i + 1);
            i += 3;
        }
        // The cut comes before the check, so WholeBlock tests only the bytes really copied.
        // Written needs just src < j, because a forward copy has written each later source byte by
        // the time it reads it. Comparing k with outputLength - src avoids a sum that could wrap.
        const uint32_t k = std::min(count, room);
        const bool bad =
            sources == LcwSources::Written ? src >= j : k > 0 && (src >= outputLength || k > outputLength - src);
        if (bad) {
            end = LcwEnd::BadReference;
            break;
        }
        CopyForward(output, j, src, k);
        j += k;
    }
    if (written) *written = j;
    return end;
}

bool LcwDecode(uint8_t* output, const uint8_t* input, uint32_t inputLength, uint32_t outputLength) {
    if ((!output && outputLength > 0) || (!input && inputLength > 0)) return false;
    return LcwDecodeBody(output, outputLength, input, inputLength, LcwSources::Written) == LcwEnd::Complete;
}

// One command byte is added per started run of 63: 64 bytes need 10 + 64 + 2 = 76.
uint64_t LcwPackLiteralSize(uint32_t n) {
    return 10u + static_cast<uint64_t>(n) + (static_cast<uint64_t>(n) + 62) / 63;
}

uint32_t LcwPackLiteral(uint8_t* output, const uint8_t* input, uint32_t length, uint32_t* packedLength) {
    uint32_t total = 0;
    if (output && input && length > 0 && length <= kLcwPackLiteralMax) {
        // The body goes first, from offset 10, because the size field needs the final o. For 130
        // bytes the runs are 63, 63 and 4 with commands 0xBF, 0xBF and 0x84; the file is 143 bytes
        // long and its size field holds 141.
        uint32_t o = 10;
        for (uint32_t i = 0; i < length;) {
            const uint32_t run = std::min<uint32_t>(63, length - i);
            output[o++] = static_cast<uint8_t>(0x80 + run);
            std::memcpy(output + o, input + i, run);
            o += run;
            i += run;
        }
        PutWord(output, o - 2);
        PutWord(output + 2, 4);
        PutWord(output + 4, length & 0xFFFFu);
        PutWord(output + 6, length >> 16);
        PutWord(output + 8, 0);
        total = o;
    }
    if (packedLength) *packedLength = total;
    return total;
}
