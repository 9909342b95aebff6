// The party the service start places is one of the world's objects: it
// stands in the tile list of its square from the start, so creatures strike
// it, a closing door comes down on it, missiles hit it and teleporters count
// it; its moves and teleports carry the entry along. No test here registers
// the party itself: the service start must.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "dungeon/dm1_dungeon.h"
#include "engine/runtime/network_messages.h"
#include "engine/runtime/vrk_engine_service.h"
#include "engine/runtime/vrk_run_loops.h"
#include "engine/world/vrk_engine.h"
#include "engine/world/vrk_map.h"
#include "engine/world/vrk_movement.h"
#include "engine/world/vrk_objects.h"
#include "engine/world/vrk_rand.h"
#include "support/test_support.h"
#include "world/recording_audio.h"

namespace {

constexpr int kStartX = 3, kStartY = 3;        // engine cell of the start on map 0
constexpr int kTeleportX = 4, kTeleportY = 3;  // the teleporter square east of it
constexpr int kTargetX = 2, kTargetY = 2;      // its target on map 1

// Two maps of 8 x 6 with walls round the edge and floor inside; engine
// cell (4, 3) of map 0, dungeon cell (3, 2), is a teleporter square.
void WritePlayDungeon(const char* path) {
    auto dungeon = std::make_unique<DM1Dungeon>();
    DM1Dungeon& d = *dungeon;
    for (int m = 0; m < 2; ++m) {
        d.SetMapHeader(m, 8, 6, m, 0, 0, 0, 0);
        for (int x = 1; x < 7; ++x)
            for (int y = 1; y < 5; ++y) d.SetTileByte(m, x, y, uint8_t(1 << 5));
    }
    d.SetTileByte(0, kTeleportX - 1, kTeleportY - 1, uint8_t(5 << 5));
    ASSERT_TRUE(d.SaveFile(path, false));
}

// Started engines live on, as in the program.
VRKEngine* KeptEngine() {
    static std::vector<VRKEngine*>* kept = new std::vector<VRKEngine*>();
    kept->push_back(new VRKEngine());
    return kept->back();
}

// The service started on the play dungeon, at (3, 3) of map 0, with one
// living champion joined to its party.
struct StartedGame {
    qdltest::TempDir dir;
    vrkfix::RecordingAudio audio;
    VRKEngine* engine = KeptEngine();
    VRKPlayer* party = nullptr;
    VRKChampion* champion = nullptr;

    StartedGame() {
        WritePlayDungeon("play.dat");
        VRK_SeedRand(23);
        qdltest::Capture([&] { EXPECT_TRUE(VRKEngine_StartService(engine, kStartX, kStartY, 0, -1, "play.dat")); });
        party = engine->GetPlayer(0);
        if (party == nullptr) return;
        champion = new VRKChampion();
        champion->fHealth = champion->fMaxHealth = 100.0f;
        party->AddChampion(champion);
    }
    template <class T>
    T* Add(T* o, int map, int x, int y) {
        o->iMap = map;
        o->SetPosition({float(x), float(y), 0.5f});
        engine->AddObject(o, map, x, y);
        return o;
    }
    // Ticks until the champion's health drops or the limit is reached; the
    // ticks run.
    int TicksUntilHurt(int limit) {
        const float before = champion->fHealth;
        for (int t = 1; t <= limit; ++t) {
            engine->Tick();
            if (champion->fHealth < before) return t;
        }
        return limit + 1;
    }
};

TEST(ServiceParty, StandsInTheTileListOfItsStartSquare) {
    StartedGame g;
    ASSERT_NE(g.party, nullptr);
    EXPECT_TRUE(g.engine->IsRegistered(g.party));
    EXPECT_EQ(g.engine->FindPlayerAt(0, kStartX, kStartY), g.party);
    EXPECT_TRUE(g.engine->HasPlayer(kStartX, kStartY, 0));
    EXPECT_FALSE(g.engine->IsFreeForCreature(kStartX, kStartY, 0)) << "a creature may not step onto the party";
}

TEST(ServiceParty, ACreatureNextToItStrikesItsChampion) {
    StartedGame g;
    ASSERT_NE(g.champion, nullptr);
    g.Add(new VRKCreature(), 0, kStartX, kStartY + 1);
    EXPECT_LE(g.TicksUntilHurt(300), 300) << "health " << g.champion->fHealth;
}

TEST(ServiceParty, ADoorClosingOnItsSquareHurtsIt) {
    StartedGame g;
    ASSERT_NE(g.champion, nullptr);
    auto* door = g.Add(new VRKDoor(), 0, kStartX, kStartY);
    door->SetOpen(true);
    door->iStepCount = 0;
    door->SetCommand(kVRKDoorClose);
    EXPECT_LE(g.TicksUntilHurt(60), 60);
}

TEST(ServiceParty, AMissileThrownAtItsSquareHitsTheLeader) {
    StartedGame g;
    ASSERT_NE(g.champion, nullptr);
    auto* stone = new VRKItem();
    stone->iObjectType = kVRKTypeWeapon;
    ASSERT_TRUE(g.engine->ThrowObject(stone, float(kStartX + 3), float(kStartY), -1, 0, 0.2f, 0));
    EXPECT_LE(g.TicksUntilHurt(200), 200);
    EXPECT_EQ(g.party->GetLeader(), g.champion);
}

TEST(ServiceParty, ATeleporterSwitchedOnUnderItCountsIt) {
    StartedGame g;
    ASSERT_NE(g.party, nullptr);
    auto* t = g.Add(new VRKTeleporter(), 0, kStartX, kStartY);
    t->bScopeParty = 1;
    t->bAudible = 1;
    t->iTargetX = kTargetX;
    t->iTargetY = kTargetY;
    t->iTargetMap = 1;
    g.engine->CreateMessageEvent(g.party, kVRKActionSet, kStartX, kStartY, 0, 0, 0);
    for (int i = 0; i < 3; ++i) g.engine->Tick();
    EXPECT_EQ(t->bActive, 1);
    const std::vector<int> heard = g.audio.Sounds();
    EXPECT_NE(std::find(heard.begin(), heard.end(), 1502), heard.end()) << "the teleporter's sound for the party";
    EXPECT_EQ(g.party->iMap, 0) << "a switched teleporter only counts the party";
}

TEST(ServiceParty, AStepOntoATeleporterTakesTheTileEntryToTheTarget) {
    StartedGame g;
    ASSERT_NE(g.party, nullptr);
    auto* t = g.Add(new VRKTeleporter(), 0, kTeleportX, kTeleportY);
    t->bActive = 1;
    t->bScopeParty = 1;
    t->iTargetX = kTargetX;
    t->iTargetY = kTargetY;
    t->iTargetMap = 1;
    g.party->f3HeadRotation.z = 90.0f;  // east
    ASSERT_TRUE(VRK_UI_MoveForward(g.engine, g.party));
    for (int pass = 0; pass < 20 && g.party->iMap == 0; ++pass) VRKEngine_PlayersPass(g.engine);
    ASSERT_EQ(g.party->iMap, 1);
    EXPECT_EQ(g.engine->FindPlayerAt(1, kTargetX, kTargetY), g.party);
    EXPECT_EQ(g.engine->FindPlayerAt(0, kTeleportX, kTeleportY), nullptr);
    EXPECT_EQ(g.engine->FindPlayerAt(0, kStartX, kStartY), nullptr);

    // A step on the target map moves the entry along.
    g.party->f3HeadRotation.z = 180.0f;  // south
    ASSERT_TRUE(VRK_UI_MoveForward(g.engine, g.party));
    for (int pass = 0; pass < 12; ++pass) VRKEngine_PlayersPass(g.engine);
    EXPECT_EQ(g.engine->FindPlayerAt(1, kTargetX, kTargetY + 1), g.party);
    EXPECT_EQ(g.engine->FindPlayerAt(1, kTargetX, kTargetY), nullptr);
}

TEST(ServiceParty, ANetworkPlayerMessageMovesItsTileEntry) {
    StartedGame g;
    ASSERT_NE(g.party, nullptr);
    const char* text = "[P0X05Y04D2M01]";
    NetworkMessage m;
    ASSERT_TRUE(Network_ParseMessage(text, std::strlen(text), &m));
    ASSERT_TRUE(Network_ApplyMessage(m, g.engine, "SockHost"));
    EXPECT_EQ(g.party->iMap, 1);
    EXPECT_EQ(g.engine->FindPlayerAt(1, 5, 4), g.party);
    EXPECT_EQ(g.engine->FindPlayerAt(0, kStartX, kStartY), nullptr);
}

}  // namespace
