// Fuzz target: a chunk a peer sends to the engine's main server. It is
// parsed into a message record and applied to a small engine (one 6 x 5
// map, parties in player slots 0 and 1, a spell shooter that only counts),
// as the server does for every received chunk.
#include <cstddef>
#include <cstdint>

#include "engine/runtime/network_messages.h"
#include "engine/world/vrk_engine.h"
#include "engine/world/vrk_map.h"
#include "engine/world/vrk_object_manager.h"
#include "engine/world/vrk_objects.h"
#include "engine/world/vrk_world.h"
#include "fuzz_support.h"

namespace {
struct CountingShooter : VRKSpellShooter {
    bool ShootSpell(bool, const char* spell, float, float, int, float, float, float, int) override {
        return spell != nullptr && ++shots > 0;
    }
    long shots = 0;
};

bool NoStart(VRKEngine*) { return false; }

VRKEngine* SmallEngine() {
    auto* engine = new VRKEngine();
    auto* world = new VRKWorld();
    world->Init(1);
    auto* map = new VRKMap(4, 3);
    map->iNumber = 0;
    map->xEngine = engine;
    map->SetValid(true);
    world->SetMap(map, 0);
    engine->GetObjectManager()->CreateTileGrid(0, map->GetWidth(), map->GetHeight());
    engine->SetWorld(world);
    static CountingShooter shooter;
    engine->SetSpellShooter(&shooter);
    for (int i = 0; i < 2; ++i) {
        auto* p = new VRKPlayer();
        p->PlaceAt(0, 1 + i, 1, 0);
        engine->AddObject(p, 0, 1 + i, 1);
        engine->SetPlayer(i, p);
    }
    Network_SetRunHooks(NoStart, nullptr);
    return engine;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const int quiet = fuzz::QuietWarnings();
    (void)quiet;
    static VRKEngine* engine = SmallEngine();
    NetworkMessage m;
    if (Network_ParseMessage(reinterpret_cast<const char*>(data), size, &m))
        Network_ApplyMessage(m, engine, "SockHost");
    return 0;
}
