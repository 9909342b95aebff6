// Jobs spread over threads by RunLoggedInOrder: the log reads as the jobs'
// order, each lane runs its jobs one at a time and in order, and every
// job's result comes back.
#include "core/ordered_work.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/log.h"
#include "support/test_support.h"

namespace {

TEST(OrderedWork, LogsInJobOrderAndLanesRunOneJobAtATimeInOrder) {
    // Lane 0 is shared by every seventh job; the others come in runs of
    // five, and some lanes come back after other lanes' jobs.
    constexpr uint32_t kJobs = 700;
    std::vector<uint32_t> lanes(kJobs);
    for (uint32_t j = 0; j < kJobs; ++j) lanes[j] = j % 7 == 0 ? 0 : 1 + (j / 5) % 40;
    std::map<uint32_t, std::atomic<int>> busy;
    for (uint32_t lane : lanes) busy[lane];
    std::mutex orderMutex;
    std::map<uint32_t, int64_t> lastOfLane;
    std::atomic<int> overlaps{0}, outOfOrder{0}, running{0}, mostAtOnce{0};
    auto work = [&](uint32_t j) {
        const uint32_t lane = lanes[j];
        if (busy.at(lane).fetch_add(1) != 0) ++overlaps;
        const int now = ++running;
        for (int seen = mostAtOnce.load(); now > seen && !mostAtOnce.compare_exchange_weak(seen, now);) {
        }
        {
            std::lock_guard<std::mutex> lock(orderMutex);
            auto it = lastOfLane.find(lane);
            if (it != lastOfLane.end() && it->second >= j) ++outOfOrder;
            lastOfLane[lane] = j;
        }
        LogPrint("job ");
        LogColor(1, 10, 0, "%04u", j);
        LogResetColor();
        // Later jobs tend to finish first.
        std::this_thread::sleep_for(std::chrono::microseconds((kJobs - j) % 9 * 40));
        if (j % 11 == 0) LogError("job %u failed", j);
        LogPrint(" ... %s\n", j % 11 ? "done." : "failed.");
        --running;
        busy.at(lane).fetch_sub(1);
        return j % 11 != 0;
    };
    std::vector<bool> serialResults, results;
    const auto serial = qdltest::Capture([&] { serialResults = RunLoggedInOrder(lanes, 1, work); });
    lastOfLane.clear();
    const auto spread = qdltest::Capture([&] { results = RunLoggedInOrder(lanes, 6, work); });
    EXPECT_EQ(overlaps.load(), 0);
    EXPECT_EQ(outOfOrder.load(), 0);
    EXPECT_GT(mostAtOnce.load(), 1) << "the jobs never ran side by side";
    EXPECT_EQ(spread.out, serial.out);
    EXPECT_EQ(spread.err, serial.err);
    EXPECT_NE(serial.out.find("job 0699 ... done.\n"), std::string::npos);
    ASSERT_EQ(results.size(), kJobs);
    EXPECT_EQ(results, serialResults);
    for (uint32_t j = 0; j < kJobs; ++j) EXPECT_EQ(results[j], j % 11 != 0) << j;

    // Nothing to do, and a single job, run on the calling thread.
    EXPECT_TRUE(RunLoggedInOrder({}, 6, work).empty());
    const std::thread::id caller = std::this_thread::get_id();
    std::thread::id ranOn;
    auto one = RunLoggedInOrder({3}, 6, [&](uint32_t) {
        ranOn = std::this_thread::get_id();
        return true;
    });
    EXPECT_EQ(one, std::vector<bool>{true});
    EXPECT_EQ(ranOn, caller);
}

}  // namespace
