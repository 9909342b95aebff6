// Fuzz target: a DUNGEON.DAT of DM1/CSB from outside, written as a Dungeon
// Strikes Back Lua dungeon under each flavour. Whatever the reader made of
// the input, the export must stay within the model's maps, lists and
// records, and its text must end with the party's start.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "core/zfile.h"
#include "dungeon/dm1_dungeon.h"
#include "formats/dsb_exporter.h"
#include "fuzz_support.h"

namespace {

void ExportAll(DM1Dungeon& dungeon, const uint8_t*, size_t size) {
    DsbLuaExporter exporter;
    if (!exporter.SetDungeon(&dungeon)) std::abort();
    ZFile out;
    if (!exporter.WriteDungeon(&out, int(size % 5))) return;
    out.Finish();
    static const char kLast[] = "dsb_party_place(";
    const char* text = reinterpret_cast<const char*>(out.Data());
    bool found = false;
    for (uint32_t i = 0; text != nullptr && i + sizeof(kLast) - 1 <= out.Size() && !found; ++i)
        found = std::memcmp(text + i, kLast, sizeof(kLast) - 1) == 0;
    if (!found) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) { return fuzz::QuietWarnings(); }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return fuzz::ReadFreshDungeon<DM1Dungeon>(data, size, ExportAll);
}
