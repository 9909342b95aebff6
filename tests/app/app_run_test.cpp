// The console service of the application run: its idle thread starts with
// its run flag set and ends soon after Stop, also when Stop comes first,
// and releasing the service waits for the thread.
#include <gtest/gtest.h>

#include "app/app_run.h"
#include "core/sys_services.h"
#include "support/test_support.h"

namespace {

using qdltest::Capture;

TEST(ConsoleService, IdlesUntilStopped) {
    QDLConsole console;
    console.periodMs = 20;
    EXPECT_FALSE(console.running.load());
    Capture([&] { EXPECT_TRUE(console.Start()); });
    EXPECT_TRUE(console.running.load());
    EXPECT_TRUE(console.threadActive.load());
    SysSleep(60);
    EXPECT_TRUE(console.threadActive.load()) << "the thread idles while the flag is set";
    console.Stop();
    EXPECT_TRUE(qdltest::WaitFor([&] { return !console.threadActive.load(); }, 1000));
}

TEST(ConsoleService, StopRightAfterStartIsNotLost) {
    for (int i = 0; i < 20; ++i) {
        QDLConsole console;
        console.periodMs = 5;
        Capture([&] { console.Start(); });
        console.Stop();
        EXPECT_TRUE(qdltest::WaitFor([&] { return !console.threadActive.load(); }, 1000)) << i;
    }
}

TEST(ConsoleService, ReleaseWaitsForTheThread) {
    // A started service released at once: the destructor must not leave the
    // thread reading a freed object (AddressSanitizer builds catch that).
    for (int i = 0; i < 5; ++i) {
        QDLConsole* console = new QDLConsole();
        console->periodMs = 10;
        Capture([&] { console->Start(); });
        delete console;
    }
}

TEST(ConsoleService, ModuleServiceStartsAndStops) {
    EXPECT_TRUE(App_CreateConsoleService());
    QDLConsole* console = App_ConsoleService();
    ASSERT_NE(console, nullptr);
    Capture([] { EXPECT_TRUE(App_StartConsoleService()); });
    EXPECT_TRUE(console->running.load());
    EXPECT_TRUE(App_StopConsoleService());
    EXPECT_FALSE(console->running.load());
    // A new service replaces the old one.
    EXPECT_TRUE(App_CreateConsoleService());
    EXPECT_NE(App_ConsoleService(), nullptr);
}

}  // namespace
