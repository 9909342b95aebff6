// The dungeon's creatures and their definition rows: the service start
// builds them before the launch reads creatures.csv, and the table load
// gives them their rows' hit points and classes all the same.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

#include "dungeon/dm1_dungeon.h"
#include "engine/runtime/vrk_engine_service.h"
#include "engine/runtime/vrk_launch.h"
#include "engine/world/resource_registry.h"
#include "engine/world/vrk_engine.h"
#include "engine/world/vrk_object_manager.h"
#include "engine/world/vrk_objects.h"
#include "engine/world/vrk_rand.h"
#include "support/test_support.h"

namespace {

// The list is on the heap and never freed, so neither it nor its engines are destroyed when the
// program exits.
VRKEngine* KeptEngine() {
    static std::vector<VRKEngine*>* kept = new std::vector<VRKEngine*>();
    kept->push_back(new VRKEngine());
    return kept->back();
}

// One 8 x 6 map, floor inside, with a creature of type 9 at dungeon (4, 2)
// and one of type 3 at (5, 3).
void WriteCreatureDungeon(const char* path) {
    auto dungeon = std::make_unique<DM1Dungeon>();
    DM1Dungeon& d = *dungeon;
    d.SetMapHeader(0, 8, 6, 0, 0, 0, 0, 0);
    for (int x = 1; x < 7; ++x)
        for (int y = 1; y < 5; ++y) d.SetTileByte(0, x, y, uint8_t(1 << 5));
    ASSERT_FALSE(IsNullThing(d.AddCreature(4, 2, 0, 9, kThingEnd, 0x01, 1, 10, 0, 0, 0)));
    ASSERT_FALSE(IsNullThing(d.AddCreature(5, 3, 0, 3, kThingEnd, 0x01, 1, 10, 0, 0, 0)));
    ASSERT_TRUE(d.SaveFile(path, false));
}

void WriteCreatureTable() {
    std::filesystem::create_directories("vrkdata/master");
    FILE* f = std::fopen("vrkdata/master/creatures.csv", "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("DM_ID;PACKAGE;HP_BASE;HP_RAND;MOVE_SPEED;CLASS\n", f);
    std::fputs("-1;None;1;0;0;placeholder\n", f);
    // HP_BASE and HP_RAND bound the hit points checked below: 70 and 0 give exactly 70, 25 and 4
    // give 25 to 29.
    std::fputs("9;Master;70;0;2;spellcaster\n", f);
    std::fputs("3;Master;25;4;2;beast\n", f);
    std::fclose(f);
}

VRKCreature* CreatureAt(VRKEngine* e, int x, int y) {
    return dynamic_cast<VRKCreature*>(e->FindCreatureAt(0, x, y));
}

TEST(ServiceCreatures, BuiltCreaturesTakeTheirRowsWhenTheTablesLoadAfterTheBuild) {
    qdltest::TempDir dir;
    // Definitions are shared by the whole process, so they are cleared here and again at the end
    // to keep rows from leaking between tests.
    ResetAllResourceDefs();
    WriteCreatureDungeon("beasts.dat");
    WriteCreatureTable();
    VRK_SeedRand(3);
    VRKEngine* e = KeptEngine();
    VRKEngine* before = VRK_GetEngine();
    // VRKEngine_LoadCreatureTables takes no engine argument, so e stays the current one until the
    // load has run.
    VRK_SetEngine(e);
    qdltest::Capture([&] { ASSERT_TRUE(VRKEngine_StartService(e, 2, 2, 0, -1, "beasts.dat")); });
    // Engine cells lie one past dungeon cells on both axes: dungeon (4, 2) is (5, 3) here, and (5,
    // 3) is (6, 4).
    VRKCreature* mage = CreatureAt(e, 5, 3);
    VRKCreature* beast = CreatureAt(e, 6, 4);
    ASSERT_NE(mage, nullptr);
    ASSERT_NE(beast, nullptr);
    mage->bSpellCaster = 0;  // what SetType gave, so that the class is seen to set it
    beast->bSpellCaster = 0;
    // A creature already hurt keeps its health.
    auto* hurt = new VRKCreature();
    hurt->SetType(3);
    hurt->bBuiltFromDungeon = 1;
    hurt->iMap = 0;
    hurt->SetPosition({3.0f, 3.0f, 1.0f});
    // Health is half of the maximum; a refill from the type 3 row would give at least 25, so an
    // unchanged 0.5 shows it was left alone.
    hurt->fMaxHealth = 1.0f;
    hurt->fHealth = 0.5f;
    e->AddObject(hurt, 0, 3, 3);

    qdltest::Capture([&] { VRKEngine_LoadCreatureTables(); });
    VRK_SetEngine(before);
    EXPECT_FLOAT_EQ(mage->fMaxHealth, 70.0f);
    EXPECT_FLOAT_EQ(mage->fHealth, 70.0f);
    EXPECT_EQ(mage->bSpellCaster, 1);
    EXPECT_GE(beast->fMaxHealth, 25.0f);
    EXPECT_LE(beast->fMaxHealth, 29.0f);
    EXPECT_FLOAT_EQ(beast->fHealth, beast->fMaxHealth);
    EXPECT_EQ(beast->bSpellCaster, 0);
    EXPECT_FLOAT_EQ(hurt->fHealth, 0.5f);
    ResetAllResourceDefs();
}

TEST(ServiceCreatures, AGeneratorsCreatureIsTypedWithFullHealth) {
    VRKEngine e;
    auto* generator = new VRKCreatureGenerator();
    generator->iCreatureType = 9;
    generator->iMap = 0;
    generator->SetPosition({2.0f, 2.0f, 0.5f});
    // This engine is not started from a dungeon, so the grid is made by hand, and before the
    // object is placed; 5 x 5 holds the square (2, 2).
    e.GetObjectManager()->CreateTileGrid(0, 5, 5);
    ASSERT_TRUE(e.AddObject(generator, 0, 2, 2));
    VRKMessageEvent message;
    message.iAction = kVRKActionSet;
    // The message is handed straight to the generator, so no tick is run before the creature is
    // looked up on the generator's own square.
    qdltest::Capture([&] { generator->ProcessImmediate(&message); });
    auto* c = dynamic_cast<VRKCreature*>(e.FindCreatureAt(0, 2, 2));
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->iCreatureType, 9);
    // This test loads no creature table, so the flag does not rest on a row written here.
    EXPECT_EQ(c->bSpellCaster, 1);
    EXPECT_FLOAT_EQ(c->fHealth, c->fMaxHealth);
}

}  // namespace
