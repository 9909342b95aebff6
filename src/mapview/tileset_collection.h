// The tileset collection: the editor's numbered tilesets, each the 16 tile
// pictures cut from a tileset strip (a BMP whose top 16 rows hold sixteen
// 16 x 16 tiles side by side, in the order of the map view's tile
// pictures), plus the dungeon being edited. The editor element keeps one for its lifetime.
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
