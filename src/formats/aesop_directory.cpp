// The AESOP resource directory dump (see aesop_directory.h).
#include "formats/aesop_directory.h"

#include <set>

#include "core/log.h"

namespace {

// Reads four bytes without a bounds check of its own; callers test the range with Fits first.
uint32_t U32At(const uint8_t* b, uint64_t at) {
    return static_cast<uint32_t>(b[at]) | static_cast<uint32_t>(b[at + 1]) << 8 |
           static_cast<uint32_t>(b[at + 2]) << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}

// Comparing with n - at avoids a sum that could wrap, and the first test keeps the subtraction
// from going below 0. With n = 100, at = 98 and count = 4 the answer is false, as only 2 bytes
// remain.
bool Fits(uint64_t at, uint64_t count, uint32_t n) { return at <= n && count <= n - at; }

// The entries of a tag 'u': the names its 512 values point at.
void DumpNames(const uint8_t* bytes, uint32_t n, uint32_t entry, int* outside) {
    // Widened to 64 bits so that an entry near the top of the 32-bit range does not wrap to a
    // small offset.
    const uint64_t values = static_cast<uint64_t>(entry) + 14;
    if (!Fits(values, 512 * 4, n)) {
        ++*outside;
        return;
    }
    for (int i = 0; i < 512; ++i) LogPrint("<%04d> [%08X]\n", i, U32At(bytes, values + 4 * i));
    for (int i = 0; i < 512; ++i) {
        const uint32_t v = U32At(bytes, values + 4 * i);
        if (v == 0) continue;
        // With entry 100 the values fill bytes 114 to 2161, and a value of 2050 gives 2162, the
        // first byte after them.
        const uint64_t at = static_cast<uint64_t>(v) + entry + 12;
        if (!Fits(at, 2, n)) {
            ++*outside;
            continue;
        }
        const uint32_t length = bytes[at] | bytes[at + 1] << 8;
        // At most 127 characters are kept, leaving room for the terminator; the line printed still
        // shows the stored length.
        uint64_t kept = length < 127 ? length : 127;
        // A name cut off by the end of the file is printed as far as it goes. The test of the
        // length field above ensures that at + 2 is not beyond n.
        if (!Fits(at + 2, kept, n)) kept = n - (at + 2);
        char name[128];
        for (uint64_t k = 0; k < kept; ++k) name[k] = static_cast<char>(bytes[at + 2 + k]);
        name[kept] = '\0';
        LogPrint("0x%08X: <%05d> [%02d](%s)\n", static_cast<uint32_t>(at), i, length, name);
    }
}

}  // namespace

bool AesopDirectoryDump(const uint8_t* bytes, uint32_t n) {
    LogPrint("Reading AESOP\n");
    LogPrint("1st table : %d elements\n", 128);
    LogPrint("2nd table : %d elements\n", 512);
    if (!bytes || !Fits(kAesopFirstPart, kAesopPartBytes, n)) {
        LogWarning("AESOP: the file of %u bytes holds no table part.", n);
        return false;
    }
    // Remembers the parts printed, so a chain that links back to itself ends.
    std::set<uint32_t> seen;
    int outside = 0;
    uint32_t part = kAesopFirstPart;
    for (;;) {
        seen.insert(part);
        LogPrint("\nTABLE PART : %08X\n\n", part);
        const uint32_t link = U32At(bytes, part);
        const uint64_t table = static_cast<uint64_t>(part) + 4 + 128;
        for (int i = 0; i < 129; ++i) LogPrint("<%04d> [%08X]\n", i, U32At(bytes, table + 4 * i));
        for (int i = 0; i < 128; ++i) {
            const uint32_t entry = U32At(bytes, table + 4 * i);
            if (!Fits(entry, 4, n)) {
                ++outside;
                continue;
            }
            const uint8_t* tag = bytes + entry;
            LogPrint("0x%08X => TAG: %02X %02X %02X %02X\n", entry, tag[0], tag[1], tag[2], tag[3]);
            if (tag[0] == 'u') DumpNames(bytes, n, entry, &outside);
        }
        // Checking the whole next part here lets the next round read its link and entries without
        // further tests.
        if (link == 0 || !Fits(link, kAesopPartBytes, n) || seen.count(link)) break;
        part = link;
    }
    if (outside > 0) LogWarning("AESOP: %d entries point outside the file and were skipped.", outside);
    return true;
}
