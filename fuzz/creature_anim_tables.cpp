// Fuzz target: creature sequence tables from outside. The tables found lie
// inside the element, and their dump reads only what is there.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "fuzz_support.h"
#include "gdat/creature_anim_tables.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 200000) return 0;
    GDATItem raw(data, static_cast<uint32_t>(size));
    CreatureAnimTables tables(&raw);
    if (!tables.Decode() || tables.kind != 21) std::abort();
    const uint32_t rowSize[3] = {6, 4, 2};
    for (int t = 0; t < 3; ++t) {
        if (tables.rowCount[t] > 0 && tables.offset[t] + static_cast<uint64_t>(tables.rowCount[t]) * rowSize[t] > size)
            std::abort();
    }
    if (!tables.Export("tables")) std::abort();
    return 0;
}
