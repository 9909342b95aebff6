// Fuzz target: text items from outside. TXT3 strings spell out within their
// buffer, the first string written back reads back the same, and TXT2 keeps
// only zero-terminated strings.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "fuzz_support.h"
#include "gdat/text_items.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 200000) return 0;
    GDATItem raw(data, static_cast<uint32_t>(size));
    TXT3 t(&raw);
    if (!t.Decode()) std::abort();
    for (unsigned i = 0; i < t.GetCount(); ++i) {
        const char* e = t.GetExpandedString(i);
        if (!e || strlen(e) > 1023) std::abort();
    }
    if (t.GetString(t.GetCount()) || t.GetExpandedString(t.GetCount())) std::abort();
    if (t.GetCount() > 0) {
        if (!t.Encode()) std::abort();
        TXT3 back(&t);
        if (!back.Decode() || back.GetCount() != 1 || strcmp(back.GetString(0), t.GetString(0)) != 0) std::abort();
    }
    TXT2 two(&raw);
    if (!two.Decode()) std::abort();
    size_t zeros = 0;
    for (size_t i = 0; i < size; ++i) zeros += data[i] == 0;
    if (two.GetCount() != zeros) std::abort();
    return 0;
}
