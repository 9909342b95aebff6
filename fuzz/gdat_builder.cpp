// Fuzz target: graphics archives from outside loaded into the builder,
// merged into a second builder with and without replace, finalized and
// written. Whatever the input, a written archive must read back whole with
// the builder's count; the pair table read from the input's element 1 must
// take every merge call without harm.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "core/zfile.h"
#include "fuzz_support.h"
#include "gdat/gdat_builder.h"
#include "gdat/gdat_pack.h"
#include "gdat/imgd_merge.h"

namespace {

SysDate FixedDate() {
    SysDate d;
    d.day = 1;
    d.month = 1;
    d.year = 2000;
    return d;
}

void CheckWritten(GDAT& g) {
    if (!g.Finalize()) return;
    ZFile out;
    if (!g.Write(&out)) return;
    GDATPack back;
    if (!back.Read(&out) || back.count != static_cast<uint32_t>(g.count)) std::abort();
}

}  // namespace

static const int kQuiet = fuzz::QuietWarnings();

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    (void)kQuiet;
    if (size > 200000) return 0;
    GDAT_SetDateSource(&FixedDate);
    ZFile in;
    fuzz::FillInput(in, data, size);
    GDAT source;
    if (source.Load(&in) || source.capacity > 0) {
        GDAT merged;
        merged.Init(64);
        merged.AddMerge(&source, false);
        CheckWritten(merged);
        GDAT replaced;
        replaced.AddMerge(&source, true);
        CheckWritten(replaced);
        GDAT one;
        one.MergeCategoryType(&source, 1, -1);
        CheckWritten(one);
        CheckWritten(source);
    }
    if (size >= 4) {
        GDATItem raw(data, static_cast<uint32_t>(size));
        raw.byteOrder = data[0] & 1;
        IMGD table(raw, nullptr);
        table.Decode();
        for (uint32_t p = 0; p < table.pairCount && p < 64; ++p) table.Merge(table.secondIds[p], table.firstIds[p]);
    }
    return 0;
}
