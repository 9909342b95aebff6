#include "core/ordered_work.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <queue>
#include <thread>
#include <unordered_map>

#include "core/log.h"

namespace {

std::atomic<unsigned> g_threads{0};

// The jobs of one lane, in job order, and the next to run.
struct Lane {
    std::vector<uint32_t> jobs;
    size_t next = 0;
};

class OrderedRun {
public:
    OrderedRun(const std::vector<uint32_t>& lanes, const std::function<bool(uint32_t)>& work)
        : work_(work), logs_(lanes.size()), finished_(lanes.size(), false), results_(lanes.size(), false) {
        std::unordered_map<uint32_t, size_t> slot;
        for (uint32_t j = 0; j < lanes.size(); ++j) {
            auto it = slot.find(lanes[j]);
            if (it == slot.end()) {
                it = slot.emplace(lanes[j], lanes_.size()).first;
                lanes_.emplace_back();
            }
            lanes_[it->second].jobs.push_back(j);
        }
        for (size_t l = 0; l < lanes_.size(); ++l) ready_.push({lanes_[l].jobs[0], l});
    }

    // The calling thread works too; whichever thread finishes the job whose
    // log is due writes it, and every later finished one.
    std::vector<bool> Run(unsigned workers) {
        workers = std::min<unsigned>(workers, static_cast<unsigned>(lanes_.size()));
        std::vector<std::thread> threads;
        threads.reserve(workers - 1);
        for (unsigned w = 1; w < workers; ++w) threads.emplace_back([this] { Work(); });
        Work();
        for (auto& t : threads) t.join();
        return std::move(results_);
    }

private:
    // The ready lane whose next job comes first runs first, so that the
    // jobs finish close to the order in which their logs are written.
    using Ready = std::pair<uint32_t, size_t>;  // next job, lane

    void Work() {
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            if (ready_.empty()) {
                if (left_ == 0) break;
                ++idle_;
                jobReady_.wait(lock, [&] { return !ready_.empty() || left_ == 0; });
                --idle_;
                continue;
            }
            const size_t l = ready_.top().second;
            ready_.pop();
            const uint32_t j = lanes_[l].jobs[lanes_[l].next++];
            lock.unlock();
            bool ok;
            {
                LogCaptureScope scope(&logs_[j]);
                ok = work_(j);
            }
            lock.lock();
            results_[j] = ok;
            finished_[j] = true;
            --left_;
            if (lanes_[l].next < lanes_[l].jobs.size()) {
                ready_.push({lanes_[l].jobs[lanes_[l].next], l});
                if (idle_ > 0) jobReady_.notify_one();
            }
            if (left_ == 0) jobReady_.notify_all();
            WriteDueLogs(lock);
        }
        // Every job has run; the last writer may still be writing.
        allWritten_.wait(lock, [&] { return written_ == logs_.size(); });
    }

    // Writes the logs of the finished jobs from the first unwritten one on,
    // unless another thread is at it. Called and left with the lock held.
    void WriteDueLogs(std::unique_lock<std::mutex>& lock) {
        if (writing_) return;
        writing_ = true;
        for (;;) {
            size_t end = written_;
            while (end < logs_.size() && finished_[end]) ++end;
            if (end == written_) break;
            const size_t from = written_;
            lock.unlock();
            for (size_t k = from; k < end; ++k) {
                logs_[k].Replay();
                logs_[k].Clear();
            }
            lock.lock();
            written_ = end;
        }
        writing_ = false;
        if (written_ == logs_.size()) allWritten_.notify_all();
    }

    const std::function<bool(uint32_t)>& work_;
    std::vector<Lane> lanes_;
    std::vector<LogCapture> logs_;
    std::mutex mutex_;
    std::condition_variable jobReady_, allWritten_;
    std::priority_queue<Ready, std::vector<Ready>, std::greater<Ready>> ready_;
    std::vector<bool> finished_;
    std::vector<bool> results_;
    size_t left_ = logs_.size();
    size_t written_ = 0;
    unsigned idle_ = 0;
    bool writing_ = false;
};

}  // namespace

std::vector<bool> RunLoggedInOrder(const std::vector<uint32_t>& lanes, unsigned workers,
                                   const std::function<bool(uint32_t)>& work) {
    if (workers <= 1 || lanes.size() <= 1) {
        std::vector<bool> results(lanes.size(), false);
        for (uint32_t j = 0; j < lanes.size(); ++j) results[j] = work(j);
        return results;
    }
    OrderedRun run(lanes, work);
    return run.Run(workers);
}

unsigned OrderedWorkThreads() {
    if (const unsigned set = g_threads.load()) return set;
    // Creating files does not get faster beyond a few threads: the file
    // system serialises much of it.
    const unsigned cores = std::thread::hardware_concurrency();
    return std::clamp(cores, 1u, 3u);
}

void OrderedWorkSetThreads(unsigned n) { g_threads.store(n); }
