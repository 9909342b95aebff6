// Creatures of the 3D view. A classic creature is one masked billboard
// whose picture follows how it faces the viewer (front, side, back) or its
// attack; a creature of the Bloodwych data set (5) is a figure composed of
// part pictures from its appearance row. Each call counts one rendered
// object.
//
// Open points settled here:
// - Group placement. The creatures standing on one tile form a group of
//   size 1, 2 or 4 (three or more count as 4). Each member takes the place
//   of its cell (0 north-east, 1 south-east, 2 south-west, 3 north-west)
//   for the viewer's facing from the table below; a member whose place an
//   earlier member of the tile list already holds takes the next cell
//   (cyclically) with a free place, so members never share one. Lateral is
//   +-0.25 tiles along the billboard's axis: +x (east) for facings 0 and 2,
//   +y (north) for 1 and 3. Groups of 1 and 2 stand at depth 0, side by
//   side; in a group of 4 the two cells nearer the viewer stand 3.75 units
//   nearer.
// - The single-picture flag is the creature row's flag slot (iCleared),
//   which registration clears.
// - The Bloodwych appearance: the figure is the part row whose folder ends
//   in the model's name (else the head kind's, else "Human"); each layer
//   is a named piece of that row tinted by its colour word:
//     body  (gender "M"/"F" and the skin colour)       piece body (1)
//     legs  "Nude" legs (6); "Pants", "Kirtle", "Hosen" pants (3);
//           "ChainLeather" pants, only "Red" or "Yellow", only female
//     feet  "Boots"                                   boots (5)
//     torso "Nude", "ChainMail", "Corset", "Leather"   torso (4);
//           "Sleeve", "ShortSleeve"                   sleeve (9)
//     head  "Human", "Elf", "Orc", "Lizard", "Skeleton", "Stonemaiden",
//           "Hood", "Mask", "ElfCap" with a colour     head (2) of the
//           kind's own figure row when there is one; with a Bloodwych
//           champion's name instead of a colour, that champion's head
//           picture, untinted.
//   A kind or colour word no rule accepts leaves its layer out. The layers
//   are drawn body first (the garments go over it), then legs, feet, torso
//   and head. Every view uses the same pieces (the rows hold one view).
// - Creature types above 99 change nothing.
#pragma once

class VRKCreature;
class VRKEngine;
class VRKObject;
class VRKObjectList;
class VRKPlayer;
struct VRKCreatureTabInfo;
struct VRKSpriteTile;
struct VRKSpritePicture;

struct VRKCreaturePlace {
    float fLateral;  // tiles
    float fDepth;    // GL units toward the viewer
};

// The place of cell 0..3 in a group of the size for the facing 0..3; all
// three are bounded (sizes 3 and up count as 4, below 2 as 1).
VRKCreaturePlace VRK_CreaturePlace(int groupSize, int cell, int facing);

struct VRKCreatureGroupSlot {
    int iGroupSize;  // 1, 2 or 4
    int iCell;       // the cell whose place the creature takes
};
// The creature's group on its tile (the creatures of the engine's tile list
// on its map) and the cell it takes, for the facing.
VRKCreatureGroupSlot VRK_CreatureGroupSlot(const VRKCreature* creature, int facing);

// The group of one tile list found in one walk: the members are the
// creatures of the list on the map (valid, not locked), in list order. The
// first four members' cells are those VRK_CreatureGroupSlot gives them; a
// later member keeps its own cell.
struct VRKTileCreatureSlots {
    int iGroupSize = 1;  // 1, 2 or 4 (1 with no member)
    int iMembers = 0;    // members held below, at most four
    const VRKCreature* apMembers[4] = {};
    int aiCells[4] = {};
};
VRKTileCreatureSlots VRK_TileCreatureSlots(const VRKObjectList* list, int map, int facing);

// While one is open on a thread, DrawCreature takes the group slots of a
// tile from one VRK_TileCreatureSlots of its list (built at the tile's
// first creature, again when the list, map or facing differs) instead of
// walking the list for each creature; the slots are those of
// VRK_CreatureGroupSlot. The tile lists must not change while it is open:
// the view opens one for the walk of each tile's objects.
class VRKCreatureSlotScope {
public:
    VRKCreatureSlotScope();
    ~VRKCreatureSlotScope();
    VRKCreatureSlotScope(const VRKCreatureSlotScope&) = delete;
    VRKCreatureSlotScope& operator=(const VRKCreatureSlotScope&) = delete;
    // The creature's slot: from the table when it is one of the first four
    // members of its tile list, else VRK_CreatureGroupSlot's.
    VRKCreatureGroupSlot SlotOf(const VRKCreature* creature, int facing);
    // That the list of the engine's tile (x, y) on the map is list (valid),
    // so that a creature standing there is not looked up.
    void Know(const VRKEngine* engine, const VRKObjectList* list, int map, int x, int y);
    // The scope open on this thread, null when none.
    static VRKCreatureSlotScope* Current();

private:
    VRKCreatureSlotScope* xOuter;
    const VRKObjectList* xList = nullptr;     // the table's key: null, none built
    const VRKEngine* pKnownEngine = nullptr;  // Know's tile: null list, none
    const VRKObjectList* xKnownList = nullptr;
    int iKnownMap = -1, iKnownX = 0, iKnownY = 0;
    int iMap = -1;
    int iFacing = 0;
    VRKTileCreatureSlots xSlots;
};

// The picture a classic creature shows to a viewer with that facing, and
// its size factors (8 / 256 both without a picture).
struct VRKCreatureView {
    int iImage;
    int iMask;
    float fWidthFactor;
    float fHeightFactor;
};
VRKCreatureView VRK_CreatureView(const VRKCreature* creature, int facing);

// The Bloodwych layers of an appearance row, in drawing order.
struct VRKBodyLayer {
    int iImage;
    int iMask;
    float afTint[3];
};
constexpr int kVRKBodyLayers = 5;
// The number of layers written (0 for a missing row or figure).
int VRK_BloodwychLayers(const VRKCreatureTabInfo* info, VRKBodyLayer out[kVRKBodyLayers]);

// Whether DrawCreature shows the object to the viewer as one classic
// picture (not as the Bloodwych data set's layers); its image into *image
// when that is not null.
bool VRK_CreatureSpriteClassic(const VRKObject* creature, const VRKPlayer* viewer, int* image);
// Whether DrawCreature shows the viewer every creature as a classic picture.
bool VRK_CreaturesClassic(const VRKPlayer* viewer);
// The box around the place the tile drawer moved to that holds any such
// picture at any group slot and facing, whatever its size (no picture is
// larger than the largest uploaded).
void VRK_CreatureSpriteReach(float box[2][3]);

// False for an invalid object or one that is not a creature.
bool DrawCreature(VRKObject* creature, VRKPlayer* viewer, int tileX, int tileY, float red, float green, float blue);
// DrawCreature on the tile.
bool VRK_DrawCreatureOn(const VRKSpriteTile& tile, VRKObject* creature);
// The one picture VRK_DrawCreatureOn gives the batch for a creature drawn
// classic (VRK_CreatureSpriteClassic), placed by the slot scope open on
// this thread as it places it; false for any other object or viewer. Reads
// only (no GL): any thread may make it.
bool VRK_CreatureSpritePicture(const VRKSpriteTile& tile, const VRKObject* creature, VRKSpritePicture* out);
