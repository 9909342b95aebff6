// Fuzz target: Bloodwych level, items and creatures files from outside.
// The input is read as each of the three; the tables never pass their
// limits and every item lands on a cell of the tile grid.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "formats/bloodwych_dungeon.h"
#include "fuzz_support.h"

namespace {

const int gQuiet = fuzz::QuietWarnings();

void CheckTables(BloodwychDungeon& d, const uint8_t* data, size_t size) {
    fuzz::LoadBloodwychTables(d, data, size);
    if (d.itemCount < 0 || d.itemCount > BloodwychDungeon::kMaxItems) std::abort();
    if (d.creatureCount < 0 || d.creatureCount > BloodwychDungeon::kMaxCreatures) std::abort();
    for (int i = 0; i < d.itemCount; ++i) {
        const BloodwychItem& it = d.items[i];
        if (it.map < 0 || it.map >= BloodwychDungeon::kLevels || it.x < 0 || it.x > 255 || it.y < 0 || it.y > 255)
            std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    (void)gQuiet;
    return fuzz::ReadFreshDungeon<BloodwychDungeon>(data, size, CheckTables);
}
