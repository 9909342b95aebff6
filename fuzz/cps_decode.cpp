// Fuzz target: CPS files from outside through GameDataFile::DecodeCps. A
// failed unpack leaves the file as it was; an unpacked one has the sizes of
// its header, agrees with the bounds-testing decoder wherever that one
// succeeds, and packs and unpacks back to the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "formats/game_data_file.h"
#include "formats/lcw_codec.h"
#include "fuzz_support.h"
#include "gdat/gdat_item.h"

namespace {

uint32_t Le(const uint8_t* p, int n) {
    uint32_t v = 0;
    for (int i = n - 1; i >= 0; --i) v = v << 8 | p[i];
    return v;
}

bool Holds(const GameDataFile& f, const uint8_t* bytes, size_t n) {
    return f.capacity == n && (n == 0 || std::memcmp(f.data, bytes, n) == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const int quiet = fuzz::QuietWarnings();
    (void)quiet;
    if (size > 70000) return 0;
    // Headers that ask for a huge picture only cost time in zeroing it.
    if (size >= 8 && Le(data + 4, 4) > (1u << 22)) return 0;
    const GDATItem raw(data, static_cast<uint32_t>(size));
    GameDataFile f(raw);
    const bool ok = f.DecodeCps();
    if (!ok || !f.isCps) {
        if (!Holds(f, data, size) || f.isCps || f.palette || f.size != size) std::abort();
        return 0;
    }
    const uint32_t method = Le(data + 2, 2);
    const uint32_t unpacked = Le(data + 4, 4);
    const uint32_t paletteBytes = f.paletteSize;
    if (f.capacity != unpacked || f.fullSize != unpacked || f.size != size || paletteBytes > size - 10 ||
        (paletteBytes > 0 && std::memcmp(f.palette, data + 10, paletteBytes) != 0))
        std::abort();
    if (method != 0) {
        std::vector<uint8_t> strict(unpacked, 0);
        const uint8_t* body = data + 10 + paletteBytes;
        if (LcwDecode(strict.data(), body, static_cast<uint32_t>(size - 10 - paletteBytes), unpacked) &&
            !Holds(f, strict.data(), strict.size()))
            std::abort();
    }
    if (f.capacity <= kLcwPackLiteralMax) {
        GameDataFile packed(f);
        if (!packed.PackCps() || !packed.DecodeCps() || !packed.isCps || !Holds(packed, f.data, f.capacity))
            std::abort();
    }
    return 0;
}
