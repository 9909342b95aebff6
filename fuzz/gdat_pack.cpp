// Fuzz target: graphics archives from outside. Whatever the reader makes of
// the input, the element list must be whole (no item holds more or less
// than its size says), and decoding with the automatic kind map and the
// usage counts must stay inside the elements.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "core/zfile.h"
#include "fuzz_support.h"
#include "gdat/gdat_pack.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1000000) return 0;
    ZFile in;
    fuzz::FillInput(in, data, size);
    GDATPack pack;
    pack.Read(&in);
    if (pack.count != pack.items.size()) std::abort();
    for (const GDATItem* item : pack.items) {
        if (!item || item->size != item->capacity || (item->capacity > 0) != (item->data != nullptr)) std::abort();
    }
    pack.SetAutoKindMap(true);
    pack.DecodeAll();
    for (uint32_t i = 0; i < pack.count; ++i)
        if (!pack.items[i] || pack.items[i]->id != static_cast<int32_t>(i)) std::abort();
    if (pack.BuildUsage()) {
        if (pack.usage.size() != pack.count || pack.usageCategory.size() != pack.count) std::abort();
        for (uint32_t i = 0; i < pack.count; ++i)
            if (pack.usage[i] < 0 || (pack.usage[i] == 0) != (pack.usageCategory[i] == -1)) std::abort();
    }
    return 0;
}
