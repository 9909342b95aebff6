// LolDungeon: the levels of Lands of Lore (an unpacked maze
// "levelN.cmz.maz" and a script file "levelN.ini" per level, N from 1) read
// into the Dungeon model, as EobDungeon does for Eye of the Beholder. The
// maze has the layout of eob_dungeon.h with any number (4 or more) of bytes
// per tile; the first four are the wall codes of sides 0 to 3.
//
// Start of the script file (only this much is read), big-endian:
//   0   4 chars   chunk tag
//   4   u32       file length
//   8   8 chars   form type
//   16  4 x u16   four values
//   24  4 chars   text chunk tag
//   28  u32       text chunk size n
//   32  u16 ...   string offsets, read up to and including the first >= n,
//                 at most 128
//   then          as many NUL-terminated strings (up to 64 characters kept)
// The level's name is the first string, or the second when the first holds
// a '.'; it chooses the map's graphics set.
//
// Beside it: the reader and text dump of a Lands of Lore saved game.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "formats/eob_dungeon.h"

class ZFile;

// Tile byte of one maze square from its four wall codes, and what the
// square holds besides: a door (with its button value) or a creature group.
struct LolSquare {
    uint8_t tile;
    int door;       // -1 none, else the door's button value
    bool creature;  // a creature group of type kLolCreatureType
};
constexpr int kLolCreatureType = 19;
LolSquare LolSquareOfCodes(const uint8_t codes[4]);
// Graphics set of a level name (exact comparison), 0 when unknown.
int LolGraphicsSetOf(const char* levelName);

// The strings of a level's script file, in order (logged as they are read),
// and the level name they give ("" when none). False when the file is too
// short for the fixed start.
struct LolLevelScript {
    std::vector<std::string> strings;
    std::string levelName;
};
bool ReadLolLevelScript(ZFile* stream, LolLevelScript* out);

class LolDungeon : public EobDungeon {
public:
    static constexpr int kMaxLevels = 32;

    LolDungeon();
    ~LolDungeon() override;

    // Reads level1.cmz.maz, level2.cmz.maz, ... (and their .ini files)
    // from the folder of the stream's path until one is missing. True when
    // at least one level was read and every maze read was whole.
    bool Read(ZFile* file, bool embedded) override;
    bool SaveFile(const char* path, bool embedded) override;
};

// A Lands of Lore saved game, the fields the dump shows.
struct LolSaveChampion {
    char name[64] = {};
    int hitPoints = 0, maxHitPoints = 0, mana = 0, maxMana = 0;
    int levels[3] = {};  // fighter, thief, wizard
    uint32_t experience[3] = {};
};
struct LolSaveItem {
    int map = 0;
    int type = 0;
    int charges = 0;
};
struct LolSaveGame {
    static constexpr int kChampions = 3;
    static constexpr int kInventory = 50;
    static constexpr int kItems = 400;
    static constexpr int kMaps = 30;
    static constexpr int kMapBlock = 2500;
    static constexpr int kMapBytesShown = 1024;

    char saveName[49] = {};
    LolSaveChampion champions[kChampions];
    uint16_t inventory[kInventory] = {};
    LolSaveItem items[kItems];
    uint8_t maps[kMaps][kMapBlock] = {};
};

// Fills the record from the fixed offsets of the stream's file; a field the
// file is too short for keeps what it held. False for an invalid stream.
bool ReadLolSave(ZFile* stream, LolSaveGame* save);
// Writes the record as text into the stream; item names come from the
// "ITEM" column of the table at itemTablePath (row = item type), "" for a
// type without a row. False for an invalid stream or record.
bool DumpLolSave(ZFile* stream, const LolSaveGame* save, const char* itemTablePath = "qdl/LOL_Items.csv");
