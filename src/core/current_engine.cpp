#include "core/current_engine.h"

#include <atomic>

namespace {
// Process-wide: the one current-engine pointer of the program.
std::atomic<void*> g_currentEngine{nullptr};
}  // namespace

void* CurrentEngineSlot() { return g_currentEngine.load(); }

void SetCurrentEngineSlot(void* engine) { g_currentEngine.store(engine); }

bool ReplaceCurrentEngineSlot(void* expected, void* engine) {
    return g_currentEngine.compare_exchange_strong(expected, engine);
}
