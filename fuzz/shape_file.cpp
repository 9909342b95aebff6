// Fuzz target: shape sets from outside through ShapeFile::Decode. Whatever
// the input, every frame keeps to its header: a valid one holds exactly its
// data bytes (inside the file) and either no pixels or width x height of
// them; an invalid one holds neither.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "formats/shape_file.h"
#include "fuzz_support.h"
#include "gdat/gdat_item.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const int quiet = fuzz::QuietWarnings();
    (void)quiet;
    if (size > 200000) return 0;
    const GDATItem raw(data, static_cast<uint32_t>(size));
    ShapeFile shapes(raw);
    const bool ok = shapes.Decode();
    if (!ok && !shapes.frames.empty()) std::abort();
    if (shapes.frames.size() > shapes.frameCount || shapes.frameCount > ShapeFile::kMaxFrames) std::abort();
    for (const ShapeFrame& f : shapes.frames) {
        if (!f.valid) {
            if (!f.rawData.empty() || !f.pixels.empty()) std::abort();
            continue;
        }
        if (f.rawData.size() != f.dataSize || f.rawData.size() > size || f.width > 320 || f.height > 240) std::abort();
        if (!f.pixels.empty() && f.pixels.size() != size_t(f.width) * f.height) std::abort();
    }
    return 0;
}
