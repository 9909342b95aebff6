// Fuzz target: IMG3 pictures from outside. The first byte picks the size
// order; odd second bytes decode the rest over a 4 x 1 underlay. A decoded
// picture that has a 16-colour form encodes to bytes that decode to the
// same pixels.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "fuzz_support.h"
#include "gdat/img3_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static int quiet = fuzz::QuietWarnings();
    (void)quiet;
    if (size < 2 || size > 300000) return 0;
    IMG3 under;
    under.AllocatePixels(4, 1);
    GDATItem raw(data + 2, static_cast<uint32_t>(size - 2));
    IMG3 item(raw);
    item.SetSizeOrder(data[0] % 3 - 1);
    if (data[1] & 1) item.SetUnderlay(&under);
    if (!item.Decode()) return 0;
    if (item.width > 1023 || item.height > 511) std::abort();
    const uint32_t total = item.width * item.height;
    if (item.pixelForm == IMG3::PixelsSlots && !item.hasColorMap)
        for (uint32_t i = 0; i < total; ++i)
            if (item.pixels[i] > 15) std::abort();
    item.SetUnderlay(nullptr);
    if (item.width > 320 || item.height > 240 || !item.Encode()) return 0;
    GDATItem encoded(item.data, item.size);
    IMG3 back(encoded);
    back.SetSizeOrder(1);
    if (!back.Decode() || back.width != item.width || back.height != item.height) std::abort();
    if (total > 0 && std::memcmp(back.pixels, item.pixels, total) != 0) std::abort();
    return 0;
}
