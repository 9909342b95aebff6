// Graphics probes without a display: the OpenGL probe must report absent
// and leave the process running (freeglut would end it).
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "host/glut_init.h"
#include "host/server_gfx_probe.h"
#include "support/test_support.h"

namespace {

TEST(ServerGfxProbe, OpenGLWithoutDisplayIsAbsentAndLeavesTheTextAlone) {
    unsetenv("DISPLAY");
    char text[128];
    std::strcpy(text, "untouched");
    float v = 1.0f;
    qdltest::Capture([&] { v = ServerGFX_ProbeOpenGL(text); });
    EXPECT_EQ(v, 0.0f);
    EXPECT_STREQ(text, "untouched");
    // The answer is kept for the process: a later display changes nothing.
    EXPECT_FALSE(EnsureGlutInit());
    EXPECT_FALSE(EnsureGlutInit());
}

TEST(ServerGfxProbe, SdlProbeSetsThePresentFlag) {
    float v = 0.0f;
    qdltest::Capture([&] { v = ServerGFX_ProbeSDL(); });
    // libSDL-1.2 is a build dependency, so it loads here.
    EXPECT_FLOAT_EQ(v, 1.2f);
    EXPECT_TRUE(ServerGFX_IsSDLPresent());
}

}  // namespace
