// DM2Dungeon::DumpToFile: the short text dump of a Dungeon Master II
// dungeon (header, database fill, map sizes, weapon usage). False when the
// file cannot be saved.
#include <cmath>
#include <cstring>

#include "core/app_version.h"
#include "core/zfile.h"
#include "dungeon/dm2_dungeon.h"
#include "dungeon/game_registry.h"
#include "dungeon/map_report.h"
#include "dungeon/std_tables.h"

namespace {

constexpr int kBarLength = 16;

// A bar of 'X' for the first filled characters and '.' for the rest; the
// filled part is kept within the bar's 16 characters.
void FillBar(char* bar, int filled) {
    if (filled < 0) filled = 0;
    if (filled > kBarLength) filled = kBarLength;
    for (int i = 0; i < kBarLength; ++i) bar[i] = i < filled ? 'X' : '.';
    bar[kBarLength] = '\0';
}

}  // namespace

bool DM2Dungeon::DumpToFile(const char* path) {
    ZFile* out = new ZFile();
    const DungeonHeader& h = header;

    // 1.
    ZFilePrintf(out, "DUNGEON DUMP FOR DUNGEON MASTER 2\n");
    ZFilePrintf(out, "Produced (date) by program ()\n");
    ZFilePrintf(out, "Using <skullkeep.csv> for data strings\n");
    ZFilePrintf(out, "GENERAL HEADER\n");

    // 2.
    ZFilePrintf(out, "Random Seed: %d\n", h.randomSeed);
    ZFilePrintf(out, "Size of Map Data = %d\n", h.mapDataSize);
    ZFilePrintf(out, "Number of Maps : %d\n", h.mapCount);
    ZFilePrintf(out, "One byte : %d\n", h.filler);
    ZFilePrintf(out, "Size of Text Data : %d\n", h.textDataSize);

    // 3.
    for (int i = 0; i < kThingCategories; ++i) {
        const int n = h.thingCounts[i];
        const double percent = double(n) / 1022.0 * 100.0;
        char bar[kBarLength + 1];
        FillBar(bar, int(std::floor(double(n) / 1022.0 * 16.0)));
        ZFilePrintf(out, "[Database %03d] (%24s) Number of Objects = %04d/1022 (%03.02f%%) [%s]\n", i,
                    ThingCategoryName(i), n, percent, bar);
    }

    // 4.
    ZFilePrintf(out, "\n");
    ZFilePrintf(out, "MAPS HEADERS\n");
    for (int m = 0; m < h.mapCount; ++m) {
        const unsigned size = dm2MapHeaders[m].SizeWord();
        ZFilePrintf(out, "[Map %03d] () Dimensions (x=%d, y=%d)\n", m, int((size >> 6) & 0x1F),
                    int((size >> 11) & 0x1F));
    }

    // 5.
    MapReport* report = new MapReport(this);
    report->Compute();
    ZFilePrintf(out, "STATISTICS USAGE OF WEAPONS\n");
    for (int k = 0; k < 256; ++k)
        ZFilePrintf(out, "[Weapon %03d] Count = %03d (%24s) (Class ?]\n", k, report->subtypeTotals[5][k],
                    StdItemName(k, 5, kind));

    // 6.
    delete report;
    out->Finish();
    const bool saved = out->Save(path);
    delete out;
    return saved;
}
