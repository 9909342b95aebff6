// An engine with one open level for the 3D view's display tests and
// benchmarks: map 0 of width x height open tiles inside a border of wall
// (engine cells 1..width, 1..height), a tile grid, and a viewing party
// registered on it with its eye at 0.7 as the launch places it. Sprite
// stand-ins: solid pictures uploaded under fixed ids with their masks.
#pragma once

#include <vector>

#include "core/gimage.h"
#include "engine/render/textures.h"
#include "engine/world/resource_registry.h"
#include "engine/world/vrk_engine.h"
#include "engine/world/vrk_map.h"
#include "engine/world/vrk_object_manager.h"
#include "engine/world/vrk_objects.h"
#include "engine/world/vrk_world.h"

namespace viewworld {

struct OpenLevel {
    VRKEngine engine;
    VRKPlayer* viewer = nullptr;

    OpenLevel(int width, int height) {
        auto* world = new VRKWorld();
        world->Init(1);
        auto* map = new VRKMap(width, height);
        for (int x = 1; x <= width; ++x)
            for (int y = 1; y <= height; ++y) map->SetFromTileByte(x, y, 1 << 5);
        map->iNumber = 0;
        map->xEngine = &engine;
        map->SetValid(true);
        world->SetMap(map, 0);
        world->BuildAltitudeIndex();
        engine.SetWorld(world);
        engine.GetObjectManager()->CreateTileGrid(0, map->GetWidth(), map->GetHeight());
        viewer = new VRKPlayer();
        Place(viewer, 1, 1);
    }
    // Registers the object on tile (x, y) of map 0 at its centre.
    template <class T>
    T* Place(T* object, int x, int y) {
        object->iMap = 0;
        object->SetPosition({float(x), float(y), 0.0f});
        engine.AddObject(object, 0, x, y);
        return object;
    }
    // The viewer on (x, y) facing heading degrees, eye at 0.7.
    void View(int x, int y, float heading) {
        viewer->SetPosition({float(x), float(y), 0.7f});
        viewer->f3HeadRotation.z = heading;  // the tile entry followed the position
    }
};

// A w x h picture of one colour uploaded as image id and its mask id + 1
// (the mask keeps nothing of what lies behind).
inline void UploadSolid(int id, int w, int h, uint8_t r, uint8_t g, uint8_t b) {
    GImage picture;
    picture.Create(uint32_t(w), uint32_t(h));
    for (uint32_t y = 0; y < uint32_t(h); ++y)
        for (uint32_t x = 0; x < uint32_t(w); ++x) picture.SetPixel(x, y, PackColor(r, g, b, 0));
    UploadTextureImage(&picture, id, false);
    UploadTextureImage(&picture, id + 1, true);
}

// The crowd of the view benchmark: stand-in pictures of an item 64 x 64
// (row 5 sub-type 1, ids 300/301) and of a creature's views 128 x 384 in
// their own colours (row 6, ids 900..907), and on every open tile of the
// level's side x side an item toward a corner and four creatures, one per
// cell, facing round.
inline void LoadCrowdStandIns() {
    RegisterItemDef(5, 1, "master", "Sword", "sword", "Sword", 1);
    GetItemDef(5, 1)->iGroundImageId = 300;
    GetItemDef(5, 1)->iGroundMaskId = 301;
    UploadSolid(300, 64, 64, 200, 200, 210);
    RegisterCreatureDef(6, "master", "Stand-in", "StandIn", "creatures", 0);
    for (int k = 0; k < 8; ++k) GetCreatureDef(6, 0)->iTextureIds[k] = 900 + k;
    for (int view = 0; view < 4; ++view) UploadSolid(900 + 2 * view, 128, 384, 200, uint8_t(50 * view), 40);
}

inline void PlaceCrowd(OpenLevel& level, int side) {
    for (int x = 1; x <= side; ++x)
        for (int y = 1; y <= side; ++y) {
            auto* item = new VRKItem();
            item->iObjectType = kVRKTypeWeapon;
            item->iDMNativeSubType = 1;
            item->iDMSidePosition = (x + y) % 4;
            level.Place(item, x, y);
            for (int cell = 0; cell < 4; ++cell) {
                auto* c = new VRKCreature();
                c->iObjectType = kVRKTypeCreature;
                c->iCreatureType = 6;
                c->iCellIndex = cell;
                c->iDirection = (x + cell) % 4;
                level.Place(c, x, y);
            }
        }
}

}  // namespace viewworld
