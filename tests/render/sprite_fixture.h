// What the sprite tests share: a recorder, texture sizes for the ids they
// draw, the definition tables and light arrays put back afterwards, a
// viewing party with a heading, and the quads of the recording reduced to
// their passes and extents (model-view applied).
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/render/textures.h"
#include "engine/render/vrk_render_state.h"
#include "engine/render/vrk_view.h"
#include "engine/runtime/vrk_map_lighting.h"
#include "engine/world/resource_registry.h"
#include "engine/world/vrk_objects.h"
#include "support/render/gl_recorder.h"

namespace spritefix {

// One drawn quad: its texture, pass and extent in eye space.
struct Pass {
    GLuint texture = 0;
    bool mask = false;  // multiplied into the frame
    double minX = 0, maxX = 0, minY = 0, maxY = 0, minZ = 0, maxZ = 0;
    std::array<float, 4> colour{};
    double Width() const { return std::max(maxX - minX, maxY - minY); }
    double Height() const { return maxZ - minZ; }
    double CentreX() const { return (minX + maxX) / 2; }
    double CentreY() const { return (minY + maxY) / 2; }
};

inline std::vector<Pass> Passes(const GLRecorder& gl) {
    std::vector<Pass> out;
    for (const GLRecordedPrimitive& q : gl.Quads()) {
        Pass p;
        p.texture = q.texture;
        p.mask = q.blend && q.blendSource == GL_DST_COLOR && q.blendDestination == GL_ZERO;
        p.colour = q.vertices[0].colour;
        p.minX = p.maxX = q.vertices[0].eye[0];
        p.minY = p.maxY = q.vertices[0].eye[1];
        p.minZ = p.maxZ = q.vertices[0].eye[2];
        for (const GLRecordedVertex& v : q.vertices) {
            p.minX = std::min(p.minX, v.eye[0]), p.maxX = std::max(p.maxX, v.eye[0]);
            p.minY = std::min(p.minY, v.eye[1]), p.maxY = std::max(p.maxY, v.eye[1]);
            p.minZ = std::min(p.minZ, v.eye[2]), p.maxZ = std::max(p.maxZ, v.eye[2]);
        }
        out.push_back(p);
    }
    return out;
}

// The textures of the passes in order, masks and images alike.
inline std::vector<GLuint> Textures(const std::vector<Pass>& passes) {
    std::vector<GLuint> t;
    for (const Pass& p : passes) t.push_back(p.texture);
    return t;
}

class SpriteTest : public ::testing::Test {
protected:
    GLRecorder gl_;
    VRKPlayer viewer_;

    void SetUp() override {
        Restore();
        gl_.Install();
        Face(0);
    }
    void TearDown() override { Restore(); }
    // The tables, sizes, lights and switch as at process start.
    static void Restore() {
        ResetAllResourceDefs();
        TextureWidths.Clear();
        TextureHeights.Clear();
        std::memset(VRK_Lighting().xCornerLight, 0, sizeof(VRK_Lighting().xCornerLight));
        VRK_Render().bFullBright = 0;
    }
    // The viewer's heading, 0 north, 90 east, 180 south, 270 west.
    void Face(int direction) { viewer_.f3HeadRotation = {0, 0, float(90 * direction)}; }
    // A texture size as the loader stores it.
    static void Size(int id, int width, int height) {
        TextureWidths.Set(id, width);
        TextureHeights.Set(id, height);
    }
    static void Light(int x, int y, float r, float g, float b) {
        VRK_Lighting().xCornerLight[x][y][0] = r, VRK_Lighting().xCornerLight[x][y][1] = g,
        VRK_Lighting().xCornerLight[x][y][2] = b;
    }
    std::vector<Pass> Drawn() const { return Passes(gl_); }
    bool ModelViewIsIdentity() const {
        const GLMatrix& m = gl_.Top(GL_MODELVIEW);
        for (int i = 0; i < 16; ++i)
            if (std::abs(m.m[size_t(i)] - GLMatrix{}.m[size_t(i)]) > 1e-6) return false;
        return true;
    }
};

}  // namespace spritefix
