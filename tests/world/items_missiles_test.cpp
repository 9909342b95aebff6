// Items and missiles on the tick: a thrown item flies to the wall,
// ricochets, falls, bounces and comes to rest as an item on the square its
// formulas give; a spell missile explodes into a flash and a light; "SZO"
// toggles a button door; landing items tell their tile; items in containers
// stay out of the tile lists; item objects find their definition rows.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "effects_fixture.h"
#include "engine/world/definition_files.h"
#include "engine/world/resource_registry.h"
#include "support/test_support.h"
#include "world_fixtures.h"

using namespace fxtest;

namespace {

class Items : public CleanDefinitions {};

// What VRKEngine::ThrowObject will do: a missile carrying the item, at
// height 0.6, flying along (dx, -dy) at the speed on every axis.
VRKMissile* Throw(EffectsWorld& w, VRKItem* item, float x, float y, int dx, int dy, float speed) {
    auto* m = new VRKMissile();
    EXPECT_TRUE(m->SetCarriedItem(item));
    m->SetSpellName("SUNKNOWN");
    m->iMap = 0;
    m->SetPosition({x, y, 0.6f});
    m->SetFlyingOver(1);
    w.engine.AddObject(m, 0, m->GetTileX(), m->GetTileY());
    m->f3Direction = {float(dx), float(-dy), 0.0f};
    m->f3Speed = {speed, speed, speed};
    return m;
}

VRKMissile* Shoot(EffectsWorld& w, const char* key, float x, float y, int kind) {
    auto* m = new VRKMissile();
    m->SetSpellName(key);
    m->iMap = 0;
    m->SetPosition({x, y, 0.65f});
    m->bFlyingOver = 1;
    m->iExplosionKind = kind;
    w.engine.AddObject(m, 0, m->GetTileX(), m->GetTileY());
    m->f3Direction = {1.0f, 0.0f, 0.0f};
    m->f3Speed = {0.075f, 0.075f, 0.075f};
    return m;
}

VRKItem* FloorItem(EffectsWorld& w, int type, int subType, int x, int y) {
    auto* item = new VRKItem();
    item->iObjectType = type;
    item->iDMNativeSubType = subType;
    item->bLockFreeMove = 1;
    item->iMap = 0;
    item->SetPosition({float(x), float(y), 0.0f});
    w.engine.AddObject(item, 0, x, y);
    return item;
}

bool InTileList(VRKEngine& e, VRKObject* o, int map, int x, int y) {
    const VRKObjectList* list = e.GetTileList(map, x, y);
    return list != nullptr && list->Contains(o);
}

std::vector<VRKMessageEvent*> Messages(VRKEngine& e) {
    std::vector<VRKMessageEvent*> out;
    for (VRKObject* o : ClassObjects(e, kVRKClassMessageEvent)) out.push_back(static_cast<VRKMessageEvent*>(o));
    return out;
}

// A dagger thrown along a row at 0.075 a tick, east from (2, 2) or west
// from (7, 3). Flight: x moves 0.075 k; tick 74 puts it in the wall
// column (7.55 or 1.45): it backs out to 7.475 or 1.525 and ricochets:
// with the seed's draws u0, u1 and s = dx / 6, dir = (-(dx + u0 s) 0.33,
// -(u1 s) 0.33, 1), speed = (0.0375, 0.0375, 0), acc.z = -0.01. Fall:
// z = 0.6 - 0.01 j(j+1)/2 crosses the floor at j = 11 (tick 85, z 0.06);
// f = 0.45 x 0.0375 = 0.016875 bounces; the bounce lasts 5 ticks (z
// 0.0669, 0.0638, 0.0506, 0.0275, -0.0056; tick 90), f = 0.0076 bounces
// once more for 2 ticks (tick 92), where f = 0.0034 rests. x has moved
// back 0.512 x |dir.x| (0.14 .. 0.20): the dagger rests in column 7 east
// of its centre, or in column 2 west of it; y has drifted toward the
// north when u1 dx > 0. So the sides: east and u1 > 0 (seed 4) north-east
// 1, east and u1 < 0 (seed 4242) south-east 2, west and u1 < 0 (seed 2)
// north-west 0, west and u1 > 0 (seed 4) south-west 3.
TEST_F(Items, AThrownItemFliesRicochetsFallsAndRestsOnTheSquareItsPathGives) {
    struct Case {
        float x0, y0;
        int dx;
        uint64_t seed;
        float backOutX;
        int restX, restY, side;
    } cases[] = {
        {2.0f, 2.0f, 1, 4, 7.475f, 7, 2, 1},
        {2.0f, 2.0f, 1, 4242, 7.475f, 7, 2, 2},
        {7.0f, 3.0f, -1, 2, 1.525f, 2, 3, 0},
        {7.0f, 3.0f, -1, 4, 1.525f, 2, 3, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "dx " << c.dx << " seed " << c.seed);
        worldtest::ResetAllDefinitions();
        EffectsWorld w;
        vrkfix::RecordingAudio audio;
        RegisterItemDef(5, 8, "master", "Dagger", "dagger", "weapons/dagger", 0);
        GetItemDef(5, 8)->xSounds[kItemSoundKnock].iSoundId = 77;
        VRKItem* dagger = FloorItem(w, kVRKTypeWeapon, 8, int(c.x0), int(c.y0));
        const float u0 = UnitDraw(c.seed, 0), u1 = UnitDraw(c.seed, 1);
        ASSERT_EQ(u1 * float(c.dx) > 0.0f, c.side == 1 || c.side == 0) << "the seed's draw";
        VRK_SeedRand(c.seed);

        VRKMissile* m = Throw(w, dagger, c.x0, c.y0, c.dx, 0, 0.075f);
        EXPECT_FALSE(InTileList(w.engine, dagger, 0, int(c.x0), int(c.y0))) << "a carried item lies on no square";
        EXPECT_EQ(dagger->GetContainer(), m);
        w.Ticks(73);
        EXPECT_NEAR(m->f3Position.x, c.backOutX, 1e-4);
        EXPECT_TRUE(audio.calls.empty());
        w.Ticks(1);  // into the wall and back out
        EXPECT_NEAR(m->f3Position.x, c.backOutX, 1e-4);
        EXPECT_EQ(m->bFallingOver, 1);
        EXPECT_EQ(m->bFlyingOver, 0);
        const float s = float(c.dx) / 6.0f;
        EXPECT_NEAR(m->f3Direction.x, -(float(c.dx) + u0 * s) * 0.33f, 1e-6);
        EXPECT_NEAR(m->f3Direction.y, -(u1 * s) * 0.33f, 1e-6);
        EXPECT_NEAR(m->f3Speed.x, 0.0375f, 1e-7);
        ASSERT_EQ(audio.calls.size(), 1u);
        EXPECT_EQ(audio.calls[0], (vrkfix::SoundCall{77, 0, c.restX, c.restY, 100, 0}));

        w.Ticks(11);  // the fall reaches the floor and bounces
        EXPECT_NEAR(m->f3Position.z, 0.06f, 1e-4);
        EXPECT_NEAR(m->f3Speed.x, 0.016875f, 1e-6);
        EXPECT_EQ(m->bLockFreeMove, 0);
        w.Ticks(6);  // tick 91: the second bounce is still in the air
        ASSERT_EQ(m->bLockFreeMove, 0);
        EXPECT_TRUE(Messages(w.engine).empty());

        // Tick 92, its missile pass: rest, the landing message, back into the dagger.
        w.engine.UpdateClassList(kVRKClassSpellMissile);
        std::vector<VRKMessageEvent*> sent = Messages(w.engine);
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0]->iAction, kVRKActionSet);
        EXPECT_EQ(sent[0]->xSender, dagger);
        EXPECT_EQ(sent[0]->iSenderKind, kVRKSenderItem);
        EXPECT_EQ(sent[0]->iTargetMap, 0);
        EXPECT_EQ(sent[0]->fTargetX, float(c.restX));
        EXPECT_EQ(sent[0]->fTargetY, float(c.restY));
        EXPECT_EQ(m->bMarkedForDestruction, 1);
        EXPECT_EQ(dagger->GetContainer(), nullptr);
        EXPECT_EQ(dagger->f3Position.x, float(c.restX));
        EXPECT_EQ(dagger->f3Position.y, float(c.restY));
        EXPECT_EQ(dagger->f3Position.z, 0.05f);
        EXPECT_EQ(dagger->iDMSidePosition, c.side);
        EXPECT_EQ(dagger->bActiveUpdate, 0);
        EXPECT_TRUE(InTileList(w.engine, dagger, 0, c.restX, c.restY));
        w.engine.SweepMap(0);
        EXPECT_TRUE(ClassObjects(w.engine, kVRKClassSpellMissile).empty());
        EXPECT_EQ(CheckAll(w.engine), "");
    }
}

// An item falling from z 0.5 with acc.z -0.01 (and no gravity) meets the
// floor on its tenth update (z = 0.5 - 0.55); its landing then depends on
// f = 0.45 x its x speed alone.
TEST_F(Items, ALandingBouncesWhileFStaysAbove0005AndRestsOtherwise) {
    struct Case {
        float speedX;
        int restTick;       // the update that rests it
        float bounceSpeed;  // speed after the first contact, 0 when it rests there
    } cases[] = {
        {0.02f, 14, 0.009f},  // bounces once more: 0.009 > 0.005, rests 4 updates later
        {0.01f, 10, 0.0f},    // 0.0045: rests at once
        {-0.05f, 10, 0.0f},   // thrown toward -x: f is negative, rests at once
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speedX);
        EffectsWorld w;
        VRKItem* item = FloorItem(w, kVRKTypeMiscellaneous, 1, 5, 3);
        item->bLockFreeMove = 0;
        item->bActiveUpdate = 1;
        item->bFallingOver = 1;
        item->SetPosition({5.2f, 3.0f, 0.5f});
        item->f3Direction = {1.0f, 0.0f, 1.0f};
        item->f3Speed = {c.speedX, 0.0f, 0.0f};
        item->f3Acceleration = {0.0f, 0.0f, -0.01f};
        w.Ticks(9);
        w.engine.UpdateClassList(kVRKClassGeneralItem);  // update 10: first contact
        if (c.bounceSpeed > 0.0f) {
            EXPECT_EQ(item->bLockFreeMove, 0);
            EXPECT_NEAR(item->f3Speed.x, c.bounceSpeed, 1e-7);
            EXPECT_NEAR(item->f3Speed.y, c.bounceSpeed, 1e-7);
            EXPECT_NEAR(item->f3Speed.z, c.bounceSpeed, 1e-7);
            EXPECT_TRUE(Messages(w.engine).empty());
            w.engine.SweepMap(0);
            w.Ticks(c.restTick - 11);
            EXPECT_EQ(item->bLockFreeMove, 0);
            w.engine.UpdateClassList(kVRKClassGeneralItem);
        }
        EXPECT_EQ(item->bLockFreeMove, 1);
        EXPECT_EQ(item->f3Position.z, 0.0f);
        EXPECT_EQ(item->f3Speed.x, 0.0f);
        std::vector<VRKMessageEvent*> sent = Messages(w.engine);
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0]->iAction, kVRKActionSet);
        EXPECT_EQ(sent[0]->xSender, item);
        EXPECT_EQ(sent[0]->fTargetX, 5.0f);
        EXPECT_EQ(sent[0]->fTargetY, 3.0f);
        EXPECT_TRUE(InTileList(w.engine, item, 0, 5, 3));
        // At rest it no longer moves and sends nothing more.
        w.engine.UpdateClassList(kVRKClassGeneralItem);
        EXPECT_EQ(Messages(w.engine).size(), 1u);
        EXPECT_EQ(CheckAll(w.engine), "");
    }
}

// A fireball missile flying east with a light riding on it reaches the
// wall on tick 74: one flash and one "Explosion" light at the point of
// impact (7.475 + 0.075, 2, 0.65), the spell's explosion sound, and the
// missile and its riding light gone in the same pass.
TEST_F(Items, ASpellMissileThatHitsAWallExplodesIntoAFlashAndALight) {
    EffectsWorld w;
    vrkfix::RecordingAudio audio;
    RegisterSpellDef(0, "master", "Fireball", "spells/fireball", "SFIRBALL", 1);
    GetSpellDef(0)->xExplosionSound.iSoundId = 55;
    VRKMissile* m = Shoot(w, "SFIRBALL", 2.0f, 2.0f, 8);
    auto* rider = new VRKLight();
    rider->iMap = 0;
    ASSERT_TRUE(rider->LinkUpper(m));
    w.engine.AddObject(rider, 0, 2, 2);
    w.Ticks(73);
    EXPECT_NEAR(rider->f3Position.x, 7.475f, 1e-4) << "the riding light follows its missile";
    EXPECT_TRUE(InTileList(w.engine, rider, 0, 7, 2));
    EXPECT_TRUE(ClassObjects(w.engine, kVRKClassExplosion).empty());
    w.Ticks(1);

    EXPECT_TRUE(ClassObjects(w.engine, kVRKClassSpellMissile).empty());
    std::vector<VRKObject*> flashes = ClassObjects(w.engine, kVRKClassExplosion);
    ASSERT_EQ(flashes.size(), 1u);
    EXPECT_NEAR(flashes[0]->f3Position.x, 7.55f, 1e-4);
    EXPECT_EQ(flashes[0]->f3Position.y, 2.0f);
    EXPECT_NEAR(flashes[0]->f3Position.z, 0.65f, 1e-6);
    EXPECT_EQ(static_cast<VRKExplosion*>(flashes[0])->fSize, 1.0f);
    std::vector<VRKObject*> lights = ClassObjects(w.engine, kVRKClassLight);
    ASSERT_EQ(lights.size(), 1u) << "the riding light ended with its missile";
    auto* light = static_cast<VRKLight*>(lights[0]);
    EXPECT_STREQ(light->GetName(), "Explosion");
    // Kind 8 with light scale 5 / 10 x 1.5 = 0.75, already updated once
    // in this tick's light pass: power 1.6 - 0.04.
    EXPECT_NEAR(light->f3BaseDiffuseColor.x, 0.0075f, 1e-6);
    EXPECT_NEAR(light->f3BaseDiffuseColor.y, 0.075f, 1e-6);
    EXPECT_NEAR(light->f3BaseDiffuseColor.z, 0.3f, 1e-6);
    EXPECT_EQ(light->fBasePower, 1.6f);
    EXPECT_NEAR(light->fPower, 1.56f, 1e-6);
    EXPECT_NEAR(light->f3AmbientColor.x, -0.25f * 1.56f / 1.6f, 1e-6);
    EXPECT_NEAR(light->f3DiffuseColor.z, 0.3f * 1.56f, 1e-6);
    ASSERT_EQ(audio.calls.size(), 1u);
    EXPECT_EQ(audio.calls[0], (vrkfix::SoundCall{55, 0, 7, 2, 100, 0}));
    EXPECT_EQ(CheckAll(w.engine), "");
}

// A thrown dagger flying west along row 5 enters the closed trick wall
// at column 3 on tick 34 (x 3.45): solid, so the missile explodes there.
// The dagger goes back where it lay; its knock sounds; a light but no
// flash appears at 3.45 - 0.075.
TEST_F(Items, AThrownItemThatHitsSomethingSolidExplodesAndGivesItsItemBack) {
    EffectsWorld w;
    vrkfix::RecordingAudio audio;
    RegisterItemDef(5, 8, "master", "Dagger", "dagger", "weapons/dagger", 0);
    GetItemDef(5, 8)->xSounds[kItemSoundKnock].iSoundId = 77;
    VRKItem* dagger = FloorItem(w, kVRKTypeWeapon, 8, 6, 5);
    VRKMissile* m = Throw(w, dagger, 6.0f, 5.0f, -1, 0, 0.075f);
    w.Ticks(33);
    ASSERT_EQ(m->GetTileX(), 4);
    EXPECT_TRUE(audio.calls.empty());
    w.Ticks(1);
    EXPECT_TRUE(ClassObjects(w.engine, kVRKClassSpellMissile).empty());
    EXPECT_TRUE(ClassObjects(w.engine, kVRKClassExplosion).empty()) << "no flash for a thrown item";
    std::vector<VRKObject*> lights = ClassObjects(w.engine, kVRKClassLight);
    ASSERT_EQ(lights.size(), 1u);
    EXPECT_NEAR(lights[0]->f3Position.x, 3.375f, 1e-4);
    EXPECT_EQ(static_cast<VRKLight*>(lights[0])->fBasePower, 1.5f);  // kind 0
    EXPECT_EQ(dagger->GetContainer(), nullptr);
    EXPECT_TRUE(InTileList(w.engine, dagger, 0, 6, 5));
    ASSERT_EQ(audio.calls.size(), 1u);  // "SUNKNOWN" has no explosion sound
    EXPECT_EQ(audio.calls[0], (vrkfix::SoundCall{77, 0, 3, 5, 100, 0}));
    EXPECT_EQ(CheckAll(w.engine), "");
}

TEST_F(Items, ExplosionLightRecipesFollowTheKind) {
    struct Case {
        int kind;
        VRKVector3 diffuse;
        float power, decay;
    } cases[] = {
        {0, {3.0f, 2.5f, 2.0f}, 1.5f, 0.1f},         {1, {2.0f, 1.5f, 0.7f}, 20.0f, 0.1f},
        {4, {0.0075f, 0.225f, 0.015f}, 1.2f, 0.01f},  // scale 0.75
        {8, {0.0075f, 0.075f, 0.3f}, 1.6f, 0.04f},   {5, {1, 1, 1}, 1.0f, 0.1f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        EffectsWorld w;
        VRKMissile* m = Shoot(w, "SLGHTNNG", 7.0f, 3.0f, c.kind);
        m->bJustHitSomething = 1;  // struck this update
        m->bFlyingOver = 0;
        w.engine.UpdateClassList(kVRKClassSpellMissile);
        std::vector<VRKObject*> lights = ClassObjects(w.engine, kVRKClassLight);
        ASSERT_EQ(lights.size(), 1u);
        auto* light = static_cast<VRKLight*>(lights[0]);
        EXPECT_NEAR(light->f3BaseDiffuseColor.x, c.diffuse.x, 1e-6);
        EXPECT_NEAR(light->f3BaseDiffuseColor.y, c.diffuse.y, 1e-6);
        EXPECT_NEAR(light->f3BaseDiffuseColor.z, c.diffuse.z, 1e-6);
        EXPECT_EQ(light->fPower, c.power);
        EXPECT_EQ(light->fBasePower, c.power);
        EXPECT_EQ(light->fDecay, c.decay);
        EXPECT_EQ(light->f3BaseAmbientColor.y, -0.25f);
    }
}

// "SZO" toggles a door with its button bit when it enters the door's
// square (6, 4) on tick 47; a missile without a spell name flies on.
TEST_F(Items, AZoMissileTogglesAButtonDoorAndOthersDoNot) {
    for (const char* key : {"SZO", static_cast<const char*>(nullptr)}) {
        SCOPED_TRACE(key ? key : "no name");
        EffectsWorld w;
        auto* door = new VRKDoor();
        door->bButton = 1;
        door->fOpenness = 1.0f;  // open: the missile itself passes
        door->iMap = 0;
        door->SetPosition({6.0f, 4.0f, 1.0f});
        w.engine.AddObject(door, 0, 6, 4);
        VRKMissile* m = Shoot(w, "SFIRBALL", 2.0f, 4.0f, 0);
        if (key == nullptr)
            m = [&] {
                m->MarkForDestruction();
                w.engine.SweepMap(0);
                auto* plain = new VRKMissile();
                plain->iMap = 0;
                plain->SetPosition({2.0f, 4.0f, 0.65f});
                plain->bFlyingOver = 1;
                w.engine.AddObject(plain, 0, 2, 4);
                plain->f3Direction = {1.0f, 0.0f, 0.0f};
                plain->f3Speed = {0.075f, 0.075f, 0.075f};
                return plain;
            }();
        else
            m->SetSpellName(key);
        w.Ticks(46);
        ASSERT_EQ(m->GetTileX(), 5);
        w.engine.UpdateClassList(kVRKClassSpellMissile);
        std::vector<VRKMessageEvent*> sent = Messages(w.engine);
        if (key != nullptr) {
            ASSERT_EQ(sent.size(), 1u);
            EXPECT_EQ(sent[0]->iAction, kVRKActionToggle);
            EXPECT_EQ(sent[0]->fTargetX, 6.0f);
            EXPECT_EQ(sent[0]->fTargetY, 4.0f);
            EXPECT_EQ(m->bMarkedForDestruction, 1) << "the spell ends on the door";
        } else {
            EXPECT_TRUE(sent.empty());
            EXPECT_EQ(m->bMarkedForDestruction, 0);
        }
    }
}

// The whole way: a "SZO" spell meets the closed button door at (6, 4) on
// tick 47, bursts there, and its TOGGLE message opens the door.
TEST_F(Items, AZoSpellOpensAClosedButtonDoorOverTheFollowingTicks) {
    EffectsWorld w;
    auto* door = new VRKDoor();
    door->bButton = 1;
    door->iMap = 0;
    door->SetPosition({6.0f, 4.0f, 1.0f});
    w.engine.AddObject(door, 0, 6, 4);
    Shoot(w, "SZO", 2.0f, 4.0f, 0);
    w.Ticks(46);
    EXPECT_EQ(door->fOpenness, 0.0f);
    EXPECT_EQ(ClassObjects(w.engine, kVRKClassSpellMissile).size(), 1u);
    w.Ticks(1);
    EXPECT_TRUE(ClassObjects(w.engine, kVRKClassSpellMissile).empty());
    EXPECT_EQ(ClassObjects(w.engine, kVRKClassExplosion).size(), 1u);
    w.Ticks(60);
    EXPECT_GE(door->fOpenness, 1.0f);
    EXPECT_EQ(CheckAll(w.engine), "");
}

TEST_F(Items, ItemsInAContainerStayOutOfTheTileListsAndInOneContainer) {
    EffectsWorld w;
    VRKItem* key = FloorItem(w, kVRKTypeMiscellaneous, 9, 3, 3);
    int chestA = 0, chestB = 0;
    ASSERT_TRUE(key->EnterContainer(&chestA));
    EXPECT_FALSE(InTileList(w.engine, key, 0, 3, 3));
    EXPECT_FALSE(key->EnterContainer(&chestB)) << "one container at a time";
    EXPECT_TRUE(key->EnterContainer(&chestA));
    // Moves while held (carried about by its owner) list it nowhere.
    key->SetPosition({5.0f, 4.0f, 0.1f});
    key->Move(VRKVector3{1.0f, 0.0f, 0.0f});
    w.engine.SetObjectMap(key, 1);
    EXPECT_EQ(CheckAll(w.engine), "");
    for (int x = 0; x < 10; ++x)
        for (int y = 0; y < 8; ++y)
            EXPECT_FALSE(InTileList(w.engine, key, 0, x, y) || InTileList(w.engine, key, 1, x, y));
    EXPECT_FALSE(key->LeaveContainer(&chestB));
    ASSERT_TRUE(key->LeaveContainer(&chestA));
    EXPECT_TRUE(InTileList(w.engine, key, 1, 6, 4));
    EXPECT_EQ(CheckAll(w.engine), "");

    // An item put into a container before it is registered is listed on no tile.
    auto* coin = new VRKItem();
    coin->iMap = 0;
    coin->SetPosition({4.0f, 2.0f, 0.1f});
    ASSERT_TRUE(coin->EnterContainer(&chestB));
    w.engine.AddObject(coin, 0, 4, 2);
    EXPECT_FALSE(InTileList(w.engine, coin, 0, 4, 2));
    EXPECT_EQ(CheckAll(w.engine), "");
}

TEST_F(Items, ItemObjectsFindTheirDefinitionRowWithItsSlotWord) {
    qdltest::TempDir dir;
    std::vector<std::vector<std::string>> resources;
    const char* kinds[] = {"weapon", "clothing", "scroll", "potion", "chest", "misc"};
    for (const char* k : kinds)
        resources.push_back({k, "3", "-", "master", std::string("f/") + k, std::string("L ") + k, "0", "-", k});
    dir.Write("vrkdata/master/resources.csv", worldtest::File(resources));
    dir.Write("vrkdata/master/items_def.csv", worldtest::File({{"weapon", "3", "-", "-", "-", "a knife", "SmallWeapon"},
                                                               {"clothing", "3", "-", "-", "-", "a helm", "Head"},
                                                               {"scroll", "3", "-", "-", "-", "a scroll", "-"},
                                                               {"potion", "3", "-", "-", "-", "a flask"},
                                                               {"chest", "3", "-", "-", "-", "a box", "Back"},
                                                               {"misc", "3", "-", "-", "-", "a pendant", "Necklace"},
                                                               {"armour", "3", "-", "-", "-", "category 0", "Torso"}}));
    qdltest::Capture([] { LoadDefinitionFiles(kVRKDataSetIniDungeon); });

    struct Case {
        int type, category;
        const char* label;  // null: a row nothing registered
        const char* slot;
    } cases[] = {
        {kVRKTypeWeapon, 5, "L weapon", "SmallWeapon"},
        {kVRKTypeClothing, 6, "L clothing", "Head"},
        {kVRKTypeScroll, 7, "L scroll", nullptr},
        {kVRKTypePotion, 8, "L potion", nullptr},
        {kVRKTypeContainer, 9, "L chest", "Back"},
        {kVRKTypeMiscellaneous, 10, "L misc", "Necklace"},
        {kVRKTypeItem, 0, nullptr, "Torso"},
        {kVRKTypeDoor, 0, nullptr, "Torso"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        VRKItem item;
        item.iObjectType = c.type;
        item.iDMNativeSubType = 3;
        const VRKItemDef* def = GetObjectItemDef(&item);
        ASSERT_EQ(def, GetItemDef(c.category, 3));
        if (c.label) {
            EXPECT_STREQ(def->szLabel, c.label);
        }
        if (c.slot) {
            EXPECT_STREQ(def->szSlot, c.slot);
        } else {
            EXPECT_EQ(def->szSlot, nullptr);
        }
    }
    VRKItem far;
    far.iObjectType = kVRKTypeWeapon;
    far.iDMNativeSubType = 256;
    EXPECT_EQ(GetObjectItemDef(&far), nullptr);
    EXPECT_EQ(GetObjectItemDef(nullptr), nullptr);
}

}  // namespace
