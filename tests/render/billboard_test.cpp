// Billboards on the recording GL back end: where the quad stands, which
// way its picture runs, and the blending of its two passes.
#include "engine/render/vrk_billboard.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "support/render/gl_recorder.h"

namespace {

class Billboard : public ::testing::Test {
protected:
    GLRecorder gl_;
    void SetUp() override { gl_.Install(); }

    const GLRecordedPrimitive& OnlyQuad() {
        const auto& p = gl_.Primitives();
        EXPECT_EQ(p.size(), 1u);
        return p.back();
    }
};

TEST_F(Billboard, ResetGivesTheDefaults) {
    VRKBillboard b;
    b.iTexture = 9, b.fDepth = 3, b.abFlip[1] = 1, b.fRed = 0.25f, b.fWidthFactor2 = 7;
    ResetBillboard(&b);
    EXPECT_EQ(b.iTexture, 0);
    EXPECT_EQ(b.iPass, 0);
    EXPECT_EQ(b.fRed, 1.0f);
    EXPECT_EQ(b.fBlue, 1.0f);
    EXPECT_EQ(b.fWidthFactor1, 1.0f);
    EXPECT_EQ(b.fHeightFactor2, 1.0f);
    EXPECT_EQ(b.fWidthFactor2, 1.0f);
    EXPECT_EQ(b.fDepth, 0.0f);
    EXPECT_EQ(b.fBase, 0.0f);
    EXPECT_EQ(b.iObjectDirection, 0);
    EXPECT_EQ(b.abFlip[1], 0);
    EXPECT_EQ(sizeof(VRKBillboard), 80u);
}

// Width 2 x 3 = 6, height 2 x 0.5 x 2 = 2; lateral 0.25 tiles = 2 units,
// lift 0.5 = 4, base 1 = 8; depth 1.5 toward a north-facing viewer is -y.
TEST_F(Billboard, GeometryFromTheFactorsFacingNorth) {
    VRKBillboard b;
    ResetBillboard(&b);
    b.iTexture = 77, b.fWidthFactor1 = 2, b.fWidthFactor2 = 3, b.fHeightFactor1 = 0.5f, b.fHeightFactor2 = 2;
    b.fLateral = 0.25f, b.fLift = 0.5f, b.fBase = 1, b.fDepth = 1.5f, b.fViewerAngle = 10;
    b.fRed = 0.2f, b.fGreen = 0.4f, b.fBlue = 0.6f;
    ASSERT_TRUE(DrawBillboard(b));
    const GLRecordedPrimitive& q = OnlyQuad();
    EXPECT_EQ(q.mode, GLenum(GL_QUADS));
    EXPECT_EQ(q.texture, 77u);
    ASSERT_EQ(q.vertices.size(), 4u);
    const double want[4][3] = {{-1, -1.5, 14}, {5, -1.5, 14}, {5, -1.5, 12}, {-1, -1.5, 12}};
    const float tex[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int i = 0; i < 4; ++i) {
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(q.vertices[i].object[k], want[i][k], 1e-5) << i << "," << k;
        EXPECT_EQ(q.vertices[i].texCoord[0], tex[i][0]) << i;
        EXPECT_EQ(q.vertices[i].texCoord[1], tex[i][1]) << i;
        EXPECT_FLOAT_EQ(q.vertices[i].colour[0], 0.2f);
        EXPECT_FLOAT_EQ(q.vertices[i].colour[3], 0.5f);  // image pass
    }
}

struct TurnCase {
    float angle;
    int direction;
    bool alongX;  // the quad lies in a plane y = d (else x = d)
    float depthSign;
    bool mirrored;  // s runs 1 to 0 from left to right
};

void PrintTo(const TurnCase& c, std::ostream* os) { *os << "angle " << c.angle << " direction " << c.direction; }

class BillboardTurn : public Billboard, public ::testing::WithParamInterface<TurnCase> {};

TEST_P(BillboardTurn, PlaneDepthAndMirror) {
    const TurnCase& c = GetParam();
    VRKBillboard b;
    ResetBillboard(&b);
    b.fViewerAngle = c.angle, b.iObjectDirection = c.direction, b.fDepth = 2, b.fWidthFactor1 = 4;
    DrawBillboard(b);
    const GLRecordedPrimitive& q = OnlyQuad();
    ASSERT_EQ(q.vertices.size(), 4u);
    const int plane = c.alongX ? 1 : 0, across = c.alongX ? 0 : 1;
    for (const auto& v : q.vertices) EXPECT_FLOAT_EQ(float(v.object[plane]), 2 * c.depthSign);
    EXPECT_FLOAT_EQ(float(q.vertices[0].object[across]), -2);  // top left
    EXPECT_FLOAT_EQ(float(q.vertices[1].object[across]), 2);   // top right
    EXPECT_EQ(q.vertices[0].texCoord[0], c.mirrored ? 1.0f : 0.0f);
    EXPECT_EQ(q.vertices[1].texCoord[0], c.mirrored ? 0.0f : 1.0f);
}

// rel = |direction - facing + 4| mod 4: an even facing mirrors rel 1 only,
// an odd facing rel 2 only (so an object facing the same odd way never).
INSTANTIATE_TEST_SUITE_P(Facings, BillboardTurn,
                         ::testing::Values(TurnCase{0, 0, true, -1, false}, TurnCase{0, 1, true, -1, true},
                                           TurnCase{0, 2, true, -1, false}, TurnCase{0, 3, true, -1, false},
                                           TurnCase{180, 3, true, 1, true}, TurnCase{180, 1, true, 1, false},
                                           TurnCase{90, 1, false, -1, false}, TurnCase{90, 3, false, -1, true},
                                           TurnCase{90, 2, false, -1, false}, TurnCase{270, 3, false, 1, false},
                                           TurnCase{270, 1, false, 1, true}, TurnCase{270, 0, false, 1, false},
                                           TurnCase{-30, 1, true, -1, true}, TurnCase{350, 0, true, -1, false}));

TEST_F(Billboard, FlipsSwapTheTextureEdges) {
    VRKBillboard b;
    ResetBillboard(&b);
    b.abFlip[0] = 1;  // vertical
    DrawBillboard(b);
    b.abFlip[0] = 0, b.abFlip[1] = 1;  // horizontal
    DrawBillboard(b);
    b.abFlip[0] = 1, b.iObjectDirection = 1;  // both, and seen from the side
    DrawBillboard(b);
    const auto& p = gl_.Primitives();
    ASSERT_EQ(p.size(), 3u);
    EXPECT_EQ(p[0].vertices[0].texCoord[1], 1.0f);  // top edge shows the bottom row
    EXPECT_EQ(p[0].vertices[2].texCoord[1], 0.0f);
    EXPECT_EQ(p[0].vertices[0].texCoord[0], 0.0f);
    EXPECT_EQ(p[1].vertices[0].texCoord[0], 1.0f);
    EXPECT_EQ(p[1].vertices[0].texCoord[1], 0.0f);
    EXPECT_EQ(p[2].vertices[0].texCoord[0], 0.0f);  // flipped and mirrored: as is
    EXPECT_EQ(p[2].vertices[0].texCoord[1], 1.0f);
}

TEST_F(Billboard, MaskThenImagePasses) {
    VRKBillboard b;
    ResetBillboard(&b);
    b.iTexture = 5, b.iPass = 1;
    DrawBillboard(b);
    EXPECT_TRUE(gl_.IsEnabled(GL_BLEND));
    b.iTexture = 4, b.iPass = 0;
    DrawBillboard(b);
    EXPECT_FALSE(gl_.IsEnabled(GL_BLEND));
    const auto& p = gl_.Primitives();
    ASSERT_EQ(p.size(), 2u);
    EXPECT_TRUE(p[0].blend);
    EXPECT_EQ(p[0].blendSource, GLenum(GL_DST_COLOR));
    EXPECT_EQ(p[0].blendDestination, GLenum(GL_ZERO));
    EXPECT_EQ(p[0].texture, 5u);
    EXPECT_FLOAT_EQ(p[0].vertices[0].colour[3], 1.0f);
    EXPECT_TRUE(p[1].blend);
    EXPECT_EQ(p[1].blendSource, GLenum(GL_ONE));
    EXPECT_EQ(p[1].blendDestination, GLenum(GL_ONE));
    EXPECT_FLOAT_EQ(p[1].vertices[0].colour[3], 0.5f);
}

// The batch tests a box's corners four at a time; what it finds must be
// what the corners projected one by one give, to the last bit of the
// pixels they may cover, for boxes of every shape (one to eight corners)
// anywhere about the eye: inside the view, across its planes, behind the
// eye, huge, and not a number.
TEST(BillboardCornerTests, FourAtATimeAgreeWithOneByOne) {
    // A perspective projection (near 0.5, far 400, 60 degrees), as the view
    // sets, and model-views turned and moved about it.
    const float n = 0.5f, f = 400.0f, fy = 1.0f / std::tan(0.5236f), aspect = 4.0f / 3.0f;
    const float projection[16] = {fy / aspect,         0, 0, 0, 0, fy, 0, 0, 0, 0, (f + n) / (n - f), -1, 0, 0,
                                  2 * f * n / (n - f), 0};
    const float viewports[2][4] = {{0, 0, 256, 192}, {0, 0, 1024, 768}};
    std::mt19937 random(63);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    const float kNaN = std::numeric_limits<float>::quiet_NaN(), kHuge = 3e38f;
    int boxes = 0, disagreeing = 0;
    for (int turn = 0; turn < 24; ++turn) {
        const float a = unit(random) * 3.1416f, pitch = unit(random) * 0.6f;
        const float ca = std::cos(a), sa = std::sin(a), cp = std::cos(pitch), sp = std::sin(pitch);
        // Turned about z, tipped about x, then moved away from the eye.
        const float modelView[16] = {ca,
                                     sa * cp,
                                     -sa * sp,
                                     0,
                                     -sa,
                                     ca * cp,
                                     -ca * sp,
                                     0,
                                     0,
                                     sp,
                                     cp,
                                     0,
                                     unit(random) * 40,
                                     unit(random) * 8,
                                     -unit(random) * 60 - 30,
                                     1};
        for (int k = 0; k < 200; ++k) {
            float box[2][3];
            const float scale = k % 3 == 0 ? 2.0f : k % 3 == 1 ? 20.0f : 120.0f;
            for (int axis = 0; axis < 3; ++axis) {
                box[0][axis] = unit(random) * scale;
                box[1][axis] = box[0][axis] + (unit(random) + 1.0f) * scale * 0.5f;
            }
            // Flat on one or two axes (four and two corners), or a point.
            const int flat = k % 7;
            if (flat >= 1 && flat <= 3) box[1][flat - 1] = box[0][flat - 1];
            if (flat == 4) box[1][0] = box[0][0], box[1][1] = box[0][1];
            if (flat == 5) box[1][0] = box[0][0], box[1][1] = box[0][1], box[1][2] = box[0][2];
            if (k % 50 == 7) box[0][k % 3] = kNaN;
            if (k % 50 == 11) box[1][k % 3] = kHuge;
            if (k % 50 == 13) box[0][k % 3] = -kHuge;
            for (const auto& viewport : viewports) {
                ++boxes;
                if (!VRK_BillboardCornerTestsAgree(box, modelView, projection, viewport)) ++disagreeing;
            }
        }
    }
    EXPECT_EQ(disagreeing, 0) << "of " << boxes << " boxes";
    // A box straddling the eye and one wholly behind it, under no turn.
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    const float across[2][3] = {{-4, -4, -10}, {4, 4, 10}}, behind[2][3] = {{-4, -4, 5}, {4, 4, 9}};
    EXPECT_TRUE(VRK_BillboardCornerTestsAgree(across, identity, projection, viewports[0]));
    EXPECT_TRUE(VRK_BillboardCornerTestsAgree(behind, identity, projection, viewports[0]));
    // Near corners in front of the eye by less than the rounding allows:
    // not taken as in front.
    const float grazing[2][3] = {{-1e-4f, -1e-4f, -1.00005e-3f}, {1e-4f, 1e-4f, -0.5f}};
    EXPECT_TRUE(VRK_BillboardCornerTestsAgree(grazing, identity, projection, viewports[0]));
}

}  // namespace
