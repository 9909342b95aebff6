// Fuzz target: Eye of the Beholder level scripts. The bytecode decoder runs
// on the raw input and the whole file is decoded; both must end and stay
// inside the data, truncated conditions and texts included.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "formats/eob_inf_file.h"
#include "fuzz_support.h"
#include "gdat/gdat_item.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const int quiet = fuzz::QuietWarnings();
    (void)quiet;
    if (size > 70000) return 0;
    const std::string text = EobInfEventText(data, static_cast<uint32_t>(size), 0);
    if (size > 0 && data[0] >= 0xE0 && text.rfind("label_0000:\n", 0) != 0) std::abort();
    EobInfFile inf(GDATItem(data, static_cast<uint32_t>(size)));
    const bool ok = inf.Decode();
    if (ok != (size >= kEobInfDecorations) || inf.eventOffset > size) std::abort();
    return 0;
}
