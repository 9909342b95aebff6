/*
 * Exercises the process-level helpers: byte swaps, clock text, rounding, the random source,
 * timers, threads, the global lock, file commands and library loading. Most tests call a helper
 * directly and compare its result, while those about logging run the call inside Capture and
 * compare the text it collected. The thread tests share two atomics that Worker fills and
 * WaitForRuns polls. The start time, stopwatch, random seed, current folder and library probe
 * belong to the process, so the order of calls inside a test matters.
 */
#include "core/sys_services.h"

#include "platform/dynamic_library.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

namespace {

using qdltest::Capture;

TEST(SysServices, ByteSwapsStoreAndReturn) {
    uint32_t v32 = 0x11223344;
    EXPECT_EQ(Swap32(&v32), 0x44332211u);
    EXPECT_EQ(v32, 0x44332211u);
    uint16_t v16 = 0xA1B2;
    EXPECT_EQ(Swap16(&v16), 0xB2A1);
    EXPECT_EQ(v16, 0xB2A1);
    // The bytes FF 00 00 FF read the same in both directions, so this swap must leave the value
    // unchanged.
    uint32_t sym = 0xFF0000FF;
    EXPECT_EQ(Swap32(&sym), 0xFF0000FFu);
    EXPECT_EQ(BoolToInt(0), 0);
    EXPECT_EQ(BoolToInt(1), 1);
    EXPECT_EQ(BoolToInt(0x80), 1);
}

TEST(SysServices, FormatClockWrapsHours) {
    // 3723004 ms is 3600000 + 120000 + 3000 + 4, hence 01:02.03,004. 90000000 ms is 25 hours and
    // shows as 01, because the hours wrap at 24.
    struct Case {
        int64_t ms;
        const char* text;
    } cases[] = {
        {3723004, "01:02.03,004"},  {90000000, "01:00.00,000"}, {0, "00:00.00,000"},
        {86399999, "23:59.59,999"}, {59999, "00:00.59,999"},
    };
    for (const Case& c : cases) {
        char buf[32];
        EXPECT_STREQ(FormatClock(c.ms, buf), c.text) << c.ms;
    }
}

TEST(SysServices, RoundToIntRoundsHalvesAwayFromZero) {
    // The negative half tells the rule apart from floor(x + 0.5), which would turn -2.5 into -2
    // instead of -3.
    const std::pair<float, int> cases[] = {{2.5f, 3},  {-2.5f, -3},  {-0.4f, 0}, {0.4f, 0},
                                           {2.49f, 2}, {-2.51f, -3}, {0.0f, 0},  {7.0f, 7}};
    for (const auto& c : cases) EXPECT_EQ(RoundToInt(c.first), c.second) << c.first;
}

TEST(SysServices, RandomNumbersStayInRangeAndFollowTheSeed) {
    // A bound of zero or below has no valid range, so the answer is 0 rather than a division by
    // zero.
    EXPECT_EQ(RandomInt(0), 0);
    EXPECT_EQ(RandomInt(-3), 0);
    for (int i = 0; i < 200; ++i) {
        EXPECT_EQ(RandomInt(1), 0);
        int r = RandomInt(6);
        EXPECT_GE(r, 0);
        EXPECT_LT(r, 6);
        float f = RandomFraction(2.0f);
        EXPECT_GE(f, 0.0f);
        EXPECT_LT(f, 2.0f);
        float fine = RandomFractionFine(100.0f);
        EXPECT_GE(fine, 0.0f);
        // The argument 100 is not the upper bound here, unlike in RandomFraction: results have to
        // stay below 1.3.
        EXPECT_LT(fine, 1.3f);
    }
    // n = 100: (100 mod 16 + 1) x (100 / 8 + 2) x (100 / 7 + 4) = 5 x 14 x 18.
    SysSeedRandom(100);
    std::vector<int> a;
    for (int i = 0; i < 5; ++i) a.push_back(RandomInt(1000000));
    SysSeedRandomValue(1260);
    std::vector<int> b;
    for (int i = 0; i < 5; ++i) b.push_back(RandomInt(1000000));
    EXPECT_EQ(a, b);
    // Negative n divides toward zero: (-8) x 1 x 3.
    SysSeedRandom(-9);
    int negative = RandomInt(1000000);
    // The cast wraps -24 to 4294967272, the same bit pattern the signed product has when taken as
    // an unsigned seed.
    SysSeedRandomValue(static_cast<unsigned int>(-24));
    EXPECT_EQ(RandomInt(1000000), negative);
    SysReseedRandom();
}

TEST(SysServices, ClockAndStopwatch) {
    // The clock counts from this moment, so it has to be set first for the reading below to fall
    // under one second.
    SysTakeStartTime();
    int64_t c0 = SysClockMs();
    EXPECT_GE(c0, 0);
    EXPECT_LT(c0, 1000);
    SysStopwatchStart();
    SysSleep(30);
    int64_t e = SysStopwatchElapsed();
    EXPECT_GE(e, 30);
    // Elapsed also stores what it returned, and Last hands that value back without measuring
    // again.
    EXPECT_EQ(SysStopwatchLast(), e);
    EXPECT_GE(SysClockMs(), c0 + 30);
    int64_t s = 0;
    int ms = -1;
    SysGetStartTime(&s, &ms);
    EXPECT_GT(s, 1700000000);
    EXPECT_GE(ms, 0);
    EXPECT_LT(ms, 1000);
}

TEST(SysServices, SleepMeasuredLogsItsLine) {
    auto got = Capture([] { SysSleepMeasured(5); });
    int h, m, sec, milli, req, diff, tick, delay;
    // A fatal check, because a line that matches fewer than 8 fields would leave some of the
    // variables below unset.
    ASSERT_EQ(sscanf(got.out.c_str(), "%d:%d.%d,%d: SLEEP %d ms / DIFF = %d // TICK DIFF = %d // DELAY = %d", &h, &m,
                     &sec, &milli, &req, &diff, &tick, &delay),
              8)
        << got.out;
    EXPECT_EQ(req, 5);
    EXPECT_GE(diff, 5);
    EXPECT_GE(tick, 5);
    EXPECT_EQ(got.out.back(), '\n');
}

std::atomic<int> g_ran{0};
std::atomic<void*> g_param{nullptr};

// Stores the parameter before raising the count, so a thread that sees the new count also sees the
// parameter that belongs to it.
void Worker(void* parameter) {
    g_param.store(parameter);
    g_ran.fetch_add(1);
}

// Polls up to 500 times with 10 ms sleeps, about 5 seconds, then reads the count once more. A
// thread that never runs gives false instead of a hang.
bool WaitForRuns(int count) {
    for (int i = 0; i < 500 && g_ran.load() < count; ++i) SysSleep(10);
    return g_ran.load() >= count;
}

TEST(SysServices, NamedThreadLogsAndRuns) {
    g_ran = 0;
    int token = 0;
    ThreadStarter* starter = nullptr;
    auto got = Capture([&] { starter = StartNamedThread(Worker, &token, "worker"); });
    ASSERT_NE(starter, nullptr);
    // The starter may be deleted before the thread has run; the run is still expected below.
    delete starter;
    char expected[128];
    // The log shows just the low 32 bits of the function's address, so a 64-bit address is masked
    // the same way here.
    snprintf(expected, sizeof expected, "Starting new thread for function (worker) at (%08X)\n",
             static_cast<unsigned int>(reinterpret_cast<uintptr_t>(&Worker) & 0xFFFFFFFFu));
    EXPECT_EQ(got.out, expected);
    ASSERT_TRUE(WaitForRuns(1));
    EXPECT_EQ(g_param.load(), &token);

    ThreadStarter* plain = StartThread(Worker);
    // The count was not reset after the first thread, so the second run brings it to 2.
    ASSERT_TRUE(WaitForRuns(2));
    EXPECT_EQ(g_param.load(), nullptr);
    delete plain;
}

TEST(SysServices, ThreadThatCannotStartIsAnError) {
    ThreadStarter starter;
    bool ok = true;
    // The start line is logged before the attempt, so a null function still prints address
    // 00000000 and the error follows.
    auto got = Capture([&] { ok = starter.StartNamed(nullptr, nullptr, "ghost"); });
    EXPECT_FALSE(ok);
    EXPECT_NE(got.out.find("Starting new thread for function (ghost) at (00000000)"), std::string::npos);
    EXPECT_EQ(got.err, "ERROR:Could not start thread (ghost)\n");
}

TEST(SysServices, GlobalLockSerialisesThreads) {
    long counter = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&counter] {
            for (int i = 0; i < 2000; ++i) {
                SysGlobalLock();
                long v = counter;
                // Yielding between the read and the write invites another thread in. Without the
                // lock, updates would be lost and the total would fall short of 8 x 2000 = 16000.
                if (i % 500 == 0) std::this_thread::yield();
                counter = v + 1;
                SysGlobalUnlock();
            }
        });
    for (auto& th : threads) th.join();
    EXPECT_EQ(counter, 16000);
    // The results are fixed answers, true for locking and false for unlocking, so false here does
    // not mean failure.
    EXPECT_TRUE(SysGlobalLock());
    EXPECT_FALSE(SysGlobalUnlock());
}

TEST(SysServices, DirectoryAndFileCommands) {
    qdltest::TempDir dir;
    EXPECT_TRUE(SysMakeDir("a/b/c"));
    EXPECT_TRUE(dir.Exists("a/b/c"));
    EXPECT_TRUE(SysMakeDir("x\\y"));
    EXPECT_TRUE(dir.Exists("x/y"));
    dir.Write("a/file.txt", "1");
    dir.Write("a/other.txt", "2");
    // a/file.txt is a regular file, so no folder can be made beneath it.
    EXPECT_FALSE(SysMakeDir("a/file.txt/sub"));

    EXPECT_TRUE(SysRenameFile("a\\FILE.TXT", "a/renamed.txt"));
    EXPECT_EQ(dir.Read("a/renamed.txt"), "1");
    // The target exists already and is replaced: it held "2" and now reads "1".
    EXPECT_TRUE(SysMoveFile("a/renamed.txt", "a/other.txt"));
    EXPECT_EQ(dir.Read("a/other.txt"), "1");
    EXPECT_TRUE(SysEraseFile("a/other.txt"));
    EXPECT_FALSE(SysEraseFile("a/other.txt"));
    EXPECT_TRUE(SysRemoveDir("a/b/c"));
    EXPECT_FALSE(dir.Exists("a/b/c"));
    EXPECT_FALSE(SysRemoveDir("a/missing"));
    // The exit code itself comes back, not the raw wait status, which would be 1024 on Linux.
    EXPECT_EQ(SysRunCommand("exit 4"), 4);
}

TEST(SysServices, CurrentDirectoryReportsTheRealResult) {
    qdltest::TempDir dir;
    dir.Write("Sub/x", "");
    std::string start = SysCurrentDir();
    EXPECT_EQ(start, dir.Path());
    EXPECT_FALSE(SysSetCurrentDir("no/such/dir"));
    EXPECT_EQ(std::string(SysCurrentDir()), start);
    EXPECT_TRUE(SysSetCurrentDir("sub"));
    // The path carries the folder's spelling on disk, "Sub", although "sub" was asked for.
    EXPECT_EQ(std::string(SysCurrentDir()), start + "/Sub");
    // The text a thread holds is its own: asking on another thread (from
    // another folder) leaves it as it was.
    const char* mine = SysCurrentDir();
    std::thread([&] {
        // The current folder is shared by the process, so this moves the main thread too, yet the
        // text behind mine must not change.
        SysSetCurrentDir(start.c_str());
        SysCurrentDir();
    }).join();
    EXPECT_EQ(std::string(mine), start + "/Sub");
    EXPECT_TRUE(SysSetCurrentDir(start.c_str()));
}

bool g_fakeAudio = true;
// Reads a flag so that one registered probe can play both an installed and a missing library.
bool FakeAudioProbe() { return g_fakeAudio; }

TEST(SysServices, LibraryLoadingAndProbing) {
    bool loaded = false;
    // The short name maps to a versioned file name. This load and the Lua one below succeed only
    // where those libraries are installed.
    auto got = Capture([&] { loaded = LoadDynamicLibrary("SDL"); });
    EXPECT_TRUE(loaded);
    EXPECT_EQ(got.out, "Dynamically loading libSDL-1.2.so.0 ...\n");

    // A name without a special mapping becomes lib, the name and .so.
    got = Capture([&] { loaded = LoadDynamicLibrary("qdl_missing"); });
    EXPECT_FALSE(loaded);
    EXPECT_EQ(got.out, "Dynamically loading libqdl_missing.so ...\n");

    // The unimplemented notice does not end the call: the load is still tried and its result
    // returned.
    got = Capture([&] { loaded = ProbeDynamicLibrary("lua5.1"); });
    EXPECT_TRUE(loaded);
    EXPECT_EQ(got.err, "ERROR:ProbeDynamicLibrary  is unimplemented!\n");
    EXPECT_EQ(got.out, "Dynamically loading liblua5.1.so.0 ...\n");

    PlatformSetLibraryProbe("fmod", FakeAudioProbe);
    g_fakeAudio = true;
    Capture([&] { loaded = ProbeDynamicLibrary("fmod"); });
    EXPECT_TRUE(loaded);
    g_fakeAudio = false;
    Capture([&] { loaded = ProbeDynamicLibrary("fmod"); });
    EXPECT_FALSE(loaded);
    // Removes the probe, which would otherwise stay registered for later tests in the same
    // process.
    PlatformSetLibraryProbe("fmod", nullptr);

    got = Capture([] { EXPECT_FALSE(ReportUnimplemented("Thing")); });
    EXPECT_EQ(got.err, "ERROR:Thing  is unimplemented!\n");
}

TEST(SysServices, BreakpointLogsAndAnswersTrue) {
    bool ok = false;
    auto got = Capture([&] { ok = SysBreakpoint(); });
    EXPECT_TRUE(ok);
    EXPECT_EQ(got.out, "Breakpoint!\t");
}

}  // namespace
