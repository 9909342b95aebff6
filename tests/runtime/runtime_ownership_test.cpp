// What the runtime keeps is the engine's: two engines started on one
// dungeon keep their own run parameters, dungeons, light grids, renderer
// arrays and pass rings, and an engine built after another was used starts
// with the runtime's start values without any reset.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "dungeon/dm1_dungeon.h"
#include "engine/runtime/network_messages.h"
#include "engine/runtime/network_transport.h"
#include "engine/runtime/vrk_camera.h"
#include "engine/runtime/vrk_engine_audio.h"
#include "engine/runtime/vrk_engine_service.h"
#include "engine/runtime/vrk_input.h"
#include "engine/runtime/vrk_launch_variants.h"
#include "engine/runtime/vrk_light_generators.h"
#include "engine/runtime/vrk_map_lighting.h"
#include "engine/runtime/vrk_runtime_state.h"
#include "engine/runtime/vrk_splash.h"
#include "engine/runtime/vrk_window_hooks.h"
#include "engine/world/vrk_engine.h"
#include "engine/world/vrk_objects.h"
#include "support/test_support.h"

namespace {

// Started engines live on, as in the program.
VRKEngine* KeptEngine() {
    static std::vector<VRKEngine*>* kept = new std::vector<VRKEngine*>();
    kept->push_back(new VRKEngine());
    return kept->back();
}

// The engine made current for a scope; the one before comes back after.
class CurrentAs {
public:
    explicit CurrentAs(VRKEngine* engine) : before_(VRK_CurrentEngine()) { VRK_SetCurrentEngine(engine); }
    ~CurrentAs() { VRK_SetCurrentEngine(before_); }

private:
    VRKEngine* before_;
};

// One 16 x 16 map of floor inside a wall.
void WriteOneMapDungeon(const char* path) {
    auto dungeon = std::make_unique<DM1Dungeon>();
    dungeon->SetMapHeader(0, 16, 16, 0, 0, 0, 0, 0);
    for (int x = 1; x < 15; ++x)
        for (int y = 1; y < 15; ++y) dungeon->SetTileByte(0, x, y, uint8_t(1 << 5));
    ASSERT_TRUE(dungeon->SaveFile(path, false));
}

float CellRed(VRKEngine& e, int x, int y) {
    MapLightsGrid** grids = VRK_LightingOf(e).xMapLightsGrid;
    return grids != nullptr && grids[0] != nullptr ? grids[0]->GetCell(x, y, 0) : -1.0f;
}

TEST(RuntimeOwnership, TwoStartedEnginesKeepTheirOwnRunParametersDungeonsAndLights) {
    qdltest::TempDir dir;
    WriteOneMapDungeon("one.dat");
    VRKEngine* a = KeptEngine();
    VRKEngine* b = KeptEngine();
    CurrentAs current(a);
    VRK_RuntimeOf(*a).xRunParameters.fMoveStep = 0.25f;
    qdltest::Capture([&] {
        ASSERT_TRUE(VRKEngine_StartService(b, 13, 13, 0, -1, "one.dat"));
        // b's start leaves a's parameters as they were.
        EXPECT_FLOAT_EQ(VRK_RunParameters().fTickScale, 1.0f);
        ASSERT_TRUE(VRKEngine_StartService(a, 3, 3, 0, -1, "one.dat"));
    });
    EXPECT_FLOAT_EQ(VRK_RuntimeOf(*a).xRunParameters.fTurnStep, 0.75f);
    EXPECT_FLOAT_EQ(VRK_RuntimeOf(*b).xRunParameters.fTurnStep, 1.5f);
    EXPECT_FLOAT_EQ(VRK_RuntimeOf(*b).xRunParameters.fTickScale, 12.5f);
    ASSERT_EQ(VRK_RuntimeOf(*a).axDungeons.size(), 1u);
    ASSERT_EQ(VRK_RuntimeOf(*b).axDungeons.size(), 1u);
    EXPECT_NE(VRK_RuntimeOf(*a).axDungeons[0].get(), VRK_RuntimeOf(*b).axDungeons[0].get());

    // The lighting thread's first pass of each engine makes that engine's
    // grids and lights round that engine's party.
    VRK_LighterThreadPass(a);
    EXPECT_EQ(VRK_LightingOf(*b).xMapLightsGrid, nullptr);
    EXPECT_EQ(VRK_GetLightPassCount(), 1);  // a's, the current engine's
    VRK_LighterThreadPass(b);
    VRK_LighterThreadPass(b);
    EXPECT_EQ(VRK_LightingOf(*a).iPassCount, 1);
    EXPECT_EQ(VRK_LightingOf(*b).iPassCount, 2);
    ASSERT_NE(VRK_LightingOf(*a).xMapLightsGrid, VRK_LightingOf(*b).xMapLightsGrid);
    EXPECT_GT(CellRed(*a, 3, 3), CellRed(*a, 13, 13));
    EXPECT_GT(CellRed(*b, 13, 13), CellRed(*b, 3, 3));
    EXPECT_EQ(VRK_GetLightGrid(0), VRK_LightingOf(*a).xMapLightsGrid[0]);

    // The renderer's arrays: a's copy leaves b's untouched.
    ASSERT_TRUE(VRK_UpdateRendererLights(a));
    EXPECT_GT(VRK_LightingOf(*a).xCellLight[3][3][0], VRK_LightingOf(*a).xCellLight[13][13][0]);
    EXPECT_EQ(VRK_LightingOf(*b).xCellLight[13][13][0], 0.0f);
    EXPECT_EQ(VRK_Lighting().xCellLight[3][3][0], VRK_LightingOf(*a).xCellLight[3][3][0]);
    ASSERT_TRUE(VRK_UpdateRendererLights(b));
    EXPECT_GT(VRK_LightingOf(*b).xCellLight[13][13][0], VRK_LightingOf(*b).xCellLight[3][3][0]);
}

// The runtime's parts, used through their entry points on the current
// engine.
void UseTheRuntime() {
    VRKController_OnPassiveMouseMotion(37, 41);
    VRK_SetIntroSkipSwitch(false);
    VRK_SetEobLaunchSwitch(true);
    VRK_SetCameraVectors({1, 2, 3}, {0, 1, 0});
    VRK_SetStatusMessage("You found a key");
    VRKController_SetFadeLevel(0.9f);
    VRK_SetSkyLightSwitch(true);
    (void)VRK_SkyLight();
    (void)VRK_TorchFlicker();
    VRK_View().bTorchLight = 0;
    VRK_CreateLightGrids();
    Network_QueueText("hello");
    Network_State().bHost = 1;
    AudioSystem_StopAll();
    (void)AudioSystem_ToggleVolume();
    VRK_RunParameters().fMoveStep = 0.125f;
}

TEST(RuntimeOwnership, AnEngineBuiltAfterAnotherStartsWithTheRuntimesStartValues) {
    {
        VRKEngine used;
        CurrentAs current(&used);
        qdltest::Capture([] { UseTheRuntime(); });
        ASSERT_EQ(VRK_GetMouseX(), 37);
        ASSERT_NE(VRK_GetLightGrid(0), nullptr);
        ASSERT_GT(Network_OutgoingLength(), 0);
    }
    VRKEngine fresh;
    CurrentAs current(&fresh);
    EXPECT_EQ(VRK_GetMouseX(), 0);
    EXPECT_EQ(VRK_GetMouseY(), 0);
    EXPECT_EQ(VRK_Runtime().bIntroWait.load(), 0);
    EXPECT_TRUE(VRK_IntroSkipSwitch());
    EXPECT_FALSE(VRK_EobLaunchSwitch());
    VRKVector3 eye{9, 9, 9}, direction{9, 9, 9};
    VRK_GetCameraVectors(&eye, &direction);
    EXPECT_EQ(eye.x, 0.0f);
    EXPECT_EQ(direction.y, 0.0f);
    char message[64] = "x";
    VRK_GetStatusMessage(message, sizeof message);
    EXPECT_STREQ(message, "");
    EXPECT_FLOAT_EQ(VRKController_FadeLevel(), 0.5f);
    EXPECT_EQ(VRK_SkyLight(), 0.0f);
    EXPECT_EQ(VRK_View().bTorchLight.load(), 1);
    EXPECT_EQ(VRK_GetLightGrid(0), nullptr);
    EXPECT_EQ(VRK_GetLightPassCount(), 0);
    EXPECT_EQ(Network_OutgoingLength(), 0);
    EXPECT_EQ(Network_State().bHost.load(), 0);
    EXPECT_FALSE(AudioSystem_IsStopped());
    EXPECT_TRUE(AudioSystem_IsVolumeOn());
    EXPECT_FLOAT_EQ(VRK_RunParameters().fMoveStep, 0.5f);
}

}  // namespace
