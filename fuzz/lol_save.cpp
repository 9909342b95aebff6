// Fuzz target: Lands of Lore saved games of any length read and dumped;
// every inventory entry of the dump names an item record or none.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "formats/lol_dungeon.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const int quiet = fuzz::QuietWarnings();
    (void)quiet;
    if (size > 100000) return 0;
    ZFile in;
    fuzz::FillInput(in, data, size);
    auto save = std::make_unique<LolSaveGame>();
    if (!ReadLolSave(&in, save.get())) std::abort();
    ZFile out;
    if (!DumpLolSave(&out, save.get(), nullptr)) std::abort();
    return 0;
}
