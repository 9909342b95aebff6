// What a reader of another game keeps beyond the tile bytes and hands to
// the engine's map builder: the whole word of each cell and the creatures
// and items it placed (the Bloodwych reader's). A dungeon offers it through
// Dungeon::CellRecords, null when it keeps none.
#pragma once
#include <cstdint>

struct DungeonPlacedCreature {
    int map, x, y;
    int type;
    int hitPoints;
};

struct DungeonPlacedItem {
    int map, x, y;
    int position;  // the corner of the cell
    int type;
};

class DungeonCellRecords {
public:
    virtual ~DungeonCellRecords() = default;
    // The reader's whole word of a cell, 0 outside its planes.
    virtual uint32_t CellWord(int map, int x, int y) = 0;
    virtual int CreatureCount() const = 0;
    virtual DungeonPlacedCreature Creature(int index) const = 0;
    virtual int ItemCount() const = 0;
    virtual DungeonPlacedItem Item(int index) const = 0;
};
