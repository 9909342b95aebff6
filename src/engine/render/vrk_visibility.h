// The visibility tables of the level being drawn: a never-visible table
// (rock with no open neighbour) and an occlusion table (tiles outside the
// viewer's cone or not reached from the viewer through open tiles), with
// the visited and reached tables of the fill between them. Each table has
// the level's size, indexed [column][row]; 1 is marked. Every engine keeps
// its own set (VRKVisibility, reached through engine.Component). The tile
// drawer skips a tile either table marks; nothing in the frame computes
// them, so they stay clear and every tile of the traversal is drawn.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/vrk_billboard.h"
#include "engine/world/vrk_engine.h"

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

// The view's tables of one engine, and its switch for the billboards that
// the view leaves out (DrawBillboard, vrk_billboard.h).
struct VRKVisibility : VRKEngineComponent {
    static constexpr int kKind = kVRKComponentVisibility;
    explicit VRKVisibility(VRKEngine&) {}

    VRKViewGrid NeverVisibleGrid, OcclusionGrid, VisitedGrid, ReachedGrid;
    // Set once the never-visible table was computed.
    uint8_t bNeverVisibleComputed = 0;
    // Writes each stage of the computations as text files (off).
    uint8_t bVisibilityDebugDump = 0;
    // Billboards whose quad lies wholly outside the view volume are not
    // sent to GL (on); clear, every billboard is drawn as before.
    uint8_t bSkipUnseenBillboards = 1;
    // The masked pictures of a traversal are held and sent grouped (on,
    // with the skipping); clear, each is drawn when the traversal reaches it.
    uint8_t bGroupBillboards = 1;
    // While a traversal with the grouping draws its tiles, helper threads
    // make the sprites of the tiles with objects before they are drawn
    // (on); clear, the traversal makes each when it gets there.
    uint8_t bWalkAhead = 1;
    // The tiles whose sprites the helpers made, and those whose tests of
    // the pictures the batch took from them (counted, never reset).
    int64_t iTilesMadeAhead = 0;
    int64_t iTestsTakenAhead = 0;
    VRKBillboardBatch xBillboards;
};

// The tables of the engine (built on first use).
VRKVisibility& VRK_Visibility(VRKEngine& engine);

// For the local player's level (the client interface's player), in the
// player's engine; nothing without a player or level.
void ComputeNeverVisible();
// For the same level and the player's heading, from tile (x, y).
void ComputeOcclusion(float viewerX, float viewerY);
// The computations for a given level and heading, into the tables of the
// level's engine (nothing for a level without one).
void ComputeNeverVisibleFor(const VRKMap* level);
void ComputeOcclusionFor(const VRKMap* level, int x, int y, float heading);
// Marks the tiles reached from (column, row) through open tiles as visited
// and reached, and the walls bordering them as visited; stops at occluded
// tiles. Uses its own stack (a level can be 258 x 258).
void FloodReachable(const VRKMap* level, int column, int row);
// True when either table of the level's engine marks the tile.
bool IsTileHidden(const VRKMap* level, int column, int row);
