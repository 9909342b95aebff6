// The editor window of the real quandrel binary on an X display (run under
// xvfb-run): the map editor mode opens one window captioned
// "Quandrel v0.99.lambda" at the first size asked for, keeps it while its
// console is open, and closes it when the run ends.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "support/test_support.h"
#include "support/x_display_support.h"

namespace {

using qdltest::Geometry;
using qdltest::kEditorCaption;
using qdltest::WaitForWindows;
using qdltest::WindowsNamed;

class GfxWindow : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no X display";
        if (!qdltest::HaveXdotool()) GTEST_SKIP() << "xdotool is missing";
        ASSERT_TRUE(WindowsNamed(kEditorCaption).empty()) << "a window of an earlier run is still open";
    }
};

TEST_F(GfxWindow, EditorModeOpensOneWindowOfTheFirstSizeAndClosesIt) {
    qdltest::TempDir dir;
    dir.CopyRuntime();
    // The start-up script asks for a 600 x 400 window after the mode's
    // 1152 x 832 one: the first size stays.
    dir.Write("open.script", std::string("use quandrel\n"));
    qdltest::BackgroundQuandrel q;
    qdltest::BackgroundQuandrel::Options options;
    options.separateErrors = true;
    options.alarmSeconds = 60;
    ASSERT_TRUE(q.Start(dir.Path(), {"-m", "qdle", "-sin", "open.script"}, options));

    std::vector<std::string> ids = WaitForWindows(kEditorCaption, 20);
    ASSERT_EQ(ids.size(), 1u) << q.Output() << q.Errors();
    EXPECT_EQ(Geometry(ids[0]), "1152x832");
    // Still the same window a moment later, redrawn by the graphics thread.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(WindowsNamed(kEditorCaption), ids);
    EXPECT_EQ(Geometry(ids[0]), "1152x832");

    q.Type("quit\n");
    int code = q.Wait(20);
    EXPECT_EQ(code, 0) << q.Output() << q.Errors();
    std::string out = q.Output();
    size_t started = out.find("GFX Service started.\n");
    size_t stopped = out.find("GFX Service stopped.\n");
    EXPECT_NE(started, std::string::npos) << out;
    EXPECT_NE(stopped, std::string::npos) << out;
    EXPECT_LT(started, stopped);
    EXPECT_NE(out.find("done.\n", stopped), std::string::npos) << out;
    EXPECT_EQ(q.Errors().find("SRVGFX: Can't"), std::string::npos) << q.Errors();
    EXPECT_TRUE(WaitForWindows(kEditorCaption, 0).empty());
}

}  // namespace
