// The engine object base: construction, tile and facing geometry, head
// turns, the per-tick motion with its hits, the teleporter pass and the
// auto-destruction timer.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "engine_fixture.h"
#include "support/test_support.h"

using namespace vrkfix;

namespace {

TEST(VRKObjectBase, NewObjectDefaults) {
    // Reading the next ID does not use it up: the first object built afterwards gets this very
    // number and the second gets the one after it.
    const int next = VRK_NextInternalID();
    VRKObject o;
    VRKObject p;
    EXPECT_EQ(o.iInternalID, next);
    EXPECT_EQ(p.iInternalID, next + 1);
    EXPECT_FLOAT_EQ(o.f3Position.z, 0.5f);
    EXPECT_FLOAT_EQ(o.f3EyePosition.z, 0.5f);
    EXPECT_FLOAT_EQ(o.f3HeadRotation.x, -90.0f);
    EXPECT_EQ(o.bDeleteCascade, 1);
    EXPECT_EQ(o.bJustChangedTile, 1);
    EXPECT_EQ(o.bOriginatedOnTile, 1);
    EXPECT_EQ(o.iAutoDestructionTimer, -1);
    EXPECT_EQ(o.GetEngine(), nullptr);
    EXPECT_EQ(o.GetMap(), nullptr);
    EXPECT_STREQ(VRK_ObjectTypeName(14), "Undefined");
    EXPECT_STREQ(VRK_ObjectTypeName(22), "Miscellaneous");
    EXPECT_STREQ(VRK_ClassTypeName(20), "Particule");
    // The name functions answer an index outside their tables with a text, never null, so the
    // result can be printed without a check.
    EXPECT_STREQ(VRK_ClassTypeName(33), "Unknown");
    EXPECT_STREQ(VRK_ClassTypeName(-1), "Unknown");
}

TEST(VRKObjectBase, TileOffsetsAndTypeTests) {
    struct Case {
        float x, y;
        int tx, ty;
        float ox;
    };
    // A tile is centred on its whole coordinate, so the nearest whole number wins and a half goes
    // up: 2.49 is tile 2, 3.5 is tile 4, -0.4 is tile 0. The offset is measured from that centre:
    // 5.75 is tile 6 at -0.25.
    for (const Case& c :
         {Case{2.49f, 3.5f, 2, 4, 0.49f}, Case{-0.4f, 0.0f, 0, 0, -0.4f}, Case{5.75f, 1.0f, 6, 1, -0.25f}}) {
        VRKObject o;
        o.f3Position = {c.x, c.y, 0};
        EXPECT_EQ(o.GetTileX(), c.tx) << c.x;
        EXPECT_EQ(o.GetTileY(), c.ty) << c.y;
        EXPECT_NEAR(o.GetOffsetInTileX(), c.ox, 1e-5) << c.x;
    }
    // The offset is the position less its floor, folded into -0.5..0.5, to
    // the bit (a zero keeps its sign), for positions with a fraction, whole
    // ones, negative ones and ones too large to have a fraction.
    for (float x : {-0.0f, 0.0f, -0.5f, 0.5f, -3.0f, -2.75f, 7.5000005f, 1e-30f, -1e-30f, 8388607.5f, -8388607.5f,
                    16777216.0f, -3e9f, 1e30f}) {
        VRKObject o;
        o.f3Position = {x, x, 0};
        // The comparison is strict, so a fraction of exactly 0.5 stays positive: -0.5 has floor -1
        // and gives 0.5. -2.75 has floor -3 and gives 0.25. For -1e-30 the difference rounds to
        // 1.0, which folds to 0.
        const float d = x - std::floor(x), want = d > 0.5f ? d - 1.0f : d;
        const float got = o.GetOffsetInTileX();
        // Compares bytes because float equality would take -0.0 and 0.0 as the same.
        EXPECT_EQ(std::memcmp(&got, &want, sizeof got), 0) << x << " gives " << got << ", not " << want;
        EXPECT_EQ(o.GetOffsetInTileY(), got) << x;
    }
    VRKItem item;
    item.iObjectType = kVRKTypePotion;
    EXPECT_TRUE(item.IsItem());
    EXPECT_TRUE(item.IsPotion());
    VRKActuator act;
    for (int t : {12, 13, 14}) {
        act.iObjectType = t;
        EXPECT_TRUE(act.IsActuator());
    }
    VRKDecoration deco;
    deco.iObjectType = kVRKTypeWallElement;
    EXPECT_TRUE(deco.IsDecoration());
    // IsOnMap is static so that it can be asked about a null pointer, which counts as not on a
    // map, as does map index -1.
    EXPECT_FALSE(VRKObject::IsOnMap(nullptr));
    deco.iMap = -1;
    EXPECT_FALSE(VRKObject::IsOnMap(&deco));
}

TEST(VRKObjectBase, HeadingFacingAndFrontTile) {
    struct Case {
        float heading;
        int frontX, frontY, direction, quadrant;
    };
    const Case cases[] = {
        {0, 4, 3, 0, 0},                                            // the row above
        {90, 5, 4, 1, 1},                                           // the next column
        {180, 4, 5, 2, 2},  {270, 3, 4, 3, 3},  {45, 4, 4, -1, 0},  // no unit step: its own tile
        {330, 4, 4, -1, 0}, {315, 4, 4, -1, 3},
    };
    // Headings run clockwise with rows growing downward. Only right angles give a direction;
    // others give -1 and the object's own tile. The quadrant always has a value: 45 and 330 fall
    // in quadrant 0, while 315 still belongs to quadrant 3.
    for (const Case& c : cases) {
        VRKObject o;
        o.f3Position = {4, 4, 0.5f};
        o.iMap = 2;
        o.f3HeadRotation.z = c.heading;
        EXPECT_EQ(o.GetFrontTileX(), c.frontX) << c.heading;
        EXPECT_EQ(o.GetFrontTileY(), c.frontY) << c.heading;
        EXPECT_EQ(o.GetFacingDirection(), c.direction) << c.heading;
        EXPECT_EQ(o.GetHeadingQuadrant(), c.quadrant) << c.heading;
        const VRKTilePos front = o.GetFrontTilePos();
        EXPECT_EQ(front.iMap, 2);
        if (c.direction >= 0) {
            // The side is the face of the front tile that looks back at the object: facing
            // direction 1 meets side (1 + 2) % 4 = 3.
            EXPECT_EQ(front.iSide, (c.direction + 2) % 4);
        }
    }
    VRKObject o;
    // The turn is added to the present rotation and the sum is wrapped: 0 + 370 becomes 10. Axes
    // with a turn of 0 are wrapped too, which changes the default x of -90.
    o.RotateHead({0, 0, 370});
    EXPECT_FLOAT_EQ(o.f3HeadRotation.z, 10.0f);
    EXPECT_FLOAT_EQ(o.f3HeadRotation.x, 270.0f);  // -90 brought into [0, 360)
    o.f3HeadRotation.z = 0;
    o.RotateHead({0, 0, -30});
    EXPECT_FLOAT_EQ(o.f3HeadRotation.z, 330.0f);
    // Only the direction counts, not its length. The angle runs from +x toward +y, so (0, 2) gives
    // 90 and (-3, 0) gives 180.
    o.FaceAlong({0, 2, 0});
    EXPECT_FLOAT_EQ(o.f3HeadRotation.z, 90.0f);
    o.FaceAlong({1, 1, 0});  // not along an axis: unchanged
    EXPECT_FLOAT_EQ(o.f3HeadRotation.z, 90.0f);
    o.FaceAlong({-3, 0, 0});
    EXPECT_FLOAT_EQ(o.f3HeadRotation.z, 180.0f);
}

TEST(VRKObjectBase, FacingTestsReadTheMapAndTheFrontTile) {
    ProbeSet set;
    TwoMapWorld w;
    VRKMap* map = w.engine.GetMap(0);
    auto* viewer = new Probe<VRKItem>(&set);
    viewer->iMap = 0;
    viewer->SetPosition({4, 3, 0.5f});
    viewer->f3HeadRotation.z = 90;  // facing (5, 3)
    // The tile given here must agree with the position set before it, since the facing tests work
    // from the position and heading.
    w.engine.AddObject(viewer, 0, 4, 3);
    EXPECT_FALSE(viewer->IsFacingSwitchFace());
    map->SetWallSide(5, 3, 3, 2);  // the front tile's west face is a switch face
    EXPECT_TRUE(viewer->IsFacingSwitchFace());
    EXPECT_TRUE(viewer->IsFacingInteractive());
    // Side value 1 is no switch face, so the wall stops counting as interactive. That leaves the
    // door added next as the only thing that can turn the answer back to true.
    map->SetWallSide(5, 3, 3, 1);
    EXPECT_FALSE(viewer->IsFacingInteractive());
    auto* door = new Probe<VRKDoor>(&set);
    door->iMap = 0;
    door->SetPosition({5, 3, 1});
    w.engine.AddObject(door, 0, 5, 3);
    EXPECT_TRUE(viewer->IsFacingInteractive());
    auto* shelf = new Probe<VRKDecoration>(&set);
    shelf->iMap = 0;
    shelf->SetPosition({5, 3, 1});
    w.engine.AddObject(shelf, 0, 5, 3);
    EXPECT_FALSE(viewer->IsFacingFlaggedDecoration());
    // The decoration was already on the front tile; setting the flag is enough, because the test
    // reads it afresh on each call.
    shelf->bShelf = 1;
    EXPECT_TRUE(viewer->IsFacingFlaggedDecoration());
    viewer->f3HeadRotation.z = 0;  // facing (4, 2): floor
    EXPECT_FALSE(viewer->IsFacingSolid());
    viewer->SetPosition({4, 1, 0.5f});  // facing (4, 0): the border wall
    EXPECT_TRUE(viewer->IsFacingSolid());
    EXPECT_EQ(CheckLists(w.engine, set.alive), "");
}

TEST(VRKObjectBase, GravityAndTheFloorPlane) {
    VRKObject o;
    o.bActiveUpdate = 1;
    o.bUseGravity = 1;
    // A new object starts with this flag at 1, so the test clears it before the first move.
    o.bJustChangedTile = 0;
    o.f3Position.z = 0.3f;
    for (int i = 0; i < 5; ++i) o.UpdateMove();  // no direction factor in z: z never changes
    EXPECT_FLOAT_EQ(o.f3Position.z, 0.3f);
    // Gravity does build up in the speed. The position moves by speed times direction, and a z
    // direction of 0 cancels it.
    EXPECT_LT(o.f3Speed.z, 0.0f);

    VRKObject f;
    f.bActiveUpdate = 1;
    f.bJustChangedTile = 0;
    f.f3Position.z = 0.01f;
    f.f3Direction = {0, 0, 1};
    // The step is speed times direction: 0.01 + (-0.02 * 1) = -0.01, below the floor plane at 0.
    // The object ends the move back at 0.01 with the ground hit noted.
    f.f3Speed.z = -0.02f;
    f.UpdateMove();  // 0.01 -> -0.01: crossed the floor
    EXPECT_EQ(f.bJustHitGround, 1);
    EXPECT_NEAR(f.f3Position.z, 0.01f, 1e-6);

    VRKObject idle;
    idle.f3Speed = {1, 1, 1};
    idle.f3Direction = {1, 1, 1};
    idle.UpdateMove();  // bActiveUpdate 0: nothing moves
    EXPECT_FLOAT_EQ(idle.f3Position.x, 0.0f);
}

// A flying missile over its tiles: out of a wall it is pushed back; on a
// tile with a creature, a door and a party it hits them all.
TEST(VRKObjectBase, FlyingMissileHitsWallsCreaturesDoorsAndParties) {
    ProbeSet set;
    TwoMapWorld w;
    VRKEngine& e = w.engine;
    // Registers the object on the tile its position rounds to, so the map and position have to be
    // set before AddObject is called.
    auto add = [&](VRKObject* o, float x, float y) {
        o->iMap = 0;
        o->SetPosition({x, y, 0.5f});
        e.AddObject(o, 0, o->GetTileX(), o->GetTileY());
    };
    auto* creature = new Probe<VRKCreature>(&set);
    auto* door = new Probe<VRKDoor>(&set);
    door->fOpenness = 0.75f;
    auto* party = new Probe<VRKPlayer>(&set);
    VRKChampion first, second;
    first.bDead = 1;  // not alive: the hit passes the lead on
    first.fHealth = 1.0f;
    second.fHealth = 50;
    party->axChampions[0] = &first;
    party->axChampions[3] = &second;
    add(creature, 3, 3);
    add(door, 3, 3);
    add(party, 3, 3);

    auto* missile = new Probe<VRKMissile>(&set);
    missile->bFlyingOver = 1;
    missile->bJustChangedTile = 0;
    missile->f3Direction = {1, 0, 0};
    missile->f3Speed = {1, 0, 0};
    add(missile, 2, 3);
    // One step takes x from 2 to 2 + 1 * 1 = 3, onto the tile that holds the creature, the door
    // and the party. The hits are dealt within this same call.
    missile->UpdateMove();
    EXPECT_EQ(missile->GetTileX(), 3);
    EXPECT_EQ(missile->bJustHitSomething, 1);
    EXPECT_FLOAT_EQ(creature->fHealth, 4.0f);
    // Health is not held at zero: 1 - 15 = -14. The damage goes to whoever leads when the missile
    // strikes, even a champion already marked dead.
    EXPECT_FLOAT_EQ(first.fHealth, 1.0f - 15.0f);  // the leader at the hit was slot 0
    // The lead passes on after the damage, to the living champion in slot 3, who takes over
    // without being hit.
    EXPECT_EQ(party->iLeaderIndex, 3);

    // Cleared by hand so that the second move has to set it again.
    missile->bJustHitSomething = 0;
    party->axChampions[3] = nullptr;  // no leader any more: checked, not followed
    party->iLeaderIndex = 3;
    // Without speed the missile stays on tile (3, 3). It still reports a hit, so the check does
    // not depend on having just entered a tile.
    missile->f3Speed = {0, 0, 0};
    missile->f3Direction = {0, 0, 0};
    missile->UpdateMove();
    EXPECT_EQ(missile->bJustHitSomething, 1);

    // Into the border wall: backed out in x, the hit noted.
    auto* wallBound = new Probe<VRKMissile>(&set);
    wallBound->bFlyingOver = 1;
    wallBound->bJustChangedTile = 0;
    wallBound->f3Direction = {1, 0, 0};
    wallBound->f3Speed = {1, 0, 0};
    add(wallBound, 8, 2);  // dungeon column 7 is the east wall
    // 8 + 1 would put it at x = 9, inside the wall. The step is taken back, so it stays on tile 8
    // and can be seen there with the hit flag set.
    wallBound->UpdateMove();
    EXPECT_EQ(wallBound->bJustHitSomething, 1);
    EXPECT_EQ(wallBound->GetTileX(), 8);
    EXPECT_EQ(CheckLists(e, set.alive), "");
}

TEST(VRKObjectBase, TeleporterPassMovesRotatesSoundsAndReregisters) {
    ProbeSet set;
    TwoMapWorld w;
    // Becomes the audio backend until the test ends, so the sound asked for by the pass is
    // recorded in calls.
    RecordingAudio audio;
    auto* tele = new Probe<VRKTeleporter>(&set);
    tele->bActive = 1;
    // The scope flags choose who is moved. With only items in scope at first, the item goes
    // through; the creature later stays.
    tele->bScopeItems = 1;
    tele->bAudible = 1;
    // One quarter turn: the direction (1, 0) becomes (0, 1), and the head is then turned along it,
    // to 90.
    tele->iRotation = 1;
    tele->iTargetX = 3;
    tele->iTargetY = 5;
    tele->iTargetMap = 1;
    tele->iMap = 0;
    tele->SetPosition({4, 2, 1});
    w.engine.AddObject(tele, 0, 4, 2);

    auto* item = new Probe<VRKItem>(&set);
    item->iMap = 0;
    item->SetPosition({4, 2, 0.2f});
    item->f3Direction = {1, 0, 0};
    // The item has to be on the same tile as the teleporter, (4, 2) on map 0, for the pass to find
    // it.
    w.engine.AddObject(item, 0, 4, 2);
    ASSERT_TRUE(item->PassTeleporters());
    EXPECT_EQ(item->iMap, 1);
    EXPECT_FLOAT_EQ(item->f3Position.x, 3);
    EXPECT_FLOAT_EQ(item->f3Position.y, 5);
    // The target supplies only the map and the tile; the item keeps its own height, not the
    // teleporter's 1.
    EXPECT_FLOAT_EQ(item->f3Position.z, 0.2f);
    EXPECT_FLOAT_EQ(item->f3Direction.x, 0);
    EXPECT_FLOAT_EQ(item->f3Direction.y, 1);
    EXPECT_FLOAT_EQ(item->f3HeadRotation.z, 90);
    EXPECT_EQ(item->bJustChangedTile, 1);
    // The move has to update both tile lists: an entry left on the old tile would make the item
    // appear in two places.
    EXPECT_TRUE(w.engine.GetTileList(1, 3, 5)->Contains(item));
    EXPECT_FALSE(w.engine.GetTileList(0, 4, 2)->Contains(item));
    ASSERT_EQ(audio.calls.size(), 1u);
    // The fields are sound, map, x, y, volume and delay. The sound is placed at the destination,
    // tile (3, 5) on map 1, not where the item left.
    EXPECT_EQ(audio.calls[0], (SoundCall{1502, 1, 3, 5, 255, 0}));

    // A creature is not in the teleporter's scope; the party scope is not used here.
    auto* creature = new Probe<VRKCreature>(&set);
    creature->iMap = 0;
    creature->SetPosition({4, 2, 1});
    w.engine.AddObject(creature, 0, 4, 2);
    tele->bScopeParty = 1;
    creature->PassTeleporters();
    EXPECT_EQ(creature->iMap, 0);
    // Nothing was moved, so the flag reads 0, where it read 1 for the item that went through.
    EXPECT_EQ(creature->bJustChangedTile, 0);
    EXPECT_EQ(CheckLists(w.engine, set.alive), "");
}

TEST(VRKObjectBase, AutoDestructionMarksOnTheLastCycle) {
    VRKObject o;
    // Arms the flag as well as the timer. The count goes 3, 2, 1, 0 and the mark is set on the
    // tick that reaches 0; the object is only marked, not destroyed.
    o.SetAutoDestruction(3);
    o.TickAutoDestruction();
    o.TickAutoDestruction();
    EXPECT_EQ(o.bMarkedForDestruction, 0);
    o.TickAutoDestruction();
    EXPECT_EQ(o.bMarkedForDestruction, 1);
    EXPECT_EQ(o.iAutoDestructionTimer, 0);
    VRKObject off;
    off.iAutoDestructionTimer = 1;  // the timer does not run without the flag
    off.TickAutoDestruction();
    EXPECT_EQ(off.bMarkedForDestruction, 0);
}

TEST(VRKObjectBase, BaseTracesAndReactions) {
    VRKObject o;
    VRKMessageEvent m;
    qdltest::Captured out = qdltest::Capture([&] {
        // The base class reactions have fixed answers: the cycle update returns false, while the
        // message and the trigger are accepted and leave a trace line.
        EXPECT_FALSE(o.UpdateCycle(true));
        EXPECT_TRUE(o.ProcessImmediate(&m));
        EXPECT_TRUE(o.Trigger());
        EXPECT_TRUE(o.TracePrint());  // the switched-off channel
    });
    EXPECT_NE(out.out.find("EVENT:"), std::string::npos);
    EXPECT_NE(out.out.find("(Message Event)"), std::string::npos);
    // A fresh object has no target set, so both numbers print as 00 and the class name falls back
    // to Unknown.
    EXPECT_NE(out.out.find("ON/OFF TO TARGET 00/00 (Unknown)"), std::string::npos);
    // TracePrint returned true but must have written nothing, because its channel is off.
    EXPECT_EQ(out.out.find("Object "), std::string::npos);
    out = qdltest::Capture([&] { o.TraceFullInfo(); });
    EXPECT_NE(out.out.find("iAutoDestructionTimer = -1\n"), std::string::npos);
    // The rotation prints as stored: -90 turns into 270 only once RotateHead wraps it.
    EXPECT_NE(out.out.find("f3HeadRotation : -90.000000 0.000000 0.000000\n"), std::string::npos);
}

}  // namespace
