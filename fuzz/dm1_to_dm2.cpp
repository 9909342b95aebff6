// Fuzz target: a DUNGEON.DAT of DM1/CSB from outside, converted to DM2.
// Whatever the reader made of the input, the conversion must walk its
// chains and lists within bounds, and a DM2 file the writer makes of the
// result must read back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "core/zfile.h"
#include "dungeon/dm1_dungeon.h"
#include "dungeon/dm2_dungeon.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) { return fuzz::QuietWarnings(); }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1000000) return 0;
    ZFile in;
    fuzz::FillInput(in, data, size);
    fuzz::Fresh<DM1Dungeon, 0> source;
    source->Read(&in, false);

    fuzz::Fresh<DM2Dungeon, 1> converted;
    converted->ConvertFromDM1(source.object);
    for (int c = 0; c < 16; ++c)
        if (converted->databases[c].used > converted->databases[c].capacity) std::abort();

    ZFile out;
    if (!converted->Write(&out, false)) return 0;
    fuzz::Fresh<DM2Dungeon, 2> back;
    if (!back->Read(&out, false)) std::abort();
    return 0;
}
