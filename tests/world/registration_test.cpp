// Registration of engine objects in the class, map and tile lists: adds,
// moves across tiles and maps, deletion by the sweep, links between
// stacked objects, and a long seeded run of random steps.
#include <gtest/gtest.h>

#include "engine/world/vrk_rand.h"
#include "engine_fixture.h"
#include "support/test_support.h"

using namespace vrkfix;

namespace {

using ItemProbe = Probe<VRKItem>;

ItemProbe* Place(ProbeSet& set, VRKEngine& e, int map, float x, float y, int classType = -1) {
    auto* o = new ItemProbe(&set, classType);
    o->iMap = map;
    o->SetPosition({x, y, 0.0f});
    e.AddObject(o, map, o->GetTileX(), o->GetTileY());
    return o;
}

TEST(Registration, AddMoveRelocateDeleteKeepEveryListInStep) {
    ProbeSet set;  // outlives the engine, which deletes what is left
    TwoMapWorld w;
    VRKEngine& e = w.engine;
    ItemProbe* a = Place(set, e, 0, 2, 2);
    ItemProbe* b = Place(set, e, 0, 2, 2, kVRKClassMiscItem);
    ItemProbe* c = Place(set, e, 1, 3, 4);
    ASSERT_EQ(CheckLists(e, set.alive), "");
    EXPECT_EQ(e.GetTileList(0, 2, 2)->GetUseCount(), 2);
    EXPECT_TRUE(e.GetObjectManager()->GetClassList(kVRKClassMiscItem)->Contains(b));

    a->Move({0.6f, 0.0f, 0.0f});  // 2.6 rounds to column 3
    EXPECT_EQ(a->GetTileX(), 3);
    EXPECT_EQ(a->bOriginatedOnTile, 0);
    EXPECT_EQ(a->bJustChangedTile, 1);
    ASSERT_EQ(CheckLists(e, set.alive), "");
    EXPECT_FALSE(e.GetTileList(0, 2, 2)->Contains(a));
    EXPECT_TRUE(e.GetTileList(0, 3, 2)->Contains(a));

    b->Move({0.2f, 0.2f, 0.0f});  // same tile: nothing moves in the lists
    ASSERT_EQ(CheckLists(e, set.alive), "");

    b->TeleportTo(1, 2, 2);  // the same column and row, another map
    ASSERT_EQ(CheckLists(e, set.alive), "");
    EXPECT_FALSE(e.GetTileList(0, 2, 2)->Contains(b));
    EXPECT_TRUE(e.GetTileList(1, 2, 2)->Contains(b));
    EXPECT_TRUE(e.GetMapList(1)->Contains(b));
    EXPECT_FALSE(e.GetMapList(0)->Contains(b));

    c->MoveToMap(0, {1.0f, 0.0f, 0.0f});
    ASSERT_EQ(CheckLists(e, set.alive), "");
    EXPECT_TRUE(e.GetTileList(0, 4, 4)->Contains(c));

    c->ChangeMap(1);  // the entry moves; the caller then sets the map
    e.SetObjectMap(c, 1);
    ASSERT_EQ(CheckLists(e, set.alive), "");
    EXPECT_TRUE(e.GetTileList(1, 4, 4)->Contains(c));

    a->Move({40.0f, 0.0f, 0.0f});  // off the grid: in no tile list
    ASSERT_EQ(CheckLists(e, set.alive), "");
    EXPECT_EQ(a->xRegistration.iTileMap, -1);
    a->Move({-40.0f, 0.0f, 0.0f});  // and back in
    ASSERT_EQ(CheckLists(e, set.alive), "");
    EXPECT_TRUE(e.GetTileList(0, 3, 2)->Contains(a));

    b->MarkForDestruction();
    e.SweepMap(1);
    EXPECT_EQ(set.alive.count(b), 0u);
    EXPECT_EQ(e.GetDeletedCount(), 1);
    ASSERT_EQ(CheckLists(e, set.alive), "");
}

// The sweep takes an object out of the lists its record names, also when
// its position was changed behind the engine's back.
TEST(Registration, SweepRemovesFromRecordedListsNotFromCurrentPosition) {
    ProbeSet set;  // outlives the engine, which deletes what is left
    TwoMapWorld w;
    ItemProbe* a = Place(set, w.engine, 0, 2, 2);
    a->f3Position = {5.0f, 3.0f, 0.0f};  // written behind the engine's back
    a->MarkForDestruction();
    w.engine.SweepMap(0);
    EXPECT_TRUE(set.alive.empty());
    EXPECT_EQ(w.engine.GetTileList(0, 2, 2)->GetUseCount(), 0);
    EXPECT_EQ(CheckLists(w.engine, set.alive), "");
}

TEST(Registration, RegisteringTwiceIsANoOpAndRefusedClassesStayUnlisted) {
    ProbeSet set;  // outlives the engine, which deletes what is left
    TwoMapWorld w;
    ItemProbe* a = Place(set, w.engine, 0, 2, 2);
    EXPECT_TRUE(w.engine.AddObject(a, 1, 3, 3));
    EXPECT_EQ(w.engine.GetTileList(0, 2, 2)->GetUseCount(), 1);
    EXPECT_EQ(w.engine.GetTileList(1, 3, 3)->GetUseCount(), 0);
    EXPECT_EQ(w.engine.GetObjectManager()->GetClassList(kVRKClassGeneralItem)->GetUseCount(), 1);

    for (int cls : {33, -1}) {
        auto* bad = new ItemProbe(&set, 0);
        bad->iClassType = cls;
        qdltest::Captured out = qdltest::Capture([&] { EXPECT_FALSE(w.engine.AddObject(bad, 0, 2, 2)); });
        EXPECT_NE(
            out.out.find("VRKObjectManager::AddGlobalObject> Asked class " + std::to_string(cls) + " over max 33"),
            std::string::npos);
        qdltest::Capture([&] { EXPECT_FALSE(w.engine.RegisterObject(bad)); });
        EXPECT_EQ(bad->bMarkedForDestruction, 1);
        EXPECT_FALSE(w.engine.IsRegistered(bad));
        delete bad;
    }
    EXPECT_EQ(CheckLists(w.engine, set.alive), "");
}

// Upper and lower objects: deleting either leaves no link to it, and a
// cascading upper object marks its lower one. The later deletions walk the
// remaining links, so a dangling one shows under AddressSanitizer.
TEST(Registration, DestroyedObjectsLeaveNoDanglingLinks) {
    ProbeSet set;  // outlives the engine, which deletes what is left
    TwoMapWorld w;
    VRKEngine& e = w.engine;
    ItemProbe* bottom = Place(set, e, 0, 2, 2);
    ItemProbe* middle = Place(set, e, 0, 2, 2);
    ItemProbe* top = Place(set, e, 0, 2, 2);
    ASSERT_TRUE(bottom->LinkUpper(middle));
    ASSERT_TRUE(middle->LinkUpper(top));

    middle->bDeleteCascade = 0;
    middle->MarkForDestruction();
    e.SweepMap(0);
    ASSERT_EQ(set.alive.count(middle), 0u);
    EXPECT_EQ(bottom->xLinkedObjectUpper, nullptr);
    EXPECT_EQ(top->xLinkedObjectLower, nullptr);
    EXPECT_EQ(bottom->bMarkedForDestruction, 0);  // no cascade asked

    ASSERT_TRUE(bottom->LinkUpper(top));
    ItemProbe* other = Place(set, e, 0, 2, 2);
    ASSERT_TRUE(other->LinkUpper(top));  // top leaves bottom for other
    EXPECT_EQ(bottom->xLinkedObjectUpper, nullptr);
    EXPECT_EQ(CheckLists(e, set.alive), "");
    other->MarkForDestruction();
    e.SweepMap(0);
    EXPECT_EQ(top->xLinkedObjectLower, nullptr);
    ASSERT_TRUE(bottom->LinkUpper(top));
    top->MarkForDestruction();  // cascades by default
    e.SweepMap(0);
    EXPECT_EQ(set.alive.count(top), 0u);
    EXPECT_EQ(bottom->xLinkedObjectUpper, nullptr);
    EXPECT_EQ(bottom->bMarkedForDestruction, 1);
    e.SweepMap(0);  // the cascaded mark is swept on the next pass if not already
    EXPECT_TRUE(set.alive.empty());
    EXPECT_EQ(CheckLists(e, set.alive), "");
}

// A thousand seeded random steps: adds, moves within and across tiles and
// maps, off-grid moves, stacking, marks and sweeps; after every step every
// list agrees with every record.
TEST(Registration, ThousandRandomStepsKeepListsConsistent) {
    ProbeSet set;  // outlives the engine, which deletes what is left
    TwoMapWorld w;
    VRKEngine& e = w.engine;
    VRK_SeedRand(4040);
    std::vector<VRKObject*> pool;
    auto pick = [&]() -> VRKObject* {
        pool.assign(set.alive.begin(), set.alive.end());
        return pool.empty() ? nullptr : pool[size_t(VRK_RandBelow(int(pool.size())))];
    };
    auto coord = [] { return float(VRK_RandBelow(120)) / 10.0f - 1.0f; };  // -1 .. 10.9
    int deleted = 0;
    for (int step = 0; step < 1000; ++step) {
        const int op = VRK_RandBelow(11);  // 0, 9 and 10 add
        VRKObject* o = pick();
        if (op == 0 || op >= 9 || o == nullptr) {
            static const int kClasses[] = {kVRKClassGeneralItem, kVRKClassMiscItem, kVRKClassCreature, kVRKClassDoor,
                                           kVRKClassLight};
            Place(set, e, VRK_RandBelow(2), coord(), coord(), kClasses[VRK_RandBelow(5)]);
        } else if (op == 1) {
            o->Move({float(VRK_RandBelow(21) - 10) / 10.0f, float(VRK_RandBelow(21) - 10) / 10.0f, 0});
        } else if (op == 2) {
            o->TeleportTo(VRK_RandBelow(2), coord(), coord());
        } else if (op == 3) {
            o->MoveToMap(VRK_RandBelow(2), {float(VRK_RandBelow(3) - 1), 0, 0});
        } else if (op == 4) {
            const int map = VRK_RandBelow(2);
            o->ChangeMap(map);
            e.SetObjectMap(o, map);
        } else if (op == 5) {
            if (VRKObject* other = pick(); other != o) o->LinkUpper(other);
        } else if (op == 6) {
            o->bDeleteCascade = uint8_t(VRK_RandBelow(2));
            o->MarkForDestruction();
        } else if (op == 7) {
            const size_t before = set.alive.size();
            e.SweepMap(VRK_RandBelow(2));
            deleted += int(before - set.alive.size());
        } else if (op == 8) {
            e.Relocate(o, VRK_RandBelow(2), VRK_RandBelow(12), VRK_RandBelow(12));
            // A relocation by hand then places the object where its entry is.
            if (o->xRegistration.iTileMap >= 0) {
                o->iMap = o->xRegistration.iTileMap;
                o->SetPosition({float(o->xRegistration.iTileX), float(o->xRegistration.iTileY), 0});
            } else {
                o->SetPosition({50.0f, 50.0f, 0});
                o->iMap = VRK_RandBelow(2);
                e.SetObjectMap(o, o->iMap);
            }
        }
        const std::string faults = CheckLists(e, set.alive);
        ASSERT_EQ(faults, "") << "after step " << step << " (operation " << op << ")";
    }
    EXPECT_GT(deleted, 20);
    EXPECT_GT(set.alive.size(), 20u);
}

// An object deleted outside the sweep still leaves no list pointing at it.
TEST(Registration, DeletingARegisteredObjectUnlistsIt) {
    ProbeSet set;
    TwoMapWorld w;
    ItemProbe* a = Place(set, w.engine, 1, 3, 3);
    ItemProbe* b = Place(set, w.engine, 1, 3, 3);
    delete a;
    EXPECT_EQ(w.engine.GetTileList(1, 3, 3)->GetUseCount(), 1);
    EXPECT_EQ(w.engine.GetMapList(1)->GetUseCount(), 1);
    EXPECT_EQ(CheckLists(w.engine, set.alive), "");
    EXPECT_TRUE(w.engine.GetTileList(1, 3, 3)->Contains(b));
}

// Objects still registered when the engine goes are deleted with it.
TEST(Registration, EngineDeletesWhatIsStillRegistered) {
    ProbeSet set;
    {
        TwoMapWorld w;
        Place(set, w.engine, 0, 2, 2);
        Place(set, w.engine, 1, 3, 3);
        EXPECT_EQ(set.alive.size(), 2u);
    }
    EXPECT_TRUE(set.alive.empty());
}

}  // namespace
