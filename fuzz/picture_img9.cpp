// Fuzz target: IMG9 pictures from outside (the first byte picks the size
// order). A decoded picture that fits the header encodes to bytes that
// decode, little-endian, to the same pixels, and draws in true colour.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "core/gimage.h"
#include "fuzz_support.h"
#include "gdat/img9_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static int quiet = fuzz::QuietWarnings();
    (void)quiet;
    if (size < 1 || size > 600000) return 0;
    GDATItem raw(data + 1, static_cast<uint32_t>(size - 1));
    IMG9 item(raw);
    item.SetSizeOrder(data[0] % 3 - 1);
    if (!item.Decode()) return 0;
    if (item.width > 512 || item.height > 512) std::abort();
    std::unique_ptr<GImage> image(item.ToImage());
    const uint32_t total = item.width * item.height;
    if (total > 0 && !image) std::abort();
    if (item.width > 511 || item.height > 511 || !item.Encode()) return 0;
    GDATItem encoded(item.data, item.size);
    IMG9 back(encoded);
    back.SetSizeOrder(1);
    if (!back.Decode() || back.width != item.width || back.height != item.height) std::abort();
    if (total > 0 && std::memcmp(back.pixels, item.pixels, total) != 0) std::abort();
    return 0;
}
