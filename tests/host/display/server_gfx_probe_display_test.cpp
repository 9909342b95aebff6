// The OpenGL probe on an X display (run under xvfb-run).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "host/glut_init.h"
#include "host/server_gfx_probe.h"
#include "support/test_support.h"
#include "x_window_reader.h"

namespace {

TEST(ServerGfxProbeDisplay, ReadsTheVersionAndFillsTheText) {
    char text[128];
    std::memset(text, 'x', sizeof(text));
    float v = 0.0f;
    qdltest::Capture([&] { v = ServerGFX_ProbeOpenGL(text); });
    ASSERT_GT(v, 0.0f);
    ASSERT_NE(std::memchr(text, '\0', sizeof(text)), nullptr) << "text is terminated";
    std::string t = text;
    EXPECT_LE(t.size(), 127u);
    // "<version> <vendor> (<renderer>)": the leading number is the result.
    float lead = 0.0f;
    ASSERT_EQ(std::sscanf(text, "%f", &lead), 1);
    EXPECT_FLOAT_EQ(lead, v);
    EXPECT_NE(t.find(' '), std::string::npos);
    if (t.size() < 127) {
        EXPECT_NE(t.find(" ("), std::string::npos) << t;
        EXPECT_EQ(t.back(), ')') << t;
    }
    // A second probe reuses the one GLUT initialisation.
    EXPECT_TRUE(EnsureGlutInit());
    float again = 0.0f;
    qdltest::Capture([&] { again = ServerGFX_ProbeOpenGL(text); });
    EXPECT_FLOAT_EQ(again, v);
    // Each probe's window is gone when the probe returns.
    EXPECT_EQ(xreader::FindWindowByName("Context Test"), 0ul);
}

}  // namespace
