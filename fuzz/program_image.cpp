// Fuzz target: Dungeon Master II program files from outside. The input is
// read as a whole program file (short ones must be refused), and laid over
// the table area of a zeroed program of the tables' length; the loaded
// tables export as CSV with names from the input's tail, and the program
// writes back to the bytes it was loaded from.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/sys_services.h"
#include "fuzz_support.h"
#include "gdat/skull_exe_data.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietWarnings();
    // Small name tables in the scratch folder, so the result lookups run.
    SysMakeDir("qdl");
    for (const char* name : {"qdl/DMX_Creatures.csv", "qdl/DMX_Potions.csv", "qdl/DMX_Spells.csv"}) {
        ZFile table;
        ZFilePrintf(&table, "ID;SK\n0;zero\n1;\n23;twenty-three\n63;last\n");
        table.Finish();
        table.Save(name);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 600000) return 0;
    {
        SkullExeData whole;
        ZFile in;
        fuzz::FillInput(in, data, size);
        const bool loaded = whole.Load(&in);
        if (loaded != (size >= kSkullMinimumSize)) std::abort();
        if (!loaded && (whole.GetCreature(0) || whole.GetSpell(0) || whole.IsLoaded())) std::abort();
    }

    std::vector<uint8_t> image(kSkullMinimumSize + (size > 0 ? data[0] : 0), 0);
    const size_t room = image.size() - kSkullCreatureOffset;
    std::memcpy(image.data() + kSkullCreatureOffset, data, size < room ? size : room);
    ZFile in;
    fuzz::FillInput(in, image.data(), image.size());
    SkullExeData program;
    if (!program.Load(&in)) std::abort();
    ZFile names;
    if (size > room) fuzz::FillInput(names, data + room, size - room);
    for (int kind = -1; kind <= 3; ++kind) {
        ZFile out;
        const bool ok = program.ExportCsv(&out, kind, &names);
        if (ok != (kind >= 0 && kind <= 2)) std::abort();
        if (!ok && out.Size() != 0) std::abort();
    }
    ZFile back;
    if (!program.Save(&back) || back.Size() != image.size() ||
        std::memcmp(back.Data(), image.data(), image.size()) != 0)
        std::abort();
    return 0;
}
