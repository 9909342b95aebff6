// Dungeon Master to Dungeon Master II: DM2Dungeon::ConvertFromDM1 copies a
// loaded Dungeon Master dungeon into a fresh DM2Dungeon, builds the DM2 map
// headers and rewrites what differs between the games: door flags, creature
// type lists, and floor and wall actuators (types and item numbers through
// the standard tables, with DM2 text things added where DM2 needs them).
// Also the steps the other conversions to DM2 share (dm1_to_dm2.h).
#include "dungeon/dm1_to_dm2.h"

#include <cstring>

#include "core/csv_table.h"
#include "core/log.h"
#include "core/zfile.h"
#include "core/zmem.h"
#include "dungeon/dm2_dungeon.h"
#include "dungeon/std_tables.h"

namespace dm2_conversion {

// The header starts out all zero and only the listed bytes are filled in, so a source byte not
// handled here is lost, among them bytes 0 to 5 and 14.
MapHeader ConvertedMapHeader(const MapHeader& s, bool keepExperience) {
    MapHeader h;
    std::memset(h.bytes, 0, sizeof h.bytes);
    WriteLE16(h.bytes + 2, 0x0180);
    h.bytes[6] = s.bytes[6];
    h.bytes[7] = s.bytes[7];
    // Bits 6 to 10 hold the width, bits 11 to 15 the height, and the low four bits are kept with
    // them; bits 4 and 5 are dropped. For example 0x2135 becomes 0x2105.
    h.SetSizeWord(static_cast<uint16_t>((s.SizeWord() & 0xFFC0u) | (s.SizeWord() & 0x000Fu)));
    // The high nibbles of bytes 10 and 11 must go, because here the whole byte is the ornament
    // count: 0x35 left as it is would read as 53 ornaments instead of 5.
    h.bytes[10] = static_cast<uint8_t>(s.bytes[10] & 0x0F);
    h.bytes[11] = static_cast<uint8_t>(s.bytes[11] & 0x0F);
    h.bytes[12] = s.bytes[12];
    h.bytes[13] = keepExperience ? static_cast<uint8_t>(s.bytes[13] & 0xF0) : 0;
    h.bytes[14] = 0x30;
    h.bytes[15] = s.bytes[15];
    return h;
}

// A failed allocation does not stop the copy: ok remembers it and the remaining blocks are still
// taken over. The target must not be the source, since the Alloc calls release the old array
// before the new one is filled.
bool CopyCommon(Dungeon* target, Dungeon* source, bool keepExperience) {
    bool ok = true;
    target->header = source->header;
    // Two header sets are kept per map. mapHeaders holds the source's form and dm2MapHeaders the
    // converted one; DM2Dungeon::Write later copies the map size, ornament counts and byte 12 from
    // the first into the second, so a change to those fields has to reach mapHeaders.
    for (int m = 0; m < kMaxMaps; ++m) {
        target->mapHeaders[m] = source->mapHeaders[m];
        target->dm2MapHeaders[m] = ConvertedMapHeader(source->mapHeaders[m], keepExperience);
    }

    // Object list: the source's words (the DM2 writer rebuilds it from the
    // tiles in any case).
    if (source->objectList && source->objectListLength > 0) {
        if (target->AllocObjectList(source->objectListLength))
            std::memcpy(target->objectList, source->objectList, source->objectListLength * sizeof(uint16_t));
        else
            ok = false;
    } else {
        target->AllocObjectList(0);
    }

    // Text: as many words as the header says; words the source lacks read 0.
    target->textSize = source->header.textDataSize;
    if (target->AllocTextData(unsigned(target->textSize))) {
        unsigned have = source->textData ? source->textDataLength : 0;
        // The copy is limited by the shorter of the two lengths, so a header that promises more
        // text than the source holds does not read past the source's array. With a header size of
        // 100 and 80 source words, 80 are copied.
        unsigned n = have < unsigned(target->textSize) ? have : unsigned(target->textSize);
        if (n > 0) std::memcpy(target->textData, source->textData, n * sizeof(uint16_t));
    } else {
        target->textSize = 0;
        ok = false;
    }

    for (int c = 0; c < kThingCategories; ++c) {
        const ThingDatabase& s = source->databases[c];
        ThingDatabase& t = target->databases[c];
        // Without source records the target keeps whatever block it has, but used = 0 makes the
        // next AllocRecord start at index 0.
        if (!s.records || s.capacity == 0) {
            t.used = 0;
            continue;
        }
        // A block of the same shape is reused. Otherwise AllocDatabaseFilled replaces it, refusing
        // record sizes outside 2 to 64 bytes; t refers to the slot in target->databases and so
        // sees the new block.
        if (!t.records || t.recordSize != s.recordSize || t.capacity != s.capacity) {
            if (!target->AllocDatabaseFilled(c, s.recordSize, s.capacity)) {
                LogError("Database %d of %u records of %d bytes can't be converted\n", c, s.capacity, s.recordSize);
                ok = false;
                continue;
            }
        }
        // The whole capacity is copied, not just the used part, so a link to a record beyond used
        // still finds the same bytes.
        std::memcpy(t.records, s.records, size_t(s.capacity) * size_t(s.recordSize));
        // AllocRecord hands out index used next, so the count is held to the capacity that was
        // really allocated.
        t.used = s.used < t.capacity ? s.used : t.capacity;
    }
    return ok;
}

// Only the list contents are copied. Their lengths are in the map headers, so CopyCommon has to
// run as well for the two to agree.
void CopyLists(Dungeon* target, const Dungeon* source) {
    for (int m = 0; m < kMaxMaps; ++m) {
        DungeonMap& t = target->maps[m];
        const DungeonMap& s = source->maps[m];
        std::memcpy(t.creatureTypes, s.creatureTypes, sizeof t.creatureTypes);
        std::memcpy(t.wallOrnaments, s.wallOrnaments, sizeof t.wallOrnaments);
        std::memcpy(t.floorOrnaments, s.floorOrnaments, sizeof t.floorOrnaments);
        std::memcpy(t.doorOrnaments, s.doorOrnaments, sizeof t.doorOrnaments);
    }
}

// FindWallOrnament gives 0 for an ornament that is not in the list. That makes repeated calls
// harmless: the wall conversion calls this for each portrait, and ConvertFromDM1 once more at the
// end of the map.
int EnsurePortraitOrnaments(Dungeon* d, int map) {
    if (d->FindWallOrnament(map, kPortraitOrnament) == 0) d->AddWallOrnament(map, kPortraitOrnament);
    if (d->FindWallOrnament(map, kPortraitSignOrnament) == 0) d->AddWallOrnament(map, kPortraitSignOrnament);
    return d->FindWallOrnament(map, kPortraitOrnament);
}

// Only the count in the high nibble is reset, 0x53 becoming 0x03; the list's bytes stay and are
// hidden by the zero count. Both headers are changed because DM2Dungeon::Write takes byte 12 from
// mapHeaders.
void ClearCreatureTypes(Dungeon* d, int map) {
    if (map < 0 || map >= kMaxMaps) return;
    d->mapHeaders[map].bytes[12] &= 0x0F;
    d->dm2MapHeaders[map].bytes[12] &= 0x0F;
}

namespace {
struct Collect {
    ThingId* out;
    int capacity;
    int count;
};
// Returning false ends the walk, so out is never written past capacity.
bool CollectVisit(ThingId id, void* ctx) {
    Collect& c = *static_cast<Collect*>(ctx);
    if (c.count >= c.capacity) return false;
    c.out[c.count++] = id;
    return true;
}
}  // namespace

int CollectChain(Dungeon* d, ThingId first, ThingId* out, int capacity) {
    Collect c{out, capacity, 0};
    d->WalkChain(first, CollectVisit, &c);
    // The count is taken from Collect, not from WalkChain's result, which also counts the thing
    // that was refused: a chain of 3 with capacity 2 gives 3 there and 2 here.
    return c.count;
}

}  // namespace dm2_conversion

using namespace dm2_conversion;

namespace {

constexpr const char* kActivationListPath = "qdl\\DM_ActivationList.csv";

uint16_t Word(uint8_t* record, int offset) { return ReadLE16(record + offset); }
void SetWord(uint8_t* record, int offset, uint16_t v) { WriteLE16(record + offset, v); }

// Item number base of a category word of the activation list.
int ItemBase(const char* category) {
    // The actuator's item number has nine bits, and these bases divide 0 to 511 among the
    // categories. Misc index 5 becomes 256 + 5 = 261; Scroll has room for four indices, 508 to
    // 511.
    static const struct {
        const char* word;
        int base;
    } kBases[] = {{"Weapon", 0},      {"Clothing", 128},  {"Misc", 256},  {"Potion", 384},
                  {"Creatures", 432}, {"Container", 480}, {"Scroll", 508}};
    for (const auto& b : kBases)
        if (std::strcmp(category, b.word) == 0) return b.base;
    // An unknown or empty word gives the same base as Weapon, so the index is then used as the
    // item number itself.
    return 0;
}

// A DM2 text thing with the given word at 2; ThingEnd when the text
// database is full or has no records.
ThingId NewText(Dungeon* d, uint16_t word2) {
    // AllocRecord looks only at the counts, not at the record pointer, so a database without
    // records is turned away first. Four bytes are needed for the word at 2.
    if (!d->databases[2].records || d->databases[2].recordSize < 4) return kThingEnd;
    ThingId id = d->AllocRecord(2);
    if (IsNullThing(id)) return kThingEnd;
    uint8_t* r = d->GetRecord(2, ThingIndex(id));
    if (!r) return kThingEnd;
    // Only the word at 2 is set here, not the link word at 0. The caller has to put the returned
    // id into a TileStack to make it part of a tile's chain.
    SetWord(r, 2, word2);
    return id;
}

// Bit 0 is the caller's flag, bit 1 is set in each case, bits 3 to 10 hold the value and bits 11
// to 15 the kind. TextWord(1, 38, 4) gives 0x2000 + 0x130 + 3 = 0x2133.
uint16_t TextWord(int bit0, int value, int kindBits) {
    return static_cast<uint16_t>((bit0 & 1) | (1 << 1) | ((value & 0xFF) << 3) | ((kindBits & 0x1F) << 11));
}

// The tile planes are 32 by 32 whatever the map's own size, so this guards the array accesses and
// does not tell whether the tile lies inside the map.
bool InTileArea(int map, int x, int y) { return map >= 0 && map < kMaxMaps && x >= 0 && x < 32 && y >= 0 && y < 32; }

// Writes the stack back as the tile's chain; a tile whose things were all
// removed is left with no things at all.
void StoreStack(Dungeon* d, TileStack& stack, int map, int x, int y) {
    // When relinking fails, the tile's first thing and its flags are left untouched.
    if (!stack.Relink()) return;
    if (IsNullThing(stack.first)) {
        d->maps[map].firstThings[x][y] = kThingEnd;
        // Bit 0x10 marks a tile that has things. It has to be cleared along with the first thing,
        // or the tile would still announce a chain.
        d->maps[map].tiles[x][y] &= static_cast<uint8_t>(~0x10);
        return;
    }
    d->SetFirstThing(map, x, y, stack.first);
}

}  // namespace

// --------------------------------------------------------- floor actuators

void Dungeon::ConvertFloorActuators(int map, int x, int y) {
    // Takes every square except walls, although ConvertFromDM1 calls it for plain floors only.
    if (!InTileArea(map, x, y)) return;
    if (TileSquareType(maps[map].tiles[x][y]) == kSquareWall) return;
    TileStack* stack = new TileStack(this, maps[map].firstThings[x][y]);
    // The ids are copied out of the stack first, because the loop below adds texts to it; the
    // added texts are therefore not visited.
    ThingId chain[kMaxChainLength];
    int n = 0;
    for (int p = 0; p < 4; ++p)
        for (unsigned i = 0; i < stack->Count(p); ++i) chain[n++] = stack->Get(i, p);
    for (int k = 0; k < n; ++k) {
        ThingId id = chain[k];
        if (ThingCategory(id) != 3) continue;
        uint8_t* r = GetRecord(3, ThingIndex(id));
        if (!r || databases[3].recordSize < 8) continue;
        uint16_t w2 = Word(r, 2);
        int oldType = w2 & 0x7F;
        int newType = StdTranslateId(oldType, 2, 10, 13);
        // Only the seven type bits change; the upper nine bits of the word keep the actuator's
        // number.
        SetWord(r, 2, static_cast<uint16_t>((w2 & ~0x7Fu) | (newType & 0x7F)));
        // Type 6 also needs a text carrying the low eight bits of that number. With w2 = 0x0286
        // the type is 6 and the number 5, so the text word is 0x982B. If no text can be allocated,
        // the actuator is still converted.
        if (oldType == 6) {
            ThingId text = NewText(this, TextWord(1, (w2 >> 7) & 0xFF, 19));
            if (!IsNullThing(text)) stack->Add(text, 0);
        }
    }
    StoreStack(this, *stack, map, x, y);
    delete stack;
}

// ---------------------------------------------------------- wall actuators

bool Dungeon::ConvertWallActuators(int map, int x, int y, bool* ornamentsNeeded) {
    // Works through the four positions one at a time and rewrites each actuator in place. Entries
    // to be dropped are only marked; the chain changes when StoreStack relinks it at the end, so a
    // mark can still be taken back.
    if (!InTileArea(map, x, y)) return false;
    if (TileSquareType(maps[map].tiles[x][y]) != kSquareWall) return false;
    TileStack* stack = new TileStack(this, maps[map].firstThings[x][y]);
    bool weaponFound = false;  // for the whole tile
    for (int p = 0; p < 4; ++p) {
        bool found38 = false, found46 = false;
        unsigned removedHere[kTileStackListSize];
        unsigned removedCount = 0;
        // Count is asked again on each round because a portrait inserts a text into the list being
        // walked. That text is category 2 and is passed over.
        for (unsigned i = 0; i < stack->Count(p); ++i) {
            ThingId id = stack->Get(i, p);
            int category = ThingCategory(id);
            if (category == 5) {
                const uint8_t* w = GetRecord(5, ThingIndex(id));
                // The torch, weapon type 2, is taken only after both holder actuators have been
                // met at this position. One that lies earlier in the list stays on the tile.
                if (w && (ReadLE16(w + 2) & 0x7F) == 2 && found38 && found46) {
                    stack->MarkRemoved(i, p);
                    removedHere[removedCount++] = i;
                    weaponFound = true;
                }
                continue;
            }
            if (category != 3) continue;
            uint8_t* r = GetRecord(3, ThingIndex(id));
            if (!r || databases[3].recordSize < 8) continue;
            uint16_t w2 = Word(r, 2), w4 = Word(r, 4), w6 = Word(r, 6);
            int oldType = w2 & 0x7F;
            int graphics = (w4 >> 12) & 0x0F;
            // The graphics number in the top four bits counts from 1, with 0 for none: w4 = 0x3800
            // means number 3, which is wallOrnaments[2].
            int ornament = graphics != 0 ? maps[map].wallOrnaments[graphics - 1] : 0;
            // The target has x in bits 6 to 10 and y in bits 11 to 15, so (3,5) is stored as
            // 0x28C0 when the low six bits are 0.
            int targetX = (w6 >> 6) & 0x1F, targetY = (w6 >> 11) & 0x1F;
            if (map == 1) {
                LogColor(1, 14, 4, "Actuator @(%d,%d,%d) Targets (%d,%d)\n", map, x, y, targetX, targetY);
                LogResetColor();
            }
            // A holder actuator must show ornament 38 or 46, have bit 0x0800 set and target its
            // own tile. It is marked here but still goes through the conversion below, so that it
            // is a converted actuator if the mark is taken back.
            if ((ornament == 38 || ornament == 46) && (w4 & 0x0800) && targetX == x && targetY == y) {
                stack->MarkRemoved(i, p);
                removedHere[removedCount++] = i;
                if (ornament == 38)
                    found38 = true;
                else
                    found46 = true;
            }

            // The table's answer stands only for types the switch does not list; each listed case
            // sets its own type.
            int type = StdTranslateId(oldType, 1, 10, 13);
            switch (oldType) {
                case 1:
                    type = 24;
                    w4 = static_cast<uint16_t>(w4 & ~0x0004u);
                    // A target of (0,0) counts as none and is replaced by the actuator's own tile;
                    // the low six bits are kept. On tile (3,5) a w6 of 0 becomes 0x28C0.
                    if (targetX == 0 && targetY == 0)
                        w6 = static_cast<uint16_t>((w6 & 0x003Fu) | ((x & 0x1F) << 6) | ((y & 0x1F) << 11));
                    break;
                case 2:
                    type = 42;
                    break;
                case 3:
                // Both types become type 3 and are told apart by bit 0x0004 alone, cleared for 3
                // and set for 4. The activation id in the upper nine bits is exchanged for an item
                // number, found as category base plus index.
                case 4: {
                    char categoryWord[64] = "";
                    int index = StdActivationLookup((w2 >> 7) & 0x1FF, categoryWord, sizeof categoryWord);
                    type = 3;
                    if (oldType == 3)
                        w4 = static_cast<uint16_t>(w4 & ~0x0004u);
                    else
                        w4 = static_cast<uint16_t>(w4 | 0x0004u);
                    int value = ItemBase(categoryWord) + index;
                    // A number beyond nine bits would lose its top bits in the shift below: Scroll
                    // index 4 gives 508 + 4 = 512. Such a number is logged and replaced by 0.
                    if (value < 0 || value > 0x1FF) {
                        LogWarning("Item number %d of activation id %d does not fit an actuator", value,
                                   (w2 >> 7) & 0x1FF);
                        value = 0;
                    }
                    // Item 261 shifted up by seven is 0x8280, and with type 3, set after the
                    // switch, the word becomes 0x8283. Until then the low bits still hold the old
                    // type.
                    w2 = static_cast<uint16_t>((w2 & 0x007Fu) | (value << 7));
                    break;
                }
                case 5:
                case 6:
                    type = 29;
                    break;
                // These types become 0 whatever the table says. The actuator itself stays in the
                // chain.
                case 8:
                case 9:
                case 11:
                case 12:
                case 13:
                case 16:
                case 17:
                    type = 0;
                    break;
                case 10:
                    type = 10;
                    break;
                case 15:
                    type = 14;
                    break;
                case 18:
                    type = 18;
                    break;
                case 127: {
                    type = 126;
                    // The portrait ornaments go into this map's own list, so the
                    // graphics number refers to the list the actuator is shown from.
                    int position = EnsurePortraitOrnaments(this, map);
                    // The old graphics number is masked out before the new one goes in: position 5
                    // with w4 = 0 gives 0x5004. Position 0, when the list had no room, leaves the
                    // actuator without graphics.
                    w4 = static_cast<uint16_t>((w4 & 0x0FFFu) | ((position & 0x0F) << 12) | 0x0004u);
                    ThingId text = NewText(this, TextWord(0, kPortraitSignOrnament, 0));
                    // The sign's text goes right behind its actuator at the same position, not at
                    // the end of the list.
                    if (!IsNullThing(text)) stack->InsertAfter(text, id, p);
                    if (ornamentsNeeded) *ornamentsNeeded = true;
                    break;
                }
                default:
                    break;
            }
            // The type is written last, over the low seven bits only, so a number changed in the
            // switch survives, as does the original number of the other types.
            w2 = static_cast<uint16_t>((w2 & ~0x7Fu) | (type & 0x7F));
            SetWord(r, 2, w2);
            SetWord(r, 4, w4);
            SetWord(r, 6, w6);
        }
        // The torch holder text stands in for the holders and the torch; a
        // lone holder, or a pair whose text found no room, stays as it is.
        bool replaced = false;
        if (found38 && found46) {
            // One text takes the place of both holders; its bit 0 tells whether a torch was found.
            ThingId text = NewText(this, TextWord(weaponFound ? 1 : 0, 38, 4));
            replaced = !IsNullThing(text) && stack->Add(text, p);
        }
        // Without the replacement text the marks are cleared, and the holders and torch stay in
        // the chain when it is relinked.
        if (!replaced)
            for (unsigned k = 0; k < removedCount; ++k) stack->removed[p][removedHere[k]] = false;
    }
    StoreStack(this, *stack, map, x, y);
    delete stack;
    return true;
}

// ----------------------------------------------------------- the conversion

namespace {

struct ChainCheck {
    int map, x, y;
};

void LogRef(ThingId id) {
    LogColor(1, 0, 11, "REF = [%d / %d (%d)]!\n", ThingCategory(id), int(ThingIndex(id)), ThingPosition(id));
}

// The lines of the chain check: the first few tiles are reported, each with
// its first line and the count of the rest; later tiles are only counted.
struct ChainReports {
    LogRepeats tiles;
    LogRepeats givenUp;
};

// Counts the things of one chain and reports chains too long for a tile.
// Bounded by its own limit, as its purpose is to find chains that run past
// what the shared walker follows.
void CheckChain(Dungeon* d, const ChainCheck& where, ChainReports& reports) {
    constexpr int kReportFrom = 256;
    constexpr int kGiveUpAfter = 1024;
    ThingId id = d->maps[where.map].firstThings[where.x][where.y];
    int count = 0;
    bool shown = false;
    LogRepeats lines(1);
    // The walk also ends at a link whose record does not exist, so a broken reference ends the
    // count without a report.
    while (!IsNullThing(id) && d->GetRecord(ThingCategory(id), ThingIndex(id))) {
        ++count;
        // A chain that loops back on itself never reaches an end mark, so the walk is cut off
        // after 1024 things.
        if (count > kGiveUpAfter) {
            if (reports.givenUp.Take()) {
                LogColor(1, 0, 11, "This is certainly an error. Debug that prog!\n");
                LogRef(id);
                LogResetColor();
                LogError("STOP\n");
            }
            break;
        }
        // Asked just once per tile, at thing 257, so that a long chain uses up one of the tile
        // reports and not one per extra thing.
        if (count == kReportFrom + 1) shown = reports.tiles.Take();
        if (count > kReportFrom && shown && lines.Take()) {
            LogColor(1, 0, 11, "Stack [%d,%d,%d] having > 256 items! (%d) ?\n", where.map, where.x, where.y, count);
            LogRef(id);
            LogResetColor();
        }
        id = d->GetNextThing(id);
    }
    if (shown) lines.Flush();
}

}  // namespace

bool DM2Dungeon::ConvertFromDM1(Dungeon* source) {
    // Converting a dungeon into itself would release the source's arrays before they are copied,
    // so it is refused along with an invalid pointer.
    if (!ZIsValidPointer(source) || source == this) return false;

    // 1. The activation list (the lookups themselves go through the
    // standard tables).
    CsvTable* table = new CsvTable();
    ZFile* listFile = new ZFile();
    // A missing list does not stop the conversion; the result is kept for the warnings at the end.
    bool haveList = listFile->Open(kActivationListPath, true);
    if (haveList) table->Parse(listFile, true);
    delete listFile;

    // 2-4. Header, map headers, object list, text, databases, lists, tiles.
    CopyCommon(this, source, true);
    // The lists must be in place before the first pass, because the wall conversion looks up
    // ornaments in this dungeon's own maps.
    CopyLists(this, source);
    for (int m = 0; m < kMaxMaps; ++m) {
        maps[m].width = source->maps[m].width;
        maps[m].height = source->maps[m].height;
        for (int x = 0; x < 32; ++x)
            for (int y = 0; y < 32; ++y) {
                maps[m].tiles[x][y] = source->maps[m].tiles[x][y];
                // Maps from 128 on get their tiles but no things, so both passes find their chains
                // empty.
                maps[m].firstThings[x][y] = m < 128 ? source->maps[m].firstThings[x][y] : kThingEnd;
            }
    }

    // 5. First pass: doors, creature lists, actuators.
    int creatures = 0;
    const int mapCount = header.mapCount;
    for (int m = 0; m < mapCount; ++m) {
        // The creature list is rebuilt from the creatures that stand on the map, so the copied one
        // is emptied before the first tile.
        ClearCreatureTypes(this, m);
        bool ornamentsNeeded = false;
        for (int x = 0; x < 32; ++x)
            for (int y = 0; y < 32; ++y) {
                ThingId chain[kMaxChainLength];
                // The ids are collected before anything is converted, since the actuator
                // conversion may relink this tile's chain.
                int n = CollectChain(this, maps[m].firstThings[x][y], chain, kMaxChainLength);
                bool hasActuator = false;
                for (int k = 0; k < n; ++k) {
                    ThingId id = chain[k];
                    uint8_t* r = GetRecord(ThingCategory(id), ThingIndex(id));
                    if (!r) continue;
                    switch (ThingCategory(id)) {
                        case 0:
                            // Sets bits 6, 7 and 8 of the door's word and leaves the others:
                            // 0x0021 becomes 0x01E1.
                            if (databases[0].recordSize >= 4) SetWord(r, 2, static_cast<uint16_t>(Word(r, 2) | 0x01C0));
                            break;
                        case 4:
                            if (databases[4].recordSize >= 5) {
                                // Byte 4 is the creature's type, hence the check for at least five
                                // bytes. The counter counts creatures, not distinct types.
                                AddCreatureType(m, r[4]);
                                ++creatures;
                            }
                            break;
                        case 3:
                            hasActuator = true;
                            break;
                        default:
                            break;
                    }
                }
                // A tile is converted once, after its whole chain has been looked at, however many
                // actuators it has. A second run would translate types that are already converted.
                // Actuators on squares other than floor and wall keep their old types.
                if (!hasActuator) continue;
                int square = TileSquareType(maps[m].tiles[x][y]);
                if (square == kSquareFloor)
                    ConvertFloorActuators(m, x, y);
                else if (square == kSquareWall)
                    ConvertWallActuators(m, x, y, &ornamentsNeeded);
            }
        if (ornamentsNeeded) EnsurePortraitOrnaments(this, m);
    }
    LogPrint("Converted Creature = %d\n", creatures);

    // 7. Second pass: chains too long for a tile.
    ChainReports reports;
    // Runs after the whole first pass because the texts added there lengthen the chains.
    for (int m = 0; m < mapCount; ++m)
        for (int x = 0; x < 32; ++x)
            for (int y = 0; y < 32; ++y) CheckChain(this, ChainCheck{m, x, y}, reports);
    reports.tiles.Flush();
    reports.givenUp.Flush();

    // 8.
    LogPrint("End of 2nd Pass for Creatures\n");
    delete table;
    if (!haveList) {
        LogWarning("Activation list was missing for dungeon conversion ...");
        LogWarning("The dungeon may not be fully converted.");
    }
    // The result is false even after a complete conversion, so a caller cannot use it to tell
    // success from failure.
    return false;
}
