// ZMEM: the system's own heap layer with process-wide statistics, an
// optional ring that records live blocks, and the pointer test that callers
// apply to pointers before use. Log lines carry the tag "ZMEM: ".
//
// Each block carries a 16-byte hidden header in front of the caller's
// pointer: a magic word, and the signed 32-bit byte count in the 4 bytes just
// before the pointer. Blocks are 16-byte aligned and zero-filled.
#pragma once

#include <cstdint>

// count x size zeroed bytes, or null (at or over the ceiling, 0 or negative
// count or size, or the heap has nothing).
void* ZRequestMem(int count, int size);
// Gives a block back; null and rejected pointers count as a free of 0 bytes;
// a block that is not live (released twice, damaged) is refused and left alone.
void ZReleaseMem(void* p);
// The block resized to n bytes (moved when the heap must), holding the first
// min(old, n) bytes, the rest zero; p is no longer valid. Null when p fails
// the pointer test or is not a live block, n is 0 or at the ceiling, or the
// heap has nothing (the old block then stays as it was).
void* ZResizeMem(void* p, unsigned int n);
// ZMEM copy of a NUL-terminated text.
char* ZStrDup(const char* text);

// -1 restores the default ceiling (0x4000000); a value above the default
// becomes the ceiling; anything else leaves it. Returns true.
bool ZSetMaxAlloc(int bytes);
int ZGetMaxAlloc();

void ZPrintStats();
bool ZCheckpoint();
bool ZCheckpointDiff();
void ZTraceMem(bool on);
int64_t ZCurrentAlloc();

bool ZTrackStart(bool on);
bool ZTrackReport();
bool ZTrackFreeAll();

// Plain heap free of a pointer that passes the pointer test (not for ZMEM blocks).
void ZFreeRaw(void* p);

// True for an address that plainly passes ZIsValidPointer (an ordinary heap,
// stack or data address, no fill pattern), without a call; false means only
// "ask ZIsValidPointer". For the per-byte paths of the streams.
inline bool ZIsPlainPointer(const void* p) {
    const uint64_t v = reinterpret_cast<uintptr_t>(p);
    if (v >= 0x100000u && v < 0x3F800000u) return true;
    return v > 0xFFFFFFFFu && v < 0x0000800000000000ull && (v >> 32) != (v & 0xFFFFFFFFu);
}
// The whole pointer test (ZIsValidPointer), called for what is not plainly
// valid.
bool ZTestPointer(const void* p);
// False for null (silently), low pages, the usual debug fill patterns and
// addresses at or above 0x0000800000000000; each rejected non-null value is
// reported as an error line with its reason. An ordinary address is taken
// without a call.
inline bool ZIsValidPointer(const void* p) { return ZIsPlainPointer(p) || ZTestPointer(p); }

// The byte count of a live block (its size field), or -1 when p is not one.
int ZBlockSize(const void* p);
