// The vertical faces of a tile: the four walls of a solid block, the thin
// walls and door openings between open tiles, a pit's shaft and the block
// above or below a stairwell, lit per corner from the renderer's light
// arrays. Faces are drawn around the current model-view origin (the tile
// centre), from z 0 to 8; the far side of the order is left out unless
// all sides are asked for, the nearest comes last.
#pragma once

class VRKObject;

struct VRKLightRgb {
    float r, g, b;
};

// The light arrays, read within their bounds: a cell or corner outside
// them is dark.
VRKLightRgb VRK_ReadCellLight(int column, int row);
VRKLightRgb VRK_ReadCornerLight(int column, int row);
// The mean of the four corner lights of a tile.
VRKLightRgb VRK_TileCornerMean(int column, int row);
// True when the viewer stands on the tile (its tile column and row).
bool VRK_ViewerOnTile(const VRKObject* viewer, int column, int row);

// Blend modes of a face pass.
enum VRKFaceBlend { kVRKFaceAdd = 0, kVRKFaceMultiply = 1 };

// Draws the sides whose kind is 1..4; true. In map mode the tile becomes
// one map quad instead.
bool DrawCellFaces(const VRKObject* viewer, int column, int row, const int sideKinds[4], float red, float green,
                   float blue, bool allSides, int texture, int reserved1, float spread, int reserved2, int blendMode);
bool DrawCellFacesOpaque(const VRKObject* viewer, int column, int row, const int sideKinds[4], float red, float green,
                         float blue, bool allSides, int texture, int reserved, float spread);
// Wall A on even tiles, wall B on odd ones (reversed by swap), spread 1.
bool DrawWallBlock(const VRKObject* viewer, int column, int row, const int sideKinds[4], float red, float green,
                   float blue, bool allSides, bool swap);

// Sets up GL light 2 (ambient 0, 0, 0, 0; diffuse 1, 0.5, 0.1, 0) and
// keeps the four values; nothing calls it, and the view draws with GL
// lighting off.
void SetupLight2(float a, float b, float c, float d);
