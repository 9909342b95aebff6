// A creature in the engine's own window on Mesa's software rasteriser: the
// master data set's first creature row loaded through the graphics queue, a
// party placed as the service start places it, the creature alone two
// squares ahead, one frame drawn by the engine's frame in full-bright
// light, and the pixels read back on row 384. The stand-ins are 1.3 x 3
// units (front near white, side orange, back blue); with the eye at 0.7 of
// a tile looking 10 degrees down, as the party starts, the creature spans
// about rows 341 to 420.
#include <GL/freeglut.h>
#include <GL/gl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/render/graphics_queue.h"
#include "engine/render/vrk_frame.h"
#include "engine/render/vrk_graphics_set.h"
#include "engine/render/vrk_render_state.h"
#include "engine/render/vrk_sprites.h"
#include "engine/render/vrk_view.h"
#include "engine/render/vrk_window.h"
#include "engine/world/resource_registry.h"
#include "engine/world/vrk_client_interface.h"
#include "engine/world/vrk_view_switches.h"
#include "support/render/gl_harness.h"
#include "support/rgb.h"
#include "world/map_builder_fixture.h"

namespace {

using qdltest::Rgb;

// The engine window, made current; 0 without a display. The window is
// made once per process: when another test made it, it is the current
// window here when that is 1024 x 768 with alpha bits (the harness windows
// have none).
int EngineWindow() {
    static int id = [] {
        if (!VRKWindow_Exists()) return CreateEngineWindow() ? glutGetWindow() : 0;
        const bool engineLike = glutGetWindow() > 0 && glutGet(GLUT_WINDOW_WIDTH) == 1024 &&
                                glutGet(GLUT_WINDOW_HEIGHT) == 768 && glutGet(GLUT_WINDOW_ALPHA_SIZE) > 0;
        return engineLike ? glutGetWindow() : 0;
    }();
    if (id > 0) glutSetWindow(id);
    return id;
}

Rgb BackPixel(int x, int yFromTop) {
    unsigned char p[4] = {0, 0, 0, 0};
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, 768 - 1 - yFromTop, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
    return Rgb{p[0], p[1], p[2]};
}

const Rgb kFront{240, 240, 240}, kSide{240, 160, 60}, kBack{60, 160, 240};

class CreatureWindow : public ::testing::Test {
protected:
    VRKEngine engine_;
    VRKCreature* creature_ = nullptr;

    void SetUp() override {
        if (EngineWindow() == 0) GTEST_SKIP() << "no display, or the engine window came from another test";
        char cwd[4096];
        ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
        ASSERT_EQ(chdir(QDL_RUNTIME_DIR), 0);
        ResetAllResourceDefs();
        RegisterTilesetDef(0, "master", "Stone", "tilesets/stone", 0);
        RegisterCreatureDef(0, "master", "Scorpion", "Scorpion", "creatures", 0);
        LoadTilesets(0);
        LoadCreatures(0);
        GraphicsQueue_LoadAll();
        ASSERT_EQ(chdir(cwd), 0);
        ASSERT_GT(GetCreatureDef(0, 0)->iTextureIds[0], 0);

        // A room of dungeon 5 x 10; the party at dungeon (2, 7) facing
        // north, the creature at dungeon (2, 5).
        vrkfix::ModelDungeon md;
        md.Room(0, 5, 10);
        vrkfix::BuildWorld(engine_, *md.d, -1);
        auto* party = new VRKPlayer();
        party->iMap = 0;
        party->RotateHead({0.0f, 0.0f, 0.0f});
        party->SetPosition({3.0f, 8.0f, 0.7f});
        engine_.AddObject(party, 0, 3, 8);
        engine_.SetPlayer(0, party);
        creature_ = new VRKCreature();
        creature_->iObjectType = kVRKTypeCreature;
        creature_->iCreatureType = 0;
        creature_->iMap = 0;
        creature_->SetPosition({3.0f, 6.0f, 0.0f});
        engine_.AddObject(creature_, 0, 3, 6);
        VRKClientInterface* client = VRKClientInterface::GetInstance();
        client->SetEngine(&engine_);
        client->SetPlayer(party);
        engine_.bRunning = 1;
        VRK_Render().bFullBright = 1;
        VRK_InstallSpriteHooks();
    }
    void TearDown() override {
        VRK_Render().bFullBright = 0;
        engine_.bRunning = 0;
        VRKClientInterface::GetInstance()->SetPlayer(nullptr);
        VRKClientInterface::GetInstance()->SetEngine(nullptr);
        VRK_SpriteHooks() = VRKSpriteHooks{};
        ResetAllResourceDefs();
    }
    Rgb Frame(int cell, int direction, int x) {
        creature_->iCellIndex = cell;
        creature_->iDirection = direction;
        VRKFrame_Draw(&engine_);
        glFinish();
        return BackPixel(x, 384);
    }
};

TEST_F(CreatureWindow, LoneCreatureTwoSquaresAheadShowsItsViewBesideTheCentre) {
    const int tolerance = glharness::kFilterTolerance;
    EXPECT_TRUE(glharness::Near(Frame(0, 2, 429), kFront, tolerance));
    EXPECT_FALSE(glharness::Near(Frame(0, 2, 287), kFront, tolerance));
    EXPECT_TRUE(glharness::Near(Frame(3, 2, 287), kFront, tolerance));
    EXPECT_FALSE(glharness::Near(Frame(3, 2, 429), kFront, tolerance));
    EXPECT_TRUE(glharness::Near(Frame(0, 0, 429), kBack, tolerance));
    EXPECT_TRUE(glharness::Near(Frame(0, 1, 429), kSide, tolerance));
    EXPECT_TRUE(glharness::Near(Frame(3, 3, 287), kSide, tolerance));
}

}  // namespace
