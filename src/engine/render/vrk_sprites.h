// The sprites of the 3D view: items on the floor and in wall niches,
// missiles, explosions, floor and wall decorations (with the champions of
// mirrors and the part-composed walls of the Bloodwych data set) and the
// champions of other parties, each one or more masked billboards (mask
// pass white, then image pass lit). The tile drawer has translated the
// model-view to the object's place; every routine counts one rendered
// object. Creatures are in vrk_creature_sprites.h.
//
// Light: the mean of the four corner lights around the tile times the
// colour passed (wall decorations take the one corner at the end of their
// edge); white in the image pass while bFullBright is set.
//
// Open points settled here:
// - An item row "has a definition" once it is registered (set name there).
// - A wall decoration's side is its iFacing; its mirror champion is a
//   champion linked above it (xLinkedObjectUpper) whose candidate mark is
//   set. A decoration seen from the side without side pictures, and a
//   Bloodwych wall seen from the side, draw nothing.
// - Bloodwych wall parts use the first-piece pair of their part row; the
//   sub-picture k of part 5 is piece slot k + 1 (slot 0 holds nothing).
// - Other parties: lateral, lift and depth 0, object direction the
//   relative direction.
// Every number taken from an object (decoration, item, champion, side) is
// bounded before it indexes a table.
#pragma once

#include "engine/render/vrk_billboard.h"

class VRKObject;
class VRKPlayer;

int DirectionDeltaX(int direction);   // {0, 1, 0, -1}; 0 outside 0..3
int DirectionDeltaY(int direction);   // {-1, 0, 1, 0}; 0 outside 0..3
int RelativeDirection(int a, int b);  // (a - b + 4) mod 4, in 0..3 for any a, b
// The viewer's head yaw in degrees, 0 without a viewer.
float VRK_ViewerYaw(const VRKPlayer* viewer);

// The mean corner light of tile (x, y) times (red, green, blue); the tile is
// bounded to the light arrays.
void VRK_TileLight(int x, int y, float red, float green, float blue, float out[3]);

// The two passes of a masked picture with the record's placement: the mask
// in white, then the image in the light (white while bFullBright is set).
void VRK_DrawMaskedBillboard(VRKBillboard record, int image, int mask, const float light[3]);

// The orb image of an object without an item picture (mask texture 70);
// -1 for an item that has a definition (its own pictures are drawn).
int VRK_ItemOrbImage(const VRKObject* object);
constexpr int kVRKOrbMask = 70;

// What the pictures of one tile's objects share: the viewer, its yaw and
// facing, and the light of the image passes (the tile's light times the
// colour; white while bFullBright is set).
struct VRKSpriteTile {
    VRKPlayer* pViewer;
    float fYaw;
    int iFacing;
    float afLight[3];      // VRK_TileLight
    float afPassLight[3];  // what VRK_DrawMaskedBillboard gives the image pass for afLight
};
VRKSpriteTile VRK_SpriteTile(VRKPlayer* viewer, int x, int y, float red, float green, float blue);

// A picture a sprite routine gives the open batch, made beforehand: its
// quad (at the place the tile drawer moves the model-view to), mask, image
// and the image pass's light (VRK_BillboardsHoldQuad).
struct VRKSpritePicture {
    VRKBillboardQuad xQuad;
    int iMask, iImage;
    float afLight[3];
};

bool DrawItemSprite(VRKObject* item, VRKPlayer* viewer, int tileX, int tileY, float red, float green, float blue);
// DrawItemSprite on the tile.
bool VRK_DrawItemSpriteOn(const VRKSpriteTile& tile, VRKObject* item);
// The one picture VRK_DrawItemSpriteOn gives the batch for the item, which
// is drawn where the model-view is (an item on the floor); false for any
// other. Reads only (no GL): any thread may make it.
bool VRK_ItemSpritePicture(const VRKSpriteTile& tile, const VRKObject* item, VRKSpritePicture* out);
// Whether DrawItemSprite shows the object as one picture on the floor (not
// in a wall); its image into *image when that is not null.
bool VRK_ItemSpriteOnFloor(const VRKObject* item, int* image);
// The box around the place the tile drawer moved to that holds any such
// picture at any facing, whatever its size (no picture is larger than the
// largest uploaded).
void VRK_ItemSpriteReach(float box[2][3]);
// False for an invalid missile.
bool DrawMissileSprite(VRKObject* missile, VRKPlayer* viewer, int tileX, int tileY, float red, float green, float blue);
// False for an invalid object or one that is not an explosion.
bool DrawExplosionSprite(VRKObject* explosion, VRKPlayer* viewer);
// The older explosion drawer (nothing calls it): texture 23 as a white
// quad of half size 2 x the explosion's size around height 4.
bool DrawExplosionQuad(VRKObject* explosion, VRKPlayer* viewer);
// False for an invalid object.
bool DrawFloorDecoration(VRKObject* decoration, VRKPlayer* viewer, int tileX, int tileY, float red, float green,
                         float blue);
bool DrawWallDecoration(VRKObject* decoration, VRKPlayer* viewer, int tileX, int tileY, float red, float green,
                        float blue);
// False with "wrong pointer!" for an invalid party.
bool DrawOtherParty(VRKObject* party, VRKPlayer* viewer, float red, float green, float blue);

// Fills the 3D view's sprite hooks with the routines above and DrawCreature.
void VRK_InstallSpriteHooks();
