// The engine service start on dungeons written in the test folder (built
// through the dungeon model, saved by the project's DM1 writer), and the
// players pass of the run loops, driven by hand.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "dungeon/dm1_dungeon.h"
#include "engine/runtime/vrk_camera.h"
#include "engine/runtime/vrk_engine_audio.h"
#include "engine/runtime/vrk_engine_service.h"
#include "engine/runtime/vrk_run_loops.h"
#include "engine/world/vrk_engine.h"
#include "engine/world/vrk_map.h"
#include "engine/world/vrk_movement.h"
#include "engine/world/vrk_object_manager.h"
#include "engine/world/vrk_objects.h"
#include "engine/world/vrk_rand.h"
#include "engine/world/vrk_view_switches.h"
#include "engine/world/vrk_world.h"
#include "support/test_support.h"

namespace {

// Started engines live on, as in the program: their statistics threads
// never end.
VRKEngine* KeptEngine() {
    // The vector is itself allocated and never freed, so no destructor runs at exit under threads
    // that still use the engines, and the engines stay reachable through it.
    static std::vector<VRKEngine*>* kept = new std::vector<VRKEngine*>();
    kept->push_back(new VRKEngine());
    return kept->back();
}

// A DM1 tile byte holds the tile type in its top three bits: type 1 is floor, so the byte is 32.
// Type 0 is wall, which is why the edge tiles can be left unset.
uint8_t Floor() { return uint8_t(1 << 5); }

// Two maps: 6 x 5 and 9 x 7, walls round the edge, floor inside; start
// word (3, 2) facing east (1) on map 1.
void WriteTwoMapDungeon(const char* path) {
    auto dungeon = std::make_unique<DM1Dungeon>();  // too big for the stack
    DM1Dungeon& d = *dungeon;
    d.SetMapHeader(0, 6, 5, 0, 0, 0, 0, 0);
    d.SetMapHeader(1, 9, 7, 1, 0, 0, 0, 0);
    const int sizes[2][2] = {{6, 5}, {9, 7}};
    // Only the inner tiles become floor: x 1 to 4 and y 1 to 3 on map 0, which makes 12, and 7 x 5
    // = 35 on map 1.
    for (int m = 0; m < 2; ++m)
        for (int x = 1; x < sizes[m][0] - 1; ++x)
            for (int y = 1; y < sizes[m][1] - 1; ++y) d.SetTileByte(m, x, y, Floor());
    // The word packs x in bits 0 to 4, y in bits 5 to 9, the heading in bits 10 and 11 and the map
    // above them: 3 + 64 + 1024 + 4096 = 5187.
    d.header.startPosition = uint16_t(3 | (2 << 5) | (1 << 10) | (1 << 12));
    // A failed ASSERT returns from this helper only; the calling test goes on without a dungeon
    // and fails at its start.
    ASSERT_TRUE(d.SaveFile(path, false));
}

TEST(ServiceStart, BuildsOneMapPerDungeonMapAndPlacesTheParty) {
    // The folder comes before the dungeon is written, as the file is named by a relative path.
    qdltest::TempDir dir;
    WriteTwoMapDungeon("two.dat");
    VRK_SeedRand(7);
    VRKEngine* e = KeptEngine();
    // The arguments after the engine are x, y, map, data set and dungeon path; the data set -1
    // goes with a dungeon named by its path.
    auto out = qdltest::Capture([&] { EXPECT_TRUE(VRKEngine_StartService(e, 2, 4, 0, -1, "two.dat")); });
    EXPECT_TRUE(qdltest::InOrder(out.out, {"Game Engine Service starting ...\n", "Dungeon to load : two.dat\n",
                                           "Game Engine Service started.\n"}));
    EXPECT_EQ(e->iTickPeriod, 20);
    EXPECT_FLOAT_EQ(VRK_RunParameters().fTickScale, 12.5f);
    EXPECT_EQ(VRK_RunParameters().iStatsPeriod, 20);
    EXPECT_FLOAT_EQ(VRK_RunParameters().fTurnStep, 1.5f);
    EXPECT_EQ(e->GetDataSet(), -1);

    ASSERT_NE(e->GetWorld(), nullptr);
    ASSERT_EQ(e->GetWorld()->GetMapCount(), 2);
    const int sizes[2][2] = {{6, 5}, {9, 7}};
    for (int m = 0; m < 2; ++m) {
        SCOPED_TRACE(m);
        ASSERT_NE(e->GetMap(m), nullptr);
        // Every engine cell of the map's planes has its tile list: the last
        // column and row of the dungeon too.
        EXPECT_EQ(e->GetObjectManager()->GetGridWidth(m), sizes[m][0] + 2);
        // The two extra cells are the border on either side. Dungeon column 0 is engine column 1,
        // so the 6 columns of map 0 fill cells 1 to 6 of a grid 8 wide.
        EXPECT_EQ(e->GetObjectManager()->GetGridHeight(m), sizes[m][1] + 2);
        EXPECT_NE(e->GetTileList(m, sizes[m][0], sizes[m][1]), nullptr);
    }

    // The launch's (2, 4) on map 0 replaces the word's; the heading is the word's.
    VRKPlayer* party = e->GetPlayer(0);
    ASSERT_NE(party, nullptr);
    EXPECT_EQ(party->xEngine, e);
    EXPECT_EQ(party->iMap, 0);
    EXPECT_FLOAT_EQ(party->f3Position.x, 2.0f);
    EXPECT_FLOAT_EQ(party->f3Position.y, 4.0f);
    EXPECT_FLOAT_EQ(party->f3Position.z, 0.7f);
    // Heading 1 in the start word is a quarter turn, so east becomes 90 degrees.
    EXPECT_FLOAT_EQ(party->f3HeadRotation.z, 90.0f);
    EXPECT_EQ(party->bAutoWalk, 0);
    EXPECT_EQ(e->CountPlayers(), 1);
    VRKVector3 eye{}, direction{};
    // The start also sets the camera to the party's place and heading, so the view is right before
    // any step is taken.
    VRK_GetCameraVectors(&eye, &direction);
    EXPECT_FLOAT_EQ(eye.x, 2.0f);
    EXPECT_FLOAT_EQ(eye.y, 4.0f);
    EXPECT_FLOAT_EQ(direction.z, 90.0f);
    char message[512];
    VRK_GetStatusMessage(message, sizeof message);
    EXPECT_STREQ(message, "come join my merry band");
    // Every slot, taken or not, starts with its step ended and no turn pending, so the first
    // players pass finds no movement left to finish.
    for (int slot = 0; slot < kVRKPlayerSlots; ++slot) {
        ASSERT_NE(e->GetPlayerStep(slot), nullptr);
        EXPECT_EQ(e->GetPlayerStep(slot)->bStepEnded, 1);
        EXPECT_EQ(*e->GetPendingTurn(slot), 0.0f);
    }
    // A tick runs on the built world.
    e->Tick();
    // The count is exactly 1, so the start itself runs no tick.
    EXPECT_EQ(e->GetTickCount(), 1);
}

TEST(ServiceStart, ADungeonThatCannotBeReadStartsNothing) {
    struct Case {
        const char* what;
        const char* path;
        // An empty string means that no file is written, which is how the missing case is made.
        std::string bytes;  // written unless empty
        const char* reason;
    };
    const Case cases[] = {
        {"missing", "gone.dat", "", "the file cannot be opened"},
        {"zeros", "zeros.dat", std::string(4096, '\0'), "cannot be read: "},
        {"refused", "text.dat", "not a dungeon at all, only words", "its reader refuses it"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        qdltest::TempDir dir;
        if (!c.bytes.empty()) dir.Write(c.path, c.bytes);
        VRKEngine* e = KeptEngine();
        auto out = qdltest::Capture([&] { EXPECT_FALSE(VRKEngine_StartService(e, 2, 4, 0, -1, c.path)); });
        // The two streams are joined, so the test does not depend on which of them carries the
        // message.
        const std::string said = out.out + out.err;
        EXPECT_NE(said.find(std::string("The dungeon ") + c.path + " cannot be read: "), std::string::npos) << said;
        EXPECT_NE(said.find(c.reason), std::string::npos) << said;
        EXPECT_EQ(said.find("Game Engine Service started.\n"), std::string::npos) << said;
        // A refused dungeon must leave the engine as it was, with neither a world nor a party.
        EXPECT_EQ(e->GetWorld(), nullptr);
        EXPECT_EQ(e->GetPlayer(0), nullptr);
        // The check made ahead of a start must agree with the start about the same data set and
        // path.
        EXPECT_FALSE(VRK_CanReadDataSetDungeon(-1, c.path));
    }
}

TEST(ServiceStart, AStartOutsideTheDungeonsMapsGivesWayToTheHeadersStart) {
    struct Case {
        int x, y, map;
        bool kept;
    };
    // Map 0 is 6 x 5 (engine cells 1..6 x 1..5), map 1 9 x 7; the word's
    // start is dungeon (3, 2), engine (4, 3), on map 1.
    const Case cases[] = {{2, 4, 0, true}, {6, 5, 0, true}, {7, 4, 0, false},
                          {2, 6, 0, false}, {0, 3, 0, false}, {2, 4, 2, false}, {9, 7, 1, true}};
    // The range is tested, not the tile: (6, 5) is the last cell of map 0 and is kept although
    // this dungeon has a wall there. One column or row further, column 0 and the map 2 that does
    // not exist all give way, while (9, 7) fits because map 1 is larger.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " map " << c.map);
        qdltest::TempDir dir;
        WriteTwoMapDungeon("two.dat");
        VRKEngine* e = KeptEngine();
        auto out = qdltest::Capture([&] { EXPECT_TRUE(VRKEngine_StartService(e, c.x, c.y, c.map, -1, "two.dat")); });
        VRKPlayer* party = e->GetPlayer(0);
        ASSERT_NE(party, nullptr);
        const bool warned = out.err.find("lies outside the dungeon's maps") != std::string::npos;
        EXPECT_EQ(warned, !c.kept) << out.err;
        // Dungeon coordinates count from 0 and engine cells from 1, so the word's (3, 2) becomes
        // (4, 3). The map changes together with the position.
        const int x = c.kept ? c.x : 4, y = c.kept ? c.y : 3, map = c.kept ? c.map : 1;
        EXPECT_EQ(party->iMap, map);
        EXPECT_FLOAT_EQ(party->f3Position.x, float(x));
        EXPECT_FLOAT_EQ(party->f3Position.y, float(y));
        // The party must also be found through its cell, not just carry the right coordinates.
        EXPECT_EQ(e->FindPlayerAt(map, x, y), party);
        if (!c.kept) {
            // The warning names the start that was asked for, not the one used instead.
            const std::string named = "The start (" + std::to_string(c.x) + ", " + std::to_string(c.y) + ") on map " +
                                      std::to_string(c.map);
            EXPECT_NE(out.err.find(named), std::string::npos) << out.err;
        }
    }
}

TEST(ServiceStart, ItemsMadeForTheChampionsArePlacedNowhere) {
    // No service is started on this engine, so it can live on the stack. It is declared before the
    // item, which is therefore destroyed first, while its engine pointer is still valid.
    VRKEngine e;
    // The engine does not register the item, so the caller owns it and has to free it.
    std::unique_ptr<VRKObject> item(VRKEngine_CreateItem(&e, 22, 16));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->iObjectType, 22);
    EXPECT_EQ(item->iDMNativeSubType, 16);
    EXPECT_EQ(item->xEngine, &e);
    EXPECT_FLOAT_EQ(item->f3Speed.z, 1.0f);
    EXPECT_FALSE(e.IsRegistered(item.get()));
}

// The players pass with the service's run parameters.
class PlayersPass : public ::testing::Test {
protected:
    void SetUp() override {
        // The run parameters are shared by the whole process; they are saved here and put back in
        // TearDown so that other tests see their own.
        saved = VRK_RunParameters();
        VRK_RunParameters().fTickScale = 12.5f;
        VRK_RunParameters().fTurnStep = 1.5f;
        party = new VRKPlayer();
        party->iMap = 0;
        // 0.7 is the height at which the party stands on the floor; the jump and landing tests
        // measure against it.
        party->SetPosition({2.0f, 2.0f, 0.7f});
        engine.SetPlayer(0, party);
    }
    void TearDown() override {
        VRK_RunParameters() = saved;
        // The slot is emptied before the party is deleted, because the engine outlives it as a
        // member of the fixture.
        engine.SetPlayer(0, nullptr);
        delete party;
    }
    VRKRunParameters saved;
    VRKEngine engine;
    VRKPlayer* party = nullptr;
};

// With these parameters one pass turns the party by 10.8 degrees. Eight passes make 86.4 and the
// ninth takes the remaining 3.6, leaving exactly 0 pending rather than overshooting.
TEST_F(PlayersPass, APendingTurnOfNinetyDegreesEndsAfterNinePasses) {
    *engine.GetPendingTurn(party->iPlayerNumber) = 90.0f;
    int passes = 0;
    // The limit of 20 passes ends the loop if the turn never reaches 0.
    while (*engine.GetPendingTurn(party->iPlayerNumber) != 0.0f && passes < 20) {
        EXPECT_FALSE(VRKEngine_PlayersPass(&engine));
        ++passes;
    }
    EXPECT_EQ(passes, 9);
    EXPECT_NEAR(party->f3HeadRotation.z, 90.0f, 1e-3);
    // The other way round.
    *engine.GetPendingTurn(party->iPlayerNumber) = -20.0f;
    VRKEngine_PlayersPass(&engine);
    // -20 moves toward 0 by the same 10.8 and leaves -9.2.
    EXPECT_NEAR(*engine.GetPendingTurn(party->iPlayerNumber), -9.2f, 1e-4);
}

TEST_F(PlayersPass, TurnsWorkedOffByThePassEndOnExactHeadings) {
    struct Case {
        int rights;
        float heading;
    };
    // Only the remainder by four matters: 1000 right turns are 250 full circles and end at 0, and
    // 1001 end at 90. The long runs would bring out rounding errors that add up from turn to turn.
    const Case cases[] = {{1, 90.0f}, {4, 0.0f}, {1000, 0.0f}, {1001, 90.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rights << " right turns");
        party->f3HeadRotation.z = 0.0f;
        for (int i = 0; i < c.rights; ++i) {
            ASSERT_TRUE(VRK_UI_TurnRight(&engine, party));
            for (int pass = 0; pass < 9; ++pass) VRKEngine_PlayersPass(&engine);
            // Each turn has to be worked off before the next is asked for, otherwise the count of
            // turns would not match the heading.
            ASSERT_EQ(*engine.GetPendingTurn(party->iPlayerNumber), 0.0f);
        }
        // Compared exactly and without a tolerance, since a small drift is what this test looks
        // for.
        EXPECT_EQ(party->f3HeadRotation.z, c.heading);
    }
    // The last case left the party at 90, so one left turn brings it back to 0.
    ASSERT_TRUE(VRK_UI_TurnLeft(&engine, party));
    for (int pass = 0; pass < 9; ++pass) VRKEngine_PlayersPass(&engine);
    EXPECT_EQ(party->f3HeadRotation.z, 0.0f);
}

TEST_F(PlayersPass, AJumpLandsOnTheTwentyEighthPass) {
    VRK_UI_Jump(&engine);
    // The height is checked after each pass, so an early landing is reported with its pass number.
    for (int pass = 1; pass <= 27; ++pass) {
        VRKEngine_PlayersPass(&engine);
        ASSERT_GT(party->f3Position.z, 0.7f) << "pass " << pass;
    }
    VRKEngine_PlayersPass(&engine);
    EXPECT_FLOAT_EQ(party->f3Position.z, 0.7f);
    // Landing also clears speed and acceleration; if either stayed, the next passes would move the
    // party off the floor height again.
    EXPECT_EQ(party->f3Speed.z, 0.0f);
    EXPECT_EQ(party->f3Acceleration.z, 0.0f);
}

TEST(MovementHooks, StepsReachTheCameraAndTheMessageLine) {
    // Setting the hooks returns the earlier ones, which are put back at the end.
    VRKMovementHooks saved = VRK_SetMovementHooks(VRKMovementHooks{});
    VRK_InstallMovementHooks();
    // The camera is zeroed first, so the values read later can only have come through the hook.
    VRK_SetCameraVectors({0, 0, 0}, {0, 0, 0});
    const VRKMovementHooks installed = VRK_GetMovementHooks();
    ASSERT_NE(installed.setCamera, nullptr);
    installed.setCamera({1.0f, -2.0f, 0.7f}, {0.0f, 0.0f, 90.0f});
    VRKVector3 eye{}, direction{};
    VRK_GetCameraVectors(&eye, &direction);
    EXPECT_EQ(eye.y, -2.0f);
    EXPECT_EQ(direction.z, 90.0f);
    VRK_SetStatusLine("through the hook");
    char line[64] = {};
    VRK_GetStatusMessage(line, sizeof line);
    EXPECT_STREQ(line, "through the hook");
    VRKEngine engine;
    VRKPlayer party;
    party.SetPosition({3.0f, 4.0f, 0.7f});
    party.f3HeadRotation.z = 90.0f;
    engine.SetPlayer(0, &party);
    EXPECT_EQ(VRK_ShowViewInfo(&engine), 1);
    VRK_GetStatusMessage(line, sizeof line);
    // rfind with position 0 looks at the start of the text only, so this asks whether the line
    // begins with "V=".
    EXPECT_EQ(std::string(line).rfind("V=", 0), 0u) << line;
    // The party lives on this function's stack, so the engine must let go of it before both are
    // destroyed.
    engine.SetPlayer(0, nullptr);
    VRK_SetMovementHooks(saved);
}

TEST(ViewSwitches, VolumeSwitchFlipsTheEngineVolume) {
    // The state is read rather than assumed, and the second switch brings it back for later tests.
    const uint8_t before = AudioSystem_IsVolumeOn() ? 1 : 0;
    EXPECT_EQ(VRK_SwitchVolume(), 1 - before);
    EXPECT_EQ(VRK_SwitchVolume(), before);
}

TEST_F(PlayersPass, APartyBelowTheFloorLandsOnIt) {
    party->bHoldVertical = 0;
    // The party starts 0.2 below the floor height and still falling. One pass must lift both body
    // and eye to 0.7 and stop the fall.
    party->f3Position.z = party->f3EyePosition.z = 0.5f;
    party->f3Speed = {0.0f, 0.0f, -0.1f};
    party->f3Acceleration = {0.0f, 0.0f, -0.2f};
    VRKEngine_PlayersPass(&engine);
    EXPECT_FLOAT_EQ(party->f3Position.z, 0.7f);
    EXPECT_FLOAT_EQ(party->f3EyePosition.z, 0.7f);
    EXPECT_EQ(party->f3Speed.z, 0.0f);
    EXPECT_EQ(party->f3Acceleration.z, 0.0f);
    // Held: nothing moves.
    party->bHoldVertical = 1;
    party->f3Speed = {0.0f, 0.0f, 1.0f};
    VRKEngine_PlayersPass(&engine);
    EXPECT_FLOAT_EQ(party->f3Position.z, 0.7f);
}

TEST_F(PlayersPass, AllChampionsDeadEndsTheRunAndOthersSlotsAreNumbered) {
    auto* champion = new VRKChampion();
    party->SetChampion(0, champion);
    // The party is marked as not empty so that its champions count. A party without champions does
    // not end the run, as the other tests of this fixture show.
    party->bPartyEmpty = 0;
    auto* other = new VRKPlayer();
    other->iMap = 0;
    engine.SetPlayer(3, other);
    EXPECT_FALSE(VRKEngine_PlayersPass(&engine));
    // The pass writes the slot's index into the player standing there.
    EXPECT_EQ(other->iPlayerSlot, 3);
    champion->fHealth = 0.0f;
    champion->bDead = 1;
    // The one champion is dead, so the pass answers true, which ends the run, although a second
    // player is still in slot 3.
    EXPECT_TRUE(VRKEngine_PlayersPass(&engine));
    // Both objects are taken out of their holders before they are deleted, so neither the engine
    // nor the party keeps a dead pointer when TearDown runs.
    engine.SetPlayer(3, nullptr);
    delete other;
    party->SetChampion(0, nullptr);
    delete champion;
}

}  // namespace
