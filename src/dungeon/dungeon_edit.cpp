// Dungeon editing: map definitions, tile bytes and bits, the marker layer and
// the extra planes, the map lists, thing creation and linking, and moving a
// database into a spare one.
#include <cstring>
#include <initializer_list>

#include "core/log.h"
#include "core/zmem.h"
#include "dungeon/dungeon.h"

namespace {

// Tile bytes and the extra planes are indexed up to 256 x 256, while first things and markers
// cover 32 x 32. A tile at x = 40 can therefore have its byte set but cannot carry a thing.
bool InTileRange(int x, int y) { return x >= 0 && x < 256 && y >= 0 && y < 256; }
bool InThingRange(int x, int y) { return x >= 0 && x < 32 && y >= 0 && y < 32; }

}  // namespace

// -------------------------------------------------------------- maps, tiles

bool Dungeon::SetMapHeader(int map, int width, int height, int level, int xOffset, int yOffset, int fillType,
                           int graphicsSet) {
    // The map count is a byte: map 255 would make it wrap to 0.
    if (map < 0 || map >= kMaxMaps - 1) return false;
    // Sizes are stored as size minus one, so 0 or a negative width would come out as a large
    // value; the clamp to 1 keeps the subtraction below at 0 or more.
    if (width < 1) width = 1;
    if (height < 1) height = 1;
    if (width > 256) width = 256;
    if (height > 256) height = 256;
    // Both sets of map headers get the same size word and offsets, so code that picks a set by the
    // dungeon's kind finds the same geometry in either.
    for (MapHeader* h : {&mapHeaders[map], &dm2MapHeaders[map]}) {
        uint16_t word = h->SizeWord();
        word = static_cast<uint16_t>(word & 0x0030u);  // bits 4-5 kept
        // The size word packs level in bits 0-3, width - 1 in bits 6-10 and height - 1 in bits
        // 11-15. Level 3, width 20 and height 16 give 0x0003 | 0x04C0 | 0x7800 = 0x7CC3 when bits
        // 4-5 are clear.
        word |= static_cast<uint16_t>(level & 0x0F);
        word |= static_cast<uint16_t>(((width - 1) & 0x1F) << 6);
        word |= static_cast<uint16_t>(((height - 1) & 0x1F) << 11);
        h->SetSizeWord(word);
        h->bytes[6] = static_cast<uint8_t>(xOffset);
        h->bytes[7] = static_cast<uint8_t>(yOffset);
    }
    MapHeader& dm2 = dm2MapHeaders[map];
    // The graphics set goes in the high nibble of byte 14 of the DM2 header alone; the low nibble
    // belongs to something else and is kept.
    dm2.bytes[14] = static_cast<uint8_t>((dm2.bytes[14] & 0x0F) | ((graphicsSet & 0x0F) << 4));
    DungeonMap& m = maps[map];
    m.width = width;
    m.height = height;
    // The fill replaces just the type in the top three bits. The low five bits survive, among them
    // bit 4, which marks a tile with things, so existing chains stay attached: 0x50 filled with
    // type 1 becomes 0x30.
    for (int x = 0; x < width; ++x)
        for (int y = 0; y < height; ++y)
            m.tiles[x][y] = static_cast<uint8_t>((m.tiles[x][y] & 0x1F) | ((fillType & 0x07) << 5));
    // The count grows but does not shrink here. Defining map 5 in a dungeon of 2 maps makes it 6,
    // so maps 2 to 4 count as present too.
    if (header.mapCount < map + 1) header.mapCount = static_cast<uint8_t>(map + 1);
    return true;
}

// More than a resize: level, offsets and graphics set go back to 0, and every tile within the new
// size gets type 0 with its low five bits kept. Call SetMapHeader directly to give other values.
bool Dungeon::SetMapSize(int map, int width, int height) { return SetMapHeader(map, width, height, 0, 0, 0, 0, 0); }

// The present map count is the index of the next map, and SetMapHeader raises the count when it
// succeeds. With the table full it returns false and nothing changes.
bool Dungeon::AddMap(int width, int height) { return SetMapSize(header.mapCount, width, height); }

// Empties the 32 x 32 area of a map; a full clear also drops its lists and resets its size. The
// records of things that stood there stay in their databases, still counted, but no tile leads to
// them any more.
bool Dungeon::ClearMap(int map, bool full) {
    if (!ValidMap(map)) return false;
    DungeonMap& m = maps[map];
    if (full) {
        std::memset(m.creatureTypes, 0, sizeof m.creatureTypes);
        std::memset(m.wallOrnaments, 0, sizeof m.wallOrnaments);
        std::memset(m.floorOrnaments, 0, sizeof m.floorOrnaments);
        std::memset(m.doorOrnaments, 0, sizeof m.doorOrnaments);
        MapHeader& h = mapHeaders[map];
        // The list counts live in these header bytes, so they must go to 0 together with the lists
        // cleared above, or readers would take zeroed entries as real ones.
        h.bytes[10] = 0;
        h.bytes[11] = 0;
        h.bytes[12] = 0;
        h.bytes[13] &= 0x0F;
        h.bytes[15] = 0x10;
        // 31 in both size fields means 32 x 32. The mask 0x003F keeps the level and bits 4-5 as
        // they were.
        h.SetSizeWord(static_cast<uint16_t>((h.SizeWord() & 0x003Fu) | (31u << 6) | (31u << 11)));
        dm2MapHeaders[map].bytes[12] = 0;
    }
    for (int x = 0; x < 32; ++x)
        for (int y = 0; y < 32; ++y) {
            // Tile and first thing are cleared as a pair: a tile without bit 4 must hold
            // kThingEnd.
            m.tiles[x][y] = 0;
            m.firstThings[x][y] = kThingEnd;
        }
    return true;
}

// Replaces the whole byte, bit 4 included, and leaves firstThings alone. A caller that changes bit
// 4 this way has to keep the first thing of the tile in step with it.
bool Dungeon::SetTileByte(int map, int x, int y, int value) {
    if (!ValidMap(map) || map > header.mapCount || !InTileRange(x, y)) return false;
    maps[map].tiles[x][y] = static_cast<uint8_t>(value);
    return true;
}

bool Dungeon::SetTileByte(int map, int x, int y, int value, int) { return SetTileByte(map, x, y, value); }

bool Dungeon::SetTileType(int map, int x, int y, int type) {
    if (!ValidMap(map) || map > header.mapCount || !InTileRange(x, y)) return false;
    uint8_t& t = maps[map].tiles[x][y];
    // The low five bits stay, so a tile that holds things still says so after its type changes:
    // 0x15 set to type 5 becomes 0xB5.
    t = static_cast<uint8_t>((t & 0x1F) | ((type & 0x07) << 5));
    return true;
}

bool Dungeon::SetTileAttributes(int map, int x, int y, int value) {
    if (!ValidMap(map) || map > header.mapCount || !InTileRange(x, y)) return false;
    uint8_t& t = maps[map].tiles[x][y];
    // The mask 0xF0 protects the type and the thing bit; a value above 15 loses its upper bits
    // instead of spilling into them.
    t = static_cast<uint8_t>((t & 0xF0) | (value & 0x0F));
    return true;
}

int Dungeon::GetTileAttributes(int map, int x, int y) {
    if (!ValidMap(map) || map > header.mapCount || !InTileRange(x, y)) return 0;
    return maps[map].tiles[x][y] & 0x0F;
}

namespace {
bool SetBit(Dungeon& d, int map, int x, int y, uint8_t bit, bool on) {
    if (map < 0 || map >= kMaxMaps || !InTileRange(x, y)) return false;
    uint8_t& t = d.maps[map].tiles[x][y];
    t = on ? static_cast<uint8_t>(t | bit) : static_cast<uint8_t>(t & ~bit);
    return true;
}
}  // namespace

bool Dungeon::SetTileBit2(int map, int x, int y, bool on) { return SetBit(*this, map, x, y, 0x04, on); }
bool Dungeon::SetTileBit3(int map, int x, int y, bool on) { return SetBit(*this, map, x, y, 0x08, on); }

// Takes x and y before map, unlike the setters. The limit here is the size in the map header, not
// the tile array, so a byte stored outside the map's size reads back as 0.
Tile Dungeon::GetTile(int x, int y, int map) {
    if (x < 0 || y < 0 || map < 0 || map >= kMaxMaps || map > header.mapCount) return 0;
    const MapHeader& h = mapHeaders[map];
    if (x >= h.Width() || y >= h.Height()) return 0;
    return maps[map].tiles[x][y];
}

bool Dungeon::SetMarker(int map, int x, int y, int value) {
    if (!ValidMap(map) || !InThingRange(x, y)) return false;
    // The marker layer is allocated on the first set, as 1024 bytes for each possible map. Until
    // then GetMarker answers 0 without it.
    if (!markers) {
        markers = static_cast<uint8_t*>(ZRequestMem(kMaxMaps * 1024, 1));
        if (!markers) return false;
    }
    int type = TileSquareType(maps[map].tiles[x][y]);
    // Walls and trick walls take no marker, yet the call still returns true, so success does not
    // mean that a value was stored. Map 2, x 3, y 5 is at 2048 + 96 + 5 = 2149.
    if (type != kSquareWall && type != kSquareTrickWall) markers[map * 1024 + x * 32 + y] = static_cast<uint8_t>(value);
    return true;
}

int Dungeon::GetMarker(int map, int x, int y) {
    if (!markers || !ValidMap(map) || !InThingRange(x, y)) return 0;
    return markers[map * 1024 + x * 32 + y];
}

uint8_t Dungeon::GetSideGfx(int map, int x, int y, int side) {
    // A map without an extended map reads as 0 here and in GetHexDatWord, the same as a stored 0;
    // the setters tell the two apart by returning false.
    ExtendedMap* e = GetExtendedMap(map);
    if (!e || !InTileRange(x, y) || side < 0 || side > 3) return 0;
    return e->sides[x][y][side];
}

bool Dungeon::SetSideGfx(int map, int x, int y, int side, int value) {
    ExtendedMap* e = GetExtendedMap(map);
    if (!e || !InTileRange(x, y) || side < 0 || side > 3) return false;
    e->sides[x][y][side] = static_cast<uint8_t>(value);
    return true;
}

// The low byte of the 32-bit cell word. SetHexDat replaces the whole word, so to change just this
// byte a caller must merge it with GetHexDatWord first.
uint8_t Dungeon::GetHexDat(int map, int x, int y) { return static_cast<uint8_t>(GetHexDatWord(map, x, y) & 0xFF); }

uint32_t Dungeon::GetHexDatWord(int map, int x, int y) {
    ExtendedMap* e = GetExtendedMap(map);
    if (!e || !InTileRange(x, y)) return 0;
    return e->words[x][y];
}

bool Dungeon::SetHexDat(int map, int x, int y, uint32_t value) {
    ExtendedMap* e = GetExtendedMap(map);
    if (!e || !InTileRange(x, y)) return false;
    e->words[x][y] = value;
    return true;
}

// Finds the rightmost column that any map covers and adds one. A map at offset 10 with width 20
// ends at column 29, which gives 30; a dungeon without maps gives 1.
int Dungeon::GetWorldWidth() {
    int best = 0;
    for (int m = 0; m < header.mapCount; ++m) {
        int right = mapHeaders[m].XOffset() + mapHeaders[m].Width() - 1;
        if (right > best) best = right;
    }
    return 1 + best;
}

int Dungeon::GetWorldHeight() {
    int best = 0;
    for (int m = 0; m < header.mapCount; ++m) {
        int bottom = mapHeaders[m].YOffset() + mapHeaders[m].Height() - 1;
        if (bottom > best) best = bottom;
    }
    return 1 + best;
}

// ---------------------------------------------------------------- map lists

bool Dungeon::AddWallOrnament(int map, int ornament) {
    if (!ValidMap(map)) return false;
    MapHeader& h = mapHeaders[map];
    int count = h.WallOrnamentCount();
    if (count >= kMapListMax) return false;
    maps[map].wallOrnaments[count] = static_cast<uint8_t>(ornament);
    ++count;
    // The count takes the low nibble in the DM1/CSB header, whose high nibble is kept, but the
    // whole byte in the DM2 header. The ornament is appended without a search, so adding one twice
    // uses two entries.
    h.bytes[10] = static_cast<uint8_t>((h.bytes[10] & 0xF0) | count);
    dm2MapHeaders[map].bytes[10] = static_cast<uint8_t>(count);
    return false;  // callers do not rely on the result
}

// Returns the position in the list counted from 1, so that 0 can mean not found. The count comes
// from the header set that matches the dungeon's kind; other kinds find nothing.
int Dungeon::FindWallOrnament(int map, int ornament) {
    if (!ValidMap(map)) return 0;
    int count;
    if (kind == 1)
        count = mapHeaders[map].WallOrnamentCount();
    else if (kind == 3)
        count = dm2MapHeaders[map].bytes[10];
    else
        return 0;
    // The DM2 count is a full byte and can exceed the list's array, so it is cut to the capacity
    // before the loop indexes with it.
    if (count > kMapListCapacity) count = kMapListCapacity;
    for (int i = 0; i < count; ++i)
        if (maps[map].wallOrnaments[i] == ornament) return i + 1;
    return 0;
}

// Makes sure a type is in the map's list, once. True means the map is valid, not that the type was
// added, since a full list also returns true.
bool Dungeon::AddCreatureType(int map, int type) {
    if (!ValidMap(map)) return false;
    int count = mapHeaders[map].CreatureTypeCount();
    uint8_t value = static_cast<uint8_t>(type);
    for (int i = 0; i < count; ++i)
        if (maps[map].creatureTypes[i] == value) return true;
    if (count >= kMapListMax) return true;  // list full: left as it is
    maps[map].creatureTypes[count] = value;
    for (MapHeader* h : {&mapHeaders[map], &dm2MapHeaders[map]}) {
        // The count is the high nibble of byte 12 and each header set raises its own: 0x23 becomes
        // 0x33. The cap keeps it from carrying out of the nibble.
        int c = (h->bytes[12] >> 4) + 1;
        if (c > kMapListMax) c = kMapListMax;
        h->bytes[12] = static_cast<uint8_t>((h->bytes[12] & 0x0F) | (c << 4));
    }
    return true;
}

bool Dungeon::AddFloorOrnament(int, int) { return false; }
bool Dungeon::AddDoorOrnament(int, int) { return false; }

bool Dungeon::UpdateHeaderCounts() {
    for (int c = 0; c < kThingCategories; ++c) {
        unsigned used = databases[c].used;
        // Counts that do not fit the 16-bit field saturate: 70000 becomes 65535, where a plain
        // cast would leave 4464.
        header.thingCounts[c] = static_cast<uint16_t>(used > 0xFFFF ? 0xFFFF : used);
    }
    return true;
}

// --------------------------------------------------------- tiles and chains

ThingId Dungeon::GetFirstThing(int map, int x, int y) {
    // A bad position gives the same answer as an empty tile, so callers can follow the result
    // without a check of their own.
    if (!ValidMap(map) || !InThingRange(x, y)) return kThingEnd;
    return maps[map].firstThings[x][y];
}

// Replaces the head of the chain and sets bit 4 with it, as the two must agree. What the tile held
// before is not linked behind id; LinkThing does that. A null id is refused, so this cannot empty
// a tile.
bool Dungeon::SetFirstThing(int map, int x, int y, ThingId id) {
    if (IsNullThing(id) || !ValidMap(map) || !InThingRange(x, y)) return false;
    maps[map].firstThings[x][y] = id;
    maps[map].tiles[x][y] |= 0x10;
    return true;
}

// Adds a thing to a tile's chain without losing those there. The chain is split into one list per
// position, the thing joins the list of its own position, and the lists are joined again into one
// chain whose head is stored last.
bool Dungeon::LinkThing(int map, int x, int y, ThingId id) {
    if (IsNullThing(id) || !ValidMap(map) || !InThingRange(x, y)) return false;
    // Without a record there is nowhere to store the link to the next thing, so such an id must be
    // refused before the chain is touched.
    if (!GetRecord(ThingCategory(id), ThingIndex(id))) return false;
    TileStack stack(this, maps[map].firstThings[x][y]);
    // A thing already on the tile is not linked a second time: the chain
    // would loop back through it and lose the things behind it.
    for (int p = 0; p < 4; ++p)
        for (unsigned i = 0; i < stack.counts[p]; ++i)
            if ((stack.lists[p][i] & 0x3FFF) == (id & 0x3FFF)) return false;
    if (!stack.Add(id, ThingPosition(id))) return false;
    if (!stack.Relink() || IsNullThing(stack.first)) return false;
    return SetFirstThing(map, x, y, stack.first);
}

// ---------------------------------------------------------------- creators

namespace {
// A creator writes fields up to byte `needed`; refuse databases whose records
// are too short for them before a record is counted.
bool Fits(Dungeon& d, int category, int needed) {
    // An absent block fails as well, so a creator that passes this test can write its fields
    // without checking lengths again.
    const ThingDatabase& db = d.databases[category];
    return db.records != nullptr && db.recordSize >= needed;
}
}  // namespace

ThingId Dungeon::CreateDoor(int button, int vertical, int destroyable, int bashable, int ornament) {
    if (!Fits(*this, 0, 4)) return kThingEnd;
    ThingId id = CreateRecord(0);
    uint8_t* r = GetRecord(0, ThingIndex(id));
    if (IsNullThing(id) || !r) return kThingEnd;
    uint16_t w = ReadLE16(r + 2);
    // Clears bits 1-8, which the five fields below fill, and keeps the others as the new record
    // had them. Ornament 3 with vertical and destroyable set gives 0x06 | 0x20 | 0x80 = 0xA6.
    w = static_cast<uint16_t>(w & ~0x01FEu);
    w |= static_cast<uint16_t>((ornament & 0x0F) << 1);
    w |= static_cast<uint16_t>((vertical & 1) << 5);
    w |= static_cast<uint16_t>((button & 1) << 6);
    w |= static_cast<uint16_t>((destroyable & 1) << 7);
    w |= static_cast<uint16_t>((bashable & 1) << 8);
    WriteLE16(r + 2, w);
    return id;
}

ThingId Dungeon::CreateTeleporter(int targetX, int targetY, int targetMap) {
    if (!Fits(*this, 1, 6)) return kThingEnd;
    ThingId id = AllocRecord(1);
    uint8_t* r = GetRecord(1, ThingIndex(id));
    if (IsNullThing(id) || !r) return kThingEnd;
    // This word is written whole, not merged: x in bits 0-4, y in bits 5-9, the top four bits set
    // and bits 10-11 clear. Target 3, 4 gives 0xF083.
    uint16_t w = static_cast<uint16_t>((targetX & 0x1F) | ((targetY & 0x1F) << 5) | 0xF000u);
    WriteLE16(r + 2, w);
    r[5] = static_cast<uint8_t>(targetMap);
    return id;
}

ThingId Dungeon::CreateCreature(int type, ThingId possessions, int cells, int count, int hp1, int hp2, int hp3,
                                int hp4) {
    if (!Fits(*this, 4, 16)) return kThingEnd;
    ThingId id = CreateRecord(4);
    uint8_t* r = GetRecord(4, ThingIndex(id));
    if (IsNullThing(id) || !r) return kThingEnd;
    // The possessions id is stored as given, with no check that its record exists; that is up to
    // the caller.
    WriteLE16(r + 2, possessions);
    r[4] = static_cast<uint8_t>(type);
    r[5] = static_cast<uint8_t>(cells);
    WriteLE16(r + 6, static_cast<uint16_t>(hp1));
    WriteLE16(r + 8, static_cast<uint16_t>(hp2));
    WriteLE16(r + 10, static_cast<uint16_t>(hp3));
    WriteLE16(r + 12, static_cast<uint16_t>(hp4));
    // The group size is stored as count - 1 in bits 5-6, so 3 creatures give 2 << 5 = 0x40. Counts
    // below 1 are stored as one creature, and a count of 5 wraps round to one.
    int c = count < 1 ? 0 : ((count - 1) & 0x03);
    uint16_t w = ReadLE16(r + 14);
    w = static_cast<uint16_t>((w & ~0x0060u) | (c << 5));
    WriteLE16(r + 14, w);
    return id;
}

ThingId Dungeon::CreateWeapon() { return CreateRecord(5); }

ThingId Dungeon::CreateClothing(int type, int keep, int cursed, int broken) {
    if (!Fits(*this, 6, 4)) return kThingEnd;
    ThingId id = CreateRecord(6);
    uint8_t* r = GetRecord(6, ThingIndex(id));
    if (IsNullThing(id) || !r) return kThingEnd;
    uint16_t w = ReadLE16(r + 2);
    // Clears the type (bits 0-6), keep (7), cursed (8) and broken (14) before setting them; the
    // other bits are kept. Type 5, cursed, gives 0x0105 in those bits.
    w = static_cast<uint16_t>(w & ~0x41FFu);
    w |= static_cast<uint16_t>(type & 0x7F);
    if (keep) w |= 0x0080;
    if (cursed) w |= 0x0100;
    if (broken) w |= 0x4000;
    WriteLE16(r + 2, w);
    return id;
}

ThingId Dungeon::CreateMisc(int type, int keep, int value) {
    if (!Fits(*this, 10, 4)) return kThingEnd;
    ThingId id = CreateRecord(10);
    uint8_t* r = GetRecord(10, ThingIndex(id));
    if (IsNullThing(id) || !r) return kThingEnd;
    uint16_t w = ReadLE16(r + 2);
    // Type and keep sit as in clothing, but the value takes bits 14-15, so the mask differs. Type
    // 10 with value 3 gives 0xC00A, and bits 8-13 are kept.
    w = static_cast<uint16_t>(w & ~0xC0FFu);
    w |= static_cast<uint16_t>(type & 0x7F);
    if (keep) w |= 0x0080;
    w |= static_cast<uint16_t>((value & 0x03) << 14);
    WriteLE16(r + 2, w);
    return id;
}

// Creators that make no record.
ThingId Dungeon::CreateText() { return kThingEnd; }
ThingId Dungeon::CreateActuator() { return kThingEnd; }
ThingId Dungeon::CreateScroll() { return kThingEnd; }
ThingId Dungeon::CreatePotion(int, int) { return kThingEnd; }
ThingId Dungeon::CreateContainer(int) { return kThingEnd; }
ThingId Dungeon::CreateMissile() { return kThingEnd; }
ThingId Dungeon::CreateCloud() { return kThingEnd; }

// ----------------------------------------------------------- Add operations

ThingId Dungeon::LinkCreated(int x, int y, int map, ThingId id) {
    // A failed creator passes straight through, which lets the Add methods hand over a creator's
    // result untested.
    if (IsNullThing(id)) return kThingEnd;
    if (!LinkThing(map, x, y, id)) {
        // The tile could not take it (a full position list): hand the record
        // just made back, so no unlinked record is counted or saved.
        ThingDatabase& db = databases[ThingCategory(id)];
        // The record can be given back only while it is the last one in use, because lowering the
        // count drops the last record, whichever that is. With 12 in use, index 11 is zeroed and
        // the count becomes 11.
        if (db.records && db.used > 0 && ThingIndex(id) == db.used - 1) {
            std::memset(db.records + size_t(ThingIndex(id)) * db.recordSize, 0, db.recordSize);
            --db.used;
        }
        return kThingEnd;
    }
    return id;
}

namespace {
// The tile must be able to take a thing before a record is spent on it.
bool CanHoldThing(int x, int y, int map) { return map >= 0 && map < kMaxMaps && InThingRange(x, y); }
}  // namespace

ThingId Dungeon::AddDoor(int x, int y, int map, int button, int vertical, int destroyable, int bashable, int ornament) {
    // Tested before the creator runs, since the creator's result is an argument of LinkCreated and
    // the record would already exist by the time LinkThing refused the position.
    if (!CanHoldThing(x, y, map)) return kThingEnd;
    return LinkCreated(x, y, map, CreateDoor(button, vertical, destroyable, bashable, ornament));
}

bool Dungeon::AddDoor(ThingId* outId, int x, int y, int map, int button, int vertical, int destroyable, int bashable,
                      int ornament) {
    ThingId id = AddDoor(x, y, map, button, vertical, destroyable, bashable, ornament);
    // The id is stored on failure too, as kThingEnd, so the caller's variable does not keep an old
    // value.
    if (outId) *outId = id;
    return !IsNullThing(id);
}

ThingId Dungeon::AddTeleporter(int x, int y, int map, int targetX, int targetY, int targetMap, int, int, int, int,
                               int) {
    if (!CanHoldThing(x, y, map)) return kThingEnd;
    ThingId id = LinkCreated(x, y, map, CreateTeleporter(targetX, targetY, targetMap));
    // The square becomes a teleporter once its record is linked, so a failure leaves the tile's
    // type as it was. The low five bits keep the thing bit that linking has just set.
    if (!IsNullThing(id)) {
        uint8_t& t = maps[map].tiles[x][y];
        t = static_cast<uint8_t>((t & 0x1F) | (kSquareTeleporter << 5));
    }
    return id;
}

ThingId Dungeon::AddActuator(int, int, int, int, int, int) { return kThingEnd; }

ThingId Dungeon::AddCreature(int x, int y, int map, int type, ThingId possessions, int cells, int count, int hp1,
                             int hp2, int hp3, int hp4) {
    if (!CanHoldThing(x, y, map)) return kThingEnd;
    ThingId id = LinkCreated(x, y, map, CreateCreature(type, possessions, cells, count, hp1, hp2, hp3, hp4));
    // The type is entered in the map's creature list after the creature is in place, so a failed
    // add leaves no stray entry. When the list is full the creature stays even though its type is
    // not listed.
    if (!IsNullThing(id)) AddCreatureType(map, type);
    return id;
}

bool Dungeon::AddCreature(ThingId* outId, int x, int y, int map, int type, ThingId possessions, int cells, int count,
                          int hp1, int hp2, int hp3, int hp4) {
    ThingId id = AddCreature(x, y, map, type, possessions, cells, count, hp1, hp2, hp3, hp4);
    if (outId) *outId = id;
    return !IsNullThing(id);
}

ThingId Dungeon::AddWeapon(int x, int y, int map, int, int, int) {
    if (!CanHoldThing(x, y, map)) return kThingEnd;
    return LinkCreated(x, y, map, CreateWeapon());
}

ThingId Dungeon::AddClothing(int x, int y, int map, int type, int keep, int cursed, int broken) {
    if (!CanHoldThing(x, y, map)) return kThingEnd;
    return LinkCreated(x, y, map, CreateClothing(type, keep, cursed, broken));
}

ThingId Dungeon::AddPotion(int x, int y, int map, int type, int power) {
    if (!CanHoldThing(x, y, map)) return kThingEnd;
    return LinkCreated(x, y, map, CreatePotion(type, power));
}

ThingId Dungeon::AddContainer(int x, int y, int map, int field) {
    if (!CanHoldThing(x, y, map)) return kThingEnd;
    return LinkCreated(x, y, map, CreateContainer(field));
}

ThingId Dungeon::AddMisc(int x, int y, int map, int type, int keep, int value) {
    if (!CanHoldThing(x, y, map)) return kThingEnd;
    return LinkCreated(x, y, map, CreateMisc(type, keep, value));
}

// ------------------------------------------------------------ database move

namespace {

// What MoveDatabase hands through WalkChain's context pointer to RetagLink: the two categories and
// a running count of changed links.
struct Retag {
    Dungeon* dungeon;
    int source;
    int target;
    int count;
};

// Called for a thing of a tile's chain: when the link in its first two bytes points into the
// source category, it is pointed at the target. The index does not change, because records keep
// their places in the move.
bool RetagLink(ThingId id, void* ctx) {
    Retag& r = *static_cast<Retag*>(ctx);
    uint8_t* record = r.dungeon->GetRecord(ThingCategory(id), ThingIndex(id));
    if (!record) return false;
    ThingId link = ReadLE16(record);
    if (!IsNullThing(link) && ThingCategory(link) == r.source) {
        WriteLE16(record, ThingWithCategory(link, r.target));
        ++r.count;
    }
    return true;
}

}  // namespace

// Moves all records of one category into a spare one and redirects what refers to them. The
// target's previous records are discarded, so it should be unused when this is called.
bool Dungeon::MoveDatabase(int source, int target) {
    if (target < 11 || target > 13) return false;
    if (source < 0 || source >= kThingCategories || source == target) return false;
    ThingDatabase& src = databases[source];
    // The link to the next thing is the first word of a record, so records under two bytes could
    // not be relinked.
    if (!src.records || src.recordSize < 2) return false;

    // 1. The target takes the source's records.
    const int recordSize = src.recordSize;
    const size_t blockBytes = size_t(kDatabaseCapacity) * size_t(recordSize);
    // Both blocks are obtained before anything is changed: one for the target's records, one for
    // the emptied source. If either is missing the dungeon is left exactly as it was.
    uint8_t* block = static_cast<uint8_t*>(ZRequestMem(int(kDatabaseCapacity), recordSize));
    uint8_t* fresh = static_cast<uint8_t*>(ZRequestMem(int(kDatabaseCapacity), recordSize));
    if (!block || !fresh) {
        if (block) ZReleaseMem(block);
        if (fresh) ZReleaseMem(fresh);
        return false;
    }
    // Records past those copied keep the 0xFF fill, the same state the emptied source gets in step
    // 7.
    std::memset(block, 0xFF, blockBytes);
    // Copies no more than either block holds: a smaller source leaves the rest filled, a larger
    // one is cut at the new capacity.
    unsigned copyRecords = src.capacity < kDatabaseCapacity ? src.capacity : kDatabaseCapacity;
    std::memcpy(block, src.records, size_t(copyRecords) * size_t(recordSize));
    FreeDatabase(target);
    ThingDatabase& dst = databases[target];
    dst.records = block;
    dst.recordSize = recordSize;
    dst.capacity = kDatabaseCapacity;
    dst.used = src.used;

    // 2. Links between the moved records, over the records in use (the
    // header's count may be stale in a dungeon still being built).
    unsigned n = src.used;
    if (n > dst.capacity) n = dst.capacity;
    for (unsigned i = 0; i < n; ++i) {
        uint8_t* r = dst.records + size_t(i) * size_t(recordSize);
        ThingId link = ReadLE16(r);
        // Records at the same index refer to each other under the new category from here on, which
        // the chain walk of step 5 relies on when it enters the target.
        if (!IsNullThing(link) && ThingCategory(link) == source) WriteLE16(r, ThingWithCategory(link, target));
    }

    // 3. Header counts.
    header.thingCounts[target] = static_cast<uint16_t>(n);
    header.thingCounts[source] = 0;

    // 4. The object list.
    for (unsigned i = 0; i < objectListLength && objectList; ++i) {
        ThingId id = objectList[i];
        if (!IsNullThing(id) && ThingCategory(id) == source) objectList[i] = ThingWithCategory(id, target);
    }

    // 5. Every tile chain, within the sizes of this dungeon's own map headers.
    Retag retag{this, source, target, 0};
    const MapHeader* headers = kind == 3 ? dm2MapHeaders : mapHeaders;
    for (int m = 0; m < header.mapCount; ++m) {
        int w = headers[m].Width();
        int h = headers[m].Height();
        for (int x = 0; x < w; ++x)
            for (int y = 0; y < h; ++y) {
                ThingId& first = maps[m].firstThings[x][y];
                if (!IsNullThing(first) && ThingCategory(first) == source) {
                    // The head is redirected before the walk, so that WalkChain starts from the
                    // record in the target database.
                    first = ThingWithCategory(first, target);
                    ++retag.count;
                }
                WalkChain(first, RetagLink, &retag);
            }
    }

    // 6.
    LogColor(0, 15, 0, "Items modified : %d\n", retag.count);

    // 7. The source is emptied.
    ZReleaseMem(src.records);
    // The source ends as an empty database with its old record size and a block of its own, not a
    // null one, so new records can still be made in it. This must come last, after every reference
    // has been moved.
    std::memset(fresh, 0xFF, blockBytes);
    src.records = fresh;
    src.used = 0;
    src.capacity = kDatabaseCapacity;
    return true;
}
