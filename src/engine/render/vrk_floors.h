// The horizontal parts of a tile and the features drawn with them: the
// floor (with the opening of a pit and the stairs), the ceiling, the pit
// shaft one level down, the sky backdrop, the field of a visible
// teleporter and the light halos of particles. Coordinates are relative
// to the tile centre; the floor lies at z 0, the ceiling at z 8.
#pragma once

#include <cstdint>

class VRKMap;
class VRKObject;
class VRKPlayer;
class VRKTeleporter;

// Fixed texture ids.
constexpr int kVRKStairsTexture = 27;
constexpr int kVRKHaloWhiteTexture = 54;
constexpr int kVRKHaloTintedTexture = 55;
constexpr int kVRKHaloMaskTexture = 70;
constexpr int kVRKNoDefinitionImage = 21;  // a door or teleporter without a definition
constexpr int kVRKNoDefinitionMask = 22;

// The sky's texture id is the render state's iSkyTexture (VRK_Render()):
// nothing assigns it, so a sky switched on shows texture 0.

bool DrawFloor(VRKMap* level, const VRKObject* viewer, int squareType, int column, int row);
bool DrawCeiling(int squareType, int column, int row, float red, float green, float blue);
bool DrawPitShaft(const VRKObject* viewer, int squareType, int tileByte, int column, int row);
bool DrawStairs(const VRKObject* viewer, int squareType, int stairsByte, int column, int row);
// The sky wall of a facing sector placed at tile position (x, y), while the
// sky switch is on.
void DrawSky(VRKMap* level, const VRKObject* viewer, int sector, float x, float y);
bool DrawSkyWall(const VRKObject* viewer, int sector, float red, float green, float blue);
void DrawTeleporterField(VRKMap* level, const VRKObject* viewer, int column, int row, int squareType, int reserved,
                         const VRKTeleporter* teleporter, float red, float green, float blue);
bool DrawParticleHalo(const VRKObject* particle, const VRKObject* viewer);
bool DrawHalo(const VRKObject* object, const VRKObject* viewer, float size);
void DrawHaloQuads(int image, int mask, int facing, float size, float height, float red, float green, float blue,
                   float alpha);
void DrawHaloMaskQuad(int mask, int facing, float halfSize, float height);
void DrawHaloImageQuad(int image, int facing, float halfSize, float height, float red, float green, float blue);

// Drawings that nothing calls: a black quad of texture 31 two units wide
// at height 0.01; a flat untextured quad at height 9 in the level's
// ambient colour plus an offset; two billboard pairs of halo pictures.
void DrawBlackSpot();
void DrawAmbientPlate(const VRKMap* level);
void DrawHaloPairs(float viewerAngle);
