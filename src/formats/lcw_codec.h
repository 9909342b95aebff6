// LCW, the byte-command compression of Westwood's game files (CPS pictures,
// mazes, level scripts): the decoder in its two forms and the literal-only
// packer that writes a whole CPS file.
//
// Commands (c is the command byte, j the bytes written so far, words
// little-endian; copies run byte by byte, so an overlapping source repeats):
//   0x00-0x7F c, b             ((c >> 4) & 7) + 3 bytes from j - (((c & 0x0F) << 8) | b)
//   0x80-0xBF c, n bytes       the n = c & 0x3F bytes that follow (0x80: none)
//   0xC0-0xFD c, u16 pos       (c & 0x3F) + 3 bytes from position pos
//   0xFE      c, u16 n, b      n copies of b
//   0xFF      c, u16 n, u16 pos  n bytes from position pos
// There is no end marker: a body ends with its input. Output is never
// written past its length; a command that would is cut there and decoding
// ends.
#pragma once

#include <cstdint>

// How a decode ended.
enum class LcwEnd {
    Complete,      // input used up or the output full
    BadReference,  // a copy from outside what the form allows
    Truncated,     // the input ends inside a command
};

// Which copy sources a decode accepts.
enum class LcwSources {
    // Only bytes already written: a source before the start or at or after
    // j is a bad reference.
    Written,
    // Any position inside the output block; bytes not yet written read as
    // they stand in the block (the CPS unpacker's block is zeroed).
    WholeBlock,
};

// Decodes input into output (outputLength bytes). Stops at the end of the
// input or when the output is full; *written (when given) receives the
// bytes written, also on failure, where the bytes before it stay in place.
// A missing block counts as one of no bytes.
LcwEnd LcwDecodeBody(uint8_t* output, uint32_t outputLength, const uint8_t* input, uint32_t inputLength,
                     LcwSources sources, uint32_t* written = nullptr);

// The bounds-testing decoder: true when the input decoded cleanly, false on
// a bad back-reference, input that ends inside a command, or a missing
// block of a non-zero length. The bytes decoded so far stay in the output.
bool LcwDecode(uint8_t* output, const uint8_t* input, uint32_t inputLength, uint32_t outputLength);

// The largest input LcwPackLiteral takes: its file of 10 + n + ceil(n / 63)
// bytes must leave a size field (length - 2) that fits 16 bits.
constexpr uint32_t kLcwPackLiteralMax = 64503;

// The length of the CPS file LcwPackLiteral writes for n input bytes.
uint64_t LcwPackLiteralSize(uint32_t n);

// Writes a complete CPS file into output, which must hold
// LcwPackLiteralSize(length) bytes: a 10-byte header (file size, method 4,
// uncompressed size, palette size 0) and a body of literal runs of at most
// 63 bytes. Returns the file's length, or 0 when a block is missing, the
// length is 0 or above kLcwPackLiteralMax. The result is also stored in
// *packedLength when given.
uint32_t LcwPackLiteral(uint8_t* output, const uint8_t* input, uint32_t length, uint32_t* packedLength);
