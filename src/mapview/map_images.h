// Map images and the tileset collection.
//
// TilesetCollection: the editor's numbered tilesets, each the 16 tile pictures cut
// from a tileset strip (a BMP whose top 16 rows hold sixteen 16 x 16 tiles
// side by side, in the order of the map view's tile pictures), plus the
// dungeon being edited. The editor element keeps one for its lifetime.
//
// DungeonImage_Map / DungeonImage_World: one map as a 512 x 512 BMP, or every
// map of one level at its world offset on a 4096 x 4096 BMP drawn with the
// Dungeon Master II tilesets, both drawn by the map view.
#pragma once

class Dungeon;
class GImage;
class ZFile;

class TilesetCollection {
public:
    TilesetCollection();
    // Releases the tilesets (the dungeon belongs to whoever set it).
    virtual ~TilesetCollection();
    TilesetCollection(const TilesetCollection&) = delete;
    TilesetCollection& operator=(const TilesetCollection&) = delete;

    // Stores the pointer; whether it passes the pointer test.
    bool SetDungeon(Dungeon* dungeon);
    // Releases the current slots and makes n empty ones (none for n <= 0);
    // false only when the slot array cannot be had (then there are none).
    bool SetTilesetCount(int n);
    // Fills slot n with the 16 tiles of the BMP strip in the stream; false
    // when n is not a slot. A stream without a picture gives 16 empty tiles.
    bool LoadTileset(ZFile* stream, int n);
    // The 16 tile pictures of slot n, or null when n is not a slot or the
    // slot was never loaded.
    GImage** GetTileset(int n);

    Dungeon* dungeon;
    int tilesetCount;
    GImage*** tilesets;  // tilesetCount slots, each null or 16 pictures (ZMEM blocks)

private:
    void ReleaseSlot(int n);
    void ReleaseSlots();
};

// Writes map `map` of the dungeon to "<name>.bmp" (512 x 512, built-in tile
// pictures). False for a dungeon that fails the pointer test, a map index
// outside the model, or a file that cannot be written.
bool DungeonImage_Map(int map, Dungeon* dungeon, const char* name);
// Writes every map whose level is `altitude` at its world offset to
// "<name>.bmp" (4096 x 4096, black where no map is). False as above.
bool DungeonImage_World(int altitude, Dungeon* dungeon, const char* name);
