// The map builder: planes and objects of dungeons made through the dungeon
// model, a built scenario ticked as the gameplay would, damaged dungeons,
// the Bloodwych and Return to Chaos branches, and the demo DM1 dungeon of
// the runtime folder counted here from the dungeon file itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "core/zfile.h"
#include "dungeon/dm1_dungeon.h"
#include "dungeon/game_ids.h"
#include "dungeon/open_dungeon.h"
#include "engine/world/vrk_rand.h"
#include "engine_fixture.h"
#include "formats/bloodwych_dungeon.h"
#include "formats/dungeon_readers.h"
#include "formats/rtc_dungeon.h"
#include "map_builder_fixture.h"
#include "support/dungeon/dungeon_builder.h"
#include "support/dungeon/model_compare.h"
#include "support/test_support.h"
#include "world_fixtures.h"

using namespace vrkfix;

namespace {

template <class T>
std::vector<T*> Of(VRKEngine& e, int m) {
    std::vector<T*> out;
    for (VRKObject* o : ObjectsOf(e, m, [](VRKObject* o) { return dynamic_cast<T*>(o) != nullptr; }))
        out.push_back(static_cast<T*>(o));
    return out;
}

bool Near(float a, float b) { return std::fabs(a - b) < 1e-5f; }

// Sensor words: type and value; effect word (once bit 2, effect bits 3-5,
// audible bit 6, delay bits 7-10, inactive bit 11, ornament bits 12-15);
// target word (side bits 4-5, x bits 6-10, y bits 11-15).
uint16_t TypeWord(int type, int value) { return uint16_t((type & 0x7F) | (value << 7)); }
uint16_t EffectWord(int effect, bool once = false, bool audible = false, int delay = 0, bool inactive = false,
                    int ornament = 0) {
    return uint16_t((once ? 4 : 0) | (effect << 3) | (audible ? 0x40 : 0) | (delay << 7) | (inactive ? 0x800 : 0) |
                    (ornament << 12));
}
uint16_t TargetWord(int x, int y, int side = 0) { return uint16_t((side << 4) | (x << 6) | (y << 11)); }

struct Built {
    ModelDungeon md;
    VRKEngine engine;
    RecordingAudio audio;
    std::vector<bool> results;
    std::string said;
    void Build(int dataSet = 0) {
        auto c = qdltest::Capture([&] { results = BuildWorld(engine, *md.d, dataSet); });
        said = c.out + c.err;
    }
};

// ------------------------------------------------------------------ planes
TEST(MapBuilder, PlanesComeFromTheHeaderAndTilesWithABorderRound) {
    Built b;
    b.md.Room(0, 32, 32);
    b.md.d->mapHeaders[0].bytes[13] = 0x40;  // light 4
    b.md.d->mapHeaders[0].bytes[6] = 3;
    b.md.d->mapHeaders[0].bytes[7] = 9;
    b.md.Room(1, 5, 4, 2);
    b.md.Tile(1, 2, 1, kSquareStairs, 0x4);  // up, rows: a wall north of it
    b.md.Tile(1, 1, 2, kSquareTrickWall);
    b.Build();
    ASSERT_EQ(b.results, (std::vector<bool>{true, true}));
    VRKMap* m0 = b.engine.GetMap(0);
    ASSERT_TRUE(m0->IsValid());
    EXPECT_EQ(m0->GetWidth(), 34);
    EXPECT_EQ(m0->GetHeight(), 34);
    EXPECT_EQ(m0->iXOffset, 3);
    EXPECT_EQ(m0->iYOffset, 9);
    EXPECT_TRUE(Near(m0->f3Ambient.x, 0.15f) && Near(m0->f3Ambient.y, 0.15f) && Near(m0->f3Ambient.z, 0.15f));
    VRKMap* m1 = b.engine.GetMap(1);
    EXPECT_EQ(m1->iAltitude, 2);
    EXPECT_EQ(m1->GetWidth(), 7);
    EXPECT_EQ(m1->GetHeight(), 6);
    EXPECT_TRUE(Near(m1->f3Ambient.x, 1.0f));
    // Dungeon cell (x, y) is map cell (x + 1, y + 1).
    EXPECT_EQ(m1->GetSquareType(3, 2), kVRKSquareStairs);
    EXPECT_EQ(m1->GetTileByte(3, 2), (kSquareStairs << 5) | 4);
    EXPECT_EQ(m1->GetSquareType(2, 3), kVRKSquareTrickWall);
    EXPECT_EQ(m1->GetSquareType(1, 1), kVRKSquareWall);
    EXPECT_EQ(m1->GetSquareType(0, 0), kVRKSquareWall);
    // A wall shows a face to each side that is not wall; the trick wall all
    // four; the border faces inwards.
    struct Face {
        int x, y, side, face;
    };
    const Face faces[] = {
        {1, 2, 0, 0}, {1, 2, 1, 1}, {1, 2, 2, 0}, {1, 2, 3, 0},  // wall (0,1): floor east
        {3, 1, 2, 1}, {3, 1, 0, 0}, {3, 1, 1, 0},                // wall (2,0): the stairs south
        {2, 3, 0, 1}, {2, 3, 1, 1}, {2, 3, 2, 1}, {2, 3, 3, 1},  // trick wall
        {3, 2, 0, 0},                                            // floor-like cells have none
        {0, 3, 1, 1}, {6, 3, 3, 1}, {3, 0, 2, 1}, {3, 5, 0, 1},  // border
    };
    for (const Face& f : faces)
        EXPECT_EQ(m1->GetWallSide(f.x, f.y, f.side), f.face) << f.x << "," << f.y << " side " << f.side;
    // The wall of (1, 2) west of the trick wall: its east neighbour is no wall.
    EXPECT_EQ(m1->GetWallSide(1, 3, 1), 1);
    // Stairs up, bit 3 clear: east neighbour's west face decides first; here
    // (3, 2)'s east is floor, west is floor: facing stays 0. Bit 0 is "up".
    uint8_t stairs = 0;
    m1->GetStairsInfo(&stairs, 3, 2);
    EXPECT_EQ(stairs & 1, 1);
}

TEST(MapBuilder, StairsFaceTheWallTheirTileBitPointsAlong) {
    struct Case {
        const char* what;
        int attributes;
        int wallX, wallY;  // the one wall next to the stairs (dungeon cells)
        int facing;
    };
    const Case cases[] = {
        {"east wall, rows", 0x0, 3, 2, 1},
        {"west wall, rows", 0x0, 1, 2, 3},
        {"north wall, columns", 0x8, 2, 1, 0},
        {"south wall, columns", 0x8, 2, 3, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Built b;
        b.md.Room(0, 7, 7);
        b.md.Tile(0, 2, 2, kSquareStairs, c.attributes);
        b.md.Tile(0, c.wallX, c.wallY, kSquareWall);
        b.Build();
        uint8_t stairs = 0;
        b.engine.GetMap(0)->GetStairsInfo(&stairs, 3, 3);
        EXPECT_EQ((stairs >> 1) & 3, c.facing);
        EXPECT_EQ(stairs & 1, 0);
    }
}

// ----------------------------------------------------------------- objects
TEST(MapBuilder, ADoorThingBecomesADoorAtTheShiftedCellWithItsTypeAndOrnament) {
    Built b;
    b.md.Room(0, 32, 32);
    b.md.d->mapHeaders[0].bytes[15] = 0x52;  // door types 2 and 5
    b.md.d->maps[0].doorOrnaments[2] = 11;
    b.md.Tile(0, 5, 7, kSquareDoor);
    b.md.Put(0, 5, 7, 0, {uint16_t(1 | (3 << 1) | (1 << 6))});
    b.md.Tile(0, 9, 9, kSquareDoor);
    b.md.Put(0, 9, 9, 0, {0});
    b.Build();
    auto doors = Of<VRKDoor>(b.engine, 0);
    ASSERT_EQ(doors.size(), 2u);
    std::sort(doors.begin(), doors.end(), [](VRKDoor* a, VRKDoor* z) { return a->f3Position.x < z->f3Position.x; });
    VRKDoor* d = doors[0];
    EXPECT_EQ(d->GetTileX(), 6);
    EXPECT_EQ(d->GetTileY(), 8);
    EXPECT_FLOAT_EQ(d->f3Position.z, 1.0f);
    EXPECT_EQ(d->iDoorType, 5);
    EXPECT_EQ(d->iOrnament, 11);
    EXPECT_EQ(d->bButton, 1);
    EXPECT_EQ(b.engine.FindDoorAt(0, 6, 8), d);
    EXPECT_EQ(doors[1]->iDoorType, 2);
    EXPECT_EQ(doors[1]->iOrnament, -1);
    EXPECT_EQ(doors[1]->bButton, 0);
    EXPECT_TRUE(b.engine.IsDoorClosed(10, 10, 0));
}

TEST(MapBuilder, AContainerWithADaggerAndAKeyGivesThreeItemsTheContentsHeld) {
    Built b;
    b.md.Room(0, 6, 6);
    const ThingId dagger = b.md.Record(5, {8});
    const ThingId key = b.md.Record(10, {uint16_t(12 | (1 << 7))});
    const ThingId contents = b.md.Chain({dagger, key});
    b.md.Put(0, 2, 3, 9, {contents}, 2);
    b.Build();
    auto items = Of<VRKItem>(b.engine, 0);
    ASSERT_EQ(items.size(), 3u);
    VRKItem* chest = nullptr;
    for (VRKItem* i : items) {
        EXPECT_EQ(i->GetTileX(), 3);
        EXPECT_EQ(i->GetTileY(), 4);
        EXPECT_EQ(i->iDMSidePosition, 2);
        EXPECT_EQ(i->bLockFreeMove, 1);
        if (i->iObjectType == kVRKTypeContainer) chest = i;
    }
    ASSERT_NE(chest, nullptr);
    EXPECT_FLOAT_EQ(chest->f3Position.z, 0.0f);
    std::map<int, VRKItem*> byType;
    for (VRKItem* i : items) byType[i->iObjectType] = i;
    ASSERT_TRUE(byType.count(kVRKTypeWeapon) && byType.count(kVRKTypeMiscellaneous));
    EXPECT_EQ(byType[kVRKTypeWeapon]->iDMNativeSubType, 8);
    EXPECT_EQ(byType[kVRKTypeMiscellaneous]->iDMNativeSubType, 12);
    for (int t : {kVRKTypeWeapon, kVRKTypeMiscellaneous}) {
        EXPECT_FLOAT_EQ(byType[t]->f3Position.z, 0.1f);
        EXPECT_EQ(byType[t]->GetContainer(), chest);
    }
    // Only the chest lies on the tile; the contents are in it, once each.
    EXPECT_EQ(OnTile(b.engine, 0, 3, 4), (std::vector<VRKObject*>{chest}));
    EXPECT_EQ(CheckLists(b.engine, AllObjects(b.engine)), "");

    // One item thing by itself, on a wall cell: a pouch with a coin gives
    // the pouch and its coin; a thing that is no item gives nothing.
    const ThingId coin = b.md.Record(10, {7});
    const ThingId pouch = b.md.Record(9, {coin}, 3);
    VRKMap* map = b.engine.GetMap(0);
    EXPECT_TRUE(map->CreateItemFromThing(&b.engine, b.md.d.get(), 0, pouch, 0, 1));
    EXPECT_TRUE(map->CreateItemFromThing(&b.engine, b.md.d.get(), 0, b.md.Record(2, {0}), 0, 1));
    const std::vector<VRKObject*> onWall = OnTile(b.engine, 0, 1, 2);
    ASSERT_EQ(onWall.size(), 1u);
    EXPECT_EQ(onWall[0]->iObjectType, kVRKTypeContainer);
    EXPECT_EQ(onWall[0]->iDMSidePosition, 3);
    EXPECT_EQ(Of<VRKItem>(b.engine, 0).size(), 5u);
}

TEST(MapBuilder, ItemKindsComeFromTheirCategoryAndWord) {
    struct Case {
        int category;
        uint16_t word;
        int type, subType;
    };
    const Case cases[] = {
        {5, 0x0085, kVRKTypeWeapon, 5},       {6, 0x0103, kVRKTypeClothing, 3},
        {7, 0x1234, kVRKTypeScroll, 0},       {8, uint16_t(0x1A40), kVRKTypePotion, 0x1A},
        {9, kThingEnd, kVRKTypeContainer, 0}, {10, 0x00FF, kVRKTypeMiscellaneous, 0x7F},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.category);
        Built b;
        b.md.Room(0, 5, 5);
        b.md.Put(0, 2, 2, c.category, {c.word}, 1);
        b.Build();
        auto items = Of<VRKItem>(b.engine, 0);
        ASSERT_EQ(items.size(), 1u);
        EXPECT_EQ(items[0]->iObjectType, c.type);
        EXPECT_EQ(items[0]->iDMNativeSubType, c.subType);
        EXPECT_EQ(items[0]->iDMSidePosition, 1);
        EXPECT_FLOAT_EQ(items[0]->f3Position.z, 0.0f);
    }
}

TEST(MapBuilder, ACreatureGetsItsTypeAndCarriesItsItemsAtItsPosition) {
    Built b;
    worldtest::ResetAllDefinitions();
    b.md.Room(0, 6, 6);
    const ThingId sword = b.md.Record(5, {3});
    const ThingId text = b.md.Record(2, {0});  // not an item: passed over
    const ThingId apple = b.md.Record(10, {4});
    const ThingId carried = b.md.Chain({sword, text, apple});
    b.md.Put(0, 3, 2, 4, {carried, uint16_t(9 | (0x4B << 8)), 60, 55, 0, 0, 0}, 3);
    b.Build(3);
    auto creatures = Of<VRKCreature>(b.engine, 0);
    ASSERT_EQ(creatures.size(), 1u);
    VRKCreature* c = creatures[0];
    EXPECT_EQ(c->iCreatureType, 9);
    EXPECT_EQ(c->iObjectType, kVRKTypeCreature);
    EXPECT_EQ(c->iDefSet, 2);  // data set 3
    EXPECT_EQ(c->bInitialised, 1);
    EXPECT_FLOAT_EQ(c->fMaxHealth, 1.0f) << "built before the creature tables load";
    EXPECT_FLOAT_EQ(c->f3Position.z, 1.0f);
    EXPECT_EQ(b.engine.FindCreatureAt(0, 4, 3), c);
    auto items = Of<VRKItem>(b.engine, 0);
    ASSERT_EQ(items.size(), 2u);
    for (VRKItem* i : items) {
        EXPECT_FLOAT_EQ(i->f3Position.z, 0.1f);
        EXPECT_EQ(i->iDMSidePosition, 3);
        EXPECT_EQ(i->GetTileX(), 4);
    }
    worldtest::ResetAllDefinitions();
}

// ----------------------------------------------------------------- sensors
TEST(MapBuilder, WallSensorsByTypeGetTheirClassTriggersAndFields) {
    struct Case {
        const char* what;
        int type, value;
        bool lock, shooter, cell;
        const char* spell;
        uint8_t byParty, byActuator, byItem, bitField, counter;
    };
    const Case cases[] = {
        {"plain", 1, 0, false, false, false, "", 1, 1, 0, 0, 0},
        {"lock", 4, 7, true, false, false, "", 1, 0, 1, 0, 0},
        {"bit field", 5, 0x5A, false, false, false, "", 0, 1, 0, 1, 0},
        {"counter", 6, 3, false, false, false, "", 0, 1, 0, 0, 1},
        {"shooter 8", 8, 2, false, true, false, "SLGHTNNG", 1, 1, 0, 0, 0},
        {"shooter 10", 10, 7, false, true, false, "SPOISCLD", 1, 1, 0, 0, 0},
        {"cell", 127, 0, false, false, true, "", 1, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Built b;
        b.md.Room(0, 8, 8);
        b.md.d->maps[0].wallOrnaments[1] = 43;
        b.md.Put(0, 0, 3, 3, {TypeWord(c.type, c.value), EffectWord(3, true, true, 5, false, 2), TargetWord(4, 6, 2)},
                 1);
        b.Build();
        auto actuators = Of<VRKActuator>(b.engine, 0);
        ASSERT_EQ(actuators.size(), 1u);
        VRKActuator* a = actuators[0];
        EXPECT_EQ(a->IsLock(), c.lock);
        EXPECT_EQ(dynamic_cast<VRKActuatorSpellShooter*>(a) != nullptr, c.shooter);
        EXPECT_EQ(dynamic_cast<VRKCellActuator*>(a) != nullptr, c.cell);
        if (c.shooter) {
            EXPECT_STREQ(static_cast<VRKActuatorSpellShooter*>(a)->szSpellName, c.spell);
            EXPECT_EQ(static_cast<VRKActuatorSpellShooter*>(a)->iShootDirection, 1) << "the thing's position";
        }
        EXPECT_EQ(a->bByParty, c.byParty);
        EXPECT_EQ(a->bByActuator, c.byActuator);
        EXPECT_EQ(a->bByItem, c.byItem);
        EXPECT_EQ(a->bBitField, c.bitField);
        EXPECT_EQ(a->bCounter, c.counter);
        if (c.bitField) {
            EXPECT_EQ(a->iCurrentBits, 0xA);
            EXPECT_EQ(a->iTargetBits, 0x5);
        }
        if (c.counter) {
            EXPECT_EQ(a->iCounterValue, 3);
        }
        EXPECT_EQ(a->iObjectType, kVRKTypeWallActuator);
        EXPECT_EQ(a->iDMType, c.type);
        EXPECT_EQ(a->iValue, c.value);
        EXPECT_EQ(a->iEffect, 3);
        EXPECT_EQ(a->iEffectWhenOn, kVRKActionSet);
        EXPECT_EQ(a->iEffectWhenOut, kVRKActionClear);
        EXPECT_EQ(a->iDelay, 5);
        EXPECT_EQ(a->bOperateOnce, 1);
        EXPECT_EQ(a->bAudible, 1);
        EXPECT_EQ(a->bActive, 1);
        EXPECT_EQ(a->iTargetX, 5);
        EXPECT_EQ(a->iTargetY, 7);
        EXPECT_EQ(a->iTargetSide, 2);
        EXPECT_EQ(a->iTargetMap, 0);
        EXPECT_EQ(a->iBuildState, 1);
        EXPECT_EQ(a->iOrnament, 43);
        EXPECT_EQ(a->awDMWords[0], TypeWord(c.type, c.value));
        EXPECT_EQ(a->awDMWords[2], TargetWord(4, 6, 2));
        EXPECT_EQ(a->awDMWords[3], 0) << "nothing is read past the record";
        // The decoration it is linked to, facing the thing's side.
        auto* deco = dynamic_cast<VRKDecoration*>(a->xLinkedDecoration);
        ASSERT_NE(deco, nullptr);
        EXPECT_EQ(deco->iObjectType, kVRKTypeWallElement);
        EXPECT_EQ(deco->iFacing, 1);
        EXPECT_EQ(deco->iGraphicsNumber, 43);
        EXPECT_FLOAT_EQ(deco->fHeightFactor, 0.125f);
        EXPECT_EQ(deco->GetTileX(), 1);
        EXPECT_EQ(deco->GetTileY(), 4);
    }
}

TEST(MapBuilder, WallSensorEffectsAndInactiveSensors) {
    struct Case {
        int effect;
        bool inactive;
        int on, out;
        uint8_t rotate;
    };
    const Case cases[] = {
        {0, false, kVRKActionSet, -1, 0},    {1, false, kVRKActionClear, -1, 0},
        {2, false, kVRKActionToggle, -1, 0}, {3, true, kVRKActionSet, kVRKActionClear, 0},
        {4, true, -1, kVRKActionSet, 1},     {7, false, kVRKActionClear, kVRKActionSet, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.effect);
        Built b;
        b.md.Room(0, 6, 6);
        b.md.Put(0, 0, 2, 3,
                 {TypeWord(3, 0), EffectWord(c.effect, false, false, 0, c.inactive),
                  c.rotate ? TargetWord(0, 0) : TargetWord(2, 2)});
        b.Build();
        auto a = Of<VRKActuator>(b.engine, 0);
        ASSERT_EQ(a.size(), 1u);
        EXPECT_EQ(a[0]->iEffectWhenOn, c.on);
        EXPECT_EQ(a[0]->iEffectWhenOut, c.out);
        EXPECT_EQ(a[0]->bActive, c.inactive ? 0 : 1);
        EXPECT_EQ(a[0]->bRotate, c.rotate);
    }
}

TEST(MapBuilder, FloorSensorsAndGeneratorsWithTheirFloorOrnament) {
    struct Case {
        int type;
        bool generator;
        uint8_t byAny, byParty, byCreature;
    };
    const Case cases[] = {
        {1, false, 1, 0, 0}, {3, false, 0, 1, 0}, {7, false, 0, 0, 1}, {6, true, 0, 0, 0}, {2, false, 0, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        Built b;
        b.md.Room(0, 6, 6);
        b.md.d->maps[0].floorOrnaments[0] = 21;
        b.md.Put(0, 2, 2, 3, {TypeWord(c.type, 14), EffectWord(5, false, false, 0, false, 1), TargetWord(3, 3)});
        b.Build();
        auto a = Of<VRKActuator>(b.engine, 0);
        ASSERT_EQ(a.size(), 1u);
        EXPECT_EQ(a[0]->iObjectType, kVRKTypeFloorActuator);
        EXPECT_EQ(a[0]->bByAny, c.byAny);
        EXPECT_EQ(a[0]->bByParty, c.byParty);
        EXPECT_EQ(a[0]->bByCreature, c.byCreature);
        auto* g = dynamic_cast<VRKCreatureGenerator*>(a[0]);
        EXPECT_EQ(g != nullptr, c.generator);
        if (g != nullptr) {
            EXPECT_EQ(g->iCreatureType, 14);
        }
        // Floor sensors take their effects from the actuator's own decoder.
        VRKActuator probe;
        probe.DecodeEffect(EffectWord(5));
        EXPECT_EQ(a[0]->iEffectWhenOn, probe.iEffectWhenOn);
        EXPECT_EQ(a[0]->iEffectWhenOut, probe.iEffectWhenOut);
        EXPECT_EQ(a[0]->iOrnament, 21);
        auto decos = Of<VRKDecoration>(b.engine, 0);
        ASSERT_EQ(decos.size(), 1u);
        EXPECT_EQ(decos[0]->iObjectType, kVRKTypeFloorElement);
        EXPECT_EQ(decos[0]->iGraphicsNumber, 21);
    }
}

TEST(MapBuilder, TeleporterFieldsAndScopes) {
    struct Case {
        int scope;
        uint8_t items, creatures, party, anything;
    };
    const Case cases[] = {{0, 1, 0, 0, 0}, {1, 0, 1, 0, 0}, {2, 1, 0, 1, 0}, {3, 1, 1, 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scope);
        Built b;
        b.md.Room(0, 6, 6);
        b.md.Tile(0, 2, 2, kSquareTeleporter, 0x8 | 0x4);
        b.md.Put(0, 2, 2, 1,
                 {uint16_t(3 | (4 << 5) | (2 << 10) | (1 << 12) | (c.scope << 13) | (1 << 15)), uint16_t(7 << 8)});
        b.Build();
        auto t = Of<VRKTeleporter>(b.engine, 0);
        ASSERT_EQ(t.size(), 1u);
        EXPECT_EQ(t[0]->iTargetMap, 7);
        EXPECT_EQ(t[0]->iTargetX, 4);
        EXPECT_EQ(t[0]->iTargetY, 5);
        EXPECT_EQ(t[0]->iRotation, 2);
        EXPECT_EQ(t[0]->bAbsoluteRotation, 1);
        EXPECT_EQ(t[0]->bAudible, 1);
        EXPECT_EQ(t[0]->bActive, 1);
        EXPECT_EQ(t[0]->bVisible, 1);
        EXPECT_EQ(
            (std::vector<uint8_t>{t[0]->bScopeItems, t[0]->bScopeCreatures, t[0]->bScopeParty, t[0]->bScopeAnything}),
            (std::vector<uint8_t>{c.items, c.creatures, c.party, c.anything}));
    }
}

TEST(MapBuilder, LaddersOnlyInTheSecondDataSet) {
    for (int dataSet : {0, 2}) {
        SCOPED_TRACE(dataSet);
        Built b;
        b.md.Room(0, 5, 5);
        b.md.Put(0, 0, 2, 2, {0x21}, 1);
        b.Build(dataSet);
        auto a = Of<VRKActuator>(b.engine, 0);
        ASSERT_EQ(a.size(), dataSet == 2 ? 1u : 0u);
        if (dataSet == 2) {
            EXPECT_TRUE(a[0]->IsLadder());
            EXPECT_EQ(a[0]->iObjectType, kVRKTypeWallActuator);
        }
    }
}

// ------------------------------------------------------------- a scenario
// A pressure plate the party works opens a door; a teleporter sends the
// dagger lying on it to map 1; a creature walks about.
TEST(MapBuilder, ABuiltScenarioPlaysAsTheObjectsDo) {
    Built b;
    worldtest::ResetAllDefinitions();
    VRK_SeedRand(44);
    b.md.Room(0, 8, 6);
    b.md.Room(1, 5, 5, 1);
    b.md.Put(0, 2, 2, 3, {TypeWord(3, 0), EffectWord(0), TargetWord(5, 2)});
    b.md.Tile(0, 5, 2, kSquareDoor);
    b.md.Put(0, 5, 2, 0, {0});
    b.md.Tile(0, 3, 4, kSquareTeleporter, 0x8);
    b.md.Put(0, 3, 4, 1, {uint16_t(2 | (3 << 5)), uint16_t(1 << 8)});
    b.md.Put(0, 3, 4, 5, {8});
    b.md.Put(0, 6, 4, 4, {kThingEnd, 9, 10, 0, 0, 0, 0});
    b.Build();
    auto* party = new VRKPlayer();
    party->iMap = 0;
    party->SetPosition({3.0f, 3.0f, 0.5f});
    b.engine.AddObject(party, 0, 3, 3);
    b.engine.SetPlayer(0, party);
    auto* door = static_cast<VRKDoor*>(b.engine.FindDoorAt(0, 6, 3));
    ASSERT_NE(door, nullptr);
    auto* creature = static_cast<VRKCreature*>(b.engine.FindCreatureAt(0, 7, 5));
    ASSERT_NE(creature, nullptr);
    auto items = Of<VRKItem>(b.engine, 0);
    ASSERT_EQ(items.size(), 1u);
    VRKItem* dagger = items[0];

    // The party's step onto the plate (dungeon (2, 2), engine (3, 3)).
    b.engine.CreateMessageEvent(party, kVRKActionSet, 3, 3, 0, 0, 0);
    // The teleporter's tile is told too: it moves what lies there.
    b.engine.CreateMessageEvent(party, kVRKActionSet, 4, 5, 0, 0, 0);
    std::set<std::pair<int, int>> visited;
    for (int t = 0; t < 200; ++t) {
        b.engine.Tick();
        if (creature->iMap == 0) visited.insert({creature->GetTileX(), creature->GetTileY()});
    }
    EXPECT_FLOAT_EQ(door->fOpenness, 1.0f);
    EXPECT_FALSE(b.engine.IsDoorClosed(6, 3, 0));
    EXPECT_EQ(dagger->iMap, 1);
    EXPECT_EQ(dagger->GetTileX(), 3);
    EXPECT_EQ(dagger->GetTileY(), 4);
    EXPECT_TRUE(b.engine.GetTileList(1, 3, 4)->Contains(dagger));
    EXPECT_FALSE(b.engine.GetTileList(0, 4, 5)->Contains(dagger));
    // The creature walked over floor cells only.
    EXPECT_GE(creature->fHealth, 0.0f);
    for (auto [x, y] : visited) EXPECT_FALSE(b.engine.IsWall(x, y, 0)) << x << "," << y;
    EXPECT_EQ(CheckLists(b.engine, AllObjects(b.engine)), "");
    worldtest::ResetAllDefinitions();
}

// ---------------------------------------------------------------- damage
TEST(MapBuilder, DamagedChainsEndCleanlyAndEachThingIsBuiltOnce) {
    Built b;
    b.md.Room(0, 6, 6);
    // A weapon that links to itself.
    const ThingId loop = b.md.Put(0, 1, 1, 5, {1});
    WriteLE16(b.md.d->GetRecord(5, ThingIndex(loop)), loop);
    // A chain to a record that is not in use and one into a database
    // without records.
    const ThingId a = b.md.Put(0, 2, 2, 6, {1});
    WriteLE16(b.md.d->GetRecord(6, ThingIndex(a)), MakeThingId(6, 1021, 0));
    b.md.d->FreeDatabase(12);
    const ThingId c = b.md.Put(0, 3, 3, 10, {1});
    WriteLE16(b.md.d->GetRecord(10, ThingIndex(c)), MakeThingId(12, 4, 0));
    // Two tiles sharing one creature, which carries the container that holds
    // the creature itself.
    const ThingId chest = b.md.Record(9, {kThingEnd});
    const ThingId beast = b.md.Put(0, 4, 1, 4, {chest, 9, 5});
    WriteLE16(b.md.d->GetRecord(9, ThingIndex(chest)) + 2, beast);
    b.md.d->maps[0].firstThings[4][4] = beast;
    // A container whose contents are the container.
    const ThingId box = b.md.Put(0, 1, 4, 9, {kThingEnd});
    WriteLE16(b.md.d->GetRecord(9, ThingIndex(box)) + 2, box);
    // A door thing with an ornament beyond the map's list, a sensor with an
    // ornament ordinal of 15.
    b.md.Put(0, 4, 3, 0, {uint16_t(15 << 1)});
    b.md.Put(0, 0, 3, 3, {TypeWord(1, 0), EffectWord(0, false, false, 0, false, 15), 0});
    b.Build();
    ASSERT_EQ(b.results, (std::vector<bool>{true}));
    EXPECT_EQ(Of<VRKCreature>(b.engine, 0).size(), 1u);
    // loop weapon, a (its broken link: nothing), c, the chest, the box.
    EXPECT_EQ(Of<VRKItem>(b.engine, 0).size(), 5u);
    EXPECT_NE(b.said.find("linked more than once"), std::string::npos) << b.said;
    EXPECT_EQ(qdltest::CountOf(b.said, "linked more than once"), 1u) << "counted, not repeated";
    EXPECT_EQ(CheckLists(b.engine, AllObjects(b.engine)), "");
}

TEST(MapBuilder, RefusedArgumentsGiveFalse) {
    ModelDungeon md;
    md.Room(0, 4, 4);
    VRKEngine engine;
    VRKMap map;
    EXPECT_FALSE(map.BuildFromDungeon(&engine, nullptr, 0, 0));
    EXPECT_FALSE(map.BuildFromDungeon(nullptr, md.d.get(), 0, 0));
    EXPECT_FALSE(map.BuildFromDungeon(&engine, md.d.get(), 256, 0));
    EXPECT_FALSE(map.IsValid());
    EXPECT_TRUE(map.BuildFromDungeon(&engine, md.d.get(), 0, 0));
    EXPECT_TRUE(map.IsValid());
}

// The damaged DM1 files of the dungeon-file tests, read and built.
TEST(MapBuilder, DamagedDungeonFilesBuildWithoutFault) {
    using namespace qdlfix;
    Layout L;
    const Bytes file = BuildDungeon(SmallDungeon(), false, true, &L);
    std::vector<Bytes> inputs;
    for (size_t cut :
         {size_t(45), L.columnIndex + 3, L.objectList + 1, L.databases[3] + 5, L.maps + 1, L.mapStart[1] + 10})
        inputs.emplace_back(file.begin(), file.begin() + std::min(cut, file.size()));
    const std::pair<size_t, uint16_t> damages[] = {
        {10, 0xFFFF}, {L.mapHeaders + 8, 0xFFC0}, {12 + 8, 1022}, {12, 1023}, {6, 0xFFFF}};
    for (auto [offset, value] : damages) {
        Bytes bad = file;
        PutLE16(bad, offset, value);
        inputs.push_back(bad);
    }
    Bytes four = file;
    four[4] = 0xFF;
    inputs.push_back(four);
    for (size_t i = 0; i < inputs.size(); ++i) {
        SCOPED_TRACE(i);
        std::unique_ptr<DM1Dungeon> d(new DM1Dungeon());
        ZFile in;
        LoadStream(in, inputs[i]);
        VRKEngine engine;
        std::vector<bool> results;
        qdltest::Capture([&] {
            d->Read(&in, false);
            results = BuildWorld(engine, *d, 0);
        });
        for (bool r : results) EXPECT_TRUE(r);
        EXPECT_EQ(CheckLists(engine, AllObjects(engine)), "");
    }
}

// ----------------------------------------------------- the other games
// A one-level Bloodwych dungeon of 6 x 6 cells, floor inside a wall ring,
// every cell word 0.
std::unique_ptr<BloodwychDungeon> BloodwychRoom() {
    std::unique_ptr<BloodwychDungeon> bw(new BloodwychDungeon());
    bw->kind = 5;
    bw->header.mapCount = 1;
    bw->SetMapHeader(0, 6, 6, 0, 0, 0, 0, 0);
    for (int x = 1; x < 5; ++x)
        for (int y = 1; y < 5; ++y) bw->maps[0].tiles[x][y] = kSquareFloor << 5;
    return bw;
}

TEST(MapBuilder, BloodwychCellWordsKeepTheirWholeValue) {
    std::unique_ptr<BloodwychDungeon> bw = BloodwychRoom();
    bw->SetHexDat(0, 1, 1, 259);  // a solid block
    bw->maps[0].tiles[2][1] = kSquareDoor << 5;
    bw->SetHexDat(0, 2, 1, 0x3000 | 0x0200);  // key 3, door kind 0
    bw->maps[0].tiles[3][1] = kSquareDoor << 5;
    bw->SetHexDat(0, 3, 1, 0x0800);  // locked, any key
    bw->SetHexDat(0, 0, 2, 0x0781);  // wall decoration 7, facing 0, shelf (7 mod 4 = 3)
    bw->SetHexDat(0, 4, 4, 0x0146);  // 326: an open pit
    bw->SetHexDat(0, 1, 3, 0x0202);  // wall faces: north 2
    bw->creatureCount = 1;
    const uint8_t creature[16] = {3, 2, 0, 0, 0, 0, 0, 0, 0x2C, 0x01, 0, 12};
    std::copy(creature, creature + 16, bw->creatures[0].bytes);
    bw->itemCount = 1;
    bw->items[0] = {0, 0, 0, 2, 0, 17, 0};  // on the shelf wall
    VRKEngine engine;
    RecordingAudio audio;
    std::vector<bool> results;
    qdltest::Capture([&] { results = BuildWorld(engine, *bw, 5); });
    ASSERT_EQ(results, (std::vector<bool>{true}));
    VRKMap* map = engine.GetMap(0);
    EXPECT_EQ(map->GetHexDat(2, 2), 259);
    EXPECT_EQ(map->GetSquareType(2, 2), kVRKSquareBlock);
    EXPECT_EQ(map->GetSquareType(5, 5), kVRKSquarePit);
    EXPECT_EQ(map->GetTileByte(5, 5) & 0x08, 0x08);
    EXPECT_EQ(map->GetWallSide(2, 4, 0), 2);
    auto* d1 = static_cast<VRKDoor*>(engine.FindDoorAt(0, 3, 2));
    auto* d2 = static_cast<VRKDoor*>(engine.FindDoorAt(0, 4, 2));
    ASSERT_TRUE(d1 && d2);
    EXPECT_EQ(d1->iDoorType, 0);
    EXPECT_EQ(d1->bKeyLock, 1);
    EXPECT_EQ(d1->iKeyItem, 82);
    EXPECT_EQ(d2->iDoorType, 2);
    EXPECT_EQ(d2->bKeyLock, 1);
    EXPECT_EQ(d2->iKeyItem, -1);
    // The wall decoration, and the floor decoration every cell of low bits
    // 6 gets (the pit).
    auto decos = Of<VRKDecoration>(engine, 0);
    ASSERT_EQ(decos.size(), 2u);
    std::sort(decos.begin(), decos.end(), [](auto* a, auto* z) { return a->iObjectType < z->iObjectType; });
    EXPECT_EQ(decos[1]->iObjectType, kVRKTypeFloorElement);
    EXPECT_EQ(decos[1]->GetTileX(), 5);
    EXPECT_EQ(decos[0]->iObjectType, kVRKTypeWallElement);
    EXPECT_EQ(decos[0]->iGraphicsNumber, 7);
    EXPECT_EQ(decos[0]->bShelf, 1);
    auto* c = static_cast<VRKCreature*>(engine.FindCreatureAt(0, 4, 3));
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->iCreatureType, 12);
    EXPECT_FLOAT_EQ(c->fHealth, 300.0f);
    EXPECT_FLOAT_EQ(c->fMaxHealth, 300.0f);
    auto items = Of<VRKItem>(engine, 0);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0]->iObjectType, kVRKTypeMiscellaneous);
    EXPECT_EQ(items[0]->iDMNativeSubType, 17);
    EXPECT_EQ(items[0]->bItemFlagA, 1);
    EXPECT_EQ(items[0]->bItemFlagB, 1);
    EXPECT_EQ(CheckLists(engine, AllObjects(engine)), "");
}

// Floor characters '*' and 'B' and wall switches take their actuator from
// the records of BWY.BT; without the file every record reads as zero.
TEST(MapBuilder, BloodwychSwitchesTakeTheirTargetsAndEffectsFromTheTriggerTable) {
    auto build = [](bool withTable) {
        struct Result {
            std::vector<std::vector<int>> actuators;  // x, y, type, dm type, tx, ty, once, on, out
            int floorDecorations = 0;
        } result;
        qdltest::TempDir dir;
        if (withTable) {
            std::vector<unsigned char> table(128 * 4, 0);
            auto record = [&](int i, int kind, int x, int y) {
                table[size_t(i) * 4] = uint8_t(kind);
                table[size_t(i) * 4 + 1] = 0xEE;  // reserved, not read
                table[size_t(i) * 4 + 2] = uint8_t(x);
                table[size_t(i) * 4 + 3] = uint8_t(y);
            };
            record(27, 4, 3, 1);   // '*': a toggle
            record(104, 6, 1, 3);  // 'B': kind 6, a floor actuator's own
            record(2, 6, 2, 2);    // the wall switch of value 17: kind 6 reads as "other"
            dir.Write("vrkdata/bloodwych/dungeon/BWY.BT", table);
        }
        std::unique_ptr<BloodwychDungeon> bw = BloodwychRoom();
        bw->SetHexDat(0, 1, 1, uint32_t('*') << 8 | 6);
        bw->SetHexDat(0, 2, 2, uint32_t('B') << 8 | 6);
        bw->SetHexDat(0, 3, 3, uint32_t('Q') << 8 | 6);  // a character without a record
        bw->SetHexDat(0, 0, 4, uint32_t(17) << 8 | 1);   // 17 mod 4 = 1: record 2
        bw->SetHexDat(0, 5, 4, uint32_t(18) << 8 | 1);   // 18 mod 4 = 2: none
        VRKEngine engine;
        qdltest::Capture([&] { BuildWorld(engine, *bw, 5); });
        for (VRKActuator* a : Of<VRKActuator>(engine, 0))
            result.actuators.push_back({a->GetTileX(), a->GetTileY(), a->iObjectType, a->iDMType, a->iTargetX,
                                        a->iTargetY, a->bOperateOnce, a->iEffectWhenOn, a->iEffectWhenOut, a->bByParty,
                                        a->bActive});
        std::sort(result.actuators.begin(), result.actuators.end());
        for (VRKDecoration* d : Of<VRKDecoration>(engine, 0))
            if (d->iObjectType == kVRKTypeFloorElement) ++result.floorDecorations;
        return result;
    };
    const int F = kVRKTypeFloorActuator, W = kVRKTypeWallActuator;
    const int S = kVRKActionSet, C = kVRKActionClear, T = kVRKActionToggle;
    const auto with = build(true);
    EXPECT_EQ(with.actuators, (std::vector<std::vector<int>>{{1, 5, W, 1, 3, 3, 1, S, C, 1, 1},
                                                             {2, 2, F, 3, 4, 2, 0, T, T, 1, 1},
                                                             {3, 3, F, 3, 2, 4, 1, S, S, 1, 1}}));
    EXPECT_EQ(with.floorDecorations, 3);
    const auto without = build(false);
    EXPECT_EQ(without.actuators, (std::vector<std::vector<int>>{{1, 5, W, 1, 1, 1, 1, S, C, 1, 1},
                                                                {2, 2, F, 3, 1, 1, 1, S, C, 1, 1},
                                                                {3, 3, F, 3, 1, 1, 1, S, C, 1, 1}}));
}

TEST(MapBuilder, ReturnToChaosMapsAreSizedFromTheirRecord) {
    std::unique_ptr<RtcDungeon> rtc(new RtcDungeon());
    rtc->header.mapCount = 1;
    rtc->SetMapHeader(0, 32, 32, 0, 0, 0, 0, 0);
    rtc->maps[0].width = 39;  // 40 wide
    rtc->maps[0].height = 2;  // 3 high
    rtc->maps[0].tiles[38][1] = kSquareFloor << 5;
    VRKEngine engine;
    std::vector<bool> results;
    qdltest::Capture([&] { results = BuildWorld(engine, *rtc, 0); });
    ASSERT_EQ(results, (std::vector<bool>{true}));
    EXPECT_EQ(engine.GetMap(0)->GetWidth(), 42);
    EXPECT_EQ(engine.GetMap(0)->GetHeight(), 5);
    EXPECT_EQ(engine.GetMap(0)->GetSquareType(39, 2), kVRKSquareFloor);
}

TEST(MapBuilder, EyeOfTheBeholderWallGraphicsAboveTwoBecomeDecorations) {
    Built b;
    b.md.d->kind = 7;
    b.md.Room(0, 5, 5);
    b.md.d->AllocExtendedMaps(1);
    b.md.d->SetSideGfx(0, 0, 2, 1, 2);  // 2: no decoration
    b.md.d->SetSideGfx(0, 0, 2, 1 + 0, 2);
    b.md.d->SetSideGfx(0, 4, 2, 3, 9);
    b.md.Tile(0, 2, 2, kSquareDoor);
    b.Build(3);
    auto decos = Of<VRKDecoration>(b.engine, 0);
    ASSERT_EQ(decos.size(), 1u);
    EXPECT_EQ(decos[0]->iGraphicsNumber, 9);
    EXPECT_EQ(decos[0]->iFacing, 3);
    EXPECT_EQ(decos[0]->GetTileX(), 5);
    EXPECT_NE(b.said.find("Added gfx 09 @ (0,5,3)"), std::string::npos) << b.said;
    EXPECT_EQ(b.engine.GetMap(0)->GetSideGfx(5, 3, 3), 9);
    auto* door = static_cast<VRKDoor*>(b.engine.FindDoorAt(0, 3, 3));
    ASSERT_NE(door, nullptr);
    EXPECT_EQ(door->iDoorType, 0);
}

TEST(MapBuilder, ADoorSquareWithADoorThingGetsOneDoor) {
    Built b;
    b.md.d->kind = 7;
    b.md.Room(0, 5, 5);
    b.md.d->mapHeaders[0].bytes[15] = 0x30;  // door types 0 and 3
    b.md.Tile(0, 2, 2, kSquareDoor);
    b.md.Put(0, 2, 2, 0, {1});
    b.Build(4);
    auto doors = Of<VRKDoor>(b.engine, 0);
    ASSERT_EQ(doors.size(), 1u);
    EXPECT_EQ(doors[0]->iDoorType, 3) << "the door thing's, not a plain one";
}

// ------------------------------------------------------ the demo dungeon
// What the demo DM1 dungeon holds, counted here from its maps and chains.
struct Counts {
    int doors = 0, stairs = 0, creatures = 0, items = 0, actuators = 0;
    bool operator==(const Counts&) const = default;
};

void CountChain(Dungeon& d, ThingId id, Counts* c, int depth) {
    for (int n = 0; n < 512 && !IsNullThing(id); ++n) {
        const uint8_t* r = d.GetRecord(ThingCategory(id), ThingIndex(id));
        if (r == nullptr) return;
        const int cat = ThingCategory(id);
        if (cat == 0)
            ++c->doors;
        else if (cat == 3)
            ++c->actuators;
        else if (cat == 4) {
            ++c->creatures;
            if (depth == 0) CountChain(d, ReadLE16(r + 2), c, 1);
        } else if (cat >= 5 && cat <= 10) {
            ++c->items;
            if (cat == 9 && depth == 0) CountChain(d, ReadLE16(r + 2), c, 1);
        }
        id = ReadLE16(r);
    }
}

TEST(MapBuilder, TheDemoDungeonBuildsOneMapPerLevelWithItsThings) {
    const std::string path = qdltest::RuntimeDir() + "/gamedata/dm1/pc/pcdm_master.dat";
    ASSERT_TRUE(std::filesystem::exists(path)) << path;
    std::unique_ptr<DM1Dungeon> d(new DM1Dungeon());
    ZFile in;
    ASSERT_TRUE(in.Open(path.c_str()));
    ASSERT_TRUE(d->Read(&in, false));
    ASSERT_GT(d->MapCount(), 0);
    worldtest::ResetAllDefinitions();
    VRKEngine engine;
    RecordingAudio audio;
    std::vector<bool> results;
    qdltest::Capture([&] { results = BuildWorld(engine, *d, -1); });
    ASSERT_EQ(int(results.size()), d->MapCount());
    Counts total;
    for (int m = 0; m < d->MapCount(); ++m) {
        SCOPED_TRACE(m);
        EXPECT_TRUE(results[size_t(m)]);
        const MapHeader& h = d->mapHeaders[m];
        Counts want;
        for (int x = 0; x < h.Width(); ++x)
            for (int y = 0; y < h.Height(); ++y) {
                if (((d->maps[m].tiles[x][y] >> 5) & 7) == kSquareStairs) ++want.stairs;
                if (x < 32 && y < 32) CountChain(*d, d->maps[m].firstThings[x][y], &want, 0);
            }
        VRKMap* map = engine.GetMap(m);
        ASSERT_NE(map, nullptr);
        EXPECT_EQ(map->GetWidth(), h.Width() + 2);
        Counts got;
        for (int x = 0; x < map->GetWidth(); ++x)
            for (int y = 0; y < map->GetHeight(); ++y)
                if (map->GetSquareType(x, y) == kVRKSquareStairs) ++got.stairs;
        got.doors = int(Of<VRKDoor>(engine, m).size());
        got.creatures = int(Of<VRKCreature>(engine, m).size());
        got.items = int(Of<VRKItem>(engine, m).size());
        got.actuators = int(Of<VRKActuator>(engine, m).size());
        EXPECT_EQ(got, want) << "doors " << got.doors << "/" << want.doors << " stairs " << got.stairs << "/"
                             << want.stairs << " creatures " << got.creatures << "/" << want.creatures << " items "
                             << got.items << "/" << want.items << " actuators " << got.actuators << "/"
                             << want.actuators;
        total.doors += want.doors;
        total.creatures += want.creatures;
        total.items += want.items;
        total.actuators += want.actuators;
        total.stairs += want.stairs;
    }
    // The demo has something of each kind.
    EXPECT_GT(total.doors, 0);
    EXPECT_GT(total.stairs, 0);
    EXPECT_GT(total.creatures, 0);
    EXPECT_GT(total.items, 0);
    EXPECT_GT(total.actuators, 0);
    EXPECT_EQ(CheckLists(engine, AllObjects(engine)), "");
    worldtest::ResetAllDefinitions();
}

// The demo Eye of the Beholder and Lands of Lore levels of the runtime
// folder, read by their importers: one door per door square, a creature
// per creature thing and a wall decoration per wall side whose graphics
// number is above 2, counted here from the model.
TEST(MapBuilder, TheDemoEyeOfTheBeholderAndLandsOfLoreLevelsBuild) {
    Formats_RegisterDungeonReaders();
    struct Case {
        const char* file;
        uint32_t gameId;
        int dataSet;
    };
    const Case cases[] = {{"/gamedata/eob1/am/level1.maz", 31, 3}, {"/gamedata/lol1toc/pc/level1.cmz.maz", 34, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string path = qdltest::RuntimeDir() + c.file;
        std::unique_ptr<Dungeon> d;
        qdltest::Capture([&] { d.reset(OpenDungeon(path.c_str(), c.gameId)); });
        ASSERT_TRUE(d) << path;
        ASSERT_EQ(d->kind, 7);
        worldtest::ResetAllDefinitions();
        VRKEngine engine;
        RecordingAudio audio;
        std::vector<bool> results;
        qdltest::Capture([&] { results = BuildWorld(engine, *d, c.dataSet); });
        int doors = 0, creatures = 0;
        for (int m = 0; m < d->MapCount(); ++m) {
            EXPECT_TRUE(results[size_t(m)]);
            const MapHeader& h = d->mapHeaders[m];
            int want[3] = {0, 0, 0};
            for (int x = 0; x < h.Width(); ++x)
                for (int y = 0; y < h.Height(); ++y) {
                    const int type = (d->maps[m].tiles[x][y] >> 5) & 7;
                    if (type == kSquareDoor) ++want[0];
                    for (ThingId id = d->maps[m].firstThings[x][y]; !IsNullThing(id);
                         id = ReadLE16(d->GetRecord(ThingCategory(id), ThingIndex(id))))
                        if (ThingCategory(id) == 4) ++want[1];
                    if (type == kSquareWall)
                        for (int s = 0; s < 4; ++s) want[2] += d->GetSideGfx(m, x, y, s) > 2 ? 1 : 0;
                }
            EXPECT_EQ(int(Of<VRKDoor>(engine, m).size()), want[0]);
            EXPECT_EQ(int(Of<VRKCreature>(engine, m).size()), want[1]);
            EXPECT_EQ(int(Of<VRKDecoration>(engine, m).size()), want[2]);
            doors += want[0];
            creatures += want[1];
        }
        EXPECT_GT(doors, 0);
        EXPECT_GT(creatures, 0);
        EXPECT_EQ(CheckLists(engine, AllObjects(engine)), "");
        worldtest::ResetAllDefinitions();
    }
}

}  // namespace

TEST(MapBuilder, TheLevelsTilesetIsTheGraphicsSetOfHeaderByteFourteen) {
    struct Case {
        const char* what;
        int kind;
        uint8_t byte14;
        int number;
    };
    const Case cases[] = {
        {"Dungeon Master", kDungeonKindDungeonMaster, 0x1F, 1},
        {"Dungeon Master II", kDungeonKindDungeonMaster2, 0x30, 3},
        {"Eye of the Beholder: none", kDungeonKindEyeOfTheBeholder, 0x20, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Built b;
        b.md.Room(0, 5, 5);
        b.md.d->kind = c.kind;
        b.md.d->mapHeaders[0].bytes[14] = c.byte14;
        b.Build();
        ASSERT_NE(b.engine.GetMap(0), nullptr);
        EXPECT_EQ(b.engine.GetMap(0)->iTilesetNumber, c.number);
        EXPECT_EQ(b.engine.GetMap(0)->iTilesetSet, 0);
    }
}

TEST(MapBuilder, ADoorIsTurnedAcrossItsCorridor) {
    struct Case {
        const char* what;
        bool eastWest;      // the corridor's direction
        int bit3;           // the door tile's bit 3 in the dungeon
        int built;          // bit 3 of the level's tile byte
        bool warned;
    };
    const Case cases[] = {
        {"east-west corridor, bit clear", true, 0, 0x08, true},
        {"east-west corridor, bit set", true, 0x08, 0x08, false},
        {"north-south corridor, bit set", false, 0x08, 0, true},
        {"north-south corridor, bit clear", false, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Built b;
        b.md.d->kind = kDungeonKindDungeonMaster;
        b.md.Room(0, 7, 7);
        // Walls everywhere but a corridor through the door at (3, 3).
        for (int x = 1; x < 6; ++x)
            for (int y = 1; y < 6; ++y) {
                const bool corridor = c.eastWest ? y == 3 : x == 3;
                b.md.Tile(0, x, y, corridor ? kSquareFloor : kSquareWall);
            }
        b.md.Tile(0, 3, 3, kSquareDoor, 0x4 | c.bit3);
        b.Build();
        EXPECT_EQ(b.engine.GetMap(0)->GetTileByte(4, 4) & 0x08, c.built);
        EXPECT_EQ((b.engine.GetMap(0)->GetTileByte(4, 4) & 0x04) != 0, true) << "the rest of the byte stays";
        EXPECT_EQ(b.said.find("doors were turned across their corridors") != std::string::npos, c.warned) << b.said;
        EXPECT_EQ(b.md.d->maps[0].tiles[3][3] & 0x08, c.bit3) << "the dungeon itself is left as read";
    }
}
