// Dungeons for the map builder's tests, made through the dungeon model:
// maps with their headers and tiles, records written word by word from the
// record layouts into the model's databases and linked onto their tiles;
// and an engine world built from such a dungeon the way the engine's
// service start does (one map per dungeon map with its tile grid, then the
// builder), with a walk over every object it made.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

#include "dungeon/dungeon.h"
#include "engine/world/vrk_engine.h"
#include "engine/world/vrk_map.h"
#include "engine/world/vrk_object_list.h"
#include "engine/world/vrk_object_manager.h"
#include "engine/world/vrk_objects.h"
#include "engine/world/vrk_world.h"

namespace vrkfix {

// Record sizes of the sixteen categories in the dungeon files' table.
constexpr int kRecordBytes[16] = {4, 6, 4, 8, 16, 4, 4, 4, 4, 8, 4, 2, 2, 2, 8, 4};

struct ModelDungeon {
    std::unique_ptr<Dungeon> d = std::make_unique<Dungeon>();

    ModelDungeon() {
        for (int c = 0; c < 16; ++c) d->AllocDatabase(c, kRecordBytes[c]);
        d->header.mapCount = 0;
    }
    // Map m of width x height with walls round the edge and floor inside.
    void Room(int m, int width, int height, int level = 0) {
        d->SetMapHeader(m, width, height, level, 0, 0, 0, 0);
        if (d->header.mapCount < m + 1) d->header.mapCount = uint8_t(m + 1);
        for (int x = 0; x < width; ++x)
            for (int y = 0; y < height; ++y)
                d->maps[m].tiles[x][y] = uint8_t((x == 0 || y == 0 || x == width - 1 || y == height - 1 ? 0 : 1) << 5);
    }
    void Tile(int m, int x, int y, int squareType, int attributes = 0) {
        d->maps[m].tiles[x][y] = uint8_t(((squareType & 7) << 5) | (attributes & 15));
    }
    // A record of category c whose words after the next link are words,
    // with thing position pos; ThingEnd when the database is full.
    ThingId Record(int c, std::vector<uint16_t> words, int pos = 0) {
        const ThingId id = d->AllocRecord(c);
        uint8_t* r = d->GetRecord(c, ThingIndex(id));
        EXPECT_NE(r, nullptr);
        if (r == nullptr) return kThingEnd;
        WriteLE16(r, kThingEnd);
        for (size_t i = 0; i < words.size() && int(i + 2) * 2 <= kRecordBytes[c]; ++i)
            WriteLE16(r + 2 * (i + 1), words[i]);
        return ThingWithPosition(id, pos);
    }
    // A record linked onto tile (x, y) of map m.
    ThingId Put(int m, int x, int y, int c, std::vector<uint16_t> words, int pos = 0) {
        const ThingId id = Record(c, std::move(words), pos);
        EXPECT_TRUE(d->LinkThing(m, x, y, id));
        return id;
    }
    // Chains ids through their next links (the last ends the chain); the
    // first id.
    ThingId Chain(std::vector<ThingId> ids) {
        for (size_t i = 0; i < ids.size(); ++i)
            WriteLE16(d->GetRecord(ThingCategory(ids[i]), ThingIndex(ids[i])),
                      i + 1 < ids.size() ? ids[i + 1] : kThingEnd);
        return ids.empty() ? kThingEnd : ids[0];
    }
};

// The engine map size of dungeon map m (border included).
inline void EngineMapSize(Dungeon& d, int m, int* w, int* h) {
    *w = d.mapHeaders[m].Width() + 2;
    *h = d.mapHeaders[m].Height() + 2;
    if (d.kind == 9) {
        *w = d.maps[m].width + 3;
        *h = d.maps[m].height + 3;
    }
}

// One map per dungeon map, each with its tile grid, filled by the builder;
// the results of every BuildFromDungeon.
inline std::vector<bool> BuildWorld(VRKEngine& engine, Dungeon& d, int dataSet) {
    auto* world = new VRKWorld();
    world->Init(d.MapCount());
    engine.SetWorld(world);
    engine.SetDungeon(&d);
    engine.SetDataSet(dataSet);
    std::vector<bool> results;
    for (int m = 0; m < d.MapCount(); ++m) {
        auto* map = new VRKMap();
        int w = 0, h = 0;
        EngineMapSize(d, m, &w, &h);
        engine.GetObjectManager()->CreateTileGrid(m, w, h);
        results.push_back(map->BuildFromDungeon(&engine, &d, m, dataSet));
        world->SetMap(map, m);
    }
    world->BuildAltitudeIndex();
    return results;
}

// Every object of the engine's class lists.
inline std::set<VRKObject*> AllObjects(VRKEngine& engine) {
    std::set<VRKObject*> all;
    VRKObjectManager* mgr = engine.GetObjectManager();
    for (int c = 0; c < kVRKClassCount; ++c) {
        VRKObjectList* list = mgr->GetClassList(c);
        for (int i = 0; list != nullptr && i < list->GetSlotCount(); ++i)
            if (VRKObject* o = list->GetObjectAt(i)) all.insert(o);
    }
    return all;
}

// The objects of map m for which keep(o) holds.
template <class Keep>
std::vector<VRKObject*> ObjectsOf(VRKEngine& engine, int m, Keep keep) {
    std::vector<VRKObject*> out;
    for (VRKObject* o : AllObjects(engine))
        if (o->iMap == m && keep(o)) out.push_back(o);
    return out;
}

// The objects on engine cell (x, y) of map m, from its tile list.
inline std::vector<VRKObject*> OnTile(VRKEngine& engine, int m, int x, int y) {
    std::vector<VRKObject*> out;
    VRKObjectList* list = engine.GetTileList(m, x, y);
    for (int i = 0; list != nullptr && i < list->GetSlotCount(); ++i)
        if (VRKObject* o = list->GetObjectAt(i)) out.push_back(o);
    return out;
}

}  // namespace vrkfix
