// Fuzz target: DM2 dungeon files from outside. Whatever the reader made of
// the input, a file the writer produces from it must read back and write
// again to the same bytes.
#include <cstddef>
#include <cstdint>

#include "dungeon/dm2_dungeon.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return fuzz::CheckDungeonRoundTrip<DM2Dungeon>(data, size);
}
