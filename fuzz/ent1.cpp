// Fuzz target: entry tables from outside. A decoded table encodes to a
// table that decodes to the same entries and encodes to the same bytes;
// sorting and trimming keep the entries in key order.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "gdat/ent1.h"
#include "gdat/kind_map.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 600000) return 0;
    GDATItem raw(data, static_cast<uint32_t>(size));
    GDATKindMap map(64);
    map.SetKindRange(0, 63, "RAW1");
    ENT1 table(&raw, &map);
    if (!table.Decode()) return 0;
    if (table.count > table.room) std::abort();
    if (!table.Encode() || !LooksLikeEntryTable(table)) std::abort();
    ENT1 back(&table, nullptr);
    if (!back.Decode() || back.count != table.count) std::abort();
    if (table.count > 0 && std::memcmp(back.entries, table.entries, sizeof(GDATEntry) * table.count) != 0) std::abort();
    if (!back.Encode() || back.capacity != table.capacity || std::memcmp(back.data, table.data, table.capacity) != 0)
        std::abort();
    back.SortAndTrim();
    for (uint32_t i = 1; i < back.count; ++i)
        if (EntryKeyLess(back.entries[i], back.entries[i - 1]) || back.entries[i].category == 255) std::abort();
    return 0;
}
