// The view leaves out the billboards that lie wholly outside the view
// volume: the same views drawn with that skipping on and off (the engine's
// VRKVisibility::bSkipUnseenBillboards) by the real GL back end in the
// 256 x 192 harness window, compared pixel for pixel over the whole window.
// The views: a 30 x 30 level with an item on every open tile and four
// creatures on every square (as the view benchmark's), at several places
// and headings, in full-bright and in tile light; and the demo dungeon's
// party at its start with the data set's pictures, turned round.
#include <GL/gl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <vector>

#include "engine/render/graphics_queue.h"
#include "engine/render/textures.h"
#include "engine/render/vrk_creature_sprites.h"
#include "engine/render/vrk_graphics_set.h"
#include "engine/render/vrk_sprites.h"
#include "engine/render/vrk_view.h"
#include "engine/render/vrk_visibility.h"
#include "engine/runtime/vrk_engine_service.h"
#include "engine/world/definition_files.h"
#include "engine/world/resource_registry.h"
#include "engine/world/vrk_rand.h"
#include "support/render/gl_harness.h"
#include "support/render/view_world.h"

namespace {

constexpr int kSide = 30;

// The quads GL was sent: glBegin calls through the real back end.
int g_begins = 0;
const VRKGLApi& CountingGL() {
    static const VRKGLApi table = [] {
        VRKGLApi t = VRKGL_Real();
        t.Begin = [](GLenum mode) {
            ++g_begins;
            VRKGL_Real().Begin(mode);
        };
        return t;
    }();
    return table;
}

struct Frame {
    std::vector<unsigned char> pixels;
    int begins = 0;
};

// The whole window after one frame of the viewer's view.
Frame Draw(const glharness::Window& window, VRKPlayer* viewer, bool skip) {
    VRK_Visibility(*viewer->GetEngine()).bSkipUnseenBillboards = skip ? 1 : 0;
    const VRKGLApi* previous = VRKGL_Install(&CountingGL());
    g_begins = 0;
    glClearColor(0.1f, 0.2f, 0.3f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    DrawView(viewer, -1);
    glFinish();
    VRKGL_Install(previous);
    Frame f;
    f.begins = g_begins;
    f.pixels.resize(size_t(window.Width()) * size_t(window.Height()) * 4);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, window.Width(), window.Height(), GL_RGBA, GL_UNSIGNED_BYTE, f.pixels.data());
    VRK_Visibility(*viewer->GetEngine()).bSkipUnseenBillboards = 1;
    return f;
}

// The number of pixels that differ between two frames.
int Differences(const Frame& a, const Frame& b) {
    int n = 0;
    for (size_t i = 0; i + 3 < a.pixels.size() && i + 3 < b.pixels.size(); i += 4)
        for (size_t k = 0; k < 3; ++k)
            if (a.pixels[i + k] != b.pixels[i + k]) {
                ++n;
                break;
            }
    return n;
}

class ViewSkipping : public ::testing::Test {
protected:
    glharness::Window* window_ = nullptr;
    void SetUp() override {
        window_ = glharness::Window::Get();
        if (window_ == nullptr) GTEST_SKIP() << "no display";
        window_->MakeCurrent();
        VRK_InstallSpriteHooks();
        VRK_SetViewWindowSize(window_->Width(), window_->Height());
    }
    void TearDown() override {
        bFullBright = 0;
        VRK_SetViewWindowSize(1024, 768);
    }
};

TEST_F(ViewSkipping, CrowdedLevelFramesAreUnchanged) {
    ResetAllResourceDefs();
    viewworld::LoadCrowdStandIns();
    viewworld::OpenLevel level(kSide, kSide);
    viewworld::PlaceCrowd(level, kSide);
    struct View {
        int x, y;
        float heading;
        bool fullBright;
    };
    // Edges, middle, corners; the four sectors and the headings between them.
    const View views[] = {{15, 30, 0.0f, true},  {15, 30, 0.0f, false}, {15, 15, 30.0f, true},   {15, 15, 90.0f, false},
                          {2, 2, 135.0f, true},  {28, 4, 200.0f, true}, {29, 15, 270.0f, false}, {15, 15, 315.0f, true},
                          {1, 30, 352.0f, true}, {15, 1, 180.0f, true}};
    int skippedViews = 0;
    for (const View& v : views) {
        bFullBright = v.fullBright ? 1 : 0;
        level.View(v.x, v.y, v.heading);
        const Frame all = Draw(*window_, level.viewer, false);
        const Frame skipped = Draw(*window_, level.viewer, true);
        EXPECT_EQ(Differences(all, skipped), 0) << v.x << "," << v.y << " heading " << v.heading;
        EXPECT_LE(skipped.begins, all.begins);
        if (skipped.begins < all.begins) ++skippedViews;
    }
    // The test means something: most views leave out part of the crowd.
    EXPECT_GE(skippedViews, 8);
    ResetAllResourceDefs();
}

// The demo dungeon's party at its start, with the data set's tileset and
// pictures, facing each way and between.
TEST_F(ViewSkipping, DemoDungeonFramesAreUnchanged) {
    ASSERT_EQ(chdir(QDL_RUNTIME_DIR), 0);
    ResetAllResourceDefs();
    LoadDefinitionFiles(-1);
    auto* engine = new VRKEngine();  // lives on: its statistics thread never ends
    VRK_SeedRand(11);
    VRKEngine_StartService(engine, 2, 4, 0, -1, "gamedata/dm1/pc/pcdm_master.dat");
    VRKPlayer* party = engine->GetPlayer(0);
    ASSERT_NE(party, nullptr);
    RegisterTilesetDef(0, "master", "Stone", "tilesets/stone", 0);
    LoadTilesets(0);
    GraphicsQueue_LoadAll();
    const float start = party->f3HeadRotation.z;
    for (float turn : {0.0f, 40.0f, 90.0f, 180.0f, 270.0f}) {
        party->f3HeadRotation.z = std::fmod(start + turn, 360.0f);
        const Frame all = Draw(*window_, party, false);
        const Frame skipped = Draw(*window_, party, true);
        EXPECT_EQ(Differences(all, skipped), 0) << "turned " << turn;
    }
    party->f3HeadRotation.z = start;
}

}  // namespace
