// Fuzz target: Lands of Lore CMZ mazes. A decoded maze holds exactly the
// bytes its header asks for; a file that gives none has no maze.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "formats/maze_file.h"
#include "fuzz_support.h"
#include "gdat/gdat_item.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const int quiet = fuzz::QuietWarnings();
    (void)quiet;
    if (size > 70000) return 0;
    // Headers that ask for a huge block only cost time in zeroing it.
    if (size >= 8 && (data[4] | data[5] << 8 | data[6] << 16 | static_cast<uint32_t>(data[7]) << 24) > (1u << 22))
        return 0;
    CmzMazeFile f(GDATItem(data, static_cast<uint32_t>(size)));
    const bool ok = f.Decode();
    if (ok != (f.Maze() != nullptr) || ok != (f.decoded == 1)) std::abort();
    if (ok && f.MazeBytes() != static_cast<uint32_t>(f.Width()) * f.Height() * f.BytesPerTile()) std::abort();
    return 0;
}
