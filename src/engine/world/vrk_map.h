// VRKMap: one engine level, a grid of cells in planes (square type, tile
// byte, stairs, four wall faces, four side graphics, a 32-bit word per cell,
// an optional mark plane) with a one-cell border round the dungeon map:
// dungeon cell (x, y) is map cell (x + 1, y + 1). Cells outside the grid
// read as 0 (walls) and are never written.
#pragma once
#include <cstdint>

#include "engine/world/vrk_object.h"

class Dungeon;
class VRKEngine;

enum VRKSquareType {
    kVRKSquareWall = 0,
    kVRKSquareFloor = 1,
    kVRKSquarePit = 2,
    kVRKSquareStairs = 3,
    kVRKSquareDoor = 4,
    kVRKSquareTeleporter = 5,
    kVRKSquareTrickWall = 6,
    kVRKSquareExtern = 7,
    kVRKSquareBlock = 8,  // a solid Bloodwych block
};

class VRKMap {
public:
    VRKMap();
    // width + 2 by height + 2 cells with all six planes allocated.
    VRKMap(int width, int height);
    VRKMap(const VRKMap&) = delete;
    VRKMap& operator=(const VRKMap&) = delete;
    virtual ~VRKMap();

    // Frees the planes and allocates them zeroed for width x height cells
    // (border included); false when a plane cannot be had.
    bool AllocPlanes(int width, int height);
    void SetValid(bool on) { bValid = on ? 1 : 0; }
    bool IsValid() const { return bValid != 0; }
    bool IsInside(int x, int y) const { return x >= 0 && y >= 0 && x < iWidth && y < iHeight; }

    int GetWidth() const { return iWidth; }
    int GetHeight() const { return iHeight; }
    int GetSquareType(int x, int y) const;
    int GetTileByte(int x, int y) const;
    uint8_t* GetStairsInfo(uint8_t* out, int x, int y) const;
    int GetWallSide(int x, int y, int side) const;
    int GetWallSideAt(VRKTilePos pos) const { return GetWallSide(pos.iX, pos.iY, pos.iSide); }
    int SetWallSide(int x, int y, int side, int kind);
    int SetWallSideAt(VRKTilePos pos, int kind) { return SetWallSide(pos.iX, pos.iY, pos.iSide, kind); }
    int GetSideGfx(int x, int y, int side) const;
    bool SetSideGfx(int x, int y, int side, int number);
    int32_t GetHexDat(int x, int y) const;
    bool SetHexDat(int x, int y, int32_t word);
    int GetMark(int x, int y) const;
    bool SetMark(int x, int y, int mark);
    bool AllocMarkPlane();
    bool SetTileByte(int x, int y, int byte);
    bool SetStairsInfo(int x, int y, int byte);
    bool SetSquareType(int x, int y, int type);
    bool SetFromTileByte(int x, int y, int byte);
    static bool IsItemCategory(int category) { return category >= 5 && category <= 10; }
    static bool IsItemThing(uint16_t thing) { return IsItemCategory((thing >> 10) & 15); }
    bool TracePrint() const;

    // ---- the map builder (vrk_map_builder.cpp)
    // Makes this map the engine level of dungeon map m: its planes from the
    // map's header and tiles, and the engine objects of its things, each
    // registered once with the engine. dataSet is the engine's data set; the
    // dungeon's kind picks the game branches. False for a null dungeon, an
    // invalid engine or planes that cannot be had; true with the map valid.
    bool BuildFromDungeon(VRKEngine* engine, Dungeon* dungeon, int m, int dataSet);
    // One item thing of dungeon cell (x, y) of map as a floor item (z 0).
    bool CreateItemFromThing(VRKEngine* engine, Dungeon* dungeon, int map, uint16_t thing, int x, int y);

    // ---- fields, in this order
    int32_t iXOffset = 0, iYOffset = 0;
    int32_t iAltitude = 0;
    int32_t iWidth = 34, iHeight = 34;
    int32_t iNumber = 0;
    int32_t iPackage = 0;
    // The tileset row the view draws the level with: its set and number
    // (the graphics set of the map's header, 0 where the kind has none).
    int32_t iTilesetSet = 0;
    int32_t iTilesetNumber = 0;
    VRKVector3 f3Ambient = {0.5f, 0.5f, 0.5f};
    uint8_t bMarkPlane = 0;
    uint8_t iDefaultMark = 0;
    uint8_t* xMarks = nullptr;
    uint8_t* xSquareTypes = nullptr;
    uint8_t* xTileBytes = nullptr;
    uint8_t* xStairs = nullptr;
    uint8_t* xFaces = nullptr;    // four per cell
    uint8_t* xSideGfx = nullptr;  // four per cell
    int32_t* xHexDat = nullptr;
    uint8_t bValid = 0;
    VRKEngine* xEngine = nullptr;

private:
    int Cell(int x, int y) const { return x + y * iWidth; }
    void FreePlanes();
};
