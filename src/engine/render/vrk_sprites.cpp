// Items, missiles, explosions, decorations and other parties as billboards.
#include "engine/render/vrk_sprites.h"

#include "core/log.h"
#include "core/zmem.h"
#include "engine/render/gl_api.h"
#include "engine/render/textures.h"
#include "engine/render/vrk_billboard.h"
#include "engine/render/vrk_creature_sprites.h"
#include "engine/render/vrk_render_state.h"
#include "engine/render/vrk_view.h"
#include "engine/runtime/vrk_map_lighting.h"
#include "engine/world/resource_registry.h"
#include "engine/world/vrk_engine.h"
#include "engine/world/vrk_objects.h"

namespace {

// Edge of a tile in world units, so a quad from -4 to 4 covers one tile.
constexpr float kTile = 8.0f;

bool ValidDirection(int d) { return d >= 0 && d < 4; }

// The corner (x, y) of the renderer's light arrays, bounded.
const float* Corner(const VRKLightingState& lighting, int x, int y) {
    // The upper bound itself is allowed, because a row of tiles has one more corner than tiles.
    // Anything beyond the grid takes the light of the nearest border corner.
    x = x < 0 ? 0 : x > kVRKLightGridSize ? kVRKLightGridSize : x;
    y = y < 0 ? 0 : y > kVRKLightGridSize ? kVRKLightGridSize : y;
    return lighting.xCornerLight[x][y];
}

int ViewerFacing(const VRKPlayer* viewer) { return ZIsValidPointer(viewer) ? viewer->GetFacingDirection() : 0; }

// Picture width and height over 256.
void PictureFactors(int image, float* w, float* h) {
    // The id indexes the size arrays unchecked, so it must be a fixed picture number or have gone
    // through Picture first. A texture 128 wide gives 0.5.
    const VRKRenderState& render = VRK_Render();
    *w = static_cast<float>(render.TextureWidths[image]) / 256.0f;
    *h = static_cast<float>(render.TextureHeights[image]) / 256.0f;
}

// An id from a definition row: negative ids mean none (texture 0).
int Picture(int id) { return id < 0 ? 0 : ClampTextureId(id); }

// A row without a set name counts as empty even though the lookup returned it.
bool HasItemDef(const VRKItemDef* def) { return def != nullptr && def->szSetName != nullptr; }

// The item row of an object that can carry item pictures.
const VRKItemDef* ItemDefOf(const VRKObject* object) {
    const VRKItemDef* def = GetObjectItemDef(object);
    return HasItemDef(def) ? def : nullptr;
}

// A tile-relative translation that DrawItemSprite and the wall decorations
// undo after drawing.
struct Shift {
    float x = 0, y = 0;
    void Apply() const {
        // A plain translation stands in for saving the matrix, so every Apply needs an Undo with x
        // and y unchanged. Both test the same condition and a zero shift makes no call.
        if (x != 0 || y != 0) VRKGL().Translatef(x, y, 0);
    }
    void Undo() const {
        if (x != 0 || y != 0) VRKGL().Translatef(-x, -y, 0);
    }
};

}  // namespace

int DirectionDeltaX(int direction) {
    // Directions run clockwise: 0 is y - 1, 1 is x + 1, 2 is y + 1, 3 is x - 1. Any other value
    // gives no step.
    static const int kDx[4] = {0, 1, 0, -1};
    return ValidDirection(direction) ? kDx[direction] : 0;
}

int DirectionDeltaY(int direction) {
    // Map rows grow downward while the drawing's y runs the other way, which is why the sprite
    // code negates this result.
    static const int kDy[4] = {-1, 0, 1, 0};
    return ValidDirection(direction) ? kDy[direction] : 0;
}

// The second + 4 and % 4 are needed because % keeps the sign in C++: 0 against 3 gives -3, then 1.
// With b = 0 it serves to bring a stored direction into 0 to 3.
int RelativeDirection(int a, int b) { return ((a - b) % 4 + 4) % 4; }

float VRK_ViewerYaw(const VRKPlayer* viewer) { return ZIsValidPointer(viewer) ? viewer->GetHeadRotation().z : 0.0f; }

void VRK_TileLight(int x, int y, float red, float green, float blue, float out[3]) {
    const VRKLightingState& lighting = VRK_Lighting();
    const float* c[4] = {Corner(lighting, x, y), Corner(lighting, x + 1, y), Corner(lighting, x, y + 1),
                         Corner(lighting, x + 1, y + 1)};
    const float in[3] = {red, green, blue};
    // Mean of the four corners, then tinted per channel. Corner values 1, 1, 0.5 and 0.5 with a
    // tint of 0.8 give 0.75 * 0.8 = 0.6.
    for (int k = 0; k < 3; ++k) out[k] = (c[0][k] + c[1][k] + c[2][k] + c[3][k]) / 4.0f * in[k];
}

namespace {

// The light the image pass is drawn in for the given light: white while the
// renderer draws full bright.
const float* PassLight(const float light[3]) {
    // Static, as its address is returned. In the other case the caller's own array is returned, so
    // that array must outlive the use of the result.
    static const float kWhite[3] = {1.0f, 1.0f, 1.0f};
    return VRK_Render().bFullBright == 0 ? light : kWhite;
}

}  // namespace

void VRK_DrawMaskedBillboard(VRKBillboard record, int image, int mask, const float light[3]) {
    // The pass function takes the mask before the image, the reverse of this function's own order.
    // The record is passed by value, so a caller can go on adjusting its own and draw again, as
    // the mirror code does.
    VRK_DrawBillboardPasses(record, mask, image, PassLight(light));
}

// Gathers what depends only on the viewer and the tile, so several items on one tile can be drawn
// from a single result.
VRKSpriteTile VRK_SpriteTile(VRKPlayer* viewer, int x, int y, float red, float green, float blue) {
    VRKSpriteTile tile;
    tile.pViewer = viewer;
    tile.fYaw = VRK_ViewerYaw(viewer);
    tile.iFacing = VRK_AngleToFacing(tile.fYaw);
    VRK_TileLight(x, y, red, green, blue, tile.afLight);
    const float* pass = PassLight(tile.afLight);
    // Copied by value, because PassLight may point into this very record, and such a pointer would
    // not survive returning it.
    for (int k = 0; k < 3; ++k) tile.afPassLight[k] = pass[k];
    return tile;
}

int VRK_ItemOrbImage(const VRKObject* object) {
    // An invalid object gets the same picture as a creature.
    if (!ZIsValidPointer(object)) return 54;
    const int type = object->iObjectType;
    // Relies on the item types being numbered in one run from weapon to miscellaneous. -1 tells
    // ItemPictures to use the item row's own pictures. An item without a usable row falls through
    // to the fixed numbers below, so a plain weapon gives 58.
    if (type >= kVRKTypeWeapon && type <= kVRKTypeMiscellaneous && ItemDefOf(object) != nullptr) return -1;
    switch (type) {
        case kVRKTypeActuator:
        case kVRKTypeFloorActuator:
        case kVRKTypeWallActuator:
            return 53;
        case kVRKTypeCreature:
            return 54;
        case kVRKTypeDoor:
            return 50;
        case kVRKTypeExplosion:
            return 57;
        case kVRKTypeFloorElement:
        case kVRKTypeWallElement:
            return 53;
        case kVRKTypeClothing:
            return 284;
        case kVRKTypeContainer:
            return 287;
        case kVRKTypeScroll:
            return 65;
        case kVRKTypeItem:
        case kVRKTypeWeapon:
        case kVRKTypePotion:
        case kVRKTypeMiscellaneous:
            return 58;
        case kVRKTypeLight:
            return 59;
        case kVRKTypeMissile:
            return 64;
        case kVRKTypeTeleporter:
            return 51;
        default:
            return 60;
    }
}

namespace {

// The image and mask DrawItemSprite shows: the orb's, or the item row's
// ground pictures.
void ItemPictures(const VRKObject* item, int* image, int* mask) {
    *image = VRK_ItemOrbImage(item), *mask = kVRKOrbMask;
    // Negative only when ItemDefOf found a row for this object, so the second lookup cannot be
    // null.
    if (*image < 0) {
        const VRKItemDef* def = ItemDefOf(item);
        *image = Picture(def->iGroundImageId);
        *mask = Picture(def->iGroundMaskId);
    }
}

}  // namespace

bool VRK_ItemSpriteOnFloor(const VRKObject* item, int* image) {
    if (!ZIsValidPointer(item)) return false;
    if (item->IsItem() && static_cast<const VRKItem*>(item)->bItemFlagA != 0) return false;  // in a wall
    // The image is optional. A caller that only wants the yes or no passes null.
    if (image != nullptr) {
        int mask = 0;
        ItemPictures(item, image, &mask);
    }
    return true;
}

void VRK_ItemSpriteReach(float box[2][3]) {
    VRKBillboard b;
    ResetBillboard(&b);
    // Joins the largest width and the largest height, even if they belong to different textures,
    // so the box holds for whichever picture an item shows. The sideways shift of an item in a
    // wall is not part of it.
    b.fWidthFactor1 = static_cast<float>(TextureWidths.Largest()) / 256.0f;
    b.fHeightFactor1 = static_cast<float>(TextureHeights.Largest()) / 256.0f;
    VRK_BillboardReach(b, box);
}

bool DrawItemSprite(VRKObject* item, VRKPlayer* viewer, int tileX, int tileY, float red, float green, float blue) {
    return VRK_DrawItemSpriteOn(VRK_SpriteTile(viewer, tileX, tileY, red, green, blue), item);
}

namespace {

// The record, mask and image DrawItemSprite draws for the item on the tile,
// and how far it moves the model-view first; false when it draws nothing.
// Reads only.
bool ItemSprite(const VRKSpriteTile& tile, const VRKObject* item, VRKBillboard* b, int* mask, int* image,
                Shift* shift) {
    // Comes first because the size factors below depend on the chosen image. An invalid item still
    // passes through and gets a fixed picture.
    ItemPictures(item, image, mask);
    ResetBillboard(b);
    PictureFactors(*image, &b->fWidthFactor1, &b->fHeightFactor1);
    b->fViewerAngle = tile.fYaw;
    if (ZIsValidPointer(item) && item->IsItem()) {
        const VRKItem* it = static_cast<const VRKItem*>(item);
        if (it->bItemFlagA != 0) {
            // In the wall on its side s, seen only from the tile beyond s.
            const int s = RelativeDirection(it->iDirection, 0);
            // The viewer must look the opposite way: an item on side 0 shows only to a viewer
            // facing 2.
            if ((s + 2) % 4 != ViewerFacing(tile.pViewer)) return false;
            b->fBase = it->bItemFlagB != 0 ? 0.52f : 0.35f;
            // 0.6 of a tile is 4.8 units, a little past the edge at 4. Side 1 moves the sprite by
            // x = 4.8, and side 0 by y = 4.8 after the sign change.
            shift->x = static_cast<float>(DirectionDeltaX(s)) * 0.6f * kTile;
            shift->y = static_cast<float>(-DirectionDeltaY(s)) * 0.6f * kTile;
        }
    }
    return true;
}

}  // namespace

bool VRK_DrawItemSpriteOn(const VRKSpriteTile& tile, VRKObject* item) {
    VRK_CountPrimitive();
    VRKBillboard b;
    int mask = 0, image = 0;
    Shift shift;
    // An item hidden by its wall still counts as handled, and as a primitive, so the result is
    // true.
    if (!ItemSprite(tile, item, &b, &mask, &image, &shift)) return true;
    shift.Apply();
    VRK_DrawBillboardPasses(b, mask, image, tile.afPassLight);
    shift.Undo();
    return true;
}

bool VRK_ItemSpritePicture(const VRKSpriteTile& tile, const VRKObject* item, VRKSpritePicture* out) {
    VRKBillboard b;
    Shift shift;
    // Refuses shifted items, because the quad handed out does not carry the translation. The mask
    // and image ids may be written before the refusal, so the output is to be read only when the
    // result is true.
    if (!ItemSprite(tile, item, &b, &out->iMask, &out->iImage, &shift) || shift.x != 0 || shift.y != 0) return false;
    out->xQuad = VRK_BillboardQuad(b);
    for (int k = 0; k < 3; ++k) out->afLight[k] = tile.afPassLight[k];
    return true;
}

bool DrawMissileSprite(VRKObject* missile, VRKPlayer* viewer, int tileX, int tileY, float red, float green,
                       float blue) {
    if (!ZIsValidPointer(missile) || !missile->IsMissile()) return false;
    VRK_CountPrimitive();
    const VRKMissile* m = static_cast<const VRKMissile*>(missile);
    int image = 0, mask = 0;
    // The larger scale stays for spells and for a missile with neither item nor spell row. Any
    // carried item sets it back to 1.
    float scale = 1.8f;
    // The order matters: an item with pictures comes first, then one without, and the spell is
    // looked up only when nothing is carried.
    const VRKItemDef* carried = ZIsValidPointer(m->xCarriedItem) ? ItemDefOf(m->xCarriedItem) : nullptr;
    if (carried != nullptr) {
        image = Picture(carried->iGroundImageId);
        mask = Picture(carried->iGroundMaskId);
        scale = 1.0f;
    } else if (ZIsValidPointer(m->xCarriedItem)) {
        scale = 1.0f;  // a thrown item without pictures: texture 0
    } else if (const VRKSpellDef* spell = GetSpellDef(FindSpellDefIndex(m->GetSpellName()))) {
        image = Picture(spell->iFrontImageId);
        mask = Picture(spell->iFrontMaskId);
    }
    VRKBillboard b;
    ResetBillboard(&b);
    PictureFactors(image, &b.fWidthFactor1, &b.fHeightFactor1);
    b.fWidthFactor2 = b.fHeightFactor2 = scale;
    b.fViewerAngle = VRK_ViewerYaw(viewer);
    float light[3];
    VRK_TileLight(tileX, tileY, red, green, blue, light);
    VRK_DrawMaskedBillboard(b, image, mask, light);
    return true;
}

bool DrawExplosionSprite(VRKObject* explosion, VRKPlayer* viewer) {
    if (!ZIsValidPointer(explosion) || explosion->iObjectType != kVRKTypeExplosion) return false;
    VRK_CountPrimitive();
    const VRKExplosion* e = static_cast<const VRKExplosion*>(explosion);
    const float s = e->fSize;
    VRKBillboard b;
    ResetBillboard(&b);
    // Everything follows the explosion's size: size 1 is 8 by 5 with base 0, and size 0.5 is 4 by
    // 2.5 with base 0.25. The base rises as the explosion shrinks.
    b.fWidthFactor1 = 8.0f * s;
    b.fHeightFactor1 = 5.0f * s;
    b.fBase = 0.5f - s / 2.0f;
    b.fDepth = 0.375f;
    b.iObjectDirection = 2;
    b.abFlip[0] = e->bFlickerA;
    b.abFlip[1] = e->bFlickerB;
    b.fViewerAngle = VRK_ViewerYaw(viewer);
    float light[3];
    // The position comes from the explosion itself, since this function is given no tile.
    VRK_TileLight(e->GetTileX(), e->GetTileY(), 1.0f, 1.0f, 1.0f, light);
    VRK_DrawMaskedBillboard(b, 23, 24, light);
    return true;
}

bool DrawExplosionQuad(VRKObject* explosion, VRKPlayer* viewer) {
    if (!ZIsValidPointer(explosion) || explosion->iObjectType != kVRKTypeExplosion) return false;
    VRK_CountPrimitive();
    // Half the edge length: size 1 gives a square 4 units wide, from z 2 to z 6 around the middle
    // height of 4.
    const float half = 2.0f * static_cast<const VRKExplosion*>(explosion)->fSize;
    const int facing = VRK_AngleToFacing(VRK_ViewerYaw(viewer));
    const VRKGLApi& gl = VRKGL();
    // Lays the quad along x for facings 0 and 2 and along y for 1 and 3, so it turns in quarter
    // steps and stands across the view.
    auto vertex = [&](float across, float z) {
        if (facing == 0 || facing == 2)
            gl.Vertex3f(across, 0.0f, z);
        else
            gl.Vertex3f(0.0f, across, z);
    };
    // Only the image is bound. No mask or blend mode is set here, so the state in force on entry
    // applies.
    gl.BindTexture(GL_TEXTURE_2D, 23);
    gl.Begin(GL_QUADS);
    gl.Color3f(1.0f, 1.0f, 1.0f);
    gl.TexCoord2f(0, 0);
    vertex(-half, 4.0f + half);
    gl.TexCoord2f(1, 0);
    vertex(half, 4.0f + half);
    gl.TexCoord2f(1, 1);
    vertex(half, 4.0f - half);
    gl.TexCoord2f(0, 1);
    vertex(-half, 4.0f - half);
    gl.End();
    return true;
}

bool DrawFloorDecoration(VRKObject* decoration, VRKPlayer*, int tileX, int tileY, float red, float green, float blue) {
    if (!ZIsValidPointer(decoration) || !decoration->IsDecoration()) return false;
    VRK_CountPrimitive();
    const VRKFloorDecoDef* def = GetFloorDecoDef(static_cast<const VRKDecoration*>(decoration)->iGraphicsNumber);
    // A decoration without a row is still drawn, with texture 0.
    const int image = def != nullptr ? Picture(def->iGroundImageId) : 0;
    const int mask = def != nullptr ? Picture(def->iGroundMaskId) : 0;
    float light[3];
    VRK_TileLight(tileX, tileY, red, green, blue, light);
    if (VRK_Render().bFullBright != 0) light[0] = light[1] = light[2] = 1.0f;
    const VRKGLApi& gl = VRKGL();
    // Shared by both passes so that mask and image cover exactly the same square at floor level.
    auto quad = [&](int texture, const float* colour) {
        gl.BindTexture(GL_TEXTURE_2D, static_cast<GLuint>(texture));
        gl.Begin(GL_QUADS);
        gl.Color4f(colour[0], colour[1], colour[2], 1.0f);
        gl.TexCoord2f(0, 0);
        gl.Vertex3f(-4, -4, 0);
        gl.TexCoord2f(1, 0);
        gl.Vertex3f(4, -4, 0);
        gl.TexCoord2f(1, 1);
        gl.Vertex3f(4, 4, 0);
        gl.TexCoord2f(0, 1);
        gl.Vertex3f(-4, 4, 0);
        gl.End();
    };
    static const float kWhite[3] = {1, 1, 1};
    gl.Enable(GL_BLEND);
    // Multiplies the floor by the mask: white leaves it as it is, black cuts it to zero. It must
    // come before the image, which is then added into the hole.
    gl.BlendFunc(GL_DST_COLOR, GL_ZERO);
    // Drawn in white so that the light does not darken the floor around the decoration.
    quad(mask, kWhite);
    // Adds the image to what is left, so its black parts change nothing.
    gl.BlendFunc(GL_ONE, GL_ONE);
    quad(image, light);
    gl.Disable(GL_BLEND);
    return true;
}

namespace {

// The corner at the end of edge s of tile (x, y), going clockwise.
void EdgeLight(int x, int y, int s, float red, float green, float blue, float out[3]) {
    // One corner per side: side 0 reads (x + 1, y), side 1 (x + 1, y + 1), side 2 (x, y + 1) and
    // side 3 (x, y). The light is that single corner's, not the tile average of VRK_TileLight.
    static const int kCorner[4][2] = {{1, 0}, {1, 1}, {0, 1}, {0, 0}};
    const float* c = Corner(VRK_Lighting(), x + kCorner[s][0], y + kCorner[s][1]);
    out[0] = c[0] * red, out[1] = c[1] * green, out[2] = c[2] * blue;
}

// The champion of a mirror decoration, null when there is none.
const VRKChampion* MirrorChampion(const VRKDecoration* d) {
    const VRKObject* o = d->xLinkedObjectUpper;
    if (!ZIsValidPointer(o) || o->iObjectType != kVRKTypeChampion) return nullptr;
    const VRKChampion* c = static_cast<const VRKChampion*>(o);
    // The champion shows only while its candidate byte is set. Once cleared, the decoration is
    // drawn alone.
    return c->bCandidate != 0 ? c : nullptr;
}

// The Bloodwych wall face of decoration n on tile (x, y): part rows with
// their pictures, drawn over the wall at depths 3.606 and 3.607.
void DrawBloodwychWall(VRKBillboard b, int n, int x, int y, const float light[3]) {
    struct Part {
        int row;
        int piece;  // -1: the first-piece pair
    };
    // Row -1 means no part. Most cases fill only the first entry.
    Part parts[2] = {{-1, -1}, {-1, -1}};
    float scale = 1.0f;
    // The caller has already turned away negative numbers, so the remainder is 0 to 3.
    switch (n % 4) {
        case 0:
            parts[0] = {1, -1};
            // Numbers up to 19 take row 2 and higher ones row 3: 16 gives 2, 20 gives 3.
            parts[1] = {n <= 19 ? 2 : 3, -1};
            break;
        case 1:
            // From 9 on, the piece follows from the tile, so neighbouring walls differ but each
            // keeps its look. The double remainder holds it in 1 to 8: x 3, y 2 gives 5, and x 0,
            // y 0 gives 8.
            parts[0] = n < 8 ? Part{6, -1} : Part{5, ((x - 1 + y) % 8 + 8) % 8 + 1};
            break;
        case 2:
            parts[0] = {6, -1};
            break;
        default:
            parts[0] = {4, -1};
            scale = 1.15f;
            break;
    }
    // A fixed size of about 3.465 by 2.53, whatever the picture's own size, so that all parts
    // cover the same wall face.
    b.fWidthFactor1 = 1008.0f / 256.0f * 0.88f;
    b.fHeightFactor1 = 736.0f / 256.0f * 0.88f;
    b.fWidthFactor2 = b.fHeightFactor2 = scale;
    b.fLift = 0.02f;
    for (int i = 0; i < 2; ++i) {
        const VRKPartDecoDef* row = parts[i].row >= 0 ? GetPartDecoDef(0, parts[i].row) : nullptr;
        if (row == nullptr) continue;
        const int piece = parts[i].piece;
        const int image = piece < 0 ? row->iFirstImageId : row->iPieceImageIds[piece];
        const int mask = piece < 0 ? row->iFirstMaskId : row->iPieceMaskIds[piece];
        // Slightly different depths keep the two parts from sharing one plane.
        b.fDepth = i == 0 ? 3.606f : 3.607f;
        VRK_DrawMaskedBillboard(b, Picture(image), Picture(mask), light);
    }
}

}  // namespace

bool DrawWallDecoration(VRKObject* decoration, VRKPlayer* viewer, int tileX, int tileY, float red, float green,
                        float blue) {
    if (!ZIsValidPointer(decoration) || !decoration->IsDecoration()) return false;
    VRK_CountPrimitive();
    const VRKDecoration* d = static_cast<const VRKDecoration*>(decoration);
    const int s = RelativeDirection(d->iFacing, 0);
    const int n = d->iGraphicsNumber;
    float light[3];
    EdgeLight(tileX, tileY, s, red, green, blue, light);
    // Front means looking along the wall's axis, either way. For side 1, facing 3 differs by 2 and
    // is front, while facing 0 differs by 3 and gives the side view.
    const bool front = RelativeDirection(ViewerFacing(viewer), s) % 2 == 0;
    // Fixed per side, so the front picture stays flat on its wall and does not turn with the
    // viewer's head.
    static const float kFrontAngle[4] = {180.0f, 270.0f, 0.0f, 90.0f};

    VRKBillboard b;
    ResetBillboard(&b);
    Shift shift;
    shift.x = static_cast<float>(DirectionDeltaX(s)) * 0.4f;
    shift.y = static_cast<float>(-DirectionDeltaY(s)) * 0.4f;
    const VRKEngine* engine = ZIsValidPointer(viewer) ? viewer->GetEngine() : nullptr;
    // This data set builds its walls from part rows and has no side view, so it returns before the
    // wall decoration table is read.
    if (ZIsValidPointer(engine) && engine->GetDataSet() == 5) {
        if (!front || n < 0) return true;
        b.fViewerAngle = kFrontAngle[s];
        shift.Apply();
        DrawBloodwychWall(b, n, tileX, tileY, light);
        shift.Undo();
        return true;
    }

    const VRKWallDecoDef* def = GetWallDecoDef(0, n);
    if (def == nullptr) return true;
    const int image = Picture(front ? def->iTextureIds[0] : def->iTextureIds[2]);
    const int mask = Picture(front ? def->iTextureIds[1] : def->iTextureIds[3]);
    // Picture has turned a negative id into 0, so this test catches both.
    if (!front && image == 0) return true;  // no side pictures
    PictureFactors(image, &b.fWidthFactor1, &b.fHeightFactor1);
    // Centres the picture at one height whatever its size: a texture 460 high gives 0.25, one 920
    // high gives 0.
    b.fBase = (460.0f - static_cast<float>(TextureHeights[image]) / 2.0f) / 920.0f;
    if (front) {
        b.fViewerAngle = kFrontAngle[s];
        b.fDepth = 3.605f;
    } else {
        b.fViewerAngle = VRK_ViewerYaw(viewer);
        b.fWidthFactor2 = 1.25f;
        b.fHeightFactor2 = 1.15f;
        b.fLateral = 0.5f;
        b.fDepth = 2.2f;
    }
    shift.Apply();
    VRK_DrawMaskedBillboard(b, image, mask, light);
    if (const VRKChampion* champion = MirrorChampion(d)) {
        if (const VRKChampionDef* row = GetChampionDef(champion->GetDefIndex())) {
            // The champion reuses the decoration's record, so it keeps the same angle and shift
            // and is only made smaller, raised a little and moved to a depth of its own.
            b.fWidthFactor1 *= 0.7f;
            b.fHeightFactor1 *= 0.7f;
            b.fDepth = 3.606f;
            b.fBase += 0.05f;
            for (int pair = 0; pair < 3; ++pair) {
                // Pairs start at index 2, as LoadChampions puts no picture in the first two: body
                // at 2, head at 4, apparatus at 6.
                const int id = row->iTextureIds[2 + 2 * pair];
                // Must be tested on the raw id, because Picture would turn -1 into texture 0 and
                // draw it.
                if (pair == 2 && id == -1) break;
                VRK_DrawMaskedBillboard(b, Picture(id), Picture(row->iTextureIds[3 + 2 * pair]), light);
            }
        }
    }
    shift.Undo();
    return true;
}

bool DrawOtherParty(VRKObject* party, VRKPlayer* viewer, float red, float green, float blue) {
    if (!ZIsValidPointer(party) || !party->IsPlayer()) {
        LogColor(0, 4, 0, "wrong pointer!\n");
        return false;
    }
    VRK_CountPrimitive();
    const VRKPlayer* p = static_cast<const VRKPlayer*>(party);
    // Nine slots form a three by three grid, filled column by column. Slot 4 has column 3 and row
    // 3, which puts it at about x 3.43, y -3.43.
    static const int kColumn[kVRKChampionSlots] = {1, 1, 1, 3, 3, 3, 5, 5, 5};
    static const int kRow[kVRKChampionSlots] = {1, 3, 5, 1, 3, 5, 1, 3, 5};
    // 0 when both parties look the same way, so the viewer sees backs, and 2 when they face each
    // other.
    const int r = RelativeDirection(ViewerFacing(viewer), p->GetFacingDirection());
    const float light[3] = {red, green, blue};
    const VRKGLApi& gl = VRKGL();
    for (int slot = 0; slot < kVRKChampionSlots; ++slot) {
        const VRKChampion* c = p->GetChampion(slot);
        if (!ZIsValidPointer(c)) continue;
        const int g = c->cGender == 'F' ? 31 : 30;
        // Picks one of three neighbouring textures: for g = 30, r = 2 gives 368, a side view 369
        // and r = 0 gives 370.
        const int image = 128 + 8 * g + (r == 0 ? 2 : r == 2 ? 0 : 1);
        VRKBillboard b;
        ResetBillboard(&b);
        PictureFactors(image, &b.fWidthFactor1, &b.fHeightFactor1);
        b.fViewerAngle = VRK_ViewerYaw(viewer);
        b.iObjectDirection = r;
        const float x = static_cast<float>(kColumn[slot]) / 7.0f * kTile;
        const float y = -static_cast<float>(kRow[slot]) / 7.0f * kTile;
        gl.Translatef(x, y, 0);
        // Masks lie a fixed 640 ids above their images, so 368 pairs with 1008.
        VRK_DrawMaskedBillboard(b, image, image + 640, light);
        // Undone for each champion, so that the next offset starts from the tile's origin again.
        gl.Translatef(-x, -y, 0);
    }
    return true;
}

void VRK_InstallSpriteHooks() {
    // Taken by reference, so the assignments change the shared hook table. DrawExplosionQuad is
    // not installed and has to be called directly.
    VRKSpriteHooks& hooks = VRK_SpriteHooks();
    hooks.DrawItemSprite = DrawItemSprite;
    hooks.DrawMissileSprite = DrawMissileSprite;
    hooks.DrawCreature = DrawCreature;
    hooks.DrawOtherParty = DrawOtherParty;
    hooks.DrawExplosionSprite = DrawExplosionSprite;
    hooks.DrawFloorDecoration = DrawFloorDecoration;
    hooks.DrawWallDecoration = DrawWallDecoration;
}
