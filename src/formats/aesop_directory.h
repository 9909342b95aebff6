// The directory dump of an AESOP resource file, printed to the console.
//
// The file holds a chain of table parts, the first at offset 36. A part is
// a u32 link to the next part, 128 bytes, and 129 u32 entries; each of the
// first 128 entries is the position of a 4-byte tag, and a tag starting
// with 'u' is followed by 10 bytes and 512 u32 values, each not 0 the
// distance (from the entry plus 12) of a u16 length and a name of that
// many bytes. All numbers little-endian.
#pragma once

#include <cstdint>

// Part size: link, 128 bytes, 129 entries.
constexpr uint32_t kAesopPartBytes = 4 + 128 + 129 * 4;
constexpr uint32_t kAesopFirstPart = 36;

// Prints the directory. The chain ends at a link of 0, a link whose part
// does not fit in the file, or a part already printed; entries and names
// outside the file are skipped and counted. False when the first part does
// not fit.
bool AesopDirectoryDump(const uint8_t* bytes, uint32_t n);
