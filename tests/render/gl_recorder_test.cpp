// The recording back end: its matrix stacks put each vertex where GL would.
#include "support/render/gl_recorder.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

void ExpectNear3(const std::array<double, 3>& got, double x, double y, double z, const char* what) {
    EXPECT_NEAR(got[0], x, 1e-9) << what;
    EXPECT_NEAR(got[1], y, 1e-9) << what;
    EXPECT_NEAR(got[2], z, 1e-9) << what;
}

// The projection spans the same 256 by 192 as the viewport, so one unit is one pixel. Depth 0 lies
// midway between -1 and 1 and so lands at window depth 0.5.
TEST(GLRecorder, TwoDimensionalQuadsLandOnWindowPixels) {
    GLRecorder rec;
    rec.Install();
    const VRKGLApi& gl = VRKGL();
    gl.Viewport(0, 0, 256, 192);
    gl.MatrixMode(GL_PROJECTION);
    gl.LoadIdentity();
    gl.Ortho(0, 256, 0, 192, -1, 1);
    gl.MatrixMode(GL_MODELVIEW);
    gl.LoadIdentity();
    gl.Enable(GL_TEXTURE_2D);
    gl.Enable(GL_BLEND);
    gl.BlendFunc(GL_DST_COLOR, GL_ZERO);
    gl.BindTexture(GL_TEXTURE_2D, 12);
    gl.PushMatrix();
    // The later call applies to the vertex first: corner (5, 5) is scaled to (10, 10), then moved
    // to (20, 30). Swapping the two calls would double the offset as well.
    gl.Translatef(10, 20, 0);
    gl.Scalef(2, 2, 1);
    gl.Begin(GL_QUADS);
    // Set once before the first vertex; as current state it holds for all four, which is why the
    // last vertex is the one checked.
    gl.Color4f(0.5f, 0.25f, 1.0f, 1.0f);
    gl.TexCoord2f(0, 1);
    gl.Vertex2f(0, 0);
    gl.TexCoord2f(1, 1);
    gl.Vertex2f(5, 0);
    gl.TexCoord2f(1, 0);
    gl.Vertex2f(5, 5);
    gl.TexCoord2f(0, 0);
    gl.Vertex2f(0, 5);
    gl.End();
    gl.PopMatrix();
    // Changed after the first quad has ended. That quad must still report blending, so state is
    // kept with each primitive and not read when asked for.
    gl.Disable(GL_BLEND);
    gl.Begin(GL_QUADS);
    gl.Vertex2f(1, 1);
    gl.Vertex2f(2, 1);
    gl.Vertex2f(2, 2);
    gl.Vertex2f(1, 2);
    gl.End();

    std::vector<GLRecordedPrimitive> quads = rec.Quads();
    ASSERT_EQ(quads.size(), 2u);
    const GLRecordedPrimitive& q = quads[0];
    EXPECT_EQ(q.texture, 12u);
    EXPECT_TRUE(q.textured);
    EXPECT_TRUE(q.blend);
    EXPECT_EQ(q.blendSource, static_cast<GLenum>(GL_DST_COLOR));
    EXPECT_EQ(q.blendDestination, static_cast<GLenum>(GL_ZERO));
    ExpectNear3(q.vertices[0].window, 10, 20, 0.5, "first corner");
    ExpectNear3(q.vertices[2].window, 20, 30, 0.5, "opposite corner");
    EXPECT_EQ(q.vertices[1].texCoord, (std::array<float, 2>{1, 1}));
    EXPECT_EQ(q.vertices[3].colour, (std::array<float, 4>{0.5f, 0.25f, 1.0f, 1.0f}));
    // The pop undid the translation and the scale.
    EXPECT_FALSE(quads[1].blend);
    ExpectNear3(quads[1].vertices[0].window, 1, 1, 0.5, "after the pop");
}

TEST(GLRecorder, WorldSpaceUndoesTheViewMatrix) {
    GLRecorder rec;
    rec.Install();
    const VRKGLApi& gl = VRKGL();
    gl.MatrixMode(GL_PROJECTION);
    gl.LoadIdentity();
    gl.Perspective(45.0, 1.0, 1.0, 9999.0);
    gl.MatrixMode(GL_MODELVIEW);
    gl.LoadIdentity();
    // A camera turned about x and moved; then an object placed in the world.
    gl.Rotatef(-90, 1, 0, 0);
    gl.Translatef(-8, 16, -4);
    // The same product as the two GL calls above, handed over without the object's own
    // translation. The recorder can then take the camera out of the modelview matrix and leave the
    // object's placement.
    GLMatrix view = GLMatrix::Rotation(-90, 1, 0, 0) * GLMatrix::Translation(-8, 16, -4);
    rec.SetViewMatrix(view);
    gl.Translatef(24, -40, 0);
    gl.Begin(GL_QUADS);
    gl.Vertex3f(1, 2, 3);
    gl.Vertex3f(0, 0, 0);
    gl.Vertex3f(0, 0, 0);
    gl.Vertex3f(0, 0, 0);
    gl.End();
    const std::vector<GLRecordedPrimitive> quads = rec.Quads();
    ASSERT_EQ(quads.size(), 1u);
    const GLRecordedVertex& v = quads[0].vertices[0];
    // Only the object's translation remains: (1 + 24, 2 - 40, 3 + 0).
    ExpectNear3(v.world, 25, -38, 3, "world");
    // Eye space: moved by the camera, then turned: (x, y, z) -> (x, z, -y).
    ExpectNear3(v.eye, 25 - 8, 3 - 4, -(-38 + 16), "eye");
}

TEST(GLRecorder, MatrixInverseAndUnderflow) {
    // The uneven scale matters: with it, transposing the rotation part would not give the inverse.
    GLMatrix m = GLMatrix::Translation(1, 2, 3) * GLMatrix::Rotation(30, 0, 0, 1) * GLMatrix::Scaling(2, 4, 8);
    GLMatrix i = m * m.Inverse();
    // Indices 0, 5, 10 and 15 are the diagonal of the 4 by 4 matrix, where the identity has its
    // ones.
    for (int k = 0; k < 16; ++k) EXPECT_NEAR(i.m[k], k % 5 == 0 ? 1.0 : 0.0, 1e-12) << k;
    GLRecorder rec;
    rec.Install();
    VRKGL().MatrixMode(GL_MODELVIEW);
    VRKGL().Translatef(1, 0, 0);
    VRKGL().PopMatrix();  // underflow: GL keeps the matrix
    // Element 12 is the x translation in GL's column-major layout, so 1 means the translation
    // survived the extra pop.
    EXPECT_NEAR(rec.Top(GL_MODELVIEW).m[12], 1.0, 1e-12);
    rec.Uninstall();
    // Compares addresses: after Uninstall the current table must be the real one itself, not a
    // copy.
    EXPECT_EQ(&VRKGL(), &VRKGL_Real());
}

}  // namespace
