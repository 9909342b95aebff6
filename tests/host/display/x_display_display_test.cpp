// The graphics service's X connection on a real display. xvfb-run's server,
// like any X server started without -noreset, resets whenever its last
// client leaves and turns away the connections made meanwhile; once the
// service has found the display it keeps a connection, so the opens that
// follow (SDL's window, freeglut's, which ends the process on failure)
// always find the server there.
#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>

#include "host/glut_init.h"
#include "host/x_display.h"

namespace {

// Runs in a fresh child process, which holds no connection of its own
// before the check. Exit code 0 when every later open succeeded.
void OpenAndCloseAfterTheCheck() {
    if (!XDisplay_Reachable()) {
        std::fprintf(stderr, "no display\n");
        std::_Exit(2);
    }
    int refused = 0;
    for (int i = 0; i < 1500; ++i) {
        Display* display = XOpenDisplay(nullptr);
        if (display == nullptr)
            ++refused;
        else
            XCloseDisplay(display);
    }
    std::fprintf(stderr, "%d opens refused\n", refused);
    std::_Exit(refused == 0 ? 0 : 1);
}

void InitGlutThenOpenAndClose() {
    if (!EnsureGlutInit()) std::_Exit(2);
    OpenAndCloseAfterTheCheck();
}

class XDisplayHeld : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no X display";
        GTEST_FLAG_SET(death_test_style, "threadsafe");
    }
};

TEST_F(XDisplayHeld, TheServerStaysUpForLaterConnections) {
    EXPECT_EXIT(OpenAndCloseAfterTheCheck(), ::testing::ExitedWithCode(0), "0 opens refused");
}

TEST_F(XDisplayHeld, TheGlutCheckKeepsItsConnection) {
    EXPECT_EXIT(InitGlutThenOpenAndClose(), ::testing::ExitedWithCode(0), "0 opens refused");
}

TEST_F(XDisplayHeld, OneConnectionForTheWholeProcess) {
    struct _XDisplay* first = XDisplay_Held();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(XDisplay_Held(), first);
    EXPECT_TRUE(XDisplay_Reachable());
    EXPECT_EQ(XDisplay_Held(), first);
}

}  // namespace
