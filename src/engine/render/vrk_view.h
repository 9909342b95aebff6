// The 3D view: the first-person view of the level a party stands on, drawn
// once per frame with fixed-function GL into the upper part of the window.
// DrawView sets the projection and camera from the viewer's eye and head
// rotation, selects the tileset and walks the level's tiles from far to
// near in the facing direction (a cone widening one tile per row); each
// tile draws its floor and ceiling, then its faces, then the objects
// standing on it. World units: a tile is 8, the centre of tile (c, r) is
// at (c * 8, -r * 8, 0), floors at z 0, ceilings at z 8, z up.
//
// The frame's walk over the world (tile lists, objects) holds the engine's
// world mutex, so the tick's sweep cannot delete what is being drawn.
//
// Open points settled here: map mode draws each square as a 16-pixel cell
// (64 in the four-level map mode) in a flat colour by square type, and
// missiles and creatures as small squares; the door panel is a billboard
// standing at the tile centre across the door; the Bloodwych door colour
// parts are drawn as the plain panel.
#pragma once

#include <cstdint>

class VRKMap;
class VRKObject;
class VRKPlayer;

// The eighteen texture ids of the level's tileset that the view draws with.
struct VRKCurrentTileset {
    int32_t iWallA, iWallB;  // walls on even and odd tiles
    int32_t iPillar;
    int32_t iWallDoor;  // door frames
    int32_t iInterWall;
    int32_t iInterDoorImage, iInterDoorMask;
    int32_t iInterDoorFrameImage, iInterDoorFrameMask;
    int32_t iRoofA, iRoofB;
    int32_t iFloorA, iFloorB;
    int32_t iPitFloorImage, iPitFloorMask;
    int32_t iPitWall;
    int32_t iPitOpen;         // copied, not drawn
    int32_t iTrickWallFloor;  // copied, not drawn
};
// The current engine's tileset is VRK_Render().CurrentTileset, and its
// full-bright switch VRK_Render().bFullBright (vrk_render_state.h): every
// face and sprite in white light while set (starts clear).

// The sprite routines of the object kinds on a tile. The tile drawer
// translates to the object's place and calls the routine with the object,
// the viewer, the tile and the tile's light colour. A null entry draws
// nothing.
using VRKTileSpriteFn = bool (*)(VRKObject* object, VRKPlayer* viewer, int tileX, int tileY, float red, float green,
                                 float blue);
struct VRKSpriteHooks {
    VRKTileSpriteFn DrawItemSprite = nullptr;
    VRKTileSpriteFn DrawMissileSprite = nullptr;
    VRKTileSpriteFn DrawCreature = nullptr;
    bool (*DrawOtherParty)(VRKObject* party, VRKPlayer* viewer, float red, float green, float blue) = nullptr;
    bool (*DrawExplosionSprite)(VRKObject* explosion, VRKPlayer* viewer) = nullptr;
    VRKTileSpriteFn DrawFloorDecoration = nullptr;
    VRKTileSpriteFn DrawWallDecoration = nullptr;
};
VRKSpriteHooks& VRK_SpriteHooks();

// Whether a heading lies in a facing sector (0 north: -45..45 and 315 or
// more; 1 east 45..135; 2 south 135..225; 3 west 225..315; bounds
// inclusive, so 45, 135, 225 and 315 lie in two).
bool VRK_InViewSector(float heading, int sector);

// Draws the 3D view of the viewer's level; slot -1 is the game's single
// view, 0..3 a quarter of the window. Returns 0; nothing is drawn without
// an engine, viewer or level.
int DrawView(VRKPlayer* viewer, int slot);
// The far-to-near traversal of the level's tiles.
void DrawLevel(VRKMap* level, VRKPlayer* viewer, bool useLevelOffsets);
// One tile: floor, ceiling, faces, then its objects; true.
bool DrawTile(VRKMap* level, VRKPlayer* viewer, int column, int row, float offsetX, float offsetY, int squareType,
              int reserved, bool drawObjects);
// Copies the tileset row into CurrentTileset; 0 when the row is missing
// (the slots stay), else 1.
int SelectTileset(VRKMap* level);

// One quad of the overhead map (map mode) at tile position (x, y) and
// size in tiles: window pixels (50, 100) from the top left plus the
// level's offset, 16 pixels a tile, through DrawQuad2D.
void DrawMapQuad(int texture, float x, float y, float width, float height, float red, float green, float blue);

// The tint the 2D panels multiply into their pictures; starts (0, 1, 1).
void SetInterfaceTint(float red, float green, float blue);
void GetInterfaceTint(float* red, float* green, float* blue);

// The size of the window the view's viewport is taken from: the
// renderer's window size (1024 x 768 until the first reshape).
void VRK_SetViewWindowSize(int width, int height);
void VRK_GetViewWindowSize(int* width, int* height);

// The number of the level being drawn (objects of other levels are not).
int VRK_GetDrawnLevel();
// The level being drawn, whose tiles the face and floor routines read
// (DrawView sets it; null: none).
void VRK_SetDrawnMap(VRKMap* level);
VRKMap* VRK_GetDrawnMap();

// The primitives drawn (floors, ceilings, stairs, sprites): every such draw
// counts one in the renderer's render-object counter, which the frame
// counter takes and resets once a second.
void VRK_CountPrimitive();
int VRK_TakePrimitiveCount();
int VRK_GetPrimitiveCount();
