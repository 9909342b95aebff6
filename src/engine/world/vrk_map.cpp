/*
 * Stores one map as parallel planes indexed by cell, with a separate mark plane made on demand.
 * AllocPlanes has to run before the planes can be filled. Several getters answer 0 until bValid is
 * set, while most setters need only their plane, so squares can be written before the map counts
 * as valid. SetSquareType works on types, tile bytes and wall faces together; SetTileByte and
 * SetFromTileByte leave the faces alone.
 */
#include "engine/world/vrk_map.h"

#include <cstdint>

#include "core/log.h"
#include "core/zmem.h"

VRKMap::VRKMap() = default;

// Adds two columns and two rows: VRKMap(32, 32) holds 34 by 34 cells, and iWidth and iHeight say
// 34. AllocPlanes itself takes the size as given.
VRKMap::VRKMap(int width, int height) { AllocPlanes(width + 2, height + 2); }

VRKMap::~VRKMap() {
    FreePlanes();
    ZReleaseMem(xMarks);
}

// Leaves the mark plane to the callers, which release it themselves. The pointers go to null
// because the accessors take null to mean that there is no plane.
void VRKMap::FreePlanes() {
    ZReleaseMem(xSquareTypes);
    ZReleaseMem(xTileBytes);
    ZReleaseMem(xStairs);
    ZReleaseMem(xFaces);
    ZReleaseMem(xSideGfx);
    ZReleaseMem(xHexDat);
    xSquareTypes = xTileBytes = xStairs = xFaces = xSideGfx = nullptr;
    xHexDat = nullptr;
}

bool VRKMap::AllocPlanes(int width, int height) {
    FreePlanes();
    // The mark plane was sized for the old dimensions, so it cannot outlive a resize; the next
    // SetMark makes a new one.
    ZReleaseMem(xMarks);
    xMarks = nullptr;
    bMarkPlane = 0;
    // The limit keeps the sizes within an int: 4096 * 4096 * 4 is 67,108,864. On refusal the old
    // planes are already gone, while iWidth and iHeight keep their former values.
    if (width < 1 || height < 1 || width > 4096 || height > 4096) return false;
    iWidth = width;
    iHeight = height;
    const int n = width * height;
    xSquareTypes = static_cast<uint8_t*>(ZRequestMem(n, 1));
    xTileBytes = static_cast<uint8_t*>(ZRequestMem(n, 1));
    xStairs = static_cast<uint8_t*>(ZRequestMem(n, 1));
    xFaces = static_cast<uint8_t*>(ZRequestMem(n, 4));
    xSideGfx = static_cast<uint8_t*>(ZRequestMem(n, 4));
    xHexDat = static_cast<int32_t*>(ZRequestMem(n, 4));
    return xSquareTypes && xTileBytes && xStairs && xFaces && xSideGfx && xHexDat;
}

int VRKMap::GetSquareType(int x, int y) const {
    if (!bValid || xSquareTypes == nullptr || !IsInside(x, y)) return 0;
    return xSquareTypes[Cell(x, y)];
}

int VRKMap::GetTileByte(int x, int y) const {
    if (!bValid || xTileBytes == nullptr || !IsInside(x, y)) return 0;
    return xTileBytes[Cell(x, y)];
}

uint8_t* VRKMap::GetStairsInfo(uint8_t* out, int x, int y) const {
    if (out == nullptr) return nullptr;
    *out = (bValid && xStairs != nullptr && IsInside(x, y)) ? xStairs[Cell(x, y)] : 0;
    return out;
}

bool VRKMap::SetStairsInfo(int x, int y, int byte) {
    if (xStairs == nullptr || !IsInside(x, y)) return false;
    xStairs[Cell(x, y)] = static_cast<uint8_t>(byte);
    return true;
}

int VRKMap::GetWallSide(int x, int y, int side) const {
    if (!bValid || xFaces == nullptr || side < 0 || side > 3 || !IsInside(x, y)) return 0;
    return xFaces[Cell(x, y) * 4 + side];
}

// The result -1 reports only a map that is not valid; a bad side or square returns 0 as well, with
// nothing written.
int VRKMap::SetWallSide(int x, int y, int side, int kind) {
    if (!bValid) return -1;
    if (xFaces != nullptr && side >= 0 && side <= 3 && IsInside(x, y))
        xFaces[Cell(x, y) * 4 + side] = static_cast<uint8_t>(kind);
    return 0;
}

int VRKMap::GetSideGfx(int x, int y, int side) const {
    // Stored numbers are 0 to 255, so -1 cannot be mistaken for one.
    if (side < 0 || side > 3 || xSideGfx == nullptr || !IsInside(x, y)) return -1;
    return xSideGfx[Cell(x, y) * 4 + side];
}

bool VRKMap::SetSideGfx(int x, int y, int side, int number) {
    if (side < 0 || side > 3 || xSideGfx == nullptr || !IsInside(x, y)) return false;
    xSideGfx[Cell(x, y) * 4 + side] = static_cast<uint8_t>(number);
    return true;
}

int32_t VRKMap::GetHexDat(int x, int y) const {
    if (xHexDat == nullptr || !IsInside(x, y)) return 0;
    return xHexDat[Cell(x, y)];
}

bool VRKMap::SetHexDat(int x, int y, int32_t word) {
    if (!IsInside(x, y)) {
        LogColor(0, 4, 0, "HEXDAT: [%04X] => %d %d over %d %d\n", static_cast<unsigned>(word), x, y, iWidth, iHeight);
        return false;
    }
    if (xHexDat == nullptr) return false;
    xHexDat[Cell(x, y)] = word;
    return true;
}

bool VRKMap::AllocMarkPlane() {
    if (xMarks == nullptr) xMarks = static_cast<uint8_t*>(ZRequestMem(iWidth * iHeight, 1));
    bMarkPlane = xMarks != nullptr ? 1 : 0;
    return xMarks != nullptr;
}

int VRKMap::GetMark(int x, int y) const {
    // The default mark answers for all squares until a plane exists; after that it serves only
    // squares outside the map, and inside ones read the plane even if they were never marked.
    if (!bMarkPlane || xMarks == nullptr || !IsInside(x, y)) return iDefaultMark;
    return xMarks[Cell(x, y)];
}

bool VRKMap::SetMark(int x, int y, int mark) {
    // The range test comes first so that a call outside the map does not allocate the plane.
    if (!IsInside(x, y) || !AllocMarkPlane()) return false;
    xMarks[Cell(x, y)] = static_cast<uint8_t>(mark);
    return true;
}

bool VRKMap::SetTileByte(int x, int y, int byte) {
    if (xTileBytes == nullptr || !IsInside(x, y)) return false;
    xTileBytes[Cell(x, y)] = static_cast<uint8_t>(byte);
    return true;
}

bool VRKMap::SetSquareType(int x, int y, int type) {
    if (xSquareTypes == nullptr || xTileBytes == nullptr || xFaces == nullptr || !IsInside(x, y)) return false;
    const int c = Cell(x, y);
    xSquareTypes[c] = static_cast<uint8_t>(type);
    if (type == kVRKSquareWall || type == kVRKSquareBlock) {
        // Clears the type bits and keeps the low five, so 0x75 becomes 0x15. Wall and block look
        // alike in the tile byte; only xSquareTypes tells them apart.
        xTileBytes[c] &= 0x1F;
        for (int s = 0; s < 4; ++s) xFaces[c * 4 + s] = 1;
    } else if (type == kVRKSquareFloor) {
        xTileBytes[c] = static_cast<uint8_t>((xTileBytes[c] & 0x1F) | (kVRKSquareFloor << 5));
        // Sides run 0 (y - 1), 1 (x + 1), 2 (y + 1), 3 (x - 1), so (s + 2) % 4 is the opposite
        // side. With a wall at x + 1, s is 1 and the wall's side 3, which looks back at this
        // floor, is set.
        static const int kDx[4] = {0, 1, 0, -1}, kDy[4] = {-1, 0, 1, 0};
        for (int s = 0; s < 4; ++s) {
            const int nx = x + kDx[s], ny = y + kDy[s];
            if (!IsInside(nx, ny)) continue;  // read as a wall, not written
            const int n = Cell(nx, ny);
            if ((xTileBytes[n] >> 5) != kVRKSquareWall)
                xFaces[c * 4 + s] = 0;
            else
                xFaces[n * 4 + (s + 2) % 4] = 1;
        }
    }
    return true;
}

bool VRKMap::SetFromTileByte(int x, int y, int byte) {
    if (xSquareTypes == nullptr || xTileBytes == nullptr || !IsInside(x, y)) return false;
    // The type is taken from the same byte that is stored: 0x9A gives type 4. The mask drops bits
    // above the eighth, which the cast drops from the stored byte too.
    xSquareTypes[Cell(x, y)] = static_cast<uint8_t>((byte >> 5) & 7);
    xTileBytes[Cell(x, y)] = static_cast<uint8_t>(byte);
    return true;
}

bool VRKMap::TracePrint() const {
    LogColor(0, 0, 14, "TRACE MAP: %08lx / num=%d / dim=%d*%d / offset=%d/%d/%d | valid=%d\n",
             static_cast<unsigned long>(reinterpret_cast<uintptr_t>(this)), iNumber, iWidth, iHeight, iAltitude,
             iXOffset, iYOffset, bValid);
    return true;
}
