// Without a display the engine window cannot open: the console line
// "start vrk" says so, fails, and the console carries on.
#include <gtest/gtest.h>

#include "support/test_support.h"

namespace {

using qdltest::InOrder;
using qdltest::RunQuandrel;
using qdltest::TempDir;

TEST(EngineWithoutDisplay, ConsoleLineFailsAndTheConsoleGoesOn) {
    TempDir dir;
    dir.CopyRuntime();
    const auto r = RunQuandrel({}, "start vrk -noaudio\nuser\nquit\n", dir.Path());
    EXPECT_TRUE(InOrder(r.out + r.err, {"Quandrel is unable to start Vekran.\n", "You are Anonymous"})) << r.out << r.err;
    EXPECT_EQ(r.out.find("Game Engine Service starting"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("Starting new thread for function (VRKController_Launch)"), std::string::npos) << r.out;
}

}  // namespace
