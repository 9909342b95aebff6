// Fuzz target: LCW bodies from outside. The first two bytes give the output
// length. Both decoders stay inside their blocks; where the bounds-testing
// one succeeds the whole-block one writes the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "formats/lcw_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2 || size > 70000) return 0;
    const uint32_t outLength = data[0] | static_cast<uint32_t>(data[1]) << 8;
    const uint8_t* body = data + 2;
    const uint32_t bodyLength = static_cast<uint32_t>(size - 2);

    std::vector<uint8_t> strict(outLength, 0xA5);
    uint32_t strictWritten = 0;
    const LcwEnd strictEnd =
        LcwDecodeBody(strict.data(), outLength, body, bodyLength, LcwSources::Written, &strictWritten);
    if (strictWritten > outLength) std::abort();
    if (LcwDecode(strict.data(), body, bodyLength, outLength) != (strictEnd == LcwEnd::Complete)) std::abort();

    std::vector<uint8_t> whole(outLength, 0);
    uint32_t wholeWritten = 0;
    const LcwEnd wholeEnd =
        LcwDecodeBody(whole.data(), outLength, body, bodyLength, LcwSources::WholeBlock, &wholeWritten);
    if (wholeWritten > outLength) std::abort();
    if (strictEnd == LcwEnd::Complete &&
        (wholeEnd != LcwEnd::Complete || wholeWritten != strictWritten ||
         (strictWritten > 0 && std::memcmp(whole.data(), strict.data(), strictWritten) != 0)))
        std::abort();
    return 0;
}
