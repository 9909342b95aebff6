// The engine's own window on Mesa's software rasteriser (under xvfb-run):
// a 2D quad lands on its window pixels, and a picture asked for from
// another thread is loaded by the window's thread while the asker waits.
// Each check runs in a fresh process of its own (a death-test child), so
// that the engine window does not share the process with the harness's.
#include <GL/freeglut.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "engine/render/gl_api.h"
#include "engine/render/textures.h"
#include "engine/render/vrk_draw2d.h"
#include "engine/render/vrk_window.h"
#include "support/render/gl_harness.h"
#include "support/render/texture_fixtures.h"
#include "support/test_support.h"

namespace {

using glharness::Near;
using qdltest::Rgb;

// Fails the child with a message on standard error.
#define CHILD_CHECK(cond, ...)                     \
    do {                                           \
        if (!(cond)) {                             \
            std::fprintf(stderr, __VA_ARGS__);     \
            std::fprintf(stderr, " [%s]\n", #cond); \
            std::fflush(stderr);                   \
            std::_Exit(1);                         \
        }                                          \
    } while (0)

Rgb PixelFromTop(int x, int y) {
    unsigned char p[4] = {};
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, VRKRenderer().windowHeight - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
    return Rgb{p[0], p[1], p[2]};
}

void OpenEngineWindow() {
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    CHILD_CHECK(CreateEngineWindow(), "no engine window");
    for (int i = 0; i < 10; ++i) glutMainLoopEvent();  // mapped, first reshape done
    CHILD_CHECK(glutGet(GLUT_WINDOW_WIDTH) == 1024 && glutGet(GLUT_WINDOW_HEIGHT) == 768, "window %dx%d",
                glutGet(GLUT_WINDOW_WIDTH), glutGet(GLUT_WINDOW_HEIGHT));
}

void QuadOnItsPixels() {
    qdltest::TempDir dir;
    const Rgb colour{200, 40, 90};
    texfix::WriteBmp(dir, "q.bmp", 64, 64, [&](int, int) { return colour; });
    OpenEngineWindow();
    CHILD_CHECK(LoadTextureFile("q.bmp", 77, false) && LoadTextureFile("q.bmp", 78, true), "picture not loaded");
    const VRKGLApi& gl = VRKGL();
    gl.ClearColor(0.2f, 0.4f, 0.6f, 1);
    gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    Begin2D();
    DrawQuad2D(78, 100, 200, 64, 64, 1, 1, 1, true);
    DrawQuad2D(77, 100, 200, 64, 64, 1, 1, 1, false);
    End2D();
    const Rgb inside = PixelFromTop(132, 232), outside = PixelFromTop(99, 232);
    CHILD_CHECK(Near(inside, colour, glharness::kFilterTolerance), "inside (%d, %d, %d)", inside.r, inside.g,
                inside.b);
    CHILD_CHECK(Near(outside, (Rgb{51, 102, 153}), glharness::kBlendTolerance), "outside (%d, %d, %d)", outside.r,
                outside.g, outside.b);
    std::exit(0);
}

void PictureFromAnotherThread() {
    qdltest::TempDir dir;
    texfix::WriteBmp(dir, "t.bmp", 8, 4, [](int, int) { return Rgb{1, 2, 3}; });
    OpenEngineWindow();
    std::atomic<bool> done{false};
    std::atomic<bool> loaded{false};
    std::atomic<int> heightSeen{-1};
    std::thread asker([&] {
        loaded = ResourceManager_LoadTexture("t.bmp", 91);
        heightSeen = TextureHeights[91];  // the load is finished once the call returns
        done = true;
    });
    // This thread owns the window: its idle work serves the request.
    for (int i = 0; i < 5000 && !done; ++i) {
        VRKWindow_DrainMailbox();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    asker.join();
    CHILD_CHECK(done && loaded, "the asker did not come back");
    CHILD_CHECK(heightSeen == 4, "height %d", int(heightSeen));
    CHILD_CHECK(glIsTexture(91) == GL_TRUE, "texture 91 not in the window's context");
    std::exit(0);
}

class EngineWindowDisplay : public ::testing::Test {
protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(EngineWindowDisplay, QuadLandsOnItsPixelsAt1024x768) {
    EXPECT_EXIT(QuadOnItsPixels(), ::testing::ExitedWithCode(0), "");
}

TEST_F(EngineWindowDisplay, PictureAskedFromAnotherThreadIsLoadedOnTheWindowThread) {
    EXPECT_EXIT(PictureFromAnotherThread(), ::testing::ExitedWithCode(0), "");
}

}  // namespace
