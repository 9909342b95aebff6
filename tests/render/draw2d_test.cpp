// The 2D primitives on the recording GL back end: the quads' corners,
// texture coordinates, blending and matrices, and text glyph by glyph.
#include "engine/render/vrk_draw2d.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "engine/render/vrk_window.h"
#include "engine/world/resource_registry.h"
#include "support/render/gl_recorder.h"

namespace {

// The window size is set before Begin2D because the pixel projection is built from it, and the
// recorder is cleared last so that a test finds only its own quads. Each test therefore starts
// with the 2D projection in place and texturing on.
class Draw2D : public ::testing::Test {
protected:
    void SetUp() override {
        VRKRenderer().windowWidth = 1024;
        VRKRenderer().windowHeight = 768;
        gl_.Install();
        gl_.SetEnabled(GL_TEXTURE_2D, true);
        Begin2D();
        gl_.Clear();
    }
    GLRecorder gl_;
};

using Corners = std::vector<std::array<double, 2>>;
using TexCoords = std::vector<std::array<float, 2>>;

// Corners keep the order in which they were issued, so comparing two lists fixes the winding as
// well as the place.
Corners WindowCorners(const GLRecordedPrimitive& p) {
    Corners c;
    for (const GLRecordedVertex& v : p.vertices) c.push_back({v.window[0], v.window[1]});
    return c;
}
TexCoords TexCoordsOf(const GLRecordedPrimitive& p) {
    TexCoords t;
    for (const GLRecordedVertex& v : p.vertices) t.push_back(v.texCoord);
    return t;
}

TEST_F(Draw2D, MaskThenImagePass) {
    DrawQuad2D(7, 100, 200, 64, 32, 0.25f, 0.5f, 0.75f, true);
    DrawQuad2D(8, 100, 200, 64, 32, 0.25f, 0.5f, 0.75f, false);
    const auto quads = gl_.Quads();
    ASSERT_EQ(quads.size(), 2u);
    // y counted from the top: the quad spans window rows 768-232 .. 768-200.
    const Corners corners = {{100, 536}, {100, 568}, {164, 568}, {164, 536}};
    // In the corner order above, t is 0 along the bottom edge and -1 along the top, while s runs
    // from 0 at the left to 1 at the right.
    const TexCoords coords = {{0, 0}, {0, -1}, {1, -1}, {1, 0}};
    struct Pass {
        GLuint texture;
        GLenum source, destination;
        float alpha;
    };
    // The mask pass multiplies what is already in the window by the texture, so white keeps the
    // background and black clears it. The image pass then adds its colours to what is left.
    // Swapping the two would let the mask darken the image.
    const Pass passes[2] = {{7, GL_DST_COLOR, GL_ZERO, 1.0f}, {8, GL_ONE, GL_ONE, 0.5f}};
    for (int i = 0; i < 2; ++i) {
        const GLRecordedPrimitive& q = quads[size_t(i)];
        EXPECT_EQ(q.texture, passes[i].texture);
        EXPECT_TRUE(q.textured);
        EXPECT_TRUE(q.blend);
        EXPECT_EQ(q.blendSource, passes[i].source);
        EXPECT_EQ(q.blendDestination, passes[i].destination);
        EXPECT_EQ(WindowCorners(q), corners);
        EXPECT_EQ(TexCoordsOf(q), coords);
        EXPECT_EQ(q.vertices[0].colour, (std::array<float, 4>{0.25f, 0.5f, 0.75f, passes[i].alpha}));
    }
    // The image pass ends the blending; the model-view is back where it was.
    EXPECT_FALSE(gl_.IsEnabled(GL_BLEND));
    // A translation left behind here would shift the next quad, since the calls share one matrix.
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(gl_.Top(GL_MODELVIEW).m[i], GLMatrix::Identity().m[i], 1e-6);
}

// Texturing is off only while the quad is drawn. It must be on again afterwards, or a textured
// quad drawn next would come out plain.
TEST_F(Draw2D, TextureZeroIsAPlainColouredQuad) {
    DrawQuad2D(0, 0, 110, 720, 10, 0, 0, 0, false);
    const auto quads = gl_.Quads();
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_FALSE(quads[0].textured);
    EXPECT_TRUE(gl_.IsEnabled(GL_TEXTURE_2D));
}

TEST_F(Draw2D, FlipDrawsOnlyForTheTwoKnownModes) {
    struct Case {
        int mirror, reserved;
        bool drawn;
        // Vertex 0 is on the left edge and vertex 2 on the right, so mirror 1 gives s = 1 on the
        // left and 1 - 1 = 0 on the right.
        float leftS;  // s at the quad's left edge
    };
    for (const Case& c : std::vector<Case>{{0, 0, true, 0}, {1, 0, true, 1}, {2, 0, false, 0}, {0, 1, false, 0},
                                           {1, 1, false, 0}, {-1, 0, false, 0}}) {
        gl_.Clear();
        DrawQuad2DFlip(9, 10, 10, 20, 20, 1, 1, 1, false, c.mirror, c.reserved);
        const auto quads = gl_.Quads();
        ASSERT_EQ(quads.size(), c.drawn ? 1u : 0u) << c.mirror << "," << c.reserved;
        // A refused mode leaves no quad, so there are no vertices to read.
        if (!c.drawn) continue;
        EXPECT_EQ(quads[0].vertices[0].texCoord[0], c.leftS);
        EXPECT_EQ(quads[0].vertices[2].texCoord[0], 1 - c.leftS);
    }
}

TEST_F(Draw2D, DepthQuadSwitchesTheDepthTest) {
    // The fixture's Begin2D has turned the depth test off, so it is turned on here to make the
    // first quad's lack of it the work of the call itself. The last argument decides: true draws
    // without the test, false with it. Unlike DrawQuad2D, both passes carry the alpha they are
    // given.
    gl_.SetEnabled(GL_DEPTH_TEST, true);
    DrawQuad2DDepth(5, 0, 0, -0.5f, 10, 10, 1, 1, 1, 0.25f, true);
    DrawQuad2DDepth(6, 0, 0, -0.5f, 10, 10, 1, 1, 1, 0.25f, false);
    const auto quads = gl_.Quads();
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_FALSE(quads[0].depthTest);
    EXPECT_TRUE(quads[1].depthTest);
    EXPECT_FLOAT_EQ(quads[0].vertices[0].colour[3], 0.25f);
    EXPECT_FLOAT_EQ(quads[1].vertices[0].colour[3], 0.25f);
    EXPECT_NEAR(quads[0].vertices[0].eye[2], -0.5, 1e-6);
}

TEST_F(Draw2D, BeginAndEndFrameThePixelProjection) {
    // A second recorder is used because the fixture's has already been through Begin2D, and this
    // test needs to put its own matrices in place first.
    GLRecorder gl;
    gl.Install();
    const GLMatrix before = GLMatrix::Perspective(45, 1, 1, 9999);
    gl.MatrixMode(GL_PROJECTION);
    // Multiplying acts as a load only because the new recorder's matrices start as the identity;
    // the comparison with the saved matrix after End2D relies on that.
    gl.MultMatrix(before);
    gl.MatrixMode(GL_MODELVIEW);
    gl.MultMatrix(GLMatrix::Translation(1, 2, 3));
    gl.SetEnabled(GL_DEPTH_TEST, true);
    Begin2D();
    EXPECT_EQ(gl.Top(GL_PROJECTION).m, GLMatrix::Ortho(0, 1024, 0, 768, -1, 1).m);
    EXPECT_EQ(gl.Top(GL_MODELVIEW).m, GLMatrix::Identity().m);
    EXPECT_FALSE(gl.IsEnabled(GL_DEPTH_TEST));
    End2D();
    EXPECT_EQ(gl.Top(GL_PROJECTION).m, before.m);
    EXPECT_EQ(gl.Top(GL_MODELVIEW).m, GLMatrix::Translation(1, 2, 3).m);
    EXPECT_TRUE(gl.IsEnabled(GL_DEPTH_TEST));
    // Nothing in this test turns lighting on, so this is a state End2D is expected to leave, not
    // one it is handed.
    EXPECT_TRUE(gl.IsEnabled(GL_LIGHTING));
}

// Each glyph of font slot 0 gets its own pair of texture numbers, 1000 + g for the image and 2000
// + g for the mask, so a recorded quad tells which glyph was drawn. The slot is shared with other
// tests, hence the copy that is put back at the end.
class Text : public Draw2D {
protected:
    void SetUp() override {
        Draw2D::SetUp();
        VRKFontDef* font = GetFontDef(0);
        ASSERT_NE(font, nullptr);
        saved_ = *font;
        for (int g = 0; g < 128; ++g) font->iGlyphImageIds[g] = 1000 + g, font->iGlyphMaskIds[g] = 2000 + g;
    }
    void TearDown() override { *GetFontDef(0) = saved_; }
    VRKFontDef saved_{};
};

struct Glyph {
    GLuint mask, image;
    double left, top;  // window x, window y of the top edge
    float r, g, b;
};

// Quads are read in pairs, mask then image, and the place and colour come from the image. The mask
// must stay white whatever the text colour, because a tint would change how much background it
// keeps. An odd number of quads fails the check at the end instead of being read past.
std::vector<Glyph> Glyphs(const GLRecorder& gl) {
    std::vector<Glyph> out;
    const auto quads = gl.Quads();
    for (size_t i = 0; i + 1 < quads.size(); i += 2) {
        const auto& image = quads[i + 1];
        out.push_back({quads[i].texture, image.texture, image.vertices[1].window[0], image.vertices[1].window[1],
                       image.vertices[0].colour[0], image.vertices[0].colour[1], image.vertices[0].colour[2]});
        EXPECT_EQ(quads[i].blendDestination, GLenum(GL_ZERO));
        EXPECT_EQ(quads[i].vertices[0].colour, (std::array<float, 4>{1, 1, 1, 1}));
    }
    EXPECT_EQ(quads.size() % 2, 0u);
    return out;
}

TEST_F(Text, GlyphsOfLettersDigitsAndSlash) {
    // Glyphs 23 wide with spacing 0.75: the pen steps trunc(17.25) = 17.
    DrawText("Ab1/ z", 0, 23, 20, 0.75f, 10, 100, 0.5f, 0.25f, 1);
    const std::vector<int> glyphs = {0, 1, 31, 40, 25};
    // The space draws nothing but still takes a step, so pen 4 is missing and the z starts at 10 +
    // 17 * 5 = 95. With an untruncated step of 17.25 it would start at 96.25.
    const std::vector<int> pens = {0, 1, 2, 3, 5};
    const auto drawn = Glyphs(gl_);
    ASSERT_EQ(drawn.size(), glyphs.size());
    for (size_t i = 0; i < glyphs.size(); ++i) {
        EXPECT_EQ(drawn[i].mask, GLuint(2000 + glyphs[i])) << i;
        EXPECT_EQ(drawn[i].image, GLuint(1000 + glyphs[i])) << i;
        EXPECT_DOUBLE_EQ(drawn[i].left, 10 + 17 * pens[i]) << i;
        EXPECT_DOUBLE_EQ(drawn[i].top, 768 - 100) << i;
        EXPECT_FLOAT_EQ(drawn[i].g, 0.25f);
    }
}

TEST_F(Text, OtherCharactersOnlyAdvance) {
    DrawText("-.!?", 0, 24, 24, 1.0f, 0, 0, 1, 1, 1);
    EXPECT_TRUE(gl_.Quads().empty());
    // The recorder is not cleared in between, so the last check covers both the null text and the
    // font slot that does not exist.
    DrawText(nullptr, 0, 24, 24, 1.0f, 0, 0, 1, 1, 1);
    DrawText("abc", 99, 24, 24, 1.0f, 0, 0, 1, 1, 1);  // no such font slot
    EXPECT_TRUE(gl_.Quads().empty());
}

// Offsets count from the top of the window, so the shadow at y 60 + 2 = 62 has its top edge at 768
// - 62 = 706, below the text's 708. Drawn second, the text covers the shadow where they overlap.
TEST_F(Text, ShadowFirstInBlackTwoPixelsOff) {
    DrawTextShadowed("a", 0, 16, 16, 0.75f, 50, 60, 1, 0.66f, 0);
    const auto drawn = Glyphs(gl_);
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_DOUBLE_EQ(drawn[0].left, 52);
    EXPECT_DOUBLE_EQ(drawn[0].top, 768 - 62);
    EXPECT_FLOAT_EQ(drawn[0].r, 0);
    EXPECT_DOUBLE_EQ(drawn[1].left, 50);
    EXPECT_DOUBLE_EQ(drawn[1].top, 768 - 60);
    EXPECT_FLOAT_EQ(drawn[1].r, 1);
}

}  // namespace
