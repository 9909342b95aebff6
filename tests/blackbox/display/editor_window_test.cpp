// The map editor mode of the real quandrel binary under an X display
// (xvfb-run): it opens its 1152x832 window and ends cleanly when ESC is
// pressed in it, while the console keeps its standard input open.
#include <gtest/gtest.h>

#include <string>

#include "support/test_support.h"
#include "support/x_display_support.h"

namespace {

using qdltest::InOrder;
using qdltest::TempDir;

TEST(EditorWindow, OpensAt1152x832AndEndsOnEscape) {
    if (!qdltest::HaveXdotool()) GTEST_SKIP() << "xdotool is not installed";
    TempDir dir;
    dir.CopyRuntime();
    qdltest::BackgroundQuandrel program;
    ASSERT_TRUE(program.Start(dir.Path(), {"-m", "qdle"}));

    std::string id = qdltest::WaitForWindow(qdltest::kEditorCaption, 30);
    ASSERT_FALSE(id.empty()) << program.Output();

    EXPECT_EQ(qdltest::Geometry(id), "1152x832");

    qdltest::TapKeyInWindow(id, 100, 100, "Escape");
    int code = program.Wait(20);
    std::string out = program.Output();
    EXPECT_EQ(code, 0) << out;
    EXPECT_TRUE(InOrder(out, {"GFX Service started.\n", "UI Service started.\n", "VRK:>Ready Master.\n",
                              "VRK:>Cleaning up ... \n", "GFX Service stopped.\n", "done.\n", "Goodbye!\n"}));
}

TEST(EditorWindow, StartupScriptThenShutdownWithoutTheLoop) {
    // With -soff the window opens, the start-up script runs, and the run
    // ends without waiting for ESC or a console line.
    TempDir dir;
    dir.CopyRuntime();
    dir.Write("s.script", "user\r\n");
    qdltest::BackgroundQuandrel program;
    ASSERT_TRUE(program.Start(dir.Path(), {"-m", "qdle", "-soff", "-sin", "s.script"}));
    int code = program.Wait(30);
    std::string out = program.Output();
    EXPECT_EQ(code, 0) << out;
    EXPECT_TRUE(InOrder(out, {"GFX Service started.\n", "VRK:>You are Anonymous\n", "VRK:>Cleaning up ... \n",
                              "GFX Service stopped.\n", "done.\n", "Goodbye!\n"}));
    EXPECT_EQ(out.find("UI Service started."), std::string::npos) << out;
}

}  // namespace
