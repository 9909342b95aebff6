// How long the windows of the real quandrel binary live under an X display
// (xvfb-run): the editor window outlives the end of standard input and
// closes on the window manager's close request; the OpenGL probe's window
// is gone once the start-up report is printed.
#include <gtest/gtest.h>

#include <unistd.h>

#include <string>
#include <vector>

#include "support/test_support.h"
#include "support/x_display_support.h"

namespace {

using qdltest::InOrder;
using qdltest::TempDir;
using qdltest::WaitForOutput;

// Started as a desktop launcher does, with standard input at its end from
// the start: the window stays until the window manager closes it.
TEST(EditorWindowLife, OutlivesTheEndOfInputAndClosesOnTheCloseRequest) {
    if (!qdltest::HaveXdotool()) GTEST_SKIP() << "xdotool is not installed";
    struct Case {
        const char* what;
        std::vector<std::string> args;
    };
    const Case cases[] = {
        {"empty editor", {"-m", "qdle"}},
        {"editor with a start-up script", {"-m", "qdle", "-sin", "open.script"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        dir.CopyRuntime();
        dir.Write("open.script", "open map dm1\n");
        qdltest::BackgroundQuandrel program;
        qdltest::BackgroundQuandrel::Options options;
        options.inputFromDevNull = true;
        ASSERT_TRUE(program.Start(dir.Path(), c.args, options));
        const std::string window = qdltest::WaitForWindow(qdltest::kEditorCaption, 30);
        ASSERT_FALSE(window.empty()) << program.Output();
        ASSERT_TRUE(WaitForOutput(program, "Ready Master.", 20)) << program.Output();

        sleep(3);
        EXPECT_TRUE(program.StillRunning()) << program.Output();
        EXPECT_EQ(qdltest::WindowsNamed(qdltest::kEditorCaption).size(), 1u);
        EXPECT_EQ(qdltest::Geometry(window), "1152x832");

        EXPECT_EQ(qdltest::SendCloseRequest(window), "");
        const int code = program.Wait(20);
        const std::string out = program.Output();
        EXPECT_EQ(code, 0) << out;
        EXPECT_TRUE(InOrder(out, {"UI Service started.\n", "VRK:>Cleaning up ... \n", "GFX Service stopped.\n",
                                  "done.\n", "Goodbye!\n"}))
            << out;
    }
}

// At the console the close request ends the session as ESC does.
class ConsoleWindowLife : public qdltest::ConsoleOnDisplay {};

TEST_F(ConsoleWindowLife, CloseRequestEndsAConsoleSessionWithItsWindow) {
    program_.Type("open map dm1\n");
    const std::string window = qdltest::WaitForWindow(qdltest::kEditorCaption, 30);
    ASSERT_FALSE(window.empty()) << program_.Output();
    // Closed once the editor is there, as a user would.
    std::string size;
    for (int i = 0; i < 200 && (size = qdltest::Geometry(window)) != "1152x832"; ++i) usleep(100000);
    ASSERT_EQ(size, "1152x832");
    ASSERT_TRUE(WaitForOutput(program_, "Ending L1 script", 20)) << program_.Output();
    ASSERT_EQ(qdltest::WindowsNamed(qdltest::kEditorCaption), std::vector<std::string>{window});
    EXPECT_EQ(qdltest::SendCloseRequest(window), "");
    const int code = program_.Wait(20);
    EXPECT_EQ(code, 0) << program_.Output();
    EXPECT_NE(program_.Output().find("done.\n"), std::string::npos) << program_.Output();
}

// The OpenGL probe's "Context Test" window is destroyed after the probe,
// also in plain console mode.
TEST_F(ConsoleWindowLife, NoContextTestWindowOnceTheReportIsPrinted) {
    ASSERT_TRUE(WaitForOutput(program_, "Ready Master.", 30)) << program_.Output();
    const std::string out = program_.Output();
    // The probe ran: the report names an OpenGL version.
    EXPECT_EQ(out.find("OpenGL\t****"), std::string::npos) << out;
    EXPECT_TRUE(qdltest::WindowsNamed("Context Test").empty());
    program_.Type("quit\n");
    EXPECT_EQ(program_.Wait(20), 0) << program_.Output();
}

}  // namespace
