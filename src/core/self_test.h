// SelfTestRegistry: runs registered test functions in order, each between
// ZMEM checkpoints, and reports how many passed. A test passes when it
// returns true and its allocations and frees balance. Severity 1 is a
// warning, 2 severe, 3 fatal.
#pragma once

#include <cstdint>

class SelfTestRegistry;
typedef bool (*SelfTestFunction)(SelfTestRegistry* registry);

class SelfTestRegistry {
public:
    static constexpr int32_t kCapacity = 1024;

    SelfTestRegistry() = default;
    virtual ~SelfTestRegistry();
    SelfTestRegistry(const SelfTestRegistry&) = delete;
    SelfTestRegistry& operator=(const SelfTestRegistry&) = delete;

    // False (nothing added) when the registry is full or the function is null.
    bool Add(SelfTestFunction function, const char* name, int severity);
    // Runs every test; with haltOnFailure the first failure ends the run.
    // The result is false.
    bool Run(bool haltOnFailure);
    // Prints the summary lines and the ZMEM tracking report.
    void Report() const;

    int32_t TestCount() const { return testCount_; }
    int32_t Passed() const { return passed_; }
    int32_t Failed() const { return failed_; }
    int32_t Warnings() const { return warnings_; }
    int32_t Severe() const { return severe_; }
    int32_t Fatal() const { return fatal_; }
    bool PerfectlyFunctional() const { return perfectlyFunctional_; }

private:
    struct Entry {
        SelfTestFunction function = nullptr;
        char* name = nullptr;
        int severity = 0;
    };

    int32_t testCount_ = 0;
    int32_t passed_ = 0;
    int32_t failed_ = 0;
    int32_t warnings_ = 0;
    int32_t severe_ = 0;
    int32_t fatal_ = 0;
    float passRatio_ = 0.0f;
    float failRatio_ = 0.0f;
    bool perfectlyFunctional_ = false;
    Entry entries_[kCapacity];
};
