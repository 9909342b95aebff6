// Helpers of the tests on items, missiles, lights and the other small
// engine objects: the two-map world with the local party parked in a corner
// of map 0 (so the tick runs), the objects of a class list, and the list
// check over every object the engine has registered.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "engine/world/vrk_object_manager.h"
#include "engine/world/vrk_rand.h"
#include "engine_fixture.h"
#include "world_fixtures.h"

namespace fxtest {

// Tests that fill definition rows start and end on empty tables.
class CleanDefinitions : public ::testing::Test {
protected:
    void SetUp() override { worldtest::ResetAllDefinitions(); }
    void TearDown() override { worldtest::ResetAllDefinitions(); }
};

// Engine cells of map 0 (dungeon cell + 1): floor 2..7 x 2..5, walls
// round it; the door square is (6, 4).
struct EffectsWorld : vrkfix::TwoMapWorld {
    VRKPlayer* party = new VRKPlayer();

    EffectsWorld() {
        party->iMap = 0;
        party->SetPosition({7.0f, 5.0f, 0.5f});
        engine.AddObject(party, 0, 7, 5);
        engine.SetPlayer(0, party);
    }
    void Ticks(int n) {
        for (int i = 0; i < n; ++i) engine.Tick();
    }
};

inline std::vector<VRKObject*> ClassObjects(VRKEngine& e, int classType) {
    std::vector<VRKObject*> out;
    const VRKObjectList* list = e.GetObjectManager()->GetClassList(classType);
    for (int i = 0; list != nullptr && i < list->GetSlotCount(); ++i)
        if (VRKObject* o = list->GetObjectAt(i)) out.push_back(o);
    return out;
}

inline std::set<VRKObject*> AllRegistered(VRKEngine& e) {
    std::set<VRKObject*> all;
    for (int c = 0; c < kVRKClassCount; ++c)
        for (VRKObject* o : ClassObjects(e, c)) all.insert(o);
    return all;
}

// Every registered object stands where its record says, and nowhere else.
inline std::string CheckAll(VRKEngine& e) { return vrkfix::CheckLists(e, AllRegistered(e)); }

// The i-th draw of the sequence of a seed as the item physics scales it.
inline float UnitDraw(uint64_t seed, int i) {
    VRK_SeedRand(seed);
    int v = 0;
    for (int k = 0; k <= i; ++k) v = VRK_Rand();
    return float(v % 2000 - 1000) / 1000.0f;
}

}  // namespace fxtest
