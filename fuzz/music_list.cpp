// Fuzz target: music lists from outside. Any text must load or be refused
// without reading or writing out of bounds; a refused list loads nothing.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "core/zfile.h"
#include "dungeon/music_list_reader.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) { return fuzz::QuietWarnings(); }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 100000) return 0;
    ZFile list;
    fuzz::FillInput(list, data, size);
    MusicListReader reader;
    bool ok = reader.Load(&list);
    if (!ok && (reader.size != 0 || reader.data)) std::abort();
    if (reader.size < 0 || (reader.size > 0 && !reader.data)) std::abort();
    return 0;
}
