// Start-up of the real quandrel binary with an X display (run under
// xvfb-run): the OpenGL probe opens its context test window and the engine
// features become usable.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "support/test_support.h"

namespace {

using qdltest::RunQuandrel;
using qdltest::TempDir;

std::string LineStartingWith(const std::string& out, const std::string& start) {
    size_t at = out.find("\n" + start);
    if (at == std::string::npos) return "";
    size_t end = out.find('\n', at + 1);
    return out.substr(at + 1, end - at - 1);
}

TEST(StartupDisplay, OpenGLRowShowsTheContextVersion) {
    TempDir dir;
    auto r = RunQuandrel({"-m", "abc"}, "", dir.Path(), true);
    EXPECT_EQ(r.exitCode, 1);
    std::string row = LineStartingWith(r.out, "OpenGL\t");
    ASSERT_FALSE(row.empty()) << r.out;
    std::string text = row.substr(7);
    float version = 0.0f;
    ASSERT_EQ(std::sscanf(text.c_str(), "%f", &version), 1) << row;
    EXPECT_GT(version, 0.0f) << row;
    EXPECT_NE(text.find(' '), std::string::npos) << row;
    EXPECT_LE(text.size(), 79u);
    EXPECT_NE(r.out.find("VRK\tGame Engine                 \tsupported\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("VRK\tMulti Player                \tnot supported\n"), std::string::npos);
    EXPECT_NE(r.out.find("The demanded mode is not existing.\n"), std::string::npos);
    EXPECT_EQ(r.out.find("\x1b["), std::string::npos);
}

}  // namespace
