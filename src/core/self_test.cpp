// SelfTestRegistry: see self_test.h.
#include "core/self_test.h"

#include "core/log.h"
#include "core/zmem.h"

SelfTestRegistry::~SelfTestRegistry() {
    for (int32_t i = 0; i < testCount_; ++i)
        if (entries_[i].name) ZReleaseMem(entries_[i].name);
    ZPrintStats();
}

bool SelfTestRegistry::Add(SelfTestFunction function, const char* name, int severity) {
    // Both refusals come before the slot is taken, so every entry below testCount_ has a function
    // that Run can call.
    if (testCount_ >= kCapacity || !function) return false;
    Entry& e = entries_[testCount_++];
    e.function = function;
    e.name = ZStrDup(name);
    e.severity = severity;
    return true;
}

bool SelfTestRegistry::Run(bool haltOnFailure) {
    passed_ = failed_ = warnings_ = severe_ = fatal_ = 0;
    perfectlyFunctional_ = false;
    ZTrackStart(true);
    bool halted = false;
    for (int32_t i = 0; i < testCount_; ++i) {
        Entry& e = entries_[i];
        LogPrint("%s ... ", e.name ? e.name : "");
        // The checkpoint pair encloses the test call, so an imbalance in its allocations fails the
        // test even when it returned true.
        ZCheckpoint();
        bool ok = e.function(this);
        LogPrint("\n");
        bool balanced = ZCheckpointDiff();
        if (ok && balanced) {
            ++passed_;
            LogPrint("OK");
        } else {
            LogPrint("Failed");
            ++failed_;
            // A severity outside 1 to 3, such as 0, is counted in failed_ alone.
            if (e.severity == 1)
                ++warnings_;
            else if (e.severity == 2)
                ++severe_;
            else if (e.severity == 3)
                ++fatal_;
        }
        LogPrint("\n");
        if (!(ok && balanced) && haltOnFailure) {
            halted = true;
            break;
        }
    }
    ZTrackReport();
    // The divisor is the registered count, so with 4 tests and a halt after one pass and one
    // failure the ratios are 0.25 and 0.75.
    passRatio_ = testCount_ > 0 ? static_cast<float>(passed_) / static_cast<float>(testCount_) : 0.0f;
    failRatio_ = testCount_ > 0 ? 1.0f - passRatio_ : 0.0f;
    // An empty registry compares 0 with 0 and counts as perfectly functional, although both ratios
    // are 0.
    perfectlyFunctional_ = passed_ == testCount_;
    ZTrackFreeAll();
    ZCheckpointDiff();
    if (halted) LogPrint("\nHALTED TESTS ON FAILURE!\n");
    return false;
}

void SelfTestRegistry::Report() const {
    LogPrint("#TESTS: %03d\n", testCount_);
    // The cast drops the fraction: 2 passes out of 3 print as 066% and the one failure as 033%.
    LogPrint("- Passed: %03d (%03d%%)\n", passed_, static_cast<int>(passRatio_ * 100.0f));
    LogPrint("- Failed: %03d (%03d%%)\n", failed_, static_cast<int>(failRatio_ * 100.0f));
    LogPrint("WARNG: %03d\n", warnings_);
    LogPrint("SEVER: %03d\n", severe_);
    LogPrint("FATAL: %03d\n", fatal_);
    // Warnings leave this at 1; one severe or fatal failure makes it 0.
    LogPrint("GLOBALLY  FUNCTIONAL: %d\n", (severe_ == 0 && fatal_ == 0) ? 1 : 0);
    LogPrint("PERFECTLY FUNCTIONAL: %d\n", perfectlyFunctional_ ? 1 : 0);
    ZTrackReport();
}
