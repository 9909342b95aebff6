/*
 * Steps a 64-bit state under a lock and hands out its mixed upper bits; the free functions reduce
 * those draws to the ranges callers need.
 */
#include "engine/world/vrk_rand.h"

#include <utility>

#include "engine/world/vrk_engine.h"

namespace {
uint64_t NextSplitMix64(uint64_t& state) {
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
}  // namespace

void VRKRandomSource::Seed(uint64_t seed) {
    std::lock_guard<std::mutex> hold(xLock);
    iState = seed;
}

int VRKRandomSource::Next() {
    std::lock_guard<std::mutex> hold(xLock);
    // Dropping 33 bits leaves 31, so the int is never negative and neither is a remainder taken
    // from it.
    return static_cast<int>(NextSplitMix64(iState) >> 33);
}

void VRKRandomSource::Swap(VRKRandomSource& other) {
    // Without this test a self-swap would lock the same mutex twice.
    if (&other == this) return;
    std::scoped_lock hold(xLock, other.xLock);
    std::swap(iState, other.iState);
}

void VRK_SeedRand(uint64_t seed) { VRK_Engine().Random().Seed(seed); }

int VRK_Rand() { return VRK_Engine().Random().Next(); }

int VRK_RandBelow(int n) { return n > 0 ? VRK_Rand() % n : 0; }

float Random_UnitFraction() { return static_cast<float>(VRK_Rand() % 1001) / 1000.0f; }

// A draw of 0 gives -x, 1000 gives 0 and 2000 gives x.
float Random_Symmetric(float x) { return (static_cast<float>(VRK_Rand() % 2001) / 1000.0f - 1.0f) * x; }

int Random_Below(int n) { return VRK_RandBelow(n); }
