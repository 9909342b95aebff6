// The bump-mapping test scene and its entry points, on the recording GL
// back end (which hands out four recording multitexture entry points).
#include "engine/render/vrk_bump_scene.h"

#include <GL/gl.h>
#include <GL/glext.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "support/render/gl_recorder.h"
#include "support/test_support.h"

namespace {

class BumpScene : public ::testing::Test {
protected:
    qdltest::TempDir dir_;  // the cube map writes 3D_init.txt
    GLRecorder gl_;
    void SetUp() override {
        ResetMultitextureEntryPoints();
        gl_.Install();
    }
    void TearDown() override { ResetMultitextureEntryPoints(); }
};

TEST(MultitextureNames, AreTheArbNamesInFetchOrder) {
    EXPECT_STREQ(kVRKMultitextureNames[0], "glActiveTextureARB");
    EXPECT_STREQ(kVRKMultitextureNames[1], "glClientActiveTextureARB");
    const char* suffixes[8] = {"d", "dv", "f", "fv", "i", "iv", "s", "sv"};
    for (int n = 1; n <= 4; ++n)
        for (int k = 0; k < 8; ++k) {
            std::string name = "glMultiTexCoord" + std::to_string(n) + suffixes[k] + "ARB";
            EXPECT_EQ(kVRKMultitextureNames[2 + (n - 1) * 8 + k], name);
        }
    EXPECT_STREQ(kVRKMultitextureNames[33], "glMultiTexCoord4svARB");
}

TEST_F(BumpScene, LoaderAsksForEveryNameAndKeepsWhatItGets) {
    EXPECT_EQ(LoadMultitextureEntryPoints(), 4);  // the recorder's four
    EXPECT_EQ(gl_.CountOf("glutGetProcAddress"), 34u);
    EXPECT_NE(GetMultitextureEntryPoint(0), nullptr);
    EXPECT_NE(GetMultitextureEntryPoint(1), nullptr);
    EXPECT_NE(GetMultitextureEntryPoint(12), nullptr);  // 2f
    EXPECT_NE(GetMultitextureEntryPoint(20), nullptr);  // 3f
    EXPECT_EQ(GetMultitextureEntryPoint(2), nullptr);
    EXPECT_EQ(GetMultitextureEntryPoint(-1), nullptr);
    EXPECT_EQ(GetMultitextureEntryPoint(34), nullptr);
}

// The first frame fetches and builds its cube map; every frame draws one
// quad whose units hold the cube map, the normal map 16 and a modulation.
TEST_F(BumpScene, FirstFrameSetsUpThenEachFrameDrawsTheDot3Quad) {
    std::string out = qdltest::Capture([] { DrawBumpTestScene(); }).out;
    ASSERT_EQ(GetBumpSceneFrameCount(), 1);
    EXPECT_EQ(gl_.CountOf("glutGetProcAddress"), 34u);
    const GLuint cube = 1;  // the recorder's first generated name
    ASSERT_NE(gl_.Texture(cube, GL_TEXTURE_CUBE_MAP_POSITIVE_X), nullptr);
    EXPECT_EQ(gl_.Texture(cube, GL_TEXTURE_CUBE_MAP_POSITIVE_X)->width, 128);

    auto quads = gl_.Quads();
    ASSERT_EQ(quads.size(), 1u);
    const GLRecordedPrimitive& q = quads[0];
    EXPECT_TRUE(q.units[0].enabledCubeMap);
    EXPECT_EQ(q.units[0].boundCubeMap, cube);
    EXPECT_TRUE(q.units[1].enabled2D);
    EXPECT_EQ(q.units[1].bound2D, 16u);
    EXPECT_TRUE(q.units[2].enabled2D);

    // Frame 1: a = 2 * 3.141519 / 360.
    const double a = 1.0 / 360.0 * 2.0 * 3.141519;
    const float s = float(std::sin(a) + 0.5), c = float(std::cos(a) + 0.5);
    const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    const float uv[4][2] = {{0, 0}, {1, 0}, {1, -1}, {0, -1}};
    for (int i = 0; i < 4; ++i) {
        const GLRecordedVertex& v = q.vertices[size_t(i)];
        EXPECT_FLOAT_EQ(float(v.object[0]), corners[i][0]);
        EXPECT_FLOAT_EQ(float(v.object[1]), corners[i][1]);
        EXPECT_FLOAT_EQ(float(v.object[2]), -1.0f);
        EXPECT_FLOAT_EQ(v.unitTexCoord[0][0], s - corners[i][0]) << i;
        EXPECT_FLOAT_EQ(v.unitTexCoord[0][1], -(c - corners[i][1])) << i;
        EXPECT_FLOAT_EQ(v.unitTexCoord[0][2], 0.5f);
        EXPECT_FLOAT_EQ(v.unitTexCoord[1][0], uv[i][0]);
        EXPECT_FLOAT_EQ(v.unitTexCoord[1][1], uv[i][1]);
    }
    // Seen from (0, 0, 2): the quad lies 3 units ahead.
    EXPECT_NEAR(q.vertices[0].eye[2], -3.0, 1e-6);
    char line[96];
    std::snprintf(line, sizeof(line), "Vertex1: %f %f %f\n", s + 1, -(c + 1), 0.5);
    EXPECT_NE(out.find(line), std::string::npos) << out;

    // The combiners: unit 0 replaces with the cube map, unit 1 dots.
    EXPECT_EQ(gl_.TexEnv(1, GL_COMBINE_RGB_ARB), GL_DOT3_RGB_ARB);
    EXPECT_EQ(gl_.TexEnv(0, GL_COMBINE_RGB_ARB), GL_REPLACE);

    // Afterwards only unit 0 stays active, without the cube map.
    EXPECT_EQ(gl_.ActiveUnit(), 0);
    EXPECT_FALSE(gl_.IsEnabledOn(0, GL_TEXTURE_CUBE_MAP));
    EXPECT_FALSE(gl_.IsEnabledOn(1, GL_TEXTURE_2D));
    EXPECT_FALSE(gl_.IsEnabledOn(2, GL_TEXTURE_2D));
    EXPECT_EQ(gl_.TexEnv(1, GL_TEXTURE_ENV_MODE), GL_MODULATE);

    // Later frames neither fetch again nor build another cube map; the
    // light turns a degree per frame.
    gl_.Clear();
    qdltest::Capture([] { DrawBumpTestScene(); });
    EXPECT_EQ(gl_.CountOf("glutGetProcAddress"), 0u);
    EXPECT_EQ(gl_.CountOf("glGenTextures"), 0u);
    EXPECT_EQ(GetBumpSceneFrameCount(), 2);
    const double a2 = 2.0 / 360.0 * 2.0 * 3.141519;
    EXPECT_FLOAT_EQ(gl_.Quads()[0].vertices[0].unitTexCoord[0][0], float(std::sin(a2) + 0.5) + 1.0f);
}

// Each entry point the scene calls, missing: nothing drawn, said once.
TEST_F(BumpScene, MissingEntryPointDrawsNothingAndSaysSoOnce) {
    for (const char* name : {"glActiveTextureARB", "glMultiTexCoord2fARB", "glMultiTexCoord3fARB"}) {
        SCOPED_TRACE(name);
        ResetMultitextureEntryPoints();
        GLRecorder gl;
        gl.Install();
        gl.HideProc(name);
        qdltest::Captured first = qdltest::Capture([] { DrawBumpTestScene(); });
        qdltest::Captured second = qdltest::Capture([] { DrawBumpTestScene(); });
        EXPECT_NE((first.out + first.err).find(name), std::string::npos);
        EXPECT_EQ(second.out + second.err, "");
        EXPECT_TRUE(gl.Primitives().empty());
        EXPECT_EQ(gl.CountOf("glClear"), 0u);
        EXPECT_EQ(GetBumpSceneFrameCount(), 0);
    }
}

TEST(StaticVector3, HoldsTheLastValuesInOnePlace) {
    float* a = SetStaticVector3(1, 2, 3);
    EXPECT_EQ(a[0], 1.0f);
    EXPECT_EQ(a[2], 3.0f);
    float* b = SetStaticVector3(-4, 5.5f, 0);
    EXPECT_EQ(a, b);
    EXPECT_EQ(a[0], -4.0f);
    EXPECT_EQ(a[1], 5.5f);
}

}  // namespace
