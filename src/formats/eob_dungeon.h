// EobDungeon: the level files of Eye of the Beholder (one "levelN.maz" maze
// and one "levelN.inf" level script per level, N from 1) read into the
// Dungeon model, so that the editor, the conversion to Dungeon Master II
// and the other readers of the model can use such a dungeon. The levels are
// taken from the folder of the stream's path. Nothing is ever written.
//
// Maze file, words u16 little-endian:
//   0  width (tiles)
//   2  height (tiles)
//   4  bytes per tile (4 in the game's files)
//   6  width x height tiles row by row (y outer, x inner); the first four
//      bytes of a tile are the wall codes of its sides 0 to 3 (N, E, S, W)
// The level script is a CPS container around the layout of eob_inf_file.h.
//
// LolDungeon (lol_dungeon.h) derives from this class.
#pragma once

#include <cstdint>
#include <string>

#include "dungeon/dungeon.h"

class ZFile;

// The creature names the importer's creature types stand for: type
// 2 x level index + 0 for a level's first monster file, + 1 for its second.
constexpr int kEobCreatureNameCount = 24;
extern const char* const EobCreatureNames[kEobCreatureNameCount];
// The name of a creature type, "" outside the table.
const char* EobCreatureName(int type);
// The names as the map editor's thing list shows them: the importer fills
// the table when it reads the script of a first level, so until then (in
// this process) every name is "", and EobCreatureName afterwards.
const char* EobImportedCreatureName(int type);

// Tile bytes of one maze square, chosen from its four wall codes.
struct EobSquare {
    uint8_t tile;
    bool word28;  // all four sides 28: the per-tile word is set to 28
};
EobSquare EobSquareOfSides(const uint8_t sides[4]);
// Graphics set of a wall-set name (exact comparison), 0 when unknown.
int EobGraphicsSetOf(const char* wallset);

// A level file beside the stream's file: "<folder>/<name>", or the bare
// name when the stream has no folder.
std::string LevelFilePath(ZFile* stream, const char* name);

// The size fields of an unpacked maze (a .maz file) and where its tiles
// start; `tiles` null when the file cannot hold a maze of that size.
struct MazeView {
    int width = 0;  // as in the file
    int height = 0;
    int bytesPerTile = 0;
    const uint8_t* tiles = nullptr;
    uint32_t tileBytes = 0;  // bytes after the six header bytes
    // The bytes of tile (x, y), or null when the file ends before it.
    const uint8_t* Tile(int x, int y) const;
};
// Reads the header of the maze in the stream. False (logged, with the
// file's name) for a file shorter than its header or bytes per tile below
// 4; a file that ends inside its tiles is read as far as it goes (logged).
bool ReadMazeView(ZFile* stream, const char* path, MazeView* out);

// Extra planes for `maps` map indices, each 32 x 32; logged when the block
// cannot be had.
bool AllocImportedPlanes(Dungeon* d, int maps);

class EobDungeon : public Dungeon {
public:
    static constexpr int kMaxLevels = 16;
    static constexpr int kExtendedMaps = 64;
    // Maps of the model hold at most 32 x 32 tiles; larger mazes are cut.
    static constexpr int kMaxSide = 32;

    EobDungeon();
    ~EobDungeon() override;

    // Reads level1.maz, level2.maz, ... (and their .inf files) from the
    // folder of the stream's path until one is missing. True when at least
    // one level was read and every maze read was whole.
    bool Read(ZFile* file, bool embedded) override;
    // The game's files are only read: nothing reaches the disk; true.
    bool SaveFile(const char* path, bool embedded) override;
    bool Write(ZFile* stream, bool embedded);

    // Header, map headers, tiles, lists and first things of all maps
    // cleared, and fresh empty databases; the second form also sets the
    // header's first word to 1.
    void Clear();
    void ClearAndMark();

protected:
    // Opens the maze of level j (nameFormat with the number j + 1, beside
    // the stream's file), reads its header and sizes map j (at most 32 x
    // 32). False when the file is missing or refused: the reading ends.
    // *whole becomes false for a refused or truncated maze.
    bool BeginLevel(ZFile* file, const char* nameFormat, int j, ZFile* maze, MazeView* view, bool* whole);
    // Calls visit(x, y, tile bytes) for every tile of map j the maze holds.
    template <class Visit>
    static void ForEachTile(const MazeView& view, Visit visit) {
        for (int x = 0; x < view.width && x < kMaxSide; ++x)
            for (int y = 0; y < view.height && y < kMaxSide; ++y)
                if (const uint8_t* bytes = view.Tile(x, y)) visit(x, y, bytes);
    }
    // The tile byte keeps bit 4 where the square already holds things.
    void StoreTile(int map, int x, int y, uint8_t tile);
    // The start word: x, y, facing, map.
    void SetStart(int x, int y, int facing, int map);
};
