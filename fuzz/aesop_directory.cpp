// Fuzz target: AESOP resource files through the directory dump, which must
// end on every chain of table parts and stay inside the file.
#include <cstddef>
#include <cstdint>

#include "formats/aesop_directory.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const int quiet = fuzz::QuietWarnings();
    (void)quiet;
    if (size > 200000) return 0;
    AesopDirectoryDump(data, static_cast<uint32_t>(size));
    return 0;
}
