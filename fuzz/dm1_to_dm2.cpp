// Fuzz target: a DUNGEON.DAT of DM1/CSB from outside, converted to DM2.
// Whatever the reader made of the input, the conversion must walk its
// chains and lists within bounds, and a DM2 file the writer makes of the
// result must read back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>

#include "core/log.h"
#include "core/zfile.h"
#include "dungeon/dm1_dungeon.h"
#include "dungeon/dm2_dungeon.h"

namespace {
// Dungeon objects are large (about 17 MB); each run builds them afresh in
// the same static storage, so the pages are mapped once.
template <class T, int Slot>
struct Fresh {
    alignas(T) static inline unsigned char storage[sizeof(T)];
    T* object;
    Fresh() : object(new (storage) T()) {}
    ~Fresh() { object->~T(); }
    T* operator->() { return object; }
};
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // No tables in the fuzzing folder: the missing-file reports of every
    // run would only slow it down.
    LogSetWarnings(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1000000) return 0;
    ZFile in;
    if (size > 0) in.Write(data, static_cast<uint32_t>(size));
    in.Finish();
    Fresh<DM1Dungeon, 0> source;
    source->Read(&in, false);

    Fresh<DM2Dungeon, 1> converted;
    converted->ConvertFromDM1(source.object);
    for (int c = 0; c < 16; ++c)
        if (converted->databases[c].used > converted->databases[c].capacity) std::abort();

    ZFile out;
    if (!converted->Write(&out, false)) return 0;
    Fresh<DM2Dungeon, 2> back;
    if (!back->Read(&out, false)) std::abort();
    return 0;
}
