/*
 * Exercises the platform layer on the running system: a started thread, the monotonic and wall
 * clocks, and shared library loading. The thread body leaves its results in one shared record and
 * raises a flag last, and the test polls that flag before it reads them. The library tests check
 * the name table, then load by name, then route one made-up name through a registered probe.
 */
#include "platform/clock.h"
#include "platform/dynamic_library.h"
#include "platform/thread.h"

#include <gtest/gtest.h>

#include <pthread.h>
#include <atomic>
#include <cstring>

#include "support/test_support.h"

namespace {

struct ThreadSeen {
    std::atomic<bool> done{false};
    void* parameter = nullptr;
    char name[32] = {};
};

ThreadSeen g_seen;

void Record(void* parameter) {
    g_seen.parameter = parameter;
    pthread_getname_np(pthread_self(), g_seen.name, sizeof g_seen.name);
    // Must stay last: parameter and name are plain fields, and this store is what makes them
    // visible to a test that has loaded true.
    g_seen.done.store(true);
}

TEST(PlatformThread, RunsDetachedWithParameterAndName) {
    int token = 0;
    g_seen.done = false;
    ASSERT_TRUE(PlatformStartThread(Record, &token, "qdl-worker"));
    ASSERT_TRUE(qdltest::WaitFor([] { return g_seen.done.load(); }, 5000));
    EXPECT_EQ(g_seen.parameter, &token);
    EXPECT_STREQ(g_seen.name, "qdl-worker");

    // Names longer than the kernel keeps are cut to 15 characters.
    g_seen.done = false;
    ASSERT_TRUE(PlatformStartThread(Record, nullptr, "a-very-long-thread-name"));
    ASSERT_TRUE(qdltest::WaitFor([] { return g_seen.done.load(); }, 5000));
    EXPECT_STREQ(g_seen.name, "a-very-long-thr");

    EXPECT_FALSE(PlatformStartThread(nullptr, nullptr, "none"));
}

TEST(PlatformClock, MonotonicClockAndSleep) {
    int64_t a = PlatformMonotonicMs();
    PlatformSleepMs(25);
    int64_t b = PlatformMonotonicMs();
    EXPECT_GE(b - a, 25);
    PlatformSleepMs(0);
    PlatformSleepMs(-5);
    EXPECT_GE(PlatformMonotonicMs(), b);

    int64_t s = 0;
    int ms = -1;
    PlatformWallClock(&s, &ms);
    EXPECT_GT(s, 1700000000);  // after 2023
    EXPECT_GE(ms, 0);
    EXPECT_LT(ms, 1000);
}

// The probe is a plain function without arguments, so the test steers its answer through this
// global.
bool g_probeAnswer = false;
bool FakeProbe() { return g_probeAnswer; }

TEST(PlatformLibrary, NameTableAndLoading) {
    EXPECT_STREQ(PlatformLibraryFileName("SDL"), "libSDL-1.2.so.0");
    EXPECT_STREQ(PlatformLibraryFileName("lua5.1"), "liblua5.1.so.0");
    EXPECT_STREQ(PlatformLibraryFileName("glut32"), "libglut.so.3");
    EXPECT_STREQ(PlatformLibraryFileName("zzz"), "libzzz.so");
    EXPECT_FALSE(PlatformLoadLibrary("qdl_no_such_library"));
    EXPECT_FALSE(PlatformLoadLibrary(""));
    // The project's own dependencies are installed, whatever release of them.
    EXPECT_TRUE(PlatformLoadLibrary("SDL"));
    EXPECT_TRUE(PlatformLoadLibrary("lua5.1"));
    EXPECT_TRUE(PlatformLoadLibrary("glut32"));
}

TEST(PlatformLibrary, RegisteredProbeAnswersForItsName) {
    PlatformSetLibraryProbe("fakesnd", FakeProbe);
    g_probeAnswer = false;
    EXPECT_FALSE(PlatformLoadLibrary("fakesnd"));
    g_probeAnswer = true;
    EXPECT_TRUE(PlatformLoadLibrary("fakesnd"));
    // A null probe takes the registration away: g_probeAnswer is still true here, so the false
    // below shows that FakeProbe no longer answers.
    PlatformSetLibraryProbe("fakesnd", nullptr);
    EXPECT_FALSE(PlatformLoadLibrary("fakesnd"));
}

}  // namespace
