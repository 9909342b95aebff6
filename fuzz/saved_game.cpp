// Fuzz target: saved games of DM1/CSB (first byte even) and DM2 (odd) from
// outside. A saved game the writer produces must read back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "core/zfile.h"
#include "dungeon/saved_game.h"
#include "fuzz_support.h"

namespace {
template <class Save>
void RoundTrip(ZFile& in) {
    auto first = std::make_unique<Save>();
    first->Read(&in);
    ZFile out;
    if (!first->Write(&out)) return;
    auto second = std::make_unique<Save>();
    if (!second->Read(&out)) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > 1000000) return 0;
    ZFile in;
    fuzz::FillInput(in, data + 1, size - 1);
    if (data[0] & 1)
        RoundTrip<SaveGameDM2>(in);
    else
        RoundTrip<SaveGameDM1>(in);
    return 0;
}
