// Fuzz target: PAK archives from outside. Every entry read lies inside the
// file, or is marked damaged with no bytes; an archive written from what
// was read loads back with the same names (upper-cased) and the same bytes
// (none for a damaged entry).
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "core/zfile.h"
#include "formats/pak_archive.h"
#include "fuzz_support.h"
#include "gdat/gdat_item.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const int quiet = fuzz::QuietWarnings();
    (void)quiet;
    if (size > 1000000) return 0;
    ZFile in;
    fuzz::FillInput(in, data, size);
    WestwoodPak pak;
    pak.Load(&in);
    if (pak.EntryCount() > kPakMaxEntries) std::abort();
    for (int i = 0; i < pak.EntryCount(); ++i) {
        if (!pak.EntryDamage(i)) std::abort();
        if (pak.EntryDamage(i)[0] != '\0') {
            if (pak.EntryItem(i)) std::abort();
            continue;
        }
        const uint64_t end = static_cast<uint64_t>(pak.EntryOffset(i)) + pak.EntrySize(i);
        const GDATItem* item = pak.EntryItem(i);
        if (end > size || !item || item->capacity != pak.EntrySize(i) || std::strlen(pak.EntryName(i)) == 0 ||
            std::strlen(pak.EntryName(i)) > static_cast<size_t>(kPakNameMax))
            std::abort();
        if (item->capacity && std::memcmp(item->data, data + pak.EntryOffset(i), item->capacity) != 0) std::abort();
    }
    ZFile out;
    if (!pak.Write(&out)) std::abort();
    WestwoodPak back;
    if (!back.Load(&out) || back.EntryCount() != pak.EntryCount()) std::abort();
    for (int i = 0; i < pak.EntryCount(); ++i) {
        const char* a = pak.EntryName(i);
        const char* b = back.EntryName(i);
        if (std::strlen(a) != std::strlen(b)) std::abort();
        for (size_t k = 0; a[k]; ++k)
            if (std::toupper(static_cast<unsigned char>(a[k])) != static_cast<unsigned char>(b[k])) std::abort();
        const GDATItem* x = pak.EntryItem(i);
        const GDATItem* y = back.EntryItem(i);
        if (!y) std::abort();
        const uint32_t held = x ? x->capacity : 0;
        if (held != y->capacity || (held && std::memcmp(x->data, y->data, held) != 0)) std::abort();
    }
    return 0;
}
