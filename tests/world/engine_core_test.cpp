// The engine core the objects call: the tick pass with its class order, cap
// and sweep, message creation, the tile tests and finders, player slots.
#include <gtest/gtest.h>

#include <future>
#include <string>
#include <vector>

#include "engine_fixture.h"
#include "support/test_support.h"

using namespace vrkfix;

namespace {

// The local party, on map 0 of the world.
Probe<VRKPlayer>* AddParty(ProbeSet& set, TwoMapWorld& w) {
    // The tests declare the ProbeSet before the world, so the set outlives it. That order matters
    // because a probe's destructor erases itself from the set through a raw pointer.
    auto* party = AddAt<VRKPlayer>(set, w.engine, 0, 2, 2);
    w.engine.SetPlayer(0, party);
    return party;
}

TEST(EngineTick, NoPartyOnAMapMeansNoUpdatesAndNoSweep) {
    ProbeSet set;
    TwoMapWorld w;
    auto* item = AddAt<VRKItem>(set, w.engine, 0, 2, 2);
    // Marked up front, so that the item still being in set.alive after the tick shows that the
    // sweep did not run either.
    item->MarkForDestruction();
    w.engine.Tick();
    EXPECT_EQ(w.engine.GetTickCount(), 1);
    EXPECT_EQ(item->updates, 0);
    EXPECT_EQ(set.alive.count(item), 1u);

    auto* party = AddAt<VRKPlayer>(set, w.engine, 0, 2, 2);
    // The field is written directly, without SetObjectMap, so the party stays listed on map 0. The
    // tick goes by the player's own iMap, and the tick count still rises to 2 although nothing is
    // updated.
    party->iMap = -1;  // off every map
    w.engine.SetPlayer(0, party);
    w.engine.Tick();
    EXPECT_EQ(w.engine.GetTickCount(), 2);
    EXPECT_EQ(item->updates, 0);
    EXPECT_EQ(set.alive.count(item), 1u);
}

TEST(EngineTick, UpdatesTheTickedClassesAndSweepsEveryMap) {
    ProbeSet set;
    TwoMapWorld w;
    AddParty(set, w);
    VRKEngine& e = w.engine;
    // onMap1 is filled in this order and later read by index: 0 is the creature, 1 the explosion,
    // 2 the general item. Reordering the array changes what those checks test.
    const int ticked[] = {kVRKClassCreature,     kVRKClassExplosion,  kVRKClassGeneralItem,
                          kVRKClassSpellMissile, kVRKClassParticule,  kVRKClassLight,
                          kVRKClassDoor,         kVRKClassTeleporter, kVRKClassMessageEvent};
    std::vector<Probe<VRKObject>*> onMap1;
    // The objects stand on map 1 while the party is on map 0, so the updates counted below are not
    // limited to the party's map.
    for (int c : ticked) onMap1.push_back(AddAt<VRKObject>(set, e, 1, 2, 2, c));
    auto* decoration = AddAt<VRKObject>(set, e, 0, 3, 3, kVRKClassDecoration);
    // This one is of a ticked class, unlike the decoration. Only its map of -1 keeps it from being
    // updated.
    auto* offMap = AddAt<VRKObject>(set, e, 0, 3, 3, kVRKClassGeneralItem);
    e.SetObjectMap(offMap, -1);
    e.Tick();
    for (size_t i = 0; i < onMap1.size(); ++i) EXPECT_EQ(onMap1[i]->updates, 1) << ticked[i];
    EXPECT_EQ(decoration->updates, 0);
    EXPECT_EQ(offMap->updates, 0);
    EXPECT_EQ(e.GetSecondUpdates(kVRKClassCreature), 1);
    EXPECT_EQ(e.GetSecondUpdates(kVRKClassDoor), 0);  // not a counted class
    EXPECT_EQ(e.GetSecondTicks(), 1);
    e.bCreatureUpdates = 0;
    e.Tick();
    EXPECT_EQ(onMap1[0]->updates, 1);  // creatures held
    EXPECT_EQ(onMap1[1]->updates, 2);

    // The sweep: marked and timed-out objects go from every map, not only
    // the party's, and a marked object is not updated before it goes.
    auto* marked0 = AddAt<VRKItem>(set, e, 0, 4, 4);
    auto* timed0 = AddAt<VRKItem>(set, e, 0, 4, 4);
    auto* marked1 = onMap1[2];
    auto* far = AddAt<VRKObject>(set, e, 70, 1, 1, kVRKClassGeneralItem);
    marked0->MarkForDestruction();
    // A timer of 2 outlasts the next tick and runs out in the one after it, which is why timed0 is
    // still alive in the first round of checks and gone in the second.
    timed0->SetAutoDestruction(2);
    marked1->MarkForDestruction();
    far->MarkForDestruction();
    const int marked1Updates = marked1->updates;
    // Runs the class pass alone, with no sweep after it, so marked1 still exists and its counter
    // can be read. After the Tick below the pointer may only be looked up in the set, not
    // dereferenced.
    e.UpdateClassList(marked1->iClassType);
    EXPECT_EQ(marked1->updates, marked1Updates);  // marked: it waits for the sweep
    e.Tick();
    EXPECT_EQ(set.alive.count(marked0), 0u);
    EXPECT_EQ(set.alive.count(marked1), 0u);
    EXPECT_EQ(set.alive.count(far), 0u);  // a map from 63 on
    EXPECT_EQ(set.alive.count(timed0), 1u);
    e.Tick();
    EXPECT_EQ(set.alive.count(timed0), 0u);
    // Three objects went in the first of these ticks (marked0, marked1, far) and timed0 in the
    // second. The counter adds up over ticks until ResetSecondCounters.
    EXPECT_EQ(e.GetSecondDeletions(), 4);
    e.ResetSecondCounters();
    EXPECT_EQ(e.GetSecondDeletions() + e.GetSecondTicks() + e.GetSecondUpdates(kVRKClassLight), 0);
    EXPECT_EQ(CheckLists(e, set.alive), "");
}

TEST(EngineTick, AClassPassStopsAtFiveThousandUpdates) {
    ProbeSet set;
    TwoMapWorld w;
    AddParty(set, w);
    std::vector<Probe<VRKObject>*> lights;
    for (int i = 0; i < 6000; ++i) lights.push_back(AddAt<VRKObject>(set, w.engine, 0, 3, 3, kVRKClassLight));
    // Two ticks are captured because the warning comes once per pass, hence the count of 2 below.
    qdltest::Captured out = qdltest::Capture([&] {
        w.engine.Tick();
        w.engine.Tick();
    });
    EXPECT_EQ(qdltest::CountOf(out.out, "That's over 5000 update for Light ! BREAKING LOOP.\n"), 2u);
    // Index 4999 is the 5000th light and the last one inside the cap. Each pass starts again from
    // the front of the list, so a second tick does not get to the lights after it.
    EXPECT_EQ(lights[4999]->updates, 2);
    EXPECT_EQ(lights[5000]->updates, 0);  // the last thousand are never reached
    EXPECT_EQ(lights[5999]->updates, 0);
}

// Objects that add others during their update: the pass re-reads the count
// and the grown list stays valid.
TEST(EngineTick, UpdatesMayAddObjectsToTheListBeingWalked) {
    ProbeSet set;
    TwoMapWorld w;
    AddParty(set, w);
    struct Spawner : Probe<VRKItem> {
        using Probe<VRKItem>::Probe;
        ProbeSet* s = nullptr;
        bool UpdateCycle(bool) override {
            // Only the first update adds an object, and what it adds is a plain probe that spawns
            // nothing, so the walk comes to an end even if it reaches the new entries.
            if (++updates == 1) AddAt<VRKItem>(*s, *xEngine, 0, 3, 3);
            return true;
        }
    };
    for (int i = 0; i < 8; ++i) {
        // AddAt can only build a Probe of a base class, so the spawner is registered by hand in
        // the same order: map, position, then AddObject, which gives it the xEngine its update
        // uses.
        auto* sp = new Spawner(&set);
        sp->s = &set;
        sp->iMap = 0;
        sp->SetPosition({2, 2, 0.5f});
        w.engine.AddObject(sp, 0, 2, 2);
    }
    w.engine.Tick();  // each of the 8 adds one: the list grows mid-walk
    EXPECT_EQ(w.engine.GetObjectManager()->GetClassList(kVRKClassGeneralItem)->GetUseCount(), 16);
    EXPECT_EQ(CheckLists(w.engine, set.alive), "");
}

TEST(EngineTick, TheTickHoldsTheWorldMutex) {
    ProbeSet set;
    TwoMapWorld w;
    AddParty(set, w);
    struct Checker : Probe<VRKItem> {
        using Probe<VRKItem>::Probe;
        bool otherThreadGotIt = true;
        bool UpdateCycle(bool) override {
            VRKEngine* e = xEngine;
            // The attempt has to come from another thread, since a try_lock by the thread already
            // holding the mutex would prove nothing. get() waits for the answer before the update
            // returns, and the flag starts as true, so an update that never ran fails the test
            // too.
            otherThreadGotIt = std::async(std::launch::async, [e] {
                                   const bool got = e->WorldMutex().try_lock();
                                   if (got) e->WorldMutex().unlock();
                                   return got;
                               }).get();
            return true;
        }
    };
    auto* c = new Checker(&set);
    c->iMap = 0;
    c->SetPosition({2, 2, 0.5f});
    w.engine.AddObject(c, 0, 2, 2);
    w.engine.Tick();
    EXPECT_FALSE(c->otherThreadGotIt);
}

TEST(EngineCore, CreateMessageEventRegistersOnItsTargetTile) {
    ProbeSet set;
    TwoMapWorld w;
    EXPECT_EQ(w.engine.CreateMessageEvent(nullptr, kVRKActionNone, 3, 3, 0, 1, 0), nullptr);
    auto* actuator = AddAt<VRKActuator>(set, w.engine, 0, 4, 4);
    actuator->iObjectType = kVRKTypeFloorActuator;
    auto* item = AddAt<VRKItem>(set, w.engine, 0, 4, 4);
    struct Case {
        VRKObject* sender;
        int kind;
    };
    for (const Case& c : {Case{actuator, kVRKSenderActuator}, Case{item, kVRKSenderItem},
                          Case{w.engine.GetPlayer(0), kVRKSenderNone}}) {
        // The arguments after the action are the target tile (5, 2), map 1, value 3 and delay 2.
        // The delay is stored in cycles, ten to the unit, so 2 becomes 20.
        VRKMessageEvent* m = w.engine.CreateMessageEvent(c.sender, kVRKActionToggle, 5, 2, 1, 3, 2);
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->iSenderKind, c.kind);
        EXPECT_EQ(m->xSender, c.sender);
        EXPECT_EQ(m->iAction, kVRKActionToggle);
        EXPECT_EQ(m->iValue, 3);
        EXPECT_EQ(m->iDelayCycles, 20);
        EXPECT_EQ(m->iTargetMap, 1);
        EXPECT_FLOAT_EQ(m->fTargetX, 5.0f);
        EXPECT_TRUE(w.engine.GetTileList(1, 5, 2)->Contains(m));
        EXPECT_TRUE(w.engine.GetObjectManager()->GetClassList(kVRKClassMessageEvent)->Contains(m));
        EXPECT_STREQ(m->szName, "Unspecified");
    }
    EXPECT_STREQ(VRKMessageEvent::GetActionName(2), "CLEAR/CLOSE");
}

TEST(EngineCore, TileTestsReadTheMapsAndTheTileLists) {
    ProbeSet set;
    TwoMapWorld w;
    VRKEngine& e = w.engine;
    // Engine cells: pit (4, 3), door square (6, 4), closed trick wall (3, 5).
    EXPECT_TRUE(e.IsWall(0, 0, 0));
    EXPECT_FALSE(e.IsWall(2, 2, 0));
    EXPECT_FALSE(e.IsWall(2, 2, 9));  // no such map
    // The fixture writes each dungeon tile one cell further on both axes, so the pit at dungeon
    // (3, 2) is engine cell (4, 3).
    EXPECT_TRUE(e.IsOpenPit(4, 3, 0));
    // A closed trick wall blocks like a wall but is not reported as one: IsSolid and IsWall answer
    // differently here.
    EXPECT_TRUE(e.IsSolid(3, 5, 0));
    EXPECT_FALSE(e.IsWall(3, 5, 0));
    // Type 6 with bit 0x04 packs to 6 << 5 | 4 = 0xC4. The fixture's closed trick wall is the same
    // type without that bit.
    w.engine.GetMap(0)->SetFromTileByte(3, 5, TileOf(6, 0x04));  // the trick wall opens
    EXPECT_FALSE(e.IsSolid(3, 5, 0));
    EXPECT_FALSE(e.IsDoorClosed(6, 4, 0));  // a door square without a door object
    auto* door = AddAt<VRKDoor>(set, e, 0, 6, 4);
    // IsDoorClosed is stricter than the door's own IsPassable, which already accepts 0.6: at 0.8
    // the engine still calls the door closed, at 0.95 no longer. The two tests are not
    // interchangeable.
    door->fOpenness = 0.8f;
    EXPECT_TRUE(e.IsDoorClosed(6, 4, 0));
    EXPECT_TRUE(e.IsWalkable(2, 2, 0));
    EXPECT_FALSE(e.IsWalkable(6, 4, 0));
    door->fOpenness = 0.95f;
    EXPECT_FALSE(e.IsDoorClosed(6, 4, 0));
    EXPECT_EQ(e.FindDoorAt(0, 6, 4), door);

    EXPECT_TRUE(e.IsFreeForCreature(2, 2, 0));
    auto* creature = AddAt<VRKCreature>(set, e, 0, 2, 2);
    EXPECT_TRUE(e.HasCreature(2, 2, 0));
    EXPECT_EQ(e.FindCreatureAt(0, 2, 2), creature);
    EXPECT_FALSE(e.IsFreeForCreature(2, 2, 0));
    EXPECT_FALSE(e.IsFreeForCreature(4, 3, 0));  // the pit
    // Writing iMap directly leaves the creature in the list of tile (2, 2), so the finder has to
    // check the object's map as well as the list.
    creature->iMap = -1;                         // the finders skip objects off the maps
    EXPECT_EQ(e.FindCreatureAt(0, 2, 2), nullptr);
    uint8_t t = 0;
    // The byte comes back both as the return value and through the pointer. For the pit it is 2 <<
    // 5 | 8 = 0x48.
    EXPECT_EQ(e.GetTileByteAt(&t, 4, 3, 0), TileOf(2, 0x08));
    EXPECT_EQ(t, TileOf(2, 0x08));
    EXPECT_EQ(e.GetTileByteAt(&t, 4, 3, 7), 0);

    VRKObject walker;
    // The walker is never added to the engine: CanStep works from its position and map alone. Were
    // 3.4 rounded up, the step east would miss the pit at column 4.
    walker.f3Position = {3.4f, 3.0f, 0.5f};  // rounded to column 3
    walker.iMap = 0;
    EXPECT_FALSE(e.CanStep(&walker, 1, 0));  // into the pit
    EXPECT_TRUE(e.CanStep(&walker, 0, -1));
    // A step of (0, 0) is refused even though the walker's own cell is plain floor.
    EXPECT_FALSE(e.CanStep(&walker, 0, 0));
    e.bNoClip = 1;
    EXPECT_TRUE(e.CanStep(&walker, 1, 0));

    auto* missile = AddAt<VRKMissile>(set, e, 0, 5, 2);
    // HasMissile prints a line when it finds one, so the call is wrapped in a capture and the text
    // is checked as part of its behaviour.
    qdltest::Captured out = qdltest::Capture([&] { EXPECT_TRUE(e.HasMissile(5, 2, 0)); });
    EXPECT_EQ(out.out, "There is a missile!\n");
    EXPECT_EQ(e.GetTileList(0, 5, 2)->GetObjectAt(0), missile);
    EXPECT_EQ(e.GetTileList(0, 99, 2), nullptr);
    EXPECT_EQ(e.GetTileList(300, 1, 1), nullptr);
}

TEST(EngineCore, PlayerSlotsAndFacing) {
    VRKEngine e;
    VRKPlayer a, b;
    EXPECT_EQ(e.FindFreePlayerSlot(), 0);
    e.SetPlayer(0, &a);
    EXPECT_EQ(e.FindFreePlayerSlot(), 1);
    e.SetPlayer(30, &b);  // beyond 14: slot 15
    // Reads are clamped like writes: 30 was stored in slot 15, and asking for 20 reads slot 15 as
    // well. A negative number gives null instead.
    EXPECT_EQ(e.GetPlayer(15), &b);
    EXPECT_EQ(e.GetPlayer(20), &b);
    EXPECT_EQ(e.GetPlayer(-1), nullptr);
    EXPECT_EQ(b.GetEngine(), &e);
    EXPECT_EQ(e.CountPlayers(), 2);
    a.iMap = 3;
    EXPECT_TRUE(e.IsPlayerOnMap(3));
    EXPECT_FALSE(e.IsPlayerOnMap(2));
    EXPECT_EQ(e.GetPlayerStep(0)->bStepEnded, 1);
    // Unlike GetPlayer, GetPlayerStep does not clamp: 16 gives null, so callers must pass a real
    // slot number.
    EXPECT_EQ(e.GetPlayerStep(16), nullptr);
    struct Case {
        float degrees;
        int facing;
    };
    // Upper edges belong to the lower facing: 45 is still 0 and 45.5 is 1, 135 is still 1, 225
    // still 2. At the top, 315 already counts as 0. Angles outside the circle, -50 and 400, give 0
    // too.
    for (const Case& c : {Case{45, 0}, Case{45.5f, 1}, Case{315, 0}, Case{-50, 0}, Case{400, 0}, Case{135, 1},
                          Case{225, 2}, Case{300, 3}})
        EXPECT_EQ(VRK_AngleToFacing(c.degrees), c.facing) << c.degrees;
    // The players are locals declared after the engine and so are destroyed before it. Emptying
    // the slots keeps the engine from holding pointers to dead objects.
    e.SetPlayer(0, nullptr);
    e.SetPlayer(15, nullptr);
}

}  // namespace
