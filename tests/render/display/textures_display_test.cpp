// Textures drawn by the real GL back end on Mesa's software rasteriser
// (under xvfb-run), read back from the harness window's back buffer.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/render/graphics_queue.h"
#include "engine/render/textures.h"
#include "host/glut_init.h"
#include "host/server_gfx_probe.h"
#include "support/render/gl_harness.h"
#include "support/render/gl_recorder.h"
#include "support/render/texture_fixtures.h"
#include "support/test_support.h"

namespace {

using glharness::Near;
using qdltest::Rgb;
using texfix::kKey;

TEST(RenderDisplay, ProbeAndHarnessShareTheOneGlutInitialisation) {
    // freeglut ends the process on a second glutInit: both working in one
    // process, in either order, shows the one initialisation.
    char text[128] = {};
    float before = 0.0f;
    qdltest::Capture([&] { before = ServerGFX_ProbeOpenGL(text); });
    EXPECT_GT(before, 0.0f);
    ASSERT_NE(glharness::Window::Get(), nullptr);
    EXPECT_EQ(glutGet(GLUT_INIT_STATE), 1);
    float after = 0.0f;
    qdltest::Capture([&] { after = ServerGFX_ProbeOpenGL(text); });
    EXPECT_FLOAT_EQ(after, before);
    EXPECT_TRUE(EnsureGlutInit());
}

TEST(RenderDisplay, ExtensionEntryPointsComeByName) {
    ASSERT_NE(glharness::Window::Get(), nullptr);
    EXPECT_NE(VRKGL().GetProcAddress("glActiveTextureARB"), nullptr);
    EXPECT_NE(VRKGL().GetProcAddress("glMultiTexCoord2fARB"), nullptr);
    EXPECT_EQ(VRKGL().GetProcAddress(nullptr), nullptr);
}

class TexturesOnScreen : public ::testing::Test {
protected:
    void SetUp() override {
        window_ = glharness::Window::Get();
        ASSERT_NE(window_, nullptr) << "no display";
    }
    qdltest::TempDir dir_;
    glharness::Window* window_ = nullptr;
};

TEST_F(TexturesOnScreen, SixColoursDrawnOneToOneReadBackExactly) {
    // Rows of 3 x 3 = 9 bytes: skewed unless the upload unpacks bytewise.
    const texfix::Rows rows = {{{255, 0, 0}, {0, 255, 0}, {0, 0, 255}}, {{255, 255, 0}, {0, 255, 255}, {40, 80, 120}}};
    texfix::WriteBmp(dir_, "six.bmp", rows);
    ASSERT_TRUE(GraphicsQueue_Add("six.bmp", 500, 0, 1, false));
    EXPECT_EQ(GraphicsQueue_LoadAll(), 1);
    EXPECT_EQ(TextureWidths[500], 3);
    window_->Begin2D();
    glharness::DrawTexturedQuad(500, 10, 10, 3, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(window_->At(10 + x, window_->Height() - 12 + y), rows[y][x]) << x << "," << y;
    EXPECT_EQ(window_->At(9, window_->Height() - 12), (Rgb{0, 0, 0})) << "nothing beside the quad";
    window_->Swap();
}

TEST_F(TexturesOnScreen, MaskedPictureShowsTheFrameWhereTheKeyWas) {
    const Rgb P{30, 200, 90}, Q{250, 250, 250};
    const texfix::Rows rows = {{kKey, P, Q, kKey}, {P, kKey, kKey, Q}, {Q, P, kKey, P}};
    texfix::WriteBmp(dir_, "masked.bmp", rows);
    ASSERT_TRUE(LoadTextureFile("masked.bmp", 510, false));
    ASSERT_TRUE(LoadTextureFile("masked.bmp", 511, true));
    window_->Begin2D(1, 0, 0);
    const int x0 = 40, top = 30;
    glharness::DrawMaskedQuad(510, 511, x0, window_->Height() - top - 3, 4, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) {
            Rgb want = rows[y][x] == kKey ? Rgb{255, 0, 0} : rows[y][x];
            Rgb got = window_->At(x0 + x, top + y);
            EXPECT_TRUE(Near(got, want, glharness::kBlendTolerance)) << x << "," << y << ": " << got << " for " << want;
        }
    EXPECT_EQ(window_->At(x0 - 1, top), (Rgb{255, 0, 0}));
    window_->Swap();
}

// The recorder's matrices put a vertex on the window pixel where GL draws
// it: one perspective scene drawn by both back ends.
TEST_F(TexturesOnScreen, RecordedWindowPositionsMatchWhatGlDraws) {
    auto scene = [this] {
        const VRKGLApi& gl = VRKGL();
        window_->Begin2D();
        gl.MatrixMode(GL_PROJECTION);
        gl.LoadIdentity();
        gl.Perspective(45.0, 1.0, 1.0, 9999.0);
        gl.MatrixMode(GL_MODELVIEW);
        gl.LoadIdentity();
        gl.Rotatef(-70, 1, 0, 0);
        gl.Rotatef(15, 0, 0, 1);
        gl.Translatef(4, 25, -6);
        gl.Disable(GL_TEXTURE_2D);
        gl.Color3f(0, 1, 0);
        gl.Begin(GL_QUADS);
        gl.Vertex3f(-4, -4, 0);
        gl.Vertex3f(4, -4, 0);
        gl.Vertex3f(4, 4, 0);
        gl.Vertex3f(-4, 4, 0);
        gl.End();
    };
    scene();
    std::vector<GLRecordedPrimitive> quads;
    {
        GLRecorder rec;
        rec.Install();
        scene();
        quads = rec.Quads();
    }
    ASSERT_EQ(quads.size(), 1u);
    // The centre of the recorded corners, and points just inside and just
    // outside each corner (the quad is convex).
    double cx = 0, cy = 0;
    for (const GLRecordedVertex& v : quads[0].vertices) cx += v.window[0] / 4, cy += v.window[1] / 4;
    auto pixel = [this](double x, double y) {
        return window_->At(static_cast<int>(x), window_->Height() - 1 - static_cast<int>(y));
    };
    EXPECT_EQ(pixel(cx, cy), (Rgb{0, 255, 0}));
    for (const GLRecordedVertex& v : quads[0].vertices) {
        double dx = v.window[0] - cx, dy = v.window[1] - cy, len = std::sqrt(dx * dx + dy * dy);
        ASSERT_GT(len, 10.0) << "the quad is big enough to tell inside from outside";
        EXPECT_EQ(pixel(v.window[0] - dx / len * 3, v.window[1] - dy / len * 3), (Rgb{0, 255, 0}));
        EXPECT_EQ(pixel(v.window[0] + dx / len * 3, v.window[1] + dy / len * 3), (Rgb{0, 0, 0}));
    }
    window_->Swap();
}

// The cube map takes a name outside the program's fixed texture ids, so a
// picture loaded later under the id GL would have handed out first is a 2D
// texture as asked (the first ceiling of a tileset drew the floor when the
// cube map took its id).
TEST_F(TexturesOnScreen, TheCubeMapLeavesTheFixedIdsFree) {
    // A context of its own, whose names start afresh.
    glharness::Window* fresh = glharness::Window::Create(64, 48);
    ASSERT_NE(fresh, nullptr);
    fresh->MakeCurrent();
    GLuint next = 0;
    glGenTextures(1, &next);  // the name GL hands out next
    ASSERT_LT(next, GLuint(kTextureIdCount));
    GLuint cube = 0;
    qdltest::Capture([&] { ASSERT_TRUE(BuildNormalisationCubeMap(8, &cube)); });
    EXPECT_GE(cube, GLuint(kTextureIdCount));
    EXPECT_EQ(glIsTexture(cube), GL_TRUE);
    glBindTexture(GL_TEXTURE_CUBE_MAP, 0);
    for (GLuint id : {next, next + 1}) {
        glBindTexture(GL_TEXTURE_2D, id);
        GLint bound = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
        EXPECT_EQ(GLuint(bound), id) << "fixed id " << id << " binds as a 2D texture";
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    glDeleteTextures(1, &cube);
    window_->MakeCurrent();
}

}  // namespace
