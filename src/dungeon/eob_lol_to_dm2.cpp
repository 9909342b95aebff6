// Eye of the Beholder and Lands of Lore to Dungeon Master II: copy the
// importer's model across, build the DM2 map headers and apply the fixed
// adjustments of each game (see eob_lol_to_dm2.h).
#include "dungeon/eob_lol_to_dm2.h"

#include "core/log.h"
#include "core/zmem.h"
#include "dungeon/dm1_to_dm2.h"

using namespace dm2_conversion;

namespace {

// Steps shared by both: header counts, header, map headers, object list,
// text, databases, and the lists with the door ornaments moved up.
void ConvertCommon(Dungeon* target, Dungeon* source) {
    source->UpdateHeaderCounts();
    CopyCommon(target, source, false);
    CopyLists(target, source);
    for (int m = 0; m < kMaxMaps; ++m) {
        int n = target->mapHeaders[m].DoorOrnamentCount();
        for (int i = 0; i < n; ++i)
            target->maps[m].doorOrnaments[i] =
                static_cast<uint8_t>(target->maps[m].doorOrnaments[i] + kDoorOrnamentShift);
    }
}

}  // namespace

bool DM2Dungeon::ConvertFromEOB(Dungeon* source) {
    if (!ZIsValidPointer(source) || source == this) return false;
    ConvertCommon(this, source);
    // Pits and extern squares have no counterpart: they become floor. The
    // things are not placed on tiles (every first thing stays ThingEnd).
    for (int m = 0; m < kMaxMaps; ++m)
        for (int x = 0; x < 32; ++x)
            for (int y = 0; y < 32; ++y) {
                uint8_t t = source->maps[m].tiles[x][y];
                int square = TileSquareType(t);
                if (square == kSquarePit || square == kSquareExtern)
                    t = static_cast<uint8_t>((t & 0x1F) | (kSquareFloor << 5));
                maps[m].tiles[x][y] = t;
            }
    return false;
}

bool DM2Dungeon::ConvertFromLoL(Dungeon* source) {
    if (!ZIsValidPointer(source) || source == this) return false;
    ConvertCommon(this, source);
    for (int m = 0; m < kMaxMaps; ++m)
        for (int x = 0; x < 32; ++x)
            for (int y = 0; y < 32; ++y) maps[m].tiles[x][y] = source->maps[m].tiles[x][y];
    for (int m = 0; m < 128; ++m)
        for (int x = 0; x < 32; ++x)
            for (int y = 0; y < 32; ++y) {
                ThingId first = source->maps[m].firstThings[x][y];
                maps[m].firstThings[x][y] = first;
                if (!IsNullThing(first)) maps[m].tiles[x][y] |= 0x10;
            }

    int creatures = 0;
    const int mapCount = header.mapCount;
    for (int m = 0; m < mapCount; ++m) {
        if (m != 0) ClearCreatureTypes(this, m);
        for (int x = 0; x < 32; ++x)
            for (int y = 0; y < 32; ++y) {
                ThingId chain[kMaxChainLength];
                int n = CollectChain(this, maps[m].firstThings[x][y], chain, kMaxChainLength);
                for (int k = 0; k < n; ++k) {
                    ThingId id = chain[k];
                    uint8_t* r = GetRecord(ThingCategory(id), ThingIndex(id));
                    if (!r) continue;
                    switch (ThingCategory(id)) {
                        case 3: {
                            if (databases[3].recordSize < 6) break;
                            uint16_t w2 = ReadLE16(r + 2);
                            if ((w2 & 0x7F) != 127) break;
                            // The portrait ornaments go into this map's own list,
                            // where the graphics number is looked up.
                            int position = EnsurePortraitOrnaments(this, m);
                            int value = (w2 >> 7) % 16;
                            WriteLE16(r + 2, static_cast<uint16_t>(126 | (value << 7)));
                            uint16_t w4 = ReadLE16(r + 4);
                            WriteLE16(r + 4,
                                      static_cast<uint16_t>((w4 & 0x0FFBu) | 0x0004u | ((position & 0x0F) << 12)));
                            break;
                        }
                        case 0:
                            if (databases[0].recordSize >= 4)
                                WriteLE16(r + 2, static_cast<uint16_t>(ReadLE16(r + 2) | 0x0040));
                            break;
                        case 4:
                            AddCreatureType(m, kLoLCreatureType);
                            ++creatures;
                            break;
                        default:
                            break;
                    }
                }
            }
    }
    LogPrint("Converted Creature = %d\n", creatures);
    return false;
}
