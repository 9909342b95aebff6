// Render pieces no frame reaches: map mode over every level of the
// viewer's altitude, the set-up of GL light 2, and the older tile drawer
// with its placement, ambient floor and DOT3 pass.
#include <GL/gl.h>
#include <GL/glext.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/render/vrk_bump_scene.h"
#include "engine/render/vrk_cell_faces.h"
#include "engine/render/vrk_tile_drawer_old.h"
#include "engine/render/vrk_view.h"
#include "engine/world/vrk_view_switches.h"
#include "view_fixture.h"

namespace {

using viewfix::ViewWorld;

// The window-space left and top (from the window's top) of a quad.
std::pair<double, double> LeftTop(const GLRecordedPrimitive& q, int windowHeight) {
    double x0 = 1e9, top = -1e9;
    for (const auto& v : q.vertices) x0 = std::min(x0, v.window[0]), top = std::max(top, v.window[1]);
    return {x0, windowHeight - top};
}

TEST(MapMode, DrawsEveryLevelOfTheViewersAltitudeAtItsOffset) {
    ViewWorld w;
    w.md.Room(0, 6, 5, 0);
    w.md.Room(1, 4, 3, 0);
    w.md.d->SetMapHeader(1, 4, 3, 0, 10, 2, 0, 0);  // beside map 0
    w.md.Room(2, 3, 3, 1);                          // another altitude
    vrkfix::BuildWorld(w.engine, *w.md.d, -1);
    VRK_SetDrawnMap(w.Level());
    VRKPlayer* v = w.Viewer(3.0f, 3.0f, 0.0f);
    const auto q = viewfix::MapModeFrame(w, v);
    // Map 0: 8 x 7 cells, map 1: 6 x 5 cells; map 2 is not drawn.
    ASSERT_EQ(q.size(), 8u * 7u + 6u * 5u);
    // Map 1's first cell sits at its offset (10, 2) times 16 pixels.
    const auto [x, top] = LeftTop(q[8 * 7], 768);
    EXPECT_NEAR(x, 50 + 10 * 16, 1e-3);
    EXPECT_NEAR(top, 100 + 2 * 16, 1e-3);
    // Map 0 keeps its own place.
    const auto [x0, top0] = LeftTop(q[0], 768);
    EXPECT_NEAR(x0, 50, 1e-3);
    EXPECT_NEAR(top0, 100, 1e-3);

    // A viewer on the other altitude sees that level alone.
    v->iMap = 2;
    EXPECT_EQ(viewfix::MapModeFrame(w, v).size(), 5u * 5u);
}

TEST(Light2, SetsUpGlLightTwo) {
    GLRecorder gl;
    gl.Install();
    SetupLight2(1, 2, 3, 4);
    EXPECT_EQ(gl.Light(GL_LIGHT2, GL_AMBIENT), (std::vector<float>{0, 0, 0, 0}));
    EXPECT_EQ(gl.Light(GL_LIGHT2, GL_DIFFUSE), (std::vector<float>{1, 0.5f, 0.1f, 0}));
}

TEST(OldTileDrawer, PlacesTheTileAndLiftsTheAmbientToItsFloor) {
    GLRecorder gl;
    gl.Install();
    ResetMultitextureEntryPoints();
    struct Case {
        float ambient[3];
        float want[3];
    };
    const Case cases[] = {
        {{0, 0, 0}, {0.037f, 0.025f, 0.05f}},
        {{0.5f, 0.01f, 0.6f}, {0.5f, 0.025f, 0.6f}},
        {{1, 1, 1}, {1, 1, 1}},
    };
    for (const Case& c : cases) {
        gl.Clear();
        ASSERT_TRUE(DrawTileOld(3, 5, 1, 77, c.ambient, true));  // no entry points: the plain quad
        const auto q = gl.Quads();
        ASSERT_EQ(q.size(), 1u);
        EXPECT_EQ(q[0].texture, 77u);
        double cx = 0, cy = 0;
        for (const auto& v : q[0].vertices) {
            cx += v.world[0] / 4, cy += v.world[1] / 4;
            EXPECT_DOUBLE_EQ(v.world[2], 0.0);
            for (int k = 0; k < 3; ++k) EXPECT_FLOAT_EQ(v.colour[size_t(k)], c.want[k]);
        }
        EXPECT_DOUBLE_EQ(cx, 3 * 8.0);
        EXPECT_DOUBLE_EQ(cy, -5 * 8.0);
    }
    EXPECT_FALSE(DrawTileOld(0, 0, 1, 77, nullptr, false));
}

TEST(OldTileDrawer, TheBumpPassDotsTheNormalMapThenModulatesTheTile) {
    GLRecorder gl;
    gl.Install();
    ResetMultitextureEntryPoints();
    ASSERT_GE(LoadMultitextureEntryPoints(), 2);
    const float ambient[3] = {0.2f, 0.2f, 0.2f};
    ASSERT_TRUE(DrawTileOld(1, 1, 1, 77, ambient, true));
    const auto q = gl.Quads();
    ASSERT_EQ(q.size(), 1u);
    EXPECT_EQ(q[0].units[0].bound2D, 16u);
    EXPECT_TRUE(q[0].units[0].enabled2D);
    EXPECT_EQ(q[0].units[1].bound2D, 77u);
    EXPECT_TRUE(q[0].units[1].enabled2D);
    EXPECT_EQ(gl.TexEnv(1, GL_TEXTURE_ENV_MODE), GL_MODULATE);
    EXPECT_EQ(gl.TexEnv(0, GL_COMBINE_RGB_ARB), GL_DOT3_RGB_ARB);
    // The light vector (0, 0, 1) rides on the colour.
    for (const auto& v : q[0].vertices) EXPECT_FLOAT_EQ(v.colour[2], 1.0f);
    // Without the bump request the plain quad even with the entry points.
    gl.Clear();
    ASSERT_TRUE(DrawTileOld(1, 1, 1, 77, ambient, false));
    ASSERT_EQ(gl.Quads().size(), 1u);
    EXPECT_FLOAT_EQ(gl.Quads()[0].vertices[0].colour[0], 0.2f);
    ResetMultitextureEntryPoints();
}

}  // namespace
