// MapReport and DistanceMap: counting the squares and things of every map,
// the report file, and walking distances by breadth-first search.
#include "dungeon/map_report.h"

#include <cstring>

#include "core/log.h"
#include "core/zfile.h"
#include "core/zmem.h"
#include "dungeon/dm_names.h"
#include "dungeon/dungeon.h"

namespace {

// Gathers per-map statistics of squares and things, prints them as a text report and, separately,
// measures walking distances. MapReport::Compute fills the arrays that Write only prints, so it
// has to run first; otherwise the report shows the constructor's zeros. Things are counted by
// walking the chain of each counted square, with CountContext carrying the target arrays through
// the callback. DistanceMap shares none of this and floods each map on its own. Both classes keep
// a plain pointer to the dungeon and do not delete it.
struct CountContext {
    Dungeon* dungeon;
    int* categoryCounts;
    int (*subtypeCounts)[256];
};

bool CountThing(ThingId id, void* ctx) {
    CountContext* c = static_cast<CountContext*>(ctx);
    MapReport_CountThing(c->dungeon, id, c->categoryCounts, c->subtypeCounts);
    return true;
}

// Every type except wall and extern can be entered, so a pit, for example, costs one step just
// like floor.
bool Walkable(Dungeon* dungeon, int map, int x, int y) {
    int type = TileSquareType(dungeon->GetTile(x, y, map));
    return type != kSquareWall && type != kSquareExtern;
}

}  // namespace

void MapReport_CountThing(Dungeon* dungeon, ThingId id, int* categoryCounts, int (*subtypeCounts)[256]) {
    const int category = ThingCategory(id);
    // categoryCounts may be null to skip this count; subtypeCounts has no such test and must be
    // given.
    if (categoryCounts) categoryCounts[category] += 1;
    // A thing without a record counts in its category but in no sub-type, so a category's
    // sub-types can add up to less than its count.
    if (dungeon->GetRecord(category, ThingIndex(id))) {
        const int subtype = dungeon->GetThingSubtype(id);
        if (subtype >= 0 && subtype <= 255) subtypeCounts[category][subtype] += 1;
    }
}

// Counts are added to what the arrays already hold, which lets one pair of arrays gather several
// maps.
void MapReport_CountThings(Dungeon* dungeon, int map, int* categoryCounts, int (*subtypeCounts)[256]) {
    CountContext ctx{dungeon, categoryCounts, subtypeCounts};
    const int w = dungeon->mapHeaders[map].Width();
    const int h = dungeon->mapHeaders[map].Height();
    for (int x = 0; x < w; ++x)
        for (int y = 0; y < h; ++y) {
            // The filter applies to the square, so a tile it rejects leaves out its whole chain.
            if (!MapReport_CountsTile(dungeon, map, x, y)) continue;
            const ThingId first = dungeon->maps[map].firstThings[x][y];
            if (!IsNullThing(first)) dungeon->WalkChain(first, CountThing, &ctx);
        }
}

const char* MapReport_WeaponName(int subtype) {
    if (subtype < 0 || subtype >= kMapReportWeapons) return "";
    return kDMWeaponNames[subtype];
}

// ---------------------------------------------------------------- MapReport

MapReport::MapReport(Dungeon* d) : dungeon(d) {
    std::memset(maps, 0, sizeof maps);
    std::memset(categoryTotals, 0, sizeof categoryTotals);
    std::memset(subtypeTotals, 0, sizeof subtypeTotals);
}

MapReport::~MapReport() = default;

bool MapReport::Compute() {
    if (!ZIsValidPointer(dungeon)) return false;
    const int mapCount = dungeon->header.mapCount;

    // 1. Squares by type and the wall ratio.
    for (int i = 0; i < mapCount; ++i) {
        MapReportEntry& e = maps[i];
        const MapHeader& h = dungeon->mapHeaders[i];
        const int w = h.Width();
        const int ht = h.Height();
        e.tileCount = w * ht;
        // Cleared here because the loop below only adds.
        std::memset(e.squareCounts, 0, sizeof e.squareCounts);
        for (int x = 0; x < w; ++x)
            for (int y = 0; y < ht; ++y) e.squareCounts[TileSquareType(dungeon->maps[i].tiles[x][y])] += 1;
        // Entry 0 is the wall type. 64 walls on a map of 256 squares give 0.25.
        e.wallRatio = static_cast<float>(e.squareCounts[0]) / static_cast<float>(e.tileCount);
    }

    // 2. Things by category and sub-type.
    for (int i = 0; i < mapCount; ++i) MapReport_CountThings(dungeon, i, maps[i].categoryCounts, maps[i].subtypeCounts);

    // 3. Totals over all maps.
    std::memset(categoryTotals, 0, sizeof categoryTotals);
    std::memset(subtypeTotals, 0, sizeof subtypeTotals);
    // Runs over all entries, not just the dungeon's maps; those that were never counted are still
    // zero from the constructor and add nothing.
    for (int i = 0; i < kMapReportMaps; ++i)
        for (int c = 0; c < 16; ++c)
            for (int s = 0; s < 256; ++s) subtypeTotals[c][s] += maps[i].subtypeCounts[c][s];
    return true;
}

bool MapReport::Write() {
    if (!ZIsValidPointer(dungeon)) return false;
    const int mapCount = dungeon->header.mapCount;
    ZFile* out = new ZFile();
    ZFilePrintf(out, "MAP REPORT\n");
    for (int i = 0; i < mapCount; ++i) {
        const MapReportEntry& e = maps[i];
        // The share of a full 32 by 32 map, rounded down: 20 by 16 is 320 squares, and 32000 /
        // 1024 gives 31.
        const int tilePercent = e.tileCount * 100 / 1024;
        const float wallPercent = e.wallRatio * 100.0f;
        const int* n = e.squareCounts;
        ZFilePrintf(out, "MAP %03d: TILES = %04d (%03d%%) RW = %03d%%  %03d.%03d.%03d.%03d.%03d.%03d.%03d.%03d\n", i,
                    e.tileCount, tilePercent, static_cast<int>(wallPercent), n[0], n[1], n[2], n[3], n[4], n[5], n[6],
                    n[7]);
    }
    for (int i = 0; i < mapCount; ++i) {
        ZFilePrintf(out, "MAP %03d: ", i);
        for (int c = 0; c < 16; ++c) ZFilePrintf(out, "|%04d|", maps[i].categoryCounts[c]);
        ZFilePrintf(out, "\n");
    }
    for (int i = 0; i < mapCount; ++i) {
        ZFilePrintf(out, "MAP %03d : WEAPONS:\n", i);
        // Row 5 of the sub-type counts is the weapon category. Each line shows the sub-type in
        // decimal and in hex.
        for (int j = 0; j < kMapReportWeapons; ++j)
            ZFilePrintf(out, "%03d(%02X): %04d %s\n", j, j, maps[i].subtypeCounts[5][j], kDMWeaponNames[j]);
    }
    out->Finish();
    // The result is kept in a local so that the stream can be deleted on both the success and the
    // failure path.
    const bool saved = out->Save("output/pcdm_master.rep");
    delete out;
    if (!saved) return false;
    LogColor(0, 13, 0, "RQT>Report done.\n");
    return true;
}

// -------------------------------------------------------------- DistanceMap

DistanceMap::DistanceMap() : DistanceMap(nullptr) {}

DistanceMap::DistanceMap(Dungeon* d) : dungeon(d) {
    std::memset(largestDistance, 0, sizeof largestDistance);
    // -1 means not reached. Setting it here gives the same answer before Compute has run.
    for (int m = 0; m < kDistanceMaps; ++m)
        for (int x = 0; x < 32; ++x)
            for (int y = 0; y < 32; ++y) distances[m][x][y] = -1;
}

DistanceMap::~DistanceMap() = default;

bool DistanceMap::Compute() {
    if (!ZIsValidPointer(dungeon)) return false;

    // 1. Start squares, per map.
    int startX[kDistanceMaps] = {};
    int startY[kDistanceMaps] = {};
    // Only map 0 takes the header's start square; the other maps keep 0, 0 from the initializers.
    startX[0] = dungeon->header.StartX();
    startY[0] = dungeon->header.StartY();

    // 2.
    for (int m = 0; m < kDistanceMaps; ++m)
        for (int x = 0; x < 32; ++x)
            for (int y = 0; y < 32; ++y) distances[m][x][y] = -1;

    // 3.
    const int mapCount = dungeon->header.mapCount < kDistanceMaps ? dungeon->header.mapCount : kDistanceMaps;
    for (int m = 0; m < mapCount; ++m) FloodMap(m, startX[m], startY[m]);

    // 4.
    for (int m = 0; m < kDistanceMaps; ++m) {
        // Starting at 0 keeps the -1 marks out of the result: a map that was not flooded gets 0,
        // the same as one where only the start was reached.
        int16_t largest = 0;
        for (int x = 0; x < 32; ++x)
            for (int y = 0; y < 32; ++y)
                if (distances[m][x][y] > largest) largest = distances[m][x][y];
        largestDistance[m] = largest;
    }
    return true;
}

// Breadth-first from the start square: every square is reached first by a
// shortest path, so each gets its distance once and the search visits at
// most the 1024 squares of the map.
void DistanceMap::FloodMap(int map, int startX, int startY) {
    // The four neighbours in the order y - 1, x + 1, y + 1, x - 1; there are no diagonal steps.
    static const int kDx[4] = {0, 1, 0, -1};
    static const int kDy[4] = {-1, 0, 1, 0};
    int16_t(*grid)[32] = distances[map];
    // One slot per square is enough, because a square is marked when it is queued and so enters
    // only once.
    uint16_t queue[32 * 32];
    int head = 0;
    int tail = 0;
    // The start is set without asking Walkable, so it has distance 0 even when its square is a
    // wall.
    grid[startX][startY] = 0;
    // A square is packed as x * 32 + y: 3, 5 becomes 101, and 101 / 32 and 101 % 32 give back 3
    // and 5.
    queue[tail++] = static_cast<uint16_t>(startX * 32 + startY);
    while (head < tail) {
        const int x = queue[head] / 32;
        const int y = queue[head] % 32;
        ++head;
        // The longest possible path has 1023 steps, which fits an int16_t.
        const int16_t next = static_cast<int16_t>(grid[x][y] + 1);
        for (int k = 0; k < 4; ++k) {
            const int nx = x + kDx[k];
            const int ny = y + kDy[k];
            // Must come before the grid is read, since a neighbour of an edge square can have
            // index -1 or 32.
            if (nx < 0 || nx > 31 || ny < 0 || ny > 31) continue;
            if (grid[nx][ny] != -1) continue;
            if (!Walkable(dungeon, map, nx, ny)) continue;
            // Marked now and not when taken from the queue; otherwise two neighbours could queue
            // the same square and overrun the array.
            grid[nx][ny] = next;
            queue[tail++] = static_cast<uint16_t>(nx * 32 + ny);
        }
    }
}
