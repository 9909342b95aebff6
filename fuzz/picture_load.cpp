// Fuzz target: pictures from outside files. Loads the bytes by detection,
// as BMP and as PNG; a picture that loads is saved as BMP and must read
// back with the same size and pixels.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "core/gimage.h"
#include "core/zfile.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 4000000) return 0;
    // Large pictures only cost time here: their refusal by size and by the
    // memory ceiling is covered by the unit tests.
    if (size >= 26) {
        const int64_t w =
            static_cast<int32_t>(data[18] | data[19] << 8 | data[20] << 16 | static_cast<uint32_t>(data[21]) << 24);
        const int64_t h =
            static_cast<int32_t>(data[22] | data[23] << 8 | data[24] << 16 | static_cast<uint32_t>(data[25]) << 24);
        if (w > 0 && h > 0 && w * h > 262144) return 0;
    }
    for (int format : {GImage::FormatDetect, GImage::FormatBMP, GImage::FormatPNG}) {
        ZFile in;
        fuzz::FillInput(in, data, size);
        GImage img;
        if (!img.Load(&in, format)) {
            if (img.IsValid()) std::abort();  // a failed load must leave no picture
            continue;
        }
        ZFile out;
        if (!img.Save(&out, GImage::FormatBMP)) std::abort();
        GImage back;
        if (!back.Load(&out, GImage::FormatBMP)) std::abort();
        if (back.width != img.width || back.height != img.height ||
            std::memcmp(back.pixels, img.pixels, static_cast<size_t>(img.width) * img.height * 3) != 0)
            std::abort();
    }
    return 0;
}
