// What the renderer keeps is each engine's own: texture sizes, captions,
// tint, texture-id counter, drawing switches, graphics queue, window sizes and the frame's
// elements of one engine are not another's, a fresh engine starts clean,
// and what was filled before the first engine was built becomes its own.
#include "engine/render/vrk_render_state.h"

#include <gtest/gtest.h>

#include "core/zmem.h"
#include "engine/render/graphics_queue.h"
#include "engine/render/textures.h"
#include "engine/render/vrk_graphics_set.h"
#include "engine/render/vrk_interface2d.h"
#include "engine/render/vrk_render_switches.h"
#include "engine/render/vrk_view.h"
#include "engine/render/vrk_window.h"
#include "support/render/gl_recorder.h"
#include "support/render/texture_fixtures.h"
#include "support/test_support.h"

namespace {

using qdltest::Rgb;

void NoLight() {}

// Fills the current engine's render state through the renderer's entry
// points: a picture loaded into texture 300, a queued picture, a reshape,
// the captions, the tint, the counter, the tileset and the frame's light.
void FillCurrent(int width) {
    qdltest::TempDir dir;
    texfix::WriteBmp(dir, "p.bmp", width, 4, [](int, int) { return Rgb{9, 9, 9}; });
    ASSERT_TRUE(LoadTextureFile("p.bmp", 300, false));
    ASSERT_TRUE(GraphicsQueue_Add("q.bmp", 301, 0, 0, false));
    OnReshape(640, 480);
    VRK_Render().fMusicCaptionLevel = 0.5f;
    VRK_Render().fSoundCaptionLevel = 0.25f;
    SetInterfaceTint(0.1f, 0.2f, 0.3f);
    SetLastTextureId(4000);
    VRK_Render().CurrentTileset.iWallA = 77;
    VRK_Render().bFullBright = 1;
    VRKFrame_Elements().frameLight = &NoLight;
    SetTilesetBaseName("cave");
    VRK_SwitchFloors();
}

// Whether the current engine's render state is as a new engine has it.
void ExpectClean(const char* who) {
    SCOPED_TRACE(who);
    EXPECT_EQ(TextureWidths[300], 0);
    EXPECT_EQ(TextureHeights[300], 0);
    EXPECT_EQ(GraphicsQueue_Count(), 0);
    EXPECT_EQ(GraphicsQueue_AddedCount(), 0);
    EXPECT_EQ(VRKRenderer().windowWidth, 1024);
    EXPECT_EQ(VRKRenderer().windowHeight, 768);
    EXPECT_EQ(VRK_Render().fMusicCaptionLevel, 1.0f);
    EXPECT_EQ(VRK_Render().fSoundCaptionLevel, 1.0f);
    EXPECT_EQ(VRK_Render().aiCursorPair[0], -1);
    EXPECT_EQ(VRK_Render().afChampionBarColours[3][2], 1.0f);
    float r = -1, g = -1, b = -1;
    GetInterfaceTint(&r, &g, &b);
    EXPECT_EQ(r, 0.0f);
    EXPECT_EQ(g, 1.0f);
    EXPECT_EQ(b, 1.0f);
    EXPECT_EQ(GetLastTextureId(), 0);
    EXPECT_EQ(NextTextureIdBlock(60), 71) << "the fixed ranges are reserved";
    EXPECT_EQ(VRK_Render().CurrentTileset.iWallA, 0);
    EXPECT_EQ(VRK_Render().bFullBright, 0);
    EXPECT_EQ(VRKFrame_Elements().frameLight, nullptr);
    EXPECT_STREQ(GetTilesetBaseName(), "");
    EXPECT_EQ(VRK_GetDrawnLevel(), -1);
    EXPECT_EQ(VRK_RenderSwitches().bRenderFloors, 1);
}

void ExpectFilled(const char* who, int width) {
    SCOPED_TRACE(who);
    EXPECT_EQ(TextureWidths[300], int(width * 1.3));
    EXPECT_EQ(TextureHeights[300], 4);
    EXPECT_EQ(GraphicsQueue_Count(), 1);
    EXPECT_EQ(VRKRenderer().windowWidth, 640);
    EXPECT_EQ(VRK_Render().fMusicCaptionLevel, 0.5f);
    EXPECT_EQ(VRK_Render().fSoundCaptionLevel, 0.25f);
    float r = -1, g = -1, b = -1;
    GetInterfaceTint(&r, &g, &b);
    EXPECT_EQ(b, 0.3f);
    EXPECT_EQ(GetLastTextureId(), 4000);
    EXPECT_EQ(VRK_Render().CurrentTileset.iWallA, 77);
    EXPECT_EQ(VRKFrame_Elements().frameLight, &NoLight);
    EXPECT_STREQ(GetTilesetBaseName(), "cave");
    EXPECT_EQ(VRK_RenderSwitches().bRenderFloors, 0);
}

TEST(RenderState, TwoEnginesKeepTheirOwn) {
    GLRecorder gl;
    gl.Install();
    VRKEngine a;
    VRKEngine b;
    ASSERT_EQ(VRK_CurrentEngine(), &a);
    FillCurrent(10);
    ExpectFilled("a after its fill", 10);

    VRK_SetCurrentEngine(&b);
    ExpectClean("b beside a");
    FillCurrent(20);
    ExpectFilled("b after its fill", 20);

    VRK_SetCurrentEngine(&a);
    ExpectFilled("a after b's fill", 10);
    EXPECT_NE(&a.Component<VRKRenderState>(), &b.Component<VRKRenderState>());
    EXPECT_EQ(&a.Component<VRKRenderState>().Engine(), &a);
    EXPECT_EQ(&b.Component<VRKRenderState>().Engine(), &b);
}

TEST(RenderState, AFreshEngineStartsClean) {
    GLRecorder gl;
    gl.Install();
    const int64_t before = ZCurrentAlloc();
    {
        VRKEngine first;
        FillCurrent(10);
        ASSERT_GT(ZCurrentAlloc(), before);
    }
    EXPECT_EQ(ZCurrentAlloc(), before) << "the queued request went with its engine";
    VRKEngine e;
    ExpectClean("the engine after");
}

TEST(RenderState, WhatWasFilledBeforeTheEngineBecomesItsOwn) {
    GLRecorder gl;
    gl.Install();
    ASSERT_EQ(VRK_CurrentEngine(), nullptr);
    FillCurrent(30);  // on the standby engine
    VRKEngine e;
    ExpectFilled("the engine built after the fill", 30);
    EXPECT_EQ(&VRK_Render(), &e.Component<VRKRenderState>());
    EXPECT_EQ(&VRK_Render().Engine(), &e);
}

}  // namespace
