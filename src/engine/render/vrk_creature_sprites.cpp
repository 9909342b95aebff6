// Creatures as billboards: classic pictures by facing, Bloodwych figures
// by their appearance rows.
#include "engine/render/vrk_creature_sprites.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/zmem.h"
#include "engine/render/textures.h"
#include "engine/render/vrk_billboard.h"
#include "engine/render/vrk_render_state.h"
#include "engine/render/vrk_sprites.h"
#include "engine/render/vrk_view.h"
#include "engine/world/resource_registry.h"
#include "engine/world/vrk_engine.h"
#include "engine/world/vrk_object_list.h"
#include "engine/world/vrk_objects.h"

namespace {

// Members on opposite sides stand half a tile apart, centred on the tile. A group slot picks an
// entry of the place table below, and its two numbers go unchanged into the billboard record, so a
// change here moves classic pictures and layered figures alike, and widens the box of
// VRK_CreatureSpriteReach.
constexpr float kL = 0.25f;     // lateral, tiles
constexpr float kNear = 3.75f;  // depth of the nearer cells

// [deep][facing][cell]: deep 0 for groups of 1 and 2, 1 for groups of 4.
constexpr VRKCreaturePlace kPlaces[2][4][4] = {
    {
        {{kL, 0}, {kL, 0}, {-kL, 0}, {-kL, 0}},
        {{kL, 0}, {-kL, 0}, {-kL, 0}, {kL, 0}},
        {{kL, 0}, {kL, 0}, {-kL, 0}, {-kL, 0}},
        {{kL, 0}, {-kL, 0}, {-kL, 0}, {kL, 0}},
    },
    {
        {{kL, 0}, {kL, kNear}, {-kL, kNear}, {-kL, 0}},
        {{kL, 0}, {-kL, 0}, {-kL, kNear}, {kL, kNear}},
        {{kL, kNear}, {kL, 0}, {-kL, 0}, {-kL, kNear}},
        {{kL, kNear}, {-kL, kNear}, {-kL, 0}, {kL, 0}},
    },
};

// The farthest place of any slot, sideways and toward the viewer.
constexpr VRKCreaturePlace Farthest() {
    // Starts at zero, so the result is never negative even where the table holds negative
    // laterals.
    VRKCreaturePlace far{0, 0};
    for (const auto& byFacing : kPlaces)
        for (const auto& byCell : byFacing)
            for (const VRKCreaturePlace& place : byCell) {
                // The sign is dropped by hand because std::fabs is not constexpr before C++23. The
                // two maxima are taken independently, so they bound the table without having to be
                // one of its entries; here they come to 0.25 and 3.75.
                far.fLateral = std::max(far.fLateral, place.fLateral < 0 ? -place.fLateral : place.fLateral);
                far.fDepth = std::max(far.fDepth, place.fDepth < 0 ? -place.fDepth : place.fDepth);
            }
    return far;
}
// Worked out at compile time from the table, so the reach box follows any edit of the places.
constexpr VRKCreaturePlace kFarthest = Farthest();

// The remainder of a negative number is negative in C++, hence the second step: -1 gives -1, then
// 3, and 3 stays 3; 5 gives 1.
int Bound4(int v) { return ((v % 4) + 4) % 4; }

// Three creatures use the layout of four, which leaves one corner empty; zero or a negative count
// becomes a group of one.
int GroupBucket(int count) { return count >= 3 ? 4 : count == 2 ? 2 : 1; }

// Exact float comparison holds here because both places are copied from the same table constants,
// with no arithmetic in between.
bool SamePlace(const VRKCreaturePlace& a, const VRKCreaturePlace& b) {
    return a.fLateral == b.fLateral && a.fDepth == b.fDepth;
}

// A negative id becomes 0, which VRK_CreatureView takes as no picture; the results are used
// directly as indices into the texture size arrays.
int Picture(int id) { return id < 0 ? 0 : ClampTextureId(id); }

// ------------------------------------------------------------- Bloodwych

struct Colour {
    const char* word;
    float rgb[3];
};

// Words are matched exactly, case and spaces included, so "Green 1" and "Green" are different
// entries. No word here may also be a champion's name, since HeadLayer tests for those first.
const Colour kColours[] = {
    {"Blue", {0.30f, 0.40f, 1.00f}},       {"Bluish", {0.60f, 0.70f, 1.00f}},    {"Green", {0.30f, 0.90f, 0.30f}},
    {"Grey", {0.60f, 0.60f, 0.60f}},       {"Red", {1.00f, 0.25f, 0.20f}},       {"Yellow", {1.00f, 0.95f, 0.30f}},
    {"Tan", {0.90f, 0.70f, 0.50f}},        {"DarkGreen", {0.10f, 0.45f, 0.15f}}, {"Brown", {0.55f, 0.35f, 0.20f}},
    {"Spectre", {0.75f, 0.85f, 0.95f}},    {"White", {1.00f, 1.00f, 1.00f}},     {"WhiteYellow", {1.00f, 1.00f, 0.75f}},
    {"WhiteGreen", {0.80f, 1.00f, 0.80f}}, {"Black", {0.08f, 0.08f, 0.08f}},     {"Green 1", {0.40f, 0.80f, 0.35f}},
    {"Green 2", {0.20f, 0.65f, 0.25f}},
};

const char* const kChampions[] = {"Blodwyn",  "Eleanor", "Rosanne", "Astroth", "Zothen",
                                  "Baldrick", "Elfric",  "Edward",  "Megrim",  "Sethra",
                                  "Flay",     "Ulrich",  "Zastaph", "Hengist", "ThaiChang"};

const char* const kHeadKinds[] = {"Human", "Elf", "Orc", "Lizard", "Skeleton", "Stonemaiden", "Hood", "Mask", "ElfCap"};

// Named piece slots of a part row.
enum Piece { kBody = 1, kHead = 2, kPants = 3, kTorso = 4, kBoots = 5, kLegs = 6, kSleeve = 9 };

// Only the first word may be null, which matches nothing; the second goes straight to strcmp and
// must not be.
bool Is(const char* a, const char* b) { return a != nullptr && std::strcmp(a, b) == 0; }

template <size_t N>
bool OneOf(const char* word, const char* const (&list)[N]) {
    for (const char* w : list)
        if (Is(word, w)) return true;
    return false;
}

// The pointer leads into the static table, so it stays valid. Null for an unknown word makes
// LayerOut::Add leave the layer out.
const float* Tint(const char* word) {
    for (const Colour& c : kColours)
        if (Is(word, c.word)) return c.rgb;
    return nullptr;
}

// The part row whose folder's last component is the name; null when none.
const VRKPartDecoDef* FigureRow(const char* name) {
    // Appearance rows may lack a word, and a null name simply finds no row.
    if (name == nullptr) return nullptr;
    for (int n = 0; n < kVRKPartDecoRows; ++n) {
        const VRKPartDecoDef* row = GetPartDecoDef(0, n);
        if (row == nullptr || row->szFolder == nullptr) continue;
        // A folder "a/b/Orc" is compared as "Orc", one without a slash as a whole. The first
        // matching row wins, so the row order decides between equal names.
        const char* slash = std::strrchr(row->szFolder, '/');
        if (Is(slash != nullptr ? slash + 1 : row->szFolder, name)) return row;
    }
    return nullptr;
}

// The piece of a layer's garment word; 0 when no rule knows it.
int LegsPiece(const char* kind, const char* colour, bool female) {
    if (Is(kind, "Nude")) return kLegs;
    if (Is(kind, "Pants") || Is(kind, "Kirtle") || Is(kind, "Hosen")) return kPants;
    // Colour and gender count only for this kind: a female in "Red" gets the pants piece, a male
    // in "Red" or a female in "Blue" gets 0 and no legs layer.
    if (Is(kind, "ChainLeather") && female && (Is(colour, "Red") || Is(colour, "Yellow"))) return kPants;
    return 0;
}

// As with the legs, 0 is not an error: LayerOut::Add rejects it and the figure is drawn without a
// torso garment.
int TorsoPiece(const char* kind) {
    if (Is(kind, "Nude") || Is(kind, "ChainMail") || Is(kind, "Corset") || Is(kind, "Leather")) return kTorso;
    if (Is(kind, "Sleeve") || Is(kind, "ShortSleeve")) return kSleeve;
    return 0;
}

// Appends layers to the caller's array without checking its size. VRK_BloodwychLayers offers at
// most five (body, legs, feet, torso, head), which is just kVRKBodyLayers; one more kind of layer
// needs a larger constant.
struct LayerOut {
    VRKBodyLayer* out;
    int count = 0;
    void Add(const VRKPartDecoDef* row, int piece, const float* tint) {
        // The single gate for skipped layers: a missing figure, a garment without a piece or an
        // unknown colour ends here before count moves, so the layers written stay contiguous.
        if (row == nullptr || piece <= 0 || piece > 9 || tint == nullptr) return;
        VRKBodyLayer& l = out[count++];
        l.iImage = Picture(row->iPieceImageIds[piece]);
        l.iMask = Picture(row->iPieceMaskIds[piece]);
        for (int k = 0; k < 3; ++k) l.afTint[k] = tint[k];
    }
};

// The colour word has two meanings: a champion's name selects a ready picture from the champion
// rows, anything else is looked up as a tint for the head piece of a figure row.
void HeadLayer(LayerOut& layers, const VRKPartDecoDef* figure, const char* kind, const char* colour) {
    static const float kUntinted[3] = {1, 1, 1};
    if (!OneOf(kind, kHeadKinds)) return;
    if (OneOf(colour, kChampions)) {
        for (int n = 0; n < kVRKChampionRows; ++n) {
            const VRKChampionDef* row = GetChampionDef(n);
            if (row == nullptr || !Is(row->szName, colour)) continue;
            // Written directly rather than through Add, since the picture comes from a champion
            // row and not from a part row's pieces.
            VRKBodyLayer& l = layers.out[layers.count++];
            l.iImage = Picture(row->iTextureIds[4]);
            l.iMask = Picture(row->iTextureIds[5]);
            for (int k = 0; k < 3; ++k) l.afTint[k] = kUntinted[k];
            return;
        }
        // A known champion name without a row gives no head at all; it does not fall back to the
        // kind's head.
        return;
    }
    // The head kind may have a figure of its own, so an "Orc" head can sit on another model's
    // body; without such a row the body's figure supplies the head.
    const VRKPartDecoDef* own = FigureRow(kind);
    layers.Add(own != nullptr ? own : figure, kHead, Tint(colour));
}

}  // namespace

VRKCreaturePlace VRK_CreaturePlace(int groupSize, int cell, int facing) {
    // Size 3, cell 1, facing 0 reads entry [1][0][1]: 0.25 sideways and 3.75 nearer. A facing of
    // -1 reads as 3.
    return kPlaces[GroupBucket(groupSize) == 4 ? 1 : 0][Bound4(facing)][Bound4(cell)];
}

// Works in two passes, because the layout depends on the group size and that is known only once
// the whole list has been counted.
VRKTileCreatureSlots VRK_TileCreatureSlots(const VRKObjectList* list, int map, int facing) {
    VRKTileCreatureSlots slots;
    if (!ZIsValidPointer(list)) return slots;
    int total = 0;
    for (int i = 0; i < list->GetSlotCount(); ++i) {
        const VRKObject* o = list->GetObjectAt(i);
        if (!ZIsValidPointer(o) || !o->IsCreature() || o->IsLocked() || o->iMap != map) continue;
        // Counts members beyond the four stored, so a tile with six creatures still has group size
        // 4 while iMembers stays at 4.
        ++total;
        if (slots.iMembers < 4) slots.apMembers[slots.iMembers++] = static_cast<const VRKCreature*>(o);
    }
    if (total == 0) return slots;
    slots.iGroupSize = GroupBucket(total);
    // Each member takes the first cell from its own on (cyclically) whose
    // place no earlier member holds.
    for (int m = 0; m < slots.iMembers; ++m) {
        // Places are compared, not cells, since in a group of 2 two cells share each place. At
        // facing 0, members with cells 0 and 1 both want +0.25: the first keeps cell 0, the second
        // finds cell 1 taken and moves to cell 2 at -0.25.
        const int own = Bound4(slots.apMembers[m]->iCellIndex);
        slots.aiCells[m] = own;
        // Four steps are enough: a group of 2 has two distinct places and a group of 4 has four,
        // while at most one fewer is held by earlier members.
        for (int step = 0; step < 4; ++step) {
            const int cell = (own + step) % 4;
            const VRKCreaturePlace place = VRK_CreaturePlace(slots.iGroupSize, cell, facing);
            bool taken = false;
            for (int e = 0; e < m; ++e)
                taken = taken || SamePlace(VRK_CreaturePlace(slots.iGroupSize, slots.aiCells[e], facing), place);
            if (!taken) {
                slots.aiCells[m] = cell;
                break;
            }
        }
    }
    return slots;
}

namespace {

// The creature's own tile list, null when it has none.
const VRKObjectList* OwnTileList(const VRKCreature* creature) {
    const VRKEngine* engine = creature->GetEngine();
    const VRKObjectList* list = ZIsValidPointer(engine)
                                    ? engine->GetTileList(creature->iMap, creature->GetTileX(), creature->GetTileY())
                                    : nullptr;
    return ZIsValidPointer(list) ? list : nullptr;
}

// The slot of a member found among the table's first four; false when it
// is not one of them.
bool MemberSlot(const VRKTileCreatureSlots& slots, const VRKCreature* creature, VRKCreatureGroupSlot* out) {
    // Matches by pointer, and leaves *out untouched on failure; VRK_CreatureGroupSlot relies on
    // that to keep its own values.
    for (int m = 0; m < slots.iMembers; ++m)
        if (slots.apMembers[m] == creature) {
            *out = {slots.iGroupSize, slots.aiCells[m]};
            return true;
        }
    return false;
}

// One chain of scopes per thread, so threads building pictures at the same time never share a slot
// table.
thread_local VRKCreatureSlotScope* t_slotScope = nullptr;

}  // namespace

VRKCreatureGroupSlot VRK_CreatureGroupSlot(const VRKCreature* creature, int facing) {
    VRKCreatureGroupSlot slot{1, ZIsValidPointer(creature) ? Bound4(creature->iCellIndex) : 0};
    if (!ZIsValidPointer(creature)) return slot;
    const VRKObjectList* list = OwnTileList(creature);
    // A creature that is locked or not in its tile's list is not counted as a member, so it stands
    // as a group of one at its own cell.
    if (list == nullptr || !list->Contains(creature) || creature->IsLocked() || !creature->IsCreature()) return slot;
    const VRKTileCreatureSlots slots = VRK_TileCreatureSlots(list, creature->iMap, facing);
    // Set before the member search, so that a fifth creature still gets the layout of four.
    slot.iGroupSize = slots.iGroupSize;
    MemberSlot(slots, creature, &slot);
    return slot;  // a fifth member or later keeps its own cell
}

// Scopes nest: each remembers the one it covers and the destructor puts it back. They must
// therefore close in reverse order, on the thread that opened them.
VRKCreatureSlotScope::VRKCreatureSlotScope() : xOuter(t_slotScope) { t_slotScope = this; }
VRKCreatureSlotScope::~VRKCreatureSlotScope() { t_slotScope = xOuter; }
VRKCreatureSlotScope* VRKCreatureSlotScope::Current() { return t_slotScope; }

// Only records the tile, replacing one named earlier; the slot table is built later, in SlotOf.
void VRKCreatureSlotScope::Know(const VRKEngine* engine, const VRKObjectList* list, int map, int x, int y) {
    pKnownEngine = engine, xKnownList = list;
    iKnownMap = map, iKnownX = x, iKnownY = y;
}

VRKCreatureGroupSlot VRKCreatureSlotScope::SlotOf(const VRKCreature* creature, int facing) {
    const VRKObjectList* list = nullptr;
    if (ZIsValidPointer(creature)) {
        // Engine, map and both tile coordinates must all agree; a creature standing elsewhere has
        // its own list looked up.
        const bool known = xKnownList != nullptr && creature->GetEngine() == pKnownEngine &&
                           creature->iMap == iKnownMap && creature->GetTileX() == iKnownX &&
                           creature->GetTileY() == iKnownY;
        list = known ? xKnownList : OwnTileList(creature);
    }
    if (list == nullptr) return VRK_CreatureGroupSlot(creature, facing);
    // The key holds the list's address, not its contents, so a creature added or removed meanwhile
    // would go unnoticed. The key starts with a null list, which makes the first creature build
    // the table.
    if (list != xList || creature->iMap != iMap || facing != iFacing) {
        xSlots = VRK_TileCreatureSlots(list, creature->iMap, facing);
        xList = list, iMap = creature->iMap, iFacing = facing;
    }
    VRKCreatureGroupSlot slot{};
    if (MemberSlot(xSlots, creature, &slot)) return slot;
    // Reached by a fifth or later member and by creatures the table does not count, such as locked
    // ones; this walks the list again.
    return VRK_CreatureGroupSlot(creature, facing);
}

VRKCreatureView VRK_CreatureView(const VRKCreature* creature, int facing) {
    VRKCreatureView view{0, 0, 8.0f / 256.0f, 8.0f / 256.0f};
    if (!ZIsValidPointer(creature)) return view;
    const VRKCreatureDef* def = GetCreatureDef(creature->iCreatureType, creature->iDefSet);
    if (def == nullptr) return view;
    const bool single = def->iCleared != 0;
    const int rel = RelativeDirection(facing, creature->iDirection);
    int pair = rel == 2 ? 0 : rel == 0 ? 2 : 1;  // front, back, side
    // The flag wins over both facing and attack: such a creature shows pair 0 from every side.
    if (single) pair = 0;
    if (creature->bAttacking != 0 && !single) pair = 3;
    // Each pair is an image followed by its mask, so the attack pair 3 reads ids 6 and 7.
    view.iImage = Picture(def->iTextureIds[2 * pair]);
    view.iMask = Picture(def->iTextureIds[2 * pair + 1]);
    const VRKRenderState& render = VRK_Render();
    const int width = render.TextureWidths[view.iImage];
    // An image of 0 or one with no recorded width keeps the default factors. Otherwise 256 texels
    // make a factor of 1, so a 128 by 64 picture gives 0.5 and 0.25.
    if (view.iImage != 0 && width != 0) {
        view.fWidthFactor = static_cast<float>(width) / 256.0f;
        view.fHeightFactor = static_cast<float>(render.TextureHeights[view.iImage]) / 256.0f;
    }
    return view;
}

int VRK_BloodwychLayers(const VRKCreatureTabInfo* info, VRKBodyLayer out[kVRKBodyLayers]) {
    if (info == nullptr || out == nullptr) return 0;
    const VRKPartDecoDef* figure = FigureRow(info->szModel);
    if (figure == nullptr) figure = FigureRow(info->szHeadKind);
    if (figure == nullptr) figure = FigureRow("Human");
    if (figure == nullptr) return 0;
    const bool female = Is(info->szGender, "F");
    LayerOut layers{out};
    // Another gender word drops only the body layer; the garments and head are still tried.
    if (female || Is(info->szGender, "M")) layers.Add(figure, kBody, Tint(info->szSkinColour));
    layers.Add(figure, LegsPiece(info->szLegsKind, info->szLegsColour, female), Tint(info->szLegsColour));
    layers.Add(figure, Is(info->szFeetKind, "Boots") ? kBoots : 0, Tint(info->szFeetColour));
    layers.Add(figure, TorsoPiece(info->szTorsoKind), Tint(info->szTorsoColour));
    HeadLayer(layers, figure, info->szHeadKind, info->szHeadColour);
    return layers.count;
}

namespace {

// Without a valid viewer or engine the answer is false, so creatures are then treated as classic.
bool DrawsLayers(const VRKPlayer* viewer) {
    const VRKEngine* engine = ZIsValidPointer(viewer) ? viewer->GetEngine() : nullptr;
    return ZIsValidPointer(engine) && engine->GetDataSet() == 5;
}

}  // namespace

bool VRK_CreaturesClassic(const VRKPlayer* viewer) { return !DrawsLayers(viewer); }

// When the result is false, *image is left as it was.
bool VRK_CreatureSpriteClassic(const VRKObject* object, const VRKPlayer* viewer, int* image) {
    if (!ZIsValidPointer(object) || !object->IsCreature() || DrawsLayers(viewer)) return false;
    if (image != nullptr)
        *image =
            VRK_CreatureView(static_cast<const VRKCreature*>(object), VRK_AngleToFacing(VRK_ViewerYaw(viewer))).iImage;
    return true;
}

void VRK_CreatureSpriteReach(float box[2][3]) {
    VRKBillboard b;
    ResetBillboard(&b);
    b.fLateral = kFarthest.fLateral;
    b.fDepth = kFarthest.fDepth;
    // The largest width and height may come from different textures, which only makes the box
    // roomier. The floor of 8 matches the size VRK_CreatureView gives a creature without a
    // picture.
    b.fWidthFactor1 = std::max(8.0f, static_cast<float>(TextureWidths.Largest())) / 256.0f;
    b.fHeightFactor1 = std::max(8.0f, static_cast<float>(TextureHeights.Largest())) / 256.0f;
    VRK_BillboardReach(b, box);
}

bool DrawCreature(VRKObject* object, VRKPlayer* viewer, int tileX, int tileY, float red, float green, float blue) {
    return VRK_DrawCreatureOn(VRK_SpriteTile(viewer, tileX, tileY, red, green, blue), object);
}

namespace {

// The record of a creature's pictures on the tile: placed by its group slot
// (the open slot scope's when there is one), facing its direction.
VRKBillboard CreatureRecord(const VRKSpriteTile& tile, const VRKCreature* creature) {
    const int facing = tile.iFacing;
    // The scope only spares repeated walks of the tile list; the slot is the same with or without
    // it.
    VRKCreatureSlotScope* scope = VRKCreatureSlotScope::Current();
    const VRKCreatureGroupSlot slot =
        scope != nullptr ? scope->SlotOf(creature, facing) : VRK_CreatureGroupSlot(creature, facing);
    const VRKCreaturePlace place = VRK_CreaturePlace(slot.iGroupSize, slot.iCell, facing);
    VRKBillboard b;
    ResetBillboard(&b);
    b.fViewerAngle = tile.fYaw;
    b.iObjectDirection = Bound4(creature->iDirection);
    b.fLateral = place.fLateral;
    b.fDepth = place.fDepth;
    return b;
}

// The classic picture of the creature: its view's mask and image, sized.
void ClassicPicture(const VRKSpriteTile& tile, const VRKCreature* creature, VRKBillboard* b, int* mask, int* image) {
    const VRKCreatureView view = VRK_CreatureView(creature, tile.iFacing);
    b->fWidthFactor1 = view.fWidthFactor;
    b->fHeightFactor1 = view.fHeightFactor;
    *mask = view.iMask, *image = view.iImage;
}

}  // namespace

// Builds record and picture with the same helpers as VRK_DrawCreatureOn, so both place a creature
// alike. It does not count a primitive, and out must not be null.
bool VRK_CreatureSpritePicture(const VRKSpriteTile& tile, const VRKObject* object, VRKSpritePicture* out) {
    if (!ZIsValidPointer(object) || !object->IsCreature() || DrawsLayers(tile.pViewer)) return false;
    const VRKCreature* creature = static_cast<const VRKCreature*>(object);
    VRKBillboard b = CreatureRecord(tile, creature);
    ClassicPicture(tile, creature, &b, &out->iMask, &out->iImage);
    out->xQuad = VRK_BillboardQuad(b);
    for (int k = 0; k < 3; ++k) out->afLight[k] = tile.afPassLight[k];
    return true;
}

bool VRK_DrawCreatureOn(const VRKSpriteTile& tile, VRKObject* object) {
    if (!ZIsValidPointer(object) || !object->IsCreature()) return false;
    // Counted once per creature, however many layers follow, and also when no layer is found.
    VRK_CountPrimitive();
    const VRKCreature* creature = static_cast<const VRKCreature*>(object);
    VRKBillboard b = CreatureRecord(tile, creature);
    if (DrawsLayers(tile.pViewer)) {
        VRKBodyLayer layers[kVRKBodyLayers];
        const int n = VRK_BloodwychLayers(GetCreatureTabInfo(creature->iCreatureType), layers);
        for (int i = 0; i < n; ++i) {
            // All layers share one position, but each takes its size from its own image, so the
            // size factors are set anew on every turn.
            const int width = TextureWidths[layers[i].iImage];
            b.fWidthFactor1 = width != 0 ? static_cast<float>(width) / 256.0f : 8.0f / 256.0f;
            b.fHeightFactor1 =
                width != 0 ? static_cast<float>(TextureHeights[layers[i].iImage]) / 256.0f : 8.0f / 256.0f;
            // Light and tint multiply per channel: light 0.5 on "Red" gives 0.5, 0.125, 0.1.
            // Layers start from afLight, whereas the classic picture below uses afPassLight.
            const float tinted[3] = {tile.afLight[0] * layers[i].afTint[0], tile.afLight[1] * layers[i].afTint[1],
                                     tile.afLight[2] * layers[i].afTint[2]};
            VRK_DrawMaskedBillboard(b, layers[i].iImage, layers[i].iMask, tinted);
        }
        return true;
    }
    int mask = 0, image = 0;
    ClassicPicture(tile, creature, &b, &mask, &image);
    VRK_DrawBillboardPasses(b, mask, image, tile.afPassLight);
    return true;
}
