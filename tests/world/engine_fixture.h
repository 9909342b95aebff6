// Test-side engine worlds: a dungeon built through the dungeon model, turned
// into engine maps cell by cell here (not by the map builder), an engine
// with a tile grid per map, probe objects that report their own deletion,
// a recording audio backend, and a check that walks every list of the
// object manager against the objects' registration records.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "dungeon/dungeon.h"
#include "engine/world/vrk_engine.h"
#include "engine/world/vrk_map.h"
#include "engine/world/vrk_object_list.h"
#include "engine/world/vrk_object_manager.h"
#include "engine/world/vrk_objects.h"
#include "engine/world/vrk_world.h"
#include "recording_audio.h"

namespace vrkfix {

inline uint8_t TileOf(int squareType, int attributes = 0) {
    return uint8_t(((squareType & 7) << 5) | (attributes & 0x0F));
}

struct MapShape {
    int width, height, level, xOffset, yOffset;
};

// Every object a test creates can be a probe: its destructor takes it out
// of the set of live probes, so a test knows what the sweep deleted.
struct ProbeSet {
    std::set<VRKObject*> alive;
};

template <class Base>
class Probe : public Base {
public:
    Probe(ProbeSet* set, int classType = -1) : set_(set) {
        if (classType >= 0) this->iClassType = classType;
        set_->alive.insert(this);
    }
    ~Probe() override { set_->alive.erase(this); }
    bool UpdateCycle(bool) override {
        ++updates;
        return true;
    }
    int updates = 0;

private:
    ProbeSet* set_;
};

// A probe registered on square (x, y) of the map.
template <class Base>
Probe<Base>* AddAt(ProbeSet& set, VRKEngine& e, int map, int x, int y, int classType = -1) {
    auto* o = new Probe<Base>(&set, classType);
    o->iMap = map;
    o->SetPosition({float(x), float(y), 0.5f});
    e.AddObject(o, map, x, y);
    return o;
}

// A two-map dungeon: map 0 is 8 x 6 on level 0, map 1 is 5 x 7 on level 1
// at offset (2, 1); walls round the edge, floor inside, and on map 0 an open
// pit at dungeon (3, 2), a door square at (5, 3) and a closed trick wall at
// (2, 4).
struct TwoMapWorld {
    std::unique_ptr<Dungeon> dungeon = std::make_unique<Dungeon>();
    VRKEngine engine;
    std::vector<MapShape> shapes = {{8, 6, 0, 0, 0}, {5, 7, 1, 2, 1}};

    TwoMapWorld() {
        for (int m = 0; m < int(shapes.size()); ++m) {
            const MapShape& s = shapes[size_t(m)];
            dungeon->SetMapHeader(m, s.width, s.height, s.level, s.xOffset, s.yOffset, 0, 0);
            for (int x = 1; x < s.width - 1; ++x)
                for (int y = 1; y < s.height - 1; ++y) dungeon->SetTileByte(m, x, y, TileOf(1));
        }
        dungeon->SetTileByte(0, 3, 2, TileOf(2, 0x08));
        dungeon->SetTileByte(0, 5, 3, TileOf(4));
        dungeon->SetTileByte(0, 2, 4, TileOf(6));
        auto* world = new VRKWorld();
        world->Init(dungeon->MapCount());
        for (int m = 0; m < dungeon->MapCount(); ++m) {
            const MapHeader& h = dungeon->mapHeaders[m];
            auto* map = new VRKMap(h.Width(), h.Height());
            for (int x = 0; x < h.Width(); ++x)
                for (int y = 0; y < h.Height(); ++y) map->SetFromTileByte(x + 1, y + 1, dungeon->GetTile(x, y, m));
            map->iNumber = m;
            map->iAltitude = h.Level();
            map->iXOffset = h.XOffset();
            map->iYOffset = h.YOffset();
            map->xEngine = &engine;
            map->SetValid(true);
            world->SetMap(map, m);
            engine.GetObjectManager()->CreateTileGrid(m, map->GetWidth(), map->GetHeight());
        }
        world->BuildAltitudeIndex();
        engine.SetWorld(world);
        engine.SetDungeon(dungeon.get());
    }
};

// Walks the 33 class lists, the 128 map lists and every tile list of every
// grid. Each live object must stand exactly once in the class list, the map
// list and the tile list its record names and in no other list; its record
// must match where it is (its map's list index, its tile when the tile lies
// in the grid); every listed pointer must be a live object; use counts must
// equal the filled slots; stacking links must pair up. Returns the faults found, empty when consistent.
inline std::string CheckLists(VRKEngine& engine, const std::set<VRKObject*>& alive) {
    std::ostringstream faults;
    VRKObjectManager* mgr = engine.GetObjectManager();
    using Key = std::tuple<int, int, int, int>;  // kind, a, b, c
    std::map<VRKObject*, std::map<Key, int>> seen;
    auto walk = [&](VRKObjectList* list, Key key) {
        if (list == nullptr) return;
        int filled = 0;
        for (int i = 0; i < list->GetSlotCount(); ++i) {
            VRKObject* o = list->GetObjectAt(i);
            if (o == nullptr) continue;
            ++filled;
            if (alive.count(o) == 0) {
                faults << "dead or unknown object in list " << list->GetName() << "\n";
                continue;
            }
            ++seen[o][key];
        }
        if (filled != list->GetUseCount())
            faults << list->GetName() << ": use count " << list->GetUseCount() << " but " << filled << " filled\n";
    };
    for (int c = 0; c < kVRKClassCount; ++c) walk(mgr->GetClassList(c), Key{0, c, 0, 0});
    for (int m = 0; m < kVRKManagerMaps; ++m) walk(mgr->MapListAt(m), Key{1, m, 0, 0});
    for (int m = 0; m < kVRKManagerMaps; ++m)
        for (int y = 0; y < mgr->GetGridHeight(m); ++y)
            for (int x = 0; x < mgr->GetGridWidth(m); ++x) walk(mgr->GetTileList(m, x, y), Key{2, m, x, y});
    for (VRKObject* o : alive) {
        if (!engine.IsRegistered(o)) continue;
        const VRKRegistration& r = o->xRegistration;
        std::map<Key, int> want;
        want[Key{0, r.iClassList, 0, 0}] = 1;
        if (r.iMapList >= 0) want[Key{1, r.iMapList, 0, 0}] = 1;
        if (r.iTileMap >= 0) want[Key{2, r.iTileMap, r.iTileX, r.iTileY}] = 1;
        if (seen[o] != want) faults << "object " << o->iInternalID << " listed apart from its record\n";
        if (r.iMapList != VRKObjectManager::MapListIndex(o->iMap))
            faults << "object " << o->iInternalID << " map list " << r.iMapList << " but on map " << o->iMap << "\n";
        const bool inGrid = mgr->GetTileList(o->iMap, o->GetTileX(), o->GetTileY()) != nullptr;
        const bool atTile = r.iTileMap == o->iMap && r.iTileX == o->GetTileX() && r.iTileY == o->GetTileY();
        if (r.bHeld ? r.iTileMap != -1 : (inGrid != atTile || (!inGrid && r.iTileMap != -1)))
            faults << "object " << o->iInternalID << " tile record (" << r.iTileMap << "," << r.iTileX << ","
                   << r.iTileY << ") but at (" << o->iMap << "," << o->GetTileX() << "," << o->GetTileY() << ")\n";
    }
    // Stacking links come in pairs and point only at live objects.
    for (VRKObject* o : alive) {
        if (VRKObject* u = o->xLinkedObjectUpper; u != nullptr && (alive.count(u) == 0 || u->xLinkedObjectLower != o))
            faults << "object " << o->iInternalID << " has an unpaired upper link\n";
        if (VRKObject* l = o->xLinkedObjectLower; l != nullptr && (alive.count(l) == 0 || l->xLinkedObjectUpper != o))
            faults << "object " << o->iInternalID << " has an unpaired lower link\n";
    }
    for (auto& [o, keys] : seen)
        if (!engine.IsRegistered(o) && !keys.empty())
            faults << "unregistered object " << o->iInternalID << " still listed\n";
    return faults.str();
}

}  // namespace vrkfix
