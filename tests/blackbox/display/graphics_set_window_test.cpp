// The engine window of the real quandrel binary under an X display
// (xvfb-run): the first game idle loads the whole graphics set of the
// runtime folder, the fixed interface pictures at once and every row's
// pictures through the queue, and no picture fails.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "support/graphics_set_lines.h"
#include "support/test_support.h"
#include "support/x_display_support.h"

namespace {

using qdltest::CountOf;
using qdltest::InOrder;

TEST(GraphicsSetWindow, TheFirstGameIdleLoadsEveryPictureOfTheSet) {
    if (!qdltest::HaveXdotool()) GTEST_SKIP() << "xdotool is not installed";
    qdltest::TempDir dir;
    dir.CopyRuntime();
    qdltest::BackgroundQuandrel program;
    ASSERT_TRUE(program.Start(dir.Path(), {"-m", "vrkg", "-noaudio"}));

    ASSERT_TRUE(qdltest::WaitFor([&] { return CountOf(program.Output(), "Loading creatures GFX ...\n") >= 2; }, 60000))
        << program.Output();
    const std::string window = qdltest::Shell("xdotool search --name '^Force Dungeon Master View' | head -1");
    ASSERT_FALSE(window.empty()) << program.Output();
    sleep(3);  // the queue drains five pictures per idle call
    EXPECT_EQ(qdltest::SendCloseRequest(window), "");
    program.Wait(20);

    const std::string out = program.Output();
    EXPECT_TRUE(InOrder(out, qdltest::GraphicsSetHeadingsTwice()));

    const std::string log = dir.Read("logfile.txt");
    EXPECT_TRUE(
        InOrder(log, {"Loading vrkdata/master/interface/HandCursor.bmp texture to id 3917 (mask = 1)... done.\n",
                      "Loading vrkdata/master/interface/HandCursor.bmp texture to id 3918 (mask = 0)... done.\n",
                      "Loading vrkdata/master/font/large/char00.bmp texture to id 31 (mask = 0)... done.\n"}));
    EXPECT_GT(CountOf(log, " texture to id "), 1900u);
    EXPECT_EQ(CountOf(log, " texture to id "), CountOf(log, ")... done.\n")) << "a texture line ends \"failed.\"";
    // The queue emptied: the last picture of the last creature row loaded.
    const size_t last = log.rfind(" texture to id ");
    ASSERT_NE(last, std::string::npos);
    const size_t start = log.rfind('\n', last) + 1;
    const std::string line = log.substr(start, log.find('\n', last) - start);
    EXPECT_NE(line.find("/creatures/GreyLord/Attack1.bmp texture to id "), std::string::npos) << line;
    EXPECT_NE(line.find("(mask = 1)... done."), std::string::npos) << line;
}

}  // namespace
