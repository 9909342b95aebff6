// Whole game frames of the demo dungeon drawn by the real GL back end on
// Mesa's software rasteriser (under xvfb-run) in a 1024 x 768 harness
// window: the engine service started on a copy of the runtime folder, the
// whole graphics set loaded, the party at the start. The data set's flat
// pictures differ by hue (walls red, floors green, ceilings blue), so
// pixels are judged by their dominant channel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "engine/render/graphics_queue.h"
#include "engine/render/vrk_frame.h"
#include "engine/render/vrk_graphics_set.h"
#include "engine/render/vrk_interface2d.h"
#include "engine/render/vrk_window.h"
#include "engine/runtime/vrk_camera.h"
#include "engine/runtime/vrk_engine_audio.h"
#include "engine/runtime/vrk_launch.h"
#include "engine/runtime/vrk_engine_service.h"
#include "engine/runtime/vrk_input.h"
#include "engine/runtime/vrk_map_lighting.h"
#include "engine/runtime/vrk_run_loops.h"
#include "engine/world/definition_files.h"
#include "engine/world/resource_registry.h"
#include "engine/world/vrk_click_zones.h"
#include "engine/world/vrk_client_interface.h"
#include "engine/world/vrk_engine.h"
#include "engine/world/vrk_movement.h"
#include "engine/world/vrk_objects.h"
#include "engine/world/vrk_rand.h"
#include "engine/world/vrk_view_switches.h"
#include "support/render/gl_harness.h"
#include "support/test_support.h"

namespace {

using qdltest::Rgb;
using qdltest::Cyan;
using qdltest::Dominant;
using qdltest::Text;

bool Black(Rgb p) { return p.r < 24 && p.g < 24 && p.b < 24; }

class GameFrame : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        window_ = glharness::Window::Create(1024, 768);
        if (window_ == nullptr) return;
        dir_ = new qdltest::TempDir();
        dir_->CopyRuntime();
        qdltest::Capture([] {
            AudioSystem_Init(false);
            ResetAllResourceDefs();
            LoadDefinitionFiles(kVRKDataSetIniDungeon);
            engine_ = new VRKEngine();
            VRK_SeedRand(5);
            VRKEngine_StartService(engine_, 2, 4, 0, -1, "gamedata/dm1/pc/pcdm_master.dat");
            // What the launch wires: the message line, the light of the
            // party's map.
            VRK_InstallMovementHooks();
            VRK_LighterThreadPass(engine_);
        });
    }
    static void TearDownTestSuite() {
        VRK_SetEngine(nullptr);
        // The started engine lives on, as in the program: its statistics
        // thread never ends. The folder goes.
        delete dir_;
        dir_ = nullptr;
    }

    void SetUp() override {
        if (window_ == nullptr) GTEST_SKIP() << "no display";
        ASSERT_NE(engine_->GetPlayer(0), nullptr);
        window_->MakeCurrent();
        engine_->bRunning = 1;  // the frame draws a running engine only
        VRKClientInterface::GetInstance()->SetEngine(engine_);
        VRKClientInterface::GetInstance()->SetPlayer(engine_->GetPlayer(0));
        VRK_SetEngine(engine_);
        qdltest::Capture([] {
            OnReshape(1024, 768);
            SetLastTextureId(0);
            LoadGraphicsSet();
            GraphicsQueue_LoadAll();
        });
        VRKController_OnPassiveMouseMotion(1000, 740);
    }

    // One frame as the game screen draws it, read before the swap.
    void Draw() {
        VRKPlayer* party = engine_->GetPlayer(0);
        VRK_SetCameraVectors(party->GetEyePosition(), party->GetHeadRotation());
        VRKFrame_Draw(engine_);
        glFinish();
    }
    Rgb At(int x, int y) const { return window_->At(x, y); }

    static glharness::Window* window_;
    static qdltest::TempDir* dir_;
    static VRKEngine* engine_;
};

glharness::Window* GameFrame::window_ = nullptr;
qdltest::TempDir* GameFrame::dir_ = nullptr;
VRKEngine* GameFrame::engine_ = nullptr;

TEST_F(GameFrame, TheStartShowsWallFloorCeilingAndTheCyanArrowsWithoutTheColourKey) {
    Draw();
    EXPECT_EQ(Dominant(At(358, 384)), 'r') << Text(At(358, 384));
    EXPECT_EQ(Dominant(At(358, 500)), 'g') << Text(At(358, 500));
    EXPECT_EQ(Dominant(At(358, 140)), 'b') << Text(At(358, 140));
    EXPECT_TRUE(Cyan(At(875, 526))) << Text(At(875, 526));
    int magenta = 0;
    for (int y = 0; y < 768; y += 2)
        for (int x = 0; x < 1024; x += 2) {
            const Rgb p = At(x, y);
            if (p.r >= 239 && p.g <= 16 && p.b >= 239) ++magenta;
        }
    EXPECT_EQ(magenta, 0);
    window_->Swap();
}

TEST_F(GameFrame, AClickOnTheRightTurnShowsTheWallBesideTheStartOnceTheTurnEnds) {
    VRKController_OnMouse(0, 0, 967, 526);  // zone 13
    for (int pass = 0; pass < 400 && *engine_->GetPendingTurn(0) != 0.0f; ++pass) VRKEngine_PlayersPass(engine_);
    EXPECT_EQ(*engine_->GetPendingTurn(0), 0.0f);
    Draw();
    EXPECT_EQ(Dominant(At(358, 500)), 'r') << Text(At(358, 500));
    window_->Swap();
    // Back to the north.
    VRKController_OnMouse(0, 0, 783, 526);  // zone 11
    for (int pass = 0; pass < 400 && *engine_->GetPendingTurn(0) != 0.0f; ++pass) VRKEngine_PlayersPass(engine_);
}

TEST_F(GameFrame, TheCameraKeyLaysTheBandOverTheViewAndWritesTheViewLine) {
    Draw();
    EXPECT_FALSE(Black(At(358, 130))) << Text(At(358, 130));
    int cyanBefore = 0;
    std::string before;
    for (int y = 670; y <= 693; ++y)
        for (int x = 10; x < 700; ++x) before += Cyan(At(x, y)) ? 'c' : '.', cyanBefore += Cyan(At(x, y));
    window_->Swap();
    VRK_UI_OnKey('v', 0, 0);
    Draw();
    EXPECT_TRUE(Black(At(358, 130))) << Text(At(358, 130));
    EXPECT_FALSE(Black(At(358, 170))) << Text(At(358, 170));  // under the 50-pixel band from y 110
    std::string after;
    int cyan = 0;
    for (int y = 670; y <= 693; ++y)
        for (int x = 10; x < 700; ++x) after += Cyan(At(x, y)) ? 'c' : '.', cyan += Cyan(At(x, y));
    EXPECT_TRUE(after != before) << "the message line did not change";
    EXPECT_GT(cyan, 50);
    window_->Swap();
    for (int i = 0; i < 3; ++i) VRK_UI_OnKey('v', 0, 0);  // back to preset 0
}

}  // namespace
