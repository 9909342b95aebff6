// Fuzz target: DUNGEON.DAT files of DM1/CSB from outside, in either byte
// order. Whatever the reader made of the input, a file the writer produces
// from it must read back and write again to the same bytes.
#include <cstddef>
#include <cstdint>

#include "dungeon/dm1_dungeon.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return fuzz::CheckDungeonRoundTrip<DM1Dungeon>(data, size);
}
