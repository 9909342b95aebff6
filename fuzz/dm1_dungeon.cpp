// Fuzz target: DUNGEON.DAT files of DM1/CSB from outside, in either byte
// order. Whatever the reader made of the input, a file the writer produces
// from it must read back and write again to the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

#include "core/zfile.h"
#include "dungeon/dm1_dungeon.h"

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
    T& operator*() { return *object; }
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1000000) return 0;
    ZFile in;
    if (size > 0) in.Write(data, static_cast<uint32_t>(size));
    in.Finish();
    Fresh<DM1Dungeon, 0> first;
    first->Read(&in, false);
    for (int c = 0; c < 16; ++c)
        if (first->databases[c].used > 1022) std::abort();

    ZFile out1;
    if (!first->Write(&out1, false)) return 0;
    Fresh<DM1Dungeon, 1> second;
    if (!second->Read(&out1, false)) std::abort();
    ZFile out2;
    if (!second->Write(&out2, false)) std::abort();
    if (out1.Size() != out2.Size() || std::memcmp(out1.Data(), out2.Data(), out1.Size()) != 0) std::abort();
    return 0;
}
