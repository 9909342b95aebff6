// A creature in the 3D view of a 1024 x 768 window, drawn by the real GL
// back end (Mesa's software rasteriser under xvfb-run) in full-bright
// light: where it stands and which of its pictures it shows.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include "engine/render/textures.h"
#include "engine/render/vrk_creature_sprites.h"
#include "engine/render/vrk_render_state.h"
#include "engine/render/vrk_sprites.h"
#include "engine/render/vrk_view.h"
#include "engine/world/resource_registry.h"
#include "support/render/gl_harness.h"
#include "support/render/view_world.h"

namespace {

using glharness::Near;
using qdltest::Rgb;

const Rgb kFront{220, 30, 30}, kSide{30, 200, 40}, kBack{40, 60, 230};

class CreatureInView : public ::testing::Test {
protected:
    // The current engine, whose tables the view reads; each view below
    // builds its own level on a second engine.
    VRKEngine tables_;
    glharness::Window* window_ = nullptr;
    void SetUp() override {
        if (glharness::Window::Get() == nullptr) GTEST_SKIP() << "no display";
        static glharness::Window* large = glharness::Window::Create(1024, 768);
        window_ = large;
        ASSERT_NE(window_, nullptr);
        window_->MakeCurrent();
        ResetAllResourceDefs();
        // Creature row 6: front, side and back stand-ins 256 x 384 (1.3 x 3
        // units, as the data set's); the party looks 10 degrees down.
        RegisterCreatureDef(6, "master", "Stand-in", "StandIn", "creatures", 0);
        int* ids = GetCreatureDef(6, 0)->iTextureIds;
        const Rgb colours[3] = {kFront, kSide, kBack};
        for (int view = 0; view < 3; ++view) {
            ids[2 * view] = 900 + 2 * view;
            ids[2 * view + 1] = 901 + 2 * view;
            viewworld::UploadSolid(900 + 2 * view, 256, 384, uint8_t(colours[view].r), uint8_t(colours[view].g),
                                   uint8_t(colours[view].b));
        }
        VRK_InstallSpriteHooks();
        VRK_SetViewWindowSize(1024, 768);
        VRK_Render().bFullBright = 1;
    }
    void TearDown() override {
        VRK_Render().bFullBright = 0;
        ResetAllResourceDefs();
    }
    // The view with a lone creature two squares ahead of the viewer, who
    // stands as at launch facing north.
    Rgb PixelWith(int cell, int direction, int x) {
        viewworld::OpenLevel level(9, 9);
        level.View(5, 7, 0.0f);
        auto* c = new VRKCreature();
        c->iObjectType = kVRKTypeCreature;
        c->iCreatureType = 6;
        c->iCellIndex = cell;
        c->iDirection = direction;
        level.Place(c, 5, 5);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        DrawView(level.viewer, -1);
        glFinish();
        return window_->At(x, 384);
    }
};

// East cells stand at lateral +0.25 (x 429), west ones at -0.25 (x 287),
// at depth 0 for a lone creature.
TEST_F(CreatureInView, LoneCreatureStandsBesideTheCentreTwoSquaresAhead) {
    for (int cell : {0, 1}) {
        EXPECT_TRUE(Near(PixelWith(cell, 2, 429), kFront, glharness::kFilterTolerance)) << cell;
        EXPECT_FALSE(Near(PixelWith(cell, 2, 287), kFront, glharness::kFilterTolerance)) << cell;
    }
    for (int cell : {2, 3}) {
        EXPECT_TRUE(Near(PixelWith(cell, 2, 287), kFront, glharness::kFilterTolerance)) << cell;
        EXPECT_FALSE(Near(PixelWith(cell, 2, 429), kFront, glharness::kFilterTolerance)) << cell;
    }
}

// Facing the viewer (south) it shows its front, turned away (north) its
// back, across (east or west) its side.
TEST_F(CreatureInView, ShowsFrontBackOrSideByItsDirection) {
    EXPECT_TRUE(Near(PixelWith(0, 2, 429), kFront, glharness::kFilterTolerance));
    EXPECT_TRUE(Near(PixelWith(0, 0, 429), kBack, glharness::kFilterTolerance));
    EXPECT_TRUE(Near(PixelWith(0, 1, 429), kSide, glharness::kFilterTolerance));
    EXPECT_TRUE(Near(PixelWith(0, 3, 429), kSide, glharness::kFilterTolerance));
}

}  // namespace
