// One table checks a bank of switches: each case flips its byte and back,
// returns the new value each time and prints its line (or nothing).
#pragma once
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <initializer_list>

#include "engine/world/vrk_engine.h"
#include "support/test_support.h"

namespace vrkfix {

struct SwitchCase {
    SwitchCase(uint8_t (*f)(VRKEngine*), uint8_t* b, const char* l) : flip(f), byte(b), line(l) {}
    SwitchCase(uint8_t (*f)(VRKEngine*), std::atomic<uint8_t>* b, const char* l) : flip(f), shared(b), line(l) {}
    uint8_t Value() const { return byte != nullptr ? *byte : shared->load(); }
    uint8_t (*flip)(VRKEngine*);
    uint8_t* byte = nullptr;
    std::atomic<uint8_t>* shared = nullptr;  // a switch other threads read
    const char* line;                        // with %d for the new value; null: silent
};

inline void ExpectEverySwitchFlips(VRKEngine& e, std::initializer_list<SwitchCase> cases) {
    for (const SwitchCase& c : cases) {
        const uint8_t start = c.Value();
        for (int round = 0; round < 2; ++round) {
            const uint8_t want = round == 0 ? (start == 0 ? 1 : 0) : start;
            uint8_t got = 0;
            qdltest::Captured out = qdltest::Capture([&] { got = c.flip(&e); });
            EXPECT_EQ(got, want) << (c.line ? c.line : "silent switch") << " round " << round;
            EXPECT_EQ(c.Value(), want);
            char line[128] = "";
            if (c.line != nullptr) std::snprintf(line, sizeof line, c.line, int(want));
            EXPECT_EQ(out.out, line);
        }
    }
}

}  // namespace vrkfix
