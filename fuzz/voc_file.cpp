// Fuzz target: Creative Voice files from outside through VocFile::Decode.
// The samples are always bytes of the file after the 32-byte header, a
// decoded file leaves at most its terminator byte after them, and the rate
// follows the time constant.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "formats/voc_file.h"
#include "fuzz_support.h"
#include "gdat/gdat_item.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 200000) return 0;
    const GDATItem raw(data, static_cast<uint32_t>(size));
    VocFile voc(raw);
    const bool ok = voc.Decode();
    if (ok != (voc.decoded == 1)) std::abort();
    if (voc.samples.size() != voc.sampleCount) std::abort();
    if (voc.sampleCount > 0) {
        if (32 + size_t(voc.sampleCount) > size || std::memcmp(voc.samples.data(), data + 32, voc.sampleCount) != 0)
            std::abort();
        if (voc.rateValue != 1000000u / (256u - data[30])) std::abort();
    }
    if (ok && size - 32 - voc.sampleCount > 1) std::abort();
    return 0;
}
