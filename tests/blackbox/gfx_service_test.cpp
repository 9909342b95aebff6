// The graphics service of the real quandrel binary without an X display:
// the window cannot open, the service says so, and the run goes on to its
// normal end.
#include <gtest/gtest.h>

#include <string>

#include "support/test_support.h"

namespace {

TEST(GfxServiceNoDisplay, EditorModeReportsTheRefusedWindowAndEndsCleanly) {
    qdltest::TempDir dir;
    dir.CopyRuntime();
    auto r = qdltest::RunQuandrel({"-m", "qdle"}, "", dir.Path());
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    size_t mode = r.err.find("ERROR:SRVGFX: Can't change video mode to 1152x832x16: ");
    size_t init = r.err.find("ERROR:SRVGFX: Can't initialize video mode :(\n");
    EXPECT_NE(mode, std::string::npos) << r.err;
    EXPECT_NE(init, std::string::npos) << r.err;
    EXPECT_LT(mode, init);
    size_t cant = r.out.find("GFX Service can't start.\n");
    EXPECT_NE(cant, std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("GFX Service started."), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("Starting new thread for function (ServerGFX_RunLoop)"), std::string::npos);
    EXPECT_NE(qdltest::FindFrom(r.out, "done.\n", cant), std::string::npos) << r.out;
}

}  // namespace
