// MapReport: per-map counts of a dungeon's squares by type, its wall ratio,
// its things by category and by category and sub-type, with the sub-type
// counts of all maps added into totals; written as "output/pcdm_master.rep".
//
// DistanceMap: the fewest orthogonal steps from a start square to every
// square of each map (64 maps of at most 32 x 32), over squares that are
// neither walls nor extern squares.
//
// Both objects are large fixed tables: create them with new.
#pragma once

#include <cstdint>

#include "dungeon/dungeon.h"

constexpr int kMapReportMaps = 256;
constexpr int kMapReportWeapons = 46;

// Name of weapon sub-type 0..45 as the report file prints it; "" otherwise.
const char* MapReport_WeaponName(int subtype);

// What the report counts: the things of the chains of the tiles within a
// map's size that are marked as holding things, each by category and, when
// its record is there, by category and sub-type (sub-types 0-255).
inline bool MapReport_CountsTile(const Dungeon* dungeon, int map, int x, int y) {
    const MapHeader& h = dungeon->mapHeaders[map];
    return x < h.Width() && y < h.Height() && TileHasThings(dungeon->maps[map].tiles[x][y]);
}
// Adds one thing to the counts; categoryCounts may be null.
void MapReport_CountThing(Dungeon* dungeon, ThingId id, int* categoryCounts, int (*subtypeCounts)[256]);
// Adds the things of one map to the counts; categoryCounts may be null.
void MapReport_CountThings(Dungeon* dungeon, int map, int* categoryCounts, int (*subtypeCounts)[256]);

struct MapReportEntry {
    int tileCount;               // width x height
    int squareCounts[8];         // squares of each type 0..7
    float wallRatio;             // type-0 squares / tile count
    int categoryCounts[16];      // things of each category
    int subtypeCounts[16][256];  // things of each category and sub-type
};

class MapReport {
public:
    explicit MapReport(Dungeon* dungeon);
    virtual ~MapReport();
    MapReport(const MapReport&) = delete;
    MapReport& operator=(const MapReport&) = delete;

    // Counts every map below the map count; false when the dungeon is not a
    // valid pointer. Computing again clears the square-type counts and the
    // totals only, so the thing counts add to the earlier ones.
    bool Compute();
    // Writes "output/pcdm_master.rep" and logs "RQT>Report done."; false
    // (and nothing written) without a valid dungeon, false without the log
    // line when the file cannot be saved.
    bool Write();

    Dungeon* dungeon;
    MapReportEntry maps[kMapReportMaps];
    int categoryTotals[16];      // cleared by Compute, not filled
    int subtypeTotals[16][256];  // sum of the sub-type counts of all maps
};

constexpr int kDistanceMaps = 64;

class DistanceMap {
public:
    DistanceMap();
    explicit DistanceMap(Dungeon* dungeon);
    virtual ~DistanceMap();
    DistanceMap(const DistanceMap&) = delete;
    DistanceMap& operator=(const DistanceMap&) = delete;

    // Fills the distances of every map below the map count (and below 64)
    // from its start square: map 0 starts at the header's start X and Y,
    // every other map at (0, 0). Squares that cannot be reached keep -1, the
    // start square gets 0 whatever its type. False when the dungeon is not a
    // valid pointer.
    bool Compute();

    Dungeon* dungeon;
    int16_t largestDistance[kDistanceMaps];    // 0 when none above 0
    int16_t distances[kDistanceMaps][32][32];  // [map][x][y]

private:
    void FloodMap(int map, int startX, int startY);
};
