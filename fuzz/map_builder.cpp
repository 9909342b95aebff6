// Fuzz target: a dungeon from outside read by one of the readers (the first
// byte picks DM1/CSB, DM2, Bloodwych or Return to Chaos; the rest is the
// file) and built into engine maps, each with its tile grid, as the
// engine's start does. Every map must build, and every object the builder
// made must be registered where its position says.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <type_traits>

#include "dungeon/dm1_dungeon.h"
#include "dungeon/dm2_dungeon.h"
#include "engine/world/vrk_engine.h"
#include "engine/world/vrk_map.h"
#include "engine/world/vrk_object_list.h"
#include "engine/world/vrk_object_manager.h"
#include "engine/world/vrk_objects.h"
#include "engine/world/vrk_world.h"
#include "formats/bloodwych_dungeon.h"
#include "formats/rtc_dungeon.h"
#include "fuzz_support.h"

namespace {

const int gQuiet = fuzz::QuietWarnings();

// The first maps only: each builds the same way, and a run stays short.
constexpr int kMapsBuilt = 8;

void BuildAndCheck(Dungeon& d, int dataSet) {
    VRKEngine engine;
    auto* world = new VRKWorld();
    const int count = d.MapCount() < kMapsBuilt ? d.MapCount() : kMapsBuilt;
    world->Init(count);
    engine.SetWorld(world);
    for (int m = 0; m < count; ++m) {
        int w = d.mapHeaders[m].Width() + 2, h = d.mapHeaders[m].Height() + 2;
        if (d.kind == 9) {
            w = d.maps[m].width + 3;
            h = d.maps[m].height + 3;
        }
        engine.GetObjectManager()->CreateTileGrid(m, w, h);
        auto* map = new VRKMap();
        if (!map->BuildFromDungeon(&engine, &d, m, dataSet) || !map->IsValid()) std::abort();
        world->SetMap(map, m);
    }
    VRKObjectManager* mgr = engine.GetObjectManager();
    for (int c = 0; c < kVRKClassCount; ++c) {
        VRKObjectList* list = mgr->GetClassList(c);
        for (int i = 0; list != nullptr && i < list->GetSlotCount(); ++i) {
            VRKObject* o = list->GetObjectAt(i);
            if (o == nullptr) continue;
            const VRKRegistration& r = o->xRegistration;
            if (r.iTileMap >= 0 && (r.iTileMap != o->iMap || r.iTileX != o->GetTileX() || r.iTileY != o->GetTileY()))
                std::abort();
        }
    }
}

template <class T>
int ReadAndBuild(const uint8_t* data, size_t size, int dataSet) {
    return fuzz::ReadFreshDungeon<T>(data, size, [dataSet](T& d, const uint8_t* bytes, size_t n) {
        if constexpr (std::is_same_v<T, BloodwychDungeon>) fuzz::LoadBloodwychTables(d, bytes, n);
        BuildAndCheck(d, dataSet);
    });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    (void)gQuiet;
    if (size < 1) return 0;
    switch (data[0] & 3) {
        case 0:
            return ReadAndBuild<DM1Dungeon>(data + 1, size - 1, -1);
        case 1:
            return ReadAndBuild<DM2Dungeon>(data + 1, size - 1, 2);
        case 2:
            return ReadAndBuild<BloodwychDungeon>(data + 1, size - 1, 5);
        default:
            return ReadAndBuild<RtcDungeon>(data + 1, size - 1, 0);
    }
}
