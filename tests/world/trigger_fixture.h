// Worlds for the tests of messages, actuators, doors and teleporters: the
// two-map world with a party of champions as the local player on map 0,
// the definition tables emptied, a seeded random source, and helpers that
// place objects and run ticks.
#pragma once

#include <memory>
#include <vector>

#include "engine/world/vrk_object_list.h"
#include "engine/world/vrk_object_manager.h"
#include "engine/world/vrk_rand.h"
#include "engine_fixture.h"
#include "world_fixtures.h"

namespace vrkfix {

// Registers an object at (map, x, y) with its position there.
template <class T>
T* Place(VRKEngine& e, T* o, int map, int x, int y) {
    o->iMap = map;
    o->SetPosition({float(x), float(y), 0.5f});
    e.AddObject(o, map, x, y);
    return o;
}

struct PartyWorld : TwoMapWorld {
    RecordingAudio audio;
    VRKPlayer* party = nullptr;
    std::vector<std::unique_ptr<VRKChampion>> champions;

    // The party stands at engine cell (2, 2) of map 0 with the given
    // champions' health (all alive).
    explicit PartyWorld(std::vector<float> health = {100.0f}) {
        worldtest::ResetAllDefinitions();
        VRK_SeedRand(41);
        party = Place(engine, new VRKPlayer(), 0, 2, 2);
        engine.SetPlayer(0, party);
        for (size_t i = 0; i < health.size(); ++i) {
            champions.push_back(std::make_unique<VRKChampion>());
            champions.back()->fHealth = health[i];
            party->axChampions[i] = champions.back().get();
        }
    }
    // The champions go before the engine: the party lets go of them first,
    // so the engine's teardown does not read them.
    ~PartyWorld() {
        for (VRKChampion*& c : party->axChampions) c = nullptr;
        worldtest::ResetAllDefinitions();
    }

    void Ticks(int n) {
        for (int i = 0; i < n; ++i) engine.Tick();
    }
    int Count(int classType) { return engine.GetObjectManager()->GetClassList(classType)->GetUseCount(); }
    // The messages waiting, in slot order.
    std::vector<VRKMessageEvent*> Messages() {
        std::vector<VRKMessageEvent*> out;
        VRKObjectList* list = engine.GetObjectManager()->GetClassList(kVRKClassMessageEvent);
        for (int i = 0; i < list->GetSlotCount(); ++i)
            if (auto* m = dynamic_cast<VRKMessageEvent*>(list->GetObjectAt(i))) out.push_back(m);
        return out;
    }
    int TileByte(int map, int x, int y) { return engine.GetMap(map)->GetTileByte(x, y); }
};

}  // namespace vrkfix
