// What the fuzz targets share: the input as a memory stream, large objects
// built afresh in static storage, quiet logging, and the round trip of a
// dungeon file through its reader and writer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

#include "core/log.h"
#include "core/zfile.h"

namespace fuzz {

// Puts the input into a memory stream, to be read from its start.
inline void FillInput(ZFile& stream, const uint8_t* data, size_t size) {
    if (size > 0) stream.Write(data, static_cast<uint32_t>(size));
    stream.Finish();
}

// Turns off the warnings of missing tables: in the fuzzing folder there are
// none, and their reports on every run would only slow it down.
inline int QuietWarnings() {
    LogSetWarnings(false);
    return 0;
}

// Dungeon objects are large (about 17 MB); each run builds them afresh in
// the same static storage, so the pages are mapped once. Slot keeps apart
// two objects of one type that live at the same time.
template <class T, int Slot>
struct Fresh {
    alignas(T) static inline unsigned char storage[sizeof(T)];
    T* object;
    Fresh() : object(new (storage) T()) {}
    ~Fresh() { object->~T(); }
    Fresh(const Fresh&) = delete;
    Fresh& operator=(const Fresh&) = delete;
    T* operator->() { return object; }
    T& operator*() { return *object; }
};

// The same input read again as a Bloodwych dungeon's items file and its
// creatures file (any type with LoadItems and LoadCreatures).
template <class T>
void LoadBloodwychTables(T& d, const uint8_t* data, size_t size) {
    ZFile items;
    FillInput(items, data, size);
    d.LoadItems(&items);
    ZFile creatures;
    FillInput(creatures, data, size);
    d.LoadCreatures(&creatures);
}

// Reads the input with a fresh dungeon of type T (from its start, not
// embedded) and hands the dungeon to check(dungeon, data, size).
template <class T, class Check>
int ReadFreshDungeon(const uint8_t* data, size_t size, Check check) {
    if (size > 1000000) return 0;
    Fresh<T, 0> dungeon;
    ZFile in;
    FillInput(in, data, size);
    dungeon->Read(&in, false);
    check(*dungeon, data, size);
    return 0;
}

// Whatever the reader made of the input, no database may hold more than
// it can index, and a file the writer produces from it must read back and
// write again to the same bytes.
template <class FileDungeon>
int CheckDungeonRoundTrip(const uint8_t* data, size_t size) {
    if (size > 1000000) return 0;
    ZFile in;
    FillInput(in, data, size);
    Fresh<FileDungeon, 0> first;
    first->Read(&in, false);
    for (int c = 0; c < 16; ++c)
        if (first->databases[c].used > 1022) std::abort();

    ZFile out1;
    if (!first->Write(&out1, false)) return 0;
    Fresh<FileDungeon, 1> second;
    if (!second->Read(&out1, false)) std::abort();
    ZFile out2;
    if (!second->Write(&out2, false)) std::abort();
    if (out1.Size() != out2.Size() || std::memcmp(out1.Data(), out2.Data(), out1.Size()) != 0) std::abort();
    return 0;
}

}  // namespace fuzz
