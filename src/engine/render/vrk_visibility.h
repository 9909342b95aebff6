// The visibility tables of the level being drawn: a never-visible table
// (rock with no open neighbour) and an occlusion table (tiles outside the
// viewer's cone or not reached from the viewer through open tiles), with
// the visited and reached tables of the fill between them. Each table has
// the level's size, indexed [column][row]; 1 is marked. The tile drawer
// skips a tile either table marks; nothing in the frame computes them, so
// they stay clear and every tile of the traversal is drawn.
#pragma once

#include <cstdint>
#include <vector>

class VRKMap;

class VRKViewGrid {
public:
    // width x height entries, all 0.
    void Reset(int width, int height);
    int GetWidth() const { return iWidth; }
    int GetHeight() const { return iHeight; }
    // 0 outside the table.
    int Get(int column, int row) const;
    // Nothing outside the table.
    void Set(int column, int row, int value);
    void Fill(int value);

private:
    int iWidth = 0, iHeight = 0;
    std::vector<int32_t> axCells;  // column-major
};

extern VRKViewGrid NeverVisibleGrid, OcclusionGrid, VisitedGrid, ReachedGrid;
// Set once the never-visible table was computed.
extern uint8_t bNeverVisibleComputed;
// Writes each stage of the computations as text files (off).
extern uint8_t bVisibilityDebugDump;

// For the local player's level (the client interface's player); nothing
// without a player or level.
void ComputeNeverVisible();
// For the same level and the player's heading, from tile (x, y).
void ComputeOcclusion(float viewerX, float viewerY);
// The computations for a given level and heading.
void ComputeNeverVisibleFor(const VRKMap* level);
void ComputeOcclusionFor(const VRKMap* level, int x, int y, float heading);
// Marks the tiles reached from (column, row) through open tiles as visited
// and reached, and the walls bordering them as visited; stops at occluded
// tiles. Uses its own stack (a level can be 258 x 258).
void FloodReachable(const VRKMap* level, int column, int row);
// True when either table marks the tile.
bool IsTileHidden(int column, int row);
