// Fuzz target: IMG7 pictures from outside (the first byte picks the size
// order); every pixel of a decoded picture is a 16-colour value.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "fuzz_support.h"
#include "gdat/img3_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static int quiet = fuzz::QuietWarnings();
    (void)quiet;
    if (size < 1 || size > 300000) return 0;
    GDATItem raw(data + 1, static_cast<uint32_t>(size - 1));
    IMG7 item(raw);
    item.sizeOrder = data[0] % 3 - 1;
    if (!item.Decode()) return 0;
    for (uint32_t i = 0; i < item.width * item.height; ++i)
        if (item.pixels[i] > 15) std::abort();
    return 0;
}
