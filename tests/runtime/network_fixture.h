// A test-built engine for the network messages: the two-map world of the
// world tests with parties in player slots 0 and 1 on map 0, and a spell
// shooter that makes a missile and a light where the spell starts.
#pragma once

#include <string>
#include <vector>

#include "engine/runtime/network_messages.h"
#include "engine/world/vrk_objects.h"
#include "world/engine_fixture.h"

namespace netfix {

struct MissileAndLightShooter : VRKSpellShooter {
    explicit MissileAndLightShooter(VRKEngine* e) : engine(e) {}
    bool ShootSpell(bool broadcast, const char* spell, float x, float y, int map, float dx, float dy, float speed,
                    int power) override {
        shots.push_back({broadcast, spell, x, y, map, dx, dy, speed, power});
        auto* missile = new VRKMissile();
        missile->iMap = map;
        missile->SetPosition({x, y, 0.5f});
        missile->SetSpellName(spell);
        engine->AddObject(missile, map, int(x), int(y));
        auto* light = new VRKLight();
        light->iMap = map;
        light->SetPosition({x, y, 0.5f});
        engine->AddObject(light, map, int(x), int(y));
        return true;
    }
    struct Shot {
        bool broadcast;
        std::string spell;
        float x, y;
        int map;
        float dx, dy, speed;
        int power;
    };
    VRKEngine* engine;
    std::vector<Shot> shots;
};

struct NetWorld : vrkfix::TwoMapWorld {
    VRKPlayer* players[2] = {};
    MissileAndLightShooter shooter{&engine};
    NetWorld() {
        for (int i = 0; i < 2; ++i) {
            auto* p = new VRKPlayer();
            p->PlaceAt(0, 2 + i, 2, 0);
            engine.AddObject(p, 0, 2 + i, 2);
            engine.SetPlayer(i, p);
            players[i] = p;
        }
        engine.SetSpellShooter(&shooter);
        VRK_SetCurrentEngine(&engine);  // the received messages act on it
    }
    ~NetWorld() { VRK_SetCurrentEngine(nullptr); }
    int Count(int classType) {
        VRKObjectList* list = engine.GetObjectManager()->GetClassList(classType);
        return list == nullptr ? 0 : list->GetUseCount();
    }
    // The tile lists of map 0 that hold the object.
    int TileListsHolding(VRKObject* o) {
        int n = 0;
        VRKObjectManager* mgr = engine.GetObjectManager();
        for (int y = 0; y < mgr->GetGridHeight(0); ++y)
            for (int x = 0; x < mgr->GetGridWidth(0); ++x)
                if (VRKObjectList* l = mgr->GetTileList(0, x, y))
                    for (int i = 0; i < l->GetSlotCount(); ++i) n += l->GetObjectAt(i) == o;
        return n;
    }
};

}  // namespace netfix
