// The engine's one random source. Every random draw of the engine goes
// through VRK_Rand, so a seed fixes the whole course of a run; tests seed it.
// The generator is SplitMix64 (a fixed, documented sequence for every seed),
// shared by all threads behind a lock.
#pragma once
#include <cstdint>
#include <mutex>

// The random source of one engine (VRKEngine::Random); the free functions
// below draw from the current engine's.
class VRKRandomSource {
public:
    void Seed(uint64_t seed);
    int Next();  // 0..0x7FFFFFFF
    // Exchanges the sequences of two sources.
    void Swap(VRKRandomSource& other);

private:
    std::mutex xLock;
    uint64_t iState = 0;
};

// Restarts the sequence from seed.
void VRK_SeedRand(uint64_t seed);
// The next value, 0..0x7FFFFFFF.
int VRK_Rand();
// VRK_Rand() mod n; 0 for n of 0 or less.
int VRK_RandBelow(int n);

// The three small helpers beside the click zones, drawn from VRK_Rand.
float Random_UnitFraction();      // 0.000 .. 1.000 in steps of 0.001
float Random_Symmetric(float x);  // (-1.000 .. 1.000) x x
int Random_Below(int n);          // 0 .. n-1; 0 for n of 0 or less
