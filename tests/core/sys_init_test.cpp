// Start-up and exit steps, date and time texts, OS version text.
#include "core/sys_init.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

#include "core/log.h"
#include "core/sys_services.h"
#include "platform/console.h"
#include "support/test_support.h"

namespace {

// Runs after SysExitHandler when registered before SysInit (exit handlers run
// in reverse order of registration).
void ReportColourAtExit() { fprintf(stderr, "colour at exit=%d\n", ConsoleCurrentColor()); }

TEST(SysInitDeathTest, ExitHandlerResetsTheConsoleColour) {
    // This style runs the test program afresh for the child, so the exit handlers and log state
    // there do not depend on earlier tests.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            atexit(ReportColourAtExit);
            SysInit();
            LogColor(1, 10, 0, "green ");
            fprintf(stderr, "colour before exit=%d\n", ConsoleCurrentColor());
            exit(3);
        },
        testing::ExitedWithCode(3), "colour before exit=10\n(.|\n)*colour at exit=7\n");
}

TEST(SysInit, StartsTheClockSilencesTracingAndResetsColour) {
    LogSetTrace(true);
    // Sets a colour without printing text, so the 7 expected below must come from SysInit.
    LogColor(1, 12, 1, "%s", "");
    SysInit();
    EXPECT_EQ(ConsoleCurrentColor(), 7);
    // A value under one second shows that SysInit restarted the clock, however long the test
    // program has been running.
    EXPECT_LT(SysClockMs(), 1000);
    EXPECT_GE(SysClockMs(), 0);
    auto cap = qdltest::Capture([] { LogTrace("hidden trace line\n"); });
    EXPECT_EQ(cap.out.find("hidden trace line"), std::string::npos);
    LogSetTrace(true);
}

TEST(SysDateAndTime, LocalDateAndTimeOfDayText) {
    SysDate d;
    ASSERT_EQ(SysGetDate(&d), &d);
    time_t now = time(nullptr);
    struct tm local;
    localtime_r(&now, &local);
    // struct tm counts years from 1900 and months from 0, while SysDate holds the calendar
    // numbers.
    EXPECT_EQ(d.year, local.tm_year + 1900);
    EXPECT_EQ(d.month, local.tm_mon + 1);
    EXPECT_GE(d.day, 1);
    EXPECT_LE(d.day, 31);
    EXPECT_EQ(SysGetDate(nullptr), nullptr);

    char buffer[32];
    ASSERT_EQ(FormatTimeOfDay(buffer), buffer);
    EXPECT_TRUE(qdltest::MatchesShape(buffer, "##:##.##,###")) << buffer;
    // Positions 0, 3 and 6 are the tens digits of hours, minutes and seconds.
    EXPECT_LE(buffer[0], '2') << buffer;
    EXPECT_LE(buffer[3], '5') << buffer;
    EXPECT_LE(buffer[6], '5') << buffer;
    int hours = atoi(buffer);
    struct tm utc;
    time_t after = time(nullptr);
    gmtime_r(&after, &utc);
    // The hour is in UTC, although the date above is local. The second comparison allows for the
    // hour turning between the two clock readings, including 23 to 0.
    EXPECT_TRUE(hours == utc.tm_hour || (hours + 1) % 24 == utc.tm_hour) << buffer;
}

TEST(SysOsVersionText, NamesTheSystemAndItsVersion) {
    std::string text = SysOsVersionText();
    int major = -1, minor = -1, patch = -1;
    char machine = 0;
    // Four conversions mean that three version numbers were found and that at least one more
    // character follows them.
    EXPECT_EQ(std::sscanf(text.c_str(), "Linux %d.%d.%d %c", &major, &minor, &patch, &machine), 4) << text;
}

}  // namespace
