// BloodwychDungeon: a Bloodwych level file read into the Dungeon model.
// Eight levels of two-byte cells become tiles of the square types the model
// knows; the whole Bloodwych word of every cell stays in the extra word
// plane, where the engine's map builder reads it. The creature and item
// files of the game fill two tables of their own for the same builder.
#pragma once

#include <cstdint>

#include "dungeon/dungeon.h"
#include "dungeon/dungeon_cell_records.h"

class ZFile;

// One creature record of the creatures file, its 16 bytes kept as read.
struct BloodwychCreature {
    uint8_t bytes[16];

    int X() const { return bytes[0]; }
    int Y() const { return bytes[1]; }
    int Map() const { return bytes[4]; }
    int HitPoints() const { return bytes[8] | (bytes[9] << 8); }
    int Type() const { return bytes[11]; }
};

// One item of the items file, placed through CellToMapPos.
struct BloodwychItem {
    int32_t cellIndex;
    int32_t map;
    int32_t x;
    int32_t y;
    int32_t position;
    int32_t type;
    int32_t value;
};

// The place of a global cell index.
struct BloodwychCellPos {
    int map;
    int x;
    int y;
};

class BloodwychDungeon : public Dungeon {
public:
    static constexpr int kLevels = 8;
    static constexpr int kExtendedMaps = 64;
    static constexpr int kMaxCreatures = 80;
    static constexpr int kMaxItems = 256;
    // The fixed part before the cells: widths, heights, 16 unused bytes,
    // x offsets, y offsets, 8 unused bytes.
    static constexpr uint32_t kLevelHeaderBytes = 56;

    BloodwychDungeon();
    ~BloodwychDungeon() override;

    // Reads a level file from the start of the stream. False for an invalid
    // stream, a file shorter than its level header, or cells missing at the
    // end (the cells that are there are read; the rest stay wall).
    bool Read(ZFile* file, bool embedded) override;
    // Bloodwych files are not written: nothing happens, false (a save that
    // wrote nothing is not reported as done).
    bool SaveFile(const char* path, bool embedded) override;

    // The level and the cell of a global cell index (levels in file order).
    BloodwychCellPos CellToMapPos(int index) const;

    // The items file (MOD0.OB) and the creatures file (MOD0.CR). True when
    // the whole file was read; a truncated one keeps what was complete.
    bool LoadItems(ZFile* file);
    bool LoadCreatures(ZFile* file);

    // The whole Bloodwych word of a cell (b x 256 + c), 0 outside the
    // planes; GetHexDat gives only its low byte.
    uint32_t CellWord(int map, int x, int y);

    // The records the engine's map builder reads (dungeon_cell_records.h):
    // the creatures and items read, at most kMaxCreatures and kMaxItems.
    DungeonCellRecords* CellRecords() override { return &xCellRecords; }
    int CreatureCount() const;
    DungeonPlacedCreature Creature(int index) const;
    int ItemCount() const;
    DungeonPlacedItem Item(int index) const;

    // Per level: the width and height bytes as read, the cell count and
    // the first global cell index.
    int levelWidth[kLevels];
    int levelHeight[kLevels];
    int levelCellCount[kLevels];
    int levelFirstCell[kLevels];

    BloodwychCreature creatures[kMaxCreatures];
    int creatureCount;
    BloodwychItem items[kMaxItems];
    int itemCount;

private:
    // The records as a view object of its own rather than a second base:
    // behind the large dungeon base, a second base would sit far from the
    // object's start, which the sanitizers' type checks refuse.
    class CellRecordsView final : public DungeonCellRecords {
    public:
        explicit CellRecordsView(BloodwychDungeon* dungeon) : xDungeon(dungeon) {}
        uint32_t CellWord(int map, int x, int y) override { return xDungeon->CellWord(map, x, y); }
        int CreatureCount() const override { return xDungeon->CreatureCount(); }
        DungeonPlacedCreature Creature(int index) const override { return xDungeon->Creature(index); }
        int ItemCount() const override { return xDungeon->ItemCount(); }
        DungeonPlacedItem Item(int index) const override { return xDungeon->Item(index); }

    private:
        BloodwychDungeon* xDungeon;
    };
    CellRecordsView xCellRecords{this};
};

// The tile byte of a Bloodwych cell word (high byte b, low byte c).
uint8_t BloodwychTileOfWord(uint8_t b, uint8_t c);
