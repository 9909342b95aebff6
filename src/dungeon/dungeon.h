// Dungeon: the one in-memory form of a dungeon. Every reader fills it and
// every writer, dump, converter and view reads it. It holds a 44-byte global
// header, up to 256 maps of tile bytes with their lists and first things, and
// sixteen thing databases of fixed-size records chained per tile by ThingId.
//
// The object is large (about 17 MB): create it with new and hold it by
// pointer; it cannot be copied. Records are plain byte blocks and are read
// and written through the little-endian helpers below, never overlaid.
// All editing operations check their map, tile, side and record indices and
// refuse (false, 0 or null) rather than touch memory outside the model.
#pragma once

#include <cstddef>
#include <cstdint>

class ZFile;

// ---------------------------------------------------------------- ThingId
// bits 0-9 record index, bits 10-13 category (database), bits 14-15 position.
using ThingId = uint16_t;

constexpr ThingId kThingEnd = 0xFFFE;
constexpr ThingId kThingNone = 0xFFFF;
constexpr int kThingCategories = 16;
constexpr unsigned kDatabaseCapacity = 1022;

ThingId ThingEnd();
ThingId ThingNone();

inline unsigned ThingIndex(ThingId id) { return id & 0x03FFu; }
inline int ThingCategory(ThingId id) { return (id >> 10) & 0x0F; }
inline int ThingPosition(ThingId id) { return (id >> 14) & 0x03; }
// True for category 15 at position 3 (covers ThingEnd and ThingNone) and for
// any record index of 1022 or more.
inline bool IsNullThing(ThingId id) {
    return (ThingCategory(id) == 15 && ThingPosition(id) == 3) || ThingIndex(id) >= kDatabaseCapacity;
}
inline ThingId MakeThingId(int category, unsigned index, int position) {
    return static_cast<ThingId>((index & 0x03FFu) | ((unsigned(category) & 0x0Fu) << 10) |
                                ((unsigned(position) & 0x03u) << 14));
}
inline ThingId ThingWithPosition(ThingId id, int position) {
    return static_cast<ThingId>((id & 0x3FFFu) | ((unsigned(position) & 0x03u) << 14));
}
inline ThingId ThingWithCategory(ThingId id, int category) {
    return static_cast<ThingId>((id & ~0x3C00u) | ((unsigned(category) & 0x0Fu) << 10));
}

// Record sizes in bytes of the sixteen categories (read-only table).
const int* Dungeon_GetRecordSizeTable();

// ------------------------------------------------------------------- Tile
// bits 5-7 square type, bit 4 the tile's first thing starts a chain,
// bits 0-3 attributes.
using Tile = uint8_t;

enum SquareType {
    kSquareWall = 0,
    kSquareFloor = 1,
    kSquarePit = 2,
    kSquareStairs = 3,
    kSquareDoor = 4,
    kSquareTeleporter = 5,
    kSquareTrickWall = 6,
    kSquareExtern = 7,
};

inline int TileSquareType(Tile t) { return (t >> 5) & 0x07; }
inline bool TileHasThings(Tile t) { return (t & 0x10) != 0; }
inline int TileAttributes(Tile t) { return t & 0x0F; }

// ------------------------------------------------ little-endian record access
inline uint16_t ReadLE16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
inline void WriteLE16(uint8_t* p, uint16_t v) {
    p[0] = static_cast<uint8_t>(v & 0xFF);
    p[1] = static_cast<uint8_t>(v >> 8);
}

// ------------------------------------------------------------ DungeonHeader
// The 44 bytes at the start of a DUNGEON.DAT file, as named fields.
struct DungeonHeader {
    uint16_t randomSeed;
    uint16_t mapDataSize;  // bytes
    uint8_t mapCount;      // 0..255
    uint8_t filler;
    uint16_t textDataSize;    // 16-bit words
    uint16_t startPosition;   // bits 0-4 X, 5-9 Y, 10-11 facing, 12-15 map
    uint16_t objectListSize;  // 16-bit words
    uint16_t thingCounts[16];

    int StartX() const { return startPosition & 0x1F; }
    int StartY() const { return (startPosition >> 5) & 0x1F; }
    int StartFacing() const { return (startPosition >> 10) & 0x03; }
    int StartMap() const { return (startPosition >> 12) & 0x0F; }
};
constexpr int kDungeonHeaderBytes = 44;

// ---------------------------------------------------------------- MapHeader
// 16 bytes kept exactly as in the file (bytes the program does not interpret
// are kept as read); the accessors decode the fields that it does.
struct MapHeader {
    uint8_t bytes[16];

    uint16_t DataOffset() const { return ReadLE16(bytes + 0); }
    void SetDataOffset(uint16_t v) { WriteLE16(bytes + 0, v); }
    int XOffset() const { return bytes[6]; }
    int YOffset() const { return bytes[7]; }
    uint16_t SizeWord() const { return ReadLE16(bytes + 8); }
    void SetSizeWord(uint16_t v) { WriteLE16(bytes + 8, v); }
    int Level() const { return SizeWord() & 0x0F; }
    int Width() const { return ((SizeWord() >> 6) & 0x1F) + 1; }    // 1..32
    int Height() const { return ((SizeWord() >> 11) & 0x1F) + 1; }  // 1..32
    int WallOrnamentCount() const { return bytes[10] & 0x0F; }
    int RandomWallOrnamentCount() const { return bytes[10] >> 4; }
    int FloorOrnamentCount() const { return bytes[11] & 0x0F; }
    int RandomFloorOrnamentCount() const { return bytes[11] >> 4; }
    int DoorOrnamentCount() const { return bytes[12] & 0x0F; }
    int CreatureTypeCount() const { return bytes[12] >> 4; }
    int ExperienceLevel() const { return bytes[13] >> 4; }
    int GraphicsSet() const { return bytes[14] >> 4; }  // meaningful in dm2MapHeaders
    int DoorType1() const { return bytes[15] & 0x0F; }
    int DoorType2() const { return bytes[15] >> 4; }
};
constexpr int kMapHeaderBytes = 16;

// --------------------------------------------------------------- DungeonMap
constexpr int kMaxMaps = 256;
constexpr int kMapListCapacity = 16;  // bytes reserved per list
constexpr int kMapListMax = 15;       // entries a nibble count allows

struct DungeonMap {
    int width;  // last size given to SetMapHeader; readers use the map headers
    int height;
    uint8_t tiles[256][256];  // [x][y]
    uint8_t creatureTypes[kMapListCapacity];
    uint8_t wallOrnaments[kMapListCapacity];
    uint8_t floorOrnaments[kMapListCapacity];
    uint8_t doorOrnaments[kMapListCapacity];
    ThingId firstThings[32][32];  // [x][y]; ThingEnd when empty
};

// Per-tile extra planes of one map index (0x80008 bytes); only importers of
// other games allocate them (AllocExtendedMaps).
struct ExtendedMap {
    int32_t width;
    int32_t height;
    uint8_t sides[256][256][4];  // [x][y][side], side 0..3 = N, E, S, W
    uint32_t words[256][256];    // [x][y]
};

// ----------------------------------------------------------- ThingDatabase
struct ThingDatabase {
    int recordSize;     // bytes per record
    unsigned used;      // records 0..used-1 are in use and written to files
    unsigned capacity;  // records in the block (1022)
    uint8_t* records;   // capacity x recordSize bytes, from ZMEM; may be null
};

// The longest chain any walker follows before it stops (a looping chain in a
// damaged file ends there); the same as a TileStack's capacity.
constexpr int kMaxChainLength = 512;

// ------------------------------------------------------------------ Dungeon
class Dungeon {
public:
    Dungeon();
    Dungeon(const Dungeon&) = delete;
    Dungeon& operator=(const Dungeon&) = delete;

    // Virtual operations, in this order.
    virtual ~Dungeon();
    virtual bool DumpToFile(const char* path);
    virtual bool LoadFile(const char* path, bool embedded);
    virtual bool Read(ZFile* file, bool embedded);
    virtual bool SaveFile(const char* path, bool embedded);
    virtual bool Dump(ZFile* file);
    virtual bool ExportScript(ZFile* file);
    // The cell words and placed records of another game's reader
    // (dungeon_cell_records.h); null here.
    virtual class DungeonCellRecords* CellRecords() { return nullptr; }

    // ---- storage helpers (blocks from ZMEM; each releases what it replaces)
    // Gives the database a zeroed block of capacity records of recordSize
    // bytes whose first words are 0xFFFF (no record in use); used becomes 0.
    bool AllocDatabase(int category, int recordSize, unsigned capacity = kDatabaseCapacity);
    // The same, every byte 0xFF.
    bool AllocDatabaseFilled(int category, int recordSize, unsigned capacity = kDatabaseCapacity);
    void FreeDatabase(int category);        // records released, used 0, capacity 0
    bool AllocColumnIndex(unsigned count);  // zeroed, columnIndexLength = count
    bool AllocObjectList(unsigned count);   // zeroed, objectListLength = count
    bool AllocTextData(unsigned count);     // zeroed, textDataLength = count
    void FreeArrays();                      // columnIndex, objectList and textData released
    // Per-tile extra planes for mapCount map indices (zeroed; 1..256).
    bool AllocExtendedMaps(int mapCount);
    void FreeExtendedMaps();
    ExtendedMap* GetExtendedMap(int map);  // null when absent or not covered

    // ---- maps and tiles (argument order map, x, y)
    int MapCount() const { return header.mapCount; }
    bool SetMapHeader(int map, int width, int height, int level, int xOffset, int yOffset, int fillType,
                      int graphicsSet);
    bool SetMapSize(int map, int width, int height);
    bool AddMap(int width, int height);
    bool ClearMap(int map, bool full);
    bool SetTileByte(int map, int x, int y, int value);
    bool SetTileByte(int map, int x, int y, int value, int unused);
    bool SetTileType(int map, int x, int y, int type);
    bool SetTileAttributes(int map, int x, int y, int value);
    int GetTileAttributes(int map, int x, int y);
    bool SetTileBit2(int map, int x, int y, bool on);
    bool SetTileBit3(int map, int x, int y, bool on);
    bool SetTeleporterHaze(int map, int x, int y, bool on) { return SetTileBit2(map, x, y, on); }
    bool SetTeleporterOpen(int map, int x, int y, bool on) { return SetTileBit3(map, x, y, on); }
    // Note the order (x, y, map); 0 (a wall) outside the map.
    Tile GetTile(int x, int y, int map);
    bool SetMarker(int map, int x, int y, int value);
    int GetMarker(int map, int x, int y);  // 0 when no marker layer
    uint8_t GetSideGfx(int map, int x, int y, int side);
    bool SetSideGfx(int map, int x, int y, int side, int value);
    uint8_t GetHexDat(int map, int x, int y);       // low byte of the tile's word
    uint32_t GetHexDatWord(int map, int x, int y);  // the whole word
    bool SetHexDat(int map, int x, int y, uint32_t value);
    int GetWorldWidth();
    int GetWorldHeight();

    // ---- map lists
    bool AddWallOrnament(int map, int ornament);
    int FindWallOrnament(int map, int ornament);
    bool AddCreatureType(int map, int type);
    bool AddFloorOrnament(int map, int ornament);  // does nothing, false
    bool AddDoorOrnament(int map, int ornament);   // does nothing, false
    bool UpdateHeaderCounts();

    // ---- records and things
    uint8_t* GetRecord(int category, unsigned index);
    uint8_t* GetRecordUnchecked(int category, unsigned index);
    uint8_t* GetThingRecord(ThingId id);
    ThingId GetNextThing(ThingId id);
    int GetThingSubtype(ThingId id);
    ThingId AllocRecord(int category);
    ThingId GetFirstThing(int map, int x, int y);  // ThingEnd outside the model
    bool SetFirstThing(int map, int x, int y, ThingId id);
    bool LinkThing(int map, int x, int y, ThingId id);
    // Follows the chain from first, at most kMaxChainLength things and never
    // past a null id or a database without records; calls visit(id, ctx) for
    // each and returns how many it visited. visit may return false to stop.
    int WalkChain(ThingId first, bool (*visit)(ThingId id, void* ctx), void* ctx);

    // ---- record creators (fill a new record, return its id or ThingEnd)
    ThingId CreateDoor(int button, int vertical, int destroyable, int bashable, int ornament);
    ThingId CreateTeleporter(int targetX, int targetY, int targetMap);
    ThingId CreateText();
    ThingId CreateActuator();
    ThingId CreateCreature(int type, ThingId possessions, int cells, int count, int hp1, int hp2, int hp3, int hp4);
    ThingId CreateWeapon();
    ThingId CreateClothing(int type, int keep, int cursed, int broken);
    ThingId CreateScroll();
    ThingId CreatePotion(int type, int power);
    ThingId CreateContainer(int field);
    ThingId CreateMisc(int type, int keep, int value);
    ThingId CreateMissile();
    ThingId CreateCloud();

    // ---- Add operations: create and link onto the tile (order x, y, map)
    ThingId AddDoor(int x, int y, int map, int button, int vertical, int destroyable, int bashable, int ornament);
    bool AddDoor(ThingId* outId, int x, int y, int map, int button, int vertical, int destroyable, int bashable,
                 int ornament);
    ThingId AddTeleporter(int x, int y, int map, int targetX, int targetY, int targetMap, int option1 = 0,
                          int option2 = 0, int option3 = 0, int option4 = 0, int option5 = 0);
    ThingId AddActuator(int x, int y, int map, int type = 0, int value = 0, int wall = 0);
    ThingId AddCreature(int x, int y, int map, int type, ThingId possessions, int cells, int count, int hp1, int hp2,
                        int hp3, int hp4);
    bool AddCreature(ThingId* outId, int x, int y, int map, int type, ThingId possessions, int cells, int count,
                     int hp1, int hp2, int hp3, int hp4);
    ThingId AddWeapon(int x, int y, int map, int type = 0, int field1 = 0, int field2 = 0);
    ThingId AddClothing(int x, int y, int map, int type, int keep, int cursed, int broken);
    ThingId AddPotion(int x, int y, int map, int type, int power);
    ThingId AddContainer(int x, int y, int map, int field);
    ThingId AddMisc(int x, int y, int map, int type, int keep, int value);

    // Moves database source into the spare database target (11, 12 or 13).
    bool MoveDatabase(int source, int target);

    // Dungeon Master II form of the actuators on one tile (dm1_to_dm2.cpp):
    // the floor actuators of a floor tile, the wall actuators of a wall tile
    // (false for a tile that is not a wall).
    void ConvertFloorActuators(int map, int x, int y);
    bool ConvertWallActuators(int map, int x, int y, bool* ornamentsNeeded);

    // ---- fields
    int kind;
    uint8_t littleEndian;
    DungeonHeader header;
    MapHeader mapHeaders[kMaxMaps];
    MapHeader dm2MapHeaders[kMaxMaps];
    DungeonMap maps[kMaxMaps];
    ExtendedMap* extendedMaps;
    int extendedMapCount;  // map indices the extra planes cover
    uint8_t* markers;      // 256 x 32 x 32, index map*1024 + x*32 + y
    uint16_t* columnIndex;
    unsigned columnIndexLength;
    uint16_t* objectList;
    unsigned objectListLength;
    int textSize;
    uint16_t* textData;
    unsigned textDataLength;
    ThingDatabase databases[kThingCategories];
    uint16_t checksum;

protected:
    bool ValidMap(int map) const { return map >= 0 && map < kMaxMaps; }
    ThingId CreateRecord(int category);  // AllocRecord into a database with records
    ThingId LinkCreated(int x, int y, int map, ThingId id);
};

inline uint8_t* Dungeon::GetRecord(int category, unsigned index) {
    if (category < 0 || category >= kThingCategories) return nullptr;
    ThingDatabase& db = databases[category];
    if (!db.records || index >= db.capacity) return nullptr;
    return db.records + size_t(index) * size_t(db.recordSize);
}

// ---------------------------------------------------------------- TileStack
// The things of one tile taken apart into four position lists and written
// back as one chain ordered by position, then by order of addition.
constexpr int kTileStackListSize = 128;

class TileStack {
public:
    TileStack(Dungeon* dungeon, ThingId first);
    virtual ~TileStack();

    bool Add(ThingId id, int position);
    bool InsertAfter(ThingId newId, ThingId existingId, int position);
    void MarkRemoved(unsigned index, int position);
    ThingId Get(unsigned index, int position) const;
    unsigned Count(int position) const;
    bool Relink();

    Dungeon* dungeon;
    ThingId first;
    ThingId lists[4][kTileStackListSize];
    unsigned counts[4];
    bool removed[4][kTileStackListSize];
    bool modified;
};
