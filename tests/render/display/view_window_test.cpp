// The 3D view in the engine's own window on Mesa's software rasteriser:
// the master data set's stone tileset loaded through the graphics queue, a
// party placed as the service start places it in a corridor with a wall
// two squares ahead, one frame drawn by the engine's frame in full-bright
// light, and the pixels read back.
#include <GL/gl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "engine/render/graphics_queue.h"
#include "engine/render/vrk_frame.h"
#include "engine/render/vrk_graphics_set.h"
#include "engine/render/vrk_render_state.h"
#include "engine/render/vrk_view.h"
#include "engine/render/vrk_window.h"
#include "engine/world/resource_registry.h"
#include "engine/world/vrk_client_interface.h"
#include "engine/world/vrk_view_switches.h"
#include "support/rgb.h"
#include "world/map_builder_fixture.h"

namespace {

using qdltest::Rgb;

Rgb BackPixel(int x, int yFromTop, int height) {
    unsigned char p[4] = {0, 0, 0, 0};
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, height - 1 - yFromTop, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
    return Rgb{p[0], p[1], p[2]};
}

// The stand-ins: walls red, floors green, ceilings blue.
TEST(ViewWindow, CorridorWithAWallTwoSquaresAhead) {
    if (!CreateEngineWindow()) GTEST_SKIP() << "no display";
    int width = 0, height = 0;
    VRK_GetViewWindowSize(&width, &height);
    ASSERT_EQ(width, 1024);
    ASSERT_EQ(height, 768);

    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    ASSERT_EQ(chdir(QDL_RUNTIME_DIR), 0);
    ResetAllResourceDefs();
    RegisterTilesetDef(0, "master", "Stone", "tilesets/stone", 0);
    LoadTilesets(0);
    GraphicsQueue_LoadAll();
    ASSERT_EQ(chdir(cwd), 0);
    ASSERT_GT(GetTilesetDef(0, 0)->iTextureIds[kTilesetWall1], 0);

    // A corridor down dungeon column 2; the party at dungeon (2, 7) facing
    // north, the wall at dungeon (2, 5).
    vrkfix::ModelDungeon md;
    md.Room(0, 5, 10);
    for (int y = 1; y < 9; ++y) md.Tile(0, 1, y, 0), md.Tile(0, 3, y, 0);
    md.Tile(0, 2, 5, 0);
    VRKEngine engine;
    vrkfix::BuildWorld(engine, *md.d, -1);
    auto* party = new VRKPlayer();
    party->iMap = 0;
    party->RotateHead({0.0f, 0.0f, 0.0f});
    party->SetPosition({3.0f, 8.0f, 0.7f});
    engine.AddObject(party, 0, 3, 8);
    engine.SetPlayer(0, party);
    VRKClientInterface* client = VRKClientInterface::GetInstance();
    client->SetEngine(&engine);
    client->SetPlayer(party);
    engine.bRunning = 1;
    VRK_Render().bFullBright = 1;

    VRKFrame_Draw(&engine);
    glFinish();
    const Rgb wall = BackPixel(358, 384, height), floor = BackPixel(358, 500, height),
              ceiling = BackPixel(358, 140, height);
    EXPECT_EQ(Dominant(wall), 'r') << int(wall.r) << "," << int(wall.g) << "," << int(wall.b);
    EXPECT_EQ(Dominant(floor), 'g') << int(floor.r) << "," << int(floor.g) << "," << int(floor.b);
    EXPECT_EQ(Dominant(ceiling), 'b') << int(ceiling.r) << "," << int(ceiling.g) << "," << int(ceiling.b);
    // The wall two squares ahead reaches this low; the corridor's far end
    // would leave floor here.
    const Rgb low = BackPixel(358, 420, height);
    EXPECT_EQ(Dominant(low), 'r') << int(low.r) << "," << int(low.g) << "," << int(low.b);

    VRK_Render().bFullBright = 0;
    engine.bRunning = 0;
    client->SetPlayer(nullptr);
    client->SetEngine(nullptr);
}

}  // namespace
