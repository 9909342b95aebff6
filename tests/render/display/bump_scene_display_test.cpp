// The bump-mapping test scene on the real GL back end (Mesa's software
// rasteriser under xvfb-run).
#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "engine/render/textures.h"
#include "engine/render/vrk_bump_scene.h"
#include "support/render/gl_harness.h"
#include "support/test_support.h"

namespace {

TEST(BumpSceneDisplay, FindsAllEntryPointsAndDrawsForASecond) {
    glharness::Window* window = glharness::Window::Get();
    ASSERT_NE(window, nullptr) << "no display";
    qdltest::TempDir dir;  // 3D_init.txt
    ResetMultitextureEntryPoints();
    EXPECT_EQ(LoadMultitextureEntryPoints(), kVRKMultitextureEntryPoints);

    // A flat normal map (straight out of the quad) in texture 16.
    std::vector<unsigned char> flat(8 * 8 * 3);
    for (size_t i = 0; i < flat.size(); i += 3) flat[i] = 128, flat[i + 1] = 128, flat[i + 2] = 255;
    glBindTexture(GL_TEXTURE_2D, 16);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 8, 8, 0, GL_RGB, GL_UNSIGNED_BYTE, flat.data());

    window->MakeCurrent();
    glViewport(0, 0, window->Width(), window->Height());
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(45, 1, 1, 100);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glClearColor(0, 0, 0, 1);
    ResetMultitextureEntryPoints();

    int frames = 0;
    bool lit = true;
    std::string out = qdltest::Capture([&] {
        const auto start = std::chrono::steady_clock::now();
        while (std::chrono::steady_clock::now() - start < std::chrono::seconds(1)) {
            DrawBumpTestScene();
            if (GetBumpSceneFrameCount() == frames) break;  // not drawn
            ++frames;
            // The quad covers the centre; lit by a light ahead of it.
            if (frames == 1) lit = window->At(window->Width() / 2, window->Height() / 2) != qdltest::Rgb{0, 0, 0};
            window->Swap();
        }
    }).out;
    EXPECT_GT(frames, 0);
    EXPECT_EQ(GetBumpSceneFrameCount(), frames);
    EXPECT_TRUE(lit);
    EXPECT_EQ(qdltest::CountOf(out, "Vertex1: "), size_t(frames));
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    ResetMultitextureEntryPoints();
}

}  // namespace
