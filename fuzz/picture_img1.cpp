// Fuzz target: IMG1 pictures from outside. The first byte picks how the
// size words are read (guessed, big-endian, little-endian); a decoded
// picture draws into a true-colour picture of its size.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "core/gimage.h"
#include "fuzz_support.h"
#include "gdat/img1_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static int quiet = fuzz::QuietWarnings();
    (void)quiet;
    if (size < 1 || size > 300000) return 0;
    GDATItem raw(data + 1, static_cast<uint32_t>(size - 1));
    IMG1 item(raw);
    item.SetSizeOrder(data[0] % 3 - 1);
    if (!item.Decode()) return 0;
    if (item.width >= 320 || item.height > 240) std::abort();
    std::unique_ptr<GImage> image(item.ToImage());
    if (item.width * item.height > 0 && (!image || image->width != item.width)) std::abort();
    return 0;
}
