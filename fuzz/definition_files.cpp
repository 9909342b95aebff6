// Fuzz target: the engine's definition files from outside. The input is
// read as a table with a header row and handed to every step of the
// reading (resources, item actions and texts, champions of both column
// layouts, creature appearance); then every table is emptied again so each
// run starts from the same state.
#include <cstddef>
#include <cstdint>

#include "core/csv_table.h"
#include "core/zfile.h"
#include "engine/world/definition_files.h"
#include "engine/world/resource_registry.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const int quiet = fuzz::QuietWarnings();
    (void)quiet;
    if (size > 200000) return 0;
    ZFile in;
    fuzz::FillInput(in, data, size);
    CsvTable table;
    table.Parse(&in, true);
    RegisterResourceRows(table);
    RegisterEngineFonts();
    ApplyItemActions(table);
    ApplyItemTexts(table);
    ApplyChampionRows(table, false);
    ApplyChampionRows(table, true);
    ApplyCreatureTabInfoRows(table);
    // Everything registered must be readable where the lookups point.
    for (int n = 0; n < GetImageDefCount(); ++n)
        if (const VRKImageDef* d = GetImageDef(n); d->szKey) (void)FindImageDef(d->szKey);
    (void)FindSpellDef("SFIRBALL");
    (void)FindItemDefByName("torch");
    ResetAllResourceDefs();
    return 0;
}
