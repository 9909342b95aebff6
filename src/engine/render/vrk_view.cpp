#include "engine/render/vrk_view.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "core/zmem.h"
#include "engine/render/gl_api.h"
#include "engine/render/vrk_billboard.h"
#include "engine/render/vrk_cell_faces.h"
#include "engine/render/vrk_creature_sprites.h"
#include "engine/render/vrk_door_render.h"
#include "engine/render/vrk_draw2d.h"
#include "engine/render/vrk_floors.h"
#include "engine/render/vrk_render_state.h"
#include "engine/render/vrk_render_switches.h"
#include "engine/render/vrk_sprites.h"
#include "engine/render/vrk_visibility.h"
#include "engine/render/vrk_window.h"
#include "engine/runtime/vrk_camera.h"
#include "engine/runtime/vrk_map_lighting.h"
#include "engine/world/resource_registry.h"
#include "engine/world/vrk_engine.h"
#include "engine/world/vrk_map.h"
#include "engine/world/vrk_object_list.h"
#include "engine/world/vrk_objects.h"
#include "engine/world/vrk_usable.h"
#include "engine/world/vrk_view_switches.h"
#include "engine/world/vrk_world.h"
#include "platform/thread.h"

namespace {

constexpr double kPi = 3.141592653589793;
constexpr int kMapCellSize = 16;
// What the tile walk and the sprite routines read of an object lies within
// the extent of a creature, the largest of what they draw.
constexpr int kObjectBytes = int(sizeof(VRKCreature));
constexpr int kCacheLine = 64;

bool IsFloorItemType(int type) {
    return type == kVRKTypeWeapon || type == kVRKTypeClothing || type == kVRKTypeContainer || type == kVRKTypePotion ||
           type == kVRKTypeMiscellaneous || type == kVRKTypeScroll;
}

// How DrawTile moves GL's model-view to tile (c, r) of a level placed at
// the offsets (and back after the tile).
struct TileMove {
    float x, y;
};
TileMove TileMoveOf(int c, int r, float offsetX, float offsetY) {
    return {(float(c) + offsetX) * 8.0f, (-float(r) - offsetY) * 8.0f};
}

// Calls a sprite routine with the model-view moved to (x, y, z).
template <class Draw>
void At(float x, float y, float z, Draw draw) {
    const VRKGLApi& gl = VRKGL();
    gl.PushMatrix();
    gl.Translatef(x, y, z);
    draw();
    gl.PopMatrix();
}

// What DrawTileObjects does with an object of a tile: the routine it calls
// (none, a sprite hook, or a direct draw) and where it moves the model-view
// first.
enum class TileCall {
    kNone,
    kItem,
    kMissile,
    kCreature,
    kParty,
    kExplosion,
    kFloorElement,
    kWallElement,
    kDoor,
    kTeleporter,
    kParticle
};

struct TilePlace {
    TileCall call = TileCall::kNone;
    float x = 0, y = 0, z = 0;  // the translation of At (kItem to kExplosion, kParticle)
};

TilePlace PlaceTileObject(const VRKRenderState& state, const VRKObject* o, const VRKPlayer* viewer, int c, int r,
                          int squareType) {
    TilePlace place;
    if (!Usable(o) || o->bLocked != 0) return place;
    const VRKSpriteHooks& h = state.xSpriteHooks;
    const VRKRenderSwitches& switches = state.xSwitches;
    const VRKVector3 p = o->f3Position;
    const bool sameLevel = o->iMap == state.iDrawnLevel;
    // The object's own tile (its position rounded, as the tile lists file
    // it): a truncated position would lose every object resting west or
    // north of its tile's centre.
    const bool onTile = o->GetTileX() == c && o->GetTileY() == r;
    auto at = [&](TileCall call, float x, float y, float z) {
        place.call = call;
        place.x = x, place.y = y, place.z = z;
    };
    auto offset = [&](TileCall call, float z) {
        at(call, o->GetOffsetInTileX() * 8.0f, -o->GetOffsetInTileY() * 8.0f, z);
    };
    const int type = o->iObjectType;
    if (IsFloorItemType(type)) {
        if (!onTile || h.DrawItemSprite == nullptr) return place;
        if (squareType == kVRKSquareWall) {
            at(TileCall::kItem, 0, 0, 0);
        } else {
            // Toward the corner of its side: north-west, north-east,
            // south-east, south-west.
            static const float kCorner[4][2] = {{-2, 2}, {2, 2}, {2, -2}, {-2, -2}};
            const int side = o->iDMSidePosition & 3;
            at(TileCall::kItem, kCorner[side][0], kCorner[side][1], o->bLockFreeMove != 0 ? 0.0f : p.z * 10.0f);
        }
    } else if (type == kVRKTypeMissile) {
        if (switches.bRenderMissiles != 0 && sameLevel && h.DrawMissileSprite != nullptr)
            offset(TileCall::kMissile, p.z * 8.0f);
    } else if (type == kVRKTypeCreature) {
        if (switches.bRenderCreatures != 0 && sameLevel && h.DrawCreature != nullptr) offset(TileCall::kCreature, 0);
    } else if (type == kVRKTypePlayer) {
        if (sameLevel && o != viewer && h.DrawOtherParty != nullptr) offset(TileCall::kParty, 0);
    } else if (type == kVRKTypeExplosion) {
        if (sameLevel && h.DrawExplosionSprite != nullptr) offset(TileCall::kExplosion, 0);
    } else if (type == kVRKTypeFloorElement) {
        if (switches.bRenderFloorDecorations != 0 && sameLevel && onTile && h.DrawFloorDecoration != nullptr)
            place.call = TileCall::kFloorElement;
    } else if (type == kVRKTypeWallElement) {
        if (switches.bRenderWallDecorations != 0 && sameLevel && onTile && h.DrawWallDecoration != nullptr &&
            static_cast<const VRKDecoration*>(o)->bShown != 0)
            place.call = TileCall::kWallElement;
    } else if (type == kVRKTypeDoor) {
        if (switches.bRenderDoors != 0) place.call = TileCall::kDoor;
    } else if (type == kVRKTypeTeleporter) {
        if (switches.bRenderTeleporters != 0 && static_cast<const VRKTeleporter*>(o)->bVisible != 0)
            place.call = TileCall::kTeleporter;
    } else if (type == kVRKTypeParticle) {
        const float fc = float(c), fr = float(r);
        if (p.x >= fc - 0.5f && p.x < fc + 0.5f && p.y >= fr - 0.5f && p.y < fr + 0.5f)
            at(TileCall::kParticle, (p.x - fc) * 8.0f, -(p.y - fr) * 8.0f, p.z * 10.0f);
    }
    return place;
}

// An object of a tile that the built-in item routine (kind 0, on the floor)
// or creature routine (kind 1, classic pictures) draws as one picture, and
// where the model-view moves first.
struct TileSprite {
    VRKObject* object;
    int kind;
    TilePlace place;
};

// Whether each object of the tile draws nothing or one picture of the
// built-in item or creature routine (the hooks being those routines), at a
// place that is a number; those are then the tile's sprites, in order. A
// tile with a wall element is not one: which of them shows is chosen first.
bool TileSprites(VRKObjectList* list, VRKPlayer* viewer, int c, int r, int squareType,
                 std::vector<TileSprite>& sprites) {
    sprites.clear();
    const VRKRenderState& state = VRK_Render();
    const VRKSpriteHooks& h = state.xSpriteHooks;
    const bool items = h.DrawItemSprite == DrawItemSprite;
    const bool creatures = h.DrawCreature == DrawCreature && VRK_CreaturesClassic(viewer);
    for (int i = 0; i < list->GetSlotCount(); ++i) {
        VRKObject* o = list->GetObjectAt(i);
        if (Usable(o) && o->IsWallElement()) return false;
        const TilePlace place = PlaceTileObject(state, o, viewer, c, r, squareType);
        if (place.call == TileCall::kNone) continue;
        int kind = -1;
        if (place.call == TileCall::kItem && items && VRK_ItemSpriteOnFloor(o, nullptr))
            kind = 0;
        else if (place.call == TileCall::kCreature && creatures)  // a valid creature: classic for the viewer
            kind = 1;
        // A place that is not a number moves every corner off any plane.
        if (kind < 0 || !std::isfinite(place.x) || !std::isfinite(place.y) || !std::isfinite(place.z)) return false;
        sprites.push_back({o, kind, place});
    }
    return true;
}

// The box holding the reach of the pictures of the tile's sprites at their
// places.
void TileSpritesBox(const std::vector<TileSprite>& sprites, float box[2][3]) {
    // Per kind (0 items, 1 creatures): how many, and the lowest and highest
    // place the model-view is moved to.
    int count[2] = {0, 0};
    float places[2][2][3];
    for (const TileSprite& s : sprites) {
        const float at[3] = {s.place.x, s.place.y, s.place.z};
        float(*range)[3] = places[s.kind];
        for (int a = 0; a < 3; ++a) {
            range[0][a] = count[s.kind] == 0 ? at[a] : std::min(range[0][a], at[a]);
            range[1][a] = count[s.kind] == 0 ? at[a] : std::max(range[1][a], at[a]);
        }
        ++count[s.kind];
    }
    bool first = true;
    for (int kind = 0; kind < 2; ++kind) {
        if (count[kind] == 0) continue;
        float reach[2][3];
        if (kind == 0)
            VRK_ItemSpriteReach(reach);
        else
            VRK_CreatureSpriteReach(reach);
        for (int a = 0; a < 3; ++a) {
            const float lo = places[kind][0][a] + reach[0][a], hi = places[kind][1][a] + reach[1][a];
            box[0][a] = first ? lo : std::min(box[0][a], lo);
            box[1][a] = first ? hi : std::max(box[1][a], hi);
        }
        first = false;
    }
}

// Whether the open batch would hold every picture of the tile's sprites as
// unseen: their box lies wholly outside the view volume.
bool TileSpritesUnseen(const std::vector<TileSprite>& sprites) {
    float box[2][3];
    TileSpritesBox(sprites, box);
    return VRK_BillboardsBoxUnseen(box);
}

// The image of the last of the tile's sprites.
int LastSpriteImage(const std::vector<TileSprite>& sprites, VRKPlayer* viewer) {
    int last = 0;
    const TileSprite& end = sprites.back();
    if (end.kind == 0)
        VRK_ItemSpriteOnFloor(end.object, &last);
    else
        VRK_CreatureSpriteClassic(end.object, viewer, &last);
    return last;
}

// The count of primitives of the TallyScope open on this thread, if any
// (VRK_CountPrimitive adds to it).
thread_local int* t_tally = nullptr;

// Counts the primitives drawn while it lives and adds them to the
// renderer's count when it ends: one atomic addition for a tile's sprites.
struct TallyScope {
    int count = 0;
    int* outer = t_tally;
    TallyScope() { t_tally = &count; }
    ~TallyScope() {
        t_tally = outer;
        if (count == 0) return;
        if (outer != nullptr)
            *outer += count;
        else
            VRKRenderer().renderObjects += count;
    }
};

// The tile's sprites (of list, the engine's tile on the map) drawn by their
// routines; with a batch open, placed in it without moving GL's model-view
// (the routines draw nothing directly).
void DrawTileSprites(const std::vector<TileSprite>& sprites, VRKPlayer* viewer, int c, int r, const VRKEngine* engine,
                     const VRKObjectList* list, int map) {
    VRKCreatureSlotScope slots;
    slots.Know(engine, list, map, c, r);
    TallyScope tally;
    const VRKSpriteTile tile = VRK_SpriteTile(viewer, c, r, 1, 1, 1);
    const bool placing = VRK_BillboardsPlacesBegin();
    for (const TileSprite& s : sprites) {
        auto draw = [&] {
            if (s.kind == 0)
                VRK_DrawItemSpriteOn(tile, s.object);
            else
                VRK_DrawCreatureOn(tile, s.object);
        };
        if (placing) {
            VRK_BillboardsPlaceAt(s.place.x, s.place.y, s.place.z);
            draw();
        } else {
            At(s.place.x, s.place.y, s.place.z, draw);
        }
    }
    if (placing) VRK_BillboardsPlacesEnd();
}

// A tile's sprites (TileSprites) and, once made, the pictures the sprite
// routines give the batch for them, one to a sprite.
struct PreparedTile {
    bool simple = false;  // TileSprites' answer
    bool pictures = false;
    std::vector<TileSprite> sprites;
    std::vector<VRKSpritePicture> made;
    // Made by a helper, which knew the model-view the tile is drawn
    // under (when GL's is that one): whether the batch finds the sprites'
    // box unseen, and its tests of each picture's quad.
    bool tested = false;
    bool unseen = false;
    float afModelView[16];
    std::vector<VRKQuadTests> tests;
};

// The pictures of the tile's sprites (of list, the engine's tile on the
// map), the creatures placed by the tile's group slots. Reads only.
void MakePictures(const VRKEngine* engine, const VRKObjectList* list, int map, VRKPlayer* viewer, int c, int r,
                  PreparedTile& t) {
    t.pictures = false;
    t.made.resize(t.sprites.size());
    VRKCreatureSlotScope slots;
    slots.Know(engine, list, map, c, r);
    const VRKSpriteTile tile = VRK_SpriteTile(viewer, c, r, 1, 1, 1);
    for (size_t i = 0; i < t.sprites.size(); ++i) {
        const TileSprite& s = t.sprites[i];
        if (!(s.kind == 0 ? VRK_ItemSpritePicture(tile, s.object, &t.made[i])
                          : VRK_CreatureSpritePicture(tile, s.object, &t.made[i])))
            return;
    }
    t.pictures = true;
}

// Gives the open batch the tile's pictures at their places, as
// DrawTileSprites has the sprite routines give them; false (nothing done)
// when the batch does not place pictures.
bool HoldTilePictures(const PreparedTile& t, bool tested) {
    if (!VRK_BillboardsPlacesBegin()) return false;
    TallyScope tally;
    for (size_t i = 0; i < t.sprites.size(); ++i) {
        const TilePlace& at = t.sprites[i].place;
        const VRKSpritePicture& p = t.made[i];
        VRK_BillboardsPlaceAt(at.x, at.y, at.z);
        if (!tested || !VRK_BillboardsHoldTested(p.xQuad, p.iMask, p.iImage, p.afLight, t.tests[i]))
            VRK_BillboardsHoldQuad(p.xQuad, p.iMask, p.iImage, p.afLight, nullptr);
    }
    tally.count += int(t.sprites.size());  // each routine counts its sprite
    VRK_BillboardsPlacesEnd();
    return true;
}

// The tile being drawn when no walk ahead made it; the storage is kept from
// tile to tile. Only the built-in routines run while it is in use, and they
// draw no tile of their own.
PreparedTile& PreparedScratch() {
    thread_local PreparedTile tile;
    return tile;
}

// The tile (c, r) as the walk ahead of the traversal on this thread made
// it, with its list; null when it made none for it.
const PreparedTile* MadeAhead(int c, int r, VRKObjectList** list);
// Whether the open batch tests what is held of the tile under what the
// helpers made its tests for: its model-view, and the walk's projection and
// viewport.
bool TestedAsMade(const PreparedTile& t);

void DrawTileObjects(VRKMap* level, VRKPlayer* viewer, int c, int r, int squareType) {
    VRKEngine* engine = level->xEngine;
    if (!Usable(engine)) engine = viewer->GetEngine();
    if (!Usable(engine)) return;
    VRKObjectList* list = nullptr;
    const PreparedTile* ready = MadeAhead(c, r, &list);
    if (ready == nullptr) list = engine->GetTileList(level->iNumber, c, r);
    if (!Usable(list)) return;
    // A tile of sprites alone is walked once; one whose pictures all lie
    // outside the view is not drawn.
    PreparedTile* const own = ready == nullptr ? &PreparedScratch() : nullptr;
    if (own != nullptr) {
        own->simple = TileSprites(list, viewer, c, r, squareType, own->sprites);
        own->pictures = own->tested = false;
        ready = own;
    }
    if (ready->simple) {
        const std::vector<TileSprite>& sprites = ready->sprites;
        if (sprites.empty()) return;
        const bool tested = ready->tested && TestedAsMade(*ready);
        if (tested ? ready->unseen : TileSpritesUnseen(sprites)) {
            const int last = ready->pictures ? ready->made.back().iImage : LastSpriteImage(sprites, viewer);
            VRK_BillboardsSkipped(int(sprites.size()), last);
            return;
        }
        if (own != nullptr) MakePictures(engine, list, level->iNumber, viewer, c, r, *own);
        if (!ready->pictures || !HoldTilePictures(*ready, tested))
            DrawTileSprites(sprites, viewer, c, r, engine, list, level->iNumber);
        return;
    }
    engine->SelectLastWallElement(list);  // of the wall elements the last is shown
    const VRKSpriteHooks& h = VRK_Render().xSpriteHooks;
    // The tile's creatures share one walk of the list for their group slots.
    VRKCreatureSlotScope slots;
    for (int i = 0; i < list->GetSlotCount(); ++i) {
        VRKObject* o = list->GetObjectAt(i);
        const TilePlace place = PlaceTileObject(VRK_Render(), o, viewer, c, r, squareType);
        auto at = [&](auto draw) { At(place.x, place.y, place.z, draw); };
        switch (place.call) {
            case TileCall::kNone:
                break;
            case TileCall::kItem:
                at([&] { h.DrawItemSprite(o, viewer, c, r, 1, 1, 1); });
                break;
            case TileCall::kMissile:
                at([&] { h.DrawMissileSprite(o, viewer, c, r, 1, 1, 1); });
                break;
            case TileCall::kCreature:
                at([&] { h.DrawCreature(o, viewer, c, r, 1, 1, 1); });
                break;
            case TileCall::kParty:
                at([&] { h.DrawOtherParty(o, viewer, 1, 1, 1); });
                break;
            case TileCall::kExplosion:
                at([&] { h.DrawExplosionSprite(o, viewer); });
                break;
            case TileCall::kFloorElement:
                VRK_BillboardsBeforeDraw(nullptr);  // drawn directly
                h.DrawFloorDecoration(o, viewer, c, r, 1, 1, 1);
                break;
            case TileCall::kWallElement:
                h.DrawWallDecoration(o, viewer, c, r, 1, 1, 1);
                break;
            case TileCall::kDoor:
                VRK_BillboardsBeforeDraw(nullptr);  // drawn directly
                DrawDoor(level, viewer, c, r, squareType, 0, static_cast<const VRKDoor*>(o), 1, 1, 1);
                break;
            case TileCall::kTeleporter:
                VRK_BillboardsBeforeDraw(nullptr);  // drawn directly
                DrawTeleporterField(level, viewer, c, r, squareType, 0, static_cast<const VRKTeleporter*>(o), 1, 1, 1);
                break;
            case TileCall::kParticle:
                VRK_BillboardsBeforeDraw(nullptr);  // drawn directly
                at([&] { DrawParticleHalo(o, viewer); });
                break;
        }
    }
}

// The side faces of an open tile in five passes over the kinds the map
// gives: thin walls, then the door frame's mask and image, then the
// door's mask and image. Every pass draws all sides, the far one too.
void DrawSideFaces(VRKMap* level, VRKPlayer* viewer, int c, int r) {
    int kinds[4];
    for (int s = 0; s < 4; ++s) kinds[s] = level->GetWallSide(c, r, s);
    auto only = [&](int* out, bool (*keep)(int)) {
        bool any = false;
        for (int s = 0; s < 4; ++s) {
            out[s] = keep(kinds[s]) ? kinds[s] : 0;
            any = any || out[s] != 0;
        }
        return any;
    };
    const VRKCurrentTileset& tileset = VRK_Render().CurrentTileset;
    int pass[4];
    if (only(pass, [](int k) { return k == 1; }))
        DrawCellFaces(viewer, c, r, pass, 1, 1, 1, true, tileset.iInterWall, 0, 1.0f, 0, kVRKFaceAdd);
    if (only(pass, [](int k) { return k >= 2 && k <= 4; })) {
        DrawCellFaces(viewer, c, r, pass, 1, 1, 1, true, tileset.iInterDoorFrameMask, 0, 1.0f, 0, kVRKFaceMultiply);
        DrawCellFaces(viewer, c, r, pass, 1, 1, 1, true, tileset.iInterDoorFrameImage, 0, 1.0f, 0, kVRKFaceAdd);
    }
    if (only(pass, [](int k) { return k == 2 || k == 3; })) {
        DrawCellFaces(viewer, c, r, pass, 1, 1, 1, true, tileset.iInterDoorMask, 0, 1.0f, 0, kVRKFaceMultiply);
        DrawCellFaces(viewer, c, r, pass, 1, 1, 1, true, tileset.iInterDoorImage, 0, 1.0f, 0, kVRKFaceAdd);
    }
}

// Asks the cache for the tile lists of a line of tiles before it is
// drawn, then their arrays, each step for the whole line at once, so that
// the line's misses overlap instead of following one another tile by tile.
// Hidden tiles are left out, as they are not drawn. Only reads; a prefetch
// never faults.
void PrefetchTileLists(VRKMap* level, const VRKEngine* engine, int c, int r, int dc, int dr, int count) {
    constexpr int kBlock = 64;
    for (int start = 0; start < count; start += kBlock) {
        const VRKObjectList* lists[kBlock];
        const int n = std::min(kBlock, count - start);
        for (int k = 0; k < n; ++k) {
            const int x = c + (start + k) * dc, y = r + (start + k) * dr;
            lists[k] = IsTileHidden(level, x, y) ? nullptr : engine->GetTileList(level->iNumber, x, y);
            if (lists[k] != nullptr) __builtin_prefetch(lists[k]);
        }
        for (int k = 0; k < n; ++k)
            if (lists[k] != nullptr) __builtin_prefetch(lists[k]->GetObjectsList());
    }
}

// The same for the objects of one tile, a tile ahead of its drawing: their
// bytes are too many to ask for a whole line at once.
void PrefetchListObjects(const VRKObjectList* list) {
    VRKObject* const* objects = list != nullptr ? list->GetObjectsList() : nullptr;
    for (int o = 0; objects != nullptr && o < list->GetSlotCount(); ++o) {
        const char* bytes = reinterpret_cast<const char*>(objects[o]);
        if (bytes == nullptr) continue;
        for (int at = 0; at < kObjectBytes; at += kCacheLine) __builtin_prefetch(bytes + at);
        __builtin_prefetch(bytes + kObjectBytes - 1);  // an object need not start a line
    }
}

void PrefetchTileObjects(VRKMap* level, const VRKEngine* engine, int c, int r) {
    if (!IsTileHidden(level, c, r)) PrefetchListObjects(engine->GetTileList(level->iNumber, c, r));
}

// One row (or column) of the traversal: the low part from its start up to
// centre - 1, the high part from its end down to centre + 1, then the
// centre; shift moves both outer ends by one. Ahead is given the first and
// last index before anything is drawn, and soon each index one tile before
// it is drawn.
template <class Ahead, class Soon, class Draw>
void DrawSpan(int centre, int d, int limit, int shift, Ahead ahead, Soon soon, Draw draw) {
    const int low = std::clamp(std::max(0, centre - d) + shift, 0, limit);
    const int high = std::clamp(std::min(limit, centre + d) + shift, 0, limit);
    const int first = std::clamp(std::min(low, centre), 0, limit), last = std::clamp(std::max(high, centre), 0, limit);
    if (first <= last) ahead(first, last);
    int pending = -1;
    auto visit = [&](int i) {
        soon(i);
        if (pending >= 0) draw(pending);
        pending = i;
    };
    for (int i = low; i <= centre - 1 && i <= limit; ++i) visit(i);
    for (int i = high; i >= centre + 1 && i >= 0; --i) visit(i);
    if (centre >= 0 && centre <= limit) visit(centre);
    if (pending >= 0) draw(pending);
}

// The traversal's tiles in the order they are drawn: for each sector in
// view, sector(s) first, then its lines of tiles (DrawSpan), each given to
// line(c, r, dc, dr, count) (its first tile, step and length) before it is
// drawn, and each tile to soon(c, r) one tile before visit(c, r).
template <class Sector, class Line, class Soon, class Visit>
void Traverse(VRKMap* level, VRKPlayer* viewer, Sector sector, Line line, Soon soon, Visit visit) {
    const float x = viewer->f3Position.x, y = viewer->f3Position.y, h = viewer->f3HeadRotation.z;
    const int W = level->GetWidth(), H = level->GetHeight();
    const int xi = int(x), yi = int(y);
    const int L0 = std::max(0, int(x + 1 - 32)), T0 = std::max(0, int(y + 1 - 32));
    auto row = [&](int r) { return [&, r](int first, int last) { line(first, r, 1, 0, last - first + 1); }; };
    auto column = [&](int c) { return [&, c](int first, int last) { line(c, first, 0, 1, last - first + 1); }; };
    if (VRK_InViewSector(h, 0)) {
        sector(0);
        const int shift = (h >= 15 && h <= 45) ? 1 : (h >= 315 && h <= 345) ? -1 : 0;
        const int last = std::min(H - 1, int(std::ceil(y)));
        for (int r = T0; r <= last; ++r)
            DrawSpan(
                xi, int(std::ceil(y)) - r + 1, W - 1, shift, row(r), [&](int c) { soon(c, r); },
                [&](int c) { visit(c, r); });
    }
    if (VRK_InViewSector(h, 1)) {
        sector(1);
        const int shift = h <= 75 ? -1 : h >= 105 ? 1 : 0;
        for (int c = W - 1; c >= std::max(0, int(std::floor(x))); --c)
            DrawSpan(
                yi, c - int(std::floor(x)) + 1, H - 1, shift, column(c), [&](int r) { soon(c, r); },
                [&](int r) { visit(c, r); });
    }
    if (VRK_InViewSector(h, 2)) {
        sector(2);
        const int shift = h <= 165 ? 1 : h >= 195 ? -1 : 0;
        for (int r = H - 1; r >= std::max(0, int(std::floor(y))); --r)
            DrawSpan(
                xi, r - int(std::floor(y)) + 1, W - 1, shift, row(r), [&](int c) { soon(c, r); },
                [&](int c) { visit(c, r); });
    }
    if (VRK_InViewSector(h, 3)) {
        sector(3);
        const int shift = h <= 255 ? 1 : h >= 285 ? -1 : 0;
        const int last = std::min(W - 1, int(std::ceil(x)));
        for (int c = L0; c <= last; ++c)
            DrawSpan(
                yi, int(std::ceil(x)) - c + 1, H - 1, shift, column(c), [&](int r) { soon(c, r); },
                [&](int r) { visit(c, r); });
    }
}

// The walk ahead: while a traversal draws its tiles, helper threads make
// the sprites and pictures of the tiles with objects it is about to draw
// (PreparedTile), in the order they are drawn, so that the drawing only
// gives the batch what was made. Each tile is made by whichever thread takes
// it first: the drawing makes a tile itself when it gets there before the
// helpers. Making a tile only reads the world, and the traversal waits for
// the helpers to be done with it before it ends.

// Fewer tiles with objects than this are not worth the helpers.
constexpr size_t kAheadTiles = 64;
// The helpers of a drawing thread: one alone falls behind the drawing
// where the tiles are crowded.
constexpr int kAheadHelpers = 2;

struct AheadTile {
    int c, r, type;
    VRKObjectList* list;
    int move;  // the traversal's move it is drawn under
};

// The moves of GL's model-view that the traversal makes and undoes (a
// translation by x, y and back): the sky of a sector, each tile drawn.
using AheadMove = TileMove;

// A tile made ahead, in a cache line of its own: the thread that reads it
// is not the one that wrote it, and its neighbours are still being written.
struct alignas(64) AheadSlot {
    std::atomic<uint8_t> done{0};  // made
    PreparedTile tile;
};

// What a drawing thread and its helpers share (each holds it). The counters
// that one thread changes while the others read the walk have lines of
// their own.
struct AheadState {
    // The walk, written by the drawing thread before it asks the helpers.
    VRKMap* level = nullptr;
    VRKPlayer* viewer = nullptr;
    const VRKEngine* engine = nullptr;
    std::vector<AheadTile> tiles;
    std::vector<AheadMove> moves;
    std::unique_ptr<AheadSlot[]> slots;  // one per tile
    size_t capacity = 0;
    int count = 0;
    // The batch's model-view as the traversal begins, its projection and
    // viewport; without them (no batch open) no tests are made.
    bool framed = false;
    float afModelView[16], afProjection[16], afViewport[4];

    alignas(64) std::atomic<int> next{0};  // the first tile not taken
    // 1 while a walk is open; -1: the helpers are to end.
    alignas(64) std::atomic<int> state{0};
    std::atomic<int> active{0};     // helpers in the open walk
    std::atomic<int> warned{0};     // an ask may follow (Warn)
    std::atomic<uint32_t> asks{0};  // raised at each ask (the helpers wait on it)
    std::atomic<int> helped{0};     // tiles the helpers made

    // A helper's own: the model-view after the moves it went through (its
    // tiles come in order, so its moves only go forward).
    struct Chain {
        float afMoved[16];
        size_t iMoved = 0;
    };

    void Make(int i, Chain* chain) {
        const AheadTile& t = tiles[size_t(i)];
        PreparedTile& p = slots[size_t(i)].tile;
        if (i + kAheadHelpers < count) PrefetchListObjects(tiles[size_t(i + kAheadHelpers)].list);
        p.simple = TileSprites(t.list, viewer, t.c, t.r, t.type, p.sprites);
        p.pictures = p.tested = false;
        if (!p.simple || p.sprites.empty()) return;
        MakePictures(engine, t.list, level->iNumber, viewer, t.c, t.r, p);
        if (chain != nullptr && framed && p.pictures) Test(t, p, *chain);
    }
    // The model-view the tile is drawn under, as GL makes it when nothing
    // but the traversal's moves changed it; the tests of the tile's box and
    // of its pictures' quads under it.
    void Test(const AheadTile& t, PreparedTile& p, Chain& chain) {
        for (; chain.iMoved < size_t(t.move); ++chain.iMoved) {
            const AheadMove& m = moves[chain.iMoved];
            float there[16];
            VRK_GLMatrixTranslate(chain.afMoved, m.x, m.y, 0, there);
            VRK_GLMatrixTranslate(there, -m.x, -m.y, 0, chain.afMoved);
        }
        VRK_GLMatrixTranslate(chain.afMoved, moves[chain.iMoved].x, moves[chain.iMoved].y, 0, p.afModelView);
        float box[2][3];
        TileSpritesBox(p.sprites, box);
        p.unseen = VRK_BillboardBoxUnseenUnder(box, p.afModelView, afProjection, afViewport);
        p.tests.resize(p.sprites.size());
        for (size_t k = 0; k < p.sprites.size() && !p.unseen; ++k) {
            const TilePlace& at = p.sprites[k].place;
            float placed[16];
            VRK_GLMatrixTranslate(p.afModelView, at.x, at.y, at.z, placed);
            VRK_BillboardQuadTests(p.made[k].xQuad, placed, afProjection, afViewport, &p.tests[k]);
        }
        p.tested = true;
    }
    // Makes the first tile not taken; false when none is left.
    bool TakeOne(Chain* chain) {
        const int i = next.fetch_add(1, std::memory_order_relaxed);
        if (i >= count) return false;
        Make(i, chain);
        slots[size_t(i)].done.store(1, std::memory_order_release);
        return true;
    }
};

// The processor's hint that this thread spins waiting for another.
void SpinPause() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
}

// A moment of waiting for the other thread: a pause at first, the
// processor given up after a while (the other thread may not be running).
void Pause(int& spins) {
    if (++spins < 2048)
        SpinPause();
    else
        std::this_thread::yield();
}

// How long a warned helper waits for the ask (pauses, some 100 microseconds).
constexpr int kWarnedSpins = 8192;

void AheadHelper(void* parameter) {
    const std::shared_ptr<AheadState> s = *static_cast<std::shared_ptr<AheadState>*>(parameter);
    delete static_cast<std::shared_ptr<AheadState>*>(parameter);
    uint32_t seen = 0;
    for (;;) {
        s->asks.wait(seen, std::memory_order_acquire);
        seen = s->asks.load(std::memory_order_acquire);
        // Woken before the ask (Warn): the ask follows within the traversal's
        // first steps, unless the traversal calls it off.
        for (int spins = 0; spins < kWarnedSpins && s->state.load(std::memory_order_acquire) == 0 &&
                            s->warned.load(std::memory_order_relaxed) != 0;
             ++spins)
            SpinPause();
        const int state = s->state.load(std::memory_order_acquire);
        if (state < 0) return;
        if (state != 1) continue;
        // Joined only while the walk is still open: the drawing thread closes
        // it, then waits for the helpers in it.
        s->active.fetch_add(1, std::memory_order_seq_cst);
        if (s->state.load(std::memory_order_seq_cst) == 1) {
            AheadState::Chain chain;
            std::memcpy(chain.afMoved, s->afModelView, sizeof chain.afMoved);
            int made = 0;
            while (s->TakeOne(&chain)) ++made;
            s->helped.fetch_add(made, std::memory_order_relaxed);
        }
        s->active.fetch_sub(1, std::memory_order_release);
    }
}

// The walk ahead of the traversals of one drawing thread, with its helpers.
class AheadWalk {
public:
    ~AheadWalk() {
        if (!started_) return;
        state_->state.store(-1, std::memory_order_release);
        state_->asks.fetch_add(1, std::memory_order_release);
        state_->asks.notify_all();
    }
    // Wakes the helpers, if they run, for an ask that may follow.
    void Warn() {
        if (!started_) return;
        state_->warned.store(1, std::memory_order_relaxed);
        state_->asks.fetch_add(1, std::memory_order_release);
        state_->asks.notify_all();
    }
    // The tiles of the traversal to come, visited in order: those to make.
    void Clear() {
        state_->tiles.clear();
        state_->moves.clear();
        visits_.clear();
    }
    // The sky of a sector, drawn at (x, y) (DrawSky).
    void Sky(float x, float y) {
        if (VRK_RenderSwitches().bRenderSky != 0) state_->moves.push_back({x * 8.0f, -y * 8.0f});
    }
    void Visit(VRKMap* level, const VRKEngine* engine, int c, int r, float offsetX, float offsetY) {
        if (level->IsInside(c, r) && !IsTileHidden(level, c, r)) {
            state_->moves.push_back(TileMoveOf(c, r, offsetX, offsetY));
            VRKObjectList* list = engine->GetTileList(level->iNumber, c, r);
            if (list != nullptr && list->GetUseCount() > 0) {
                visits_.push_back(int(state_->tiles.size()));
                state_->tiles.push_back({c, r, level->GetSquareType(c, r), list, int(state_->moves.size()) - 1});
                return;
            }
        }
        visits_.push_back(-1);
    }
    // Asks the helpers to make the tiles visited; false (no walk) when they
    // are too few or no helper runs.
    bool Start(VRKMap* level, VRKPlayer* viewer, const VRKEngine* engine) {
        AheadState& s = *state_;
        if (s.tiles.size() < kAheadTiles || !StartHelper()) {
            s.warned.store(0, std::memory_order_relaxed);  // no ask follows
            return false;
        }
        s.level = level, s.viewer = viewer, s.engine = engine;
        s.count = int(s.tiles.size());
        s.framed = VRK_BillboardsFrame(s.afModelView, s.afProjection, s.afViewport);
        if (s.capacity < s.tiles.size()) {
            s.capacity = s.tiles.size() * 2;
            s.slots.reset(new AheadSlot[s.capacity]);
        }
        for (size_t i = 0; i < s.tiles.size(); ++i) s.slots[i].done.store(0, std::memory_order_relaxed);
        s.next.store(0, std::memory_order_relaxed);
        cursor_ = -1;
        s.state.store(1, std::memory_order_seq_cst);
        s.warned.store(0, std::memory_order_relaxed);
        s.asks.fetch_add(1, std::memory_order_release);
        s.asks.notify_all();
        return true;
    }
    // The traversal goes on to its next tile: what the helpers made of the
    // tile after it is asked for.
    void Next() {
        ++cursor_;
        const int k = Current();
        const AheadState& s = *state_;
        if (k < 0 || k + 1 >= s.count) return;
        const AheadSlot& soon = s.slots[size_t(k) + 1];
        __builtin_prefetch(&soon);
        if (soon.done.load(std::memory_order_acquire) != 0) {
            __builtin_prefetch(soon.tile.sprites.data());
            const char* made = reinterpret_cast<const char*>(soon.tile.made.data());
            for (size_t at = 0; at < soon.tile.made.size() * sizeof(VRKSpritePicture); at += kCacheLine)
                __builtin_prefetch(made + at);
        }
    }
    // The tile (c, r) made, when it is the one being drawn.
    const PreparedTile* Made(int c, int r, VRKObjectList** list) {
        const int k = Current();
        AheadState& s = *state_;
        if (k < 0 || s.tiles[size_t(k)].c != c || s.tiles[size_t(k)].r != r) return nullptr;
        AheadSlot& slot = s.slots[size_t(k)];
        if (slot.done.load(std::memory_order_acquire) == 0) {
            while (s.next.load(std::memory_order_relaxed) <= k && s.TakeOne(nullptr)) {}
            int spins = 0;
            while (slot.done.load(std::memory_order_acquire) == 0) Pause(spins);
        }
        *list = s.tiles[size_t(k)].list;
        return &slot.tile;
    }
    // Whether the batch tests the tile under what a helper made its tests
    // for (counted when it does).
    bool TestedAsMade(const PreparedTile& t) {
        const AheadState& s = *state_;
        float mv[16], projection[16], viewport[4];
        const bool same = VRK_BillboardsFrame(mv, projection, viewport) &&
                          std::memcmp(mv, t.afModelView, sizeof mv) == 0 &&
                          std::memcmp(projection, s.afProjection, sizeof projection) == 0 &&
                          std::memcmp(viewport, s.afViewport, sizeof viewport) == 0;
        taken_ += same ? 1 : 0;
        return same;
    }
    // The walk is over: no tile is taken any more, and the helpers are done.
    // The tables count the tiles the helpers made, and those whose tests
    // the batch took.
    void End(VRKVisibility& tables) {
        AheadState& s = *state_;
        s.state.store(0, std::memory_order_seq_cst);
        s.next.exchange(s.count, std::memory_order_acq_rel);
        int spins = 0;
        while (s.active.load(std::memory_order_seq_cst) != 0) Pause(spins);
        tables.iTilesMadeAhead += s.helped.exchange(0, std::memory_order_acquire);
        tables.iTestsTakenAhead += taken_;
        taken_ = 0;
    }

private:
    int Current() const { return cursor_ >= 0 && size_t(cursor_) < visits_.size() ? visits_[size_t(cursor_)] : -1; }
    bool StartHelper() {
        if (started_) return true;
        if (tried_) return false;
        tried_ = true;
        for (int n = 0; n < kAheadHelpers; ++n) {
            auto* held = new std::shared_ptr<AheadState>(state_);
            if (PlatformStartThread(AheadHelper, held, "view-ahead"))
                started_ = true;
            else
                delete held;
        }
        return started_;
    }
    std::shared_ptr<AheadState> state_ = std::make_shared<AheadState>();
    std::vector<int> visits_;  // per visit of the traversal: its tile, or -1
    int cursor_ = -1;
    int64_t taken_ = 0;
    bool started_ = false, tried_ = false;
};

// The walk of the traversal drawing on this thread, null when none.
thread_local AheadWalk* t_ahead = nullptr;

const PreparedTile* MadeAhead(int c, int r, VRKObjectList** list) {
    return t_ahead != nullptr ? t_ahead->Made(c, r, list) : nullptr;
}

bool TestedAsMade(const PreparedTile& t) { return t_ahead != nullptr && t_ahead->TestedAsMade(t); }

// The map mode's overhead map of the level: one cell per square, in a
// colour by square type, with creatures and missiles as smaller squares.
void DrawOverheadMap(VRKMap* level) {
    static const float kColours[9][3] = {{0.35f, 0.35f, 0.35f}, {0.8f, 0.8f, 0.7f}, {0.1f, 0.1f, 0.1f},
                                         {0.6f, 0.5f, 0.2f},    {0.6f, 0.3f, 0.1f}, {0.3f, 0.4f, 0.9f},
                                         {0.5f, 0.5f, 0.6f},    {0.2f, 0.2f, 0.2f}, {0.3f, 0.3f, 0.3f}};
    const VRKGLApi& gl = VRKGL();
    gl.Disable(GL_TEXTURE_2D);
    for (int c = 0; c < level->GetWidth(); ++c)
        for (int r = 0; r < level->GetHeight(); ++r) {
            const int t = std::clamp(level->GetSquareType(c, r), 0, 8);
            DrawMapQuad(0, float(c), float(r), 1, 1, kColours[t][0], kColours[t][1], kColours[t][2]);
        }
    VRKEngine* engine = level->xEngine;
    VRKObjectList* list = Usable(engine) ? engine->GetMapList(level->iNumber) : nullptr;
    if (Usable(list))
        for (int i = 0; i < list->GetSlotCount(); ++i) {
            VRKObject* o = list->GetObjectAt(i);
            if (!Usable(o)) continue;
            if (o->IsCreature())
                DrawMapQuad(0, float(o->GetTileX()) + 0.25f, float(o->GetTileY()) + 0.25f, 0.5f, 0.5f, 1, 0, 0);
            else if (o->IsMissile())
                DrawMapQuad(0, o->f3Position.x + 0.375f, o->f3Position.y + 0.375f, 0.25f, 0.25f, 1, 1, 0);
        }
    gl.Enable(GL_TEXTURE_2D);
}

// Map mode shows every level on the viewer's altitude, each at its own
// offset; without a world (or an altitude index) the viewer's level alone.
void DrawOverheadMaps(VRKEngine* engine, VRKMap* level) {
    VRKWorld* world = engine->GetWorld();
    const int count = Usable(world) ? world->GetAltitudeMapCount(level->iAltitude) : 0;
    if (count == 0) {
        DrawOverheadMap(level);
        return;
    }
    for (int i = 0; i < count; ++i) {
        VRKMap* map = world->GetMap(world->GetAltitudeMap(level->iAltitude, i));
        if (!Usable(map)) continue;
        VRK_Render().xDrawnMap = map;
        DrawOverheadMap(map);
    }
    VRK_Render().xDrawnMap = level;
}

}  // namespace

VRKSpriteHooks& VRK_SpriteHooks() { return VRK_Render().xSpriteHooks; }

bool VRK_InViewSector(float heading, int sector) {
    const float h = heading;
    switch (sector) {
        case 0:
            return (h >= -45.0f && h <= 45.0f) || h >= 315.0f;
        case 1:
            return h >= 45.0f && h <= 135.0f;
        case 2:
            return h >= 135.0f && h <= 225.0f;
        default:
            return h >= 225.0f && h <= 315.0f;
    }
}

int SelectTileset(VRKMap* level) {
    if (!Usable(level)) return 0;
    // The level's own row; a row that does not exist (a set out of range,
    // or one whose pictures never loaded) leaves the slots as they are.
    const VRKTilesetDef* row = GetTilesetDef(level->iTilesetSet, level->iTilesetNumber);
    if (row == nullptr || level->iTilesetNumber < 0 || level->iTilesetNumber >= kVRKTilesetRows ||
        row->szName == nullptr)
        return 0;
    const int32_t* id = row->iTextureIds;
    VRKCurrentTileset& t = VRK_Render().CurrentTileset;
    t.iWallA = id[kTilesetWall1];
    t.iWallB = id[kTilesetWall2];
    t.iPillar = id[kTilesetWallPillar1];
    t.iWallDoor = id[kTilesetWallDoor1];
    t.iInterWall = id[kTilesetInterWall1];
    t.iInterDoorImage = id[kTilesetInterDoor1];
    t.iInterDoorMask = id[kTilesetInterDoor1 + 1];
    t.iInterDoorFrameImage = id[kTilesetInterDoorFrame1];
    t.iInterDoorFrameMask = id[kTilesetInterDoorFrame1 + 1];
    t.iRoofA = id[kTilesetRoof1];
    t.iRoofB = id[kTilesetRoof2];
    t.iFloorA = id[kTilesetFloor];
    t.iFloorB = id[kTilesetFloorSecond];
    t.iPitFloorImage = id[kTilesetFloorPit];
    t.iPitFloorMask = id[kTilesetFloorPit + 1];
    t.iPitWall = id[kTilesetPitWall1];
    t.iPitOpen = id[kTilesetPitOpen];
    t.iTrickWallFloor = id[kTilesetFloorTw];
    return 1;
}

int DrawView(VRKPlayer* viewer, int slot) {
    if (!Usable(viewer)) return 0;
    VRKEngine* engine = viewer->GetEngine();
    if (!Usable(engine)) return 0;
    // The frame's walk holds the world: the sweep cannot delete what it draws.
    std::lock_guard<std::recursive_mutex> hold(engine->WorldMutex());
    VRK_UpdateRendererLights(engine);
    VRKMap* level = engine->GetObjectMap(viewer);
    if (!Usable(level)) return 0;
    VRK_SetDrawnMap(level);
    SelectTileset(level);

    const double h = double(viewer->f3HeadRotation.z) / 360.0 * 2.0 * kPi;
    VRK_SetCameraVectors(viewer->f3EyePosition, viewer->f3HeadRotation);
    VRKVector3 eye{}, rotation{};
    VRK_GetCameraVectors(&eye, &rotation);

    const VRKGLApi& gl = VRKGL();
    gl.Disable(GL_LIGHTING);
    gl.Disable(GL_DEPTH_TEST);  // the painter's order stands in for depth
    gl.Enable(GL_TEXTURE_2D);
    if (VRK_RenderSwitches().bMapMode != 0) {
        int w = 0, hgt = 0;
        VRK_GetViewWindowSize(&w, &hgt);
        gl.Viewport(0, 0, w, hgt);
        gl.MatrixMode(GL_PROJECTION);
        gl.LoadIdentity();
        gl.Ortho(0, w, 0, hgt, -1, 1);  // window pixels, as the 2D interface draws
        gl.MatrixMode(GL_MODELVIEW);
        gl.LoadIdentity();
        DrawOverheadMaps(engine, level);
        return 0;
    }
    int w = 0, hgt = 0;
    VRK_GetViewWindowSize(&w, &hgt);
    if (slot >= 0 && slot <= 3)
        gl.Viewport((slot & 1) != 0 ? w / 2 : 0, (slot & 2) != 0 ? hgt / 2 : 0, w / 2, hgt / 2);
    else
        gl.Viewport(0, int(hgt * 0.15), int(w * 0.7), int(hgt * 0.7));

    gl.MatrixMode(GL_PROJECTION);
    gl.LoadIdentity();
    gl.Perspective(std::clamp(VRK_View().dFieldOfViewY, 1.0, 179.0), 1.0, 1.0, 9999.0);
    gl.MatrixMode(GL_MODELVIEW);
    gl.LoadIdentity();
    gl.Rotatef(rotation.x, 1, 0, 0);
    gl.Rotatef(rotation.y, 0, 1, 0);
    gl.Rotatef(rotation.z, 0, 0, 1);
    gl.Translatef(-eye.x * 8.0f, eye.y * 8.0f, -eye.z * 8.0f);
    // The camera stands one tile behind the eye, so the walls of the
    // viewer's own tile are in view.
    gl.Translatef(float(std::sin(h) * 8.0), float(std::cos(h) * 8.0), 0);

    DrawLevel(level, viewer, false);
    SelectTileset(level);
    return 0;
}

void DrawLevel(VRKMap* level, VRKPlayer* viewer, bool useLevelOffsets) {
    if (!Usable(level) || !Usable(viewer)) return;
    const float x = viewer->f3Position.x, y = viewer->f3Position.y;
    const float ox = useLevelOffsets ? float(level->iXOffset) : 0.0f;
    const float oy = useLevelOffsets ? float(level->iYOffset) : 0.0f;
    // The masked pictures of the traversal are held and sent grouped.
    VRKEngine* engine = level->xEngine;
    if (!Usable(engine)) engine = viewer->GetEngine();
    if (!Usable(engine)) engine = nullptr;
    if (engine != nullptr) VRK_OpenBillboardBatch(*engine);
    const bool objects = engine != nullptr && VRK_RenderSwitches().bRenderObjects != 0;
    // Where each sector's sky is drawn.
    const float sky[4][2] = {
        {0.9f * x, 0.9f * y - 32}, {0.9f * x + 32, 0.9f * y}, {0.9f * x, 0.9f * y + 32}, {0.9f * x - 32, 0.9f * y}};
    // The tiles' sprites made ahead, where the batch groups their pictures
    // (not for a traversal within another's tile: the thread's walk is the
    // outer one's).
    AheadWalk* const outer = t_ahead;
    AheadWalk* ahead = nullptr;
    if (objects && outer == nullptr) {
        // A level with fewer objects than the tiles worth it is not walked.
        const VRKVisibility& tables = VRK_Visibility(*engine);
        const VRKObjectList* objectsOfLevel = engine->GetMapList(level->iNumber);
        if (tables.bWalkAhead != 0 && tables.bGroupBillboards != 0 && tables.bSkipUnseenBillboards != 0 &&
            (objectsOfLevel == nullptr || size_t(objectsOfLevel->GetUseCount()) >= kAheadTiles)) {
            thread_local AheadWalk walk;
            walk.Warn();
            walk.Clear();
            Traverse(
                level, viewer, [&](int sector) { walk.Sky(sky[sector][0], sky[sector][1]); },
                [](int, int, int, int, int) {}, [](int, int) {},
                [&](int c, int r) { walk.Visit(level, engine, c, r, ox, oy); });
            if (walk.Start(level, viewer, engine)) ahead = &walk;
        }
    }
    t_ahead = ahead;
    // Without it, the tile lists of a line of tiles are asked for at once,
    // and each tile's objects a tile before it is drawn.
    Traverse(
        level, viewer,
        [&](int sector) {
            VRK_BillboardsBeforeDraw(nullptr);
            DrawSky(level, viewer, sector, sky[sector][0], sky[sector][1]);
        },
        [&](int c, int r, int dc, int dr, int count) {
            if (objects && ahead == nullptr) PrefetchTileLists(level, engine, c, r, dc, dr, count);
        },
        [&](int c, int r) {
            if (objects && ahead == nullptr) PrefetchTileObjects(level, engine, c, r);
        },
        [&](int c, int r) {
            if (ahead != nullptr) ahead->Next();
            DrawTile(level, viewer, c, r, ox, oy, level->GetSquareType(c, r), 0, true);
        });
    if (ahead != nullptr) ahead->End(VRK_Visibility(*engine));
    t_ahead = outer;
    if (engine != nullptr) VRK_CloseBillboardBatch(*engine);
}

bool DrawTile(VRKMap* level, VRKPlayer* viewer, int c, int r, float offsetX, float offsetY, int t, int,
              bool drawObjects) {
    if (!Usable(level) || !level->IsInside(c, r)) return false;
    if (IsTileHidden(level, c, r)) return true;
    const VRKGLApi& gl = VRKGL();
    const VRKRenderSwitches& switches = VRK_RenderSwitches();
    const TileMove move = TileMoveOf(c, r, offsetX, offsetY);
    const float tx = move.x, ty = move.y;
    gl.Translatef(tx, ty, 0);
    // Held pictures that the tile's own faces may cover are sent first: a
    // plain floor's floor and ceiling are flat squares at heights 0 and 8;
    // anything else is bounded by the tile's cell from the pit shaft and the
    // flight down (-11, the wall block below at -8) to the flight up (11)
    // and the wall block above it (16).
    static const float kFloor[2][3] = {{-4, -4, 0}, {4, 4, 0}}, kCeiling[2][3] = {{-4, -4, 8}, {4, 4, 8}};
    static const float kCell[2][3] = {{-4.5f, -4.5f, -12.0f}, {4.5f, 4.5f, 17.0f}};
    // The opaque faces may be held in the batch (VRK_HoldFace); stairs and
    // pits draw more than their floor's face directly.
    const bool plain = t == kVRKSquareFloor;
    if (t != kVRKSquareWall && switches.bRenderFloors != 0) {
        if (t == kVRKSquareStairs || t == kVRKSquarePit)
            VRK_BillboardsBeforeDraw(kCell);
        else
            VRK_BillboardsBeforeFace(plain ? kFloor : kCell);
        DrawFloor(level, viewer, t, c, r);
    }
    if (t != kVRKSquareWall && switches.bRenderCeilings != 0) {
        uint8_t stairs = 0;
        level->GetStairsInfo(&stairs, c, r);
        if ((stairs & 1) == 0 || t != kVRKSquareStairs) {
            VRK_BillboardsBeforeFace(plain ? kCeiling : kCell);
            DrawCeiling(t, c, r, 1, 1, 1);
        }
    }
    if (switches.bRenderFaces != 0) {
        const int byte = level->GetTileByte(c, r);
        const bool openTrickWall = ((byte >> 5) & 7) == kVRKSquareTrickWall && (byte & 0x04) != 0;
        static const int kBlock[4] = {1, 1, 1, 1};
        if ((t == kVRKSquareWall || t == kVRKSquareTrickWall || t == kVRKSquareBlock) && !openTrickWall &&
            !VRK_ViewerOnTile(viewer, c, r)) {
            VRK_BillboardsBeforeFace(kCell);
            DrawWallBlock(viewer, c, r, kBlock, 1, 1, 1, false, false);
        }
        // The side faces of the viewer's own tile are drawn (the face
        // behind the viewer left out); an open trick wall has none.
        if (t != kVRKSquareWall && t != kVRKSquareBlock && !openTrickWall) {
            bool sides = false;
            for (int s = 0; s < 4; ++s) sides = sides || level->GetWallSide(c, r, s) != 0;
            if (sides) VRK_BillboardsBeforeFace(kCell);
            DrawSideFaces(level, viewer, c, r);
        }
    }
    if (drawObjects && switches.bRenderObjects != 0 && Usable(viewer)) DrawTileObjects(level, viewer, c, r, t);
    gl.Translatef(-tx, -ty, 0);
    return true;
}

void DrawMapQuad(int texture, float x, float y, float width, float height, float red, float green, float blue) {
    const VRKMap* map = VRK_Render().xDrawnMap;
    const float ox = map != nullptr ? float(map->iXOffset) : 0.0f;
    const float oy = map != nullptr ? float(map->iYOffset) : 0.0f;
    DrawQuad2D(texture, 50.0f + (ox + x) * kMapCellSize, 100.0f + (oy + y) * kMapCellSize, width * kMapCellSize,
               height * kMapCellSize, red, green, blue, false);
}

void SetInterfaceTint(float red, float green, float blue) {
    float* tint = VRK_Render().afInterfaceTint;
    tint[0] = red, tint[1] = green, tint[2] = blue;
}
void GetInterfaceTint(float* red, float* green, float* blue) {
    const float* tint = VRK_Render().afInterfaceTint;
    if (red != nullptr) *red = tint[0];
    if (green != nullptr) *green = tint[1];
    if (blue != nullptr) *blue = tint[2];
}

void VRK_SetViewWindowSize(int width, int height) {
    VRKRenderer().windowWidth = width;
    VRKRenderer().windowHeight = height;
}
void VRK_GetViewWindowSize(int* width, int* height) {
    if (width != nullptr) *width = VRKRenderer().windowWidth;
    if (height != nullptr) *height = VRKRenderer().windowHeight;
}
int VRK_GetDrawnLevel() { return VRK_Render().iDrawnLevel; }
void VRK_SetDrawnMap(VRKMap* level) {
    VRKRenderState& state = VRK_Render();
    state.xDrawnMap = level;
    state.iDrawnLevel = Usable(level) ? level->iNumber : -1;
}
VRKMap* VRK_GetDrawnMap() {
    VRKMap* map = VRK_Render().xDrawnMap;
    return Usable(map) ? map : nullptr;
}
void VRK_CountPrimitive() {
    if (t_tally != nullptr)
        ++*t_tally;
    else
        ++VRKRenderer().renderObjects;
}
int VRK_TakePrimitiveCount() { return VRKRenderer().renderObjects.exchange(0); }
int VRK_GetPrimitiveCount() { return VRKRenderer().renderObjects.load(); }
