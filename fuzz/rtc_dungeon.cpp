// Fuzz target: Return to Chaos dungeon descriptions from outside. Whatever
// the reader made of the input, the map count stays a count of maps the
// model holds and the stream is let go.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "formats/rtc_dungeon.h"
#include "fuzz_support.h"

namespace {

const int gQuiet = fuzz::QuietWarnings();

void CheckMaps(RtcDungeon& d, const uint8_t*, size_t) {
    if (d.MapCount() < 1 || d.stream != nullptr) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    (void)gQuiet;
    return fuzz::ReadFreshDungeon<RtcDungeon>(data, size, CheckMaps);
}
